/*
 * Formats an amount for a fixed-width box by rebuilding its plain text with other separators.
 */
#include "common/FuncCtrl.h"

namespace wk {

QString FuncCtrl::FormataValorFixo(const Money &value, int alignment, int decimals,
                                   const QString &decimalMark, const QString &thousands)
{
    const QChar mark = decimalMark.isEmpty() ? QChar(u' ') : decimalMark.at(0);
    const QChar group = thousands.isEmpty() ? QChar(u' ') : thousands.at(0);
    const QString plain = value.toString(decimals > 0 ? decimals : 0);
    // The sign is set aside, or "-123456" would be grouped as "-,123,456".
    const bool negative = plain.startsWith(u'-');
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype dot = body.indexOf(u'.');
    QString whole = dot < 0 ? body : body.left(dot);
    // Working from the right keeps the remaining positions valid: "1234567" becomes "1234,567",
    // then "1,234,567".
    for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, group);
    QString text = (negative ? QStringLiteral("-") : QString()) + whole + mark
        + (dot < 0 ? QString() : body.mid(dot + 1));
    constexpr int kWidth = 30;
    // Text longer than the field loses its end, in either alignment.
    if (alignment == 1)
        return text.leftJustified(kWidth, u' ', true);
    if (alignment == 2)
        return text.rightJustified(kWidth, u' ', true);
    return QString(kWidth, u' ');
}

} // namespace wk
