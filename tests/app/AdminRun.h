#pragma once

#include "app/AdminCommand.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace wk {

// One run of an administration command: its exit code and what it wrote.
struct AdminRun
{
    int code = -1;
    QString out;
    QString err;
};

// Runs `--admin <arguments>` with `input` as its standard input.
inline AdminRun runAdmin(const QStringList &arguments, const QString &input)
{
    QString in = input;
    AdminRun run;
    QTextStream inStream(&in, QIODevice::ReadOnly);
    QTextStream outStream(&run.out);
    QTextStream errStream(&run.err);
    run.code = AdminCommand::run(arguments, inStream, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return run;
}

} // namespace wk
