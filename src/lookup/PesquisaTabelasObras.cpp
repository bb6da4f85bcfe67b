#include "lookup/PesquisaTabelasObras.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
