/*
 * Hands every caller the same lookup object.
 */
#include "lookup/PesquisaTabelas.h"

namespace wk {

PesquisaTabelas &PesquisaTabelas::instance()
{
    // Concurrent first calls still construct it only once.
    static PesquisaTabelas one;
    return one;
}

} // namespace wk
