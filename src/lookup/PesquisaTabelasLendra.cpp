// The subscriptions and advertising edition: the contract and complaint types,
// the labels, dispatch modes, persons responsible, colours, modules, columns,
// pages and editions (plain code tables), the advertising and subscription
// products and contracts; and the fuel pumps.
#include "lookup/PesquisaTabelasLendra.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// Differs from codigo only in that the width is fixed at 3, so the three type tables can't drift
// apart: "7" is looked up as "007", and "1234" goes through uncut. Each call returns a fresh
// LookupSpec by value, so nothing is shared between lookups.
LookupSpec tipo(const QString &nome, const QString &tabela, const QString &mensagemInexistente)
{
    return LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, 3, mensagemInexistente);
}

// A plain code table of the edition: codes zero-filled to `width`.
LookupSpec codigo(const QString &nome, const QString &tabela, int width, const QString &mensagemInexistente)
{
    // The width has to match the one the table's codes are stored with, since the check compares
    // the filled text: with 2, "3" becomes "03", with 5 it becomes "00003".
    return LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, width, mensagemInexistente);
}

// A product table: its own code column, the code as typed.
LookupSpec produto(const QString &nome, const QString &tabela, const QString &campoCodigo,
                   const QString &mensagemInexistente)
{
    // The width 0 goes with AsTyped: nothing is filled, so "7" is looked up as "7" and never as
    // "007".
    LookupSpec s = LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::AsTyped, 0, mensagemInexistente);
    // Set after membro, which returns a whole spec and knows nothing of this column: the product
    // tables don't keep their key in Codigo as the plain code tables do, and the check and the
    // search have to name the real column.
    s.campoCodigo = campoCodigo;
    return s;
}

// A contract table: numbers zero-filled to 10; the list shows the state and
// the first and last days, which are not offered as search fields.
LookupSpec contrato(const QString &nome, const QString &tabela, int larguraDescricao,
                    const QString &mensagemInexistente)
{
    // A typed "123" becomes "0000000123" before it is compared with the contract number. The
    // filling matters because the number is matched as text of that length.
    LookupSpec s = LookupSpec::membro(nome, tabela, LookupSpec::CodeRule::ZeroFill, 10, mensagemInexistente);
    // The key column is NumContrato here. The same name stands again in selectCabeca and in campos
    // below, so a change has to be made in all three.
    s.campoCodigo = QStringLiteral("NumContrato");
    // One entry for each column of the list, closed by "/", its parts separated by commas; a
    // caption may therefore hold neither sign. The entries follow the order of the columns in
    // selectCabeca. %1 is the width of the description: with 5000 the second entry reads
    // "Descrição,5000".
    s.colunas = QStringLiteral("Nº Contrato,1200/Descrição,%1/Situação,800,C/Dt Inicial,1000,C,Data/"
                               "Dt Final,1000,C,Data/")
                    .arg(larguraDescricao);
    // The five columns stand in the order of the captions in colunas. The spaces around "With
    // (NoLock)" are needed: the first parts it from the table name, the last from whatever
    // condition is appended. With NoLock, SQL Server reads without waiting for writers, so the
    // list may show a contract whose transaction is not yet committed.
    s.selectCabeca = QStringLiteral("Select NumContrato,Descricao,Situacao,DataInicial,DataFinal from ") + tabela
        + QStringLiteral(" With (NoLock) ");
    // Entry 0 is left empty so that the entries count from 1 like the columns of the select: 1 is
    // NumContrato, 2 Descricao, 3 Situacao, 4 DataInicial and 5 DataFinal. The last three keep
    // their place with an empty caption, which is what holds them back from the search fields;
    // removing them would break the match with the select.
    s.campos = {{},
                {QStringLiteral("NumContrato"), QStringLiteral("Nº Contrato")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Situacao"), QString()},
                {QStringLiteral("DataInicial"), QString()},
                {QStringLiteral("DataFinal"), QString()}};
    return s;
}

} // namespace

// Mostra_Browse is taken by reference and handed on the same way, so a browse started by a typed
// prefix is seen by the caller after the return. The caller must therefore pass a bool variable; a
// literal true does not compile.
void PesquisaTabelasLendra::TiposContratos_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                       const QString &strSQL_Adicional,
                                                       const QString &strDefault_Label,
                                                       const QVariantList &parametrosAdicional)
{
    // The call goes through the shared PesquisaTabelas instance because PesquisaPadrao belongs to
    // that derived class and this base does not have it. The spec is a temporary that lives until
    // PesquisaPadrao returns. The {} holds the place of an argument not used here, so that
    // parametrosAdicional lands in its own; its values follow the order of the "?" markers.
    PesquisaTabelas::instance().PesquisaPadrao(
        tipo(QStringLiteral("TiposContratos_Assinaturas"), QStringLiteral("LendraTabTiposContratosAss"),
             QStringLiteral("Tipo de Contratos de Assinatura Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::TiposContratos_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // A named variable is needed because the full form takes a bool reference. Whatever the lookup
    // writes back into it is dropped on return.
    bool browse = true;
    // The third argument selects the full overload, so this is no recursion. The defaults leave
    // the restriction, the default label and the marker values empty.
    TiposContratos_Assinaturas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::TiposContratos_Publicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                       const QString &strSQL_Adicional,
                                                       const QString &strDefault_Label,
                                                       const QVariantList &parametrosAdicional)
{
    // Same path as the subscription types, but on a table of its own: a code valid for one kind of
    // contract says nothing about the other.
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

// The table name carries no subscription suffix, unlike that of the contract types; the
// restriction to certain complaint types, if one is wanted, has to come in strSQL_Adicional.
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

void PesquisaTabelasLendra::Etiquetas_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                  const QVariantList &parametrosAdicional)
{
    // Uses codigo with an explicit 3, which yields the same kind of spec as tipo; only the name,
    // the table and the message differ.
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("Etiquetas_Assinaturas"), QStringLiteral("LendraTabEtiquetas"), 3,
               QStringLiteral("Etiqueta Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::Etiquetas_Assinaturas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Etiquetas_Assinaturas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::Expedicao_Lendra(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // The name given to the spec is that of the member, not of the table, which is
    // LendraTabModoExpedicao.
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("Expedicao_Lendra"), QStringLiteral("LendraTabModoExpedicao"), 3,
               QStringLiteral("Modo de Expedição Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::Expedicao_Lendra(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Expedicao_Lendra(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::Bombas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                   const QVariantList &parametrosAdicional)
{
    // The only lookup here with two-character codes and with a table outside the LendraTab group:
    // pump "3" is searched as "03". Filling to 3 as its neighbours do would look for "003"
    // instead.
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("Bombas"), QStringLiteral("TabBombas"), 2, QStringLiteral("Bomba Inexistente")), TXTtext,
        lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::Bombas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Bombas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::ResponsaveisLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                                               const QVariantList &parametrosAdicional)
{
    // As in the other members, the arguments after the spec are passed through untouched; the
    // table, the code rule and the message are all this member decides.
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("ResponsaveisLENDRA"), QStringLiteral("LendraTabResponsaveis"), 3,
               QStringLiteral("Responsável Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ResponsaveisLENDRA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ResponsaveisLENDRA(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::CoresLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                        const QString &strSQL_Adicional, const QString &strDefault_Label,
                                        const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("CoresLENDRA"), QStringLiteral("LendraTabCores"), 3, QStringLiteral("Cor Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::CoresLENDRA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    CoresLENDRA(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::ModulosLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("ModulosLENDRA"), QStringLiteral("LendraTabModulos"), 3,
               QStringLiteral("Módulo Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ModulosLENDRA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Starts as true so that the list opens without a prefix having been typed.
    bool browse = true;
    ModulosLENDRA(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::ColunasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("ColunasLENDRA"), QStringLiteral("LendraTabColunas"), 3,
               QStringLiteral("Coluna Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ColunasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ColunasLENDRA(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::PaginasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("PaginasLENDRA"), QStringLiteral("LendraTabPaginas"), 3,
               QStringLiteral("Página  Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::PaginasLENDRA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    PaginasLENDRA(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::EdicoesLENDRA(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    // Edition codes are longer than those of the neighbouring tables: "42" is searched as "00042".
    PesquisaTabelas::instance().PesquisaPadrao(
        codigo(QStringLiteral("EdicoesLENDRA"), QStringLiteral("LendraTabEdicoes"), 5,
               QStringLiteral("Edição Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::EdicoesLENDRA(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    EdicoesLENDRA(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::ProdutosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    // The code column ProdutoPub goes in without the table in front, as this lookup takes no join
    // and the name can't be ambiguous. A code must be typed just as it is stored, leading zeros
    // included.
    PesquisaTabelas::instance().PesquisaPadrao(
        produto(QStringLiteral("ProdutosPublicidade"), QStringLiteral("LendraTabProdutosPub"),
                QStringLiteral("ProdutoPub"), QStringLiteral("Produto Inexistente (Publicidade)")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ProdutosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ProdutosPublicidade(TXTtext, lblLabel, browse);
}

// The columns named with the table in front, the caller's join after the
// table in the check and in the list; after "\" the list searches and orders
// by the plain Descricao.
void PesquisaTabelasLendra::ProdutosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QString &strInnerJoin, const QVariantList &parametrosAdicional)
{
    // The code column is qualified because strInnerJoin may bring in a table with a column of the
    // same name, which the server would reject as ambiguous. The message covers both a missing
    // product and one that exists but is shut out by the join or by strSQL_Adicional.
    LookupSpec s = produto(QStringLiteral("ProdutosAssinaturas"), QStringLiteral("LendraTabProdutosAss"),
                           QStringLiteral("LendraTabProdutosAss.ProdutoAss"),
                           QStringLiteral("Produto Inexistente ou não pode ser movimentado "
                                          "nesta opção (Assinaturas)"));
    // Qualified for the same reason as the code: Descricao is a common column name among these
    // tables, so a joined one is likely to have it too.
    s.campoDescricao = QStringLiteral("LendraTabProdutosAss.Descricao");
    s.campoPesquisaDescricao = QStringLiteral("Descricao");
    // Plain names here, since a result column loses its table prefix: selecting
    // LendraTabProdutosAss.ProdutoAss returns a column called ProdutoAss. Entry 0 is empty so that
    // the code is 1 and the description 2.
    s.campos = {{},
                {QStringLiteral("ProdutoAss"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
    // The join travels in the spec, as PesquisaPadrao has no argument for it. Its text comes
    // before the caller's condition in the statement, so a "?" in it would take the first value of
    // parametrosAdicional and shift the rest.
    s.juncao = strInnerJoin;
    // In this member strInnerJoin stands before parametrosAdicional, unlike in its neighbours: a
    // caller with marker values but no join has to pass an empty string first.
    PesquisaTabelas::instance().PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label,
                                               {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ProdutosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    // Without a join the list covers the whole product table, including products that a caller's
    // join would leave out.
    ProdutosAssinaturas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::ContratosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                 const QVariantList &parametrosAdicional)
{
    // The description gets 5000, so the five columns add up to 1200 + 5000 + 800 + 1000 + 1000 =
    // 9000.
    PesquisaTabelas::instance().PesquisaPadrao(
        contrato(QStringLiteral("ContratosPublicidade"), QStringLiteral("LendraPublicidade"), 5000,
                 QStringLiteral("Contrato de Publicidade Inexistente")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ContratosPublicidade(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    ContratosPublicidade(TXTtext, lblLabel, browse);
}

void PesquisaTabelasLendra::ContratosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                 const QVariantList &parametrosAdicional)
{
    // The narrower description, 4200, brings the five columns to 8200 in all. The message names
    // two cases because a contract that exists may still be excluded by strSQL_Adicional, and the
    // check can't tell the two apart.
    PesquisaTabelas::instance().PesquisaPadrao(
        contrato(QStringLiteral("ContratosAssinaturas"), QStringLiteral("LendraAssinaturas"), 4200,
                 QStringLiteral("Contrato de Assinaturas Inexistente ou não pode "
                                "ser movimentado nesta opção")),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelasLendra::ContratosAssinaturas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    // No restriction is passed, so contracts of every state are listed; a caller that must limit
    // them has to use the full form with strSQL_Adicional.
    ContratosAssinaturas(TXTtext, lblLabel, browse);
}

} // namespace wk
