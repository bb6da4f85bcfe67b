// The loyalty-card and bonus lookups: the card types and the clients' cards
// of the loyalty points, the bonus movements with their amount, and the
// cards of the LAV_ tables.
#include "lookup/PesquisaTabelasCartoes.h"

#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QLineEdit>

#include <optional>

namespace wk {

namespace {

const QString kBonusInexistente = QStringLiteral("Bónus Inexistente");

// The stored bonus of a movement, read by its number under the caller's
// condition (its values bound); nothing when no valid row holds the number,
// and then *falha tells whether the read failed.
std::optional<Money> bonusGuardado(const QString &numero, const QString &strSQL_Adicional,
                                   const QVariantList &parametrosAdicional, ErrorInfo &falha)
{
    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen()) {
        falha = ErrorInfo::objectClosed();
        return std::nullopt;
    }
    Recordset rs;
    if (!rs.open(*conn,
                 QStringLiteral("Select Bonus from MovBonus where MovBonus.NumRegisto>0 ") + strSQL_Adicional
                     + QStringLiteral(" and Numero=?"),
                 parametrosAdicional + QVariantList{numero}, Recordset::Cursor::ForwardOnly)) {
        falha = rs.lastError() ? rs.lastError() : conn->lastError();
        return std::nullopt;
    }
    if (rs.isEOF())
        return std::nullopt;
    const Money bonus = rs.money(QStringLiteral("Bonus"));
    if (rs.lastError()) {
        falha = rs.lastError();
        return std::nullopt;
    }
    return bonus;
}

} // namespace

void PesquisaTabelasCartoes::TiposCartoes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        LookupSpec::membro(QStringLiteral("TiposCartoes"), QStringLiteral("PontosTiposCartoes"),
                           LookupSpec::CodeRule::ZeroFill, 3, QStringLiteral("Tipo de Cartão Inexistente (Pontos)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasCartoes::TiposCartoes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    TiposCartoes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCartoes::PontosClientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("PontosClientes"), QStringLiteral("PontosCartoes"),
                                      LookupSpec::CodeRule::AsTyped, 0,
                                      QStringLiteral("Cartão Inexistente para este Cliente"));
    s.campoCodigo = QStringLiteral("PontosCartoes.NumCartao");
    s.campoDescricao = QStringLiteral("PontosTiposCartoes.Descricao");
    s.juncao = QStringLiteral("inner join PontosTiposCartoes on PontosTiposCartoes.Codigo=PontosCartoes.TipoCartao ");
    // The number is used as typed: no repaint, no yield before the check.
    s.repintar = false;
    s.selectCabeca = QStringLiteral(
        "Select NumCartao,TipoCartao,PontosTiposCartoes.Descricao,DataValidadeInicial,DataValidadeFinal from "
        "PontosCartoes  With (NoLock) inner join PontosTiposCartoes on PontosTiposCartoes.Codigo=PontosCartoes.TipoCartao ");
    s.colunas = QStringLiteral("Nº Cartão,1200/Tipo,600/Descrição do Tipo de Cartão,4400/"
                               "Dt.Inicial (Validade),1000,C,Data/Dt.Final (Validade),1000,C,Data/");
    s.campos = {{},
                {QStringLiteral("PontosCartoes.NumCartao"), QStringLiteral("Nº Cartão")},
                {QStringLiteral("PontosCartoes.TipoCartao"), QStringLiteral("Tipo")},
                {QStringLiteral("PontosTiposCartoes.Descricao"), QStringLiteral("Descrição do Tipo de Cartão")},
                {QStringLiteral("PontosCartoes.DataValidadeInicial"), QString()},
                {QStringLiteral("PontosCartoes.DataValidadeFinal"), QString()}};
    // The label takes the type's description, the list's third column.
    s.elementoDescricao = 3;
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasCartoes::PontosClientes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PontosClientes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasCartoes::MovBonus(QLineEdit *txtNumero, QVariant &curBonus, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label,
                                      const QVariantList &parametrosAdicional)
{
    PesquisaTabelas &pesquisa = PesquisaTabelas::instance();
    LookupSpec s = LookupSpec::membro(QStringLiteral("MovBonus"), QStringLiteral("MovBonus"),
                                      LookupSpec::CodeRule::ZeroFill, 8, kBonusInexistente);
    s.campoCodigo = QStringLiteral("Numero");
    // The bonus takes the description's place: the check's second column,
    // written into curBonus as the database gives it (Money).
    s.campoDescricao = QStringLiteral("Bonus");
    s.colunasExtra = QStringLiteral("DataMov,DataValidade");
    s.campoPesquisaDescricao = QStringLiteral("Numero");
    s.selectCabeca = QStringLiteral("Select Numero,Bonus,DataMov,DataValidade from MovBonus With (NoLock) ");
    s.colunas = QStringLiteral("Número,2200/Valor Bónus,2000,D,Valor/Data,2000,C,Data/Validade,2000,C,Data/");
    s.campos = {{},
                {QStringLiteral("Numero"), QStringLiteral("Número")},
                {QStringLiteral("Bonus"), QString()},
                {QStringLiteral("DataMov"), QString()},
                {QStringLiteral("DataValidade"), QString()}};
    // After the search: the chosen movement's stored bonus, never the listed
    // text (which carries only the decimals shown); the number 0 when nothing
    // was chosen. A movement that can no longer be read is refused as the
    // check refuses it.
    s.aposEscolha = [&](const QVariantList &varRetorno) {
        const QString numero = varRetorno.value(1).toString();
        if (numero.isEmpty()) {
            curBonus = 0;
            return;
        }
        ErrorInfo falha;
        const std::optional<Money> bonus = bonusGuardado(numero, strSQL_Adicional, parametrosAdicional, falha);
        if (bonus) {
            curBonus = QVariant::fromValue(*bonus);
            return;
        }
        if (falha)
            pesquisa.Erros(falha, txtNumero ? txtNumero->window()->windowTitle() : QString(), s.nome);
        else
            Dialogs::message(MessageIcon::Critical, kBonusInexistente, MessageButtons::Ok);
        if (txtNumero) {
            txtNumero->clear();
            txtNumero->setFocus(Qt::OtherFocusReason);
        }
        curBonus = QString();
    };
    curBonus = 0;
    pesquisa.PesquisaPadrao(s, txtNumero, &curBonus, Mostra_Browse, strSQL_Adicional, strDefault_Label, {},
                            parametrosAdicional);
}

void PesquisaTabelasCartoes::MovBonus(QLineEdit *txtNumero, QVariant &curBonus)
{
    bool browse = true;
    MovBonus(txtNumero, curBonus, browse);
}

void PesquisaTabelasCartoes::Cartoes_LAVA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("Cartoes_LAVA"), QStringLiteral("LAV_TabCartoes"),
                                      LookupSpec::CodeRule::ZeroFill, 3, QStringLiteral("Cartão Inexistente"));
    // The list shows each code and description once; the check reads the
    // rows as they are.
    s.selectCabeca = QStringLiteral("Select Distinct Codigo,Descricao from LAV_TabCartoes With (NoLock) ");
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasCartoes::Cartoes_LAVA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Cartoes_LAVA(TXTtext, lblLabel, browse);
}

} // namespace wk
