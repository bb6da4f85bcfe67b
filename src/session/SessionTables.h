#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of company selection and login: the company's
// parameters (ParamGeral, one row), the users (Utilizador) and their access
// rights (acessos).
class SessionTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec paramGeral();
    static TableSpec utilizador();
    static TableSpec acessos();
};

} // namespace wk
