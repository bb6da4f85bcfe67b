/*
 * Builds whole company databases once and hands out copies, so that tests skip the slow creation.
 * digest() hashes the declarations into a name; copyEmbedded() and createPostgres() look for a
 * template of that name, make it under a lock when it is absent, and then copy or clone it. Both
 * makers fill the database under a temporary place or name through fillTemplate() and rename it
 * last, so the final name stands for a finished template. Failures travel back as false with a
 * text in `error`.
 */
#include "support/CompanyTemplate.h"

#include "app/CompanySchema.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace wk {

namespace {

// What CompanyTestEnv gives CompanySchema: no starting row repeats the code.
QList<InitialRow> templateRows()
{
    // The same rows feed digest() and fillTemplate(), so a change here also changes the template's
    // name and an old template is not reused.
    return CompanySchema::initialRows(QStringLiteral("T001"), QStringLiteral("Agência Teste"),
                                      QStringLiteral("2026"), ProgramInfo::versionText());
}

// The type's name goes in front so that equal texts of different types hash differently: the
// number 1 gives "int:1", the string gives "QString:1".
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.metaType() == QMetaType::fromType<Money>())
        return QStringLiteral("Money:") + value.value<Money>().toString();
    return QString::fromLatin1(value.metaType().name()) + QLatin1Char(':') + value.toString();
}

QString templateFolder()
{
    QString folder = qEnvironmentVariable("WK_TEST_TEMPLATE_DIR");
    // The user id keeps accounts apart: user 1000 gets "wk-test-templates-1000" under the
    // temporary folder.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/wk-test-templates-%1").arg(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Answers false in every case, so callers can write `return fail(...)`; `error` may be null.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Makes every table and starting row in the empty database, and closes it.
bool fillTemplate(const QString &server, const QString &database, const QString &login, const QString &password,
                  QString *error)
{
    Connection company;
    if (!company.open(server, database, login, password))
        return fail(error, company.lastError().description());
    if (!CompanySchema::create(company, templateRows()))
        return fail(error, QStringLiteral("company template: ") + company.lastError().description());
    // Closed before the caller moves or renames the database: SQLite folds its write-ahead log
    // into the main file when the last connection closes, and PostgreSQL refuses to rename a
    // database that has sessions.
    company.close();
    return true;
}

// Makes the embedded template file `target` through the embedded server's own
// creation path, in a server folder beside it, then moves it into place.
bool makeEmbeddedTemplate(const QString &folder, const QString &target, QString *error)
{
    // Made inside the template folder so that the final rename stays on one file system.
    // QTemporaryDir removes it with whatever is left in it on every return.
    QTemporaryDir work(folder + QStringLiteral("/build-XXXXXX"));
    if (!work.isValid())
        return fail(error, QStringLiteral("no folder for the company template"));
    const QString serverFolder = work.path() + QStringLiteral("/servidor");
    const QString database = QStringLiteral("KelmGestT001");
    const QString login = QStringLiteral("wkadmin");
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    EmbeddedServer server(serverFolder);
    ErrorInfo e = server.createLogin(login, password, true);
    // An ErrorInfo tests true when it holds an error, so the database is made only once the login
    // exists.
    if (!e)
        e = server.createDatabase(database);
    if (e)
        return fail(error, QStringLiteral("embedded server: ") + e.description());
    if (!fillTemplate(serverFolder, database, login, password, error))
        return false;
    const QString made = server.databasePath(database);
    // A "-wal" file still there could hold pages not yet in the main file, and moving the main
    // file alone would lose them.
    if (made.isEmpty() || QFileInfo::exists(made + QStringLiteral("-wal")))
        return fail(error, QStringLiteral("the company template was not closed cleanly"));
    // QFile::rename does not overwrite, which fits here: the caller has checked under the lock
    // that the target is absent.
    if (!QFile::rename(made, target))
        return fail(error, QStringLiteral("cannot move the company template to ") + target);
    return true;
}

bool run(Connection &connection, const QString &statement, QString *error)
{
    if (connection.execute(statement))
        return true;
    return fail(error, statement + QStringLiteral(": ") + connection.lastError().description());
}

bool postgresDatabaseExists(Connection &maintenance, const QString &name)
{
    return maintenance.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid();
}

// Makes the PostgreSQL template `name` through the catalogue's own creation
// path under another name, then renames it: a template that exists is whole.
bool makePostgresTemplate(Connection &maintenance, const QString &server, const QString &adminLogin,
                          const QString &adminPassword, const QString &name, QString *error)
{
    const QString building = name + QStringLiteral("_b");
    // A run that stopped halfway may have left this database behind. The caller's advisory lock
    // keeps another process from building under the same name meanwhile.
    if (!run(maintenance, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building), error))
        return false;
    {
        ServerCatalog catalog;
        if (!catalog.open(server, adminLogin, adminPassword))
            return fail(error, catalog.lastError().description());
        if (!catalog.createDatabase(building))
            return fail(error, QStringLiteral("company template: ") + catalog.lastError().description());
    }
    if (!fillTemplate(server, building, adminLogin, adminPassword, error))
        return false;
    // The template's last session may still be ending on the server.
    for (int attempt = 0;; ++attempt) {
        // The rename is tried up to 101 times with 50 ms between tries, so it gives up after about
        // five seconds of waiting.
        if (maintenance.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name)))
            return true;
        if (attempt == 100)
            return fail(error, QStringLiteral("company template: ") + maintenance.lastError().description());
        QThread::msleep(50);
    }
}

} // namespace

QString CompanyTemplate::digest(const SqlDialect &dialect)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](const QString &text) {
        hash.addData(text.toUtf8());
        // The newline ends each text, so that "ab" then "c" does not hash like "a" then "bc".
        hash.addData(QByteArrayView("\n", 1));
    };
    add(dialect.engineName());
    add(ProgramInfo::versionText());
    for (const TableSpec &table : CompanySchema::tables()) {
        for (const QString &statement : dialect.createTable(table))
            add(statement);
    }
    for (const ViewSpec &view : CompanySchema::views())
        add(dialect.createView(view));
    for (const InitialRow &row : templateRows()) {
        add(row.table);
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
            add(it.key() + QLatin1Char('=') + valueText(it.value()));
    }
    // Keeps 20 of the 64 hex digits, 80 bits, which leaves database names built on it short.
    return QString::fromLatin1(hash.result().toHex().left(20));
}

bool CompanyTemplate::copyEmbedded(const QString &digest, const QString &databaseFile, QString *error)
{
    const QString folder = templateFolder();
    const QString name = QStringLiteral("company-") + digest;
    const QString target = folder + QLatin1Char('/') + name + EmbeddedServer::kDatabaseSuffix;
    // Checked first without the lock, so that the usual case costs no waiting, and again under it,
    // because another process may have made the template in the meantime.
    if (!QFileInfo::exists(target)) {
        QLockFile lock(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
        lock.setStaleLockTime(0); // stale only when its process is gone
        if (!lock.lock())
            return fail(error, QStringLiteral("cannot lock the company template"));
        if (!QFileInfo::exists(target) && !makeEmbeddedTemplate(folder, target, error))
            return false;
    }
    // QFile::copy refuses to overwrite, so the old file has to go first. A removal that fails
    // shows up as a failed copy.
    QFile::remove(databaseFile);
    if (!QFile::copy(target, databaseFile))
        return fail(error, QStringLiteral("cannot copy the company template to ") + databaseFile);
    if (!QFile::setPermissions(databaseFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(error, QStringLiteral("cannot narrow ") + databaseFile);
    return true;
}

bool CompanyTemplate::createPostgres(const QString &digest, const QString &server, const QString &adminLogin,
                                     const QString &adminPassword, const QString &code, QString *error)
{
    // Lower-case letters, digits and underscores only, so PostgreSQL's folding of unquoted names
    // leaves it equal to the datname looked up. It has 28 characters, 30 with "_b", well under the
    // limit of 63.
    const QString name = QStringLiteral("wkt_tpl_") + digest;
    Connection maintenance;
    if (!maintenance.open(server, QStringLiteral("postgres"), adminLogin, adminPassword))
        return fail(error, maintenance.lastError().description());
    if (!postgresDatabaseExists(maintenance, name)) {
        // One process makes it; the others wait for the lock and find it made.
        const QString key = QString::number(qHash(name) & 0x3fffffff);
        // The two-key form takes 32-bit integers, so the hash is masked to 30 bits, at most
        // 1073741823. Names that happen to share a key merely wait for each other. The lock
        // belongs to the session and also ends with its connection.
        if (!run(maintenance, QStringLiteral("SELECT pg_advisory_lock(742102, %1)").arg(key), error))
            return false;
        // Looks again once the lock is held: a process that had to wait usually finds the template
        // made and skips the build.
        const bool made = postgresDatabaseExists(maintenance, name)
            || makePostgresTemplate(maintenance, server, adminLogin, adminPassword, name, error);
        maintenance.execute(QStringLiteral("SELECT pg_advisory_unlock(742102, %1)").arg(key));
        if (!made)
            return false;
    }
    // As the catalogue makes a company: owned by the owner's role; the
    // template's objects, their rights and the default rights come along.
    const QString database = ServerAddress::postgresDatabaseName(ServerCatalog::companyDatabaseName(code));
    // Run from the "postgres" database, since PostgreSQL does not clone a template that other
    // sessions are connected to. An existing database of that name makes the statement fail; it is
    // not replaced.
    return run(maintenance,
               QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 OWNER %3")
                   .arg(database, name, ServerCatalog::kPostgresOwnerRole),
               error);
}

} // namespace wk
