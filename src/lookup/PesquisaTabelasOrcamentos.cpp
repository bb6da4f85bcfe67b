#include "lookup/PesquisaTabelasOrcamentos.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
