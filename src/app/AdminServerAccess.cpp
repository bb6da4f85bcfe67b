/*
 * Takes an administration command from its options to an open company, ending at the first step
 * that fails with the cause in `err`. openCompanyAtVersion() builds on openCompany(), which opens
 * the catalogue, looks the company up in it and then opens the company on a second connection. The
 * catalogue and the connection are the caller's objects, and nothing here closes them on a later
 * failure.
 */
#include "app/AdminServerAccess.h"

#include "app/AdminOptions.h"
#include "app/CompanySchema.h"
#include "app/CompanyUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"

#include <QTextStream>

#include <memory>

namespace wk {

namespace {

// What a company file that is no database is said to be (%1 the database, %2
// the engine's reason).
const QString kNotADatabaseText = QStringLiteral("A empresa %1 existe mas não pode ser lida como base de dados: %2");

} // namespace

bool AdminServerAccess::setUpServer(DatabaseServer &host, const ServerAddress &address, QTextStream &err)
{
    // The ErrorInfo tests true when it holds an error, so this branch is the failure; a server
    // that already exists passes straight through.
    if (const ErrorInfo created = host.setUpIfMissing()) {
        err << QStringLiteral("Não foi possível criar o servidor em %1: %2")
                   .arg(address.folder(), created.description())
            << Qt::endl;
        return false;
    }
    return true;
}

bool AdminServerAccess::openCatalog(ServerCatalog &catalog, const AdminOptions &options, const QString &adminPassword,
                                    QTextStream &err)
{
    const QString server = options.server();
    const ServerAddress address = ServerAddress::parse(server);
    const std::unique_ptr<DatabaseServer> host = DatabaseServer::forAddress(address);
    // A null host means the address fits no kind of server. The host object serves only the set-up
    // and is destroyed on return; the catalogue connects by the server text itself.
    if (!host) {
        err << QStringLiteral("Servidor inválido: %1").arg(server) << Qt::endl;
        return false;
    }
    if (!setUpServer(*host, address, err))
        return false;
    if (!catalog.open(server, options.login(), adminPassword, options.authType())) {
        err << QStringLiteral("Não foi possível ligar ao servidor %1: %2")
                   .arg(server, catalog.lastError().description())
            << Qt::endl;
        return false;
    }
    return true;
}

bool AdminServerAccess::openDatabase(Connection &connection, const AdminOptions &options,
                                     const QString &adminPassword, const QString &database)
{
    return connection.open(options.server(), database, options.login(), adminPassword, options.authType());
}

QString AdminServerAccess::missingCompanyText(const QString &database)
{
    return QStringLiteral("A empresa %1 não existe no servidor.").arg(database);
}

bool AdminServerAccess::findCompany(ServerCatalog &catalog, const QString &database, QTextStream &err)
{
    if (catalog.findDatabase(database))
        return true;
    err << missingCompanyText(database) << Qt::endl;
    return false;
}

// The versions are compared as text, which gives their true order because each part is zero-filled
// to 4 digits: 1.2.0 is "000100020000" and sorts below 1.10.0, "000100100000". Unfilled, "1.10.0"
// would sort below "1.2.0".
bool AdminServerAccess::openWithVersion(Connection &connection, const AdminOptions &options,
                                        const QString &adminPassword, const QString &database,
                                        const QString &openFailure, QString *version, int *order, QTextStream &err)
{
    if (!openDatabase(connection, options, adminPassword, database)) {
        const ErrorInfo &failure = connection.lastError();
        // One arg() call fills whichever text is chosen, so `openFailure` must have places for
        // both %1 and %2. Filling both at once also keeps a "%2" inside the database name from
        // being replaced.
        err << (failure.number() == ErrorInfo::kNotADatabase ? kNotADatabaseText : openFailure)
                   .arg(database, failure.description())
            << Qt::endl;
        return false;
    }
    if (!CompanyUpgrade::storedVersion(connection, version)) {
        err << kNotADatabaseText.arg(database, connection.lastError().description()) << Qt::endl;
        return false;
    }
    // An empty version has to stop here: it would compare below the program's version and pass for
    // an older company.
    if (version->isEmpty()) {
        err << QStringLiteral("A empresa %1 existe mas está incompleta: não tem a versão em Actualiza.").arg(database)
            << Qt::endl;
        return false;
    }
    *order = version->compare(CompanySchema::versionText(), Qt::CaseSensitive);
    return true;
}

bool AdminServerAccess::openCompany(ServerCatalog &catalog, Connection &connection, const AdminOptions &options,
                                    const QString &adminPassword, const QString &database, QString *version,
                                    int *order, QTextStream &err)
{
    // The order of the && matters: the lookup needs the open catalogue, and only a company found
    // there is opened, so a missing one gets its own message and not an open failure.
    return openCatalog(catalog, options, adminPassword, err) && findCompany(catalog, database, err)
        && openWithVersion(connection, options, adminPassword, database,
                           QStringLiteral("Não foi possível abrir a empresa %1: %2"), version, order, err);
}

bool AdminServerAccess::openCompanyAtVersion(ServerCatalog &catalog, Connection &connection,
                                             const AdminOptions &options, const QString &adminPassword,
                                             const QString &database, QTextStream &err)
{
    QString version;
    int order = 0;
    if (!openCompany(catalog, connection, options, adminPassword, database, &version, &order, err))
        return false;
    // Newer companies are refused as well as older ones: for a program at 1.2.0, a company at
    // 1.1.0 gives an order below 0 and one at 1.3.0 an order above 0, and both end here.
    if (order != 0) {
        err << QStringLiteral("A empresa %1 não está na versão do aplicativo (%2): actualize-a com --admin "
                              "upgrade-companies.")
                   .arg(database, version)
            << Qt::endl;
        return false;
    }
    return true;
}

} // namespace wk
