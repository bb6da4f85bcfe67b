/*
 * Checks the company schema as plain data, without a database: the declared tables and indexes,
 * the version text, and the starting rows. CompanySchema::tables() and initialRows() are taken as
 * lists, and the small helpers search them by name without regard to case. The tests depend on
 * each other's rules: the check of the starting rows files the used keys under the index name,
 * which works because the first test requires index names to be distinct across all tables. The
 * last test follows the links between rows, from parameters to warehouses and users.
 */
#include "app/CompanySchema.h"

#include <gtest/gtest.h>

#include <QSet>

namespace wk {
namespace {

// The pointer leads into the list passed in, so the caller must keep that list in a variable for
// as long as it uses the result. An unknown name gives nullptr.
const TableSpec *findTable(const QList<TableSpec> &tables, const QString &name)
{
    for (const TableSpec &table : tables) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

bool hasColumn(const TableSpec &table, const QString &name)
{
    for (const ColumnSpec &column : table.columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Value of a column in a row map, column names compared without regard to case.
QVariant valueOf(const InitialRow &row, const QString &column)
{
    // The map's own lookup respects case, hence the scan. A column the row lacks gives an invalid
    // QVariant, which reads as empty text or 0, so the checks for non-empty text fail for a
    // missing column too.
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// Keeps the order of the rows and gives an empty list when the table has none.
QList<InitialRow> rowsOf(const QList<InitialRow> &rows, const QString &table)
{
    QList<InitialRow> found;
    for (const InitialRow &row : rows) {
        if (row.table.compare(table, Qt::CaseInsensitive) == 0)
            found.append(row);
    }
    return found;
}

TEST(CompanySchemaTest, EveryTableIsDeclaredOnceWithOneIdentityAndDistinctColumns)
{
    const QList<TableSpec> tables = CompanySchema::tables();
    ASSERT_FALSE(tables.isEmpty());

    QSet<QString> tableNames;
    QSet<QString> indexNames;
    for (const TableSpec &table : tables) {
        SCOPED_TRACE(table.name.toStdString());
        // Names are compared in lower case, so "Clientes" and "clientes" count as one table.
        EXPECT_FALSE(tableNames.contains(table.name.toLower())) << "declared twice";
        tableNames.insert(table.name.toLower());

        QSet<QString> columnNames;
        int identities = 0;
        for (const ColumnSpec &column : table.columns) {
            EXPECT_FALSE(columnNames.contains(column.name.toLower())) << column.name.toStdString();
            columnNames.insert(column.name.toLower());
            if (column.type == ColumnType::Identity)
                ++identities;
            // A length has meaning for text columns only; other types must leave it at 0.
            if (column.type != ColumnType::Text) {
                EXPECT_EQ(column.length, 0) << column.name.toStdString();
            }
        }
        // Neither a table without an identity column nor one with two is accepted.
        EXPECT_EQ(identities, 1);

        for (const IndexSpec &index : table.indexes) {
            // Index names share one namespace per database on some engines.
            EXPECT_FALSE(indexNames.contains(index.name.toLower())) << index.name.toStdString();
            indexNames.insert(index.name.toLower());
            EXPECT_FALSE(index.columns.isEmpty()) << index.name.toStdString();
            // Relies on columnNames being complete, so this loop has to stay after the one over
            // the columns.
            for (const QString &column : index.columns)
                EXPECT_TRUE(columnNames.contains(column.toLower()))
                    << index.name.toStdString() << ": " << column.toStdString();
        }
    }
}

TEST(CompanySchemaTest, KeysTheProgramLooksUpByAreUnique)
{
    struct Key { const char *table; QStringList columns; };
    const Key keys[] = {
        {"Utilizador", {"Codigo"}},
        {"Utilizador", {"Login"}},
        {"UtilConfGeral", {"Utilizador"}},
        {"UtilConfig_Div", {"Utilizador", "NomeForm", "Chave"}},
        {"acessos", {"utilizador", "chave"}},
        {"Armazens", {"Codigo"}},
        {"Localizacao", {"Codigo"}},
    };
    const QList<TableSpec> tables = CompanySchema::tables();
    for (const Key &key : keys) {
        SCOPED_TRACE(std::string(key.table) + " " + key.columns.join(u',').toStdString());
        const TableSpec *table = findTable(tables, QString::fromLatin1(key.table));
        // Has to stop the test, as the pointer is used right below.
        ASSERT_NE(table, nullptr);
        bool found = false;
        for (const IndexSpec &index : table->indexes) {
            // Joining the names makes number and order of columns count:
            // "Utilizador,NomeForm,Chave" matches only an index on these three in this order. An
            // index with one more column would let the key itself repeat.
            if (index.unique && index.columns.join(u',').compare(key.columns.join(u','), Qt::CaseInsensitive) == 0)
                found = true;
        }
        EXPECT_TRUE(found);
    }
}

TEST(CompanySchemaTest, VersionTextZeroFillsEachNumberToFourDigits)
{
    struct Case { const char *name; int major, minor, revision; const char *expected; };
    // Each number is padded on its own and the three are joined: 4, 0, 132 gives 0004 + 0000 +
    // 0132. A number over 9999 is not cut, so 12345, 6, 7 gives 12345 + 0006 + 0007, thirteen
    // characters instead of twelve.
    const Case cases[] = {
        {"first release", 1, 0, 0, "000100000000"},
        {"revision of three digits", 4, 0, 132, "000400000132"},
        {"every part at its widest", 9999, 9999, 9999, "999999999999"},
        {"a longer number stays whole", 12345, 6, 7, "1234500060007"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompanySchema::versionText(c.major, c.minor, c.revision), QString::fromLatin1(c.expected));
    }
    const QString own = CompanySchema::versionText();
    // Twelve characters means that no part of the program's own version exceeds four digits.
    EXPECT_EQ(own.size(), 12);
    // toLongLong gives 0 for text that is not a number, so this also requires digits throughout.
    EXPECT_TRUE(own.toLongLong() > 0) << own.toStdString();
}

TEST(CompanySchemaTest, InitialRowsFitTheDeclaredTablesAndTheirUniqueKeys)
{
    const QList<TableSpec> tables = CompanySchema::tables();
    const QList<InitialRow> rows = CompanySchema::initialRows("0001", "Agência Exemplo, Lda", "2026", "000100000000");

    QHash<QString, QSet<QString>> keysSeen; // index name -> values already used
    for (const InitialRow &row : rows) {
        SCOPED_TRACE(row.table.toStdString());
        const TableSpec *table = findTable(tables, row.table);
        ASSERT_NE(table, nullptr);
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
            EXPECT_TRUE(hasColumn(*table, it.key())) << it.key().toStdString();
            // A null QString is bound as SQL Null, which a NOT NULL text column refuses.
            const bool boundAsNull = !it.value().isValid() || it.value().isNull()
                || (it.value().metaType().id() == QMetaType::QString && it.value().toString().isNull());
            // Empty text that is not null passes. The text is examined separately because in Qt 6
            // a QVariant holding a null QString is not null itself.
            EXPECT_FALSE(boundAsNull) << it.key().toStdString();
        }
        for (const IndexSpec &index : table->indexes) {
            if (!index.unique)
                continue;
            QStringList parts;
            // Case folding makes "Supervisor" and "SUPERVISOR" the same key. A column the row
            // leaves out counts as empty text, so two rows that both omit a key column collide
            // here.
            for (const QString &column : index.columns)
                parts.append(valueOf(row, column).toString().toCaseFolded());
            // The separator keeps the parts apart: without it "1" with "23" and "12" with "3"
            // would both become "123".
            const QString key = parts.join(QChar(0x1f));
            EXPECT_FALSE(keysSeen[index.name].contains(key)) << index.name.toStdString();
            keysSeen[index.name].insert(key);
        }
    }
    // These tables must start with exactly one row: neither none nor a second one passes.
    for (const char *oneRow : {"ParamGeral", "Actualiza", "LockCli"})
        EXPECT_EQ(rowsOf(rows, oneRow).size(), 1) << oneRow;
}

// What selecting the company, logging in as the supervisor and the
// configuration check look for in a new company.
TEST(CompanySchemaTest, InitialRowsLetTheSupervisorOpenTheCompanyWithoutWarnings)
{
    // The three parts of the version differ, so a mix-up between them would show in the Actualiza
    // check.
    const QList<InitialRow> rows = CompanySchema::initialRows("0001", "Agência Exemplo, Lda", "2026", "000100020003");

    const QList<InitialRow> parameters = rowsOf(rows, "ParamGeral");
    // Must stop the test when there is no row, since first() needs a list that is not empty.
    ASSERT_EQ(parameters.size(), 1);
    const InitialRow &p = parameters.first();
    EXPECT_EQ(valueOf(p, "NomeEmpresa").toString(), QStringLiteral("Agência Exemplo, Lda"));
    EXPECT_EQ(valueOf(p, "Ano").toString(), QStringLiteral("2026"));
    EXPECT_EQ(valueOf(p, "AnoCalculo").toString(), QStringLiteral("2026"));
    EXPECT_NE(valueOf(p, "ConverteuNVARCHAR").toInt(), 0) << "an unconverted company is refused";
    for (const char *required : {"cambiodef", "cambioeuro", "Ano", "mes"})
        EXPECT_FALSE(valueOf(p, required).toString().isEmpty()) << required;
    for (const char *decimals : {"casadec", "caidectotalgeral"})
        EXPECT_EQ(valueOf(p, decimals).toInt(), 2) << decimals;

    ASSERT_EQ(rowsOf(rows, "Actualiza").size(), 1);
    EXPECT_EQ(valueOf(rowsOf(rows, "Actualiza").first(), "Versao").toString(), QStringLiteral("000100020003"));
    EXPECT_FALSE(rowsOf(rows, "Localizacao").isEmpty());

    QSet<QString> warehouses;
    // The codes are gathered before the users are visited, because each settings row must name one
    // of these warehouses.
    for (const InitialRow &w : rowsOf(rows, "Armazens"))
        warehouses.insert(valueOf(w, "Codigo").toString());
    ASSERT_FALSE(warehouses.isEmpty());

    bool supervisorFound = false;
    for (const InitialRow &user : rowsOf(rows, "Utilizador")) {
        const QString code = valueOf(user, "Codigo").toString();
        if (code == QStringLiteral("01")) {
            supervisorFound = true;
            EXPECT_EQ(valueOf(user, "Login").toString().compare("SUPERVISOR", Qt::CaseInsensitive), 0);
        }
        // User "00" is exempt from the settings checks that follow.
        if (code == QStringLiteral("00"))
            continue;
        SCOPED_TRACE(code.toStdString());
        const InitialRow *settings = nullptr;
        for (const InitialRow &s : rowsOf(rows, "UtilConfGeral")) {
            if (valueOf(s, "Utilizador").toString() == code)
                settings = &s;
        }
        ASSERT_NE(settings, nullptr) << "every user needs a settings row";
        EXPECT_TRUE(warehouses.contains(valueOf(*settings, "armazem").toString()));
        EXPECT_FALSE(valueOf(*settings, "caixa").toString().isEmpty());
    }
    // Without this, a company with no users would pass, as the loop would check nothing.
    EXPECT_TRUE(supervisorFound);
}

} // namespace
} // namespace wk
