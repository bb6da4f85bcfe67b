/*
 * Hands out the one shared Orbo, built at the first call.
 */
#include "data/Orbo.h"

namespace wk {

Orbo &Orbo::instance()
{
    static Orbo one;
    return one;
}

} // namespace wk
