/*
 * Holds the one factory that cria() calls for each new source and setFabrica() replaces.
 */
#include "print/FonteContactos.h"

#include "print/FonteContactosAusente.h"

namespace wk {

namespace {

FonteContactos::Fabrica &fabricaInstalada()
{
    // Built on first use, so it exists whichever caller comes first; it starts empty.
    static FonteContactos::Fabrica fabrica;
    return fabrica;
}

} // namespace

std::unique_ptr<FonteContactos> FonteContactos::cria()
{
    if (const Fabrica &fabrica = fabricaInstalada())
        return fabrica();
    return std::make_unique<FonteContactosAusente>();
}

void FonteContactos::setFabrica(Fabrica fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

} // namespace wk
