// The product lookup (Produtos), its offer of equivalent products and the
// product-code rule that the nomenclature lookup shares.
#include "lookup/PesquisaTabelas.h"

#include "data/Calculos.h"
#include "data/Orbo.h"
#include "lookup/EquivalentesPicker.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QLineEdit>

namespace wk {

namespace {

// Looks up a product code typed in a box, fills the label with its description and deals with
// equivalent products. Produtos either opens the equivalents picker at once, when the text starts
// with a bar, or runs PesquisaPadrao with NormalizaCodigoProduto as the code rule. After that run
// the browse flag decides what follows: an offer to swap the product for an equivalent, or just a
// notice. The queries here use the connection from Orbo::connPrincipal and give up quietly when it
// is closed.
const QString kEquivalencias =
    QStringLiteral("Select %1 from ProdutosEquivalentes where ProdutoBase=? or ProdutoEquivalente=?");

void giveFocus(QWidget *box)
{
    // A null box is accepted, and one that is disabled or hidden is left without focus.
    if (box && box->isEnabled() && box->isVisible())
        box->setFocus(Qt::OtherFocusReason);
}

// The description of a product ("" when the code is blank, no product, or
// the read fails).
QString descricaoProduto(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn->isOpen())
        return QString();
    Recordset rs;
    // Only rows with a positive NumRegisto count as products here. A failed open is tested first,
    // so isEOF is asked only of an open recordset.
    if (!rs.open(*conn, QStringLiteral("Select Descricao from Produtos where NumRegisto>0 and Codigo=?"), {codigo},
                 Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return QString();
    return rs.text(QStringLiteral("Descricao"));
}

// The notice after a check: the product's first equivalence row has
// Interactividade 0.
void avisoEquivalentes(const QString &codigo)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn->isOpen())
        return;
    Recordset rs;
    // The code is bound twice, once for each marker, so the product matches on either side of an
    // equivalence pair.
    if (!rs.open(*conn, kEquivalencias.arg(QStringLiteral("Interactividade")), {codigo, codigo},
                 Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return;
    const QVariant interactividade = rs.value(QStringLiteral("Interactividade"));
    // Closed before the message box, which would otherwise keep the recordset open until the user
    // answers.
    rs.close();
    // A null QVariant converts to 0, so without the null test an unset Interactividade would bring
    // up the notice too.
    if (interactividade.isValid() && !interactividade.isNull() && interactividade.toInt() == 0)
        Dialogs::message(MessageIcon::Information, QStringLiteral("Produto com Produtos Equivalentes."),
                         MessageButtons::Ok, QStringLiteral("I N F O R M A Ç Ã O"));
}

} // namespace

// Turns a typed code into the one to search for: zero-filled first, then resolved through
// Calculos. The box is optional and receives only the zero-filled form; the resolved code is just
// returned.
QString PesquisaTabelas::NormalizaCodigoProduto(QWidget *box, const QString &codigo)
{
    const QString zerado = Orbo::Zerar_Produto_str(codigo);
    if (box) {
        DefineTextoControlo(box, zerado);
        box->repaint();
        // Lets the box show the zero-filled code before the resolution starts. Other pending
        // events run here as well.
        QApplication::processEvents();
    }
    const QString resolvido = Calculos::ObterCodigoProduto(zerado);
    // A blank resolution falls back to the zero-filled code, so the search still has something to
    // look for.
    return resolvido.trimmed().isEmpty() ? zerado : resolvido;
}

void PesquisaTabelas::Produtos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                               const QString &strInnerJoin, const QString &strDistinct,
                               const QVariantList &parametrosAdicional)
{
    // "|": the equivalents window searches the products by description; its
    // answer and that product's description are all that follows.
    if (TXTtext && TXTtext->text().startsWith(u'|')) {
        // Drops the bar, so "|abc" searches for "abc"; the text must be read before the box is
        // cleared.
        QString produto = TXTtext->text().mid(1);
        QString confirmado;
        TXTtext->clear();
        const QString escolhido = EquivalentesPicker::Equivalencias_Produtos(produto, confirmado);
        // An empty answer leaves the box empty, and descricaoProduto then returns an empty
        // description for the label.
        TXTtext->setText(escolhido);
        DefineTextoControlo(lblLabel, descricaoProduto(escolhido));
        QApplication::processEvents();
        giveFocus(TXTtext);
        // Mostra_Browse keeps the caller's value on this path.
        return;
    }

    LookupSpec s;
    s.nome = QStringLiteral("Produtos");
    s.tabela = QStringLiteral("Produtos");
    // Qualified, since a join may bring columns of the same name.
    s.campoCodigo = QStringLiteral("Produtos.Codigo");
    s.campoDescricao = QStringLiteral("Descricao");
    s.campoDescricaoExpr = QStringLiteral("Produtos.Descricao");
    s.textoDistinct = strDistinct;
    s.juncao = strInnerJoin;
    s.regra = LookupSpec::CodeRule::Custom;
    // The lambda holds the box pointer, so the box must outlive the spec's use; a null box is
    // fine, as the rule then only computes.
    s.normalizacao = [TXTtext](const QString &codigo) { return NormalizaCodigoProduto(TXTtext, codigo); };
    s.mensagemInexistente = QStringLiteral("Produto Inexistente ou não pode ser movimentado nesta Opção");
    s.tabelaSituacoes = QStringLiteral("Produtos");
    s.colunas = QStringLiteral("Código,1800/Descrição,3600/Sit.,800,C/Descrição Extra,2000/");
    // strDistinct goes right after Select and strInnerJoin after the table hint, so both must be
    // SQL fragments that fit there; "Distinct" gives "Select Distinct Produtos.Codigo,...".
    s.selectCabeca = QStringLiteral("Select ") + strDistinct
        + QStringLiteral(" Produtos.Codigo,Produtos.Descricao,Produtos.Situacao,Produtos.DescricaoNavlor from "
                         "Produtos With (NoLock) ")
        + strInnerJoin;
    s.campos = {{},
                {QStringLiteral("Produtos.Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Produtos.Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Produtos.Situacao"), QStringLiteral("Situação")},
                {QStringLiteral("Produtos.DescricaoNavlor"), QStringLiteral("Descrição Extra (A.M.)")}};
    s.campoPesquisaCodigo = QStringLiteral("Produtos.Codigo");
    s.campoPesquisaDescricao = QStringLiteral("Produtos.Descricao");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, {}, parametrosAdicional);

    if (!TXTtext || TXTtext->text().trimmed().isEmpty())
        return;
    // Read after PesquisaPadrao, which takes the flag by reference, so this may differ from what
    // the caller passed in.
    if (Mostra_Browse) {
        // A chosen product with equivalences is offered them.
        Produtos_Equivalentes(TXTtext, lblLabel);
        // Selects the whole code, whether or not it was swapped, so that typing replaces it.
        TXTtext->setSelection(0, int(TXTtext->text().size()));
    } else if (TXTtext->isEnabled()) {
        avisoEquivalentes(TXTtext->text());
    }
}

void PesquisaTabelas::Produtos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Produtos(TXTtext, lblLabel, browse);
}

// Offers the equivalents of the product in the box and replaces it with the one chosen. The box
// and label stay as they are when the box is blank, the connection is closed, no equivalence
// exists, the form is already loaded or nothing is chosen.
void PesquisaTabelas::Produtos_Equivalentes(QLineEdit *TXTProduto_Codigo, QWidget *lblLabel)
{
    if (!TXTProduto_Codigo || TXTProduto_Codigo->text().trimmed().isEmpty())
        return;
    QString produto = TXTProduto_Codigo->text();
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn->isOpen())
        return;
    {
        // The query only tests whether a row exists; the block ends the recordset's life before
        // the picker opens.
        Recordset rs;
        if (!rs.open(*conn, kEquivalencias.arg(QStringLiteral("ProdutoBase")), {produto, produto},
                     Recordset::Cursor::ForwardOnly)
            || rs.isEOF())
            return;
    }
    if (Orbo::IsLoaded(QStringLiteral("frmProdutosEquivalentes")))
        return;
    QString pesquisa;
    // Here the search text is empty and the product goes in as the second argument, the reverse of
    // the bar search in Produtos.
    const QString escolhido = EquivalentesPicker::Equivalencias_Produtos(pesquisa, produto);
    QApplication::processEvents();
    if (escolhido.trimmed().isEmpty())
        return;
    TXTProduto_Codigo->setText(escolhido);
    // The new code does not go back through PesquisaPadrao here, so its description is read
    // directly.
    DefineTextoControlo(lblLabel, descricaoProduto(escolhido));
    giveFocus(TXTProduto_Codigo);
}

} // namespace wk
