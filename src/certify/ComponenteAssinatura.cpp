/*
 * Hands out a signing component from a replaceable factory kept in one slot for the whole process;
 * while that slot is empty, cria() makes the program's own CSSL.
 */
#include "certify/ComponenteAssinatura.h"

#include "certify/CSSL.h"

namespace wk {

namespace {

ComponenteAssinatura::Fabrica &fabricaInstalada()
{
    static ComponenteAssinatura::Fabrica fabrica;
    return fabrica;
}

} // namespace

ComponenteAssinatura::~ComponenteAssinatura() = default;

std::unique_ptr<ComponenteAssinatura> ComponenteAssinatura::cria()
{
    if (fabricaInstalada())
        return fabricaInstalada()();
    return std::make_unique<CSSL>();
}

void ComponenteAssinatura::setFabrica(Fabrica fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

} // namespace wk
