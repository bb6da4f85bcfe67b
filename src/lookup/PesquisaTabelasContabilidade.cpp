#include "lookup/PesquisaTabelasContabilidade.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
