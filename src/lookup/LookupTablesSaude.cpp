#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Health: doctors (codes of 6 characters), medical specialities, services,
// health units and pharmacies (codes of 4).
QList<TableSpec> LookupTables::saude()
{
    return {
        codeTable("Medicos", 6),
        codeTable("Especialidades", 4),
        codeTable("Servico", 4),
        codeTable("UnidadesSaude", 4),
        codeTable("Farmacias", 4),
    };
}

} // namespace wk
