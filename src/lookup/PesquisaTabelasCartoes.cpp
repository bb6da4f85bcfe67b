#include "lookup/PesquisaTabelasCartoes.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
