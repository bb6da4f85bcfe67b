#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wk {

// Company files of the embedded server that are no database, as named rows:
// what each holds and the engine's reason, which the program's texts name.
struct NotADatabaseFile
{
    const char *name;
    QByteArray content;
    QString cause;
};

inline QList<NotADatabaseFile> notADatabaseFiles()
{
    return {
        {"empty", QByteArray(), QStringLiteral("file is empty")},
        {"another file", QByteArray(5000, 'x'), QStringLiteral("file is not a database")},
    };
}

} // namespace wk
