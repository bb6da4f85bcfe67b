#include "app/AdminCommand.h"

#include "app/CompanySchema.h"
#include "app/CompanyUpgrade.h"
#include "app/DemoCompanyData.h"
#include "certify/AssinaturaErro.h"
#include "certify/ChaveAssinatura.h"
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "data/JobRunner.h"
#include "data/Orbo.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "print/SmtpSettings.h"
#include "session/InstallationSettings.h"
#include "session/ServerList.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <tuple>

namespace wk {

namespace {

const QString kSupervisorLogin = QStringLiteral("SUPERVISOR");

struct Options
{
    QHash<QString, QString> values;
    QStringList flags;
    QString error;

    QString value(const QString &name) const { return values.value(name).trimmed(); }
    bool has(const QString &flag) const { return flags.contains(flag); }
};

// "--name value" pairs; the names in `flagNames` take no value.
Options parseOptions(const QStringList &arguments, const QStringList &valueNames, const QStringList &flagNames)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : QString();
        if (flagNames.contains(name)) {
            options.flags.append(name);
        } else if (valueNames.contains(name) && i + 1 < arguments.size()) {
            options.values.insert(name, arguments.at(++i));
        } else {
            options.error = QStringLiteral("Argumento inválido: %1").arg(arg);
            return options;
        }
    }
    return options;
}

// One password line of the input into `password`: the stream's readLine
// takes off its LF or CR LF ending and keeps every other character, a NUL
// too. A line holding any other control character (below U+0020, or U+007F:
// a NUL, a tab, an escape, a second CR) is refused: false, with a message
// naming the password (`which`, "A password do login X") written to `err`,
// and `password` left empty.
bool readPassword(QTextStream &in, const QString &which, QString &password, QTextStream &err)
{
    password = in.readLine();
    const bool control = std::any_of(password.cbegin(), password.cend(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (!control)
        return true;
    password.fill(u' ');
    password.clear();
    err << QStringLiteral("%1 contém caracteres de controlo: só são aceites caracteres visíveis e espaços.")
               .arg(which)
        << Qt::endl;
    return false;
}

QString authTypeOf(const Options &options)
{
    return options.value(QStringLiteral("login")).isEmpty() ? QStringLiteral("WIN") : QStringLiteral("SQL");
}

// The administering login's password, read first when there is a --login;
// false when its line is refused.
bool readAdminPassword(const Options &options, QTextStream &in, QString &password, QTextStream &err)
{
    password.clear();
    if (authTypeOf(options) != QLatin1String("SQL"))
        return true;
    return readPassword(in, QStringLiteral("A password do login %1").arg(options.value(QStringLiteral("login"))),
                        password, err);
}

// Opens the catalogue of the server with the administering login; a server
// that does not exist yet (an embedded server's folder) is set up first.
bool openCatalog(ServerCatalog &catalog, const Options &options, const QString &adminPassword, QTextStream &err)
{
    const QString server = options.value(QStringLiteral("server"));
    const ServerAddress address = ServerAddress::parse(server);
    const std::unique_ptr<DatabaseServer> host = DatabaseServer::forAddress(address);
    if (!host) {
        err << QStringLiteral("Servidor inválido: %1").arg(server) << Qt::endl;
        return false;
    }
    if (const ErrorInfo created = host->setUpIfMissing()) {
        err << QStringLiteral("Não foi possível criar o servidor em %1: %2")
                   .arg(address.folder(), created.description())
            << Qt::endl;
        return false;
    }
    if (!catalog.open(server, options.value(QStringLiteral("login")), adminPassword, authTypeOf(options))) {
        err << QStringLiteral("Não foi possível ligar ao servidor %1: %2")
                   .arg(server, catalog.lastError().description())
            << Qt::endl;
        return false;
    }
    return true;
}

// Below: what an existing company is told with --if-missing, and a user's
// rows in a company.
int reportExisting(const Options &options, const QString &adminPassword, const QString &database, QTextStream &out,
                   QTextStream &err);
bool addCompanyUser(Connection &connection, const QString &login, const QString &userCode, QString *cause);

QString demoSetText(const QString &database, const DemoCompanyData::Counts &added)
{
    return QStringLiteral("Conjunto de demonstração acrescentado à empresa %1 (armadores: %2, navios: %3, itens: %4, "
                          "produtos: %5).")
        .arg(database)
        .arg(added.shipowners)
        .arg(added.ships)
        .arg(added.items)
        .arg(added.products);
}

} // namespace

bool AdminCommand::isAdminCommandLine(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("--admin");
}

int AdminCommand::run(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("create-company"))
        return createCompany(rest, in, out, err);
    if (command == QLatin1String("create-login"))
        return createLogin(rest, in, out, err);
    if (command == QLatin1String("add-server"))
        return addServer(rest, in, out, err);
    if (command == QLatin1String("add-demo-data"))
        return addDemoData(rest, in, out, err);
    if (command == QLatin1String("upgrade-companies"))
        return upgradeCompanies(rest, in, out, err);
    if (command == QLatin1String("set-installation-passwords"))
        return setInstallationPasswords(rest, in, out, err);
    if (command == QLatin1String("set-service-code"))
        return setServiceCode(rest, in, out, err);
    if (command == QLatin1String("set-signing-key"))
        return setSigningKey(rest, in, out, err);
    if (command == QLatin1String("set-smtp"))
        return setSmtp(rest, in, out, err);
    if (command == QLatin1String("create-exchange"))
        return createExchange(rest, in, out, err);
    if (command == QLatin1String("grant-exchange"))
        return grantExchange(rest, in, out, err);
    if (command == QLatin1String("grant-signing"))
        return grantSigning(rest, in, out, err);
    if (command == QLatin1String("define-job"))
        return defineJob(rest, in, out, err);
    if (command == QLatin1String("run-jobs"))
        return runJobs(rest, in, out, err);
    err << QStringLiteral("Utilização:\n"
                          "  --admin create-company --server S --code CCCC --name NOME --year AAAA [--login L] [--if-missing] "
                          "[--demo]\n"
                          "  --admin add-demo-data --server S --code CCCC [--login L]\n"
                          "  --admin create-login --server S --new-login L [--administers] [--login L] [--company CCCC --user-code NN]\n"
                          "  --admin add-server --server S [--login L] [--if-missing]\n"
                          "  --admin upgrade-companies --server S [--login L] [--code CCCC]\n"
                          "  --admin set-installation-passwords\n"
                          "  --admin set-service-code\n"
                          "  --admin set-signing-key [--if-missing]\n"
                          "  --admin set-smtp --server S --from EMAIL [--login L] [--port N] "
                          "[--security STARTTLS|SSL|NENHUMA] [--ca FICHEIRO]\n"
                          "  --admin create-exchange --server S --company CCCC --code C [--taxpayer N] "
                          "[--head-office H] [--exchange-login L] [--login L]\n"
                          "  --admin grant-exchange --server S --company CCCC --user-code NN --types T1,T2 [--login L]\n"
                          "  --admin grant-signing --server S --user-login L [--revoke] [--login L]\n"
                          "  --admin define-job --server S --company CCCC --name NOME [--description D] [--login L]\n"
                          "  --admin run-jobs --server S --company CCCC [--watch] [--login L]\n"
                          "As passwords são lidas da entrada, uma por linha; a chave de assinatura também, "
                          "em 8 linhas base64 (n, e, p, q, dP, dQ, qInv, d).\n"
                          "--demo acrescenta a uma empresa nova, na mesma transacção, o conjunto de demonstração "
                          "(2 armadores em Clientes, 3 navios e os itens de uma escala); uma empresa existente fica "
                          "como está. add-demo-data acrescenta-o a uma empresa existente, na versão do aplicativo, "
                          "que não tenha nenhum cliente: os navios e os itens só onde o código falta.\n"
                          "define-job lê os passos da tarefa da entrada (depois da password), separados por linhas "
                          "só com GO.")
        << Qt::endl;
    return 2;
}

int AdminCommand::createCompany(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(
        arguments, {QStringLiteral("server"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("year"),
                    QStringLiteral("login")},
        {QStringLiteral("if-missing"), QStringLiteral("demo")});
    const QString code = options.value(QStringLiteral("code"));
    const QString name = options.value(QStringLiteral("name"));
    const QString year = options.value(QStringLiteral("year"));
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    if (options.value(QStringLiteral("server")).isEmpty() || name.isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(code))
        || !QRegularExpression(QStringLiteral("^\\d{4}$")).match(year).hasMatch()) {
        err << QStringLiteral("Indique o servidor, o código da empresa (4 letras ou algarismos), o nome e o ano "
                              "(4 algarismos).")
            << Qt::endl;
        return 2;
    }

    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;
    QString supervisorPassword;
    if (!readPassword(in, QStringLiteral("A password do utilizador %1").arg(kSupervisorLogin), supervisorPassword, err))
        return 2;

    ServerCatalog catalog;
    if (!openCatalog(catalog, options, adminPassword, err))
        return 1;

    const QString database = ServerCatalog::companyDatabaseName(code);
    if (catalog.findDatabase(database)) {
        if (options.has(QStringLiteral("if-missing")))
            return reportExisting(options, adminPassword, database, out, err);
        err << QStringLiteral("A empresa %1 já existe no servidor.").arg(database) << Qt::endl;
        return 1;
    }
    // The supervisor's login is made first, so that a refused password leaves
    // no company behind.
    const bool supervisorExists = catalog.loginExists(kSupervisorLogin);
    if (!supervisorExists) {
        if (supervisorPassword.isEmpty()) {
            err << QStringLiteral("Indique a password do utilizador SUPERVISOR.") << Qt::endl;
            return 2;
        }
        if (!catalog.createLogin(kSupervisorLogin, supervisorPassword, true)) {
            err << QStringLiteral("Não foi possível criar o utilizador SUPERVISOR: %1")
                       .arg(catalog.lastError().description())
                << Qt::endl;
            return 1;
        }
    }
    // What this command made goes again when the company cannot be made
    // whole: the supervisor made for it, the database without its tables.
    auto dropSupervisor = [&]() {
        if (!supervisorExists && !catalog.dropLogin(kSupervisorLogin))
            err << QStringLiteral("Não foi possível remover o utilizador SUPERVISOR: %1")
                       .arg(catalog.lastError().description())
                << Qt::endl;
    };
    if (!catalog.createCompanyDatabase(code)) {
        err << QStringLiteral("Não foi possível criar a empresa %1: %2")
                   .arg(database, catalog.lastError().description())
            << Qt::endl;
        dropSupervisor();
        return 1;
    }
    auto undo = [&]() {
        if (!catalog.dropCompanyDatabase(code))
            err << QStringLiteral("Não foi possível remover a empresa %1 incompleta: %2")
                       .arg(database, catalog.lastError().description())
                << Qt::endl;
        dropSupervisor();
    };
    // The demo set goes in with the starting rows, in the same transaction.
    QList<InitialRow> rows = CompanySchema::initialRows(code, name, year, CompanySchema::versionText());
    const bool demo = options.has(QStringLiteral("demo"));
    if (demo)
        rows += DemoCompanyData::rows();
    {
        Connection connection;
        if (!connection.open(options.value(QStringLiteral("server")), database, options.value(QStringLiteral("login")),
                             adminPassword, authTypeOf(options))
            || !CompanySchema::create(connection, rows)) {
            err << QStringLiteral("Não foi possível criar as tabelas da empresa %1: %2")
                       .arg(database, connection.lastError().description())
                << Qt::endl;
            connection.close();
            undo();
            return 1;
        }
    }

    out << QStringLiteral("Empresa %1 (%2, %3) criada no servidor %4.")
               .arg(database, name, year, options.value(QStringLiteral("server")))
        << Qt::endl;
    if (demo)
        out << demoSetText(database, DemoCompanyData::count(DemoCompanyData::rows())) << Qt::endl;
    if (supervisorExists)
        out << QStringLiteral("O utilizador SUPERVISOR já existia; a password não foi alterada.") << Qt::endl;
    else
        out << QStringLiteral("Criado o utilizador SUPERVISOR.") << Qt::endl;
    // The company's invoices and agency entries are signed: without the
    // installation's key no document of it can be closed.
    try {
        ChaveAssinatura::CarregaChave();
    } catch (const AssinaturaErro &erro) {
        err << QStringLiteral("Aviso: os documentos da empresa %1 são assinados e a chave de assinatura não pode ser "
                              "usada. %2")
                   .arg(database, erro.error().description())
            << Qt::endl;
    }
    return 0;
}

int AdminCommand::createLogin(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(arguments,
                                         {QStringLiteral("server"), QStringLiteral("new-login"), QStringLiteral("login"),
                                          QStringLiteral("company"), QStringLiteral("user-code")},
                                         {QStringLiteral("administers")});
    const QString newLogin = options.value(QStringLiteral("new-login"));
    const QString company = options.value(QStringLiteral("company"));
    const QString userCode = options.value(QStringLiteral("user-code"));
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    if (options.value(QStringLiteral("server")).isEmpty() || newLogin.isEmpty()) {
        err << QStringLiteral("Indique o servidor e o utilizador a criar.") << Qt::endl;
        return 2;
    }
    // A user of a company: two characters, never the built-in "00" and "01".
    if (company.isEmpty() != userCode.isEmpty()
        || (!company.isEmpty()
            && (!ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(company))
                || !QRegularExpression(QStringLiteral("^[0-9A-Za-z]{2}$")).match(userCode).hasMatch()
                || userCode == QLatin1String("00") || userCode == QLatin1String("01")))) {
        err << QStringLiteral("Indique a empresa (4 letras ou algarismos) e o código do utilizador (2 letras ou "
                              "algarismos, nem 00 nem 01).")
            << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;
    QString password;
    if (!readPassword(in, QStringLiteral("A password do utilizador %1").arg(newLogin), password, err))
        return 2;
    if (password.isEmpty()) {
        err << QStringLiteral("Indique a password do utilizador %1.").arg(newLogin) << Qt::endl;
        return 2;
    }

    ServerCatalog catalog;
    if (!openCatalog(catalog, options, adminPassword, err))
        return 1;
    const QString database = ServerCatalog::companyDatabaseName(company);
    if (!company.isEmpty() && !catalog.findDatabase(database)) {
        err << QStringLiteral("A empresa %1 não existe no servidor.").arg(database) << Qt::endl;
        return 1;
    }
    if (!catalog.createLogin(newLogin, password, options.has(QStringLiteral("administers")))) {
        err << QStringLiteral("Não foi possível criar o utilizador %1: %2")
                   .arg(newLogin, catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Criado o utilizador %1.").arg(newLogin) << Qt::endl;
    if (company.isEmpty())
        return 0;

    // Its row in the company's users table, and its settings row with the
    // supervisor's warehouse and cash box (a user without one cannot work);
    // its access rights are registered at its first login and granted by the
    // supervisor. When this fails the login made above goes again.
    QString cause;
    {
        Connection connection;
        if (!connection.open(options.value(QStringLiteral("server")), database, options.value(QStringLiteral("login")),
                             adminPassword, authTypeOf(options))) {
            cause = connection.lastError().description();
            if (cause.trimmed().isEmpty())
                cause = QStringLiteral("erro desconhecido");
        } else {
            addCompanyUser(connection, newLogin, userCode, &cause);
        }
    }
    if (!cause.isEmpty()) {
        err << QStringLiteral("Não foi possível acrescentar o utilizador %1 à empresa %2: %3")
                   .arg(newLogin, database, cause)
            << Qt::endl;
        if (catalog.dropLogin(newLogin))
            err << QStringLiteral("O utilizador %1 foi removido do servidor.").arg(newLogin) << Qt::endl;
        else
            err << QStringLiteral("Não foi possível remover o utilizador %1 do servidor: %2")
                       .arg(newLogin, catalog.lastError().description())
                << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Utilizador %1 acrescentado à empresa %2 com o código %3.").arg(newLogin, database, userCode)
        << Qt::endl;
    return 0;
}

namespace {

bool addCompanyUser(Connection &connection, const QString &login, const QString &userCode, QString *cause)
{
    auto fail = [&](const QString &text) {
        *cause = text.trimmed().isEmpty() ? QStringLiteral("erro desconhecido") : text;
        if (connection.inTransaction())
            connection.rollbackTrans();
        return false;
    };
    if (!connection.beginTrans())
        return fail(connection.lastError().description());
    Recordset supervisor;
    if (!supervisor.open(connection, QStringLiteral("SELECT armazem, caixa FROM UtilConfGeral WHERE Utilizador = ?"),
                         {QString::fromLatin1(CompanySchema::kSupervisorCode)}))
        return fail(connection.lastError().description());
    if (supervisor.isEOF())
        return fail(QStringLiteral("o supervisor (%1) não tem armazém nem caixa definidos em UtilConfGeral.")
                        .arg(QString::fromLatin1(CompanySchema::kSupervisorCode)));
    const QString warehouse = supervisor.text(QStringLiteral("armazem"));
    const QString cashBox = supervisor.text(QStringLiteral("caixa"));
    supervisor.close();
    if (!connection.execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login, DataSys) VALUES (?, ?, ?)"),
                            {userCode, login, QDateTime::currentDateTime()})
        || !connection.execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, armazem, caixa) VALUES (?, ?, ?)"),
                               {userCode, warehouse, cashBox}))
        return fail(connection.lastError().description());
    if (!connection.commitTrans())
        return fail(connection.lastError().description());
    return true;
}

} // namespace

int AdminCommand::addServer(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options =
        parseOptions(arguments, {QStringLiteral("server"), QStringLiteral("login")}, {QStringLiteral("if-missing")});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const QString server = options.value(QStringLiteral("server"));
    if (server.trimmed().isEmpty() || !ServerAddress::parse(server).isValid()) {
        err << QStringLiteral("Servidor inválido: %1").arg(server) << Qt::endl;
        return 2;
    }
    QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    for (const ServerList::Entry &entry : entries) {
        if (entry.servidor.trimmed().compare(server.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (options.has(QStringLiteral("if-missing"))) {
            out << QStringLiteral("O servidor %1 já está na lista.").arg(server) << Qt::endl;
            return 0;
        }
        err << QStringLiteral("Servidor já Existente!") << Qt::endl;
        return 1;
    }
    ServerList::Entry entry;
    entry.servidor = server.trimmed();
    entry.login = options.value(QStringLiteral("login"));
    entry.tipoAutenticacao = authTypeOf(options) == QLatin1String("SQL") ? QStringLiteral("SQL") : QStringLiteral("Win");
    QString password;
    if (entry.tipoAutenticacao == QLatin1String("SQL")) {
        if (!readPassword(in, QStringLiteral("A password do login %1").arg(entry.login), password, err))
            return 2;
        entry.password = ServerList::encipher(password);
    }
    // A server that does not exist yet is set up as the other commands set it
    // up (an embedded server's folder); one that cannot be is not listed.
    const ServerAddress address = ServerAddress::parse(server);
    const std::unique_ptr<DatabaseServer> host = DatabaseServer::forAddress(address);
    if (const ErrorInfo created = host ? host->setUpIfMissing() : ErrorInfo()) {
        err << QStringLiteral("Não foi possível criar o servidor em %1: %2")
                   .arg(address.folder(), created.description())
            << Qt::endl;
        return 1;
    }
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
    if (!catalog.open(server, entry.login, password, authTypeOf(options), 15, 10))
        err << QStringLiteral("Aviso: não foi possível ligar ao servidor %1: %2")
                   .arg(server, catalog.lastError().description().trimmed())
            << Qt::endl;
    return 0;
}

namespace {

// What a company file that is no database is said to be (%1 the database, %2
// the engine's reason).
const QString kNotADatabaseText = QStringLiteral("A empresa %1 existe mas não pode ser lida como base de dados: %2");

// Opens the company `database` with the administering login and reads the
// version it was brought to (one that cannot be read counts as none), and
// how it stands to the program's version in `order` (below 0 older, 0 the
// same, above 0 newer). False, with the cause written to `err`, when it cannot
// be opened (`openFailure`: %1 the database, %2 the cause; a file that is no
// database is said to be one), cannot be read (a file that is no database,
// which opens) or has no version.
bool openWithVersion(Connection &connection, const Options &options, const QString &adminPassword,
                     const QString &database, const QString &openFailure, QString *version, int *order,
                     QTextStream &err)
{
    if (!connection.open(options.value(QStringLiteral("server")), database, options.value(QStringLiteral("login")),
                         adminPassword, authTypeOf(options))) {
        const ErrorInfo &failure = connection.lastError();
        err << (failure.number() == ErrorInfo::kNotADatabase ? kNotADatabaseText : openFailure)
                   .arg(database, failure.description())
            << Qt::endl;
        return false;
    }
    if (!CompanyUpgrade::storedVersion(connection, version)) {
        err << kNotADatabaseText.arg(database, connection.lastError().description()) << Qt::endl;
        return false;
    }
    if (version->isEmpty()) {
        err << QStringLiteral("A empresa %1 existe mas está incompleta: não tem a versão em Actualiza.").arg(database)
            << Qt::endl;
        return false;
    }
    *order = version->compare(CompanySchema::versionText(), Qt::CaseSensitive);
    return true;
}

int reportExisting(const Options &options, const QString &adminPassword, const QString &database, QTextStream &out,
                   QTextStream &err)
{
    // An existing company counts as made only when it is whole: it has its
    // version and, at the program's version, every declared table. An older
    // one is left to upgrade-companies.
    Connection connection;
    QString version;
    int order = 0;
    if (!openWithVersion(connection, options, adminPassword, database,
                         QStringLiteral("A empresa %1 existe mas não foi possível abri-la: %2"), &version, &order, err))
        return 1;
    if (order == 0) {
        QStringList missing;
        for (const TableSpec &table : CompanySchema::tables()) {
            if (!ServerCatalog::tableExists(connection, table.name))
                missing << table.name;
        }
        for (const ViewSpec &view : CompanySchema::views()) {
            if (!connection.scalar(connection.dialect().viewExistsSql(), {view.name}).isValid())
                missing << view.name;
        }
        if (!missing.isEmpty()) {
            err << QStringLiteral("A empresa %1 existe mas está incompleta: faltam as tabelas %2.")
                       .arg(database, missing.join(QStringLiteral(", ")))
                << Qt::endl;
            return 1;
        }
    }
    out << QStringLiteral("A empresa %1 já existe no servidor.").arg(database) << Qt::endl;
    if (order < 0)
        out << QStringLiteral("É de uma versão anterior do aplicativo: actualize-a com --admin upgrade-companies.")
            << Qt::endl;
    return 0;
}

} // namespace

int AdminCommand::addDemoData(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(
        arguments, {QStringLiteral("server"), QStringLiteral("login"), QStringLiteral("code")}, {});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const QString code = options.value(QStringLiteral("code"));
    if (options.value(QStringLiteral("server")).isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(code))) {
        err << QStringLiteral("Indique o servidor e o código da empresa (4 letras ou algarismos).") << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;

    ServerCatalog catalog;
    if (!openCatalog(catalog, options, adminPassword, err))
        return 1;
    const QString database = ServerCatalog::companyDatabaseName(code);
    if (!catalog.findDatabase(database)) {
        err << QStringLiteral("A empresa %1 não existe no servidor.").arg(database) << Qt::endl;
        return 1;
    }
    // Only a company at the program's version: its tables are those the set
    // is made for. An older one is upgraded first.
    Connection connection;
    QString version;
    int order = 0;
    if (!openWithVersion(connection, options, adminPassword, database,
                         QStringLiteral("Não foi possível abrir a empresa %1: %2"), &version, &order, err))
        return 1;
    if (order < 0) {
        err << QStringLiteral("A empresa %1 é de uma versão anterior do aplicativo: actualize-a com --admin "
                              "upgrade-companies.")
                   .arg(database)
            << Qt::endl;
        return 1;
    }
    if (order > 0) {
        err << QStringLiteral("A empresa %1 foi convertida por uma versão do aplicativo superior (%2): não foi alterada.")
                   .arg(database, version)
            << Qt::endl;
        return 1;
    }

    DemoCompanyData::Counts added;
    QString cause;
    switch (DemoCompanyData::addTo(connection, &added, &cause)) {
    case DemoCompanyData::Outcome::Added:
        out << demoSetText(database, added) << Qt::endl;
        return 0;
    case DemoCompanyData::Outcome::HasShipowners:
        out << QStringLiteral("A empresa %1 já tem clientes: o conjunto de demonstração não foi acrescentado.")
                   .arg(database)
            << Qt::endl;
        return 0;
    case DemoCompanyData::Outcome::Failed:
        break;
    }
    err << QStringLiteral("Não foi possível acrescentar o conjunto de demonstração à empresa %1: %2").arg(database, cause)
        << Qt::endl;
    return 1;
}

int AdminCommand::upgradeCompanies(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(
        arguments, {QStringLiteral("server"), QStringLiteral("login"), QStringLiteral("code")}, {});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const QString code = options.value(QStringLiteral("code"));
    if (options.value(QStringLiteral("server")).isEmpty()
        || (!code.isEmpty() && !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(code)))) {
        err << QStringLiteral("Indique o servidor e, querendo, o código da empresa (4 letras ou algarismos).")
            << Qt::endl;
        return 2;
    }
    CompanyUpgrade::Server server;
    server.server = options.value(QStringLiteral("server"));
    server.login = options.value(QStringLiteral("login"));
    server.authType = authTypeOf(options);
    if (!readAdminPassword(options, in, server.password, err))
        return 2;

    QList<CompanyUpgrade::Report> reports;
    QStringList databases;
    CompanyUpgrade::Report failure;
    if (!CompanyUpgrade::companies(server, &databases, &failure)) {
        err << failure.detail << Qt::endl;
        return 1;
    }
    CompanyUpgrade::secureServerDatabases(server, &reports);
    if (!code.isEmpty()) {
        const QString wanted = ServerCatalog::companyDatabaseName(code);
        QStringList chosen;
        for (const QString &database : databases) {
            if (database.compare(wanted, Qt::CaseInsensitive) == 0)
                chosen << database;
        }
        if (chosen.isEmpty()) {
            err << QStringLiteral("A empresa %1 não existe no servidor.").arg(wanted) << Qt::endl;
            return 1;
        }
        databases = chosen;
    }
    bool anyFailed = !reports.isEmpty();
    for (const QString &database : databases) {
        reports.append(CompanyUpgrade::upgrade(server, database));
        anyFailed = anyFailed || reports.constLast().outcome == CompanyUpgrade::Outcome::Failed;
    }
    (anyFailed ? err : out) << CompanyUpgrade::summary(reports) << Qt::endl;
    return anyFailed ? 1 : 0;
}

int AdminCommand::setInstallationPasswords(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                           QTextStream &err)
{
    if (!arguments.isEmpty()) {
        err << QStringLiteral("Argumento inválido: %1").arg(arguments.constFirst()) << Qt::endl;
        return 2;
    }
    QString initial;
    QString supervisor;
    if (!readPassword(in, QStringLiteral("A password inicial do SUPERVISOR"), initial, err)
        || !readPassword(in, QStringLiteral("A password dada ao SUPERVISOR a seguir à inicial"), supervisor, err))
        return 2;
    if (initial.isEmpty() || supervisor.isEmpty()) {
        err << QStringLiteral("Indique as duas passwords de instalação, uma por linha: a inicial do SUPERVISOR e a "
                              "que lhe é dada a seguir.")
            << Qt::endl;
        return 2;
    }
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

int AdminCommand::setServiceCode(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    if (!arguments.isEmpty()) {
        err << QStringLiteral("Argumento inválido: %1").arg(arguments.constFirst()) << Qt::endl;
        return 2;
    }
    QString code;
    if (!readPassword(in, QStringLiteral("O código de serviço"), code, err))
        return 2;
    if (code.isEmpty()) {
        err << QStringLiteral("Indique o código de serviço numa linha da entrada.") << Qt::endl;
        return 2;
    }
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

int AdminCommand::setSigningKey(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    // An argument not known is not repeated: it may be a part of the key.
    const Options options = parseOptions(arguments, {}, {QStringLiteral("if-missing")});
    if (!options.error.isEmpty()) {
        err << QStringLiteral("Argumento inválido: a chave de assinatura é lida da entrada, em 8 linhas; o único "
                              "argumento é --if-missing.")
            << Qt::endl;
        return 2;
    }
    const QString ficheiro = ChaveAssinatura::ficheiro();
    if (options.has(QStringLiteral("if-missing")) && QFileInfo::exists(ficheiro)) {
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
        ChaveAssinatura::apagaLinhas(linhas);
        err << problema << Qt::endl;
        return 2;
    }
    QString causa;
    const bool gravada = ChaveAssinatura::GravaChave(linhas, &causa);
    ChaveAssinatura::apagaLinhas(linhas);
    if (!gravada) {
        err << QStringLiteral("Não foi possível gravar a chave de assinatura: %1").arg(causa) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Chave de assinatura gravada em %1.").arg(ficheiro) << Qt::endl;
    return 0;
}

int AdminCommand::setSmtp(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(arguments,
                                         {QStringLiteral("server"), QStringLiteral("from"), QStringLiteral("login"),
                                          QStringLiteral("port"), QStringLiteral("security"), QStringLiteral("ca")},
                                         {});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    SmtpSettings settings;
    settings.server = options.value(QStringLiteral("server"));
    settings.from = options.value(QStringLiteral("from"));
    settings.login = options.value(QStringLiteral("login"));
    settings.caFile = options.value(QStringLiteral("ca"));
    if (settings.server.isEmpty() || settings.from.isEmpty()) {
        err << QStringLiteral("Indique o servidor de SMTP e o email de origem.") << Qt::endl;
        return 2;
    }
    if (!settings.caFile.trimmed().isEmpty()) {
        // Kept by the canonical path of the file checked: the mail is sent
        // later, from whatever folder the program then runs in.
        QString checkedCa;
        const QString refusedCa = SmtpSettings::caFileProblem(settings.caFile, &checkedCa);
        if (!refusedCa.isEmpty()) {
            err << refusedCa << Qt::endl;
            return 2;
        }
        settings.caFile = checkedCa;
    }
    const QString port = options.value(QStringLiteral("port"));
    if (!port.isEmpty()) {
        bool ok = false;
        settings.port = port.toInt(&ok);
        if (!ok)
            settings.port = 0;
    }
    const QString security = options.value(QStringLiteral("security"));
    if (!security.isEmpty() && !SmtpSettings::parseSecurity(security, &settings.security)) {
        err << QStringLiteral("Segurança inválida: %1 (STARTTLS, SSL ou NENHUMA).").arg(security) << Qt::endl;
        return 2;
    }
    if (!settings.login.isEmpty()) {
        if (!readPassword(in, QStringLiteral("A password do login %1 do servidor de SMTP").arg(settings.login),
                          settings.password, err))
            return 2;
        if (settings.password.isEmpty()) {
            err << QStringLiteral("Indique a password do login %1 do servidor de SMTP.").arg(settings.login)
                << Qt::endl;
            return 2;
        }
    }
    const QString refused = settings.problem();
    if (!refused.isEmpty()) {
        err << refused << Qt::endl;
        return 2;
    }
    QString cause;
    if (!SmtpSettings::save(settings, &cause)) {
        err << QStringLiteral("Não foi possível gravar as definições de SMTP: %1").arg(cause) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Definições de SMTP gravadas: %1, porta %2, %3.")
               .arg(settings.server)
               .arg(settings.port)
               .arg(SmtpSettings::securityText(settings.security))
        << Qt::endl;
    return 0;
}

namespace {

// What VendedoresTCN keeps of an exchange identity (Orbo::TCN_Rasto): codes of
// 4 characters, server, login and password of 50.
constexpr int kExchangeCodeLength = 4;
constexpr int kExchangeTextLength = 50;
constexpr int kExchangePasswordMinimum = 8;
const QString kDefaultExchangeLogin = QStringLiteral("TarvoComNet");

// The first of the (value, limit, message) that is longer than its limit;
// empty when all fit.
QString firstTooLong(const QList<std::tuple<QString, int, QString>> &values)
{
    for (const auto &[value, limit, message] : values) {
        if (value.size() > limit)
            return message;
    }
    return {};
}

// Adds the TarvoComNet_ConfigUtil rows letting `userCode` send `types` (every
// type of TarvoComNet_TiposTransaccoes when empty) where they are missing, in
// the caller's transaction; the number added, or -1.
int addSendingRights(Connection &company, const QString &userCode, QStringList types)
{
    if (types.isEmpty()) {
        Recordset all;
        if (!all.open(company, QStringLiteral("SELECT Codigo FROM TarvoComNet_TiposTransaccoes ORDER BY Codigo")))
            return -1;
        for (; !all.isEOF(); all.moveNext())
            types << all.text(QStringLiteral("Codigo"));
    }
    int added = 0;
    for (const QString &type : types) {
        qint64 rows = 0;
        if (!company.execute(QStringLiteral("INSERT INTO TarvoComNet_ConfigUtil (Utilizador, TipoTransaccao) "
                                            "SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM TarvoComNet_ConfigUtil "
                                            "WHERE Utilizador = ? AND TipoTransaccao = ?)"),
                             {userCode, type, userCode, type}, &rows))
            return -1;
        added += int(rows);
    }
    return added;
}

// Writes the company's exchange identity into the first row of
// TarvoComNet_Config (made when there is none) and lets "01" send every
// type, in one transaction; the cause of a failure.
QString writeExchangeConfig(Connection &company, const QVariantList &identity, int *added)
{
    auto failed = [&]() {
        const QString cause = company.lastError().description();
        if (company.inTransaction())
            company.rollbackTrans();
        return cause.trimmed().isEmpty() ? QStringLiteral("erro desconhecido") : cause;
    };
    if (!company.beginTrans())
        return failed();
    QVariant first;
    {
        Recordset config;
        if (!config.open(company, QStringLiteral("SELECT NumRegisto FROM TarvoComNet_Config ORDER BY NumRegisto")))
            return failed();
        if (!config.isEOF())
            first = config.value(0);
    }
    const bool written =
        first.isValid()
            ? company.execute(QStringLiteral("UPDATE TarvoComNet_Config SET Codigo = ?, Contribuinte = ?, "
                                             "CodigoSEDE = ?, Servidor = ?, Login = ?, Password = ? "
                                             "WHERE NumRegisto = ?"),
                              identity + QVariantList{first})
            : company.execute(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, Contribuinte, CodigoSEDE, "
                                             "Servidor, Login, Password) VALUES (?, ?, ?, ?, ?, ?)"),
                              identity);
    if (!written)
        return failed();
    *added = addSendingRights(company, QString::fromLatin1(CompanySchema::kSupervisorCode), {});
    if (*added < 0 || !company.commitTrans())
        return failed();
    return {};
}

// The role that reads the exchange login's password, for the server login
// of the company's user `userCode` (on PostgreSQL; the embedded server keeps
// no rights). A user whose login is none of the server's gets nothing.
int grantExchangeRole(ServerCatalog &catalog, Connection &company, const QString &userCode, QTextStream &out,
                      QTextStream &err)
{
    const auto refuse = [&](const QString &login, const QString &cause) {
        err << QStringLiteral("Não foi possível dar ao login %1 o direito de ler a password da troca de dados: %2")
                   .arg(login, cause)
            << Qt::endl;
        return 1;
    };
    company.clearError();
    const QString login =
        company.scalar(QStringLiteral("SELECT Login FROM Utilizador WHERE Codigo = ?"), {userCode}).toString().trimmed();
    if (company.lastError())
        return refuse(login, company.lastError().description());
    bool keeps = false;
    if (!login.isEmpty() && catalog.grantRole(login, ServerCatalog::kPostgresExchangeRole, true, &keeps)) {
        if (keeps)
            out << QStringLiteral("O login %1 pode ler a password da troca de dados.").arg(login) << Qt::endl;
        return 0;
    }
    const ErrorInfo refused = catalog.lastError();
    if (login.isEmpty() || (!catalog.loginExists(login) && !catalog.lastError())) {
        out << QStringLiteral("O utilizador %1 não tem um login do servidor: não lê a password da troca de dados.")
                   .arg(userCode)
            << Qt::endl;
        return 0;
    }
    return refuse(login, refused.description());
}

// The exchange commands' way to a company: the server's catalogue opened
// with the administering login, the company `database` found on it and
// opened at the program's version. False, with the cause written to `err`,
// otherwise.
bool openCompanyAtVersion(ServerCatalog &catalog, Connection &connection, const Options &options,
                          const QString &adminPassword, const QString &database, QTextStream &err)
{
    if (!openCatalog(catalog, options, adminPassword, err))
        return false;
    if (!catalog.findDatabase(database)) {
        err << QStringLiteral("A empresa %1 não existe no servidor.").arg(database) << Qt::endl;
        return false;
    }
    QString version;
    int order = 0;
    if (!openWithVersion(connection, options, adminPassword, database,
                         QStringLiteral("Não foi possível abrir a empresa %1: %2"), &version, &order, err))
        return false;
    if (order != 0) {
        err << QStringLiteral("A empresa %1 não está na versão do aplicativo (%2): actualize-a com --admin "
                              "upgrade-companies.")
                   .arg(database, version)
            << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int AdminCommand::createExchange(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(
        arguments,
        {QStringLiteral("server"), QStringLiteral("company"), QStringLiteral("code"), QStringLiteral("taxpayer"),
         QStringLiteral("head-office"), QStringLiteral("exchange-login"), QStringLiteral("login")},
        {});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const QString server = options.value(QStringLiteral("server"));
    const QString company = options.value(QStringLiteral("company"));
    const QString code = options.value(QStringLiteral("code"));
    const QString taxpayer = options.value(QStringLiteral("taxpayer"));
    const QString headOffice = options.value(QStringLiteral("head-office"));
    QString exchangeLogin = options.value(QStringLiteral("exchange-login"));
    if (exchangeLogin.isEmpty())
        exchangeLogin = kDefaultExchangeLogin;
    if (server.isEmpty() || code.isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(company))) {
        err << QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos) e o código da empresa na "
                              "TarvoComNet (até 4 caracteres).")
            << Qt::endl;
        return 2;
    }
    const QString tooLong = firstTooLong({
        {code, kExchangeCodeLength, QStringLiteral("O código na TarvoComNet tem mais de 4 caracteres.")},
        {headOffice, kExchangeCodeLength, QStringLiteral("O código da sede tem mais de 4 caracteres.")},
        {server, kExchangeTextLength, QStringLiteral("O nome do servidor tem mais de 50 caracteres.")},
        {exchangeLogin, kExchangeTextLength, QStringLiteral("O utilizador da TarvoComNet tem mais de 50 caracteres.")},
    });
    if (!tooLong.isEmpty()) {
        err << tooLong << Qt::endl;
        return 2;
    }
    if (!QRegularExpression(QStringLiteral("^[0-9A-Za-z]+$")).match(code).hasMatch()) {
        err << QStringLiteral("O código na TarvoComNet só pode ter letras e algarismos (até 4).") << Qt::endl;
        return 2;
    }
    if (!EmbeddedServer::isValidLoginName(exchangeLogin)) {
        err << QStringLiteral("Utilizador da TarvoComNet inválido: %1").arg(exchangeLogin) << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;
    QString exchangePassword;
    if (!readPassword(in, QStringLiteral("A password do utilizador %1 da TarvoComNet").arg(exchangeLogin),
                      exchangePassword, err))
        return 2;
    if (exchangePassword.isEmpty()) {
        err << QStringLiteral("Indique a password do utilizador %1 da TarvoComNet.").arg(exchangeLogin) << Qt::endl;
        return 2;
    }
    if (exchangePassword.size() > kExchangeTextLength) {
        err << QStringLiteral("A password do utilizador %1 da TarvoComNet tem mais de 50 caracteres.").arg(exchangeLogin)
            << Qt::endl;
        return 2;
    }
    // The company keeps the password scrambled a byte a character: it must
    // come back as it was, and hold no character the scramble makes a zero.
    const QString scrambled = EDiv::instance().Encrypt(exchangePassword);
    if (EDiv::instance().Decrypt(scrambled) != exchangePassword || scrambled.contains(QChar(0))) {
        err << QStringLiteral("A password do utilizador %1 da TarvoComNet só pode ter caracteres do Windows-1252 "
                              "(excepto ÿ).")
                   .arg(exchangeLogin)
            << Qt::endl;
        return 2;
    }

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(company);
    Connection companyConnection;
    if (!openCompanyAtVersion(catalog, companyConnection, options, adminPassword, database, err))
        return 1;
    // A login made here needs a password of at least 8 characters; one that
    // exists keeps its own, which the password given must open (below).
    if (exchangePassword.size() < kExchangePasswordMinimum && !catalog.loginExists(exchangeLogin)) {
        err << QStringLiteral("A password de um utilizador novo da TarvoComNet tem de ter pelo menos %1 caracteres.")
                   .arg(kExchangePasswordMinimum)
            << Qt::endl;
        return 2;
    }

    // The exchange database, and the tables it lacks.
    const QString exchange = ExchangeDatabaseTables::databaseName();
    const bool databaseExisted = catalog.findDatabase(exchange);
    if (!databaseExisted && !catalog.createDatabase(exchange)) {
        err << QStringLiteral("Não foi possível criar a base de dados %1: %2")
                   .arg(exchange, catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    {
        Connection exchangeConnection;
        if (!exchangeConnection.open(server, exchange, options.value(QStringLiteral("login")), adminPassword,
                                     authTypeOf(options))
            || !ServerCatalog::prepareTables(exchangeConnection, ExchangeDatabaseTables::tables())) {
            err << QStringLiteral("Não foi possível criar as tabelas da base de dados %1: %2")
                       .arg(exchange, exchangeConnection.lastError().description())
                << Qt::endl;
            return 1;
        }
    }

    bool loginMade = false;
    if (!catalog.createLimitedLogin(exchangeLogin, exchangePassword, exchange, ExchangeDatabaseTables::loginRights(),
                                    &loginMade)) {
        err << QStringLiteral("Não foi possível criar o utilizador %1 da TarvoComNet: %2")
                   .arg(exchangeLogin, catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    auto undoLogin = [&]() {
        if (loginMade && !catalog.dropLogin(exchangeLogin))
            err << QStringLiteral("Não foi possível remover o utilizador %1 da TarvoComNet: %2")
                       .arg(exchangeLogin, catalog.lastError().description())
                << Qt::endl;
    };
    {
        Connection probe;
        if (!probe.open(server, exchange, exchangeLogin, exchangePassword, QStringLiteral("SQL"))) {
            err << QStringLiteral("A password indicada não abre a base de dados %1 com o utilizador %2: %3")
                       .arg(exchange, exchangeLogin, probe.lastError().description())
                << Qt::endl;
            undoLogin();
            return 1;
        }
    }

    int added = 0;
    const QString cause = writeExchangeConfig(companyConnection,
                                              {code, taxpayer, headOffice, server, exchangeLogin, scrambled}, &added);
    companyConnection.close();
    if (!cause.isEmpty()) {
        err << QStringLiteral("Não foi possível gravar a configuração da TarvoComNet na empresa %1: %2")
                   .arg(database, cause)
            << Qt::endl;
        undoLogin();
        return 1;
    }

    out << (databaseExisted ? QStringLiteral("A base de dados %1 já existia no servidor %2.")
                            : QStringLiteral("Base de dados %1 criada no servidor %2."))
               .arg(exchange, server)
        << Qt::endl;
    out << (loginMade ? QStringLiteral("Criado o utilizador %1 da TarvoComNet.")
                      : QStringLiteral("O utilizador %1 da TarvoComNet já existia; a password não foi alterada."))
               .arg(exchangeLogin)
        << Qt::endl;
    out << QStringLiteral("Empresa %1 ligada à TarvoComNet com o código %2; o utilizador %3 pode enviar todos os "
                          "tipos de transacção (%4 acrescentados).")
               .arg(database, code, QString::fromLatin1(CompanySchema::kSupervisorCode))
               .arg(added)
        << Qt::endl;

    // The identity kept in the server's program database, which the
    // company utilities put back after a re-attach.
    if (authTypeOf(options) != QLatin1String("SQL")) {
        out << QStringLiteral("Sem --login, a identificação da empresa na TarvoComNet não foi guardada em "
                              "VendedoresTCN.")
            << Qt::endl;
        return 0;
    }
    try {
        Orbo::instance().TCN_Rasto(true, server, options.value(QStringLiteral("login")), adminPassword, QString(),
                                   company);
    } catch (const DatabaseError &error) {
        err << QStringLiteral("Não foi possível guardar a identificação da empresa %1 em VendedoresTCN: %2")
                   .arg(database, error.error().description())
            << Qt::endl;
        return 1;
    }
    return 0;
}

int AdminCommand::grantExchange(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(arguments,
                                         {QStringLiteral("server"), QStringLiteral("company"),
                                          QStringLiteral("user-code"), QStringLiteral("types"), QStringLiteral("login")},
                                         {});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const QString company = options.value(QStringLiteral("company"));
    const QString userCode = options.value(QStringLiteral("user-code"));
    QStringList types;
    for (const QString &type :
         options.value(QStringLiteral("types")).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        if (!types.contains(type))
            types << type;
    }
    static const QRegularExpression typeCode(QStringLiteral("^\\d{4}$"));
    const bool typesValid =
        !types.isEmpty() && std::all_of(types.cbegin(), types.cend(), [](const QString &t) {
            return typeCode.match(t).hasMatch();
        });
    if (options.value(QStringLiteral("server")).isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(company))
        || !QRegularExpression(QStringLiteral("^[0-9A-Za-z]{2}$")).match(userCode).hasMatch() || !typesValid) {
        err << QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos), o código do utilizador (2 "
                              "letras ou algarismos) e os tipos de transacção (4 algarismos, separados por vírgulas).")
            << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(company);
    Connection connection;
    if (!openCompanyAtVersion(catalog, connection, options, adminPassword, database, err))
        return 1;

    auto failure = [&](const QString &cause) {
        if (connection.inTransaction())
            connection.rollbackTrans();
        err << QStringLiteral("Não foi possível acrescentar os tipos de transacção do utilizador %1 na empresa %2: %3")
                   .arg(userCode, database, cause.trimmed().isEmpty() ? QStringLiteral("erro desconhecido") : cause)
            << Qt::endl;
        return 1;
    };
    if (!connection.beginTrans())
        return failure(connection.lastError().description());
    connection.clearError();
    const QVariant user =
        connection.scalar(QStringLiteral("SELECT Codigo FROM Utilizador WHERE Codigo = ?"), {userCode});
    if (connection.lastError())
        return failure(connection.lastError().description());
    if (!user.isValid()) {
        connection.rollbackTrans();
        err << QStringLiteral("O utilizador %1 não existe na empresa %2.").arg(userCode, database) << Qt::endl;
        return 1;
    }
    QStringList unknown;
    for (const QString &type : types) {
        connection.clearError();
        const QVariant known = connection.scalar(
            QStringLiteral("SELECT Codigo FROM TarvoComNet_TiposTransaccoes WHERE Codigo = ?"), {type});
        if (connection.lastError())
            return failure(connection.lastError().description());
        if (!known.isValid())
            unknown << type;
    }
    if (!unknown.isEmpty()) {
        connection.rollbackTrans();
        err << QStringLiteral("Tipos de transacção que a empresa %1 não tem: %2")
                   .arg(database, unknown.join(QStringLiteral(", ")))
            << Qt::endl;
        return 1;
    }
    const int added = addSendingRights(connection, userCode, types);
    if (added < 0 || !connection.commitTrans())
        return failure(connection.lastError().description());
    out << QStringLiteral("O utilizador %1 da empresa %2 pode enviar os tipos %3 (%4 acrescentados).")
               .arg(userCode, database, types.join(QStringLiteral(", ")))
               .arg(added)
        << Qt::endl;
    return grantExchangeRole(catalog, connection, userCode, out, err);
}

int AdminCommand::grantSigning(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(
        arguments, {QStringLiteral("server"), QStringLiteral("user-login"), QStringLiteral("login")},
        {QStringLiteral("revoke")});
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const QString userLogin = options.value(QStringLiteral("user-login"));
    if (options.value(QStringLiteral("server")).isEmpty() || userLogin.isEmpty()) {
        err << QStringLiteral("Indique o servidor e o login do utilizador.") << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;
    ServerCatalog catalog;
    if (!openCatalog(catalog, options, adminPassword, err))
        return 1;
    const bool revoke = options.has(QStringLiteral("revoke"));
    bool keeps = false;
    if (!catalog.grantRole(userLogin, ServerCatalog::kPostgresSignerRole, !revoke, &keeps)) {
        err << QStringLiteral("Não foi possível %1 o direito de assinar os documentos ao login %2: %3")
                   .arg(revoke ? QStringLiteral("tirar") : QStringLiteral("dar"), userLogin,
                        catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    if (!keeps)
        out << QStringLiteral("O servidor embebido não guarda direitos: não há nada a dar.") << Qt::endl;
    else if (revoke)
        out << QStringLiteral("O login %1 deixa de assinar os documentos das empresas do servidor.").arg(userLogin)
            << Qt::endl;
    else
        out << QStringLiteral("O login %1 pode assinar os documentos das empresas do servidor.").arg(userLogin)
            << Qt::endl;
    return 0;
}

namespace {

// Set by SIGTERM and SIGINT while run-jobs runs.
std::atomic<bool> g_fimPedido{false};

extern "C" void pedeFim(int)
{
    g_fimPedido = true;
}

// The signal handlers of run-jobs, put back as they were when it ends.
class SinaisDeFim
{
public:
    SinaisDeFim()
    {
        g_fimPedido = false;
        m_term = std::signal(SIGTERM, pedeFim);
        m_int = std::signal(SIGINT, pedeFim);
    }
    ~SinaisDeFim()
    {
        std::signal(SIGTERM, m_term);
        std::signal(SIGINT, m_int);
    }
    SinaisDeFim(const SinaisDeFim &) = delete;
    SinaisDeFim &operator=(const SinaisDeFim &) = delete;

private:
    void (*m_term)(int) = SIG_DFL;
    void (*m_int)(int) = SIG_DFL;
};

// The job commands' server, company and (define-job) name; false with the
// usage written to `err` when one is missing.
bool jobOptions(const Options &options, bool withName, QTextStream &err)
{
    const bool valid = options.error.isEmpty() && !options.value(QStringLiteral("server")).isEmpty()
        && ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(options.value(QStringLiteral("company"))))
        && (!withName || !options.value(QStringLiteral("name")).isEmpty());
    if (!options.error.isEmpty())
        err << options.error << Qt::endl;
    else if (!valid)
        err << (withName ? QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos) e o nome da tarefa.")
                         : QStringLiteral("Indique o servidor e a empresa (4 letras ou algarismos)."))
            << Qt::endl;
    return valid;
}

} // namespace

int AdminCommand::defineJob(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(arguments,
                                         {QStringLiteral("server"), QStringLiteral("company"), QStringLiteral("name"),
                                          QStringLiteral("description"), QStringLiteral("login")},
                                         {});
    if (!jobOptions(options, true, err))
        return 2;
    QString adminPassword;
    if (!readAdminPassword(options, in, adminPassword, err))
        return 2;
    const QString name = options.value(QStringLiteral("name"));
    const QStringList steps = JobRunner::splitSteps(in.readAll());

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(options.value(QStringLiteral("company")));
    Connection connection;
    if (!openCompanyAtVersion(catalog, connection, options, adminPassword, database, err))
        return 1;
    if (!catalog.administers()) {
        err << QStringLiteral("Só um login que administra o servidor pode definir tarefas.") << Qt::endl;
        return 1;
    }
    if (steps.isEmpty()) {
        err << QStringLiteral("A tarefa %1 não tem passos: escreva as instruções na entrada, separadas por linhas só "
                              "com GO.")
                   .arg(name)
            << Qt::endl;
        return 1;
    }
    QString cause;
    const QString description = options.values.contains(QStringLiteral("description"))
        ? options.value(QStringLiteral("description"))
        : QString();
    if (!JobRunner::defineJob(connection, name, steps, description, &cause)) {
        err << QStringLiteral("Não foi possível definir a tarefa %1 na empresa %2: %3").arg(name, database, cause)
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Tarefa %1 definida na empresa %2 com %3 passos.").arg(name, database).arg(steps.size())
        << Qt::endl;
    return 0;
}

int AdminCommand::runJobs(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err)
{
    const Options options = parseOptions(arguments,
                                         {QStringLiteral("server"), QStringLiteral("company"), QStringLiteral("login")},
                                         {QStringLiteral("watch")});
    if (!jobOptions(options, false, err))
        return 2;
    QString password;
    if (!readAdminPassword(options, in, password, err))
        return 2;

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(options.value(QStringLiteral("company")));
    Connection connection;
    if (!openCompanyAtVersion(catalog, connection, options, password, database, err))
        return 1;
    catalog.close();
    // The steps run with a company login's row rights, never more: a login
    // that holds more leaves every request pending.
    if (const QString refused = JobRunner::rightsProblem(connection); !refused.isEmpty()) {
        err << QStringLiteral("Não foi possível executar as tarefas da empresa %1: %2").arg(database, refused)
            << Qt::endl;
        return 1;
    }

    // SIGTERM and SIGINT end the runner after the request in hand, watching
    // or not: the requests not yet begun stay pending for the next runner.
    const bool watch = options.has(QStringLiteral("watch"));
    const SinaisDeFim sinais;
    JobRunner::PassHooks hooks;
    int failed = 0;
    hooks.failed = [&](qint64 id, const QString &job, const QString &cause) {
        ++failed;
        err << QStringLiteral("O pedido %1 da tarefa %2 falhou na empresa %3: %4").arg(id).arg(job, database, cause)
            << Qt::endl;
    };
    hooks.stop = [] { return g_fimPedido.load(); };
    int total = 0;
    QString lastCause;
    for (;;) {
        QString cause;
        const int ran = JobRunner::runPending(connection, &cause, hooks);
        if (ran < 0) {
            // Watching, a failure is written once until it changes, and the
            // connection is opened again for the next look.
            if (cause != lastCause)
                err << QStringLiteral("Não foi possível executar as tarefas da empresa %1: %2").arg(database, cause)
                    << Qt::endl;
            if (!watch)
                return 1;
            lastCause = cause;
            connection.close();
            connection.reopen();
        } else {
            total += ran;
            lastCause.clear();
        }
        if (!watch)
            break;
        if (ran > 0)
            out << QStringLiteral("Pedidos de tarefas executados na empresa %1: %2").arg(database).arg(ran)
                << Qt::endl;
        for (int i = 0; i < 10 && !g_fimPedido; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (g_fimPedido)
            break;
    }
    if (watch)
        return 0;
    // The finished ones are counted; a failed one (named above) makes the
    // run fail.
    out << QStringLiteral("Pedidos de tarefas executados na empresa %1: %2").arg(database).arg(total) << Qt::endl;
    return failed > 0 ? 1 : 0;
}

} // namespace wk
