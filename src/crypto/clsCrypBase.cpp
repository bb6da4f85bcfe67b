/*
 * Anchors the abstract cipher interface and passes the parent to QObject.
 */
#include "crypto/clsCrypBase.h"

namespace wk {

clsCrypBase::clsCrypBase(QObject *parent)
    : QObject(parent)
{
}

clsCrypBase::~clsCrypBase() = default;

} // namespace wk
