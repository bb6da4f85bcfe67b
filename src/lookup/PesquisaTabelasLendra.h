#pragma once

#include "lookup/LookupAlvo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

namespace wk {

// The lookups of the subscriptions and advertising edition (contract and complaint types,
// labels, dispatch modes, persons responsible, colours, modules, columns, pages, editions,
// products and contracts) and of the fuel pumps: members of the lookup class PesquisaTabelas,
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

    // --- Labels, dispatch modes, pumps, persons responsible, colours, modules,
    // columns, pages and editions (LendraTabEtiquetas, LendraTabModoExpedicao,
    // TabBombas, LendraTabResponsaveis, LendraTabCores, LendraTabModulos,
    // LendraTabColunas, LendraTabPaginas, LendraTabEdicoes), the advertising
    // and subscription products (LendraTabProdutosPub, LendraTabProdutosAss)
    // and the advertising and subscription contracts (LendraPublicidade,
    // LendraAssinaturas) -------------------------------------------------------
    // Codes zero-filled to 3 characters, the pumps to 2, the editions to 5 and
    // the contracts to 10 (a longer one stays whole); the products as typed.
    // The contract lists show the state and the first and last days too.
    // ProdutosAssinaturas qualifies its columns with the table and places
    // strInnerJoin (the calling program's own join text, without "?"
    // markers) after the table in the check and in the list.
    void Etiquetas_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                               const QVariantList &parametrosAdicional = {});
    void Etiquetas_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel);
    void Expedicao_Lendra(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                          const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                          const QVariantList &parametrosAdicional = {});
    void Expedicao_Lendra(QLineEdit *TXTtext, QWidget *lblLabel);
    void Bombas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                const QVariantList &parametrosAdicional = {});
    void Bombas(QLineEdit *TXTtext, QWidget *lblLabel);
    void ResponsaveisLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                            const QVariantList &parametrosAdicional = {});
    void ResponsaveisLENDRA(QLineEdit *TXTtext, QWidget *lblLabel);
    void CoresLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                     const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                     const QVariantList &parametrosAdicional = {});
    void CoresLENDRA(QLineEdit *TXTtext, QWidget *lblLabel);
    void ModulosLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void ModulosLENDRA(QLineEdit *TXTtext, QWidget *lblLabel);
    void ColunasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void ColunasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel);
    void PaginasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void PaginasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel);
    void EdicoesLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                       const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                       const QVariantList &parametrosAdicional = {});
    void EdicoesLENDRA(QLineEdit *TXTtext, QWidget *lblLabel);
    void ProdutosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QVariantList &parametrosAdicional = {});
    void ProdutosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel);
    void ProdutosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                             const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                             const QString &strInnerJoin = {}, const QVariantList &parametrosAdicional = {});
    void ProdutosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel);
    void ContratosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void ContratosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel);
    void ContratosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                              const QString &strSQL_Adicional = {}, const QString &strDefault_Label = {},
                              const QVariantList &parametrosAdicional = {});
    void ContratosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel);

protected:
    PesquisaTabelasLendra() = default;
    ~PesquisaTabelasLendra() = default;
};

} // namespace wk
