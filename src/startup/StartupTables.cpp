#include "startup/StartupTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> StartupTables::tables()
{
    return {actualiza(), lockCli(), utilConfGeral(), armazens(), localizacao()};
}

// Schema version of the database: one row, Versao holding the major, minor and
// revision of the program that last converted it, four digits each.
TableSpec StartupTables::actualiza()
{
    return {"Actualiza",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Versao", 12),
            },
            {}};
}

// One row whose update during numbering holds the lock until the commit, so
// workstations take document numbers one after another.
TableSpec StartupTables::lockCli()
{
    return {"LockCli",
            {
                Columns::identity("NumRegisto"),
                Columns::integer("Tmp"),
            },
            {}};
}

// One row per user code: the user's warehouse, cash box and invoice type,
// whether the user may delete cash and bank movements that reflect a
// document of another module (0 = may not), whether the user may change the
// cash box on a form (AltCaixa, 0 = may not), and the products blocked for
// the user (BloqProduto: each code followed by "£"); MensagemCompara_Numero_Data
// "1" warns when a new document number comes before documents of later dates;
// ConfirmacaoEncerramento holds one flag per module ("1" asks to confirm the
// closing of a document), in the order CL, FO, ST, FC, FF, CA, BA;
// ActivaLogGeral 0 switches the user's general log off.
TableSpec StartupTables::utilConfGeral()
{
    // The user's switch of the general log and of the deleted-documents log:
    // only a stored 0 switches them off, so it has no default.
    ColumnSpec activaLogGeral = Columns::integer("ActivaLogGeral");
    activaLogGeral.nullable = true;
    return {"UtilConfGeral",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador", 2),
                Columns::text("armazem"),
                Columns::text("caixa"),
                Columns::text("tipofac"),
                Columns::integer("BloqueiaCliente"),
                Columns::integer("PermiteEliminarMovCaixaReflectidos"),
                Columns::integer("PermiteEliminarMovBancoReflectidos"),
                Columns::text("MensagemCompara_Numero_Data"),
                Columns::text("ConfirmacaoEncerramento"),
                Columns::integer("AltCaixa"),
                Columns::text("BloqProduto"),
                activaLogGeral,
                // Not 0: the user may close an agency document for a
                // shipowner without a taxpayer number.
                Columns::integer("LancaSemContribuinte"),
                // Where the prices, discounts and salesman proposed on the
                // user's document lines come from: Precario "P" the user's
                // price list (PVP, a number 1 to 7), "C" the client's;
                // Descontos "P" the product's, "C" the client's, "T"
                // tabulated, "Z" tiers, Desconto1 to Desconto3 naming the
                // discount column (1 to 3) each takes; DescFFpro 1: a
                // supplier's discounts are the product's purchase discounts;
                // VendDef "P" the product's salesman, "C" the client's, "U"
                // the user's own (VendedorUtil).
                Columns::text("Precario"),
                Columns::text("PVP"),
                Columns::text("Descontos"),
                Columns::text("Desconto1"),
                Columns::text("Desconto2"),
                Columns::text("Desconto3"),
                Columns::text("DescFFpro"),
                Columns::text("VendDef"),
                Columns::text("VendedorUtil"),
            },
            {
                {"UX_UtilConfGeral_Utilizador", {"Utilizador"}, true},
            }};
}

// Warehouses: code, description, the header lines printed for the warehouse,
// its own open year and month with their control flags ("1" switches the
// check on), and the places of loading and unloading a provisions guide
// closed by its users proposes.
TableSpec StartupTables::armazens()
{
    TableSpec decl{"Armazens",
                   {
                       Columns::identity("NumRegisto"),
                       Columns::text("Codigo"),
                       Columns::text("Descricao"),
                   },
                   {
                       {"UX_Armazens_Codigo", {"Codigo"}, true},
                   }};
    for (int line = 1; line <= 7; ++line)
        decl.columns.append(Columns::text(QStringLiteral("linha%1").arg(line)));
    decl.columns += QList<ColumnSpec>{
        Columns::text("ControlaAno"),
        Columns::text("Ano", 4),
        Columns::text("ControlaMes"),
        Columns::text("Mes"),
        Columns::text("CARGA", 30),
        Columns::text("desCARGA", 30),
        Columns::text("Utilizador", 2),
        Columns::dateTime("DataSys"),
    };
    return decl;
}

// Storage locations. The configuration check needs at least one.
TableSpec StartupTables::localizacao()
{
    return {"Localizacao",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"UX_Localizacao_Codigo", {"Codigo"}, true},
            }};
}

} // namespace wk
