#include "common/Session.h"

namespace wk {

Session &Session::instance()
{
    static Session one;
    return one;
}

void Session::reset()
{
    instance() = Session();
}

} // namespace wk
