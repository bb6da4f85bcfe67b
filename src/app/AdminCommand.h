#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace wk {

// Administration commands of the program, in place of the server's own tools
// and the installer: `WKelmNavlor --admin COMMAND OPTIONS`. The table in
// AdminCommand.cpp names each command with its usage line and the function
// that runs it; a command line naming none writes the usage lines. The
// commands live one family a class:
//
//   AdminCompanyCommands       create-company, add-demo-data, create-login, upgrade-companies
//   AdminInstallationCommands  add-server, set-installation-passwords, set-service-code, set-signing-key
//   AdminMailCommands          set-smtp
//   AdminExchangeCommands      create-exchange, grant-exchange, grant-signing
//   AdminJobCommands           define-job, run-jobs
//
// Their options are parsed by AdminOptions; they reach the server through
// AdminServerAccess. --login names the login that administers the server;
// without it the operating-system account is used ("WIN"). Passwords are
// never taken from the command line: they are read from standard input
// (AdminInput), one a line, in this order: the administering login's
// password (only with --login), then the password of the login being made
// (the supervisor's for create-company). Results and errors are written in
// Portuguese; the exit code is 0 on success, 1 on a failure and 2 on a usage
// error.
class AdminCommand
{
public:
    static bool isAdminCommandLine(const QStringList &arguments);
    // `arguments` are those after "--admin".
    static int run(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);

private:
    // One command of the table: its name, the options of its usage line and
    // what runs it with the arguments after its name.
    struct Command
    {
        const char *name;
        const char *options;
        int (*run)(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    };

    // The commands, in the order of the usage lines.
    static const Command kCommands[];

    static QString usage();
};

} // namespace wk
