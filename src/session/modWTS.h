#pragma once

#include <QString>

namespace wk {

// The identity of the desktop session, for the login under the
// operating-system account ("WIN"). There are no terminal-server clients on
// this system: the client name is always empty, so the login window falls back
// to the name of the operating-system account.
class modWTS
{
public:
    // The name of the remote client of the session: always empty here.
    static QString NomeClienteTerminal_str();
    // The operating-system account running the program (the account "WIN"
    // connects as); empty when it cannot be told.
    static QString NomeUtilizadorWindows_str();
    // A zero-terminated ANSI (Windows-1252) text; empty for a null pointer.
    static QString TextoANSI_str(const char *lpszA);
};

} // namespace wk
