// The contract and complaint types of the subscriptions and advertising
// edition: plain code tables, codes of 3 characters.
#include "lookup/PesquisaTabelasLendra.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

LookupSpec tipo(const QString &nome, const QString &tabela, const QString &mensagemInexistente)
{
    return LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, 3, mensagemInexistente);
}

} // namespace

void PesquisaTabelasLendra::TiposContratos_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                       const QString &strSQL_Adicional,
                                                       const QString &strDefault_Label,
                                                       const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        tipo(QStringLiteral("TiposContratos_Assinaturas"), QStringLiteral("LendraTabTiposContratosAss"),
             QStringLiteral("Tipo de Contratos de Assinatura Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::TiposContratos_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TiposContratos_Assinaturas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::TiposContratos_Publicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                       const QString &strSQL_Adicional,
                                                       const QString &strDefault_Label,
                                                       const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        tipo(QStringLiteral("TiposContratos_Publicidade"), QStringLiteral("LendraTabTiposContratosPub"),
             QStringLiteral("Tipo de Contrato de Publicidade Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::TiposContratos_Publicidade(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TiposContratos_Publicidade(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::TiposReclamacoes_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel,
                                                         bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                         const QString &strDefault_Label,
                                                         const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        tipo(QStringLiteral("TiposReclamacoes_Assinaturas"), QStringLiteral("LendraTabTiposReclamacoes"),
             QStringLiteral("Tipo de Reclamação Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::TiposReclamacoes_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TiposReclamacoes_Assinaturas(TXTtext, lblLabel, browse);
}

} // namespace wk
