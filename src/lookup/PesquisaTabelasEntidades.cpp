// The client and supplier lookups (Clientes, Fornece).
#include "lookup/PesquisaTabelas.h"

#include "platform/db/Recordset.h"

#include <QLineEdit>

#include <utility>

namespace wk {

namespace {

// Both client lookups give this message, through the builder below.
const QString kClienteInexistente = QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!");

// The client lookups' common values. The names carry the table, so a join
// that brings another table with the same columns leaves them unambiguous.
LookupSpec clientes(const QString &nome, const QString &strInnerJoin, const QString &strDistinct)
{
    LookupSpec s;
    s.nome = nome;
    s.tabela = QStringLiteral("Clientes");
    // The qualified name goes into the SQL text. With a join to a table that has its own Codigo,
    // the plain name would be refused by the server as ambiguous.
    s.campoCodigo = QStringLiteral("Clientes.Codigo");
    // A column selected as Clientes.Descricao comes back named plain Descricao, so the name used
    // to read the row and the expression used in the SQL are kept apart.
    s.campoDescricao = QStringLiteral("Descricao");
    s.campoDescricaoExpr = QStringLiteral("Clientes.Descricao");
    // The join is needed in two places: here in the spec, and again at the end of the selectCabeca
    // that each client lookup writes. A condition on the joined table works only where the join is
    // present.
    s.juncao = strInnerJoin;
    s.textoDistinct = strDistinct;
    s.regra = LookupSpec::CodeRule::Cliente;
    s.mensagemInexistente = kClienteInexistente;
    s.tabelaSituacoes = QStringLiteral("Clientes");
    // The list is ordered on the qualified field searched.
    s.campoPesquisaCodigo = QStringLiteral("Clientes.Codigo");
    s.campoPesquisaDescricao = QStringLiteral("Clientes.Descricao");
    return s;
}

} // namespace

void PesquisaTabelas::Clientes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                               const QString &strInnerJoin, const QString &strDistinct,
                               std::shared_ptr<Connection> Connectta, const QVariantList &parametrosAdicional)
{
    // The builder supplies the table, the names and the code rule; only the list's columns, select
    // and fields are added here.
    LookupSpec s = clientes(QStringLiteral("Clientes"), strInnerJoin, strDistinct);
    s.colunas = QStringLiteral(
        "Código,1200/Descrição,3000/Contribuinte,1100/Morada,1000/Localidade,1000/Outra Descrição,2000/");
    // The space before the first column keeps it apart from strDistinct: "Distinct" gives "Select
    // Distinct Clientes.Codigo", and an empty text merely leaves two spaces. Distinct compares all
    // six columns, so a join that matches a client three times still lists that client once.
    s.selectCabeca = QStringLiteral("Select ") + strDistinct
        + QStringLiteral(" Clientes.Codigo,Clientes.Descricao,Clientes.Contribuinte,Clientes.Morada,Clientes.Local,"
                         "Clientes.DescricaoOutra from Clientes With (NoLock) ")
        + strInnerJoin;
    // The empty first entry makes the fields count from 1. The six that follow keep the order of
    // the headings and of the select, so a column is added or moved in all three.
    s.campos = {{},
                {QStringLiteral("Clientes.Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Clientes.Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Clientes.Contribuinte"), QStringLiteral("Contribuinte")},
                {QStringLiteral("Clientes.Morada"), QStringLiteral("Morada")},
                {QStringLiteral("Clientes.Local"), QStringLiteral("Localidade")},
                {QStringLiteral("Clientes.DescricaoOutra"), QStringLiteral("Outra Descrição")}};
    // The connection pointer is moved into the call, so Connectta is empty afterwards and must not
    // be used below this line.
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, std::move(Connectta),
                   parametrosAdicional);
}

void PesquisaTabelas::Clientes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The long form needs a variable to refer to; a change made to it is dropped on return.
    bool browse = true;
    Clientes(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::ClientesDravin(QLineEdit *TXTtext, QWidget *lblLabel, QWidget *lblDravin, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     const QString &strInnerJoin, const QString &strDistinct,
                                     std::shared_ptr<Connection> Connectta, const QVariantList &parametrosAdicional)
{
    // Same base as Clientes, with a third column that fills a second label through the three hooks
    // below.
    LookupSpec s = clientes(QStringLiteral("ClientesDravin"), strInnerJoin, strDistinct);
    // The alias gives the checked row a column named NumDravin, the name that aposEncontrar asks
    // for.
    s.colunasExtra = QStringLiteral("Clientes.NumDravin as NumDravin");
    s.colunas = QStringLiteral("Código,1200/Descrição,6000/Dravin,1200/");
    s.selectCabeca = QStringLiteral("Select ") + strDistinct
        + QStringLiteral(" Clientes.Codigo,Clientes.Descricao,Clientes.NumDravin from Clientes With (NoLock) ")
        + strInnerJoin;
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("NumDravin"), QStringLiteral("Dravin")}};
    // After a check, an invalid value leaves the label as it was, while a database null empties
    // it. Anything else is shown as text, so 57 becomes "57". The label pointer is captured by
    // value, so the widget has to outlive the lookup.
    s.aposEncontrar = [lblDravin](Recordset &row) {
        const QVariant dravin = row.value(QStringLiteral("NumDravin"));
        if (dravin.isValid())
            DefineTextoControlo(lblDravin, dravin.isNull() ? QString() : dravin.toString());
    };
    // After a choice from the list the value is taken by position: 1 Codigo, 2 Descricao, 3
    // NumDravin. Moving a column in the select means changing this number. A missing value gives
    // an empty text.
    s.aposEscolha = [lblDravin](const QVariantList &varRetorno) {
        DefineTextoControlo(lblDravin, varRetorno.value(3).toString());
    };
    // Without this the label would keep the previous client's number after the code has been
    // cleared.
    s.aoLimpar = [lblDravin] { DefineTextoControlo(lblDravin, QString()); };
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, std::move(Connectta),
                   parametrosAdicional);
}

void PesquisaTabelas::ClientesDravin(QLineEdit *TXTtext, QWidget *lblLabel, QWidget *lblDravin)
{
    bool browse = true;
    ClientesDravin(TXTtext, lblLabel, lblDravin, browse);
}

void PesquisaTabelas::Fornecedores(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                   std::shared_ptr<Connection> Connectta, const QVariantList &parametrosAdicional)
{
    // Fornecedores takes no join, so a single table is read and the plain column names cannot be
    // ambiguous. That is why it fills its own spec instead of following the qualified names of the
    // client builder.
    LookupSpec s;
    s.nome = QStringLiteral("Fornecedores");
    s.tabela = QStringLiteral("Fornece");
    s.regra = LookupSpec::CodeRule::Fornecedor;
    s.mensagemInexistente = QStringLiteral("Fornecedor Inexistente ou não pode Movimentar nestas Condições!");
    s.tabelaSituacoes = QStringLiteral("Fornece");
    s.colunas = QStringLiteral(
        "Código,1200/Descrição,3000/Contribuinte,1100/Morada,1000/Localidade,1000/Outra Descrição,2000/");
    s.selectCabeca =
        QStringLiteral("Select Codigo,Descricao,Contribuinte,Morada,Local,DescricaoOutra from Fornece With (NoLock) ");
    // These are the same six columns and captions as in Clientes, again counted from 1 and in the
    // order of the select above.
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Contribuinte"), QStringLiteral("Contribuinte")},
                {QStringLiteral("Morada"), QStringLiteral("Morada")},
                {QStringLiteral("Local"), QStringLiteral("Localidade")},
                {QStringLiteral("DescricaoOutra"), QStringLiteral("Outra Descrição")}};
    // As in the client lookups, the connection is given away here and there is no distinct or join
    // text to pass on.
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, std::move(Connectta),
                   parametrosAdicional);
}

void PesquisaTabelas::Fornecedores(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Fornecedores(TXTtext, lblLabel, browse);
}

} // namespace wk
