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

// A child's name, its start tag less the ">" and its end tag, in the order
// the log writes them.
struct ChildTag
{
    std::string_view name;
    std::string_view start;
    std::string_view end;
    Child child;
};

constexpr std::array<ChildTag, 14> kChildTags = {{
    {"PosX", "<PosX", "</PosX>", Child::PosX},
    {"PosY", "<PosY", "</PosY>", Child::PosY},
    {"datatype", "<datatype", "</datatype>", Child::Datatype},
    {"value", "<value", "</value>", Child::Value},
    {"FontName", "<FontName", "</FontName>", Child::FontName},
    {"FontSize", "<FontSize", "</FontSize>", Child::FontSize},
    {"FontUnderline", "<FontUnderline", "</FontUnderline>", Child::FontUnderline},
    {"FontBold", "<FontBold", "</FontBold>", Child::FontBold},
    {"FontItalic", "<FontItalic", "</FontItalic>", Child::FontItalic},
    {"Final_Line", "<Final_Line", "</Final_Line>", Child::FinalLine},
    {"Final_Column", "<Final_Column", "</Final_Column>", Child::FinalColumn},
    {"Alignment", "<Alignment", "</Alignment>", Child::Alignment},
    {"SortC", "<SortC", "</SortC>", Child::SortC},
    {"SortL", "<SortL", "</SortL>", Child::SortL},
}};

// The bytes that stand for themselves in a text: printable ASCII but "&",
// "<" and ">".
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[size_t(c)] = c != '&' && c != '<' && c != '>';
    return plain;
}();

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
    // The tags are short: compared here a word at a time, the last word
    // overlapping the one before it, rather than byte by byte.
    bool take(std::string_view expected)
    {
        const size_t size = expected.size();
        if (size_t(m_end - m_pos) < size)
            return false;
        const auto same = [this, &expected]<typename Word>(size_t at, Word) {
            Word read;
            Word wanted;
            std::memcpy(&read, m_pos + at, sizeof read);
            std::memcpy(&wanted, expected.data() + at, sizeof wanted);
            return read == wanted;
        };
        bool equal = true;
        if (size >= 8) {
            for (size_t at = 0; equal && at + 8 < size; at += 8)
                equal = same(at, quint64());
            equal = equal && same(size - 8, quint64());
        } else if (size >= 4) {
            equal = same(0, quint32()) && same(size - 4, quint32());
        } else {
            for (size_t at = 0; equal && at < size; ++at)
                equal = m_pos[at] == static_cast<unsigned char>(expected[at]);
        }
        if (equal)
            m_pos += size;
        return equal;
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
        size_t next = 0; // the child the log writes next
        while (!take("</R>")) {
            // A start tag, then text and the end tag, or "/>" for no text.
            const ChildTag *const tag = startTag(next);
            if (!tag)
                return false;
            next = size_t(tag - kChildTags.data()) + 1;
            std::string *const text = textOf(tag->child, item, values);
            if (!take("/>")) {
                if (!take(">") || !readText(text) || !take(tag->end))
                    return false;
            }
            use(tag->child, text, item, values);
        }
        item.row = rows.add(m_sortL);
        item.column = columns.add(m_sortC);
        return true;
    }

    // The child whose start tag, less its ">" or "/>", is here: the one
    // written next tried first.
    const ChildTag *startTag(size_t next)
    {
        const auto ended = [this] { return m_pos < m_end && (*m_pos == '>' || *m_pos == '/'); };
        const unsigned char *const start = m_pos;
        if (next < kChildTags.size() && take(kChildTags[next].start)) {
            if (ended())
                return &kChildTags[next];
            m_pos = start;
        }
        if (!take("<"))
            return nullptr;
        while (m_pos < m_end && *m_pos != '>' && *m_pos != '/' && *m_pos != '<')
            ++m_pos;
        const std::string_view name(reinterpret_cast<const char *>(start + 1), size_t(m_pos - start - 1));
        for (const ChildTag &tag : kChildTags)
            if (tag.name == name)
                return &tag;
        return nullptr;
    }

    // Where a child's text is read to: the value straight among the values;
    // nowhere for a child the spreadsheet does not use.
    std::string *textOf(Child child, LogItem &item, std::string &values)
    {
        switch (child) {
        case Child::Value:
            item.value = values.size();
            return &values;
        case Child::SortL:
            m_sortL.clear();
            return &m_sortL;
        case Child::SortC:
            m_sortC.clear();
            return &m_sortC;
        case Child::Datatype:
        case Child::FontBold:
        case Child::FontItalic:
        case Child::FontUnderline:
            m_text.clear();
            return &m_text;
        default:
            return nullptr;
        }
    }

    void use(Child child, const std::string *text, LogItem &item, std::string &values)
    {
        switch (child) {
        case Child::Value:
            item.valueSize = values.size() - item.value;
            values.push_back('\0');
            break;
        case Child::Datatype:
            item.kind = *text == "Double" ? Kind::Number : *text == "Date" ? Kind::Date : Kind::Text;
            break;
        case Child::FontBold:
            item.bold = *text == "True";
            break;
        case Child::FontItalic:
            item.italic = *text == "True";
            break;
        case Child::FontUnderline:
            item.underline = *text == "True";
            break;
        default:
            break;
        }
    }

    // An element's text up to the "<" that ends it, appended to `out` when
    // there is one.
    bool readText(std::string *out)
    {
        while (true) {
            const unsigned char *const run = m_pos;
            while (m_pos < m_end && kPlainBytes[*m_pos])
                ++m_pos;
            if (out)
                out->append(reinterpret_cast<const char *>(run), size_t(m_pos - run));
            if (m_pos == m_end)
                return false;
            const unsigned char c = *m_pos;
            if (c == '<')
                return true;
            const unsigned char *const special = m_pos;
            if (c == '&') {
                if (!readReference(out))
                    return false;
                continue;
            }
            if (c == '>') {
                // "]]>" stands in no text.
                if (m_pos - m_begin >= 2 && m_pos[-1] == ']' && m_pos[-2] == ']')
                    return false;
                ++m_pos;
            } else if (c == '\r') {
                ++m_pos;
                if (m_pos < m_end && *m_pos == '\n')
                    ++m_pos;
                if (out)
                    out->push_back('\n');
                continue;
            } else if (c == '\t' || c == '\n') {
                ++m_pos;
            } else {
                const size_t length = utf8CharAt(m_pos, m_end);
                if (length == 0)
                    return false;
                m_pos += length;
            }
            if (out)
                out->append(reinterpret_cast<const char *>(special), size_t(m_pos - special));
        }
    }

    // An entity or character reference at "&".
    bool readReference(std::string *out)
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
                if (out)
                    out->push_back(character);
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
        if (out)
            appendUtf8(*out, c);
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
