/*
 * Builds error values, with ready-made ones for a closed object and for two kinds of lost
 * connection. The connection failures share one provider code, so only their description tells
 * them apart.
 */
#include "platform/ErrorInfo.h"

#include <utility>

namespace wk {

ErrorInfo ErrorInfo::objectClosed()
{
    return ErrorInfo(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

ErrorInfo ErrorInfo::serverUnreachable(const QString &server)
{
    // The server name goes in twice: inside the text the user reads, and alone as the source.
    return ErrorInfo(kProviderUnspecified,
                     QStringLiteral("O servidor de base de dados \"%1\" não está acessível: a ligação perdeu-se e não "
                                    "foi possível restabelecê-la. Verifique se o servidor está a funcionar e repita a "
                                    "operação.")
                         .arg(server),
                     server);
}

ErrorInfo ErrorInfo::linkLostMidOperation(const QString &server)
{
    return ErrorInfo(kProviderUnspecified,
                     QStringLiteral("A ligação ao servidor de base de dados \"%1\" perdeu-se a meio da operação: o que "
                                    "esta ainda não tinha concluído não ficou gravado. Repita a operação.")
                         .arg(server),
                     server);
}

// The texts are taken by value and moved into the members, so a temporary passed in is not copied
// again.
ErrorInfo::ErrorInfo(long number, QString description, QString source)
    : m_number(number)
    , m_description(std::move(description))
    , m_source(std::move(source))
{
}

} // namespace wk
