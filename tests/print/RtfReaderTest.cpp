// The memo's rich-text reader. The samples are written by hand: Qt writes no
// RTF, and these are the forms the memo boxes of the program's users hold.
#include <gtest/gtest.h>

#include "print/RtfReader.h"
#include "support/HostileInputs.h"

#include <QRandomGenerator>

namespace wk {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in wk, the namespace of
// RtfReader, and outside the unnamed one below. A bold run of three characters from position 3
// prints as {3+3 "Arial" 10 b #0 a, followed by the alignment's number and a brace. The colour is
// in hexadecimal, and std::dec puts the stream back, since std::hex would otherwise stick to all
// later numbers.
void PrintTo(const RtfReader::Run &run, std::ostream *os)
{
    const RtfReader::Format &f = run.format;
    *os << "{" << run.start << "+" << run.length << " \"" << f.fontName.toStdString() << "\" " << f.pointSize
        << (f.bold ? " b" : "") << (f.italic ? " i" : "") << (f.underline ? " u" : "")
        << (f.strikethrough ? " s" : "") << " #" << std::hex << f.color << std::dec << " a" << f.alignment << "}";
}

namespace {

using Format = RtfReader::Format;
using RtfRun = RtfReader::Run;

// A format: flags holds b, i, u and s for bold, italic, underline, strikethrough.
Format fmt(const char *font, double size, const char *flags = "", quint32 color = 0,
           int alignment = RtfReader::Left)
{
    Format f;
    f.fontName = QString::fromUtf8(font);
    f.pointSize = size;
    // Only the presence of a letter counts, so "bius" and "subi" give the same format.
    const QByteArray set(flags);
    f.bold = set.contains('b');
    f.italic = set.contains('i');
    f.underline = set.contains('u');
    f.strikethrough = set.contains('s');
    f.color = color;
    f.alignment = alignment;
    return f;
}

// A document with two fonts (Arial, Times New Roman) and two colours (red,
// a blue), around body.
QByteArray doc(const char *body)
{
    // The closing brace is added here, so body must balance its own groups unless a case is about
    // that. \deff0 makes Arial the font of text that names none. The colour table starts with an
    // empty entry, so \cf1 is the red, \cf2 the blue and \cf0 the automatic colour.
    return QByteArray(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
                      R"({\f1\froman\fcharset0 Times New Roman;}})"
                      R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue255;})")
           + body + "}";
}

// Colours are packed with red in the low byte, then green, then blue: 255,0,0 gives 0x0000FF.
constexpr quint32 kRed = 0x0000FF;
// From 0,128,255: blue 0xFF on top, green 0x80 in the middle, red 0x00 at the bottom.
constexpr quint32 kBlue = 0xFF8000;

// The reader's promises on any input: the runs cover the text in order and
// two neighbours never share a format.
void expectConsistent(const RtfReader &reader)
{
    // Where the next run has to start. Beginning at 0 and ending at the text's size, it leaves no
    // room for a gap, an overlap or an uncovered tail; an empty text must have no runs at all,
    // since each needs a length above 0.
    int next = 0;
    for (qsizetype i = 0; i < reader.runs().size(); ++i) {
        const RtfRun &run = reader.runs()[i];
        EXPECT_EQ(run.start, next);
        EXPECT_GT(run.length, 0);
        // Two equal neighbours would mean that a change without effect, such as \b0 on text that
        // is not bold, had split a run.
        if (i > 0) {
            EXPECT_FALSE(reader.runs()[i - 1].format == run.format);
        }
        next = run.start + run.length;
    }
    EXPECT_EQ(next, reader.text().size());
}

// Checks the text and the exact list of runs. Positions count characters of the text that comes
// out, with a paragraph mark as one line feed: "Texto simples" has 13 characters and \par makes
// the run 14 long.
TEST(RtfReaderTest, AttributeRuns)
{
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
        QList<RtfRun> runs;
    };
    // \fs counts half points, so \fs20 is 10 points.
    const Format arial10 = fmt("Arial", 10);
    // Without \fs the size is 12. \fs0 and \fs-4 leave the size as it was, so in the bounded case
    // all three letters share the 1638 of the first. Alignment belongs to the whole paragraph: in
    // \pard ab\qc cd\par the \qc reaches back to "ab", and as the next paragraph keeps it,
    // "abcd\nef\n" is one centred run of 8. Justified text counts as left, so "J", its mark and
    // the "E" after \pard form one run of 3. A font that cannot be found gives an empty name.
    const QList<Case> cases = {
        {"one font, one alignment: one run", doc(R"(\f0\fs20 Texto simples\par)"), "Texto simples\n",
         {{0, 14, arial10}}},
        {"bold inside a word", doc(R"(\fs20 neg\b rit\b0 o)"), "negrito",
         {{0, 3, arial10}, {3, 3, fmt("Arial", 10, "b")}, {6, 1, arial10}}},
        {"italic, underline, strikethrough, each switched off by 0 or \\ulnone",
         doc(R"(\fs20\i a\i0\ul b\ulnone\strike c\strike0\uldb d\ul0 e\ulw f\ulnone g)"), "abcdefg",
         {{0, 1, fmt("Arial", 10, "i")},
          {1, 1, fmt("Arial", 10, "u")},
          {2, 1, fmt("Arial", 10, "s")},
          {3, 1, fmt("Arial", 10, "u")},
          {4, 1, arial10},
          {5, 1, fmt("Arial", 10, "u")},
          {6, 1, arial10}}},
        {"font and size in half points", doc(R"(a\f1\fs28 b\fs23 c)"), "abc",
         {{0, 1, fmt("Arial", 12)}, {1, 1, fmt("Times New Roman", 14)}, {2, 1, fmt("Times New Roman", 11.5)}}},
        {"colours: red in the low byte, 0 automatic", doc(R"(\cf1 r\cf2 b\cf0 a\cf7 x)"), "rbax",
         {{0, 1, fmt("Arial", 12, "", kRed)}, {1, 1, fmt("Arial", 12, "", kBlue)}, {2, 2, fmt("Arial", 12)}}},
        {"\\plain returns to the default font and size",
         doc(R"(\f1\b\i\ul\strike\fs40\cf1 x\plain y)"), "xy",
         {{0, 1, fmt("Times New Roman", 20, "bius", kRed)}, {1, 1, fmt("Arial", 12)}}},
        {"a group's formatting ends with it", doc(R"({\b\cf2 forte} normal)"), "forte normal",
         {{0, 5, fmt("Arial", 12, "b", kBlue)}, {5, 7, fmt("Arial", 12)}}},
        {"alignment codes: left 0, right 1, centred 2, justified as left",
         doc(R"(\pard\qc C\par\pard\qr D\par\pard\qj J\par\pard E)"), "C\nD\nJ\nE",
         {{0, 2, fmt("Arial", 12, "", 0, RtfReader::Centred)},
          {2, 2, fmt("Arial", 12, "", 0, RtfReader::Right)},
          {4, 3, fmt("Arial", 12)}}},
        {"a paragraph takes the alignment in force at its mark; \\pard ends it",
         doc(R"(\pard ab\qc cd\par ef\par\pard gh)"), "abcd\nef\ngh",
         {{0, 8, fmt("Arial", 12, "", 0, RtfReader::Centred)}, {8, 2, fmt("Arial", 12)}}},
        {"the last paragraph without a mark", doc(R"(\pard\qr fim)"), "fim",
         {{0, 3, fmt("Arial", 12, "", 0, RtfReader::Right)}}},
        {"a font of the document's table the text never names",
         QByteArray(R"({\rtf1 sem tabela})"), "sem tabela", {{0, 10, fmt("", 12)}}},
        {"an index missing from the font table", doc(R"(\f9 x)"), "x", {{0, 1, fmt("", 12)}}},
        {"font table without inner groups, \\deff other than 0",
         R"({\rtf1\mac\deff1{\fonttbl\f0\fswiss Helvetica;\f1\froman Times;}a\f0 b})", "ab",
         {{0, 1, fmt("Times", 12)}, {1, 1, fmt("Helvetica", 12)}}},
        {"font names beside their alternatives and panose",
         R"({\rtf1{\fonttbl{\f0\froman\fcharset0{\*\panose 02020603050405020304}Times New Roman{\*\falt Times};}}x})",
         "x", {{0, 1, fmt("Times New Roman", 12)}}},
        {"sizes out of range are bounded", doc(R"(\fs99999999999999 a\fs0 b\fs-4 c)"), "abc",
         {{0, 3, fmt("Arial", 1638)}}},
        {"a typical memo",
         R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang2070{\fonttbl{\f0\fnil\fcharset0 Calibri;})"
         R"({\f1\fnil\fcharset0 Arial;}})"
         "\r\n"
         R"({\colortbl ;\red255\green0\blue0;})"
         "\r\n"
         R"({\*\generator Riched20 10.0.19041}\viewkind4\uc1 )"
         "\r\n"
         R"(\pard\sa200\sl276\slmult1\f0\fs22\lang22 Texto \b negrito\b0  e \cf1 vermelho\cf0 .\par)"
         "\r\n"
         R"(\pard\sa200\sl276\slmult1\qc\f1\fs28 Centro\par)"
         "\r\n}\r\n",
         "Texto negrito e vermelho.\nCentro\n",
         {{0, 6, fmt("Calibri", 11)},
          {6, 7, fmt("Calibri", 11, "b")},
          {13, 3, fmt("Calibri", 11)},
          {16, 8, fmt("Calibri", 11, "", kRed)},
          {24, 2, fmt("Calibri", 11)},
          {26, 7, fmt("Arial", 14, "", 0, RtfReader::Centred)}}},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message, as all of them share the same checks.
        SCOPED_TRACE(c.name);
        RtfReader reader;
        reader.read(c.rtf);
        EXPECT_TRUE(reader.isRtf());
        EXPECT_EQ(reader.text(), c.text);
        EXPECT_EQ(reader.runs(), c.runs);
        // With the runs already compared to the table, this also catches an expected list that was
        // written with a gap or a wrong length.
        expectConsistent(reader);
    }
}

// Compares the text alone; the runs are only checked for consistency, so a case here needs no
// formats.
TEST(RtfReaderTest, PlainText)
{
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
    };
    const QList<Case> cases = {
        {"escaped braces and backslash", doc(R"(a\{b\}c\\d)"), "a{b}c\\d"},
        {"non-breaking space, optional and non-breaking hyphens", doc(R"(a\~b\-c\_d)"),
         QStringLiteral("a\u00A0b\u00ADc\u2011d")},
        {"\\line, \\tab and a backslash before a line end", doc("a\\line b\\tab c\\\nd\\\r\ne"),
         "a\nb\tc\nd\ne"},
        {"line ends of the file are not text", doc("a\r\nb\nc"), "abc"},
        {"a control word's space is its own", doc(R"(\b  x\b0 y)"), " xy"},
        {"\\'hh in Windows-1252 by default", R"({\rtf1 caf\'e9 \'80 \'C7)", QStringLiteral("café € Ç")},
        {"\\'hh in the document's code page", R"({\rtf1\ansi\ansicpg1250 \'b9\'9a})", QStringLiteral("ąš")},
        {"\\'hh in a font's character set",
         R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fnil\fcharset134 \'cb\'ce\'cc\'e5;}})"
         R"(\f1\'c4\'e3\'ba\'c3\f0 \'e9})",
         QStringLiteral("你好é")},
        {"a cut double-byte character", R"({\rtf1{\fonttbl{\f1\fcharset134 X;}}\f1\'c4 a})",
         QStringLiteral("\uFFFD a")},
        {"Hebrew in its code page, the last letter kept", R"({\rtf1\ansi\ansicpg1255 \'f9\'ec\'e5\'ed})",
         QStringLiteral("שלום")},
        {"Vietnamese marks joining their letter, the last letter kept",
         R"({\rtf1\ansi\ansicpg1258 Vi\'ea\'f2t \'61\'ec \'d0\'e3})", QStringLiteral("Việt á Đă")},
        {"a letter before a byte its code page lacks", R"({\rtf1{\fonttbl{\f0\fcharset177 David;}}\f0\'e0\'ff})",
         QStringLiteral("א\uFFFD")},
        {"\\u with one fallback character", doc(R"(\u8364?\u8364\'80 x)"), QStringLiteral("€€ x")},
        {"\\uc sets the fallback's length", doc(R"(\uc2\u20320\'c4\'e3\uc0\u22909 !)"), QStringLiteral("你好!")},
        {"a group's end ends the fallback", doc(R"({\uc3\u8364 ab}c)"), QStringLiteral("€c")},
        {"negative \\u and surrogate pairs", doc(R"(\u-3?\u-10179?\u-8704?)"),
         QStringLiteral("\uFFFD\U0001F600")},
        {"character words", doc(R"(\ldblquote x\rdblquote\emdash\lquote y\rquote\endash\bullet)"),
         QStringLiteral("“x”—‘y’–•")},
        {"ignorable destinations and groups left out",
         doc(R"({\*\generator Riched20;}{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}})"
             R"({\pict\wmetafile8 0123abc}{\*\unknown zz}{\header H}{\footer F}Texto)"),
         "Texto"},
        {"a field shows its result", doc(R"({\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt liga\'e7\'e3o}})"),
         QStringLiteral("ligação")},
        {"bullets' text left out", doc(R"({\pntext\f1\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item\par)"), "item\n"},
        {"tables: a cell ends with a tab, a row with a paragraph break",
         doc(R"(\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\pard c\par)"), "a\tb\t\nc\n"},
        {"binary data skipped", doc(R"(a{\pict\bin3 {}{}b)"), "ab"},
        {"text after the document's group", QByteArray(R"({\rtf1 a}b{c})"), "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RtfReader reader;
        reader.read(c.rtf);
        EXPECT_EQ(reader.text(), c.text);
        expectConsistent(reader);
    }
}

// Bytes past ASCII in a byte array go through the document's code page, E9 to "é" and 80 to "€";
// characters of a string are taken as they are, while an \'e9 inside it is still decoded.
TEST(RtfReaderTest, BytesAndTextPastAscii)
{
    RtfReader reader;
    reader.read(QByteArray("{\\rtf1\\ansi\\ansicpg1252 p\xE9 \x80}"));
    EXPECT_EQ(reader.text(), QStringLiteral("pé €"));
    // The same reader again: the second text must replace the first, not follow it.
    reader.read(QStringLiteral("{\\rtf1 pé 你好 \\'e9}"));
    EXPECT_EQ(reader.text(), QStringLiteral("pé 你好 é"));
}

// Input that does not open as RTF keeps its braces and backslashes; only the line end changes,
// from two characters to one. That leaves 3 + 1 + 10 = 14 characters in a single run of the
// default format.
TEST(RtfReaderTest, TextThatIsNotRtfIsReadAsPlainText)
{
    RtfReader reader;
    reader.read(QStringLiteral("Olá\r\nmundo {\\b}"));
    EXPECT_FALSE(reader.isRtf());
    EXPECT_EQ(reader.text(), QStringLiteral("Olá\nmundo {\\b}"));
    EXPECT_EQ(reader.runs(), QList<RtfRun>({{0, 14, Format()}}));

    // E1 alone is not valid UTF-8, yet must come out as "á" rather than a replacement character.
    reader.read(QByteArray("Ol\xE1"));
    EXPECT_FALSE(reader.isRtf());
    EXPECT_EQ(reader.text(), QStringLiteral("Olá"));

    // Empty input gives no run rather than one of length 0, and nothing of the text read before
    // may remain.
    reader.read(QByteArray());
    EXPECT_FALSE(reader.isRtf());
    EXPECT_TRUE(reader.text().isEmpty());
    EXPECT_TRUE(reader.runs().isEmpty());
}

// The text is "abcde" with bold on positions 2 and 3, so the calls probe both edges of the bold
// run. Position 5, one past the end, and -1 give the default format, not that of the nearest run.
TEST(RtfReaderTest, FormatAtAPosition)
{
    RtfReader reader;
    reader.read(doc(R"(ab\b cd\b0 e)"));
    EXPECT_EQ(reader.formatAt(0), fmt("Arial", 12));
    EXPECT_EQ(reader.formatAt(2), fmt("Arial", 12, "b"));
    EXPECT_EQ(reader.formatAt(3), fmt("Arial", 12, "b"));
    EXPECT_EQ(reader.formatAt(4), fmt("Arial", 12));
    EXPECT_EQ(reader.formatAt(5), Format());
    EXPECT_EQ(reader.formatAt(-1), Format());
}

// Encodes each input as RTF and expects the very same text back. Raw line ends and NULs are
// dropped by the reader, so an input holding them would not come back whole through this encoding.
TEST(RtfReaderTest, HostileTextsComeBackUnchanged)
{
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        QByteArray rtf = "{\\rtf1\\ansi\\uc1 ";
        for (const QChar c : input.text) {
            if (c.unicode() < 0x80 && c != u'\\' && c != u'{' && c != u'}')
                rtf.append(char(c.unicode()));
            else
                rtf.append("\\u" + QByteArray::number(qint16(c.unicode())) + "?");
        }
        rtf.append("}");
        RtfReader reader;
        reader.read(rtf);
        EXPECT_EQ(reader.text(), input.text);
    }
}

// Damage must cost no more than the damaged part: the text before it stays, and what can still be
// read after it is kept.
TEST(RtfReaderTest, MalformedInputIsReadAsFarAsItGoes)
{
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
    };
    const QList<Case> cases = {
        {"group never closed", R"({\rtf1 a{b)", "ab"},
        {"too many closing braces", R"({\rtf1 a}}}b)", "a"},
        {"cut \\'", R"({\rtf1 a\')", "a"},
        {"cut \\'h", R"({\rtf1 a\'4)", "a4"},
        {"\\' with no hex digits", R"({\rtf1 a\'zz})", "azz"},
        {"backslash at the end", R"({\rtf1 a\)", "a"},
        {"\\u without a number", R"({\rtf1 a\u})", "a"},
        {"\\u out of range and a huge \\uc", R"({\rtf1 a\u99999999 c\uc99999999999\u65 d\f-5 e}f)", "aA"},
        {"huge \\bin", R"({\rtf1 a\bin99999999999999 b})", "a"},
        {"negative \\bin", R"({\rtf1 a\bin-5 b})", "ab"},
        {"long control word", QByteArray("{\\rtf1 a\\") + QByteArray(100000, 'x') + " b}", "ab"},
        {"long number", QByteArray("{\\rtf1 a\\fs") + QByteArray(100000, '9') + " b}", "ab"},
        {"deep nesting", QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "\\b x" + QByteArray(100000, '}') + "y}",
         "xy"},
        {"a colour table without its ;", R"({\rtf1{\colortbl\red255}\cf1 a})", "a"},
        {"a font table entry without its ;", R"({\rtf1{\fonttbl{\f0 Arial}}a})", "a"},
        {"NUL and control characters", QByteArray("{\\rtf1 a") + QByteArray(1, '\0') + "\x01\x1f" "b\\u0 ?c}", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RtfReader reader;
        reader.read(c.rtf);
        EXPECT_EQ(reader.text(), c.text);
        // Broken input does not loosen the rules for runs.
        expectConsistent(reader);
    }
}

// Random mixes of the tokens the reader knows, cut anywhere: the reader must
// always finish with consistent runs.
TEST(RtfReaderTest, RandomTokenSoupNeverBreaksTheReader)
{
    // Several tokens are unfinished on purpose of the mix: a lone backslash or \' joins with
    // whatever is drawn next, and {\fonttbl or {\pict stays open until a later brace happens to
    // close it.
    const QList<QByteArray> tokens = {
        "{", "}", "\\", "\\'", "\\'e9", "\\'c4", "\\u", "\\u-1", "\\u20320", "\\uc3", "\\uc0", "\\bin2 ", "\\b",
        "\\b0", "\\fs", "\\fs999999999999", "\\f1", "\\cf2", "\\par", "\\pard", "\\qc", "\\qr", "\\cell", "\\row",
        "\\*", "{\\fonttbl", "{\\f1\\fcharset134 X;}", "{\\colortbl;", "\\red9", ";", "{\\pict", "\\plain",
        "\\ansicpg1250", "\\ansicpg0", "a", " ", "\xE9", "\r\n", "\\{", "\\~",
    };
    // The fixed seed gives the same 3000 inputs on every run, so a failure can be repeated.
    // Changing the token list or its order changes them all.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 3000; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        // From 0 to 59 tokens, as the bound itself is left out. No closing brace is added, so the
        // document's own group is often still open at the end.
        const int count = int(random.bounded(60));
        for (int i = 0; i < count; ++i)
            rtf += tokens[random.bounded(int(tokens.size()))];
        RtfReader reader;
        reader.read(rtf);
        // Puts the whole input into the message of a failed check below.
        SCOPED_TRACE(rtf.toStdString());
        expectConsistent(reader);
        // Stops at the first bad input, whose trace would otherwise be buried under those of later
        // rounds.
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace wk
