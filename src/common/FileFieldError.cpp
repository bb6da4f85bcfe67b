/*
 * Makes what() return the error's description, beside the full ErrorInfo.
 */
#include "common/FileFieldError.h"

namespace wk {

FileFieldError::FileFieldError(const ErrorInfo &error)
    : std::runtime_error(error.description().toStdString())
    , m_error(error)
{
}

} // namespace wk
