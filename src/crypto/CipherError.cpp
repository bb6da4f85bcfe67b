/*
 * Builds the exception, keeping the description as UTF-8 in the base.
 */
#include "crypto/CipherError.h"

namespace wk {

CipherError::CipherError(long number, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
{
}

} // namespace wk
