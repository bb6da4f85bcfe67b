#include "lookup/PesquisaTabelasVeterinaria.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
