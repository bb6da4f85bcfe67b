#include "exchange/TarvoComNet.h"

namespace wk {

TarvoComNet &TarvoComNet::instance()
{
    static TarvoComNet tarvoComNet;
    return tarvoComNet;
}

} // namespace wk
