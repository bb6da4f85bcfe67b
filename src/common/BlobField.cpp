#include "common/BlobField.h"

namespace wk {

BlobField::~BlobField() = default;

} // namespace wk
