/*
 * Joins the table lists of the families into one list, and holds the view text and the two
 * builders for code tables. The builders return a TableSpec by value, so a family can append
 * columns before listing it, as bancos() does with Reembolso. A new family shows up in tables()
 * only once it is added there.
 */
#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> LookupTables::tables()
{
    QList<TableSpec> all;
    all += entidades();
    all += produtos();
    all += stock();
    all += observacoes();
    all += grupos();
    all += vestuario();
    all += bancos();
    all += tiposMovimento();
    all += configuracoes();
    all += moedas();
    all += iva();
    all += direitos();
    all += obras();
    all += orcamentos();
    all += hotel();
    all += lendra();
    all += cartoes();
    all += pontoVenda();
    all += ligados();
    all += crm();
    all += propostas();
    all += saude();
    all += concursos();
    all += veterinaria();
    return all;
}

QList<ViewSpec> LookupTables::views()
{
    // Union All keeps both rows when a client and a supplier share an address, and NumRegisto can
    // repeat between the halves. A null Email fails the <>'' test too.
    return {
        {"TEMP_Emails",
         "Select Clientes.NumRegisto, Clientes.Descricao as Entidade,Clientes.Email as EMail from Clientes"
         " where Clientes.Email<>''"
         " Union All Select Fornece.NumRegisto,Fornece.Descricao as Entidade,Fornece.Email as EMail from Fornece"
         " where Fornece.Email<>''"},
    };
}

// The index name carries the table's: "Bancos" gives UX_Bancos_Codigo.
TableSpec LookupTables::codeTable(const QString &name, int codeWidth)
{
    return {name,
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", codeWidth),
                Columns::text("Descricao"),
            },
            {
                {QStringLiteral("UX_%1_Codigo").arg(name), {"Codigo"}, true},
            }};
}

TableSpec LookupTables::repeatedCodeTable(const QString &name, int codeWidth)
{
    TableSpec table = codeTable(name, codeWidth);
    // Assigned, not appended: the unique index from codeTable() would still refuse repeated codes.
    table.indexes = {{QStringLiteral("IX_%1_Codigo").arg(name), {"Codigo"}, false}};
    return table;
}

// The movement types a user may use (Tipo, Util); a user without rows may
// use every type.
QList<TableSpec> LookupTables::tiposMovimento()
{
    return {
        {"TabTipoMovUtilizador",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Tipo"),
             Columns::text("Util", 2),
         },
         {
             {"UX_TabTipoMovUtilizador_TipoUtil", {"Tipo", "Util"}, true},
         }},
    };
}

} // namespace wk
