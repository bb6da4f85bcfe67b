#include "data/DatabaseError.h"

namespace wk {

DatabaseError::DatabaseError(const ErrorInfo &error)
    : std::runtime_error(QStringLiteral("%1: %2").arg(error.number()).arg(error.description()).toStdString())
    , m_error(error)
{
}

} // namespace wk
