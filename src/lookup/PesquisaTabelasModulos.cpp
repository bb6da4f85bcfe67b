// Movement types by module (with the next number, the effect labels and the
// user's permission), bank accounts of a bank, and items of a client's norm.
#include "lookup/PesquisaTabelas.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace wk {

namespace {

// The number after a type's last one: its numeric value plus 1, zero-filled
// to 8 (a longer number is never cut).
QString proximoNumero(const QString &ultimo)
{
    const double next = NumberReader::toDouble(ultimo, false) + 1;
    const QString digits = std::floor(next) == next && std::fabs(next) < 1e15
        ? QString::number(static_cast<qint64>(next))
        : QString::number(next, 'g', 15);
    return EDiv::Zerar(digits, 8);
}

} // namespace

void PesquisaTabelas::TiposMovB_str(QLineEdit *TipoText, QWidget *TipoLabel, const QString &strSQL_Adicional,
                                    bool Mostra_Browse, QLineEdit *txtUltimoNumero, QWidget *lblAfectCli,
                                    QWidget *lblAfectFor, QWidget *lblAfectPro, QWidget *lblAfectBan,
                                    QWidget *lblAfectCai, QWidget *lblAfectIVA, QWidget *lblAfectGuia,
                                    const QVariantList &parametrosAdicional)
{
    // The effect labels and the columns they show, in order.
    const QList<std::pair<QWidget *, QString>> efeitos{
        {lblAfectCli, QStringLiteral("AfectaCli")},   {lblAfectFor, QStringLiteral("AfectaFor")},
        {lblAfectPro, QStringLiteral("AfectaStk")},   {lblAfectBan, QStringLiteral("AfectaBan")},
        {lblAfectCai, QStringLiteral("AfectaCaixa")}, {lblAfectIVA, QStringLiteral("AfectaIVA")},
        {lblAfectGuia, QStringLiteral("GuiaTransp")}};
    const auto limpaTudo = [=] {
        DefineTextoControlo(TipoText, QString());
        DefineTextoControlo(TipoLabel, QString());
        DefineTextoControlo(txtUltimoNumero, QString());
        for (const auto &efeito : efeitos)
            DefineTextoControlo(efeito.first, QString());
    };

    LookupSpec s;
    s.nome = QStringLiteral("TiposMovB_str");
    s.tabela = QStringLiteral("TabtipoMov");
    s.regra = LookupSpec::CodeRule::UpperCase;
    s.colunasExtra = QStringLiteral("UltNumero,AfectaCli,AfectaFor,AfectaStk,AfectaBan,AfectaCaixa,AfectaIVA,"
                                    "GuiaTransp");
    s.mensagemInexistente = QStringLiteral("Tipo Inexistente ou não pertence a este Módulo");
    s.colunas = QStringLiteral("Código,1200/Descrição,6000/Últ. Número,1000/");
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao,UltNumero from TabtipoMov With (NoLock) ");
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("UltNumero"), QStringLiteral("Últ. Número")}};
    s.rotuloPadrao = false;

    // After a search the number box shows the chosen type's last number as
    // listed; the effect labels stay as they were.
    s.aposEscolha = [txtUltimoNumero](const QVariantList &varRetorno) {
        DefineTextoControlo(txtUltimoNumero, varRetorno.value(3).toString());
    };
    // A found type: the user's permission, then the next number and the
    // effects as stored.
    s.aposEncontrar = [this, TipoText, TipoLabel, txtUltimoNumero, efeitos, limpaTudo](Recordset &row) {
        bool permitido = false;
        try {
            permitido = Orbo::TipoMov_Utilizador_bln(TextoControlo(TipoText),
                                                     Session::instance().strCodigoUtilizador);
        } catch (const DatabaseError &falha) {
            const QWidget *control = TipoText ? static_cast<const QWidget *>(TipoText) : TipoLabel;
            Erros(falha.error(), control ? control->window()->windowTitle() : QString(),
                  QStringLiteral("TiposMovB_str"));
        }
        if (!permitido) {
            limpaTudo();
            return;
        }
        const QVariant ultimo = row.value(QStringLiteral("UltNumero"));
        DefineTextoControlo(txtUltimoNumero, proximoNumero(ultimo.toString()));
        for (const auto &efeito : efeitos)
            DefineTextoControlo(efeito.first, row.value(efeito.second).toString());
    };
    // A refused code empties every control; the focus stays where it was.
    QPointer<QWidget> focoAntes = QApplication::focusWidget();
    s.aoLimpar = [limpaTudo, focoAntes, TipoText] {
        limpaTudo();
        if (focoAntes)
            focoAntes->setFocus(Qt::OtherFocusReason);
        else if (TipoText)
            TipoText->clearFocus();
    };

    // A blank box in check mode empties everything, with no query.
    const QString typed = TextoControlo(TipoText).trimmed();
    if (!Mostra_Browse && typed.isEmpty())
        limpaTudo();
    PesquisaPadrao(s, TipoText, TipoLabel, Mostra_Browse, strSQL_Adicional, {}, {}, parametrosAdicional);
}

void PesquisaTabelas::Contas_Banc(QString &strBancoFILTRO, QLineEdit *TXTtext, bool Mostra_Browse,
                                  const QString &strSQL_Adicional, const QVariantList &parametrosAdicional)
{
    LookupSpec s;
    s.nome = QStringLiteral("Contas_Banc");
    s.tabela = QStringLiteral("ContaBan");
    s.campoCodigo = QStringLiteral("Conta");
    s.campoDescricaoExpr = QStringLiteral("ContaBan.Descricao");
    s.juncao = QStringLiteral("inner join Bancos on bancos.codigo=ContaBan.Banco ");
    s.regra = LookupSpec::CodeRule::AsTyped;
    s.repintar = false;
    s.mensagemInexistente = QStringLiteral("Conta Inexistente para o Banco seleccionado");
    // Only the accounts of the bank given, when one is.
    if (!strBancoFILTRO.trimmed().isEmpty())
        s.condicao = {QStringLiteral(" and ContaBan.Banco=?"), {strBancoFILTRO}};
    s.colunas = QStringLiteral("Conta Bancária,2100/Banco,700,C/Descrição do Banco,2750/Descrição da Conta,2700/");
    s.selectCabeca = QStringLiteral("Select ContaBan.Conta,ContaBan.Banco,Bancos.Descricao,"
                                    "ContaBan.Descricao as MContaDescricao from ContaBan With (NoLock) "
                                    "inner join Bancos on bancos.codigo=ContaBan.Banco ");
    s.campos = {{},
                {QStringLiteral("Conta"), QStringLiteral("Conta Bancária")},
                {QStringLiteral("Banco"), QStringLiteral("Banco")},
                {QStringLiteral("Descricao"), QString()},
                {QStringLiteral("MContaDescricao"), QString()}};
    // "\" searches the account, "/" the bank; the browse button the account.
    s.campoPesquisaDescricao = QStringLiteral("Conta");
    s.campoPesquisaCodigo = TextoControlo(TXTtext).trimmed().startsWith(u'/') ? QStringLiteral("Banco")
                                                                             : QStringLiteral("Conta");
    s.rotuloPadrao = false;
    // After a search: the chosen account's bank ("" when nothing was chosen).
    s.aposEscolha = [&strBancoFILTRO](const QVariantList &varRetorno) {
        strBancoFILTRO = varRetorno.value(2).toString();
    };
    PesquisaPadrao(s, TXTtext, nullptr, Mostra_Browse, strSQL_Adicional, {}, {}, parametrosAdicional);
}

void PesquisaTabelas::Items_Norma_Transit(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    // A caller's condition chooses the client's items, none the general ones.
    const bool doCliente = !strSQL_Adicional.trimmed().isEmpty();
    LookupSpec s = LookupSpec::membro(QStringLiteral("Items_Norma_Transit"),
                                      doCliente ? QStringLiteral("CliItem") : QStringLiteral("TabItem"),
                                      LookupSpec::CodeRule::ZeroFill, 5, QStringLiteral("Item Inexistente"));
    s.campoCodigo = doCliente ? QStringLiteral("Item") : QStringLiteral("Codigo");
    s.selectCabeca = doCliente ? QStringLiteral("Select Item,Descricao from  CliItem  With (NoLock) ")
                               : QStringLiteral("Select Codigo,Descricao from  TabItem  With (NoLock) ");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {},
                   parametrosAdicional);
}

} // namespace wk
