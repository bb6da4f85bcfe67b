#pragma once

// What the order records' tests share: amounts as the company stores them,
// a field of a line by its position, and the totals line of every order.
#include "platform/Money.h"

#include <QString>
#include <QVariant>

namespace wk {

inline QVariant dinheiro(const char *texto)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(texto)));
}

// The characters from position `inicio` (1 for the first), `largura` of them.
inline QString em(const QString &linha, int inicio, int largura)
{
    return linha.mid(inicio - 1, largura);
}

// "TOTAIS$$$$" and four totals of 0, each 19 spaces and "0".
inline QString totaisZero()
{
    return QStringLiteral("TOTAIS$$$$") + (QString(19, u' ') + u'0').repeated(4);
}

} // namespace wk
