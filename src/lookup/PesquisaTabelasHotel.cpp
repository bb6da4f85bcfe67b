#include "lookup/PesquisaTabelasHotel.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

} // namespace wk
