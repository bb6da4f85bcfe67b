#include "print/CtrlPrinters.h"

#include "platform/SettingsStore.h"
#include "print/frmPrintDlg.h"

#include <QPrinterInfo>

namespace wk {

namespace {

void defineImpressora(const QString &nome)
{
    if (nome.trimmed().isEmpty() || !QPrinterInfo::availablePrinterNames().contains(nome))
        return;
    SettingsStore::setValue(SettingsStore::kProgramArea, frmPrintDlg::kSeccao, frmPrintDlg::kChave, nome);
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
