/*
 * Collects the errors that tested code sends to ErrorReporter: the constructor installs a handler
 * that appends each one to a list, tests read or clear that list, and the destructor installs an
 * empty handler.
 */
#pragma once

#include "data/ErrorReporter.h"

#include <QList>
#include <QString>

namespace wk {

// Installs itself as the error box for its lifetime and keeps every report.
class ReportRecorder
{
public:
    struct Report
    {
        long number = 0;
        QString description;
        QString caption;
        QString option;
    };

    ReportRecorder()
    {
        ErrorReporter::install([this](long number, QString &description, QString &caption, QString &option) {
            m_reports.append({number, description, caption, option});
        });
    }
    ~ReportRecorder() { ErrorReporter::install({}); }
    // The installed handler holds this object's address, so a copy would receive no reports.
    ReportRecorder(const ReportRecorder &) = delete;
    ReportRecorder &operator=(const ReportRecorder &) = delete;

    const QList<Report> &reports() const { return m_reports; }
    void clear() { m_reports.clear(); }

private:
    QList<Report> m_reports;
};

} // namespace wk
