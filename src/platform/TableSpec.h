#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace wk {

// A table of a company database, declared once as data next to the code that
// owns it. Each engine's dialect turns it into DDL.
enum class ColumnType {
    Identity, // auto-numbered 64-bit key (NumRegisto, Record, ID)
    Text,     // case-insensitive text; length 0 = unlimited
    Integer,  // 32-bit
    BigInt,   // 64-bit
    Money,    // fixed point, 4 decimals
    Double,
    Bit,      // 0/1
    DateTime, // date and time to the second
    Blob,
};

struct ColumnSpec
{
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0;           // Text only
    bool nullable = false;    // text defaults to '', numbers to 0 when not nullable
    QVariant defaultValue;    // overrides the type's default when valid
    // A secret the company logins do not read (PostgreSQL keeps it to the
    // role named here and the schema's owner); empty: every company login
    // reads it. The embedded server is one account's and keeps no rights.
    QString readersRole = {};
};

struct IndexSpec
{
    QString name;
    QStringList columns;
    bool unique = false;
    // A row condition (both engines take partial indexes): the index covers
    // only the rows it holds for. Empty: every row.
    QString where = {};
};

struct TableSpec
{
    QString name;
    QList<ColumnSpec> columns;
    QList<IndexSpec> indexes; // UNIQUE ones are the keys the program relies on
    // The company logins read the table and never write it (on PostgreSQL;
    // what writes it runs as the schema's owner, an administering login).
    bool readOnlyForUsers = false;

    // The first of the (column, text) values longer, in characters, than its
    // text column declares; nullptr when every value fits. PostgreSQL refuses
    // such a value and SQLite keeps it whole, so writers check first.
    const ColumnSpec *overlong(const QList<std::pair<QString, QString>> &values) const
    {
        for (const auto &[column, value] : values) {
            for (const ColumnSpec &c : columns) {
                if (c.type == ColumnType::Text && c.length > 0 && c.name == column
                    && value.toUcs4().size() > c.length)
                    return &c;
            }
        }
        return nullptr;
    }
};

} // namespace wk
