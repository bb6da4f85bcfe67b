// Orbo: number and date text.
#include "data/Orbo.h"

#include "common/Clock.h"
#include "common/DateReader.h"
#include "common/NumberReader.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"

#include <QLineEdit>
#include <QMetaType>

namespace wk {

namespace {

// The value rounded half away from zero to `decimals` places as plain text
// ("-1234.50"), without a sign when it rounds to zero.
QString plainRounded(double value, int decimals)
{
    QString text = NumberText::format(value, decimals, false);
    // Rounding can leave a bare sign: -0.004 at two places may read "-0.00" and becomes "0.00",
    // while "-0.05" keeps its sign because of the 5.
    if (text.startsWith(u'-')) {
        bool zero = true;
        for (QChar c : text)
            if (c >= u'1' && c <= u'9')
                zero = false;
        if (zero)
            text.remove(0, 1);
    }
    return text;
}

// Plain text -> whole part grouped with `group`, then `mark` and the decimals
// (the mark always written).
QString withSeparators(const QString &plain, const QString &group, const QString &mark)
{
    // With "," as group and "." as mark, "1234.5" becomes "1,234.5" and "1234" becomes "1,234.";
    // callers that want no trailing mark must remove it themselves.
    const qsizetype dot = plain.indexOf(u'.');
    const QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot + 1);
    return NumberText::groupDigits(whole, group) + mark + fraction;
}

// Gives no value for an invalid or null variant and for text that does not parse, leaving the
// caller to choose a substitute. Numeric types are converted directly and never pass through text.
std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        break;
    }
    // canConvert alone would also accept other types with a registered conversion to Money, so the
    // exact type is compared as well.
    if (value.canConvert<Money>() && value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>().toDouble();
    bool ok = false;
    const double number = NumberText::parse(value.toString(), &ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

QString Orbo::Formata_Texto_Valor(const QVariant &VarTexto, long lngCasaDecimais,
                                  bool blnComSeparaMilhares)
{
    // Counts outside 1 to 10 format without decimals, but only an exact 0 also drops the trailing
    // mark further down.
    const int decimals = lngCasaDecimais >= 1 && lngCasaDecimais <= 10 ? int(lngCasaDecimais) : 0;
    Session &session = Session::instance();
    // The fallback is written into the shared session, so later callers see "." too. It must come
    // before mark is read, since an empty mark would run the whole part and the decimals together.
    if (session.strSeparadorDecimal.trimmed().isEmpty())
        session.strSeparadorDecimal = QStringLiteral(".");
    const QString mark = session.strSeparadorDecimal;
    const QString group = blnComSeparaMilhares ? session.strSeparadorMilhares : QString();
    // Whatever numberOf cannot read is shown as zero, with no error to the caller.
    const double value = numberOf(VarTexto).value_or(0.0);
    QString text = withSeparators(plainRounded(value, decimals), group, mark);
    if (lngCasaDecimais == 0 && text.endsWith(mark))
        text.chop(mark.size());
    return text;
}

QString Orbo::Formata_Texto_Valor(const QLineEdit *VarTexto, long lngCasaDecimais,
                                  bool blnComSeparaMilhares)
{
    // A null field is treated like an empty one.
    return Formata_Texto_Valor(QVariant(VarTexto ? VarTexto->text() : QString()), lngCasaDecimais,
                               blnComSeparaMilhares);
}

QString Orbo::FormatValores_str(double dblValor, int lngDecimais, const QString &strSeparador_Decimas,
                                const QString &strSeparador_Grupos)
{
    // The limit here is 6 places, not 10, and the separators come from the caller, not the
    // session. The mark stays even without decimals: 1234 with "," and "." gives "1.234,".
    const int decimals = lngDecimais >= 1 && lngDecimais <= 6 ? lngDecimais : 0;
    return withSeparators(plainRounded(dblValor, decimals), strSeparador_Grupos, strSeparador_Decimas);
}

QString Orbo::Formata_Texto_Data(QLineEdit *TXTtext)
{
    if (!TXTtext)
        return QString();
    QString t = TXTtext->text();
    // "--" is what is left of a date whose parts are all empty. Three blank parts make
    // Data_Defeito_edat fill in today's date, which then goes through the same steps as typed
    // text.
    if (t == QLatin1String("--")) {
        QString day, month, year;
        t = Data_Defeito_edat(day, month, year);
    }
    const QDate today = Clock::today();
    QString day, month, year;
    // The length alone decides how the text is cut: "5" is a day, "0512" day and month, "05122024"
    // a full date, and ten characters have a separator after the day and after the month. Nothing
    // checks for digits here; the validity test below catches bad parts.
    switch (t.size()) {
    case 1:
        day = QStringLiteral("0") + t;
        break;
    case 2:
        day = t;
        break;
    case 4:
        day = t.mid(0, 2);
        month = t.mid(2, 2);
        break;
    case 6:
        day = t.mid(0, 2);
        month = t.mid(2, 2);
        // A two-digit year takes the first two digits of the current year, so in 2024 "051299"
        // means 2099, not 1999.
        year = QString::number(today.year()).rightJustified(4, u'0').left(2) + t.mid(4, 2);
        break;
    case 8:
        day = t.mid(0, 2);
        month = t.mid(2, 2);
        year = t.mid(4, 4);
        break;
    case 10:
        day = t.mid(0, 2);
        month = t.mid(3, 2);
        year = t.mid(6, 4);
        break;
    default:
        break;
    }
    Session &session = Session::instance();
    if (session.strSeparadorData.isEmpty())
        session.strSeparadorData = QStringLiteral("-");
    // A blank field is a permitted answer: it skips both the filling in of missing parts and the
    // error message.
    const bool typed = !t.trimmed().isEmpty();
    if (typed) {
        // Parts not typed come from today, so "5" means the 5th of the current month and year.
        if (day.trimmed().isEmpty())
            day = QString::number(today.day()).rightJustified(2, u'0');
        if (month.trimmed().isEmpty())
            month = QString::number(today.month()).rightJustified(2, u'0');
        if (year.trimmed().isEmpty())
            year = QString::number(today.year()).rightJustified(4, u'0');
        const QString sep = session.strSeparadorData;
        // The parts are put year first, and this rebuilt text, not what was typed, is what gets
        // converted and validated.
        t = year + sep + month + sep + day;
    }
    QString result = EDiv::GData(t);
    // A day that does not exist, such as 31 February, empties both the result and the field, and
    // the focus is set on the field after the message.
    if (typed && !DateReader::read(t).isValid()) {
        result.clear();
        TXTtext->clear();
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Data Inválida!"));
        TXTtext->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

// Pads the decimals to six places, changing the caller's text as well as returning it. The last
// character that is not a digit is taken as the decimal separator: "12,5" has one digit after it
// and gets five zeros, giving "12,500000". Longer fractions are not cut.
QString Orbo::AcertaDecimais(QString &strValor)
{
    qsizetype last = -1;
    for (qsizetype i = strValor.size() - 1; i >= 0; --i) {
        const QChar c = strValor.at(i);
        if (!(c >= u'0' && c <= u'9')) {
            last = i;
            break;
        }
    }
    // With digits only, or an empty text, there is no separator to find, so the session's is added
    // with six zeros: "12" becomes "12.000000" when that separator is blank or ".".
    if (last < 0) {
        const QString separator = Session::instance().strSeparadorDecimal;
        strValor += (separator.trimmed().isEmpty() ? QStringLiteral(".") : separator)
            + QStringLiteral("000000");
    } else {
        const qsizetype after = strValor.size() - 1 - last;
        if (after < 6)
            strValor += QString(6 - after, u'0');
    }
    return strValor;
}

// Blank parts are filled with today's in the caller's own strings, so the arguments carry results
// out as well as in.
QString Orbo::Data_Defeito_edat(QString &strDia, QString &strMes, QString &strAno)
{
    const QDate today = Clock::today();
    if (strDia.trimmed().isEmpty())
        strDia = QString::number(today.day()).rightJustified(2, u'0');
    if (strMes.trimmed().isEmpty())
        strMes = QString::number(today.month()).rightJustified(2, u'0');
    if (strAno.trimmed().isEmpty())
        strAno = QString::number(today.year()).rightJustified(4, u'0');
    // The month and year are read from their start ("0", "-1" and a text
    // without a number are 0 or less: December of the year before).
    const double month = NumberReader::toDouble(strMes, false);
    // Month "0" of 2024 becomes 12 of 2023, and "-1" becomes 11 of 2023. Both changes are visible
    // to the caller.
    if (month <= 0) {
        strMes = QString::number(month + 12, 'g', 15);
        strAno = QString::number(NumberReader::toDouble(strAno, false) - 1, 'g', 15);
    }
    Session &session = Session::instance();
    if (session.strSeparadorData.trimmed().isEmpty())
        session.strSeparadorData = QStringLiteral("-");
    // Day and month take two digits in the date only, not in the caller's texts.
    const QString text = EDiv::Zerar(strDia, 2) + u'-' + EDiv::Zerar(strMes, 2) + u'-' + strAno;
    // Parts that form no real date, such as 31-02-2024, are dropped in favour of today's date,
    // though the caller's strings keep what they held.
    if (DateReader::readDayFirst(text).isValid())
        return EDiv::GData(text);
    return DateText::toScreen(today);
}

} // namespace wk
