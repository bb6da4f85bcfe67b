#include "pricing/Impostos.h"

namespace wk {

Impostos &Impostos::instance()
{
    static Impostos impostos;
    return impostos;
}

} // namespace wk
