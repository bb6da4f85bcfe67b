/*
 * Builds the one shared EDiv on the first call to instance(), once only even if several threads
 * call it together.
 */
#include "common/EDiv.h"

namespace wk {

EDiv &EDiv::instance()
{
    static EDiv one;
    return one;
}

} // namespace wk
