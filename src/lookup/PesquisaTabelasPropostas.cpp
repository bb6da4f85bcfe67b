#include "lookup/PesquisaTabelasPropostas.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
