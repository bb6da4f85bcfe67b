/*
 * Turns RTF source into plain text plus runs of equal formatting. Input that does not start with
 * "{\rtf" passes through as plain text with one default run; otherwise a Parser walks the source
 * once with a stack of group states. Control words change the top state, whose destination routes
 * characters into the text, the font table or the colour table. Text characters are stored with
 * font and colour indexes, which runs() looks up after the walk, when both tables are complete.
 * Encoded bytes are collected and must be flushed before a state change, because the state decides
 * their code page.
 */
#include "print/RtfReader.h"

#include "platform/Ansi.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <iconv.h>
#include <initializer_list>
#include <map>
#include <vector>

namespace wk {

namespace {

// 12 points: the size until \fs sets another, and again after \plain.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276; // 1638 points, the largest size a memo box takes
constexpr int kDefaultCodePage = 1252;
// Groups nested deeper than this share the deepest tracked group's state.
constexpr int kMaxDepth = 4096;

// Nested groups inherit the destination, so a skipped group swallows the groups inside it too.
enum class Destination { Text, FontTable, ColorTable, Skip };

// The formatting state of one group.
struct GroupState
{
    int font = -1; // the default font (\deff)
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int colorIndex = 0;
    int alignment = RtfReader::Left;
    int unicodeSkip = 1; // \uc
    Destination destination = Destination::Text;
};

// The character format of one character of the text, before the font and
// colour indexes are looked up.
struct CharFormat
{
    int font;
    int halfPoints;
    bool bold;
    bool italic;
    bool underline;
    bool strikethrough;
    int colorIndex;
    int alignment;
};

struct FontEntry
{
    QString name;
    int charset = 0;
    bool named = false; // the ";" ending its name was read
};

struct ColorEntry
{
    quint32 rgb = 0;
};

QSet<QString> wordSet(std::initializer_list<const char *> words)
{
    QSet<QString> set;
    for (const char *word : words)
        set.insert(QString::fromLatin1(word));
    return set;
}

// Destinations whose text is never part of the memo.
const QSet<QString> &skippedDestinations()
{
    static const QSet<QString> names = wordSet({
        // the document's information and tables
        "info", "stylesheet", "listtable", "listoverridetable", "filetbl", "revtbl", "rsidtbl", "generator",
        "template", "userprops", "docvar", "themedata", "colorschememapping", "latentstyles", "datastore",
        "xmlnstbl", "author", "operator", "title", "subject", "keywords", "comment", "doccomm", "company",
        "creatim", "revtim", "printim", "buptim",
        // pictures and objects
        "pict", "object", "objdata", "nonshppict", "shp", "shpinst",
        // headers, footers, notes
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
        "annotation",
        // bullets' and numbers' text, field instructions, index and bookmark marks
        "pntext", "pntxta", "pntxtb", "pn", "listtext", "fldinst", "xe", "tc", "txe", "rxe", "bkmkstart",
        "bkmkend",
    });
    return names;
}

// Control words that stand for one character of the text.
const QHash<QString, char16_t> &characterWords()
{
    static const QHash<QString, char16_t> words = {
        {QStringLiteral("emdash"), u'\u2014'},    {QStringLiteral("endash"), u'\u2013'},
        {QStringLiteral("bullet"), u'\u2022'},    {QStringLiteral("lquote"), u'\u2018'},
        {QStringLiteral("rquote"), u'\u2019'},    {QStringLiteral("ldblquote"), u'\u201C'},
        {QStringLiteral("rdblquote"), u'\u201D'}, {QStringLiteral("emspace"), u'\u2003'},
        {QStringLiteral("enspace"), u'\u2002'},   {QStringLiteral("qmspace"), u'\u2005'},
    };
    return words;
}

// The underline styles: each one underlines.
bool isUnderlineWord(const QString &word)
{
    static const QSet<QString> words =
        wordSet({"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
                 "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"});
    return words.contains(word);
}

// The Windows code page of a font's character set; 0 for the document's own.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    // Charset 0 ends here as well, so the bytes of such a font follow \ansicpg.
    default: return 0;
    }
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

// Made for one source: call run() once, then text() and runs(). It refers to the source without
// copying it, so the source must outlive the parser. Copying is barred because the destructor
// closes the iconv converters.
class RtfReader::Parser
{
public:
    Parser(const QString &source, bool bytes) : m_source(source), m_bytes(bytes) {}
    ~Parser()
    {
        // A page whose converter could not be opened stays in the map as -1, which must not be
        // closed.
        for (auto &[page, converter] : m_converters)
            if (converter != iconv_t(-1))
                iconv_close(converter);
    }
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    void run();
    QString text() const { return m_text; }
    QList<Run> runs() const;

private:
    // Needs an open group. Once the first one is opened the stack is never empty again, since
    // closeGroup() leaves the last state in place.
    GroupState &state() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(const QString &word, bool hasParameter, qint64 parameter);
    void controlSymbol(QChar symbol);
    void skipBinary(qint64 count);
    void character(QChar c);
    void paragraphEnd(QChar c);
    void addByte(unsigned char byte);
    void flushBytes();
    int codePage();
    QString decode(const QByteArray &bytes, int page);

    const QString &m_source;
    // True when the source's characters stand for raw bytes, so those from 0x80 to 0xFF still have
    // to be decoded.
    const bool m_bytes;
    qsizetype m_pos = 0;
    bool m_finished = false;

    std::vector<GroupState> m_stack;
    // Open groups beyond kMaxDepth, counted so that their closing braces pop no tracked state.
    int m_excessDepth = 0;
    qint64 m_fallbackToSkip = 0;

    int m_codePage = kDefaultCodePage;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    int m_currentFont = -1; // the font table's entry being read
    std::vector<ColorEntry> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;

    QByteArray m_pendingBytes;
    std::map<int, iconv_t> m_converters;

    QString m_text;
    // One entry for each UTF-16 unit of m_text, at the same index.
    std::vector<CharFormat> m_formats;
    qsizetype m_paragraphStart = 0;
};

void RtfReader::Parser::run()
{
    const qsizetype n = m_source.size();
    while (m_pos < n && !m_finished) {
        const QChar c = m_source.at(m_pos);
        if (c == u'\\') {
            if (m_pos + 1 >= n)
                break;
            const QChar next = m_source.at(m_pos + 1);
            // A byte escape, \'e9 being 14 * 16 + 9 = 233. It does not flush, so neighbouring
            // escapes are decoded together and can form one multi-byte character.
            if (next == u'\'') {
                const int high = m_pos + 2 < n ? hexValue(m_source.at(m_pos + 2)) : -1;
                const int low = m_pos + 3 < n ? hexValue(m_source.at(m_pos + 3)) : -1;
                if (high < 0 || low < 0) {
                    m_pos += 2; // a cut escape: what follows is read as it comes
                    continue;
                }
                m_pos += 4;
                if (m_fallbackToSkip > 0)
                    --m_fallbackToSkip;
                else
                    addByte(static_cast<unsigned char>(high * 16 + low));
                continue;
            }
            // The word or symbol may change the font, and with it the code page, so the bytes
            // before it are decoded first.
            flushBytes();
            if (isAsciiLetter(next)) {
                qsizetype end = m_pos + 1;
                while (end < n && isAsciiLetter(m_source.at(end)))
                    ++end;
                const QString word = m_source.mid(m_pos + 1, end - m_pos - 1);
                bool hasParameter = false;
                bool negative = false;
                qint64 parameter = 0;
                // The minus belongs to the word only when a digit follows: "\b-" is the word b and
                // then a "-" of text.
                if (end + 1 < n && m_source.at(end) == u'-' && isAsciiDigit(m_source.at(end + 1))) {
                    negative = true;
                    ++end;
                }
                while (end < n && isAsciiDigit(m_source.at(end))) {
                    hasParameter = true;
                    parameter = std::min<qint64>(parameter * 10 + (m_source.at(end).unicode() - u'0'),
                                                 qint64(1) << 32);
                    ++end;
                }
                if (negative)
                    parameter = -parameter;
                // One space after the word delimits it and is not text; a second one would be.
                if (end < n && m_source.at(end) == u' ')
                    ++end;
                m_pos = end;
                // A dropped word has no effect, but \bin must still run, or its raw data would be
                // read as RTF.
                if (m_fallbackToSkip > 0 && word != u"bin") {
                    --m_fallbackToSkip;
                    continue;
                }
                controlWord(word, hasParameter, parameter);
            } else {
                m_pos += 2;
                if (m_fallbackToSkip > 0 && next != u'\r' && next != u'\n') {
                    --m_fallbackToSkip;
                    continue;
                }
                controlSymbol(next);
            }
            continue;
        }
        ++m_pos;
        if (c == u'{') {
            flushBytes();
            m_fallbackToSkip = 0;
            openGroup();
        } else if (c == u'}') {
            flushBytes();
            m_fallbackToSkip = 0;
            closeGroup();
        } else if (c == u'\r' || c == u'\n') {
            // line ends of the file are not text
        } else if (m_fallbackToSkip > 0) {
            --m_fallbackToSkip;
        } else if (m_bytes && c.unicode() >= 0x80 && c.unicode() <= 0xFF) {
            // Joins the bytes of \'xx escapes, so both spellings may mix within one character.
            addByte(static_cast<unsigned char>(c.unicode()));
        } else {
            flushBytes();
            if (c == u'\t' || c.unicode() >= 0x20)
                character(c);
        }
    }
    // A source cut off before its closing brace can end on collected bytes.
    flushBytes();

    // The last paragraph, ended by no paragraph mark, takes the alignment of
    // its last character.
    if (m_paragraphStart < qsizetype(m_formats.size())) {
        const int alignment = m_formats.back().alignment;
        for (qsizetype i = m_paragraphStart; i < qsizetype(m_formats.size()); ++i)
            m_formats[size_t(i)].alignment = alignment;
    }
}

// The outermost group starts from the defaults. A nested one copies its parent, so what it changes
// ends with its closing brace.
void RtfReader::Parser::openGroup()
{
    if (m_stack.empty()) {
        m_stack.push_back(GroupState());
        return;
    }
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_excessDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void RtfReader::Parser::closeGroup()
{
    // The untracked groups were opened last, so they close first.
    if (m_excessDepth > 0) {
        --m_excessDepth;
        return;
    }
    if (m_stack.size() <= 1) {
        m_finished = true; // the document's own group ends the document
        return;
    }
    m_stack.pop_back();
}

// Expects m_pos just past the word \bin and its space. The jump stops at the end of the source; a
// zero or negative count moves nothing.
void RtfReader::Parser::skipBinary(qint64 count)
{
    if (count > 0)
        m_pos = qsizetype(std::min<qint64>(m_source.size(), m_pos + count));
}

void RtfReader::Parser::controlWord(const QString &word, bool hasParameter, qint64 parameter)
{
    // The data may contain braces and backslashes, which would upset the group stack if they were
    // scanned.
    if (word == u"bin") {
        skipBinary(parameter);
        return;
    }
    if (m_stack.empty())
        return;
    GroupState &s = state();
    if (s.destination == Destination::Skip)
        return;
    // A toggle without a number switches on: \b and \b1 give bold, \b0 ends it.
    const bool on = !hasParameter || parameter != 0;
    const int value = int(std::clamp<qint64>(parameter, INT_MIN, INT_MAX));

    if (skippedDestinations().contains(word)) {
        s.destination = Destination::Skip;
        return;
    }
    if (word == u"fonttbl") {
        s.destination = Destination::FontTable;
        m_currentFont = -1;
        return;
    }
    if (word == u"colortbl") {
        s.destination = Destination::ColorTable;
        // -1 marks a component not given since the last ";"; it counts as 0 when the entry is
        // stored.
        m_red = m_green = m_blue = -1;
        return;
    }
    if (word == u"u") {
        if (hasParameter && parameter >= -32768 && parameter <= 65535) {
            const char16_t unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
            if (unit == u'\t' || unit >= 0x20)
                character(QChar(unit));
        }
        m_fallbackToSkip = s.unicodeSkip;
        return;
    }
    if (word == u"uc") {
        if (hasParameter && parameter >= 0)
            s.unicodeSkip = int(std::min<qint64>(parameter, INT_MAX));
        return;
    }

    if (s.destination == Destination::FontTable) {
        if (word == u"f" && hasParameter && parameter >= 0) {
            m_currentFont = value;
            // A number defined again starts over with an empty name and charset 0.
            m_fonts[m_currentFont] = FontEntry();
        } else if (word == u"fcharset" && hasParameter && m_currentFont >= 0) {
            // Matters for the name that follows as well: codePage() decodes it by the entry being
            // read.
            m_fonts[m_currentFont].charset = value;
        }
        return;
    }
    if (s.destination == Destination::ColorTable) {
        const int component = int(std::clamp<qint64>(parameter, 0, 255));
        if (word == u"red")
            m_red = component;
        else if (word == u"green")
            m_green = component;
        else if (word == u"blue")
            m_blue = component;
        return;
    }

    // The document's text.
    if (word == u"par" || word == u"sect" || word == u"page" || word == u"row") {
        paragraphEnd(u'\n');
    } else if (word == u"cell" || word == u"nestcell") {
        // A cell ends a paragraph, so each cell keeps its own alignment. A table row becomes its
        // cells, each followed by a tab, and then a line end from \row.
        paragraphEnd(u'\t');
    } else if (word == u"line") {
        // A line break inside the paragraph: the text on both sides of it gets the same alignment.
        character(u'\n');
    } else if (word == u"tab") {
        character(u'\t');
    } else if (const auto it = characterWords().constFind(word); it != characterWords().constEnd()) {
        character(QChar(*it));
    } else if (word == u"ansicpg") {
        if (hasParameter && parameter > 0 && parameter <= 65535)
            m_codePage = value;
    } else if (word == u"deff") {
        if (hasParameter && parameter >= 0)
            m_defaultFont = value;
    } else if (word == u"plain") {
        // -1 rather than the number of \deff, which is looked up later. The alignment stays, being
        // the paragraph's and not the character's.
        s.font = -1;
        s.halfPoints = kDefaultHalfPoints;
        s.bold = s.italic = s.underline = s.strikethrough = false;
        s.colorIndex = 0;
    } else if (word == u"pard") {
        s.alignment = Left;
    } else if (word == u"f") {
        if (hasParameter && parameter >= 0)
            s.font = value;
    } else if (word == u"fs") {
        if (hasParameter && parameter > 0)
            s.halfPoints = int(std::min<qint64>(parameter, kMaxHalfPoints));
    } else if (word == u"cf") {
        if (hasParameter && parameter >= 0)
            s.colorIndex = value;
    } else if (word == u"b") {
        s.bold = on;
    } else if (word == u"i") {
        s.italic = on;
    } else if (isUnderlineWord(word)) {
        s.underline = on;
    } else if (word == u"ulnone") {
        s.underline = false;
    } else if (word == u"strike" || word == u"striked") {
        s.strikethrough = on;
    } else if (word == u"ql" || word == u"qj" || word == u"qd") {
        // Justified and distributed paragraphs are recorded as left-aligned.
        s.alignment = Left;
    } else if (word == u"qr") {
        s.alignment = Right;
    } else if (word == u"qc") {
        s.alignment = Centred;
    }
}

void RtfReader::Parser::controlSymbol(QChar symbol)
{
    if (m_stack.empty())
        return;
    switch (symbol.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        character(symbol);
        break;
    // \~, \- and \_ give a non-breaking space, a soft hyphen and a non-breaking hyphen.
    case u'~':
        character(QChar(u'\u00A0'));
        break;
    case u'-':
        character(QChar(u'\u00AD'));
        break;
    case u'_':
        character(QChar(u'\u2011'));
        break;
    case u'*':
        // \* comes before a destination that readers may ignore. The group is skipped before its
        // word is read, so even a known word after it has no effect.
        state().destination = Destination::Skip;
        break;
    // A backslash at a line end acts as \par. With "\r\n" it still makes one paragraph mark: the
    // symbol takes the "\r" and run() passes over the "\n".
    case u'\r':
    case u'\n':
        if (state().destination == Destination::Text)
            paragraphEnd(u'\n');
        break;
    default:
        break;
    }
}

// Takes one decoded UTF-16 unit and stores it by the destination of the current group. Anything
// before the first group is dropped.
void RtfReader::Parser::character(QChar c)
{
    if (m_stack.empty())
        return;
    const GroupState &s = state();
    switch (s.destination) {
    case Destination::Text:
        m_text.append(c);
        m_formats.push_back(CharFormat{s.font, s.halfPoints, s.bold, s.italic, s.underline, s.strikethrough,
                                       s.colorIndex, s.alignment});
        break;
    case Destination::FontTable:
        // Text before the first \f belongs to no entry.
        if (m_currentFont < 0)
            break;
        if (c == u';')
            m_fonts[m_currentFont].named = true;
        else if (!m_fonts[m_currentFont].named)
            m_fonts[m_currentFont].name.append(c);
        break;
    case Destination::ColorTable:
        // Only the semicolons count here, each closing one entry. In
        // "{\colortbl;\red255\green128\blue0;}" the first closes entry 0, left at 0, and the
        // second closes entry 1 with 255 + 128 * 256 = 33023, which \cf1 selects.
        if (c == u';') {
            ColorEntry entry;
            if (m_red >= 0 || m_green >= 0 || m_blue >= 0)
                entry.rgb = quint32(std::max(m_red, 0)) | quint32(std::max(m_green, 0)) << 8
                            | quint32(std::max(m_blue, 0)) << 16;
            m_colors.push_back(entry);
            m_red = m_green = m_blue = -1;
        }
        break;
    case Destination::Skip:
        break;
    }
}

// A paragraph mark: the paragraph, its mark included, takes the alignment in
// force at its end.
void RtfReader::Parser::paragraphEnd(QChar c)
{
    if (state().destination != Destination::Text)
        return;
    character(c);
    const int alignment = state().alignment;
    for (qsizetype i = m_paragraphStart; i < qsizetype(m_formats.size()); ++i)
        m_formats[size_t(i)].alignment = alignment;
    // The next paragraph starts after the mark, so a later alignment leaves this one alone.
    m_paragraphStart = qsizetype(m_formats.size());
}

// Bytes outside a group are dropped here, so flushBytes() and codePage() can rely on a state being
// there when bytes are pending.
void RtfReader::Parser::addByte(unsigned char byte)
{
    if (m_stack.empty())
        return;
    m_pendingBytes.append(char(byte));
}

// The code page of the bytes now read: the current font's character set, else
// the document's code page.
int RtfReader::Parser::codePage()
{
    int charset = 0;
    if (state().destination == Destination::FontTable) {
        if (m_currentFont >= 0)
            charset = m_fonts[m_currentFont].charset;
    } else {
        // A font number missing from the table leaves charset 0 and so the document's page.
        const int font = state().font >= 0 ? state().font : m_defaultFont;
        if (const auto it = m_fonts.find(font); it != m_fonts.end())
            charset = it->second.charset;
    }
    const int page = codePageOfCharset(charset);
    return page != 0 ? page : m_codePage;
}

// Bytes in a code page; a byte the code page cannot read becomes U+FFFD.
QString RtfReader::Parser::decode(const QByteArray &bytes, int page)
{
    if (page == kDefaultCodePage)
        return Ansi::toUnicode(bytes);
    // Each page's converter is opened once and kept, a failed opening included, so it is not tried
    // again.
    auto it = m_converters.find(page);
    if (it == m_converters.end()) {
        // 65001 is the Windows number of UTF-8; other pages go by names such as CP1250.
        const QByteArray name = page == 65001 ? QByteArray("UTF-8") : "CP" + QByteArray::number(page);
        // Naming the byte order keeps iconv from writing a byte order mark, which would end up in
        // the text.
        it = m_converters.emplace(page, iconv_open("UTF-16LE", name.constData())).first;
    }
    iconv_t converter = it->second;
    if (converter == iconv_t(-1))
        return Ansi::toUnicode(bytes);

    // The converter is reused, so whatever state an earlier call left is cleared first.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    QString result;
    QByteArray input = bytes;
    char *in = input.data();
    size_t inLeft = size_t(input.size());
    // Two units for each byte and two to spare. Should it still fill up, E2BIG sends the loop
    // round again, with out written from its start.
    std::vector<char16_t> out(input.size() * 2 + 2);
    // One step of the conversion into out, its text appended to the result:
    // 0 when it ended well, else the failure's errno. Given no input, the
    // step hands over what the converter holds back: the converters of code
    // pages with combining marks (1255, 1258) keep each character until the
    // next byte shows whether a mark joins it.
    const auto step = [&](char **source, size_t *sourceLeft) {
        char *outStart = reinterpret_cast<char *>(out.data());
        char *outPtr = outStart;
        size_t outLeft = out.size() * sizeof(char16_t);
        const size_t done = iconv(converter, source, sourceLeft, &outPtr, &outLeft);
        // errno is read before the append, which could change it.
        const int failure = done == size_t(-1) ? errno : 0;
        result.append(QStringView(out.data(), qsizetype((outPtr - outStart) / qsizetype(sizeof(char16_t)))));
        return failure;
    };
    while (inLeft > 0) {
        const int failure = step(&in, &inLeft);
        if (failure == 0 || failure == E2BIG)
            continue;
        // An invalid or cut sequence: the character held before it comes
        // first, then one byte is lost.
        step(nullptr, nullptr);
        result.append(QChar(QChar::ReplacementCharacter));
        // iconv stops with in at the byte it could not read. Only that byte is passed over, so the
        // one after it gets its own chance to start a character.
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Without this last step a character still held back at the end of the bytes would be lost.
    step(nullptr, nullptr);
    return result;
}

// Decodes the collected bytes by the state in force now, so it has to run before that state
// changes. Control characters other than the tab are dropped, as run() does with plain ones.
void RtfReader::Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QByteArray bytes = m_pendingBytes;
    m_pendingBytes.clear();
    for (const QChar c : decode(bytes, codePage()))
        if (c == u'\t' || c.unicode() >= 0x20)
            character(c);
}

// Joins neighbouring characters into runs that follow each other from 0 without gaps, the order
// formatAt() searches by. Starts and lengths count UTF-16 units.
QList<RtfReader::Run> RtfReader::Parser::runs() const
{
    QList<Run> runs;
    // No font index is negative at this point, so -2 forces a lookup for the first character.
    int previousFont = -2;
    QString fontName;
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const CharFormat &f = m_formats[i];
        const int fontIndex = f.font >= 0 ? f.font : m_defaultFont;
        if (fontIndex != previousFont) {
            const auto it = m_fonts.find(fontIndex);
            // A font missing from the table gives an empty name.
            fontName = it != m_fonts.end() ? it->second.name.trimmed() : QString();
            previousFont = fontIndex;
        }
        Format format;
        format.fontName = fontName;
        // \fs counts half points, so 21 becomes 10.5.
        format.pointSize = f.halfPoints / 2.0;
        format.bold = f.bold;
        format.italic = f.italic;
        format.underline = f.underline;
        format.strikethrough = f.strikethrough;
        // An index past the end of the colour table gives 0, black.
        format.color = f.colorIndex < int(m_colors.size()) ? m_colors[size_t(f.colorIndex)].rgb : 0;
        format.alignment = f.alignment;
        // Compared after the lookup, so two font numbers with the same name do not split a run.
        if (!runs.isEmpty() && runs.last().format == format)
            ++runs.last().length;
        else
            runs.append(Run{int(i), 1, format});
    }
    return runs;
}

void RtfReader::read(const QByteArray &rtf)
{
    // Latin-1 maps each byte to the character of the same value, so the bytes can be scanned as
    // text and recovered unchanged.
    readText(QString::fromLatin1(rtf), true);
}

void RtfReader::read(const QString &rtf)
{
    // Characters are already Unicode here; inside RTF only the \'xx escapes are still decoded by
    // code page.
    readText(rtf, false);
}

// Replaces the result of any earlier read. The test for RTF is exact, so even a blank before the
// brace makes the source plain text.
void RtfReader::readText(const QString &source, bool bytes)
{
    m_isRtf = source.startsWith(QLatin1String("{\\rtf"));
    m_runs.clear();
    if (!m_isRtf) {
        m_text = bytes ? Ansi::toUnicode(source.toLatin1()) : source;
        // Pairs go first; otherwise the "\r" of each would become a second line end.
        m_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_text.replace(u'\r', u'\n');
        if (!m_text.isEmpty())
            m_runs.append(Run{0, int(m_text.size()), Format()});
        return;
    }
    Parser parser(source, bytes);
    parser.run();
    m_text = parser.text();
    m_runs = parser.runs();
}

bool RtfReader::isRtf() const
{
    return m_isRtf;
}

const QString &RtfReader::text() const
{
    return m_text;
}

const QList<RtfReader::Run> &RtfReader::runs() const
{
    return m_runs;
}

// Finds the first run that starts after the position and takes the one before it: with runs
// starting at 0 and 5, position 4 falls in the first and 5 in the second. A negative position, or
// one past the text, gives the default format.
RtfReader::Format RtfReader::formatAt(int position) const
{
    const auto it = std::upper_bound(m_runs.cbegin(), m_runs.cend(), position,
                                     [](int p, const Run &run) { return p < run.start; });
    if (it == m_runs.cbegin())
        return Format();
    const Run &run = *(it - 1);
    return position < run.start + run.length ? run.format : Format();
}

} // namespace wk
