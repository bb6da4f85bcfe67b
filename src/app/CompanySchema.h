#pragma once

#include "app/InitialRow.h"
#include "platform/TableSpec.h"
#include "platform/ViewSpec.h"

#include <QList>
#include <QString>

#include <optional>

namespace wk {

class Connection;

// Everything a new company database is made of: the tables every area
// declares, the views over them, and the rows the program needs to open the company (its
// parameters, the schema version, the numbering lock, the supervisor with his
// settings, a warehouse, a storage location and the company's currency).
class CompanySchema
{
public:
    // The tables of every area, each once.
    static QList<TableSpec> tables();
    // Replaces the declarations tables() gives (std::nullopt gives back the
    // areas' own): for tests that need a schema the server refuses.
    static void setTables(std::optional<QList<TableSpec>> tables);
    // The views of every area, each once; they read only declared tables.
    static QList<ViewSpec> views();

    // The starting rows of a company. companyCode is the 4-character code,
    // year the company's first open year ("2026"), versionText the schema
    // version to record (see versionText()). The rows carry no DataSys: the
    // code that inserts them stamps it with the server's time if it wishes.
    static QList<InitialRow> initialRows(const QString &companyCode, const QString &companyName,
                                         const QString &year, const QString &versionText);

    // Creates every table, then every view, in the empty company database
    // `connection` is open on and inserts `rows`, all in one transaction: on any failure nothing stays
    // and the cause is in connection.lastError(). A row of a table with a
    // DataSys column that does not set it is stamped with the server's time.
    static bool create(Connection &connection, const QList<InitialRow> &rows);

    // Inserts one starting row into its declared table (one of `tables`), on
    // the caller's connection and transaction; a table with a DataSys column
    // that the row does not set gets the server's time. False, with the cause
    // in connection.lastError(), when the table or a column is not declared
    // or the server refuses the row.
    static bool insertRow(Connection &connection, const QList<TableSpec> &tables, const InitialRow &row);

    // Whether a starting row that names `whenMissingFrom` is missing there:
    // no row of that table has its `whenMissing` values (the names are the
    // program's own, the values bound). Nothing when the read fails, the
    // cause in connection.lastError().
    static std::optional<bool> keyedRowMissing(Connection &connection, const InitialRow &row);

    // The version text a database converted by this program records
    // (ProgramInfo::versionText: major, minor and revision, each zero-filled on
    // the left to 4 digits, so 1.0.0 gives "000100000000").
    static QString versionText();
    static QString versionText(int major, int minor, int revision);

    // Codes the starting rows use.
    static constexpr const char *kSupervisorCode = "01";
    static constexpr const char *kSupervisorLogin = "Supervisor";
    static constexpr const char *kWarehouseCode = "001";
    static constexpr const char *kLocationCode = "001";
    static constexpr const char *kCashBoxCode = "001";
    // The company's currency, default and reference at once, at the rate 1;
    // one character, as the agency documents' currency boxes take it.
    static constexpr const char *kCurrencyCode = "E";
    static constexpr const char *kCurrencyAbbreviation = "EUR";
};

} // namespace wk
