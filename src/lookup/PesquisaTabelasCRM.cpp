#include "lookup/PesquisaTabelasCRM.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
