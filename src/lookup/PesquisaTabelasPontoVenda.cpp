#include "lookup/PesquisaTabelasPontoVenda.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
