// EDiv: date text, month and weekday names.
#include "common/EDiv.h"

#include "common/DateReader.h"
#include "platform/DateText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <stdexcept>

namespace wk {

// Text that DateReader cannot read comes back unchanged, so a result is no proof that the input
// was a date.
QString EDiv::GData(const QString &mdata)
{
    if (mdata.isEmpty())
        return QString();
    const QDate date = DateReader::read(mdata);
    return date.isValid() ? DateText::toScreen(date) : mdata;
}

// Works as GData does, but towards the storage form; unreadable text passes through here too, so
// callers that store the result must check it themselves.
QString EDiv::PData(const QString &mdata)
{
    if (mdata.isEmpty())
        return QString();
    const QDate date = DateReader::read(mdata);
    return date.isValid() ? DateText::toStorage(date) : mdata;
}

// Index counts from 1. A number outside 1 to 12 does not throw but returns a text that starts with
// it, such as "13 - ...".
QString EDiv::Meses(int Index, bool Completo)
{
    static const char16_t *const full[12] = {u"Janeiro", u"Fevereiro", u"Março", u"Abril",
                                             u"Maio", u"Junho", u"Julho", u"Agosto",
                                             u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    static const char16_t *const shortNames[12] = {u"Jan", u"Fev", u"Mar", u"Abr", u"Mai", u"Jun",
                                                   u"Jul", u"Ago", u"Set", u"Out", u"Nov", u"Dez"};
    if (Index < 1 || Index > 12)
        return QString::number(Index) + QStringLiteral(" - Não Defenido");
    return QString::fromUtf16(Completo ? full[Index - 1] : shortNames[Index - 1]);
}

// Unlike Meses, this reads the object's own m_meses and throws for a month outside 1 to 12. The
// list must hold twelve names for at() to stay in range.
QString EDiv::MesesStr(int Mes) const
{
    if (Mes < 1 || Mes > 12)
        throw std::out_of_range("EDiv::MesesStr: month out of range");
    return m_meses.at(Mes - 1);
}

// Index 1 is Sunday and 7 is Saturday. QDate::dayOfWeek() counts from Monday as 1, so its result
// needs converting first: Sunday's 7 must become 1.
QString EDiv::Dias(int Index, bool Completo)
{
    static const char16_t *const full[7] = {u"Domingo", u"Segunda Feira", u"Terça Feira",
                                            u"Quarta Feira", u"Quinta Feira", u"Sexta Feira",
                                            u"Sábado"};
    static const char16_t *const shortNames[7] = {u"Dom", u"Seg", u"Ter", u"Qua",
                                                  u"Qui", u"Sex", u"Sáb"};
    if (Index < 1 || Index > 7)
        return QString::number(Index) + QStringLiteral(" - Não Defenido");
    return QString::fromUtf16(Completo ? full[Index - 1] : shortNames[Index - 1]);
}

// Gives the minutes since midnight, 0 to 1439, and ignores the date. A null value leaves time
// invalid and ends in the throw.
long EDiv::DataToMinutes(const QVariant &mdata)
{
    QTime time;
    if (mdata.typeId() == QMetaType::QDateTime) {
        time = mdata.toDateTime().time();
    } else if (mdata.typeId() == QMetaType::QTime) {
        time = mdata.toTime();
    } else if (mdata.typeId() == QMetaType::QDate) {
        time = QTime(0, 0);
    } else if (!mdata.isNull()) {
        const QString text = mdata.toString().trimmed();
        // The time is the part holding ":", alone or after the date.
        const QString timePart = text.section(QRegularExpression(QStringLiteral("[ T]")), -1);
        // QTime::fromString must match the whole text, so each format is tried in turn: "14:30"
        // fails the first and passes the second.
        for (const QString &format : {QStringLiteral("H:m:s"), QStringLiteral("H:m")}) {
            time = QTime::fromString(timePart, format);
            if (time.isValid())
                break;
        }
        // A date without a time counts as midnight. The full text is tested here, since timePart
        // may hold only its last piece.
        if (!time.isValid() && DateReader::read(text).isValid())
            time = QTime(0, 0);
    }
    if (!time.isValid())
        throw std::invalid_argument("EDiv::DataToMinutes: not a date or time");
    // Seconds are dropped: 14:30:59 gives 14 * 60 + 30 = 870.
    return time.hour() * 60L + time.minute();
}

} // namespace wk
