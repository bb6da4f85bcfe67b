/*
 * Recognises an administration command line and passes it to the matching handler through one
 * table of names, option texts and functions. The usage text is built from the same table, so a
 * command added there can be both run and listed. Handlers receive the input and output streams
 * from the caller, and their result is returned unchanged.
 */
#include "app/AdminCommand.h"

#include "app/AdminCompanyCommands.h"
#include "app/AdminExchangeCommands.h"
#include "app/AdminInstallationCommands.h"
#include "app/AdminJobCommands.h"
#include "app/AdminMailCommands.h"

#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace wk {

namespace {

// Written after the usage lines.
const char kUsageNotes[] =
    "As passwords são lidas da entrada, uma por linha; a chave de assinatura também, "
    "em 8 linhas base64 (n, e, p, q, dP, dQ, qInv, d).\n"
    "--demo acrescenta a uma empresa nova, na mesma transacção, o conjunto de demonstração "
    "(2 armadores em Clientes, 3 navios e os itens de uma escala); uma empresa existente fica "
    "como está. add-demo-data acrescenta-o a uma empresa existente, na versão do aplicativo, "
    "que não tenha nenhum cliente: os navios e os itens só onde o código falta.\n"
    "define-job lê os passos da tarefa da entrada (depois da password), separados por linhas "
    "só com GO.";

} // namespace

// Usage lists the commands in this order. Names and options are read as Latin-1, so keep them
// plain ASCII; an empty options text means none are shown.
const AdminCommand::Command AdminCommand::kCommands[] = {
    {"create-company", "--server S --code CCCC --name NOME --year AAAA [--login L] [--if-missing] [--demo]",
     &AdminCompanyCommands::createCompany},
    {"add-demo-data", "--server S --code CCCC [--login L]", &AdminCompanyCommands::addDemoData},
    {"create-login", "--server S --new-login L [--administers] [--login L] [--company CCCC --user-code NN]",
     &AdminCompanyCommands::createLogin},
    {"add-server", "--server S [--login L] [--if-missing]", &AdminInstallationCommands::addServer},
    {"upgrade-companies", "--server S [--login L] [--code CCCC]", &AdminCompanyCommands::upgradeCompanies},
    {"set-installation-passwords", "", &AdminInstallationCommands::setInstallationPasswords},
    {"set-service-code", "", &AdminInstallationCommands::setServiceCode},
    {"set-signing-key", "[--if-missing]", &AdminInstallationCommands::setSigningKey},
    {"set-smtp", "--server S --from EMAIL [--login L] [--port N] [--security STARTTLS|SSL|NENHUMA] [--ca FICHEIRO]",
     &AdminMailCommands::setSmtp},
    {"create-exchange",
     "--server S --company CCCC --code C [--taxpayer N] [--head-office H] [--exchange-login L] [--login L]",
     &AdminExchangeCommands::createExchange},
    {"grant-exchange", "--server S --company CCCC --user-code NN --types T1,T2 [--login L]",
     &AdminExchangeCommands::grantExchange},
    {"grant-signing", "--server S --user-login L [--revoke] [--login L]", &AdminExchangeCommands::grantSigning},
    {"define-job", "--server S --company CCCC --name NOME [--description D] [--login L]",
     &AdminJobCommands::defineJob},
    {"run-jobs", "--server S --company CCCC [--watch] [--login L]", &AdminJobCommands::runJobs},
};

bool AdminCommand::isAdminCommandLine(const QStringList &arguments)
{
    // Position 0 holds the program's own name, so --admin counts only as the very first argument
    // after it.
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("--admin");
}

int AdminCommand::run(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    // The list must start at the command name, with the program name and --admin already removed.
    // value(0) gives an empty string for an empty list, which matches no command and leads to the
    // usage text.
    const QString name = arguments.value(0);
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [&](const Command &c) { return name == QLatin1String(c.name); });
    // The name is dropped before the call: run-jobs --server S reaches its handler as --server S.
    if (command != std::end(kCommands))
        return command->run(arguments.mid(1), in, out, err);
    err << usage() << Qt::endl;
    // Returned for a missing or unknown command, after the usage text has gone to the error
    // stream.
    return 2;
}

QString AdminCommand::usage()
{
    QString text = QStringLiteral("Utilização:\n");
    for (const Command &command : kCommands) {
        text += QStringLiteral("  --admin ") + QLatin1String(command.name);
        // Tests the first character, so a command without options gets no trailing space.
        if (*command.options)
            text += u' ' + QLatin1String(command.options);
        text += u'\n';
    }
    // The notes contain accented letters stored as UTF-8; reading them as Latin-1, like the table
    // texts, would garble them.
    return text + QString::fromUtf8(kUsageNotes);
}

} // namespace wk
