// Orbo: text, number and date utilities.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/NumberText.h"

#include <QDate>
#include <QHash>
#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace wk {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Trims spaces only, as the program's texts are trimmed.
QString trimBlanks(const QString &text)
{
    // QString::trimmed would also remove tabs and line breaks, which must survive here.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

bool isBlank(const QString &text)
{
    return trimBlanks(text).isEmpty();
}

// The number the text begins with ("5x" is 5, ":5" and "" are 0).
double leadingValue(const QString &text)
{
    return NumberReader::toDouble(text, true);
}

// Whether the whole text is a number: "12", "-1", " 1. ", "1,234.5".
bool readsAsNumber(const QString &text, double *value = nullptr)
{
    // The output is written only on success, so a caller's starting value stays in place when the
    // text is no number.
    bool ok = false;
    const double number = NumberText::parse(text, &ok);
    if (ok && value)
        *value = number;
    return ok;
}

// Half to the even whole number, as the program's whole-number conversions round.
long roundHalfEven(double value)
{
    // 2.5 gives 2 and 3.5 gives 4; std::lround would give 3 and 4. This relies on the default
    // floating-point rounding mode.
    return long(std::nearbyint(value));
}

QString padded2(const QString &text)
{
    return EDiv::Zerar(text, 2);
}

// An existing day written "dd-mm-yyyy" or "yyyy-mm-dd"; otherwise invalid.
QDate validDate(const QString &text)
{
    // The length is fixed because the parts are cut out by position below; a day or month without
    // its leading zero is refused.
    if (text.size() != 10)
        return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = text.at(i) == u'-';
        const bool dayFirstDash = i == 2 || i == 5;
        const bool yearFirstDash = i == 4 || i == 7;
        // The loop admits a dash at the places used by either layout, and the two tests after it
        // choose the layout. A stray dash left inside a part makes toInt give 0 or a negative
        // number, which QDate rejects.
        if (!dash && !isDigit(text.at(i)))
            return {};
        if (dash && !dayFirstDash && !yearFirstDash)
            return {};
    }
    if (text.at(2) == u'-' && text.at(5) == u'-')
        return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
    if (text.at(4) == u'-' && text.at(7) == u'-')
        return QDate(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    return {};
}

} // namespace

QString Orbo::Tira_Enter_Texto_str(const QString &strTexto)
{
    QString text = strTexto;
    for (QChar &c : text) {
        // Each character is replaced one for one, so a "\r\n" pair becomes two spaces and the
        // length does not change.
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

QString Orbo::FormataHora(QString &strHoraNaoFormatada)
{
    // Sixty minutes roll over to the next hour and the caller's text is rewritten: "09:60" becomes
    // "10:00". "23:60" becomes "24:00", which the check below still accepts.
    if (strHoraNaoFormatada.right(2) == QLatin1String("60")) {
        const long nextHour = roundHalfEven(leadingValue(strHoraNaoFormatada.left(2))) + 1;
        strHoraNaoFormatada = QString::number(nextHour) + QStringLiteral(":00");
    }
    const QString text = strHoraNaoFormatada;
    const QString hours = padded2(Tira_Letras_dos_Numeros(text.left(2)));
    // Three characters are taken so that a separator may or may not be there: "0930" gives "30"
    // directly and "09:30" gives ":30", from which the colon is removed. In "9:30" the colon falls
    // in the first two characters and is removed there.
    const QString minutes = padded2(Tira_Letras_dos_Numeros(text.mid(2, 3)));
    const QString result = (hours + u':' + minutes).left(5);
    const int h = result.left(2).toInt();
    const int m = result.mid(3).toInt();
    // 24:00 is the end of the day; any later time is no time of day.
    if (h > 24 || m > 59 || (h == 24 && m > 0))
        return QStringLiteral("00:00");
    return result;
}

QString Orbo::Tira_Letras_dos_Numeros(const QString &strConteudo)
{
    QString digits;
    for (QChar c : strConteudo) {
        // Only 0 to 9 count; QChar::isDigit would also let through digits of other scripts.
        if (isDigit(c))
            digits += c;
    }
    return digits;
}

QString Orbo::Tira_Primeiras_DUAS_Letras(QString &strConteudo)
{
    // The caller's text is trimmed in place, even when nothing is returned.
    strConteudo = trimBlanks(strConteudo);
    // A text that starts with a two-digit number has no letters to remove and gives an empty
    // result: "AB123" gives "123", "12AB" gives "".
    if (readsAsNumber(strConteudo.left(2)))
        return QString();
    return strConteudo.mid(2);
}

long Orbo::ConverteHora_Minutos(const QString &strHora)
{
    double hours = 0;
    if (!readsAsNumber(strHora.left(2), &hours))
        hours = 0;
    // The hours come from the first two characters and the minutes from the last two, so "01:30"
    // is 60 * 1 + 30 = 90. Hours that do not read as a number count as 0.
    return roundHalfEven(60.0 * double(roundHalfEven(hours)) + leadingValue(strHora.right(2)));
}

QString Orbo::Data_AdicionaMes(int intNumMesesADD, const QString &strDatabase)
{
    const QDate base = validDate(strDatabase);
    if (!base.isValid())
        return QString();
    // Months are added from the 1st and the result is the last day of the month reached, whatever
    // the starting day: 10-01-2024 plus 1 gives 29 February 2024. A negative count goes back.
    const QDate first = QDate(base.year(), base.month(), 1).addMonths(intNumMesesADD);
    return DateText::toScreen(QDate(first.year(), first.month(), first.daysInMonth()));
}

long Orbo::ContaLetras_lng(const QString &strTexto, QString &strLetra_a_Contar)
{
    // A space cannot be counted, since a blank letter is refused.
    if (isBlank(strLetra_a_Contar))
        return 0;
    strLetra_a_Contar = strLetra_a_Contar.toUpper();
    // The size is tested after the upper-casing, which can lengthen a text: "ß" becomes "SS" and
    // is refused. The caller's letter stays in upper case.
    if (strLetra_a_Contar.size() != 1)
        return 0;
    const QString upper = strTexto.toUpper();
    return long(upper.count(strLetra_a_Contar.at(0)));
}

QString Orbo::Dias_Semana_str(const QString &strGData, bool blnDiaCompleto)
{
    static const char *const shortNames[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    static const char *const fullNames[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira",
                                            "Sexta-feira",   "Sábado",      "Domingo"};
    const QDate date = validDate(strGData);
    if (!date.isValid())
        return QString();
    // The date is known to be valid here, so dayOfWeek is 1 to 7 and the index stays within both
    // arrays.
    const int index = date.dayOfWeek() - 1; // Monday is 1
    return QString::fromUtf8(blnDiaCompleto ? fullNames[index] : shortNames[index]);
}

QString Orbo::Gerar_Texto_Print_Datas(const QString &strGDataInicial, const QString &strGDataFinal)
{
    const bool hasStart = !isBlank(strGDataInicial);
    const bool hasEnd = !isBlank(strGDataFinal);
    // The result begins with a space so that it can follow a title directly. The dates are
    // inserted as given, without being checked or reformatted.
    if (hasStart && hasEnd)
        return QStringLiteral(" entre ") + strGDataInicial + QStringLiteral(" e ") + strGDataFinal;
    if (hasEnd)
        return QStringLiteral(" até ") + strGDataFinal;
    if (hasStart)
        return QStringLiteral(" a partir de ") + strGDataInicial;
    return QString();
}

QString Orbo::Inverte_Texto(const QString &strTexto)
{
    // By code point, so that a character outside the basic plane stays whole.
    QList<uint> points = strTexto.toUcs4();
    std::reverse(points.begin(), points.end());
    // toUcs4 yields uint while fromUcs4 takes char32_t, hence the cast between two types of 32
    // bits.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

QString Orbo::ValidarGData(const QString &strGData, int intDiasParaCorreccao)
{
    if (strGData.isEmpty())
        return QString();
    // The days of a month lie within 1 to 31, so a step that moves toward
    // them from any two-character day arrives within 100 steps; past that the
    // text cannot be mended and is given back unchanged.
    QString text = strGData;
    // With a correction of -1, "31-02-2024" is tried as 31, 30 and then 29, which exists in 2024
    // and is returned. A valid date leaves on the first pass, and a correction of 0 never changes
    // the day.
    for (int step = 0; step <= 100; ++step) {
        if (validDate(text).isValid())
            return text;
        const long day = roundHalfEven(leadingValue(text.left(2)) + intDiasParaCorreccao);
        // Only the first two characters are rebuilt; the month and year are carried over.
        text = padded2(QString::number(day)) + text.mid(2, 10);
    }
    return strGData;
}

QVariant Orbo::Conversor_Div(const QVariant &varValor, const QString &strEquivalenciaRetorno,
                             bool blnRetornaValor)
{
    double value = 0;
    // An empty value is not refused: it keeps the starting 0 and is looked up as key 0.
    const bool empty = !varValor.isValid() || varValor.isNull()
        || (varValor.typeId() == QMetaType::QString && varValor.toString().isEmpty());
    if (!empty) {
        switch (varValor.typeId()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
            if (!readsAsNumber(varValor.toString(), &value))
                return QVariant();
            break;
        default: {
            // The Money id exists only at run time, so it is tested inside default instead of
            // having its own label.
            if (varValor.typeId() == qMetaTypeId<Money>()) {
                value = varValor.value<Money>().toDouble();
                break;
            }
            bool ok = false;
            value = varValor.toDouble(&ok);
            if (!ok)
                return QVariant();
            break;
        }
        }
    }
    QStringList parts;
    EDiv::StripString(strEquivalenciaRetorno, QStringLiteral(";"), parts);
    for (const QString &part : parts) {
        // Each part is read by its first and last characters alone: in "0=N;1=S" the value 1
        // matches the second part and gives "S". Keys are one digit, so 12 matches nothing, and a
        // part without a leading digit has key 0. The first match wins.
        const double key = !part.isEmpty() && isDigit(part.at(0)) ? double(part.at(0).unicode() - u'0') : 0.0;
        if (key != value)
            continue;
        // In this mode the caller learns only whether a part matched: a 16-bit 0 for a match, an
        // invalid QVariant for none.
        if (blnRetornaValor)
            return QVariant::fromValue<qint16>(0);
        return part.isEmpty() ? QString() : QString(part.back());
    }
    return QVariant();
}

QString Orbo::TiraAcentos(QString &strTexto)
{
    // The map is built on the first call and then only read, so later calls pay just for the
    // lookups.
    static const QHash<QChar, QChar> replacements = [] {
        QHash<QChar, QChar> map;
        const auto add = [&map](const QString &from, QChar to) {
            for (QChar c : from)
                map.insert(c, to);
        };
        add(QStringLiteral("ÃÁÀÂ"), u'A');
        add(QStringLiteral("ãáàâ"), u'a');
        add(QStringLiteral("ÈÉÊ"), u'E');
        add(QStringLiteral("èéê"), u'e');
        add(QStringLiteral("ÌÍ"), u'I');
        add(QStringLiteral("ìí"), u'i');
        add(QStringLiteral("ÓÒÔÕ"), u'O');
        add(QStringLiteral("óòôõ"), u'o');
        add(QStringLiteral("ÙÚ"), u'U');
        add(QStringLiteral("ùú"), u'u');
        add(QStringLiteral("Ç"), u'C');
        add(QStringLiteral("ç"), u'c');
        // These signs all become "_". Spaces and digits are not in the map, and neither are
        // letters such as "ñ" or "ü", so they pass unchanged.
        add(QStringLiteral(".,|!#$%&/()=?«»{}[]@£§;:-ºª^~*+¨´€<>`\\\""), u'_');
        return map;
    }();
    // The caller's text is changed in place; each replacement is a single character, so its length
    // is kept.
    for (QChar &c : strTexto) {
        const auto it = replacements.constFind(c);
        if (it != replacements.constEnd())
            c = it.value();
    }
    return strTexto;
}

} // namespace wk
