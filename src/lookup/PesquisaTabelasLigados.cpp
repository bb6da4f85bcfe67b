#include "lookup/PesquisaTabelasLigados.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
