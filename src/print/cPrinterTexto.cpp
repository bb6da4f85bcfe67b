// cPrinter: the text operations (r, c, L, m), fonts, colour and measuring.
#include "print/cPrinter.h"

#include "common/EDiv.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "print/PrintControl.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

// The six margins of the control, kept by the placing operations and
// written back when they are done.
struct Margens
{
    // Distances as the control reports them, in its own unit rather than the millimetres callers
    // pass.
    double left, top, right, bottom, header, footer;

    static Margens of(const PrintControl &vp)
    {
        return {vp.marginLeft(), vp.marginTop(),    vp.marginRight(),
                vp.marginBottom(), vp.marginHeader(), vp.marginFooter()};
    }
    void putBack(PrintControl &vp) const
    {
        vp.setMarginLeft(left);
        vp.setMarginTop(top);
        vp.setMarginRight(right);
        vp.setMarginBottom(bottom);
        vp.setMarginHeader(header);
        vp.setMarginFooter(footer);
    }
};

// The text a value prints as: a text as it stands, a number with "." and no
// grouping, a date as the program shows it, an omitted value as empty text.
// A null value has none.
std::optional<QString> textoDoValor(const QVariant &value)
{
    // The order of the two tests matters: QVariant calls an invalid value null as well, so an
    // omitted value would have no text if isNull came first.
    if (!value.isValid())
        return QString();
    if (value.isNull())
        return std::nullopt;
    const int type = value.metaType().id();
    if (type == qMetaTypeId<Money>())
        return value.value<Money>().toString();
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return DateText::toScreen(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Midnight counts as no time of day, so such a moment prints as its date alone.
        if (moment.time() == QTime(0, 0))
            return DateText::toScreen(moment.date());
        return DateText::toScreen(moment.date()) + moment.toString(QStringLiteral(" hh:mm:ss"));
    }
    default:
        break;
    }
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

// The spreadsheet log's alignment of a control alignment code.
int codigoExcel(int align)
{
    // Codes 0 to 8 come in threes, and the remainder is the log's code: 7 gives 1. The values
    // match what L, c and r log directly: 0 for left, 1 for centre, 2 for right.
    if (align >= 0 && align <= 8)
        return align % 3;
    if (align >= 9 && align <= 11)
        return 3;
    return 0;
}

// A text box printed with the alignment code `align`; the code in force is
// put back afterwards.
void caixaAlinhada(PrintControl &vp, int align, const QString &text, double left, double top, double width,
                   double height, bool shade)
{
    const int kept = vp.textAlign();
    vp.setTextAlign(align);
    vp.textBox(text, left, top, width, height, shade);
    vp.setTextAlign(kept);
}

double twips(double mm)
{
    return cPrinter::ConvertmmTW(mm);
}

} // namespace

// Logs the item with the font in force at this moment, so it has to run before the font changes.
// The size is rounded to a whole number: 9.75 is logged as 10.
void cPrinter::registaTexto(const QVariant &value, double posX, double posY, int alignment)
{
    const PrintControl &vp = control();
    RegistaItemExcel(value, float(posX), float(posY), vp.currentPage(), vp.fontName(),
                     qint16(std::nearbyint(vp.fontSize())), vp.fontUnderline(), vp.fontBold(), vp.fontItalic(),
                     alignment);
}

qint32 cPrinter::r(const QVariant &strToPrint, double Linha, double Coluna, std::optional<double> Wid,
                   std::optional<double> height, bool Fil)
{
    // Without a control r does nothing and still answers 0, so the result does not tell whether
    // anything was printed.
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return 0;
    const Margens kept = Margens::of(*vp);
    try {
        // Logged before the text is worked out, so a null value reaches the log although nothing
        // is printed for it.
        registaTexto(strToPrint, Coluna, Linha, 2);
        const std::optional<QString> text = textoDoValor(strToPrint);
        if (text) {
            const double boxHeight = height ? twips(*height) : vp->textHeight(QString());
            QString printed = *text;
            double boxWidth = 0;
            // A width of zero or less counts as not given: the box takes the measured width of the
            // text and nothing is cut.
            if (!Wid || *Wid <= 0) {
                boxWidth = vp->textWidth(printed);
            } else {
                boxWidth = twips(*Wid);
                printed = CortaTextoLargura(printed, boxWidth, true);
            }
            // Coluna is where the text ends, less one millimetre. With Coluna 100 and Wid 30 the
            // box runs from 69 to 99 mm inside the left margin.
            const double left = vp->marginLeft() + twips(Coluna - 1) - boxWidth;
            // Linha is the bottom edge of the box, so a taller box grows upwards.
            const double top = vp->marginTop() + twips(Linha) - boxHeight;
            caixaAlinhada(*vp, PrintControl::RightMiddle, printed, left, top, boxWidth, boxHeight, Fil);
        }
    } catch (const std::exception &) {
        // r goes on past a failing step.
    }
    // Runs whether or not printing failed, in a try of its own so that an error here does not
    // reach the caller either.
    try {
        kept.putBack(*vp);
    } catch (const std::exception &) {
    }
    return 0;
}

qint32 cPrinter::c(const QVariant &strToPrint, double Linha, std::optional<double> Coluna,
                   std::optional<double> Coluna2, std::optional<double> height, bool Fil)
{
    // Unlike r and L, c catches nothing: a failing step reaches the caller as an exception.
    PrintControl &vp = control();
    const Margens kept = Margens::of(vp);
    registaTexto(strToPrint, Coluna ? *Coluna : mX() / 2.0, Linha, 1);
    // A null value has been logged by now and then ends the call with an exception, where r and L
    // would skip it.
    const std::optional<QString> text = textoDoValor(strToPrint);
    if (!text)
        throw std::invalid_argument("cPrinter::c: a value without text");

    const double boxHeight = height ? twips(*height) : vp.textHeight(QString());
    const double from = twips(Coluna.value_or(0));
    QString printed = *text;
    double to = 0;
    double boxWidth = 0;
    // Two columns bound the text, which is cut to the space between them. With 20 and 80 the box
    // is 60 mm wide, its centre is at 50 mm and its left edge is back at 20 mm.
    if (Coluna2) {
        to = twips(*Coluna2);
        boxWidth = twips(*Coluna2 - Coluna.value_or(0));
        printed = CortaTextoLargura(printed, boxWidth, true);
    } else {
        // Without a second column the right bound is the printable width and the text keeps its
        // full length. On 190 mm of printable width with no column given, the centre falls at 95
        // mm.
        to = vp.paperWidth() - vp.marginLeft() - vp.marginRight();
        boxWidth = vp.textWidth(printed);
    }
    const double centre = vp.marginLeft() + from + (to - from) / 2;
    const double left = centre - boxWidth / 2;
    const double top = vp.marginTop() + twips(Linha) - boxHeight;
    caixaAlinhada(vp, PrintControl::CenterTop, printed, left, top, boxWidth, boxHeight, Fil);
    kept.putBack(vp);
    return 0;
}

qint32 cPrinter::L(const QVariant &strToPrint, double Linha, double Coluna, std::optional<double> Wid,
                   std::optional<double> height, bool Fil, bool Pontinhos, const QVariant &AlignForMemo)
{
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return 0;
    const Margens kept = Margens::of(*vp);
    try {
        registaTexto(strToPrint, Coluna, Linha, 0);
        const std::optional<QString> text = textoDoValor(strToPrint);
        if (text) {
            QString printed = *text;
            double boxWidth = 0;
            if (!Wid || *Wid <= 0) {
                boxWidth = vp->textWidth(printed);
            } else {
                boxWidth = twips(*Wid);
                // Without a height the text is cut to the width, with dots only if Pontinhos asks
                // for them. With one it is fitted to a box whose sides are rounded to whole
                // millimetres, though the box itself keeps the exact measures: a height of 12.6 is
                // fitted as 13.
                if (!height) {
                    printed = CortaTextoLargura(printed, boxWidth, Pontinhos);
                } else {
                    QString resto;
                    printed = FitMemoToHole(printed, qint32(std::nearbyint(*height)),
                                            qint32(std::nearbyint(*Wid)), resto, true, false, 0);
                }
            }
            // Measured after the cutting, so the height belongs to the text that is really
            // printed.
            const double boxHeight = height ? twips(*height) : vp->textHeight(printed);
            // Coluna is the left edge exactly, without the millimetre r takes off.
            const double left = vp->marginLeft() + twips(Coluna);
            const double top = vp->marginTop() + twips(Linha) - boxHeight;
            // A memo's caller has set the alignment code already.
            if (AlignForMemo.isValid())
                vp->textBox(printed, left, top, boxWidth, boxHeight, Fil);
            else
                caixaAlinhada(*vp, PrintControl::LeftMiddle, printed, left, top, boxWidth, boxHeight, Fil);
        }
    } catch (const std::exception &) {
        // L goes on past a failing step.
    }
    try {
        kept.putBack(*vp);
    } catch (const std::exception &) {
    }
    return 0;
}

qint32 cPrinter::m(const QVariant &StringToPrint, double y, double X, std::optional<double> height,
                   std::optional<double> Width, std::optional<qint32> Align, bool Fil,
                   std::optional<double> LineDistance, bool SetIndentFirstToZero, bool DevolvePosYCerta)
{
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return 0;
    const int align = Align.value_or(0);

    // A given height means a fixed box, printed by L. L counts from the bottom edge, hence y +
    // height: y 50 and height 20 give Linha 70 and a box that starts at 50. The valid last
    // argument makes L leave the alignment set here alone.
    if (height) {
        try {
            const int kept = vp->textAlign();
            vp->setTextAlign(align);
            L(StringToPrint, y + *height, X, Width, height, Fil, true, QVariant(align));
            vp->setTextAlign(kept);
        } catch (const std::exception &) {
        }
    } else {
        double keptLeft = 0;
        double keptRight = 0;
        int keptAlign = 0;
        try {
            const std::optional<QString> text = textoDoValor(StringToPrint);
            // Without a width the column reaches the right margin. On 210 mm paper with margins of
            // 10 and X 30 it is 160 mm wide, and the right margin computed below comes out at 10
            // again.
            const double columnWidth =
                Width ? twips(*Width) : vp->paperWidth() - vp->marginLeft() - vp->marginRight() - twips(X);
            keptLeft = vp->marginLeft();
            keptRight = vp->marginRight();
            keptAlign = vp->textAlign();
            const double column = keptLeft + twips(X);
            vp->setCurrentX(column);
            vp->setCurrentY(twips(y) - vp->textHeight(text.value_or(QString())));
            // The margins are narrowed to the column for as long as the paragraph prints, which
            // keeps its lines inside it.
            vp->setMarginLeft(column);
            vp->setMarginRight(vp->paperWidth() - column - columnWidth);
            // Both members describe the memo being printed, so they must be set before paragraph
            // is called. The column loses its fraction here.
            m_memoColumn = qint32(column);
            m_memoEmCurso = true;
            vp->setTextAlign(align);
            if (LineDistance)
                vp->setLineSpacing(NumeroParaTexto(*LineDistance) + QStringLiteral("mm"));
            if (SetIndentFirstToZero)
                vp->setIndentFirst(0);
            // The code is read back from the control and translated, since the log knows fewer
            // alignments than the control.
            registaTexto(StringToPrint, X, y, codigoExcel(vp->textAlign()));
            if (text)
                vp->paragraph(*text);
        } catch (const std::exception &) {
            // m goes on past a failing step.
        }
        // Outside the try, so that a failing paragraph also ends the memo state.
        m_memoEmCurso = false;
        try {
            vp->setMarginLeft(keptLeft);
            vp->setTextAlign(keptAlign);
            vp->setMarginRight(keptRight);
        } catch (const std::exception &) {
        }
    }

    try {
        // Answers where printing stopped, in whole millimetres, for the caller to go on from.
        // DevolvePosYCerta counts from the top margin instead of the control's own origin. The 0
        // given on failure cannot be told from a real position 0.
        const double position = vp->currentY() - (DevolvePosYCerta ? vp->marginTop() : 0);
        return qint32(std::nearbyint(ConvertTWmm(position)));
    } catch (const std::exception &) {
        return 0;
    }
}

qint32 cPrinter::PFont(std::optional<QString> Name, std::optional<double> Size, std::optional<bool> Bold,
                       std::optional<bool> Italic, std::optional<bool> Underline)
{
    // An argument left out keeps the present setting, so a caller can change one property alone.
    PrintControl &vp = control();
    if (Bold)
        vp.setFontBold(*Bold);
    if (Name)
        vp.setFontName(*Name);
    // A size of 0 stands for 8 points.
    if (Size)
        vp.setFontSize(*Size == 0 ? 8 : *Size);
    if (Italic)
        vp.setFontItalic(*Italic);
    if (Underline)
        vp.setFontUnderline(*Underline);
    return 0;
}

qint32 cPrinter::PColor(qint32 Color)
{
    // The conversion keeps the bits, so a negative colour number passes as its unsigned
    // counterpart.
    control().setTextColor(quint32(Color));
    return 0;
}

float cPrinter::WidthOfString(const QString &strToSee) const
{
    // Measured in the font in force, so the font must be set before measuring.
    return ConvertTWmm(control().textWidth(strToSee));
}

float cPrinter::HeightOfString(const QString &strToSee) const
{
    return ConvertTWmm(control().textHeight(strToSee));
}

QString cPrinter::CortaTextoLargura(const QString &text, double maxWidth, bool dots) const
{
    const PrintControl &vp = control();
    // maxWidth is in the control's unit, not in millimetres. A text that fits comes back whole and
    // without dots.
    if (vp.textWidth(text) <= maxWidth)
        return text;
    const QString suffix = dots ? QStringLiteral("...") : QString();
    // The dots count towards the width, so the cut text and its suffix fit together.
    const auto cabe = [&](qsizetype n) { return vp.textWidth(text.left(n) + suffix) <= maxWidth; };
    // The longest beginning that fits, found by halving (a longer beginning
    // is never narrower), then checked a few characters further on, where
    // kerning can let a longer one fit after all.
    qsizetype fits = 0;
    // With 10 characters of which 6 fit, the lengths tried are 5, 8, 6 and 7, and fits ends at 6.
    // It stays 0 when not even one character fits with the suffix.
    qsizetype lo = 1, hi = text.size();
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (cabe(mid)) {
            fits = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Goes from the longest candidate down and stops at the first that fits: after 6 of 10 it
    // tries 10, 9, 8 and 7.
    for (qsizetype n = std::min<qsizetype>(text.size(), fits + 4); n > fits; --n) {
        if (cabe(n)) {
            fits = n;
            break;
        }
    }
    // At least one character is kept, so in a very narrow box the result can be wider than
    // maxWidth.
    return text.left(std::max<qsizetype>(fits, 1)) + suffix;
}

QString cPrinter::NumeroParaTexto(double amount)
{
    // Goes through Money, so the text has an amount's precision and not that of the double.
    return EDiv::CurToSQL(Money::fromDouble(amount));
}

} // namespace wk
