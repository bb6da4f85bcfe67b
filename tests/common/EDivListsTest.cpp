// EDiv's text lists and conversions: the splitters, the coded-list lookup,
// the sort, NUL clean-up, binary-digit texts and the command-line splitter.
#include "common/EDiv.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

#include <stdexcept>

namespace wk {
namespace {

// Runs EDiv's list and text conversions over tables of inputs and exact results. L builds the
// expected lists from UTF-8 literals, and each row's name is printed when its check fails. Several
// of these functions hand results back through their arguments, so the tests start from stale
// content in the output and check afterwards that it was replaced, or that the caller's own
// variable changed as expected.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

TEST(EDivLists, StripStringCutsAndTrimsEveryPiece)
{
    // The separator is trimmed first, so " ; " cuts at ";", and one made only of blanks becomes
    // empty and cuts nowhere. Trimming takes spaces only, which is why tabs survive at the ends of
    // pieces and a line break can still serve as a separator.
    const struct
    {
        const char *name;
        QString text;
        QString separator;
        QStringList expected;
    } rows[] = {
        {"pieces trimmed", "a, b ,c", ",", L({"a", "b", "c"})},
        {"separator absent: whole text", " a, b ,c ", ";", L({"a, b ,c"})},
        {"trailing separator leaves an empty last piece", "x;", ";", L({"x", ""})},
        {"empty pieces stay", "a;;b;", ";", L({"a", "", "b", ""})},
        {"separator trimmed before use", "1;2", " ; ", L({"1", "2"})},
        {"multi-character separator whole", "a];b]c];", "];", L({"a", "b]c", ""})},
        {"line-break separator", "l1\r\nl2", "\r\n", L({"l1", "l2"})},
        {"only spaces are trimmed", "\ta ;b\t", ";", L({"\ta", "b\t"})},
        {"empty text: one empty element", "", ";", L({""})},
        {"blank separator never occurs", "a b", "   ", L({"a b"})},
    };
    for (const auto &row : rows) {
        // Old content must be replaced and not appended to.
        QStringList out{QStringLiteral("stale")};
        EXPECT_TRUE(EDiv::StripString(row.text, row.separator, out)) << row.name;
        EXPECT_EQ(out, row.expected) << row.name;
    }
}

TEST(EDivLists, FastStripStringKeepsOnlyNonEmptyPieces)
{
    // Unlike StripString, this one uses the separator as given, so a single blank does cut, and it
    // keeps the spaces around pieces. A blank text is the one case here that returns false, and
    // the list then still holds one empty element, so callers can read the first entry.
    const struct
    {
        const char *name;
        QString text;
        QString separator;
        bool result;
        QStringList expected;
    } rows[] = {
        {"words", "the  quick fox", " ", true, L({"the", "quick", "fox"})},
        {"adjacent separators", "a;;b", ";", true, L({"a", "b"})},
        {"leading separator", ";a", ";", true, L({"a"})},
        {"trailing separator", "a;", ";", true, L({"a"})},
        {"pieces untrimmed", " a ;b", ";", true, L({" a ", "b"})},
        {"two-character separator skipped whole", "a<>b<>c", "<>", true, L({"a", "b", "c"})},
        {"blank text", "   ", ";", false, L({""})},
        {"empty separator leaves the text whole", "a;b", "", true, L({"a;b"})},
    };
    for (const auto &row : rows) {
        // Two old elements, so that a leftover second one would show in the rows that expect a
        // single piece.
        QStringList out{QStringLiteral("stale"), QStringLiteral("x")};
        EXPECT_EQ(EDiv::FastStripString(row.text, row.separator, out), row.result) << row.name;
        EXPECT_EQ(out, row.expected) << row.name;
    }
}

TEST(EDivLists, StripVBCRLFStringTurnsLineBreaksIntoBlanks)
{
    // Each CR and each LF becomes one blank, so a line break inside the text leaves two. The
    // blanks this makes at the ends are trimmed away.
    EXPECT_EQ(EDiv::StripVBCRLFString(QStringLiteral("\r\nab\r\ncd\n")), QStringLiteral("ab  cd"));
    // Only the space at the end goes; the tab stays.
    EXPECT_EQ(EDiv::StripVBCRLFString(QStringLiteral("\tx ")), QStringLiteral("\tx"));
}

TEST(EDivLists, ESelChaveLooksUpTheCaption)
{
    const QString list = QStringLiteral("R:Receita;D:Despesa;");
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("d"), list), QStringLiteral("Despesa")) << "key in any case";
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("R"), list), QStringLiteral("Receita"));
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("X"), list), QString());
    // An empty list gives the same empty text as an unknown key, so the result cannot tell the two
    // apart.
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("R"), QString()), QString());
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("D"), QStringLiteral("R:Receita;D:Despesa")), QString())
        << "an entry without its closing ';' is no entry";
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("T"), QStringLiteral("T:a:b;")), QStringLiteral("a:b"))
        << "cut at the first ':'";
    // The faulty entry is not the one asked for. It throws because the search passes over "R",
    // which has no ':', before it reaches D.
    EXPECT_THROW(EDiv::eselChave(QStringLiteral("D"), QStringLiteral("R;D:Despesa;")), std::invalid_argument);
}

TEST(EDivLists, SortArrayBubblesBothWays)
{
    QVariantList numbers{3, 1, 2};
    // Sorts the list in place: 1 means ascending, 0 descending.
    EDiv::SortArray(numbers, 1);
    EXPECT_EQ(numbers, (QVariantList{1, 2, 3}));
    EDiv::SortArray(numbers, 0);
    EXPECT_EQ(numbers, (QVariantList{3, 2, 1}));

    // Compared as text, "10" would come before "2", and that before "9.5".
    QVariantList mixed{10, 9.5, 2};
    EDiv::SortArray(mixed, 1);
    EXPECT_EQ(mixed, (QVariantList{2, 9.5, 10})) << "numbers compare by value, not as text";

    // The codes are B = 66, a = 97 and b = 98, so capitals come before small letters.
    QVariantList texts{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a")};
    EDiv::SortArray(texts, 1);
    EXPECT_EQ(texts, (QVariantList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}))
        << "texts by character code";
}

TEST(EDivLists, TiraNulosCutsAtTheFirstNul)
{
    QString text = QStringLiteral(" ab ") + QChar(u'\0') + QStringLiteral("cd");
    // The argument is changed too: it is cut at the NUL but keeps its blanks, while the returned
    // text is also trimmed.
    EXPECT_EQ(EDiv::TiraNulos(text), QStringLiteral("ab"));
    EXPECT_EQ(text, QStringLiteral(" ab ")) << "the cut text goes back to the caller";

    QByteArray field(32, '\0');
    // Five bytes replace five, so the field keeps its 32 bytes and the rest stays NUL. Byte E9 is
    // é in the ANSI code page, and the blank before the first NUL is trimmed.
    field.replace(0, 5, "Jos\xe9 ");
    EXPECT_EQ(EDiv::BytesParaTexto(field), QStringLiteral("José"));
}

TEST(EDivLists, BinaryDigitTexts)
{
    // Eight digits is a minimum and not a limit: 300 = 256 + 32 + 8 + 4 needs nine. A negative
    // number gives the same text as zero.
    const struct
    {
        const char *name;
        short number;
        QString bits;
    } rows[] = {
        {"five", 5, "00000101"},
        {"zero", 0, "00000000"},
        {"negative", -3, "00000000"},
        {"255", 255, "11111111"},
        {"more than eight digits", 300, "100101100"},
    };
    for (const auto &row : rows) {
        // DecToBin takes its number by reference and counts it down, so it gets a copy and the row
        // keeps the value.
        short n = row.number;
        EXPECT_EQ(EDiv::DecToBin(n), row.bits) << row.name;
        if (row.number > 0) {
            EXPECT_EQ(n, 0) << row.name << ": the caller's number is used up";
        }
    }
    EXPECT_EQ(EDiv::BinToDec(QStringLiteral("101")), 5);
    EXPECT_EQ(EDiv::BinToDec(QStringLiteral("11111111")), 255);
    EXPECT_EQ(EDiv::BinToDec(QStringLiteral("1x1")), 5) << "other characters count as 0";
    // Fifteen ones are 32767, the largest short. One digit more, as in the next line, means 32768
    // and must throw instead of wrapping to a negative number.
    EXPECT_EQ(EDiv::BinToDec(QStringLiteral("111111111111111")), 32767);
    EXPECT_THROW(EDiv::BinToDec(QStringLiteral("1000000000000000")), std::overflow_error);

    // More than a bit inversion: the digits are complemented and the two halves of four exchanged.
    // 0100 0001 becomes 1011 1110 and then 1110 1011.
    EXPECT_EQ(EDiv::InverteBin(QStringLiteral("01000001")), QStringLiteral("11101011"));
    EXPECT_EQ(EDiv::InverteBin(QStringLiteral("100101100")), QStringLiteral("10010110"))
        << "characters after the eighth are dropped";
    // A variable is needed because DecToBin changes its argument; a literal could not be passed.
    // 65 becomes 11101011, which is 128 + 64 + 32 + 8 + 2 + 1 = 235.
    short a = 65;
    EXPECT_EQ(EDiv::BinToDec(EDiv::InverteBin(EDiv::DecToBin(a))), 235);
}

TEST(EDivLists, GetArgSplitsTheCommandLine)
{
    // In these rows argc is the number of blanks plus one, and argv has one element more, because
    // element 0 stays empty and the arguments start at 1. In "a  b" the search goes on after the
    // character that follows the first cut, so the second blank opens " b" and the third argument
    // is left empty.
    const struct
    {
        const char *name;
        QString command;
        short argc;
        QStringList argv;
    } rows[] = {
        {"three words", "copy a b", 3, L({"", "copy", "a", "b"})},
        {"two blanks: the second is part of the argument", "a  b", 3, L({"", "a", " b", ""})},
        {"no blank", "run", 1, L({"", "run"})},
        {"empty command", "", 1, L({"", ""})},
        {"trailing blank", "a ", 2, L({"", "a", ""})},
    };
    for (const auto &row : rows) {
        QStringList argv{QStringLiteral("stale")};
        // A value no row expects, so an argc that was never set cannot pass.
        short argc = -1;
        EDiv::GetArg(row.command, argv, argc);
        EXPECT_EQ(argc, row.argc) << row.name;
        EXPECT_EQ(argv, row.argv) << row.name;
    }
}

} // namespace
} // namespace wk
