#include "print/PrintTables.h"

#include "data/Columns.h"

namespace wk {

namespace {

ColumnSpec nullableInteger(const QString &name)
{
    return Columns::nullable(Columns::integer(name));
}

} // namespace

QList<TableSpec> PrintTables::tables()
{
    return {pDocumentos(), pCampos(), movHistPrintDoc()};
}

// Document layouts: a code of 2 characters, its name and the table whose
// documents it prints (MainTable, joined by ligacoes, grouped when agrupado
// is 1); the second line set (MainTable2, ligacoes2, agrupado2, Ordem2);
// NaoImpSemRegistos "1": no print without rows; ActivaContador "1": the
// layout numbers its prints with its own Contador, else the print history
// does; the paper (TPapelSt 1 the printer's, landscape with OriLand 1;
// TPapelDef 1 a 210 x 102 mm page); the geometry of the two line areas in
// millimetres; SemQuebraPagina not 0 (Null included) moves the footer below
// the lines. Record is the row's number.
TableSpec PrintTables::pDocumentos()
{
    return {"PDocumentos",
            {
                Columns::identity("Record"),
                Columns::text("Codigo", 2),
                Columns::text("Nome"),
                Columns::text("MainTable"),
                Columns::nullable(Columns::text("ligacoes")),
                nullableInteger("agrupado"),
                Columns::text("MainTable2"),
                Columns::nullable(Columns::text("ligacoes2")),
                nullableInteger("agrupado2"),
                Columns::text("Ordem2"),
                Columns::text("NaoImpSemRegistos"),
                Columns::text("ActivaContador"),
                Columns::text("Contador"),
                Columns::integer("TPapelSt"),
                Columns::integer("OriPort"),
                Columns::integer("OriLand"),
                Columns::integer("TPapelDef"),
                Columns::integer("linhainicial"),
                Columns::integer("alturalinhas"),
                Columns::integer("saltolinhas"),
                Columns::integer("linhainicial2"),
                Columns::integer("alturalinhas2"),
                Columns::integer("saltolinhas2"),
                nullableInteger("SemQuebraPagina"),
            },
            {
                {"UX_PDocumentos_Codigo", {"Codigo"}, true},
            }};
}

// The items of a layout (codigodoc): section posdoc (0 header, 1 lines A,
// 2 footer, 3 lines B) and kind tipo (0 fixed text, 1 field, 2 drawing,
// 4 picture, 5 or -1 special). A field's value is its SQL expression fieldid,
// selected as "ID" followed by the item's ID; "'[#]" at its start makes it a
// bar code. Positions and lengths are millimetres, pen widths tenths of a
// millimetre, colours red + 256 green + 65536 blue. Columns whose Null means
// something of its own may hold it: enabled (Null takes part in the queries
// and is not drawn), agrupa, convcamb, extenso, obsc, ColorDesenho,
// funderline, LinhaInicialMEMO. Imagem holds a picture item's picture.
TableSpec PrintTables::pCampos()
{
    return {"PCampos",
            {
                Columns::identity("ID"),
                Columns::text("codigodoc", 2),
                Columns::integer("posdoc"),
                Columns::integer("tipo"),
                nullableInteger("enabled"),
                Columns::text("fieldid"),
                Columns::text("command"),
                nullableInteger("agrupa"),
                Columns::integer("x"),
                Columns::integer("y"),
                Columns::integer("x1"),
                Columns::integer("y1"),
                Columns::integer("x2"),
                Columns::integer("y2"),
                Columns::integer("raio"),
                Columns::integer("width"),
                Columns::integer("drawtype"),
                Columns::nullable(Columns::text("ColorDesenho")),
                Columns::integer("align"),
                Columns::text("fname"),
                Columns::integer("fsize"),
                Columns::integer("fbold"),
                Columns::integer("fitalic"),
                nullableInteger("funderline"),
                Columns::integer("fcolor"),
                Columns::real("comprimento"),
                Columns::integer("decimais"),
                Columns::text("sepmil"),
                Columns::text("sepdec"),
                nullableInteger("convcamb"),
                nullableInteger("extenso"),
                nullableInteger("obsc"),
                Columns::integer("nlobs"),
                Columns::integer("special"),
                Columns::integer("NaoImpSeValorIgualZero"),
                nullableInteger("LinhaInicialMEMO"),
                Columns::blob("Imagem"),
            },
            {
                {"IX_PCampos_codigodoc", {"codigodoc", "posdoc"}, false},
            }};
}

// The print history: the number a layout (DocPrint) gave a document (Tipo,
// Numero, Ano) the first time it printed it, 8 digits (DocNumero), with the
// document's date text. One row per document and layout, one document per
// number of a layout.
TableSpec PrintTables::movHistPrintDoc()
{
    return {"MovHistPrintDoc",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Ano"),
                Columns::text("Data"),
                Columns::text("DocPrint", 2),
                Columns::text("DocNumero"),
            },
            {
                {"UX_MovHistPrintDoc_Documento", {"Tipo", "Numero", "Ano", "DocPrint"}, true},
                {"UX_MovHistPrintDoc_DocNumero", {"DocPrint", "DocNumero"}, true},
            }};
}

} // namespace wk
