#pragma once

#include "platform/ErrorInfo.h"

#include <QString>

namespace wk {

// Where the queue writer (TarvoComNet::Gera_Ficheiro_bln) reports: its
// progress lines (each followed by CR LF), the colour of the report (blue,
// red after a record without data), the plain record it built, and the
// reason of a failure. This class keeps them and shows nothing: it serves the
// callers without a window. The export form shows them on its report label,
// its record box and the error box.
class RelatorioExportacao
{
public:
    virtual ~RelatorioExportacao();

    // The report in blue, its text the line alone.
    virtual void start(const QString &linha);
    virtual void append(const QString &linha);
    // The report in red.
    virtual void red();
    // The plain record (empty: the record box emptied). The window repaints
    // and lets pending events run once.
    virtual void record(const QString &registo);
    // Why the writer gave up: a failing read or INSERT, a value too long for
    // its field, an attachment that cannot be read.
    virtual void failure(const ErrorInfo &erro);

    const QString &texto() const { return m_texto; }
    bool vermelho() const { return m_vermelho; }
    const QString &registo() const { return m_registo; }
    // Whether failure() was called, and with what (its number may be 0: a
    // value too long for its field has none).
    bool falhou() const { return m_falhou; }
    const ErrorInfo &erro() const { return m_erro; }

private:
    QString m_texto;
    bool m_vermelho = false;
    QString m_registo;
    bool m_falhou = false;
    ErrorInfo m_erro;
};

} // namespace wk
