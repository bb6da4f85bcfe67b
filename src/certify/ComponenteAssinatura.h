#pragma once

#include "certify/ChaveRSA.h"

#include <QString>

#include <functional>
#include <memory>

namespace wk {

// The signing component: signs a text with the installation's RSA key and
// answers the signature as base64 on one line. The same text signed with the
// same key gives the same signature, character for character (the check
// before printing signs again and compares). Every failure raises
// AssinaturaErro; a signature is never empty.
//
// A new component is made for every signature (cria()) and dropped after the
// call. Tests put in a component of their own with setFabrica().
class ComponenteAssinatura
{
public:
    virtual ~ComponenteAssinatura();

    virtual QString Assina_Nova(const QString &texto, const ChaveRSA &chave) = 0;

    using Fabrica = std::function<std::unique_ptr<ComponenteAssinatura>()>;
    // A new component: the installed factory's, else the program's own.
    static std::unique_ptr<ComponenteAssinatura> cria();
    // Installs a factory; an empty one puts the program's own back.
    static void setFabrica(Fabrica fabrica);
};

} // namespace wk
