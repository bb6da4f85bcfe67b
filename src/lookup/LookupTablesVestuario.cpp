#include "lookup/LookupTables.h"

namespace wk {

// The garment references, one table per attribute, each code as wide as its
// dialogs take it: season, sex, reference, model, colour, size and length.
QList<TableSpec> LookupTables::vestuario()
{
    return {
        codeTable("TabEstacao", 1),
        codeTable("TabSexo", 1),
        codeTable("Referencias", 20),
        codeTable("Modelos", 10),
        codeTable("Cores", 10),
        codeTable("Tamanhos", 5),
        codeTable("Comprimentos", 5),
    };
}

} // namespace wk
