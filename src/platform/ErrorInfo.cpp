#include "platform/ErrorInfo.h"

#include <utility>

namespace wk {

ErrorInfo ErrorInfo::objectClosed()
{
    return ErrorInfo(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

ErrorInfo::ErrorInfo(long number, QString description, QString source)
    : m_number(number)
    , m_description(std::move(description))
    , m_source(std::move(source))
{
}

} // namespace wk
