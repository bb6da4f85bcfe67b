#pragma once

#include "platform/ErrorInfo.h"

#include <QHash>
#include <QString>

namespace wk {

// The first worksheet of a spreadsheet workbook (.xlsx), read cell by cell as
// text: shared and inline texts as written, numbers as stored ("3.5"),
// booleans as "1"/"0". Only the workbook's own parts are read; nothing in
// the file is run.
class XlsxSheet
{
public:
    // Reads worksheet 1 of the workbook. False with *error (53 for a missing
    // file, 75 for a file that is no readable workbook).
    bool open(const QString &path, ErrorInfo *error);
    // The cell's text, rows and columns counted from 1; "" for an empty cell.
    QString cell(int row, int column) const;

private:
    QHash<quint64, QString> m_cells;
};

} // namespace wk
