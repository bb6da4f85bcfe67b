/*
 * Both public entries end in one helper that stores the printer's name, so the two dialogs cannot
 * drift apart.
 */
#include "print/CtrlPrinters.h"

#include "platform/SettingsStore.h"
#include "print/CatalogoImpressoras.h"

namespace wk {

namespace {

void defineImpressora(const QString &nome)
{
    // Trimming only detects a blank name; the lookup and the stored value keep any surrounding
    // spaces.
    if (nome.trimmed().isEmpty() || !CatalogoImpressoras::Existe(nome))
        return;
    SettingsStore::setValue(SettingsStore::kProgramArea, CatalogoImpressoras::kSeccao, CatalogoImpressoras::kChave,
                            nome);
}

} // namespace

void CtrlPrinters::DefinirPadraoInfo5(const QString &strNome)
{
    defineImpressora(strNome);
}

void CtrlPrinters::DefinirPadraoPerfil(const QString &strNome)
{
    defineImpressora(strNome);
}

} // namespace wk
