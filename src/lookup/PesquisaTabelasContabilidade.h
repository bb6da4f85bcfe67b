#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the accounting product's databases (accounts, journals, VAT
// codes, cost centres, situations): members of the lookup class
// PesquisaTabelas, which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasContabilidade
{
public:
    // --- The accounting databases (PesquisaTabelasContabilidade.cpp) -------
    // Each call opens a connection of its own (Orbo::Abre_Connexao_Contabilidade,
    // 30 s, the POC settings of ParamGeral or with blnSNC the SNC ones) once
    // the code is prepared, searches or checks on it and closes it before it
    // returns. Settings left blank: box and label emptied without a word and
    // nothing more (no search, no default label); a configured server that
    // cannot be reached: the connection's error box, then the same.
    // These members write the prefix's browse switch back into the caller's
    // Mostra_Browse; the forms without it browse. strSQL_Adicional: the
    // caller's condition on the accounting table's rows; parametrosAdicional:
    // the values of its "?" markers, in order.
    //
    // Accounts (Contas of the company's accounting database): the typed
    // account without its dots ("2.1.1" checks "211") matches ContaCP or
    // ContaSP; the box takes ContaCP, the label Titulo. blnSoContasMov: only
    // the accounts that take movements (Tipo "M"), listed and found.
    void Contas_Contabilidade(bool blnSoContasMov, QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              bool blnSNC = false, const QVariantList &parametrosAdicional = {});
    void Contas_Contabilidade(bool blnSoContasMov, QWidget *TXTtext, QWidget *lblLabel);
    // Journals (Diarios of KelmPocConfig, codes zero-filled to 5).
    void Diarios_Contabilidade(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                               bool blnSNC = false, const QVariantList &parametrosAdicional = {});
    void Diarios_Contabilidade(QWidget *TXTtext, QWidget *lblLabel);
    // VAT codes (CodigosIVA of the company's accounting database, 4).
    void Codigos_IVA_Contabilidade(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                   bool blnSNC = false, const QVariantList &parametrosAdicional = {});
    void Codigos_IVA_Contabilidade(QWidget *TXTtext, QWidget *lblLabel);
    // Cost centres (CentrosCusto of the company's accounting database, 3).
    void CentrosCusto_Contabilidade(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                    bool blnSNC = false, const QVariantList &parametrosAdicional = {});
    void CentrosCusto_Contabilidade(QWidget *TXTtext, QWidget *lblLabel);
    // Situations (Situacao of KelmPocConfig, codes as typed).
    void Situacoes_Contabilidade(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                 bool blnSNC = false, const QVariantList &parametrosAdicional = {});
    void Situacoes_Contabilidade(QWidget *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasContabilidade() = default;
    ~PesquisaTabelasContabilidade() = default;
};

} // namespace wk
