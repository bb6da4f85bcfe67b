#pragma once

// Small helpers shared by the cipher tests.

#include "crypto/clsCrypBase.h"
#include "platform/Ansi.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <vector>

namespace wk::testkit {

inline QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// A text whose Windows-1252 bytes are `bytes`.
inline QString ansiText(const QByteArray &bytes)
{
    return Ansi::toUnicode(bytes);
}

inline QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (auto &b : out)
        b = static_cast<char>(generator.bounded(256));
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the Progress events of one cipher instance.
struct ProgressLog
{
    explicit ProgressLog(clsCrypBase &cipher)
    {
        QObject::connect(&cipher, &clsCrypBase::Progress, &cipher,
                         [this](int percent) { values.push_back(percent); });
    }
    std::vector<int> values;
};

} // namespace wk::testkit
