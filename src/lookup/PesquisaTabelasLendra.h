#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the subscriptions and advertising edition (contract and complaint types): members of the lookup class PesquisaTabelas,
// which inherits them; each fills a LookupSpec and runs
// PesquisaTabelas::PesquisaPadrao.
class PesquisaTabelasLendra
{
public:
    // --- Contract types of subscriptions and of advertising, complaint types of
    // subscriptions (LendraTabTiposContratosAss, LendraTabTiposContratosPub,
    // LendraTabTiposReclamacoes) ---------------------------------------------------
    // Codes zero-filled to 3 characters (a longer one stays whole), on
    // connPrincipal. These members write the prefix's browse switch back into
    // the caller's Mostra_Browse; the two-argument forms browse.
    // parametrosAdicional: the values of the "?" markers of strSQL_Adicional.
    void TiposContratos_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                    const QVariantList &parametrosAdicional = {});
    void TiposContratos_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel);
    void TiposContratos_Publicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                    const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                    const QVariantList &parametrosAdicional = {});
    void TiposContratos_Publicidade(QLineEdit *TXTtext, QWidget *lblLabel);
    void TiposReclamacoes_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                                      const QVariantList &parametrosAdicional = {});
    void TiposReclamacoes_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasLendra() = default;
    ~PesquisaTabelasLendra() = default;
};

} // namespace wk
