#pragma once

#include <QString>

namespace wk {

// The older two-option question: fill the members, then DoAlert shows the
// message with the two option buttons (a blank option hides its button) and
// "&Cancelar", and returns 1, 2 or 0 for cancel.
class Alert
{
public:
    QString Titulo;
    QString Messa;
    QString Opcao1;
    QString Opcao2;

    int DoAlert();
};

} // namespace wk
