#pragma once

#include <QString>

namespace wk {

// The converter from a printed document's spreadsheet export log
// (LogExportExcel) to a spreadsheet workbook (.xlsx) of one sheet: one row
// for each distinct "SortL" key and one column for each distinct "SortC" key,
// both in the keys' order (a longer key after a shorter one, so page 10000
// follows page 9999); where two items fall in one cell the later one stays.
// "Double" values become numbers, "Date" values dates shown dd-mm-yyyy, the
// rest text, each in the item's bold, italic and underline. Failures are
// reported through LastErrorNum and LastErrorMessage, never thrown.
class CPrinter2XLS
{
public:
    // The error numbers.
    enum Error {
        NoError = 0,
        LogMissing = 53,       // no log file at the given path
        LogUnreadable = 75,    // the log cannot be opened
        LogInvalid = 31,       // the log is no readable spreadsheet export log
        SheetTooLarge = 6,     // more rows or columns than a sheet holds
        TargetUnwritable = 70, // the spreadsheet cannot be written there
    };

    // Converts the log at `logPath` into the workbook `spreadsheetPath`,
    // replacing a file of that name; sets LastErrorNum to 0 on success.
    void Converte(const QString &logPath, const QString &spreadsheetPath);
    int LastErrorNum() const;
    QString LastErrorMessage() const;

private:
    void fail(Error number, const QString &message);

    int m_errorNum = 0;
    QString m_errorMessage;
};

} // namespace wk
