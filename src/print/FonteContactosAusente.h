#pragma once

#include "print/FonteContactos.h"

namespace wk {

// The contact source of this program: there is no contacts application on the
// workstation, so every read fails with kNumeroErro and kDescricaoErro, as a
// contacts application that is not installed does.
class FonteContactosAusente : public FonteContactos
{
public:
    // 429: the contacts application's object cannot be created.
    static constexpr long kNumeroErro = 429;
    static const QString kDescricaoErro; // "A aplicação de contactos não está instalada."

    QList<Item> Itens() override;
};

} // namespace wk
