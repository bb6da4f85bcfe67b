// EDiv: code padding and number text.
#include "common/EDiv.h"

#include "common/Session.h"
#include "platform/Dialogs.h"
#include "platform/MoneyOverflow.h"

#include <QVarLengthArray>

#include <algorithm>

namespace wk {

namespace {

// The amount with `decimals` decimals (rounded half away from zero), the
// whole part grouped by threes with `thousands` between the groups
// ("1234567" -> "1,234,567"), then `mark` and the decimals; the mark is
// written even without decimals.
QString formatAmount(Money value, int decimals, const QString &thousands, const QString &mark)
{
    const QString plain = value.toString(decimals);
    const QChar *p = plain.constData();
    const QChar *const end = p + plain.size();
    // Built in one buffer and made a text once: the amounts of a long
    // listing or record come here one a field.
    QVarLengthArray<QChar, 96> out;
    // Room for one separator per three characters is an upper limit, so the buffer need not grow
    // while it is filled.
    out.reserve(plain.size() + (plain.size() / 3) * thousands.size() + mark.size());
    if (p != end && *p == u'-') {
        out.append(u'-');
        ++p;
    }
    // Without a dot this is the end of the text, and the whole of it counts as digits.
    const QChar *const dot = std::find(p, end, QChar(u'.'));
    const qsizetype digits = dot - p;
    for (qsizetype i = 0; i < digits; ++i) {
        // A separator goes in wherever a multiple of three digits remains: with seven digits
        // before i = 1 and i = 4. The sign was taken off above so that it is not counted.
        if (i > 0 && (digits - i) % 3 == 0)
            out.append(thousands.constData(), thousands.size());
        out.append(p[i]);
    }
    out.append(mark.constData(), mark.size());
    if (dot != end)
        out.append(dot + 1, end - dot - 1);
    return QString(out.constData(), out.size());
}

// The text in a field of 8, 14 or 18 characters; empty for another width code.
QString field(const QString &text, int align, int widthCode)
{
    int width = 0;
    switch (widthCode) {
    case 1: width = 8; break;
    case 2: width = 14; break;
    case 3: width = 18; break;
    default: return QString();
    }
    // The final true cuts text that is too long, and it drops the end for either alignment:
    // "1,234,567.50" in 8 characters becomes "1,234,56".
    if (align == 1)
        return text.leftJustified(width, u' ', true);
    if (align == 2)
        return text.rightJustified(width, u' ', true);
    return QString(width, u' ');
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// Pads the trimmed text with the first character of Caracter: "7" to width 3 gives "007" on the
// left or "700" on the right. Text that is too long is not cut; Nchar grows to its length instead.
// The width and fill character actually used are written back to the caller.
QString EDiv::Zerar(const QString &Texto, int &Nchar, QString &Caracter, bool blnZerarEsquerda)
{
    if (Caracter.isEmpty())
        Caracter = QStringLiteral("0");
    const QString text = Texto.trimmed();
    if (Nchar < text.size())
        Nchar = int(text.size());
    const QString fill(Nchar - text.size(), Caracter.at(0));
    return blnZerarEsquerda ? fill + text : text + fill;
}

QString EDiv::Zerar(const QString &Texto, int &Nchar, const QString &Caracter, bool blnZerarEsquerda)
{
    // The copy must not be const: it selects the overload above, while passing Caracter on would
    // call this same method again without end.
    QString fill = Caracter;
    return Zerar(Texto, Nchar, fill, blnZerarEsquerda);
}

// Takes a literal width; the width used is not handed back.
QString EDiv::Zerar(const QString &Texto, int &&Nchar, const QString &Caracter, bool blnZerarEsquerda)
{
    int width = Nchar;
    QString fill = Caracter;
    return Zerar(Texto, width, fill, blnZerarEsquerda);
}

// Formats an amount into a fixed field and writes the defaults it chose back to the caller. Blank
// separators come from the session, alignment 0 becomes 1 and width code 0 becomes 3. For example,
// 1234.5 with two decimals, "," and "." gives "1,234.50", which just fills width code 1.
QString EDiv::FDNum(Money Numero, int &NumDec, int &Align, int &MCompRet, QString &SMil, QString &SDec)
{
    Session &session = Session::instance();
    if (isBlank(SMil))
        SMil = session.strSeparadorMilhares;
    if (isBlank(SDec))
        SDec = session.strSeparadorDecimal;
    if (Align == 0)
        Align = 1;
    if (MCompRet == 0)
        MCompRet = 3;
    NumDec = qBound(0, NumDec, 6);
    // Reached only when the session has no decimal mark either.
    if (SDec.isEmpty())
        SDec = QStringLiteral("$");
    return field(formatAmount(Numero, NumDec, SMil, SDec), Align, MCompRet);
}

// No field and no session defaults: the result is as long as the amount needs, and empty
// separators stay empty.
QString EDiv::FDNumTexto(Money Numero, int NumDec, const QString &SMil, const QString &SDec)
{
    return formatAmount(Numero, qBound(0, NumDec, 6), SMil, SDec);
}

QString EDiv::FDNum(Money Numero, int &NumDec, int Align, int MCompRet, const QString &SMil,
                    const QString &SDec)
{
    // Local copies select the overload that takes references, so only NumDec goes back to the
    // caller.
    QString thousands = SMil;
    QString mark = SDec;
    return FDNum(Numero, NumDec, Align, MCompRet, thousands, mark);
}

QString EDiv::FDNum(Money Numero, int &&NumDec, int Align, int MCompRet, const QString &SMil,
                    const QString &SDec)
{
    int decimals = NumDec;
    return FDNum(Numero, decimals, Align, MCompRet, SMil, SDec);
}

// Independent of the session: only empty separators are replaced, so a blank one is kept.
// Alignment and width code get no defaults, and a width code of 0 gives an empty text.
QString EDiv::FDNum_SEG(Money Numero, int NumDec, int &Align, int &MCompRet, QString &SMil, QString &SDec)
{
    NumDec = qBound(0, NumDec, 4);
    if (SMil.isEmpty())
        SMil = QStringLiteral(",");
    if (SDec.isEmpty())
        SDec = QStringLiteral("$");
    return field(formatAmount(Numero, NumDec, SMil, SDec), Align, MCompRet);
}

QString EDiv::FDNum_SEG(Money Numero, int NumDec, int Align, int MCompRet, const QString &SMil,
                        const QString &SDec)
{
    QString thousands = SMil;
    QString mark = SDec;
    return FDNum_SEG(Numero, NumDec, Align, MCompRet, thousands, mark);
}

QString EDiv::CurToSQL(Money curValue)
{
    QString text = curValue.toString();
    // Whatever decimal mark the text holds ends up as a dot, so "-12,5" would become "-12.5".
    for (QChar &c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'-')
            c = u'.';
    return text;
}

Money EDiv::Arredonda(Money Num, int NumCasas, int Comp)
{
    Q_UNUSED(Comp);
    // A wrong number of places shows the message and returns a zero amount, which the caller
    // cannot tell from a real zero.
    if (NumCasas < 0 || NumCasas > 4) {
        Dialogs::message(MessageIcon::None,
                         QStringLiteral("O Número de casas Decimais tem que ser  entre (0 e 4)"));
        return Money();
    }
    // A result outside the amount range throws MoneyOverflow to the caller.
    return Num.rounded(NumCasas, Money::Rounding::HalfAwayFromZero);
}

Money EDiv::ArredondaDez(Money Numero, int UpDown)
{
    const std::int64_t whole = Arredonda(Numero, 0).raw() / Money::kScale;
    const std::int64_t tens = whole / 10; // toward zero
    if (UpDown <= 0)
        return Money::fromUnits(tens * 10);
    // The sign comes from whole because tens is 0 below ten: -5 rounded up gives -10. Up means
    // away from zero, so 14.6 becomes 15 and then 20, while UpDown 0 gives 10.
    const std::int64_t sign = whole > 0 ? 1 : (whole < 0 ? -1 : 0);
    const std::int64_t magnitude = tens < 0 ? -tens : tens;
    return Money::fromUnits(sign * (magnitude + 1) * 10);
}

// True is 1 here, not the -1 that InsertSQL and UpdateSQL bind.
int EDiv::BoolToInt(bool MValor)
{
    return MValor ? 1 : 0;
}

bool EDiv::IntToBool(int MValor)
{
    if (MValor == 1)
        return true;
    // Any other number shows the message and then counts as false.
    if (MValor != 0)
        Dialogs::message(MessageIcon::None,
                         QStringLiteral("Esta Função só deve ser utilizada com valores de 1 e 0"));
    return false;
}

QVariant EDiv::IsNulo(const QVariant &Value1, const QVariant &Value2)
{
    return Value1.isNull() ? Value2 : Value1;
}

QColor EDiv::toColor(long colour)
{
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255. Higher bits are
    // ignored.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

} // namespace wk
