/*
 * Answers who is at the desktop: the account comes from EmbeddedServer, the client name is a
 * constant, and ANSI text goes through Ansi::toUnicode.
 */
#include "session/modWTS.h"

#include "platform/Ansi.h"
#include "platform/db/EmbeddedServer.h"

#include <QByteArray>

namespace wk {

QString modWTS::NomeClienteTerminal_str()
{
    return {};
}

QString modWTS::NomeUtilizadorWindows_str()
{
    return EmbeddedServer::osAccount();
}

QString modWTS::TextoANSI_str(const char *lpszA)
{
    if (!lpszA)
        return {};
    return Ansi::toUnicode(QByteArray(lpszA));
}

} // namespace wk
