#include "print/CPrinter2XLS.h"

#include "platform/DateText.h"
#include "platform/PrivateFiles.h"
#include "print/LogExportExcel.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <xlsxwriter.h>

#include <algorithm>
#include <numeric>
#include <array>
#include <vector>

namespace wk {

namespace {

enum class Kind { Text, Number, Date };

// One "R" of the log, as much of it as the spreadsheet uses: its keys as
// numbers given in the order the keys first appear.
struct LogItem
{
    int row = 0;
    int column = 0;
    QString value;
    QString datatype;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct Cell
{
    int row = 0;
    int column = 0;
    int item = 0; // index in the log, so that the later of two items wins
};

// The keys' order: a shorter key first, then the text's, so that the page
// part's fifth digit (page 10000 on) keeps the pages in order.
bool keyLess(const QString &a, const QString &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The distinct keys of the rows or of the columns, numbered as they first
// appear, then placed in the keys' order.
class KeyOrder
{
public:
    int add(const QString &key)
    {
        const auto found = m_ids.constFind(key);
        if (found != m_ids.constEnd())
            return found.value();
        const int id = int(m_keys.size());
        m_ids.insert(key, id);
        m_keys.push_back(key);
        return id;
    }
    size_t size() const { return m_keys.size(); }
    // Each key's place in the keys' order, by the number it was given.
    std::vector<int> places() const
    {
        std::vector<int> order(m_keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return keyLess(m_keys[size_t(a)], m_keys[size_t(b)]); });
        std::vector<int> places(m_keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            places[size_t(order[i])] = int(i);
        return places;
    }

private:
    QHash<QString, int> m_ids;
    std::vector<QString> m_keys;
};

bool readItem(QXmlStreamReader &xml, LogItem &item, KeyOrder &rows, KeyOrder &columns)
{
    QString sortL;
    QString sortC;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        const QString text = xml.readElementText();
        if (name == QLatin1String("SortL"))
            sortL = text;
        else if (name == QLatin1String("SortC"))
            sortC = text;
        else if (name == QLatin1String("value"))
            item.value = text;
        else if (name == QLatin1String("datatype"))
            item.datatype = text;
        else if (name == QLatin1String("FontBold"))
            item.bold = text == QLatin1String("True");
        else if (name == QLatin1String("FontItalic"))
            item.italic = text == QLatin1String("True");
        else if (name == QLatin1String("FontUnderline"))
            item.underline = text == QLatin1String("True");
    }
    item.row = rows.add(sortL);
    item.column = columns.add(sortC);
    return !xml.hasError();
}

// The log's items in order; false when it is no well-formed log.
bool readLog(QFile &file, std::vector<LogItem> &items, KeyOrder &rows, KeyOrder &columns, qint64 &errorLine)
{
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("ExportExcel")) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("R")) {
                xml.skipCurrentElement();
                continue;
            }
            LogItem item;
            if (!readItem(xml, item, rows, columns))
                break;
            items.push_back(std::move(item));
        }
        while (!xml.atEnd() && !xml.hasError())
            xml.readNext();
        if (!xml.hasError())
            return true;
    }
    errorLine = xml.lineNumber();
    return false;
}

// The workbook's cell formats by bold, italic, underline and date, made on
// first use (the plain text and number format is the default one).
class Formats
{
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) {}

    lxw_format *of(const LogItem &item, Kind kind)
    {
        const bool date = kind == Kind::Date;
        const int key = (item.bold ? 1 : 0) | (item.italic ? 2 : 0) | (item.underline ? 4 : 0) | (date ? 8 : 0);
        if (key == 0)
            return nullptr;
        lxw_format *&format = m_formats[size_t(key)];
        if (!format) {
            format = workbook_add_format(m_workbook);
            if (item.bold)
                format_set_bold(format);
            if (item.italic)
                format_set_italic(format);
            if (item.underline)
                format_set_underline(format, LXW_UNDERLINE_SINGLE);
            if (date)
                format_set_num_format(format, "dd-mm-yyyy");
        }
        return format;
    }

private:
    lxw_workbook *m_workbook;
    std::array<lxw_format *, 16> m_formats{};
};

QDate dateOf(const QString &text)
{
    const QDate date = DateText::fromScreen(text);
    return date.isValid() ? date : DateText::fromStorage(text);
}

// One item into its cell: a number, a date or a text by its data type; a
// number or date that does not read goes in as the text printed.
void writeCell(lxw_worksheet *sheet, Formats &formats, const Cell &cell, const LogItem &item)
{
    const auto row = lxw_row_t(cell.row);
    const auto column = lxw_col_t(cell.column);
    if (item.datatype == QLatin1String("Double")) {
        if (const std::optional<double> number = LogExportExcel::numberOf(item.value)) {
            worksheet_write_number(sheet, row, column, *number, formats.of(item, Kind::Number));
            return;
        }
    }
    if (item.datatype == QLatin1String("Date")) {
        if (const QDate date = dateOf(item.value); date.isValid()) {
            lxw_datetime moment{date.year(), date.month(), date.day(), 0, 0, 0.0};
            worksheet_write_datetime(sheet, row, column, &moment, formats.of(item, Kind::Date));
            return;
        }
    }
    if (item.value.isEmpty())
        return;
    worksheet_write_string(sheet, row, column, item.value.toUtf8().constData(), formats.of(item, Kind::Text));
}

} // namespace

void CPrinter2XLS::Converte(const QString &logPath, const QString &spreadsheetPath)
{
    m_errorNum = NoError;
    m_errorMessage.clear();

    QFile file(logPath);
    if (logPath.isEmpty() || !file.exists()) {
        fail(LogMissing, QStringLiteral("O ficheiro da listagem a exportar não existe: %1").arg(logPath));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        fail(LogUnreadable, QStringLiteral("Não foi possível abrir o ficheiro da listagem a exportar: %1").arg(logPath));
        return;
    }
    std::vector<LogItem> items;
    KeyOrder rowKeys;
    KeyOrder columnKeys;
    qint64 errorLine = 0;
    if (!readLog(file, items, rowKeys, columnKeys, errorLine)) {
        fail(LogInvalid, QStringLiteral("O ficheiro da listagem a exportar não é válido (linha %1): %2")
                             .arg(errorLine)
                             .arg(logPath));
        return;
    }
    file.close();
    if (rowKeys.size() > LXW_ROW_MAX || columnKeys.size() > LXW_COL_MAX) {
        fail(SheetTooLarge, QStringLiteral("A listagem tem mais linhas ou colunas do que uma folha de cálculo permite."));
        return;
    }

    // Row by row, left to right, as the workbook is written in one pass.
    const std::vector<int> rows = rowKeys.places();
    const std::vector<int> columns = columnKeys.places();
    std::vector<Cell> cells;
    cells.reserve(items.size());
    for (int i = 0; i < int(items.size()); ++i)
        cells.push_back({rows[size_t(items[size_t(i)].row)], columns[size_t(items[size_t(i)].column)], i});
    std::sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column != b.column ? a.column < b.column : a.item < b.item;
    });

    // The workbook's own temporary files go to the private folder.
    const QString folder = PrivateFiles::temporaryFolder();
    const QString failedWrite = QStringLiteral("Não foi possível gravar a folha de cálculo: %1").arg(spreadsheetPath);
    if (folder.isEmpty() || spreadsheetPath.isEmpty()) {
        fail(TargetUnwritable, failedWrite);
        return;
    }
    QByteArray tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    const bool existed = QFile::exists(spreadsheetPath);
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(spreadsheetPath).constData(), &options);
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook, "Folha1") : nullptr;
    if (!sheet) {
        if (workbook)
            workbook_close(workbook);
        fail(TargetUnwritable, failedWrite);
        return;
    }
    Formats formats(workbook);
    for (size_t i = 0; i < cells.size(); ++i) {
        const bool laterInSameCell =
            i + 1 < cells.size() && cells[i + 1].row == cells[i].row && cells[i + 1].column == cells[i].column;
        if (!laterInSameCell)
            writeCell(sheet, formats, cells[i], items[size_t(cells[i].item)]);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        if (!existed)
            QFile::remove(spreadsheetPath);
        fail(TargetUnwritable, failedWrite);
    }
}

int CPrinter2XLS::LastErrorNum() const
{
    return m_errorNum;
}

QString CPrinter2XLS::LastErrorMessage() const
{
    return m_errorMessage;
}

void CPrinter2XLS::fail(Error number, const QString &message)
{
    m_errorNum = number;
    m_errorMessage = message;
}

} // namespace wk
