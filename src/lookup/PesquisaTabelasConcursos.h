#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the tenders and meter-reading tables: members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
//
// Every member browses by default: the two-argument forms open the search
// window on the code with an empty key (a typed code is neither padded nor
// used as the key); a code is checked only when the caller passes
// Mostra_Browse false. A "\" or "/" prefix sets the caller's Mostra_Browse.
// parametrosAdicional: the values of the "?" markers of strSQL_Adicional,
// in order; the caller's condition itself is never changed.
class PesquisaTabelasConcursos
{
public:
    // --- Tender code tables -------------------------------------------------------------
    // The code zero-filled to the width given: document lines
    // (CONTabDocumentosLinhas, 4, each code and description pair read and
    // listed once), situations (CONTabSituacoes, 2), print models
    // (ConTabModelosImp, 4), phases (CONTabFases, 3), competitors
    // (CONTabConcorre, 5), process classifications (CONTabClassificaProc, 2),
    // opportunities (CONTabOportunidades, 3) and groupings
    // (CONTabAgrupamentos, 3).
    void CON_TabLinhasDocumentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                 const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                 const QVariantList &parametrosAdicional = {});
    void CON_TabLinhasDocumentos(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabSituacoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void CON_TabSituacoes(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabModelosPrint(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void CON_TabModelosPrint(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabFases(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                      const QVariantList &parametrosAdicional = {});
    void CON_TabFases(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabConcorrencia(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void CON_TabConcorrencia(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabClassificaProcessos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                    const QVariantList &parametrosAdicional = {});
    void CON_TabClassificaProcessos(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabOportunidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void CON_TabOportunidades(QLineEdit *TXTtext, QWidget *lblLabel);
    void CON_TabAgrupamentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void CON_TabAgrupamentos(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Tender processes -------------------------------------------------------------------
    // CONMovProcessos by ProcessoNumero (zero-filled to 15, a longer number
    // checked whole), ProcessoDescricao as the description; the search list
    // shows the client (ClienteDescricaoOficial) too, which can be searched
    // as "Descrição do Cliente" but never fills the description.
    void CON_Processos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void CON_Processos(QLineEdit *TXTtext, QWidget *lblLabel);

    // --- Meter readings -----------------------------------------------------------------------
    // Tariffs (TabTarifarios, code zero-filled to 5, each code and
    // description pair read and listed once).
    void Tarifarios_Leituras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void Tarifarios_Leituras(QLineEdit *TXTtext, QWidget *lblLabel);
    // Reading groupings (TabAgrupamentos, code zero-filled to 5).
    // strInnerJoin (the calling program's constant join text) follows the
    // table in the check and ends the search list's select; strDistinct ("" or
    // "Distinct", anything else throws std::invalid_argument before any query)
    // makes the search list distinct, never the check.
    void Agrupamentos_Leituras(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                               const QString &strInnerJoin = {}, const QString &strDistinct = {},
                               const QVariantList &parametrosAdicional = {});
    void Agrupamentos_Leituras(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasConcursos() = default;
    ~PesquisaTabelasConcursos() = default;
};

} // namespace wk
