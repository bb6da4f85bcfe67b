// cPrinter: texts that must go into a fixed place: a text fitted into a
// hole, characters one a box along a row of boxes, a number in groups of
// digits, and check boxes.
#include "print/cPrinter.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "print/PrintControl.h"

#include <QStringList>

#include <cmath>

namespace wk {

namespace {

// The text without leading and trailing spaces.
QString semBrancos(const QString &text)
{
    // The range from..to is half-open, so a text of nothing but spaces ends with from equal to to
    // and gives an empty string. Only the space character counts: tabs and line breaks at the ends
    // stay.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

// The text without the program's decimal and thousands separators (an empty
// separator removes nothing).
QString semSeparadores(QString text)
{
    // The text comes in by value, so the caller's string is untouched. Every occurrence goes, not
    // just the first: with a decimal comma and a thousands point, "1.234,50" becomes "123450".
    const Session &session = Session::instance();
    if (!session.strSeparadorDecimal.isEmpty())
        text.remove(session.strSeparadorDecimal);
    if (!session.strSeparadorMilhares.isEmpty())
        text.remove(session.strSeparadorMilhares);
    return text;
}

} // namespace

// Returns the part of the memo that fits the hole (sizes in millimetres) and leaves the remainder
// in RestoDaString, so a caller can go on with it elsewhere. Nothing is printed: the fit is found
// by measuring on the control itself, whose margins and position are borrowed for the purpose. The
// three dots apply only to the cut between characters.
QString cPrinter::FitMemoToHole(const QString &strMemo, qint32 HoleHeight, qint32 HoleWidth,
                                QString &RestoDaString, bool PoeTresPontinhosNoFim, bool blnNaoSeparaPalavras,
                                float LineDistance)
{
    PrintControl &vp = control();
    // Whole twips, halves to the even neighbour.
    const double holeHeight = std::nearbyint(ConvertmmTW(HoleHeight));
    const double holeWidth = std::nearbyint(ConvertmmTW(HoleWidth));
    RestoDaString.clear();

    // These must be read before the first setter below, which overwrites them.
    const double keptTop = vp.marginTop();
    const double keptBottom = vp.marginBottom();
    const double keptLeft = vp.marginLeft();
    const double keptRight = vp.marginRight();
    const double keptX = vp.currentX();
    const double keptY = vp.currentY();

    // The area between the margins becomes a hole-sized rectangle at the
    // paper's top-left corner; texts are measured wrapped in it.
    vp.setMarginTop(0);
    vp.setMarginBottom(0);
    vp.setMarginLeft(0);
    vp.setMarginRight(0);
    // The margin is what the paper has left over beside the hole: on paper 16000 twips high, a
    // hole of 4000 needs a bottom margin of 12000.
    vp.setMarginBottom(vp.paperHeight() - holeHeight);
    vp.setMarginRight(vp.paperWidth() - holeWidth);
    vp.setCurrentX(0);
    vp.setCurrentY(0);

    // A distance of zero leaves the line spacing as the control has it.
    if (LineDistance != 0)
        vp.setLineSpacing(EDiv::CurToSQL(Money::fromDouble(LineDistance)) + QStringLiteral("mm"));
    // A text exactly as high as the hole still fits.
    const auto fits = [&vp, holeHeight](const QString &text) { return !(vp.paragraphHeight(text) > holeHeight); };

    QString result;
    if (fits(strMemo)) {
        result = strMemo;
    } else if (!blnNaoSeparaPalavras) {
        // Cut between characters: the longest start that fits.
        const QString dots = PoeTresPontinhosNoFim ? QStringLiteral("...") : QString();
        // Preset to the whole memo for the case where not even one character, dots included, fits:
        // the loop then ends with an empty result and nothing is lost.
        RestoDaString = strMemo;
        // Going down from the full length makes the first candidate that fits the longest one. The
        // dots are measured with it, so they never push the text out of the hole.
        for (qsizetype n = strMemo.size(); n >= 1; --n) {
            const QString candidate = strMemo.left(n) + dots;
            if (fits(candidate)) {
                result = candidate;
                // The rest starts at character n of the memo, so the added dots are not counted:
                // "abcdef" cut at 4 gives "abcd..." and "ef".
                RestoDaString = strMemo.mid(n);
                break;
            }
        }
    } else {
        // Cut between words: as many whole words as fit.
        QStringList words;
        EDiv::FastStripString(strMemo, QStringLiteral(" "), words);
        QString accumulated;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &word = words.at(i);
            const QString candidate = accumulated.isEmpty() ? word : accumulated + u' ' + word;
            if (!fits(candidate)) {
                // Each remaining word gets a space before it, so the rest begins with one: "um
                // dois tres" stopped at the second word leaves " dois tres". If the first word
                // already fails, the result is empty and the rest holds all the words.
                for (qsizetype j = i; j < words.size(); ++j)
                    RestoDaString += u' ' + words.at(j);
                break;
            }
            accumulated = accumulated.isEmpty() ? word : semBrancos(accumulated) + u' ' + word;
        }
        result = accumulated;
    }

    // All branches above fall through to this point. An early return added before it would leave
    // the control with the margins of the hole.
    vp.setMarginTop(keptTop);
    vp.setMarginBottom(keptBottom);
    vp.setMarginLeft(keptLeft);
    vp.setMarginRight(keptRight);
    vp.setCurrentX(keptX);
    vp.setCurrentY(keptY);
    return result;
}

// The mark is a cross of two diagonals, drawn with pLine. Value and PrintOutLine are independent:
// a true Value without outline gives a bare cross, for forms with a preprinted box. Height comes
// before width here, but pBox takes width first.
qint32 cPrinter::PrintCheckBox(bool Value, float y, float X, float BoxHeight, float BoxWidth, bool PrintOutLine,
                               qint16 GrossRisco, qint16 GrossCaixa, float Folga)
{
    PrintControl &vp = control();
    const int keptBrushStyle = vp.brushStyle();
    const quint32 keptBrushColor = vp.brushColor();
    const int keptPenStyle = vp.penStyle();
    const quint32 keptPenColor = vp.penColor();

    // PFill replaces the brush and pen settings, hence the four values kept above. Pen style 0
    // matters: with another style pLine ignores GrossRisco and draws at width 0.
    PFill(1, 0, 16777215, 0, 0.1);
    if (PrintOutLine)
        pBox(y, X, BoxWidth, BoxHeight, GrossCaixa, 0, 0);
    if (Value) {
        // Folga keeps the cross off the edges. A box at y 10, X 20 of 4 by 4 with Folga 0.5 gets
        // lines from (10.5, 20.5) to (13.5, 23.5) and from (13.5, 20.5) to (10.5, 23.5).
        pLine(y + Folga, X + Folga, y + BoxHeight - Folga, X + BoxWidth - Folga, GrossRisco);
        pLine(y + BoxHeight - Folga, X + Folga, y + Folga, X + BoxWidth - Folga, GrossRisco);
    }

    vp.setBrushStyle(keptBrushStyle);
    vp.setBrushColor(keptBrushColor);
    vp.setPenStyle(keptPenStyle);
    vp.setPenColor(keptPenColor);
    return 0;
}

// Prints one character per box at a step of DistChar. Sentido, in either case, says what sngCol
// is: with "R" the right edge of the last box, with "L" the left edge of the first. Another value
// prints nothing.
qint32 cPrinter::PrintStringNosBuracos(const QString &strToPrint, float sngLinha, float sngCol, float DistChar,
                                       float WidthBuracos, const QString &Sentido, bool TiraSeparadores)
{
    QString text = semBrancos(strToPrint);
    if (text.isEmpty())
        return 0;
    // Done before the characters are counted, so a removed separator takes up no box.
    if (TiraSeparadores)
        text = semSeparadores(text);

    const QString sentido = Sentido.toUpper();
    const qsizetype count = text.size();
    if (sentido == QLatin1String("R")) {
        for (qsizetype i = count - 1; i >= 0; --i) {
            // "123" with sngCol 100 and DistChar 5 puts the right edge of 3 at 100, of 2 at 95 and
            // of 1 at 90.
            const double right = double(sngCol) - double(count - 1 - i) * double(DistChar);
            c(QString(text.at(i)), sngLinha, right - double(WidthBuracos), right);
        }
    } else if (sentido == QLatin1String("L")) {
        for (qsizetype i = 0; i < count; ++i) {
            const double left = double(sngCol) + double(i) * double(DistChar);
            c(QString(text.at(i)), sngLinha, left, left + double(WidthBuracos));
        }
    }
    return 0;
}

// Splits the text into groups from the right and prints each through PrintStringNosBuracos,
// aligned right, so sngCol is the right edge of the rightmost group.
qint32 cPrinter::PrintGruposNosBuracos(const QString &strToPrint, qint16 NumDigGrupo, float sngLinha, float sngCol,
                                       float DistChar, float DistGrupos, bool TiraSeparadores, qint16 NumDecimais,
                                       float DistGruposDec, bool FiltraZeros, bool ParentesisNeg)
{
    if (strToPrint.isEmpty())
        return 0;
    // The amount serves only to tell the sign and a zero; the printed characters come from the
    // text itself.
    const Money amount = Money::fromDouble(Orbo::TextoParaNumero(strToPrint, QStringLiteral(","),
                                                                 QStringLiteral(".")));
    const bool negative = amount.isNegative();
    if (FiltraZeros && amount.isZero())
        return 0;

    QString text = strToPrint;
    if (TiraSeparadores) {
        text = semSeparadores(text);
        if (negative)
            text.remove(u'-');
    }

    // The groups from the right: groups[0] is the rightmost.
    QStringList groups;
    QString current;
    bool decimalsClosed = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        current.prepend(text.at(i));
        // The decimals are closed once, as the first group, and the flag then leaves the rest to
        // NumDigGrupo. "1234567" with 2 decimals and groups of 3 gives "67", "345", "12".
        if (NumDecimais > 0 && !decimalsClosed && current.size() == NumDecimais) {
            groups << current;
            current.clear();
            decimalsClosed = true;
            continue;
        }
        if (current.size() == NumDigGrupo) {
            groups << current;
            current.clear();
        }
    }
    // The leftmost group may be shorter than the others.
    if (!current.isEmpty())
        groups << current;

    if (negative && ParentesisNeg) {
        L(QStringLiteral(")"), sngLinha, double(sngCol) - 0.5);
        // The last group is the leftmost one, so the opening parenthesis takes the box just before
        // the first digit.
        if (!groups.isEmpty())
            groups.last().prepend(u'(');
    }

    double column = sngCol;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        PrintStringNosBuracos(groups.at(i), sngLinha, float(column), DistChar, DistChar, QStringLiteral("R"),
                              true);
        // The distances run from right edge to right edge, so they must include the width of the
        // group. From column 100, with DistGruposDec 12 and DistGrupos 17, the groups end at 100,
        // 88 and 71.
        column -= i == 0 && decimalsClosed ? double(DistGruposDec) : double(DistGrupos);
    }
    return 0;
}

} // namespace wk
