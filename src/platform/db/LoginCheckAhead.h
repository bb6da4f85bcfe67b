#pragma once

#include <QList>
#include <QString>

namespace wk {

// Checks the passwords of embedded servers' logins on a worker thread, ahead
// of the connections that need them: the start lists the companies of the
// servers the user keeps while the program is still building its first
// window, so the key derivation of each login runs beside that work and not
// after it. The check is the embedded server's own (EmbeddedServer::
// authenticate): a password it finds right is known to CheckedLogins, and a
// connection opened meanwhile waits for the check of its login to end
// (CheckedLogins::turn) in place of deriving the key a second time. A wrong
// password leaves nothing behind; the connection then fails as it would.
class LoginCheckAhead
{
public:
    struct Login
    {
        QString server;   // as a server entry names it; only embedded servers are checked
        QString login;
        QString password; // in the clear, in memory only, for the worker's check
        QString authType;
    };

    LoginCheckAhead() = delete;

    // Starts checking `logins` (those on embedded servers) one after
    // another on a worker thread; a check started before is waited for first.
    static void start(const QList<Login> &logins);
    // Waits for the worker to end. The program calls it before it ends.
    static void finish();
};

} // namespace wk
