#pragma once

#include <QString>

namespace wk {

// Makes a printer the program's own printer for this user (settings store,
// program area, section "Impressoras", key "Padrao", see
// CatalogoImpressoras): the printer that direct printing and the preview's
// print buttons use. The system's default printer is never changed. A name
// that is blank after trimming, or that names no installed printer (compared
// exactly, case included), changes nothing.
class CtrlPrinters
{
public:
    // The way the printer choice dialog takes.
    static void DefinirPadraoInfo5(const QString &strNome);
    // The way the print-options dialog takes.
    static void DefinirPadraoPerfil(const QString &strNome);
};

} // namespace wk
