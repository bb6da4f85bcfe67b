// Orbo: company-database maintenance (detach, the data-exchange identity
// kept in the server's program database).
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "data/MasterTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QCoreApplication>

namespace wk {

namespace {

// Both connections give up on a server that does not answer: a connection
// that waits for ever would hang the window.
constexpr int kCommandTimeout = 15;
constexpr int kConnectionTimeout = 15;

// TarvoComNet_Config's columns and their counterparts in VendedoresTCN.
struct Counterpart
{
    const char *company;
    const char *master;
};
constexpr Counterpart kCounterparts[] = {
    {"Codigo", "TCN"},     {"CodigoSEDE", "TCN_Sede"}, {"Servidor", "Server"},
    {"Login", "Login"},    {"Password", "Password"},
};

[[noreturn]] void raise(const Connection &connection)
{
    throw DatabaseError(connection.lastError() ? connection.lastError() : ErrorInfo::objectClosed());
}

// VendedoresTCN is made when missing; a table made before its late columns
// gets them.
void prepareMaster(Connection &master)
{
    const TableSpec table = MasterTables::vendedoresTCN();
    if (!ServerCatalog::tableExists(master, table.name)) {
        if (master.lastError())
            raise(master);
        // Made as the schema's owner, with the company logins' row rights:
        // only a login that administers the server makes it.
        QStringList made;
        if (!ServerCatalog::prepareTables(master, {table}, &made)) {
            // Another workstation may make it at the same moment.
            const ErrorInfo refused = master.lastError();
            if (!ServerCatalog::tableExists(master, table.name)) {
                master.setError(refused);
                raise(master);
            }
        }
        if (!made.isEmpty())
            return;
    }
    for (const QString &name : MasterTables::vendedoresTCNLateColumns()) {
        if (ServerCatalog::columnExists(master, table.name, name))
            continue;
        if (master.lastError())
            raise(master);
        for (const ColumnSpec &column : table.columns) {
            if (column.name == name && !ServerCatalog::addColumn(master, table.name, column)
                && !ServerCatalog::columnExists(master, table.name, name))
                raise(master);
        }
    }
}

void save(Connection &company, Connection &master, const QString &code)
{
    Recordset config;
    if (!config.open(company, QStringLiteral("SELECT Codigo, CodigoSEDE, Servidor, Login, Password"
                                             " FROM TarvoComNet_Config ORDER BY NumRegisto")))
        throw DatabaseError::of(config, company);
    if (config.isEOF())
        return;
    QVariantList values;
    QList<std::pair<QString, QString>> texts;
    for (const Counterpart &c : kCounterparts) {
        values << config.value(QLatin1String(c.company));
        texts.append({QLatin1String(c.master), config.text(QLatin1String(c.company))});
    }
    config.close();
    if (const ColumnSpec *tooLong = MasterTables::vendedoresTCN().overlong(texts))
        throw DatabaseError(ErrorInfo(ErrorInfo::kProviderSyntax,
                                      QStringLiteral("value too long for column \"%1\" of VendedoresTCN (%2)")
                                          .arg(tooLong->name)
                                          .arg(tooLong->length),
                                      QStringLiteral("TCN_Rasto")));

    qint64 changed = 0;
    if (!master.execute(QStringLiteral("UPDATE VendedoresTCN SET TCN = ?, TCN_Sede = ?, Server = ?, Login = ?,"
                                       " Password = ? WHERE CodigoEmpresa = ?"),
                        values + QVariantList{code}, &changed))
        raise(master);
    if (changed > 0)
        return;
    if (!master.execute(QStringLiteral("INSERT INTO VendedoresTCN (CodigoEmpresa, TCN, TCN_Sede, Server, Login,"
                                       " Password) VALUES (?, ?, ?, ?, ?, ?)"),
                        QVariantList{code} + values))
        raise(master);
}

void restore(Connection &company, Connection &master, const QString &code)
{
    Recordset kept;
    if (!kept.open(master, QStringLiteral("SELECT TCN, TCN_Sede, Server, Login, Password FROM VendedoresTCN"
                                          " WHERE CodigoEmpresa = ? ORDER BY NumRegisto"),
                   {code}))
        throw DatabaseError::of(kept, master);
    if (kept.isEOF())
        return;
    QVariantList values;
    for (const Counterpart &c : kCounterparts)
        values << kept.value(QLatin1String(c.master));
    kept.close();

    Recordset config;
    if (!config.open(company, QStringLiteral("SELECT NumRegisto FROM TarvoComNet_Config ORDER BY NumRegisto")))
        throw DatabaseError::of(config, company);
    if (config.isEOF())
        return;
    const QVariant first = config.value(0);
    config.close();
    if (!company.execute(QStringLiteral("UPDATE TarvoComNet_Config SET Codigo = ?, CodigoSEDE = ?, Servidor = ?,"
                                        " Login = ?, Password = ? WHERE NumRegisto = ?"),
                         values + QVariantList{first}))
        raise(company);
}

} // namespace

bool Orbo::Sp_Detach_Db(ServerCatalog &connYY, const QString &strEmpresa)
{
    return connYY.detachDatabase(strEmpresa);
}

QVariant Orbo::TCN_Rasto(bool blnGravarNoMaster, const QString &strServerr, const QString &strLogiin,
                         const QString &strPassW_Decript, const QString &strPassW_Encript,
                         const QString &strCodigoEmprisa)
{
    // Always SQL authentication; each open failure shows the error box. A
    // failure past the opens is thrown (DatabaseError) to the caller, the
    // connections released on the way out.
    const QString masterDatabase = ServerCatalog::programDatabaseName(strServerr);
    const auto openOn = [&](std::shared_ptr<Connection> &conn, const QString &database) {
        QString plain = strPassW_Decript;
        QString type = QStringLiteral("SQL");
        return Abre_Connexao(conn, strServerr, database, strLogiin, plain, strPassW_Encript, type, kCommandTimeout,
                             kConnectionTimeout);
    };

    std::shared_ptr<Connection> company;
    std::shared_ptr<Connection> master;
    if (openOn(company, ServerCatalog::companyDatabaseName(strCodigoEmprisa)) && openOn(master, masterDatabase)) {
        prepareMaster(*master);
        if (blnGravarNoMaster)
            save(*company, *master, strCodigoEmprisa);
        else
            restore(*company, *master, strCodigoEmprisa);
    }

    // Release the company database, give the server a moment, and make sure
    // the program database answers once more.
    QCoreApplication::processEvents();
    Fecha_Conneccao(company);
    Fecha_Conneccao(master);
    EDiv::Espera(2);
    if (openOn(master, masterDatabase))
        Fecha_Conneccao(master);
    return {};
}

} // namespace wk
