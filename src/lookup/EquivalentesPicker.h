#pragma once

#include <QString>

#include <functional>

namespace wk {

// The equivalent-products window ("Produtos Equivalentes") as the product
// lookups reach it: a modal picker that answers the chosen product's code, or
// "" when it was closed without a choice.
//   - strProdutoConfirmado_ not blank: the window lists that product's
//     equivalences marked with Interactividade 0 (answering "" at once when
//     there are none);
//   - otherwise it opens on a search of the products by description with
//     strProduto as key (empty when strProduto is blank).
// ProgramWiring installs the window (pricing/frmProdutosEquivalentes) with
// setPicker; until then (and in tests that install none) there is no
// window and every call answers "".
class EquivalentesPicker
{
public:
    using Picker = std::function<QString(QString &strProduto, QString &strProdutoConfirmado_)>;

    static QString Equivalencias_Produtos(QString &strProduto, QString &strProdutoConfirmado_);
    // An empty function removes the picker.
    static void setPicker(Picker picker);
};

} // namespace wk
