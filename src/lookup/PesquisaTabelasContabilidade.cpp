/*
 * Checks typed codes against the accounting databases, or lets the user pick them from a list
 * there, and fills a box and a label with the result. Each long form builds a LookupSpec, gives it
 * a function that opens a connection for that call alone, and passes it with the caller's widgets
 * to the shared PesquisaTabelas instance. Four of the lookups differ only in table, width, message
 * and database, so one builder serves them; the accounts, matched on two code columns, build their
 * own. The short forms pass a local browse flag and go through the long ones.
 */
#include "lookup/PesquisaTabelasContabilidade.h"

#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/db/Connection.h"

namespace wk {

namespace {

// The time the accounting server has to answer the open.
constexpr int kTempoLigacao = 30;

// The member's connection of one call: the company's accounting database,
// or with blnConfig the configuration database KelmPocConfig. Missing
// settings stay silent; a configured server that fails is reported.
void ligacaoContabilidade(LookupSpec &s, bool blnConfig, bool blnSNC)
{
    // Nothing is opened here: the engine calls this once the code is prepared. Both flags are
    // captured by value because the function outlives this call inside the spec. The new
    // Connection is stored in the engine's pointer before the open, so the engine holds the object
    // whether or not the open succeeds.
    s.ligacaoPropria = [blnConfig, blnSNC](std::shared_ptr<Connection> &ligacao) {
        ligacao = std::make_shared<Connection>();
        return Orbo::Abre_Connexao_Contabilidade(ligacao, blnConfig, kTempoLigacao, blnSNC, false, nullptr, true);
    };
}

// A code/description table of the accounting databases.
LookupSpec tabelaContabilidade(const QString &nome, const QString &tabela, int largura,
                               const QString &mensagemInexistente, bool blnConfig, bool blnSNC)
{
    // The width also chooses the code rule. A width of 5 zero-fills, so "12" is checked as
    // "00012"; a width of 0 leaves the code as typed.
    LookupSpec s = LookupSpec::membro(nome, tabela,
                                      largura > 0 ? LookupSpec::CodeRule::ZeroFill : LookupSpec::CodeRule::AsTyped,
                                      largura, mensagemInexistente);
    // A slash ends each column and a comma parts its heading from its width. The order must be
    // that of the select below.
    s.colunas = QStringLiteral("Código,2000/Descrição,6200/");
    // The table name is joined into the text because a "?" marker cannot stand for one, so it has
    // to come from a constant. NoLock reads past other transactions' locks, so the list can show
    // rows not yet committed.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from ") + tabela + QStringLiteral(" With (NoLock) ");
    ligacaoContabilidade(s, blnConfig, blnSNC);
    return s;
}

} // namespace

void PesquisaTabelasContabilidade::Contas_Contabilidade(bool blnSoContasMov, QWidget *TXTtext, QWidget *lblLabel,
                                                        bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                        const QString &strDefault_Label, bool blnSNC,
                                                        const QVariantList &parametrosAdicional)
{
    // The Custom rule leaves the preparation of the code to normalizacao below, so no width
    // applies and nothing is zero-filled.
    LookupSpec s = LookupSpec::membro(QStringLiteral("Contas_Contabilidade"), QStringLiteral("Contas"),
                                      LookupSpec::CodeRule::Custom, 0,
                                      QStringLiteral("Conta Inexistente ou não pode ser movimentada!"));
    s.campoCodigo = QStringLiteral("ContaCP");
    s.campoDescricao = QStringLiteral("Titulo");
    // The account is checked without its dots, against both of its codes.
    s.normalizacao = [](const QString &conta) { return Orbo::TiraPontos(conta); };
    s.repintar = false;
    // The cleaned account has to be bound twice, once for each marker. The brackets matter:
    // without them the "or" would let a ContaSP match escape the conditions joined by "and", such
    // as the Tipo one below.
    s.condicaoCodigo = QStringLiteral(" and (ContaCP=? or ContaSP=?)");
    // The value travels beside the marker it fills, so the two change together. Without
    // blnSoContasMov the condition stays empty and Tipo restricts nothing.
    if (blnSoContasMov)
        s.condicao = {QStringLiteral(" and Tipo=?"), {QStringLiteral("M")}};
    s.colunas = QStringLiteral("Conta (C.P.),2000/Título,5600/Tipo,800,C/");
    s.selectCabeca = QStringLiteral("Select ContaCP,Titulo,Tipo from Contas With (NoLock) ");
    // Entry 0 is left empty so that the fields count from 1 in select order: 1 ContaCP, 2 Titulo,
    // 3 Tipo.
    s.campos = {{},
                {QStringLiteral("ContaCP"), QStringLiteral("Conta (C.P.)")},
                {QStringLiteral("Titulo"), QStringLiteral("Título")},
                {QStringLiteral("Tipo"), QStringLiteral("Tipo")}};
    ligacaoContabilidade(s, false, blnSNC);
    // The empty argument is the place where other lookups pass a caller's connection; this spec
    // brings its own.
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasContabilidade::Contas_Contabilidade(bool blnSoContasMov, QWidget *TXTtext, QWidget *lblLabel)
{
    // The long form takes a reference, which a literal true cannot bind to. Whatever is written
    // back to this variable ends with the call.
    bool browse = true;
    Contas_Contabilidade(blnSoContasMov, TXTtext, lblLabel, browse);
}

void PesquisaTabelasContabilidade::Diarios_Contabilidade(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                         const QString &strSQL_Adicional,
                                                         const QString &strDefault_Label, bool blnSNC,
                                                         const QVariantList &parametrosAdicional)
{
    // The first flag, true, selects the configuration database, so the journals do not depend on
    // the company's accounting database. A checked "7" becomes "00007".
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaContabilidade(QStringLiteral("Diarios_Contabilidade"), QStringLiteral("Diarios"), 5,
                            QStringLiteral("Diário Inexistente"), true, blnSNC),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasContabilidade::Diarios_Contabilidade(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Diarios_Contabilidade(TXTtext, lblLabel, browse);
}

void PesquisaTabelasContabilidade::Codigos_IVA_Contabilidade(QWidget *TXTtext, QWidget *lblLabel,
                                                             bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                             const QString &strDefault_Label, bool blnSNC,
                                                             const QVariantList &parametrosAdicional)
{
    // The first flag, false, selects the company's own database. A checked "23" becomes "0023".
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaContabilidade(QStringLiteral("Codigos_IVA_Contabilidade"), QStringLiteral("CodigosIVA"), 4,
                            QStringLiteral("Código de IVA Inexistente"), false, blnSNC),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasContabilidade::Codigos_IVA_Contabilidade(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Codigos_IVA_Contabilidade(TXTtext, lblLabel, browse);
}

void PesquisaTabelasContabilidade::CentrosCusto_Contabilidade(QWidget *TXTtext, QWidget *lblLabel,
                                                              bool &Mostra_Browse, const QString &strSQL_Adicional,
                                                              const QString &strDefault_Label, bool blnSNC,
                                                              const QVariantList &parametrosAdicional)
{
    // Also in the company's database, three digits wide: a checked "4" becomes "004".
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaContabilidade(QStringLiteral("CentrosCusto_Contabilidade"), QStringLiteral("CentrosCusto"), 3,
                            QStringLiteral("Centro de Custo Inexistente"), false, blnSNC),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasContabilidade::CentrosCusto_Contabilidade(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CentrosCusto_Contabilidade(TXTtext, lblLabel, browse);
}

void PesquisaTabelasContabilidade::Situacoes_Contabilidade(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                           const QString &strSQL_Adicional,
                                                           const QString &strDefault_Label, bool blnSNC,
                                                           const QVariantList &parametrosAdicional)
{
    // The width of 0 makes the builder choose AsTyped, so "1" is checked as "1". Like the
    // journals, this table is in the configuration database.
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaContabilidade(QStringLiteral("Situacoes_Contabilidade"), QStringLiteral("Situacao"), 0,
                            QStringLiteral("Situação Inexistente"), true, blnSNC),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasContabilidade::Situacoes_Contabilidade(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Situacoes_Contabilidade(TXTtext, lblLabel, browse);
}

} // namespace wk
