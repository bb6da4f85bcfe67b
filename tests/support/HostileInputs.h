#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

// Texts every reader and writer must take as plain values: a quote, the
// LIKE wildcards, a text far past any column's width, and letters outside
// Latin-1.
struct HostileInput
{
    const char *name; // the row's name in a test's trace
    QString text;
};

inline const QList<HostileInput> &hostileInputs()
{
    static const QList<HostileInput> inputs = {
        {"quote", QStringLiteral("O'Neil")},
        {"percent", QStringLiteral("50%")},
        {"underscore", QStringLiteral("a_b")},
        {"long", QString(10000, u'x')},
        {"greek", QStringLiteral("Ωμέγα 船")},
    };
    return inputs;
}

// The same texts alone, in the same order.
inline const QStringList &hostileTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        for (const HostileInput &input : hostileInputs())
            list << input.text;
        return list;
    }();
    return texts;
}

} // namespace wk
