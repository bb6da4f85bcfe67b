#include "lookup/PesquisaTabelasSaude.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
