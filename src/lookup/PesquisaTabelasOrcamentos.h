#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the budgets (simple, compound and set-price products,
// budgets with their series, autos of budgets): members of the lookup class
// PesquisaTabelas, which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
//
// Every member writes the prefix's browse switch ("\" searches the
// description, "/" the code) back into the caller's Mostra_Browse; the forms
// without it browse. strSQL_Adicional is the caller's constant condition
// (which budgets a form admits, to which budget an auto belongs), read only;
// parametrosAdicional holds the values of its "?" markers, in order, bound in
// the check and in the search list alike. All read connPrincipal.
class PesquisaTabelasOrcamentos
{
public:
    // Simple-price products (ORCTabPrecosSimples), code zero-filled to 15.
    void ORC_ProdutosSimples(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void ORC_ProdutosSimples(QLineEdit *TXTtext, QWidget *lblLabel);

    // Compound-price and set-price products (OrcTabPrecosCompostos,
    // OrcTabPrecosConjuntos), code zero-filled to 15; their distinct pairs of
    // code and description are listed and checked.
    void ORC_ProdutosCompostos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                               const QVariantList &parametrosAdicional = {});
    void ORC_ProdutosCompostos(QLineEdit *TXTtext, QWidget *lblLabel);
    void ORC_ProdutosConjunto(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void ORC_ProdutosConjunto(QLineEdit *TXTtext, QWidget *lblLabel);

    // Budgets (OrcOrcamentos: OrcamentoNumero zero-filled to 10,
    // OrcamentoDescricao as the description). The check finds the number
    // alone and never touches the series box; a row chosen in the search
    // window (number, series, description, client) fills the number box, the
    // series box and the description, and a search closed without a choice
    // empties all three.
    void ORC_Orcamentos(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *TXTtextSERIE, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void ORC_Orcamentos(QLineEdit *TXTtext, QWidget *lblLabel, QLineEdit *TXTtextSERIE);

    // Autos of budgets (OrcOrcamentosAutos: Auto zero-filled to 4,
    // AutoDescricao), distinct pairs.
    void ORC_Autos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                   const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void ORC_Autos(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasOrcamentos() = default;
    ~PesquisaTabelasOrcamentos() = default;
};

} // namespace wk
