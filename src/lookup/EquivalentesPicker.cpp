/*
 * Keeps the one installed picker in a function-local static and passes lookups on to it, with both
 * strings by reference so it can change them.
 */
#include "lookup/EquivalentesPicker.h"

namespace wk {

namespace {

EquivalentesPicker::Picker &picker()
{
    static EquivalentesPicker::Picker installed;
    return installed;
}

} // namespace

QString EquivalentesPicker::Equivalencias_Produtos(QString &strProduto, QString &strProdutoConfirmado_)
{
    const Picker &installed = picker();
    return installed ? installed(strProduto, strProdutoConfirmado_) : QString();
}

void EquivalentesPicker::setPicker(Picker p)
{
    picker() = std::move(p);
}

} // namespace wk
