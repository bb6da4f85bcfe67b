/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "startup/UpdateManager.h"

namespace wk {

UpdateManager::~UpdateManager() = default;

} // namespace wk
