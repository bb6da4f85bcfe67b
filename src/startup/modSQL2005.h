#pragma once

#include <QString>

namespace wk {

// Creating a login of the company-database server, when the login window
// finds the supervisor's login missing.
class modSQL2005
{
public:
    // Creates the login strLogin with strPassword, administering the server
    // (it may create databases and logins), through the session's server,
    // login, password and authentication type. When the server cannot be
    // reached the error box is shown (caption "Ligação à Base de Dados
    // (<server>)", option "Abrir Ligação") and the error arguments are left as
    // they were. Any later failure (the login exists, the session's login may
    // not create logins, a name the server refuses) puts the server's error
    // number and description into lngErro and strErro, shows nothing and
    // returns false. Name and password reach the server only as values.
    static bool CriaLoginSQL_bln(const QString &strLogin, const QString &strPassword, long &lngErro,
                                 QString &strErro);
};

} // namespace wk
