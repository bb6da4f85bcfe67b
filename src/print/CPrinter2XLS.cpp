#include "print/CPrinter2XLS.h"

#include "platform/DateText.h"
#include "platform/PrivateFiles.h"
#include "print/LogExportExcel.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wk {

namespace {

enum class Kind { Text, Number, Date };

// One "R" of the log, as much of it as the spreadsheet uses: its keys as
// numbers given in the order the keys first appear, its value where the
// values are kept (UTF-8, each ended by a NUL) and its data type.
struct LogItem
{
    int row = 0;
    int column = 0;
    size_t value = 0;
    size_t valueSize = 0;
    Kind kind = Kind::Text;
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
// appear, then placed in the keys' order. Items come line by line, so a key
// is most often the one before it.
class KeyOrder
{
public:
    int add(const std::string &key)
    {
        if (m_last >= 0 && key == m_keys[size_t(m_last)])
            return m_last;
        const auto [found, added] = m_ids.try_emplace(key, int(m_keys.size()));
        if (added)
            m_keys.push_back(key);
        m_last = found->second;
        return m_last;
    }
    size_t size() const { return m_keys.size(); }
    // Each key's place in the keys' order, by the number it was given.
    std::vector<int> places() const
    {
        std::vector<QString> keys;
        keys.reserve(m_keys.size());
        for (const std::string &key : m_keys)
            keys.push_back(QString::fromStdString(key));
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&keys](int a, int b) { return keyLess(keys[size_t(a)], keys[size_t(b)]); });
        std::vector<int> places(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            places[size_t(order[i])] = int(i);
        return places;
    }

private:
    std::unordered_map<std::string, int> m_ids;
    std::vector<std::string> m_keys;
    int m_last = -1;
};

// The children of an "R".
enum class Child { PosX, PosY, Datatype, Value, FontName, FontSize, FontUnderline, FontBold, FontItalic,
                   FinalLine, FinalColumn, Alignment, SortC, SortL };

std::optional<Child> childNamed(std::string_view name)
{
    static const std::array<std::pair<std::string_view, Child>, 14> children = {{
        {"PosX", Child::PosX},
        {"PosY", Child::PosY},
        {"datatype", Child::Datatype},
        {"value", Child::Value},
        {"FontName", Child::FontName},
        {"FontSize", Child::FontSize},
        {"FontUnderline", Child::FontUnderline},
        {"FontBold", Child::FontBold},
        {"FontItalic", Child::FontItalic},
        {"Final_Line", Child::FinalLine},
        {"Final_Column", Child::FinalColumn},
        {"Alignment", Child::Alignment},
        {"SortC", Child::SortC},
        {"SortL", Child::SortL},
    }};
    for (const auto &[childName, child] : children)
        if (childName == name)
            return child;
    return std::nullopt;
}

// Whether a character may stand in an XML document.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The length of the UTF-8 sequence of one XML character at `p`, 0 when the
// bytes there are no such sequence.
size_t utf8CharAt(const unsigned char *p, const unsigned char *end)
{
    size_t length = 0;
    char32_t c = 0;
    if (*p < 0x80)
        return isXmlChar(*p) ? 1 : 0;
    if ((*p & 0xE0) == 0xC0) {
        length = 2;
        c = *p & 0x1F;
    } else if ((*p & 0xF0) == 0xE0) {
        length = 3;
        c = *p & 0x0F;
    } else if ((*p & 0xF8) == 0xF0) {
        length = 4;
        c = *p & 0x07;
    } else {
        return 0;
    }
    if (size_t(end - p) < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= least[length] && isXmlChar(c) ? length : 0;
}

// The reader of the log in the one form it is written in (LogExportExcel):
// the root "ExportExcel" holding "R" elements, each holding children of the
// fourteen names with text alone; no declaration, no whitespace, comments,
// attributes or other elements. In the texts the five entities and numeric
// character references are read and a bare carriage return is a line feed,
// as in any XML. Anything else makes the log invalid, at the line where it
// is found.
class LogScanner
{
public:
    LogScanner(const char *data, size_t size)
        : m_begin(reinterpret_cast<const unsigned char *>(data)), m_pos(m_begin), m_end(m_begin + size)
    {
    }

    // The log's items in order, their values in `values`; false when it is
    // no log.
    bool read(std::vector<LogItem> &items, std::string &values, KeyOrder &rows, KeyOrder &columns)
    {
        if (take("<ExportExcel/>"))
            return m_pos == m_end;
        if (!take("<ExportExcel>"))
            return false;
        while (!take("</ExportExcel>")) {
            LogItem item;
            if (!readItem(item, values, rows, columns))
                return false;
            items.push_back(item);
        }
        return m_pos == m_end;
    }

    // The line where reading stopped.
    qint64 line() const { return 1 + std::count(m_begin, m_pos, '\n'); }

private:
    bool take(std::string_view expected)
    {
        if (size_t(m_end - m_pos) < expected.size() || std::memcmp(m_pos, expected.data(), expected.size()) != 0)
            return false;
        m_pos += expected.size();
        return true;
    }

    bool readItem(LogItem &item, std::string &values, KeyOrder &rows, KeyOrder &columns)
    {
        if (take("<R/>")) {
            item.row = rows.add(std::string());
            item.column = columns.add(std::string());
            return true;
        }
        if (!take("<R>"))
            return false;
        m_sortL.clear();
        m_sortC.clear();
        while (!take("</R>")) {
            // "<" name, then ">" text "</" name ">" or "/>" for no text.
            if (m_pos == m_end || *m_pos != '<')
                return false;
            const unsigned char *const nameStart = ++m_pos;
            while (m_pos < m_end && *m_pos != '>' && *m_pos != '/' && *m_pos != '<')
                ++m_pos;
            const std::string_view name(reinterpret_cast<const char *>(nameStart), size_t(m_pos - nameStart));
            const std::optional<Child> child = childNamed(name);
            if (!child)
                return false;
            std::string &text = textOf(*child, item, values);
            if (!take("/>")) {
                if (!take(">") || !readText(text) || !take("</") || !take(name) || !take(">"))
                    return false;
            }
            use(*child, text, item, values);
        }
        item.row = rows.add(m_sortL);
        item.column = columns.add(m_sortC);
        return true;
    }

    // Where a child's text is read to: the value straight among the values.
    std::string &textOf(Child child, LogItem &item, std::string &values)
    {
        switch (child) {
        case Child::Value:
            item.value = values.size();
            return values;
        case Child::SortL:
            m_sortL.clear();
            return m_sortL;
        case Child::SortC:
            m_sortC.clear();
            return m_sortC;
        default:
            m_text.clear();
            return m_text;
        }
    }

    void use(Child child, std::string &text, LogItem &item, std::string &values)
    {
        switch (child) {
        case Child::Value:
            item.valueSize = values.size() - item.value;
            values.push_back('\0');
            break;
        case Child::Datatype:
            item.kind = text == "Double" ? Kind::Number : text == "Date" ? Kind::Date : Kind::Text;
            break;
        case Child::FontBold:
            item.bold = text == "True";
            break;
        case Child::FontItalic:
            item.italic = text == "True";
            break;
        case Child::FontUnderline:
            item.underline = text == "True";
            break;
        default:
            break;
        }
    }

    // An element's text up to the "<" that ends it, appended to `out`.
    bool readText(std::string &out)
    {
        const unsigned char *run = m_pos;
        while (m_pos < m_end) {
            const unsigned char c = *m_pos;
            if (c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != '>') {
                ++m_pos;
                continue;
            }
            if (c == '<')
                break;
            out.append(reinterpret_cast<const char *>(run), size_t(m_pos - run));
            if (c == '&') {
                if (!readReference(out))
                    return false;
            } else if (c == '>') {
                // "]]>" stands in no text.
                if (m_pos - m_begin >= 2 && m_pos[-1] == ']' && m_pos[-2] == ']')
                    return false;
                out.push_back('>');
                ++m_pos;
            } else if (c == '\r') {
                out.push_back('\n');
                ++m_pos;
                if (m_pos < m_end && *m_pos == '\n')
                    ++m_pos;
            } else if (c == '\t' || c == '\n') {
                out.push_back(char(c));
                ++m_pos;
            } else {
                const size_t length = utf8CharAt(m_pos, m_end);
                if (length == 0)
                    return false;
                out.append(reinterpret_cast<const char *>(m_pos), length);
                m_pos += length;
            }
            run = m_pos;
        }
        out.append(reinterpret_cast<const char *>(run), size_t(m_pos - run));
        return m_pos < m_end;
    }

    // An entity or character reference at "&".
    bool readReference(std::string &out)
    {
        static const std::array<std::pair<std::string_view, char>, 5> entities = {{
            {"&amp;", '&'},
            {"&lt;", '<'},
            {"&gt;", '>'},
            {"&quot;", '"'},
            {"&apos;", '\''},
        }};
        for (const auto &[entity, character] : entities) {
            if (take(entity)) {
                out.push_back(character);
                return true;
            }
        }
        if (!take("&#"))
            return false;
        const bool hex = take("x");
        char32_t c = 0;
        const unsigned char *const digits = m_pos;
        for (; m_pos < m_end && *m_pos != ';'; ++m_pos) {
            const unsigned char d = *m_pos;
            int digit = -1;
            if (d >= '0' && d <= '9')
                digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                digit = d - 'A' + 10;
            if (digit < 0 || c > 0x10FFFF)
                return false;
            c = c * (hex ? 16 : 10) + char32_t(digit);
        }
        if (m_pos == digits || !take(";") || !isXmlChar(c))
            return false;
        appendUtf8(out, c);
        return true;
    }

    const unsigned char *const m_begin;
    const unsigned char *m_pos;
    const unsigned char *const m_end;
    std::string m_sortL;
    std::string m_sortC;
    std::string m_text;
};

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
void writeCell(lxw_worksheet *sheet, Formats &formats, const Cell &cell, const LogItem &item, const std::string &values)
{
    if (item.valueSize == 0 && item.kind == Kind::Text)
        return;
    const auto row = lxw_row_t(cell.row);
    const auto column = lxw_col_t(cell.column);
    const char *const value = values.data() + item.value;
    const auto text = [&] { return QString::fromUtf8(value, qsizetype(item.valueSize)); };
    if (item.kind == Kind::Number) {
        if (const std::optional<double> number = LogExportExcel::numberOf(text())) {
            worksheet_write_number(sheet, row, column, *number, formats.of(item, Kind::Number));
            return;
        }
    }
    if (item.kind == Kind::Date) {
        if (const QDate date = dateOf(text()); date.isValid()) {
            lxw_datetime moment{date.year(), date.month(), date.day(), 0, 0, 0.0};
            worksheet_write_datetime(sheet, row, column, &moment, formats.of(item, Kind::Date));
            return;
        }
    }
    if (item.valueSize == 0)
        return;
    worksheet_write_string(sheet, row, column, value, formats.of(item, Kind::Text));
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
    // The log is read where it lies when it can be mapped, else read whole.
    QByteArray content;
    const char *data = nullptr;
    size_t size = 0;
    if (const qint64 fileSize = file.size(); fileSize > 0) {
        if (const uchar *mapped = file.map(0, fileSize)) {
            data = reinterpret_cast<const char *>(mapped);
            size = size_t(fileSize);
        } else {
            content = file.readAll();
            data = content.constData();
            size = size_t(content.size());
        }
    }
    std::vector<LogItem> items;
    std::string values;
    KeyOrder rowKeys;
    KeyOrder columnKeys;
    // Some 300 bytes of log an item, a sixth of which its value.
    items.reserve(size / 300);
    values.reserve(size / 6);
    LogScanner scanner(data, size);
    if (!scanner.read(items, values, rowKeys, columnKeys)) {
        fail(LogInvalid, QStringLiteral("O ficheiro da listagem a exportar não é válido (linha %1): %2")
                             .arg(scanner.line())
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
            writeCell(sheet, formats, cells[i], items[size_t(cells[i].item)], values);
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
