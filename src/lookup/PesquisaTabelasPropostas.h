#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the proposals (PRV) and produce (PRF) tables: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
//
// Every member browses by default: the forms without Mostra_Browse open the
// search window on the code with an empty key (a typed code is neither
// padded nor used as the key); a code is checked only when the caller passes
// Mostra_Browse false. A "\" or "/" prefix sets the caller's Mostra_Browse.
// parametrosAdicional: the values of the "?" markers of strSQL_Adicional,
// in order; the caller's condition itself is never changed.
class PesquisaTabelasPropostas
{
public:
    // --- Proposals: document situations, clauses, print models ---------------------
    // Document situations (PRVTabSituacoes): the code as trimmed, never
    // padded ("7" does not find a stored "07").
    void PRV_SituacoesDocumentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                 const QVariantList &parametrosAdicional = {});
    void PRV_SituacoesDocumentos(QLineEdit *TXTtext, QWidget *lblLabel);
    // Clauses (PRVTabClausulas, code zero-filled to 4): each code and
    // description pair read and listed once.
    void PRV_Clausulas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void PRV_Clausulas(QLineEdit *TXTtext, QWidget *lblLabel);
    // Print models (PRVTabModelosPrint, code zero-filled to 4, each pair
    // once). The code and the description are targets: a control (its text)
    // or a variable of the caller (which takes the value itself).
    void PRV_ModelosPRINT(LookupAlvo TXTtext, LookupAlvo lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void PRV_ModelosPRINT(LookupAlvo TXTtext, LookupAlvo lblLabel);

    // --- Proposals: contracts and their revisions ---------------------------------------
    // Contracts (PRVMovContratos) by process (zero-filled to 10): txtProcesso
    // is the code box; txtRevisao, only written, takes the revision and
    // varAssunto (a control or a variable) the subject, in place of a
    // description, from the chosen or the found row (a process with several
    // revisions: the first row the server returns); both are emptied with
    // the code, and varAssunto takes strDefault_Label when the process and
    // the subject end blank. "\" searches the subject, "/" the process; the
    // browse button lists by process and revision.
    void PRV_MovContratos(QLineEdit *txtProcesso, QLineEdit *txtRevisao, LookupAlvo varAssunto,
                          bool &Mostra_Browse, const QString &strSQL_Adicional = {},
                          const QString &strDefault_Label = {}, const QVariantList &parametrosAdicional = {});
    void PRV_MovContratos(QLineEdit *txtProcesso, QLineEdit *txtRevisao, LookupAlvo varAssunto);

    // --- Produce: plots, labels, categories, calibres ---------------------------------------
    // Plots (PRFTabParcelas, 5), labels (PRFTabEtiquetas, 3), categories
    // (PRFTabCategorias, 2) and calibres (PRFTabCalibres, 2): the code
    // zero-filled to the width given.
    void PRF_Parcelas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void PRF_Parcelas(QLineEdit *TXTtext, QWidget *lblLabel);
    void PRF_Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void PRF_Etiquetas(QLineEdit *TXTtext, QWidget *lblLabel);
    void PRF_Categorias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                        const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                        const QVariantList &parametrosAdicional = {});
    void PRF_Categorias(QLineEdit *TXTtext, QWidget *lblLabel);
    void PRF_CaLibres(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void PRF_CaLibres(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasPropostas() = default;
    ~PesquisaTabelasPropostas() = default;
};

} // namespace wk
