/*
 * Carries out the commands that change an installation's settings: its server list, the
 * supervisor's two passwords, the service code and the signing key file. Each command parses its
 * arguments, reads and checks its input, and only then writes, so a refused value leaves the
 * stored one as it was. The exit status is 2 when arguments or input are refused, 1 when the work
 * cannot be done or the server is already listed, and 0 otherwise. Failures are written to err and
 * results to out, and the methods share no state of their own.
 */
#include "app/AdminInstallationCommands.h"

#include "app/AdminInput.h"
#include "app/AdminOptions.h"
#include "app/AdminServerAccess.h"
#include "certify/AssinaturaErro.h"
#include "certify/ChaveAssinatura.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "session/InstallationSettings.h"
#include "session/ServerList.h"

#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace wk {

int AdminInstallationCommands::addServer(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                         QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(arguments, {QStringLiteral("server"), QStringLiteral("login")},
                                                     {QStringLiteral("if-missing")});
    if (options.refused(err))
        return 2;
    const QString server = options.server();
    if (server.trimmed().isEmpty() || !ServerAddress::parse(server).isValid()) {
        err << QStringLiteral("Servidor inválido: %1").arg(server) << Qt::endl;
        return 2;
    }
    // These entries go back to rewrite() with the new one appended, so one left out here would not
    // be passed on either.
    QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    for (const ServerList::Entry &entry : entries) {
        if (entry.servidor.trimmed().compare(server.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // This ends with status 0 before the password line is read and without touching the entry,
        // so a set-up script can repeat the command.
        if (options.has(QStringLiteral("if-missing"))) {
            out << QStringLiteral("O servidor %1 já está na lista.").arg(server) << Qt::endl;
            return 0;
        }
        err << QStringLiteral("Servidor já Existente!") << Qt::endl;
        return 1;
    }
    ServerList::Entry entry;
    entry.servidor = server.trimmed();
    entry.login = options.login();
    // The type and the password go together: "Win" leaves entry.password empty, and "SQL" gets the
    // enciphered password below.
    entry.tipoAutenticacao = options.sqlLogin() ? QStringLiteral("SQL") : QStringLiteral("Win");
    QString password;
    if (!AdminInput::readAdminPassword(options, in, password, err))
        return 2;
    if (options.sqlLogin())
        entry.password = ServerList::encipher(password);
    // A server that does not exist yet is set up as the other commands set it
    // up (an embedded server's folder); one that cannot be is not listed.
    const ServerAddress address = ServerAddress::parse(server);
    const std::unique_ptr<DatabaseServer> host = DatabaseServer::forAddress(address);
    // A null host skips the set-up and the server is still listed. A failed set-up returns before
    // rewrite(), so the list keeps its earlier contents.
    if (host && !AdminServerAccess::setUpServer(*host, address, err))
        return 1;
    entries.append(entry);
    if (!ServerList::rewrite(entries)) {
        err << QStringLiteral("Não foi possível gravar a lista de servidores: %1").arg(ServerList::lastError())
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Servidor %1 acrescentado à lista de servidores.").arg(server) << Qt::endl;
    // Listed all the same when it cannot be reached yet (an installer may
    // list a server before it runs), but said.
    ServerCatalog catalog;
    // The password goes in as it was read, not as the enciphered copy in entry. The list is
    // already written, so a failure here is only a warning and the status stays 0.
    if (!catalog.open(server, entry.login, password, options.authType(), 15, 10))
        err << QStringLiteral("Aviso: não foi possível ligar ao servidor %1: %2")
                   .arg(server, catalog.lastError().description().trimmed())
            << Qt::endl;
    return 0;
}

int AdminInstallationCommands::setInstallationPasswords(const QStringList &arguments, QTextStream &in,
                                                        QTextStream &out, QTextStream &err)
{
    // No argument at all: the passwords are read from the input.
    if (AdminOptions::parse(arguments, {}).refused(err))
        return 2;
    QString initial;
    QString supervisor;
    // The order of the lines decides which password is which. The second line is read only when
    // the first is accepted, so one bad line gives one message.
    if (!AdminInput::readPassword(in, QStringLiteral("A password inicial do SUPERVISOR"), initial, err)
        || !AdminInput::readPassword(in, QStringLiteral("A password dada ao SUPERVISOR a seguir à inicial"), supervisor,
                                     err))
        return 2;
    // readLine() gives an empty string at the end of the input, so a missing second line is
    // refused here just like a blank one.
    if (initial.isEmpty() || supervisor.isEmpty()) {
        err << QStringLiteral("Indique as duas passwords de instalação, uma por linha: a inicial do SUPERVISOR e a "
                              "que lhe é dada a seguir.")
            << Qt::endl;
        return 2;
    }
    // One match is enough to refuse the pair, and neither password is stored.
    if (initial == InstallationSettings::kDefaultInitialSupervisorPassword
        || supervisor == InstallationSettings::kDefaultSupervisorPassword) {
        err << QStringLiteral("As passwords de instalação não podem ser as de origem.") << Qt::endl;
        return 2;
    }
    QString cause;
    if (!InstallationSettings::setPasswords(initial, supervisor, &cause)) {
        err << QStringLiteral("Não foi possível gravar as passwords de instalação: %1").arg(cause) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Passwords de instalação gravadas. O utilizador SUPERVISOR será criado no primeiro início "
                          "de sessão com esse nome num servidor que não o tenha.")
        << Qt::endl;
    return 0;
}

int AdminInstallationCommands::setServiceCode(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                              QTextStream &err)
{
    // No argument at all: the code is read from the input.
    if (AdminOptions::parse(arguments, {}).refused(err))
        return 2;
    QString code;
    if (!AdminInput::readPassword(in, QStringLiteral("O código de serviço"), code, err))
        return 2;
    if (code.isEmpty()) {
        err << QStringLiteral("Indique o código de serviço numa linha da entrada.") << Qt::endl;
        return 2;
    }
    // The text returned is both the verdict and the message: empty means the code is accepted,
    // anything else is written as it stands.
    const QString refused = InstallationSettings::problemaCodigoServico(code);
    if (!refused.isEmpty()) {
        err << refused << Qt::endl;
        return 2;
    }
    QString cause;
    if (!InstallationSettings::setCodigoServico(code, &cause)) {
        err << QStringLiteral("Não foi possível gravar o código de serviço: %1").arg(cause) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Código de serviço gravado.") << Qt::endl;
    return 0;
}

int AdminInstallationCommands::setSigningKey(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                             QTextStream &err)
{
    // An argument not known is not repeated: it may be a part of the key.
    const AdminOptions options = AdminOptions::parse(arguments, {}, {QStringLiteral("if-missing")});
    if (!options.error().isEmpty()) {
        err << QStringLiteral("Argumento inválido: a chave de assinatura é lida da entrada, em 8 linhas; o único "
                              "argumento é --if-missing.")
            << Qt::endl;
        return 2;
    }
    const QString ficheiro = ChaveAssinatura::ficheiro();
    if (options.has(QStringLiteral("if-missing")) && QFileInfo::exists(ficheiro)) {
        // The key is loaded only to learn whether the existing file is accepted. If it is refused,
        // the command ends with status 1 and the file is not replaced.
        try {
            ChaveAssinatura::CarregaChave();
        } catch (const AssinaturaErro &erro) {
            err << erro.error().description() << Qt::endl;
            return 1;
        }
        out << QStringLiteral("A chave de assinatura %1 já existe: não foi alterada.").arg(ficheiro) << Qt::endl;
        return 0;
    }

    QList<QByteArray> linhas = ChaveAssinatura::linhasDaEntrada(in);
    const QString problema = ChaveAssinatura::problemaChave(linhas);
    if (!problema.isEmpty()) {
        // The lines hold the private key, so they pass through apagaLinhas on this early return
        // too.
        ChaveAssinatura::apagaLinhas(linhas);
        err << problema << Qt::endl;
        return 2;
    }
    QString causa;
    const bool gravada = ChaveAssinatura::GravaChave(linhas, &causa);
    // This runs before gravada is tested, so that success and failure both go through it. The
    // cause of a failure is kept apart in causa.
    ChaveAssinatura::apagaLinhas(linhas);
    if (!gravada) {
        err << QStringLiteral("Não foi possível gravar a chave de assinatura: %1").arg(causa) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Chave de assinatura gravada em %1.").arg(ficheiro) << Qt::endl;
    return 0;
}

} // namespace wk
