#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the linked products (credit-management items; the
// vehicle-maintenance database's clients, products, technicians and
// departments): members of the lookup class PesquisaTabelas, which inherits
// them; each fills a LookupSpec and runs PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasLigados
{
public:
    // --- Linked products (PesquisaTabelasLigados.cpp) -----------------------
    // These members write the prefix's browse switch back into the caller's
    // Mostra_Browse; the forms without it browse. parametrosAdicional: the
    // values of the "?" markers of strSQL_Adicional, in order.
    //
    // Credit-management items (Pallix_TabItens of the company database,
    // codes zero-filled to 5). lblLabel is any description target: a
    // label, a text box or a variable. The search list shows code,
    // description, type and value ("Valor-Percentagem", the value's plain
    // text, sorted by amount); a key on "Valor" searches that text.
    void Itens_WPallix(QWidget *TXTtext, LookupAlvo lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void Itens_WPallix(QWidget *TXTtext, LookupAlvo lblLabel);

    // The vehicle-maintenance product's database ("Dorvo" + the company of
    // the WDorvex link settings): each call opens a connection of its own
    // (Orbo::Abre_Connexao_WDorvex, 30 s), whose messages and error box tell
    // a link that did not open, and goes on on it all the same, never on
    // connPrincipal: the search window then reports the list it cannot
    // read, the check the query it cannot run (the code refused). The
    // connection is closed before the member returns. strSQL_Adicional is a
    // condition on the vehicle-maintenance table's rows.
    // Clients (TabClientes, codes zero-filled to 10).
    void Clientes_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Clientes_WDorvex(QWidget *TXTtext, QWidget *lblLabel);
    // Products (TabProdutos, 15).
    void Produtos_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Produtos_WDorvex(QWidget *TXTtext, QWidget *lblLabel);
    // Technicians (TabTecnico, 6).
    void Tecnicos_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Tecnicos_WDorvex(QWidget *TXTtext, QWidget *lblLabel);
    // Departments (TabDepart): zero-filled to 6 only when the first row of
    // the vehicle-maintenance database's own ParamGeral has ZeraDepart 1
    // (read afresh on every call, before anything else: Null, no row or a
    // failed read count as 0); otherwise as typed.
    void Depart_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void Depart_WDorvex(QWidget *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasLigados() = default;
    ~PesquisaTabelasLigados() = default;
};

} // namespace wk
