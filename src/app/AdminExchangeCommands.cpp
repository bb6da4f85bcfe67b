/*
 * Connects a company to a data exchange held in a database of its own on the server, and gives
 * users the rights to send through it and to sign documents. createExchange works from the server
 * inwards: exchange database and tables, a login limited to them, a trial opening with that login,
 * then the identity written into the company. grantExchange adds a user's sending types and
 * afterwards the server role that goes with them; it shares addSendingRights with createExchange.
 * grantSigning touches only the server's roles. Options are checked before passwords are read, and
 * passwords are read before the server is opened.
 */
#include "app/AdminExchangeCommands.h"

#include "app/AdminInput.h"
#include "app/AdminOptions.h"
#include "app/AdminServerAccess.h"
#include "app/CompanySchema.h"
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"

#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <tuple>

namespace wk {

namespace {

// What VendedoresTCN keeps of an exchange identity (Orbo::TCN_Rasto): codes of
// 4 characters, server, login and password of 50.
constexpr int kExchangeCodeLength = 4;
// The limit also holds for the exchange password, so a new login's password has between 8 and 50
// characters.
constexpr int kExchangeTextLength = 50;
// Applied only when the exchange login is still to be made; the password of an existing login may
// be shorter.
constexpr int kExchangePasswordMinimum = 8;
// Taken when --exchange-login is absent. It then passes through the same length and name checks as
// a login given on the command line.
const QString kDefaultExchangeLogin = QStringLiteral("TarvoComNet");

// The first of the (value, limit, message) that is longer than its limit;
// empty when all fit.
QString firstTooLong(const QList<std::tuple<QString, int, QString>> &values)
{
    // The limit itself is allowed: with a limit of 4, a code of 4 characters passes and one of 5
    // does not. When several values are too long, the order of the list decides which message is
    // shown.
    for (const auto &[value, limit, message] : values) {
        if (value.size() > limit)
            return message;
    }
    // The caller reads an empty string as "all fit", so no entry of the list may have an empty
    // message.
    return {};
}

// Adds the TarvoComNet_ConfigUtil rows letting `userCode` send `types` (every
// type of TarvoComNet_TiposTransaccoes when empty) where they are missing, in
// the caller's transaction; the number added, or -1.
int addSendingRights(Connection &company, const QString &userCode, QStringList types)
{
    // An empty list means every type, not none. A caller with a list from the user must therefore
    // make sure it is not empty, as grantExchange does. `types` is taken by value so that it can
    // be filled here.
    if (types.isEmpty()) {
        Recordset all;
        // The codes are all read into the list first; the recordset has ended with this block
        // before the first insert runs.
        if (!all.open(company, QStringLiteral("SELECT Codigo FROM TarvoComNet_TiposTransaccoes ORDER BY Codigo")))
            return -1;
        for (; !all.isEOF(); all.moveNext())
            types << all.text(QStringLiteral("Codigo"));
    }
    int added = 0;
    for (const QString &type : types) {
        qint64 rows = 0;
        // The test and the insert are one statement, so a right already there is neither doubled
        // nor an error. The four markers are filled by position, which is why user and type are
        // passed twice: once to insert, once to look for.
        if (!company.execute(QStringLiteral("INSERT INTO TarvoComNet_ConfigUtil (Utilizador, TipoTransaccao) "
                                            "SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM TarvoComNet_ConfigUtil "
                                            "WHERE Utilizador = ? AND TipoTransaccao = ?)"),
                             {userCode, type, userCode, type}, &rows))
            return -1;
        // `rows` is 1 for a right that was added and 0 for one already there. A user who has 0001
        // and is given 0001 and 0002 yields 0 + 1 = 1.
        added += int(rows);
    }
    return added;
}

// Writes the company's exchange identity into the first row of
// TarvoComNet_Config (made when there is none) and lets "01" send every
// type, in one transaction; the cause of a failure.
QString writeExchangeConfig(Connection &company, const QVariantList &identity, int *added)
{
    // The cause is read before the rollback, which could replace the connection's last error. It
    // is never returned blank, because an empty string is this function's sign of success.
    auto failed = [&]() {
        const QString cause = company.lastError().description();
        if (company.inTransaction())
            company.rollbackTrans();
        return cause.trimmed().isEmpty() ? QStringLiteral("erro desconhecido") : cause;
    };
    if (!company.beginTrans())
        return failed();
    // Stays invalid when the table has no row; that alone decides below between UPDATE and INSERT.
    QVariant first;
    {
        Recordset config;
        // Ordering by NumRegisto makes the choice of row stable: if there are several, the one
        // with the lowest number is rewritten each time and the others are not touched.
        if (!config.open(company, QStringLiteral("SELECT NumRegisto FROM TarvoComNet_Config ORDER BY NumRegisto")))
            return failed();
        if (!config.isEOF())
            first = config.value(0);
    }
    // `identity` must hold its six values in the order of the columns: code, taxpayer, head
    // office, server, login, scrambled password. The UPDATE has a seventh marker for NumRegisto,
    // which is why the row's number is appended at the end. Changing the order in either statement
    // means changing the caller too.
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
    // A count of 0 is good: every right was there already. A negative count or a refused commit
    // rolls back the identity as well, so the company does not keep one without the other.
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
    // Writes the message and gives the exit code, so each caller can return it directly.
    const auto refuse = [&](const QString &login, const QString &cause) {
        err << QStringLiteral("Não foi possível dar ao login %1 o direito de ler a password da troca de dados: %2")
                   .arg(login, cause)
            << Qt::endl;
        return 1;
    };
    // An invalid value from scalar() can mean no row or a failed query, and only lastError tells
    // them apart. It is cleared first so that an older error is not taken for one of this query.
    company.clearError();
    // A user without a row and one without a login both end as an empty text here, and are treated
    // alike below.
    const QString login =
        company.scalar(QStringLiteral("SELECT Login FROM Utilizador WHERE Codigo = ?"), {userCode}).toString().trimmed();
    if (company.lastError())
        return refuse(login, company.lastError().description());
    // Set by grantRole to tell whether the server keeps rights at all. When it does not, the call
    // succeeds without a message, since nothing was granted.
    bool keeps = false;
    // With an empty login the condition stops there and the server is not asked to grant anything.
    if (!login.isEmpty() && catalog.grantRole(login, ServerCatalog::kPostgresExchangeRole, true, &keeps)) {
        if (keeps)
            out << QStringLiteral("O login %1 pode ler a password da troca de dados.").arg(login) << Qt::endl;
        return 0;
    }
    // Kept before loginExists is called, because that call works on the same catalog and could
    // replace the error of the refused grant.
    const ErrorInfo refused = catalog.lastError();
    // The login counts as absent only when the lookup said no and had no error itself. If the
    // lookup failed too, nothing is known about the login, and the command reports the grant's own
    // error instead.
    if (login.isEmpty() || (!catalog.loginExists(login) && !catalog.lastError())) {
        out << QStringLiteral("O utilizador %1 não tem um login do servidor: não lê a password da troca de dados.")
                   .arg(userCode)
            << Qt::endl;
        // Not a failure: the user's sending rights are already stored, and there is no login to
        // which the role could be given.
        return 0;
    }
    return refuse(login, refused.description());
}

} // namespace

// The steps span two databases and the server's logins, so no one transaction holds them. On
// failure only a login made in this run is removed; the exchange database and its tables stay, and
// a repeated run finds them and goes on. The company's rows are written after everything they
// point to has been tried.
int AdminExchangeCommands::createExchange(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                          QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(
        arguments,
        {QStringLiteral("server"), QStringLiteral("company"), QStringLiteral("code"), QStringLiteral("taxpayer"),
         QStringLiteral("head-office"), QStringLiteral("exchange-login"), QStringLiteral("login")});
    if (options.refused(err))
        return 2;
    const QString server = options.server();
    const QString company = options.value(QStringLiteral("company"));
    const QString code = options.value(QStringLiteral("code"));
    const QString taxpayer = options.value(QStringLiteral("taxpayer"));
    const QString headOffice = options.value(QStringLiteral("head-office"));
    QString exchangeLogin = options.value(QStringLiteral("exchange-login"));
    if (exchangeLogin.isEmpty())
        exchangeLogin = kDefaultExchangeLogin;
    // Taxpayer and head office are not demanded; when left out they are stored as empty texts.
    if (server.isEmpty() || code.isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(company))) {
        err << QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos) e o código da empresa na "
                              "TarvoComNet (até 4 caracteres).")
            << Qt::endl;
        return 2;
    }
    // The server's name and the login are measured because they are stored in the company as part
    // of its identity, not only used to connect.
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
    // The length was checked just above, so the pattern only has to look at the kind of
    // characters: A1 passes, A-1 does not.
    if (!QRegularExpression(QStringLiteral("^[0-9A-Za-z]+$")).match(code).hasMatch()) {
        err << QStringLiteral("O código na TarvoComNet só pode ter letras e algarismos (até 4).") << Qt::endl;
        return 2;
    }
    // The rule for names comes from EmbeddedServer but is applied whatever the server is, so one
    // login name is valid for both kinds.
    if (!EmbeddedServer::isValidLoginName(exchangeLogin)) {
        err << QStringLiteral("Utilizador da TarvoComNet inválido: %1").arg(exchangeLogin) << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;
    // The second line of the input, or the first when --login is absent. The prompt text names the
    // login so that a failed read tells which password was wanted.
    QString exchangePassword;
    if (!AdminInput::readPassword(in, QStringLiteral("A password do utilizador %1 da TarvoComNet").arg(exchangeLogin),
                      exchangePassword, err))
        return 2;
    if (exchangePassword.isEmpty()) {
        err << QStringLiteral("Indique a password do utilizador %1 da TarvoComNet.").arg(exchangeLogin) << Qt::endl;
        return 2;
    }
    // Measured on the password as typed; scrambling keeps one byte for each character, so the
    // stored form is no longer than this.
    if (exchangePassword.size() > kExchangeTextLength) {
        err << QStringLiteral("A password do utilizador %1 da TarvoComNet tem mais de 50 caracteres.").arg(exchangeLogin)
            << Qt::endl;
        return 2;
    }
    // The company keeps the password scrambled a byte a character: it must
    // come back as it was, and hold no character the scramble makes a zero.
    const QString scrambled = EDiv::instance().Encrypt(exchangePassword);
    // Decrypting at once proves that the stored form gives the password back. Without this test a
    // password with characters lost in the scramble would be accepted here, and the company would
    // later try to connect with a different one.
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
    // The company is opened before anything is made on the server, so a wrong code or an
    // unsuitable version ends the command without leaving an exchange database or login behind.
    if (!AdminServerAccess::openCompanyAtVersion(catalog, companyConnection, options, adminPassword, database, err))
        return 1;
    // A login made here needs a password of at least 8 characters; one that
    // exists keeps its own, which the password given must open (below).
    if (exchangePassword.size() < kExchangePasswordMinimum && !catalog.loginExists(exchangeLogin)) {
        // A usage error that only the server can reveal, since it depends on whether the login
        // exists. A password of 6 characters passes for an existing login and is refused for a new
        // one. The length is tested first, so the server is asked only about short passwords.
        err << QStringLiteral("A password de um utilizador novo da TarvoComNet tem de ter pelo menos %1 caracteres.")
                   .arg(kExchangePasswordMinimum)
            << Qt::endl;
        return 2;
    }

    // The exchange database, and the tables it lacks.
    const QString exchange = ServerCatalog::exchangeDatabaseName();
    // Remembered for the closing message. It does not lead to a removal: the exchange database is
    // kept even if a later step fails.
    const bool databaseExisted = catalog.findDatabase(exchange);
    if (!databaseExisted && !catalog.createDatabase(exchange)) {
        err << QStringLiteral("Não foi possível criar a base de dados %1: %2")
                   .arg(exchange, catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    {
        Connection exchangeConnection;
        // The tables are prepared whether the database is new or old, so one left half-made by an
        // earlier run is completed.
        if (!AdminServerAccess::openDatabase(exchangeConnection, options, adminPassword, exchange)
            || !ServerCatalog::prepareTables(exchangeConnection, ExchangeDatabaseTables::tables())) {
            err << QStringLiteral("Não foi possível criar as tabelas da base de dados %1: %2")
                       .arg(exchange, exchangeConnection.lastError().description())
                << Qt::endl;
            return 1;
        }
    }

    // Becomes true only if the login was made by this call. An existing one also counts as
    // success, and then `undoLogin` must leave it alone.
    bool loginMade = false;
    if (!catalog.createLimitedLogin(exchangeLogin, exchangePassword, exchange, ExchangeDatabaseTables::loginRights(),
                                    &loginMade)) {
        err << QStringLiteral("Não foi possível criar o utilizador %1 da TarvoComNet: %2")
                   .arg(exchangeLogin, catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    // Does nothing for a login that existed before, since another company may already be connected
    // with it.
    auto undoLogin = [&]() {
        if (loginMade && !catalog.dropLogin(exchangeLogin))
            err << QStringLiteral("Não foi possível remover o utilizador %1 da TarvoComNet: %2")
                       .arg(exchangeLogin, catalog.lastError().description())
                << Qt::endl;
    };
    {
        Connection probe;
        // Opens the exchange as the company will: with the exchange login and the password given.
        // For an existing login this is the test that catches a wrong password before it is
        // written into the company. "SQL" asks for a login with password, not the operating-system
        // account.
        if (!probe.open(server, exchange, exchangeLogin, exchangePassword, QStringLiteral("SQL"))) {
            err << QStringLiteral("A password indicada não abre a base de dados %1 com o utilizador %2: %3")
                       .arg(exchange, exchangeLogin, probe.lastError().description())
                << Qt::endl;
            undoLogin();
            return 1;
        }
    }

    int added = 0;
    // The values stand in the column order that writeExchangeConfig expects. The last one is the
    // scrambled password; the plain one is not stored in the company.
    const QString cause = writeExchangeConfig(companyConnection,
                                              {code, taxpayer, headOffice, server, exchangeLogin, scrambled}, &added);
    // Closed on success and failure alike; the cause is already held in its own string and does
    // not need the connection.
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
    // The number counts only the types that were missing: on a second run with nothing new it is
    // 0, although the user may send all of them.
    out << QStringLiteral("Empresa %1 ligada à TarvoComNet com o código %2; o utilizador %3 pode enviar todos os "
                          "tipos de transacção (%4 acrescentados).")
               .arg(database, code, QString::fromLatin1(CompanySchema::kSupervisorCode))
               .arg(added)
        << Qt::endl;

    // The identity kept in the server's program database, which the
    // company utilities put back after a re-attach.
    if (!options.sqlLogin()) {
        // The call below needs a login and its password, which the operating-system account does
        // not supply. Leaving the step out is told to the user but is no failure.
        out << QStringLiteral("Sem --login, a identificação da empresa na TarvoComNet não foi guardada em "
                              "VendedoresTCN.")
            << Qt::endl;
        return 0;
    }
    try {
        // Comes after the commit on purpose: only the server, the administering login and the
        // company's code are passed, not the identity, which by then stands in the company. Unlike
        // the other calls it reports a failure by throwing.
        Orbo::instance().TCN_Rasto(true, server, options.login(), adminPassword, QString(), company);
    } catch (const DatabaseError &error) {
        err << QStringLiteral("Não foi possível guardar a identificação da empresa %1 em VendedoresTCN: %2")
                   .arg(database, error.error().description())
            << Qt::endl;
        // The exit code is 1, but nothing is undone: the company is connected and only the kept
        // copy of its identity is missing.
        return 1;
    }
    return 0;
}

// Checks the user and every type inside the same transaction that adds the rights, so either all
// the types asked for are allowed afterwards or nothing has changed. The server role is given
// after that transaction and apart from it.
int AdminExchangeCommands::grantExchange(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                         QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(arguments,
                                                     {QStringLiteral("server"), QStringLiteral("company"),
                                                      QStringLiteral("user-code"), QStringLiteral("types"),
                                                      QStringLiteral("login")});
    if (options.refused(err))
        return 2;
    const QString company = options.value(QStringLiteral("company"));
    const QString userCode = options.value(QStringLiteral("user-code"));
    // Commas and white space both separate, in any number, and repeats are dropped: "0101,
    // 0102,,0101" gives 0101 and 0102.
    QStringList types;
    for (const QString &type :
         options.value(QStringLiteral("types")).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        if (!types.contains(type))
            types << type;
    }
    static const QRegularExpression typeCode(QStringLiteral("^\\d{4}$"));
    // The test for an empty list is essential: all_of is true for no elements, and
    // addSendingRights would take an empty list as every type, giving the user far more than was
    // asked.
    const bool typesValid =
        !types.isEmpty() && std::all_of(types.cbegin(), types.cend(), [](const QString &t) {
            return typeCode.match(t).hasMatch();
        });
    if (options.server().isEmpty()
        || !ServerCatalog::isCompanyDatabaseName(ServerCatalog::companyDatabaseName(company))
        || !QRegularExpression(QStringLiteral("^[0-9A-Za-z]{2}$")).match(userCode).hasMatch() || !typesValid) {
        err << QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos), o código do utilizador (2 "
                              "letras ou algarismos) e os tipos de transacção (4 algarismos, separados por vírgulas).")
            << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;

    ServerCatalog catalog;
    const QString database = ServerCatalog::companyDatabaseName(company);
    Connection connection;
    if (!AdminServerAccess::openCompanyAtVersion(catalog, connection, options, adminPassword, database, err))
        return 1;

    // Serves every database failure from here on, including a beginTrans that did not start; hence
    // the test before the rollback.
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
    // Cleared so that an error seen after the query belongs to the query. Without it "no such
    // user" and "query failed" could not be told apart.
    connection.clearError();
    const QVariant user =
        connection.scalar(QStringLiteral("SELECT Codigo FROM Utilizador WHERE Codigo = ?"), {userCode});
    if (connection.lastError())
        return failure(connection.lastError().description());
    // No value and no error means the user does not exist. Nothing has been written, so the
    // rollback only ends the transaction.
    if (!user.isValid()) {
        connection.rollbackTrans();
        err << QStringLiteral("O utilizador %1 não existe na empresa %2.").arg(userCode, database) << Qt::endl;
        return 1;
    }
    // The loop goes through all the types before deciding, so the message names every unknown one:
    // with 0101 known and 0998 and 0999 not, both of the latter are listed.
    QStringList unknown;
    for (const QString &type : types) {
        // Cleared for each type, as the check after the query looks only at the last error.
        connection.clearError();
        const QVariant known = connection.scalar(
            QStringLiteral("SELECT Codigo FROM TarvoComNet_TiposTransaccoes WHERE Codigo = ?"), {type});
        if (connection.lastError())
            return failure(connection.lastError().description());
        if (!known.isValid())
            unknown << type;
    }
    // One unknown type refuses the whole request; the known ones are not added either.
    if (!unknown.isEmpty()) {
        connection.rollbackTrans();
        err << QStringLiteral("Tipos de transacção que a empresa %1 não tem: %2")
                   .arg(database, unknown.join(QStringLiteral(", ")))
            << Qt::endl;
        return 1;
    }
    const int added = addSendingRights(connection, userCode, types);
    // 0 is a success, meaning the user had all these types before. The commit is tried only when
    // no insert failed.
    if (added < 0 || !connection.commitTrans())
        return failure(connection.lastError().description());
    out << QStringLiteral("O utilizador %1 da empresa %2 pode enviar os tipos %3 (%4 acrescentados).")
               .arg(userCode, database, types.join(QStringLiteral(", ")))
               .arg(added)
        << Qt::endl;
    // The sending rights are already committed here. If the role is refused the command returns 1,
    // but those rights stay; repeating the command adds nothing twice and tries the role again.
    return grantExchangeRole(catalog, connection, userCode, out, err);
}

// The right belongs to a server login and holds for the server's companies as a whole, so there is
// no --company option and only the catalog is opened.
int AdminExchangeCommands::grantSigning(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                        QTextStream &err)
{
    const AdminOptions options = AdminOptions::parse(
        arguments, {QStringLiteral("server"), QStringLiteral("user-login"), QStringLiteral("login")},
        {QStringLiteral("revoke")});
    if (options.refused(err))
        return 2;
    const QString userLogin = options.value(QStringLiteral("user-login"));
    if (options.server().isEmpty() || userLogin.isEmpty()) {
        err << QStringLiteral("Indique o servidor e o login do utilizador.") << Qt::endl;
        return 2;
    }
    QString adminPassword;
    if (!AdminInput::readAdminPassword(options, in, adminPassword, err))
        return 2;
    ServerCatalog catalog;
    if (!AdminServerAccess::openCatalog(catalog, options, adminPassword, err))
        return 1;
    // One command both gives and takes: the flag is passed to grantRole inverted, true to grant
    // and false to revoke, and it also picks the word in the messages.
    const bool revoke = options.has(QStringLiteral("revoke"));
    bool keeps = false;
    if (!catalog.grantRole(userLogin, ServerCatalog::kPostgresSignerRole, !revoke, &keeps)) {
        err << QStringLiteral("Não foi possível %1 o direito de assinar os documentos ao login %2: %3")
                   .arg(revoke ? QStringLiteral("tirar") : QStringLiteral("dar"), userLogin,
                        catalog.lastError().description())
            << Qt::endl;
        return 1;
    }
    // Looked at only after the call succeeded: on a server that keeps no rights this is neither a
    // grant nor a failure, so the user is told and the exit code is 0.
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

} // namespace wk
