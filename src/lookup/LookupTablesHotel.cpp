#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Hotel: the establishment's departments, sub-departments, services and
// products, rooms and price lists, and the guests with their marital
// states, identification types, languages and nationalities, and the
// natures, types and states of reservations. Each code as wide as its lookup
// fills it. A price list's code and description may stand in several rows
// (one per price), so its code is not unique; guests are many and searched by
// name too.
QList<TableSpec> LookupTables::hotel()
{
    TableSpec hospedes = codeTable("HotelTabHospedes", 10);
    hospedes.indexes.append({"IX_HotelTabHospedes_Descricao", {"Descricao"}, false});
    return {
        codeTable("HotelTabDepartamentos", 3),
        codeTable("HotelTabSubDepartamentos", 3),
        codeTable("HotelTabServicosProdutos", 6),
        codeTable("HotelTabQuartos", 4),
        repeatedCodeTable("HotelTabPrecos", 3),
        codeTable("HotelTabEstadoCivil", 3),
        codeTable("HotelTabTiposID", 3),
        codeTable("HotelTabIdiomas", 3),
        codeTable("HotelTabNacionalidades", 3),
        hospedes,
        codeTable("HotelTabNaturezaReservas", 3),
        codeTable("HotelTabTiposReservas", 3),
        codeTable("HotelTabSituacaoReservas", 3),
    };
}

} // namespace wk
