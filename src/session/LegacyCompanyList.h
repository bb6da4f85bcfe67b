#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace wk {

// The legacy company list, "Empresas.mdb" with its table Firmas (Server, UID,
// PWD), read only to fill an empty server list. A reader gives the rows
// ordered by Server as the file's own query did (Null first, then text
// without regard to case, ties in file order). A null QVariant is SQL Null.
class LegacyCompanyList
{
public:
    struct Row
    {
        QVariant server;
        QVariant uid;
        QVariant pwd; // in the keyless scramble (EDiv::Decrypt)
    };

    static const QString kFileName; // "Empresas.mdb"

    virtual ~LegacyCompanyList();
    // The rows read. False when the file, the table or a value could not be
    // read; `rows` then holds the rows read before the failure.
    virtual bool rows(QList<Row> &rows) = 0;

    // The reader of the list in `folder`: by default the mdbtools reader of
    // folder + "/Empresas.mdb"; tests install their own.
    using Factory = std::function<std::unique_ptr<LegacyCompanyList>(const QString &folder)>;
    static std::unique_ptr<LegacyCompanyList> open(const QString &folder);
    // An empty factory puts the default back.
    static void setFactory(Factory factory);

    // Sorts rows as the file's query "order by Server" did.
    static void sortByServer(QList<Row> &rows);
};

} // namespace wk
