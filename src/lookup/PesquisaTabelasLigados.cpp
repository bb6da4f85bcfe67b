/*
 * Describes the lookups on the linked products' tables as LookupSpec values and hands each one to
 * PesquisaTabelas::PesquisaPadrao, which runs it. The credit-management items set no connection of
 * their own; the vehicle-maintenance lookups carry a ligacaoPropria callback that supplies one
 * made by abreWDorvex. Clients, products and technicians have fixed code widths, so their
 * connection can wait until the callback runs. Departments need a setting from that same database
 * to choose the code rule, so their member opens the connection first, reads the setting and lends
 * the same connection to the lookup.
 */
#include "lookup/PesquisaTabelasLigados.h"

#include "common/EDiv.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/db/Connection.h"

#include <QScopeGuard>

#include <limits>

namespace wk {

namespace {

// The time the vehicle-maintenance server has to answer the open.
constexpr int kTempoLigacao = 30;

// The vehicle-maintenance database's connection of one call, opened or not
// (the opener has told the user why not); never empty, so the lookup never
// falls back to connPrincipal.
std::shared_ptr<Connection> abreWDorvex()
{
    auto ligacao = std::make_shared<Connection>();
    Orbo::Abre_Connexao_WDorvex(ligacao, false, kTempoLigacao);
    // Should the pointer come back empty, an unopened Connection takes its place, so callers may
    // dereference the result without a null test, as Depart_WDorvex does.
    if (!ligacao)
        ligacao = std::make_shared<Connection>();
    return ligacao;
}

// A code/description table of the vehicle-maintenance database.
LookupSpec tabelaWDorvex(const QString &nome, const QString &tabela, int largura, const QString &mensagemInexistente)
{
    // The width also picks the rule: 10 gives ZeroFill, while 0, which Depart_WDorvex passes when
    // its setting is off, gives AsTyped.
    LookupSpec s = LookupSpec::membro(nome, tabela,
                                      largura > 0 ? LookupSpec::CodeRule::ZeroFill : LookupSpec::CodeRule::AsTyped,
                                      largura, mensagemInexistente);
    s.colunas = QStringLiteral("Código,2000/Descrição,6200/");
    // The table name goes into the SQL text as it stands, so it must be a fixed name from the code
    // and not user input.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from ") + tabela + QStringLiteral(" With (NoLock) ");
    // Building the spec opens nothing; the connection is made when this callback runs. The result
    // is true even after a failed open: it says that a connection was supplied, not that it is
    // usable.
    s.ligacaoPropria = [](std::shared_ptr<Connection> &ligacao) {
        ligacao = abreWDorvex();
        return true;
    };
    return s;
}

// ZeraDepart of the first row of the vehicle-maintenance database's own
// ParamGeral, as a 16-bit whole number; 0 when it is Null, when there is no
// row, when it cannot be read or converted.
int zeraDepart(Connection &ligacao)
{
    // Without an open link no query is tried, and the 0 leaves department codes as typed.
    if (!ligacao.isOpen())
        return 0;
    const QVariant valor = EDiv::GetFieldValue(
        ligacao, QStringLiteral("Select COALESCE(ZeraDepart,0) as ZeraDepart from ParamGeral "),
        QStringLiteral("ZeraDepart"));
    bool ok = false;
    const qlonglong numero = valor.toLongLong(&ok);
    // The range is tested on the 64-bit number, before it is narrowed: 4294967297 would typically
    // wrap to 1 in a 32-bit int and switch zero-filling on, whereas here it gives 0.
    if (!ok || numero < std::numeric_limits<qint16>::min() || numero > std::numeric_limits<qint16>::max())
        return 0;
    return int(numero);
}

} // namespace

void PesquisaTabelasLigados::Itens_WPallix(QWidget *TXTtext, LookupAlvo lblLabel, bool &Mostra_Browse,
                                           const QString &strSQL_Adicional, const QString &strDefault_Label,
                                           const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("Itens_WPallix"), QStringLiteral("Pallix_TabItens"),
                                      LookupSpec::CodeRule::ZeroFill, 5,
                                      QStringLiteral("Item Inexistente ou não pode ser movimentado nesta opção."));
    s.colunas = QStringLiteral("Código,1200/Descrição,5000/Tipo Mov.,1000,C/Valor-Percentagem,1000,D,VALOR/");
    // The value is read as the amount it is and listed as its plain text,
    // alike on both engines; a key on it compares that text.
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao,Tipo,Valor as MValor from Pallix_TabItens With (NoLock) ");
    // The empty first entry makes positions count from 1, in step with the selected columns:
    // Codigo is 1 and MValor is 4. MValor is only an alias of the select list, which a Where
    // clause cannot refer to, so its entry names the column Valor as well.
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("tipo"), QStringLiteral("Tipo Mov.")},
                {QStringLiteral("MValor"), QStringLiteral("Valor"), QStringLiteral("Valor")}};
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLigados::Itens_WPallix(QWidget *TXTtext, LookupAlvo lblLabel)
{
    // The full form takes the switch by reference and so needs a variable; what it writes back is
    // dropped here.
    bool browse = true;
    Itens_WPallix(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLigados::Clientes_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                                              const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaWDorvex(QStringLiteral("Clientes_WDorvex"), QStringLiteral("TabClientes"), 10,
                      QStringLiteral("Clientes Inexistente (WDorvex)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLigados::Clientes_WDorvex(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Clientes_WDorvex(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLigados::Produtos_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                                              const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaWDorvex(QStringLiteral("Produtos_WDorvex"), QStringLiteral("TabProdutos"), 15,
                      QStringLiteral("Produto Inexistente (WDorvex)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLigados::Produtos_WDorvex(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Produtos_WDorvex(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLigados::Tecnicos_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                              const QString &strSQL_Adicional, const QString &strDefault_Label,
                                              const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaWDorvex(QStringLiteral("Tecnicos_WDorvex"), QStringLiteral("TabTecnico"), 6,
                      QStringLiteral("Técnico Inexistente (WDorvex)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLigados::Tecnicos_WDorvex(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Tecnicos_WDorvex(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLigados::Depart_WDorvex(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    // The connection opens first of all, and gives the code rule.
    std::shared_ptr<Connection> ligacao = abreWDorvex();
    // Closes the link on each way out, an exception included, once the lookup is done with it.
    // Declared after ligacao, the guard is destroyed before it, so the captured reference is still
    // valid; the isOpen test skips a link that never opened or is closed already.
    const auto fecha = qScopeGuard([&ligacao] {
        if (ligacao->isOpen())
            ligacao->close();
    });
    // Only exactly 1 turns filling on; 2 or -1 leaves the code as typed, just like 0.
    const bool preenche = zeraDepart(*ligacao) == 1;
    LookupSpec s = tabelaWDorvex(QStringLiteral("Depart_WDorvex"), QStringLiteral("TabDepart"), preenche ? 6 : 0,
                                 QStringLiteral("Departamento Inexistente (WDorvex)"));
    // Replaces the callback set by tabelaWDorvex, which would open a second connection and could
    // repeat the opener's messages. Capturing the pointer by value shares ownership, so the
    // connection lives as long as the spec does.
    s.ligacaoPropria = [ligacao](std::shared_ptr<Connection> &propria) {
        propria = ligacao;
        return true;
    };
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional,
                                               strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLigados::Depart_WDorvex(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Depart_WDorvex(TXTtext, lblLabel, browse);
}

} // namespace wk
