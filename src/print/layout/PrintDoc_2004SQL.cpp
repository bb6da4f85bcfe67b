// PrintDoc_2004: the layout's queries.
#include "print/layout/PrintDoc_2004.h"

namespace wk {

QString PrintDoc_2004::ConstroiSQL()
{
    return {};
}

QString PrintDoc_2004::ConstroiSQL_LinhasB()
{
    return {};
}

} // namespace wk
