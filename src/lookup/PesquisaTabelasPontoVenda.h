#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the point of sale (cash boxes, receipt printers, displays, restaurant invoice products): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasPontoVenda
{
public:
    // --- Cash boxes (Caixas), receipt printers (ImpTaloes), displays
    // (TabDisplay) and restaurant invoice products (ProdutosFacturaREST) ------------
    // Codes zero-filled to 2 characters (a longer one stays whole), on
    // connPrincipal. These members write the prefix's browse switch back into
    // the caller's Mostra_Browse; the two-argument forms browse.
    // parametrosAdicional: the values of the "?" markers of strSQL_Adicional.
    void Caixas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Caixas(QLineEdit *TXTtext, QWidget *lblLabel);
    void Impressoras_Taloes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                            const QVariantList &parametrosAdicional = {});
    void Impressoras_Taloes(QLineEdit *TXTtext, QWidget *lblLabel);
    void Display(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                 const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void Display(QLineEdit *TXTtext, QWidget *lblLabel);
    // Distinct rows of code, description and the two dates, in the search
    // list (the dates listed and offered as search fields) and in the check
    // (the dates read, never shown); a code is held when any of its rows is.
    void Produtos_FacturaREST(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void Produtos_FacturaREST(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasPontoVenda() = default;
    ~PesquisaTabelasPontoVenda() = default;
};

} // namespace wk
