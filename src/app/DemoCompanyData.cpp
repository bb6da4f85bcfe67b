/*
 * Builds a fixed set of demonstration rows and adds it to a company that has no shipowner yet. The
 * small builders turn plain arguments into column maps, and all of them pass through keyed(),
 * which gives each row its own code as the test of whether it is missing. rows() lists the set,
 * addTo() tests and inserts it row by row inside one transaction, and count() turns the rows that
 * went in into the figures handed back. The table names are shared constants because count()
 * recognises a row by comparing its table with them.
 */
#include "app/DemoCompanyData.h"

#include "app/CompanySchema.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"

#include <QStringList>
#include <QVariantList>

namespace wk {

namespace {

const QString kClientes = QStringLiteral("Clientes");
const QString kNavios = QStringLiteral("NavlorNavios");
const QString kItems = QStringLiteral("NavlorItems");
const QString kUnidades = QStringLiteral("TabUnidades");
const QString kProdutos = QStringLiteral("Produtos");

// The postal code every company starts with (TabPostal "1000-001", Lisboa).
const QString kCodigoPostal = QStringLiteral("1000-001");

// Makes a row that goes in only where its own table lacks its code: a product "ARROZ" gets
// whenMissingFrom "Produtos" and whenMissing {Codigo: "ARROZ"}. The values must therefore hold a
// "Codigo"; without one the key would carry an invalid value.
InitialRow keyed(const QString &table, QVariantMap values)
{
    // The key is copied out before the values are moved into the row below; read after the move,
    // the code could be gone.
    const QVariantMap key{{QStringLiteral("Codigo"), values.value(QStringLiteral("Codigo"))}};
    return {table, std::move(values), table, key};
}

// A shipowner as the closing of an agency document reads him: his own
// address, taxpayer number, payment method and term, and the rounding of his
// documents' values (2 decimals, to the nearest); and his code in the data
// exchange (letters and digits, up to 4, like a company's own code there),
// so that the exchange's forms can name him.
InitialRow armador(const char *codigo, const QString &nome, const char *contribuinte, const QString &morada,
                   const char *codigoTroca)
{
    QVariantMap values{
        {"Codigo", QString::fromLatin1(codigo)},
        {"Descricao", nome},
        {"Contribuinte", QString::fromLatin1(contribuinte)},
        {"ID_TarvoComNet", QString::fromLatin1(codigoTroca)},
        {"Deferencia", QStringLiteral("Exmos. Senhores")},
        {"Morada", morada},
        {"Local", QStringLiteral("Lisboa")},
        {"CodPost", kCodigoPostal},
        {"Pais", QStringLiteral("PT")},
        {"PagaComo", QStringLiteral("NU")},
        {"CondPag", 30},
        {"DescontoPP", QStringLiteral("0")},
    };
    // Each of the ten suffixes gives a pair of columns, so "Valor" sets DecValor to 2 and
    // ArreValor to 1, twenty columns in all.
    for (const char *amount : {"Valor", "Desc", "Iva", "MerLin", "DescLin", "IvaLin", "MerGeral", "DescGeral",
                               "IvaGeral", "TotalGeral"}) {
        values.insert(QStringLiteral("Dec") + QLatin1String(amount), 2);
        values.insert(QStringLiteral("Arre") + QLatin1String(amount), 1);
    }
    return keyed(kClientes, values);
}

// The ship points to its owner by name, not by code: armadorNome has to be the very text stored as
// that shipowner's Descricao.
InitialRow navio(const char *codigo, const QString &nome, const QString &armadorNome, const QString &comandante,
                 qint64 tonelagem, const char *callSign)
{
    return keyed(kNavios, {
                              {"Codigo", QString::fromLatin1(codigo)},
                              {"Descricao", nome},
                              {"CodPostal", kCodigoPostal},
                              {"Comandante", comandante},
                              {"Armador", armadorNome},
                              {"Porto", QStringLiteral("Lisboa")},
                              {"Tonelagem", QVariant::fromValue(Money(tonelagem))},
                              {"CallSign", QString::fromLatin1(callSign)},
                              {"Utilizador", QString::fromLatin1(CompanySchema::kSupervisorCode)},
                          });
}

// An item; `altera` 1 lets a document line carry its own description
// ("Pilotagem - entrada").
InitialRow item(const char *codigo, const QString &descricao, int altera)
{
    return keyed(kItems, {
                             {"Codigo", QString::fromLatin1(codigo)},
                             {"Descricao", descricao},
                             {"Altera", altera},
                             {"Utilizador", QString::fromLatin1(CompanySchema::kSupervisorCode)},
                         });
}

// A unit of sale.
InitialRow unidade(const char *codigo, const QString &descricao)
{
    return keyed(kUnidades, {{"Codigo", QString::fromLatin1(codigo)}, {"Descricao", descricao}});
}

// A product a provisions guide sells: its English description, its unit of
// sale, its last purchase price and the sales VAT code "01" every company
// starts with.
InitialRow produto(const char *codigo, const QString &descricao, const QString &ingles, const char *unidade,
                   const char *preco)
{
    // The price is written as text with a decimal point, as in "4.99", and must be one that
    // Money::parse can read, since its result is used directly.
    return keyed(kProdutos, {
                                {"Codigo", QString::fromLatin1(codigo)},
                                {"Descricao", descricao},
                                {"DescricaoNavlor", ingles},
                                {"UnidadeVenda", QString::fromLatin1(unidade)},
                                {"UltprecoCompra", QVariant::fromValue(*Money::parse(QString::fromLatin1(preco)))},
                                {"IvaTabVenda", QStringLiteral("01")},
                            });
}

} // namespace

// The order of the list is the order of insertion in addTo(): shipowners come before the ships
// that name them, and units before the products sold in them. A code must not occur twice for the
// same table, or the second row would be found present and skipped.
QList<InitialRow> DemoCompanyData::rows()
{
    // Each name is held once, so that the shipowner's Descricao and the Armador of his ships
    // cannot drift apart.
    const QString brisamar = QStringLiteral("Armadores Brisamar, S.A.");
    const QString ondazul = QStringLiteral("Navegação Ondazul, Lda.");
    return {
        armador("1", brisamar, "599900016", QStringLiteral("Rua do Cais da Rocha, 12"), "BRSM"),
        armador("2", ondazul, "599900024", QStringLiteral("Avenida da Doca, 45"), "ONDZ"),
        navio("00001", QStringLiteral("Brisa do Norte"), brisamar, QStringLiteral("Rui Almeida"), 12500, "CQBN1"),
        navio("00002", QStringLiteral("Brisa do Sul"), brisamar, QStringLiteral("Joana Faria"), 9800, "CQBS2"),
        navio("00003", QStringLiteral("Onda Azul"), ondazul, QStringLiteral("Pedro Santos"), 23400, "CQOA3"),
        item("001", QStringLiteral("Taxas Portuárias"), 0),
        item("002", QStringLiteral("Pilotagem"), 1),
        item("003", QStringLiteral("Reboque"), 1),
        item("004", QStringLiteral("Amarração e Desamarração"), 1),
        item("005", QStringLiteral("Comissão de Agência"), 0),
        unidade("KG", QStringLiteral("Quilograma")),
        unidade("LT", QStringLiteral("Litro")),
        produto("ARROZ", QStringLiteral("Arroz Agulha"), QStringLiteral("Long grain rice"), "KG", "1.01"),
        produto("AZEITE", QStringLiteral("Azeite Virgem Extra"), QStringLiteral("Extra virgin olive oil"), "LT",
                "4.99"),
        produto("AGUA", QStringLiteral("Água Mineral"), QStringLiteral("Mineral water"), "LT", "0.35"),
    };
}

// Rows of tables without a counter, here the units of sale, are passed over: the full set of 15
// rows gives 2 shipowners, 3 ships, 5 items and 3 products, 13 in total.
DemoCompanyData::Counts DemoCompanyData::count(const QList<InitialRow> &rows)
{
    Counts counts;
    for (const InitialRow &row : rows) {
        if (row.table == kClientes)
            ++counts.shipowners;
        else if (row.table == kNavios)
            ++counts.ships;
        else if (row.table == kItems)
            ++counts.items;
        else if (row.table == kProdutos)
            ++counts.products;
    }
    return counts;
}

// Both pointers must be valid. *added is zero from the start and is filled only after the commit,
// so it never reports rows that were rolled back; *cause is written only when the outcome is
// Failed.
DemoCompanyData::Outcome DemoCompanyData::addTo(Connection &connection, Counts *added, QString *cause)
{
    *added = {};
    // The cause is taken before the rollback, which clears it.
    auto fail = [&](const QString &where) {
        QString text = connection.lastError().description().trimmed();
        if (text.isEmpty())
            text = QStringLiteral("erro desconhecido");
        *cause = where.isEmpty() ? text : QStringLiteral("%1: %2").arg(where, text);
        // When beginTrans() itself failed there may be no transaction to undo, hence the test.
        if (connection.inTransaction())
            connection.rollbackTrans();
        *added = {};
        return Outcome::Failed;
    };
    // An error left from earlier use of the connection would otherwise be reported as the cause of
    // a failure here.
    connection.clearError();
    if (!connection.beginTrans())
        return fail({});
    const QVariant shipowners = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Clientes"));
    // COUNT(*) gives a number even for an empty table, so an invalid value means the query failed.
    // Converted unchecked it would read as 0 and pass for a company without shipowners.
    if (!shipowners.isValid())
        return fail(kClientes);
    if (shipowners.toLongLong() > 0) {
        // Nothing has been written yet; the rollback just ends the transaction opened above.
        connection.rollbackTrans();
        return Outcome::HasShipowners;
    }

    const QList<TableSpec> tables = CompanySchema::tables();
    QList<InitialRow> inserted;
    for (const InitialRow &row : rows()) {
        // Three answers are possible: no value when the test itself failed, false when the code is
        // already there, true when the row has to go in. Testing each row just before its
        // insertion is sound because a row's test looks for its own code alone.
        const std::optional<bool> missing = CompanySchema::keyedRowMissing(connection, row);
        if (!missing)
            return fail(row.whenMissingFrom);
        if (!*missing)
            continue;
        if (!CompanySchema::insertRow(connection, tables, row))
            return fail(row.table);
        // Just the rows that really went in are kept for the count: a company that already has
        // item "002" gets 4 items reported, not 5.
        inserted << row;
    }
    // A failed commit belongs to no single table, so the cause is the bare error text without a
    // table name before it.
    if (!connection.commitTrans())
        return fail({});
    *added = count(inserted);
    return Outcome::Added;
}

} // namespace wk
