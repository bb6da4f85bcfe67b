#include "lookup/PesquisaTabelasConcursos.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
