#include "app/CompanySchema.h"

#include "agency/AgencyTables.h"
#include "certify/CertifyTables.h"
#include "data/DataTables.h"
#include "exchange/ExchangeTables.h"
#include "exchange/TarvoComNet.h"
#include "exchange/handheld/TabelasPDA.h"
#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "pricing/PricingTables.h"
#include "print/PrintTables.h"
#include "print/layout/LayoutsIniciais.h"
#include "provisions/ProvisionsTables.h"
#include "session/SessionTables.h"
#include "startup/StartupTables.h"

namespace wk {

namespace {

std::optional<QList<TableSpec>> &replacedTables()
{
    static std::optional<QList<TableSpec>> tables;
    return tables;
}

} // namespace

QList<TableSpec> CompanySchema::tables()
{
    if (replacedTables())
        return *replacedTables();
    QList<TableSpec> all;
    all += StartupTables::tables();
    all += DataTables::tables();
    all += SessionTables::tables();
    all += LookupTables::tables();
    all += CertifyTables::tables();
    all += PrintTables::tables();
    all += PricingTables::tables();
    all += ExchangeTables::tables();
    all += TabelasPDA::tables();
    all += AgencyTables::tables();
    all += ProvisionsTables::tables();
    return all;
}

QList<ViewSpec> CompanySchema::views()
{
    return LookupTables::views();
}

void CompanySchema::setTables(std::optional<QList<TableSpec>> tables)
{
    replacedTables() = std::move(tables);
}

QList<InitialRow> CompanySchema::initialRows([[maybe_unused]] const QString &companyCode,
                                             const QString &companyName, const QString &year,
                                             const QString &versionText)
{
    // The code names the database itself; no starting row repeats it.
    const QString supervisor = QString::fromLatin1(kSupervisorCode);
    const QString warehouse = QString::fromLatin1(kWarehouseCode);
    const QString currency = QString::fromLatin1(kCurrencyCode);

    // Parameters: the name, the open year and month, the first year, converted,
    // both currencies, and decimals and rounding (to the nearest) for amounts,
    // prices, quantities, cash entries and customer documents.
    QVariantMap parameters{
        {"NomeEmpresa", companyName},
        {"Ano", year},
        {"mes", QStringLiteral("1")},
        {"AnoCalculo", year},
        {"ConverteuNVARCHAR", 1},
        {"cambiodef", currency},
        {"cambioeuro", currency},
    };
    for (const char *decimals : {"casadec", "casadecpreco", "casadecquant", "casadecquantOutUni",
                                 "caidecmergeral", "caidecdescgeral", "caidecivageral", "caidectotalgeral"})
        parameters.insert(QString::fromLatin1(decimals), 2);
    for (const char *rounding : {"caiarremergeral", "caiarredescgeral", "caiarreivageral", "caiarretotalgeral"})
        parameters.insert(QString::fromLatin1(rounding), 1);
    for (const char *amount : {"valor", "iva", "desc", "merlin", "desclin", "ivalin", "mergeral", "descgeral",
                               "ivageral", "totalgeral"}) {
        parameters.insert(QStringLiteral("clidec") + QLatin1String(amount), 2);
        parameters.insert(QStringLiteral("cliarre") + QLatin1String(amount), 1);
    }

    QList<InitialRow> rows{
        {"ParamGeral", parameters},
        {"Actualiza", {{"Versao", versionText}}},
        {"LockCli", {{"Tmp", 0}}},
        {"Utilizador",
         {{"Codigo", supervisor}, {"Login", QString::fromLatin1(kSupervisorLogin)}, {"Password", QStringLiteral("")},
          {"usoTransit", 0}}},
        {"Armazens",
         {{"Codigo", warehouse}, {"Descricao", QStringLiteral("Geral")}, {"linha1", companyName},
          {"Utilizador", supervisor}}},
        {"Localizacao",
         {{"Codigo", QString::fromLatin1(kLocationCode)}, {"Descricao", QStringLiteral("Geral")},
          {"Utilizador", supervisor}}},
        {"UtilConfGeral",
         {{"Utilizador", supervisor}, {"armazem", warehouse}, {"caixa", QString::fromLatin1(kCashBoxCode)}}},
        {"Cambios",
         {{"Codigo", currency}, {"Abreviatura", QString::fromLatin1(kCurrencyAbbreviation)},
          {"Valor", QVariant::fromValue(Money(1))}}},
        // What the agency's forms need to save on a new company: a sales VAT
        // code, a payment method, a postal code, and the customer-document types of the agency's
        // debit documents (one copy, printed with the agency document layout "01", signed after the
        // sequence check, as the certification note they carry says) and of the shipowners'
        // advances, each wherever its code is missing, so that the types the agency configuration
        // names exist.
        {"TabIva",
         {{"Codigo", QStringLiteral("01")}, {"Descricao", QStringLiteral("Taxa Normal")},
          {"Taxa", QVariant::fromValue(Money(23))}, {"CompraVenda", QStringLiteral("V")}}},
        {"PagaComo", {{"Codigo", QStringLiteral("NU")}, {"Descricao", QStringLiteral("Numerário")}}},
        {"TabPostal", {{"Codigo", QStringLiteral("1000-001")}, {"Descricao", QStringLiteral("Lisboa")}}},
        {"TabTipoMov",
         {{"Codigo", QStringLiteral("FA")}, {"Descricao", QStringLiteral("Factura")},
          {"UltNumero", QStringLiteral("00000000")}, {"Modulo", QStringLiteral("CL")},
          {"AfectaCli", QStringLiteral("D+")}, {"AfectaCaixa", QStringLiteral("NA")}, {"Utilizador", supervisor},
          {"ImpDoc", QStringLiteral("01")}, {"Vias", 1}, {"ControloHash", 1}},
         QStringLiteral("TabTipoMov"),
         {{QStringLiteral("Codigo"), QStringLiteral("FA")}}},
        {"TabTipoMov",
         {{"Codigo", QStringLiteral("AD")}, {"Descricao", QStringLiteral("Adiantamento")},
          {"UltNumero", QStringLiteral("00000000")}, {"Modulo", QStringLiteral("CL")},
          {"AfectaCli", QStringLiteral("C+")}, {"AfectaCaixa", QStringLiteral("NA")}, {"Utilizador", supervisor}},
         QStringLiteral("TabTipoMov"),
         {{QStringLiteral("Codigo"), QStringLiteral("AD")}}},
        // The ship-ledger type of the agency documents' entries (printed with the
        // ship-ledger entry layout "02", signed after the sequence check),
        // wherever its code is missing, and the agency configuration naming it
        // with the debit and advance types above.
        {"NavlorTipos",
         {{"Codigo", QStringLiteral("DA")}, {"Descricao", QStringLiteral("Documentos da Agência")},
          {"Afecta", QStringLiteral("R")}, {"AfectaCaixa", QStringLiteral("NA")},
          {"UltNumero", QStringLiteral("00000000")}, {"Papel", QStringLiteral("02")}, {"ControloHash", 1},
          {"Utilizador", supervisor}},
         QStringLiteral("NavlorTipos"),
         {{QStringLiteral("Codigo"), QStringLiteral("DA")}}},
        {"NavlorConfig",
         {{"TabelaIva", QStringLiteral("01")}, {"TipoMovGestao", QStringLiteral("FA")},
          {"TipoMovAdianta", QStringLiteral("AD")}, {"TipoMovAgencia", QStringLiteral("DA")},
          {"Utilizador", supervisor}}},
        // The provisions guides print with the starting guide layout.
        {"GenerosConfig", {{"Margem", QVariant::fromValue(Money(0))}, {"Papel", QStringLiteral("03")}}},
    };

    // The data-exchange transaction types, each wherever its code is missing.
    for (const TarvoComNet::TipoTransaccao &tipo : TarvoComNet::TiposTransaccao()) {
        const QString codigo = QString::fromLatin1(tipo.codigo);
        const QString descricao = QString::fromUtf8(tipo.descricao);
        rows.append({QStringLiteral("TarvoComNet_TiposTransaccoes"),
                     {{QStringLiteral("Codigo"), codigo},
                      {QStringLiteral("DescricaoEnvia"), descricao},
                      {QStringLiteral("DescricaoRecebe"), descricao}},
                     QStringLiteral("TarvoComNet_TiposTransaccoes"),
                     {{QStringLiteral("Codigo"), codigo}}});
    }

    // The starting layouts (the agency document "01", printed for the debit
    // documents above, the ship-ledger entry "02", the provisions guide
    // "03"): a layout and its items go in together wherever its code is
    // missing, also into an existing company, whose own layout of that code
    // stays as it is.
    for (const LayoutsIniciais::Layout &layout : LayoutsIniciais::todos()) {
        const QVariantMap codigo{{QStringLiteral("Codigo"), layout.codigo}};
        rows.append({QStringLiteral("PDocumentos"), layout.documento, QStringLiteral("PDocumentos"), codigo});
        for (const QVariantMap &campo : layout.campos)
            rows.append({QStringLiteral("PCampos"), campo, QStringLiteral("PDocumentos"), codigo});
    }
    return rows;
}

namespace {

const TableSpec *declaredTable(const QList<TableSpec> &tables, const QString &name)
{
    for (const TableSpec &table : tables) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

const ColumnSpec *declaredColumn(const TableSpec &table, const QString &name)
{
    for (const ColumnSpec &column : table.columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

} // namespace

bool CompanySchema::create(Connection &connection, const QList<InitialRow> &rows)
{
    const QList<TableSpec> all = tables();
    const SqlDialect &dialect = connection.dialect();
    if (!connection.beginTrans())
        return false;
    // The cause is a copy: the rollback clears lastError().
    auto fail = [&connection](ErrorInfo cause) {
        connection.rollbackTrans();
        connection.setError(cause);
        return false;
    };

    // The schema is the owner's, with the company logins' row rights.
    if (!dialect.beginSchemaChange(connection))
        return fail(connection.lastError());
    for (const TableSpec &table : all) {
        for (const QString &statement : dialect.createTable(table)) {
            if (!connection.execute(statement))
                return fail(connection.lastError());
        }
    }
    for (const ViewSpec &view : views()) {
        if (!connection.execute(dialect.createView(view)))
            return fail(connection.lastError());
    }
    if (!dialect.grantUserRights(connection, all))
        return fail(connection.lastError());

    for (const InitialRow &row : rows) {
        if (!insertRow(connection, all, row))
            return fail(connection.lastError());
    }
    if (!dialect.endSchemaChange(connection))
        return fail(connection.lastError());
    return connection.commitTrans();
}

std::optional<bool> CompanySchema::keyedRowMissing(Connection &connection, const InitialRow &row)
{
    QStringList tests;
    QVariantList params;
    for (auto it = row.whenMissing.cbegin(); it != row.whenMissing.cend(); ++it) {
        tests << it.key() + QStringLiteral(" = ?");
        params << it.value();
    }
    const QVariant count = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(row.whenMissingFrom, tests.join(QStringLiteral(" AND "))),
        params);
    if (!count.isValid())
        return std::nullopt;
    return count.toLongLong() == 0;
}

bool CompanySchema::insertRow(Connection &connection, const QList<TableSpec> &tables, const InitialRow &row)
{
    // Table and column names go into the statement only as declared, never as
    // the row spells them; the values are bound.
    const TableSpec *table = declaredTable(tables, row.table);
    if (!table) {
        connection.setError(ErrorInfo(ErrorInfo::kProviderNoObject, QStringLiteral("Tabela Inexistente: ") + row.table));
        return false;
    }
    QStringList columns;
    QStringList values;
    QVariantList params;
    bool givesDataSys = false;
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
        const ColumnSpec *column = declaredColumn(*table, it.key());
        if (!column) {
            connection.setError(ErrorInfo(ErrorInfo::kItemNotFound,
                                          QStringLiteral("Campo Inexistente na Tabela ") + table->name + u'.' + it.key()));
            return false;
        }
        columns.append(column->name);
        values.append(QStringLiteral("?"));
        params.append(it.value());
        givesDataSys = givesDataSys || column->name.compare(QLatin1String("DataSys"), Qt::CaseInsensitive) == 0;
    }
    const ColumnSpec *dataSys = declaredColumn(*table, QStringLiteral("DataSys"));
    if (dataSys && !givesDataSys) {
        columns.append(dataSys->name);
        values.append(connection.dialect().currentDateTime());
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table->name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    return connection.execute(sql, params);
}

QString CompanySchema::versionText()
{
    return ProgramInfo::versionText();
}

QString CompanySchema::versionText(int major, int minor, int revision)
{
    return ProgramInfo::versionText(major, minor, revision);
}

} // namespace wk
