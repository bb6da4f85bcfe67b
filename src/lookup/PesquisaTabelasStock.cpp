// The lookups of the stock tables: units, other units, warehouses, storage
// locations, the lots kept per product and the production lots.
#include "lookup/PesquisaTabelas.h"

namespace wk {

// Looks up units, warehouses, locations and lots by describing each table in a LookupSpec and
// handing it to PesquisaPadrao, which lists the rows or checks a typed code. The plain tables need
// little more than a name and a message; locations and lots also set qualified columns, joins and
// element positions. Each short form calls its long form with a local flag set to true, and so
// browses. These are members of PesquisaTabelas itself and call the engine directly.
void PesquisaTabelas::Unidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                               const QVariantList &parametrosAdicional)
{
    // The empty braces stand for the connection, the argument where Armazens passes its own.
    // AsTyped leaves the unit's code unpadded, so the width is 0.
    PesquisaPadrao(LookupSpec::membro(QStringLiteral("Unidades"), QStringLiteral("TabUnidades"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Unidade Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Unidades(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Needed as a variable because the long form takes the flag by reference; its value after the
    // call is not passed on.
    bool browse = true;
    Unidades(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::OutUnidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                  const QVariantList &parametrosAdicional)
{
    // The lookup and the table share the name OutUnidades, without the Tab prefix that TabUnidades
    // has.
    PesquisaPadrao(LookupSpec::membro(QStringLiteral("OutUnidades"), QStringLiteral("OutUnidades"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Outra Unidade Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::OutUnidades(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    OutUnidades(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Armazens(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                               std::shared_ptr<Connection> Connectta, const QVariantList &parametrosAdicional)
{
    // A warehouse typed as "5" is checked as "005".
    LookupSpec s = LookupSpec::membro(QStringLiteral("Armazens"), QStringLiteral("Armazens"),
                                      LookupSpec::CodeRule::ZeroFill, 3, QStringLiteral("Armazém Inexistente"));
    s.selectCabeca = QStringLiteral("Select Codigo,Descricao from Armazens  With (NoLock) ");
    // Connectta came by value and is not used again here, so it is moved on instead of copied. It
    // lets a caller name the connection for this lookup; the others in this file pass an empty
    // one.
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, std::move(Connectta),
                   parametrosAdicional);
}

void PesquisaTabelas::Armazens(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Armazens(TXTtext, lblLabel, browse);
}

// strInnerJoin and strDistinct are pieces of SQL put into the select as they come. With "Distinct"
// the head reads "Select Distinct Localizacao.Codigo,..."; with both empty it is a plain select
// with one extra space.
void PesquisaTabelas::Localizacoes(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                   const QString &strInnerJoin, const QString &strDistinct,
                                   const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("Localizacoes"), QStringLiteral("Localizacao"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Localização Inexistente"));
    // Qualified with the table name, since a joined table may also have a Codigo or a Descricao
    // and SQL Server rejects an ambiguous column.
    s.campoCodigo = QStringLiteral("Localizacao.Codigo");
    s.campoDescricaoExpr = QStringLiteral("Localizacao.Descricao");
    // The keyword and the join go into the spec's own fields as well as into the head below. Both
    // places must carry the same text, or a condition on a joined table would hold in one
    // statement and fail in the other.
    s.textoDistinct = strDistinct;
    s.juncao = strInnerJoin;
    s.selectCabeca = QStringLiteral("Select ") + strDistinct
        + QStringLiteral(" Localizacao.Codigo,Localizacao.Descricao from Localizacao With (NoLock) ") + strInnerJoin;
    s.campos = {{}, {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
    // Qualified for the same reason as the code column: the search condition meets the caller's
    // join too.
    s.campoPesquisaCodigo = QStringLiteral("Localizacao.Codigo");
    s.campoPesquisaDescricao = QStringLiteral("Localizacao.Descricao");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Localizacoes(QWidget *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Localizacoes(TXTtext, lblLabel, browse);
}

// Lists the lots of one product, or of all when strProduto is empty or only spaces. The trimming
// serves that test alone: the product's code is bound exactly as passed, so the caller supplies it
// in its stored form.
void PesquisaTabelas::LotesTabela(QWidget *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                  const QString &strInnerJoin, const QString &strDistinct, const QString &strProduto,
                                  const QVariantList &parametrosAdicional)
{
    LookupSpec s = LookupSpec::membro(QStringLiteral("LotesTabela"), QStringLiteral("TabLotes"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Lote Inexistente (Produtos)"));
    s.campoCodigo = QStringLiteral("TabLotes.Codigo");
    s.campoDescricaoExpr = QStringLiteral("TabLotes.Descricao");
    s.textoDistinct = strDistinct;
    s.juncao = strInnerJoin;
    // The product's lots only: its code bound, never added to the caller's text.
    if (!strProduto.trimmed().isEmpty())
        s.condicao = {QStringLiteral(" and TabLotes.Produto=?"), {strProduto}};
    // The two date columns leave the third part of their entry empty and give Data as the fourth;
    // the double comma keeps that position.
    s.colunas = QStringLiteral(
        "Produto,1650/Código,1200/Descrição,3350/Dt Fabrico,1000,,Data/Dt Validade,1000,,Data/");
    // The product comes first, which moves the lot's code to position 2 and its description to 3.
    // A change of this order must reach the captions, the fields and the element numbers as well.
    s.selectCabeca = QStringLiteral("Select ") + strDistinct
        + QStringLiteral(" TabLotes.Produto,TabLotes.Codigo,TabLotes.Descricao,TabLotes.DataFabrico,"
                         "TabLotes.DataValidade from TabLotes With (NoLock) ")
        + strInnerJoin;
    // Index 0 is left blank so that the fields count from 1. The dates have no caption here but
    // still hold positions 4 and 5, in step with the select.
    s.campos = {{},
                {QStringLiteral("Produto"), QStringLiteral("Produto")},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("DataFabrico"), QString()},
                {QStringLiteral("DataValidade"), QString()}};
    s.campoPesquisaCodigo = QStringLiteral("TabLotes.Codigo");
    s.campoPesquisaDescricao = QStringLiteral("TabLotes.Descricao");
    // A chosen row "P1, L7, Blue" must put L7 in the box and Blue in the label; counted from the
    // first column, the box would receive the product P1.
    s.elementoCodigo = 2;
    s.elementoDescricao = 3;
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::LotesTabela(QWidget *TXTtext, QWidget *lblLabel)
{
    // No product is given on this path, so the window lists the lots of every product.
    bool browse = true;
    LotesTabela(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::Lotes_Producao(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     const QVariantList &parametrosAdicional)
{
    // A lot typed as "41" is checked as "0000000041".
    LookupSpec s = LookupSpec::membro(QStringLiteral("Lotes_Producao"), QStringLiteral("Lotes"),
                                      LookupSpec::CodeRule::ZeroFill, 10,
                                      QStringLiteral("Lote Inexistente (Produção)"));
    // The description control shows the finished product's code.
    s.campoCodigo = QStringLiteral("Lotes.Lote");
    // The plain name is the column as the result carries it; the expression below is the qualified
    // form for the SQL text, where Produtos is joined in.
    s.campoDescricao = QStringLiteral("Produto");
    s.campoDescricaoExpr = QStringLiteral("Lotes.Produto");
    // An inner join, so a lot whose product is missing from Produtos is neither listed nor found.
    // The same text ends the head below and must change with it.
    s.juncao = QStringLiteral("Inner Join Produtos on Produtos.Codigo=Lotes.Produto ");
    s.colunas = QStringLiteral("Lote,1200/Produto Acabado,2000/Descrição do Produto Acabado,5000/");
    s.selectCabeca = QStringLiteral("Select Lotes.Lote,Lotes.Produto,Produtos.Descricao from Lotes With (NoLock) "
                                    "Inner Join Produtos on Produtos.Codigo=Lotes.Produto ");
    s.campos = {{},
                {QStringLiteral("Lotes.Lote"), QStringLiteral("Lote")},
                {QStringLiteral("Lotes.Produto"), QStringLiteral("Produto Acabado")},
                {QStringLiteral("Produtos.Descricao"), QStringLiteral("Descrição do Produto Acabado")}};
    // Searches by text go to the product's description, although the label receives the product's
    // code: typing part of the product's name finds its lots.
    s.campoPesquisaCodigo = QStringLiteral("Lotes.Lote");
    s.campoPesquisaDescricao = QStringLiteral("Produtos.Descricao");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);
}

void PesquisaTabelas::Lotes_Producao(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Lotes_Producao(TXTtext, lblLabel, browse);
}

} // namespace wk
