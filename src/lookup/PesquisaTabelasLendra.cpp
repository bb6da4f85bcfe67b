#include "lookup/PesquisaTabelasLendra.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
