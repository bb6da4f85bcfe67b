// The exchange record's field formatter: alignment, cleaning, the caller's
// value handed back, the value conventions, Windows-1252 widths, and the
// right-aligned value that does not fit.
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "platform/Ansi.h"
#include "platform/Money.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace wk {
namespace {

// A row pairs the arguments of one call with what must be seen after it. Three results are needed
// because FormataCampo_str returns the field and also writes through its value and alignment
// arguments.
struct Caso
{
    const char *nome;
    // The variant's type decides the text: the string "2026-01-05" stays as stored, a QDate of the
    // same day becomes "05-01-2026", and Money 1200.5 is written "1200.5" with no thousands
    // separator.
    QVariant valor;
    int largura;
    QString alinhamento;
    QString campo;        // the field returned
    QVariant valorDepois; // the caller's value on return
    // "d" and "e" come back in upper case; an unknown code such as "X" comes back as it was.
    QString alinhamentoDepois;
};

TEST(TarvoComNetFormataCampoTest, LaysOutEachValueAndHandsBackTheCleanedValue)
{
    const QString sp10(10, u' ');
    // Under E the value is trimmed of spaces, then CR and LF become one space apiece, then it is
    // cut to the width. "  AB\n" therefore hands back "AB ", since the line feed shields its place
    // from the trim, while a tab is not trimmed. The field drops leading spaces once more: "\r\n
    // AB" hands back "    AB" but is written "AB    ". Under D the field is trimmed and padded on
    // the left, and a text value is handed back uncleaned. A null gives blanks and becomes an
    // empty text; an unknown code gives an empty field, not a blank one.
    const QList<Caso> casos = {
        {"E cleans and pads", QStringLiteral("  AB\r\nCD  "), 10, "E", QStringLiteral("AB  CD    "),
         QStringLiteral("AB  CD"), "E"},
        {"D pads on the left", 2.5, 10, "D", QStringLiteral("       2.5"), 2.5, "D"},
        {"lower-case d", QVariant::fromValue(Money::fromText(QStringLiteral("2.5"))), 10, "d",
         QStringLiteral("       2.5"), QVariant::fromValue(Money::fromText(QStringLiteral("2.5"))), "D"},
        {"lower-case e", QStringLiteral("abc"), 5, "e", QStringLiteral("abc  "), QStringLiteral("abc"), "E"},
        {"money zero", QVariant::fromValue(Money()), 4, "D", QStringLiteral("   0"), QVariant::fromValue(Money()), "D"},
        {"money 1,200.5 plain", QVariant::fromValue(Money::fromText(QStringLiteral("1200.5"))), 8, "D",
         QStringLiteral("  1200.5"), QVariant::fromValue(Money::fromText(QStringLiteral("1200.5"))), "D"},
        {"integer", 7, 3, "D", QStringLiteral("  7"), 7, "D"},
        {"Null under E", QVariant(), 10, "E", sp10, QString(), "E"},
        {"Null under D", QVariant(), 10, "D", sp10, QString(), "D"},
        {"other code", QStringLiteral("abc"), 10, "X", QString(), QStringLiteral("abc"), "X"},
        {"E cut to the width", QStringLiteral("ABCDEFGHIJKL"), 10, "E", QStringLiteral("ABCDEFGHIJ"),
         QStringLiteral("ABCDEFGHIJ"), "E"},
        {"E cut ending on a space", QStringLiteral("ABCD EFGHIJ"), 5, "E", QStringLiteral("ABCD "),
         QStringLiteral("ABCD "), "E"},
        {"E line feed at the end", QStringLiteral("  AB\n"), 4, "E", QStringLiteral("AB  "), QStringLiteral("AB "),
         "E"},
        {"D exactly the width", QStringLiteral("1234567890"), 10, "D", QStringLiteral("1234567890"),
         QStringLiteral("1234567890"), "D"},
        {"D keeps line breaks and the value", QStringLiteral(" A\r\nB "), 6, "D", QStringLiteral("  A\r\nB"),
         QStringLiteral(" A\r\nB "), "D"},
        {"text date as stored", QStringLiteral("2026-01-05"), 10, "E", QStringLiteral("2026-01-05"),
         QStringLiteral("2026-01-05"), "E"},
        {"date", QDate(2026, 1, 5), 10, "E", QStringLiteral("05-01-2026"), QStringLiteral("05-01-2026"), "E"},
        {"date-time", QDateTime(QDate(2026, 1, 5), QTime(9, 8, 7)), 21, "E",
         QStringLiteral("05-01-2026 09:08:07  "), QStringLiteral("05-01-2026 09:08:07"), "E"},
        {"Windows-1252 letters stay", QStringLiteral("Ação €"), 8, "E", QStringLiteral("Ação €  "),
         QStringLiteral("Ação €"), "E"},
        {"outside Windows-1252, one ? each", QStringLiteral("Ωμ船"), 4, "E", QStringLiteral("??? "),
         QStringLiteral("???"), "E"},
        {"a surrogate pair is one ?", QStringLiteral("a\U0001F600b"), 4, "E", QStringLiteral("a?b "),
         QStringLiteral("a?b"), "E"},
        {"surrogate pairs count once under D", QStringLiteral("\U0001F600\U0001F600"), 3, "D",
         QStringLiteral(" ??"), QStringLiteral("\U0001F600\U0001F600"), "D"},
        {"E line breaks before the text", QStringLiteral("\r\n  AB"), 6, "E", QStringLiteral("AB    "),
         QStringLiteral("    AB"), "E"},
        {"E cut inside line breaks", QStringLiteral("AB\r\n\r\nCD"), 4, "E", QStringLiteral("AB  "),
         QStringLiteral("AB  "), "E"},
        {"E a tab at the end stays", QStringLiteral("AB\t "), 4, "E", QStringLiteral("AB\t "), QStringLiteral("AB\t"),
         "E"},
        {"E empty text", QStringLiteral(""), 3, "E", QStringLiteral("   "), QStringLiteral(""), "E"},
        {"E width 0", QStringLiteral("AB"), 0, "E", QString(), QStringLiteral(""), "E"},
        {"D empty text", QStringLiteral(""), 2, "D", QStringLiteral("  "), QStringLiteral(""), "D"},
        {"Windows-1252 after a character it lacks", QStringLiteral("a\u03A9\u00E9\u20AC"), 5, "E",
         QStringLiteral("a?\u00E9\u20AC "), QStringLiteral("a?\u00E9\u20AC"), "E"},
        {"C1 controls: the code page's undefined bytes stay, the others are ?",
         QStringLiteral("\u0080\u0081\u009F\u00A0x"), 6, "E", QStringLiteral("?\u0081?\u00A0x "),
         QStringLiteral("?\u0081?\u00A0x"), "E"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The call changes its first and third arguments, so it works on copies; the table is
        // const.
        QVariant valor = caso.valor;
        QString alinhamento = caso.alinhamento;
        // This call must come before the two checks below, which read what it left in the copies.
        EXPECT_EQ(TarvoComNet::FormataCampo_str(valor, caso.largura, alinhamento), caso.campo);
        EXPECT_EQ(valor, caso.valorDepois);
        EXPECT_EQ(alinhamento, caso.alinhamentoDepois);
    }
}

// E shortens a long text, but D throws, so a number can't lose digits unnoticed.
TEST(TarvoComNetFormataCampoTest, ARightAlignedValueLongerThanItsFieldAbandonsTheRecord)
{
    // Eleven digits for a field of ten, the smallest overflow.
    QVariant onze = QStringLiteral("12345678901");
    QString d = QStringLiteral("D");
    EXPECT_THROW(TarvoComNet::FormataCampo_str(onze, 10, d), CampoRegistoError);
    // The throw leaves the caller's value as it was, which lets the same variable serve again for
    // the message check below.
    EXPECT_EQ(onze, QStringLiteral("12345678901"));
    // Spaces around do not count; the characters after the Windows-1252 text do.
    EXPECT_EQ(TarvoComNet::FormataCampo_str(QStringLiteral("  1234567890  "), 10, QStringLiteral("D")),
              QStringLiteral("1234567890"));
    EXPECT_THROW(TarvoComNet::FormataCampo_str(QString(3, u'船'), 2, QStringLiteral("D")), CampoRegistoError);
    // Written into a line, the line stays as it was.
    QString linha = QStringLiteral("0002EMP1");
    // The field is formatted before the line is touched, so a failure can't leave half a field at
    // its end.
    EXPECT_THROW(TarvoComNet::AcrescentaCampo(linha, QStringLiteral("12345678901"), 10, u'D'), CampoRegistoError);
    EXPECT_EQ(linha, QStringLiteral("0002EMP1"));
    // " 12 " is trimmed to "12" and padded to four, and the lower-case code works here too.
    TarvoComNet::AcrescentaCampo(linha, QStringLiteral(" 12 "), 4, u'd');
    EXPECT_EQ(linha, QStringLiteral("0002EMP1  12"));
    try {
        // A short value is quoted whole in the message, with the width it failed to fit.
        TarvoComNet::FormataCampo_str(onze, 10, d);
    } catch (const CampoRegistoError &erro) {
        EXPECT_EQ(erro.mensagem(),
                  QStringLiteral("O valor \"12345678901\" não cabe no campo de 10 caracteres do registo."));
    }
    try {
        // A long value is quoted by its first 40 characters and "...", so the message doesn't grow
        // with the data.
        TarvoComNet::FormataCampo_str(QString(10000, u'9'), 20, QStringLiteral("D"));
        // Reached when nothing was thrown; without it the test would pass with no message checked.
        ADD_FAILURE() << "10000 characters fitted 20";
    } catch (const CampoRegistoError &erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("O valor \"%1...\" não cabe no campo de 20 caracteres do registo.")
                                       .arg(QString(40, u'9')));
    }
}

TEST(TarvoComNetFormataCampoTest, HostileTextsKeepTheFieldWidthInCharactersAndBytes)
{
    for (const HostileInput &entrada : hostileInputs()) {
        SCOPED_TRACE(entrada.name);
        // The second text puts a quote and a line break in front and a surrogate pair behind, so
        // cleaning and mapping are exercised even when the hostile text has none of these.
        for (const QString &texto : {entrada.text, QStringLiteral("' OR 1=1 --\r\n") + entrada.text + QStringLiteral("\U0001F600")}) {
            const QString campo = TarvoComNet::FormataCampo_str(texto, 30, QStringLiteral("E"));
            EXPECT_EQ(campo.size(), 30);
            // One byte per character in Windows-1252: a position counted in characters is then the
            // same position in bytes.
            EXPECT_EQ(Ansi::fromUnicode(campo).size(), 30);
            // A line break left inside a field would split the record's line in two.
            EXPECT_FALSE(campo.contains(u'\r') || campo.contains(u'\n'));
            // The round trip shows that what the code page lacks was already replaced in the
            // field, so encoding it loses nothing more.
            EXPECT_EQ(Ansi::toUnicode(Ansi::fromUnicode(campo)), campo);
        }
    }
}

// Detail amounts take a different form from Money in FormataCampo_str: commas between thousands
// and a fixed number of decimals, so 1234.5 with 4 gives "1,234.5000". The last case has 19
// significant digits, more than a double can hold exactly, and must come out digit for digit.
TEST(TarvoComNetFormataCampoTest, DetailAmountsAreFDNumTextNeverCut)
{
    const struct
    {
        const char *valor;
        int decimais;
        const char *texto;
    } casos[] = {
        {"1234.5", 4, "1,234.5000"},
        {"0", 4, "0.0000"},
        {"7.5", 2, "7.50"},
        {"-1200.5", 2, "-1,200.50"},
        {"123456789012345.6789", 4, "123,456,789,012,345.6789"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.valor);
        EXPECT_EQ(TarvoComNet::NumeroLinha_str(Money::fromText(QString::fromLatin1(caso.valor)), caso.decimais),
                  QString::fromLatin1(caso.texto));
    }
}

} // namespace
} // namespace wk
