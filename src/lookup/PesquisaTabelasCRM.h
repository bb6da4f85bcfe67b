#pragma once

#include <QString>
#include <QVariantList>

class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the CRM tables: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
//
// Every member checks by default: the two-argument forms check the typed
// code (zero-filled to the table's width, then read) and open the search
// window only for a text that begins with "\" (search on the description)
// or "/" (search on the code); that prefix also sets the caller's
// Mostra_Browse. strSQL_Adicional is the caller's constant condition, read
// only; parametrosAdicional carries the values of its "?" markers, bound in
// the check and in the search list alike.
class PesquisaTabelasCRM
{
public:
    // --- Code tables (Codigo zero-filled to 3, Descricao) -------------------------
    // CRMTabAssuntos, CRMTabNiveisImportancia, CRMTabSituacoes,
    // CRMTabNiveisUrgencia, CRMTabLocGeo, CRMTabZonas, CRMTabOportunidadeNeg,
    // CRMTabGrandesAgrup, CRMTabMediosAgrup, CRMTabPequenosAgrup, CRMTabCargos,
    // CRMTabRelaEntEmp, CRMTabClassifica, CRMTabAccoesComerciais; CRMConfDocs
    // reads CRMConfDoc, its codes zero-filled to 5.
    void CRMAssuntos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                     const QVariantList &parametrosAdicional = {});
    void CRMAssuntos(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMNiveisImportancia(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void CRMNiveisImportancia(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMSituacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void CRMSituacoes(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMNiveisUrgencia(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                           const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                           const QVariantList &parametrosAdicional = {});
    void CRMNiveisUrgencia(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMLocalizacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                         const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                         const QVariantList &parametrosAdicional = {});
    void CRMLocalizacoes(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMZonas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                  const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                  const QVariantList &parametrosAdicional = {});
    void CRMZonas(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMOportunidadeNegocio(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void CRMOportunidadeNegocio(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMTabGrandesAgrup(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                            const QVariantList &parametrosAdicional = {});
    void CRMTabGrandesAgrup(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMTabMediosAgrup(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                           const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                           const QVariantList &parametrosAdicional = {});
    void CRMTabMediosAgrup(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMTabPequenosAgrup(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void CRMTabPequenosAgrup(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMCargos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                   const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                   const QVariantList &parametrosAdicional = {});
    void CRMCargos(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMTabRelaEntEmp(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void CRMTabRelaEntEmp(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMTabClassifica(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void CRMTabClassifica(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMTabAccoesComerciais(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                const QVariantList &parametrosAdicional = {});
    void CRMTabAccoesComerciais(QLineEdit *TXTtext, QWidget *lblLabel);
    void CRMConfDocs(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                     const QVariantList &parametrosAdicional = {});
    void CRMConfDocs(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Entities ----------------------------------------------------------------------
    // CRMTabEntidades, Codigo zero-filled to 20; the search list shows and
    // offers the classification and the internal or external mark too, which
    // never reach the label.
    void CRMEntidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                     const QVariantList &parametrosAdicional = {});
    void CRMEntidade(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Processes of the financial control ---------------------------------------------
    // CRMHistoricoCtrlFinanceiro (a process has many rows): ProcessoNumero
    // zero-filled to 10 as the code, ProcessoDescricao as the description.
    void CRMProcessosCtrlFinanceiro(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                    const QVariantList &parametrosAdicional = {});
    void CRMProcessosCtrlFinanceiro(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasCRM() = default;
    ~PesquisaTabelasCRM() = default;
};

} // namespace wk
