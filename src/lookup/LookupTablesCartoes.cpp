#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Loyalty cards and bonuses: the card types of the loyalty points
// (PontosTiposCartoes), the cards (PontosCartoes: number, the Codigo of its
// type, first and last day of validity), the bonus movements (MovBonus:
// number, the bonus amount, the movement's date and the bonus's validity)
// and the cards of the LAV_ tables (LAV_TabCartoes, whose codes may repeat).
QList<TableSpec> LookupTables::cartoes()
{
    return {
        codeTable("PontosTiposCartoes"),
        {"PontosCartoes",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumCartao"),
             Columns::text("TipoCartao"),
             Columns::dateTime("DataValidadeInicial"),
             Columns::dateTime("DataValidadeFinal"),
         },
         {
             {"UX_PontosCartoes_NumCartao", {"NumCartao"}, true},
         }},
        {"MovBonus",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Numero"),
             Columns::money("Bonus"),
             Columns::dateTime("DataMov"),
             Columns::dateTime("DataValidade"),
         },
         {
             {"UX_MovBonus_Numero", {"Numero"}, true},
         }},
        repeatedCodeTable("LAV_TabCartoes"),
    };
}

} // namespace wk
