/*
 * Runs the modal window in which a user picks a base product or one of its equivalents, and hands
 * the chosen code back to the caller. Equivalencias_Produtos takes the single shared window, fills
 * its field, runs it, reads the answer and unloads it. The buttons only record a choice or a
 * cancel in two members and hide the window. Leaving the base field drives the rest: it searches
 * or resolves the typed text, then reloads the list. Column widths are restored per user on
 * loading and saved on unloading.
 */
#include "pricing/frmProdutosEquivalentes.h"

#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "pricing/ProdutosEquivalentesDados.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <exception>

namespace wk {

const QString frmProdutosEquivalentes::kCaption = QStringLiteral("Produtos Equivalentes");
// Each entry gives a title and a width in the order of the columns, so entry 1, "Produto,1700", is
// the one kColunaProduto points to. Moving an entry means changing the kColuna constants with it.
const QString frmProdutosEquivalentes::kColunas =
    QStringLiteral("Ordem,0/Produto,1700/Descrição,3000/Outra Descrição,1000/Situação,400/Existência,1100,D,Valor/");
// The column's number from 1 is added to this key, so the six columns use Lvw_Coluna1 to
// Lvw_Coluna6.
const QString frmProdutosEquivalentes::kChaveColuna = QStringLiteral("Lvw_Coluna");
const QString frmProdutosEquivalentes::kSemProdutos = QStringLiteral("Não tem Produtos para seleccionar!");
const QString frmProdutosEquivalentes::kSemProdutoBase = QStringLiteral("Não definiu o Produto Base!");

namespace {

using Dados = ProdutosEquivalentesDados;

// The list's columns, from 0: the order (hidden), then the equivalent's
// code, descriptions, state and stock.
constexpr int kColunaProduto = 1;
constexpr int kColunaDescricao = 2;
constexpr int kColunaOutraDescricao = 3;
constexpr int kColunaSituacao = 4;
constexpr int kColunaExistencia = 5;

// The products' search of the browse button.
const QString kPesquisaColunas = QStringLiteral("Código,1800/Descrição,3600/Sit.,800,C/Descrição Extra,2000/");
const QString kPesquisaSelect = QStringLiteral(
    "Select Produtos.Codigo,Produtos.Descricao,Produtos.Situacao,Produtos.DescricaoNavlor from Produtos With (NoLock) ");

// The QPointer turns null by itself if the window is destroyed by other means, so instance() then
// makes a new one instead of returning a dead window.
QPointer<frmProdutosEquivalentes> &carregada()
{
    static QPointer<frmProdutosEquivalentes> janela;
    return janela;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width, bool bold)
{
    auto *label = new QLabel(text, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    place(label, left, top, width, 255);
    return label;
}

QLabel *boxedLabel(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps a description holding "<" or "&" from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    place(label, left, top, width, 315);
    return label;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                    int height)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a QDialog a button is auto-default unless told otherwise, and Enter in the base field
    // would then click one.
    b->setAutoDefault(false);
    place(b, left, top, width, height);
    return b;
}

// A hidden column counts as 0, the value defineLarguraTwips hides again, so hidden columns survive
// saving and loading.
int larguraTwips(const QTreeWidget *list, int column)
{
    return list->isColumnHidden(column) ? 0 : Twips::fromPixels(list->columnWidth(column));
}

void defineLarguraTwips(QTreeWidget *list, int column, double twips)
{
    // The test is made on the rounded pixels, so a small positive width that comes to 0 pixels
    // also hides the column.
    const int pixels = Twips::toPixels(int(std::lround(twips)));
    if (pixels <= 0) {
        list->setColumnHidden(column, true);
    } else {
        list->setColumnHidden(column, false);
        list->setColumnWidth(column, pixels);
    }
}

} // namespace

// Builds the controls and connections only. The list gets its columns and widths in Form_Load,
// which instance() calls next. Positions are in twips, and the right edges meet at 7695: 6240 +
// 1455 for the stock, 120 + 7575 for the list and 6195 + 1500 for the close button.
frmProdutosEquivalentes::frmProdutosEquivalentes(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmProdutosEquivalentes"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(7815), Twips::toPixels(5115));

    caption(this, QStringLiteral("Produto Base"), 120, 120, 1935, true);
    txtProdutoBase = new QLineEdit(this);
    txtProdutoBase->setObjectName(QStringLiteral("txtProdutoBase"));
    txtProdutoBase->setToolTip(QStringLiteral("Duplo Click para Seleccionar o Produto Base"));
    place(txtProdutoBase, 120, 375, 1935, 315);
    cmdProdutoBase = button(this, QStringLiteral("cmdProdutoBase"), QStringLiteral("..."), 2085, 375, 315, 315);
    // A click on it leaves the field's text to the button, not to a check.
    cmdProdutoBase->setFocusPolicy(Qt::NoFocus);
    lblProdutoBase = boxedLabel(this, QStringLiteral("lblProdutoBase"), 2430, 375, 3750);
    lblExistencia = boxedLabel(this, QStringLiteral("lblExistencia"), 6240, 375, 1455);
    lblExistencia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblExistencia->setToolTip(QStringLiteral("Existência do Produto Base"));
    // A starting text only: CarregaEquivalencias replaces it with a zero in the company's
    // decimals.
    lblExistencia->setText(QStringLiteral("0.000"));

    caption(this, QStringLiteral("Produto(s) Equivalente(s)"), 120, 810, 3000, false);
    lvwProdutos = new QTreeWidget(this);
    lvwProdutos->setObjectName(QStringLiteral("lvwProdutos"));
    lvwProdutos->setToolTip(QStringLiteral("Duplo Click para Seleccionar o Produto Equivalente"));
    ListView::prepare(lvwProdutos);
    place(lvwProdutos, 120, 1065, 7575, 3375);

    cmdSeleccionar_Equivalencia = button(this, QStringLiteral("cmdSeleccionar_Equivalencia"),
                                         QStringLiteral("Seleccionar &Equivalência"), 120, 4560, 2295, 435);
    cmdSeleccionar_Base = button(this, QStringLiteral("cmdSeleccionar_Base"),
                                 QStringLiteral("Seleccionar Produto &Base"), 2520, 4560, 2295, 435);
    cmdFechar = button(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"), 6195, 4560, 1500, 435);

    // The controls are tagged before KeyPreview is created. The browse button is left out, as it
    // takes no focus.
    for (QWidget *w : {static_cast<QWidget *>(txtProdutoBase), static_cast<QWidget *>(lvwProdutos),
                       static_cast<QWidget *>(cmdSeleccionar_Equivalencia),
                       static_cast<QWidget *>(cmdSeleccionar_Base), static_cast<QWidget *>(cmdFechar)})
        w->setProperty("Tag", QStringLiteral("1"));
    setTabOrder(txtProdutoBase, lvwProdutos);
    setTabOrder(lvwProdutos, cmdSeleccionar_Equivalencia);
    setTabOrder(cmdSeleccionar_Equivalencia, cmdSeleccionar_Base);
    setTabOrder(cmdSeleccionar_Base, cmdFechar);
    new KeyPreview(this);

    // QLineEdit has no signals for gaining focus or for a double click, so eventFilter passes
    // these on to the handlers.
    txtProdutoBase->installEventFilter(this);
    connect(cmdProdutoBase, &QPushButton::clicked, this, &frmProdutosEquivalentes::cmdProdutoBase_Click);
    connect(lvwProdutos, &QTreeWidget::itemDoubleClicked, this, &frmProdutosEquivalentes::lvwProdutos_DblClick);
    connect(cmdSeleccionar_Equivalencia, &QPushButton::clicked, this,
            &frmProdutosEquivalentes::cmdSeleccionar_Equivalencia_Click);
    connect(cmdSeleccionar_Base, &QPushButton::clicked, this, &frmProdutosEquivalentes::cmdSeleccionar_Base_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmProdutosEquivalentes::cmdFechar_Click);
}

frmProdutosEquivalentes &frmProdutosEquivalentes::instance()
{
    if (!carregada()) {
        // The pointer is stored before Form_Load runs, so a call to instance() during loading
        // finds this window and does not build a second.
        carregada() = new frmProdutosEquivalentes;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmProdutosEquivalentes::isLoaded()
{
    // Asks without creating, whereas instance() would load the window just to answer.
    return !carregada().isNull();
}

void frmProdutosEquivalentes::Unload()
{
    // The widths are saved while the list still exists. The pointer is cleared before hiding, so
    // anything that runs from there on sees no window loaded, and a second Unload does nothing.
    if (frmProdutosEquivalentes *janela = carregada().data()) {
        janela->Form_QueryUnload();
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

QString frmProdutosEquivalentes::Equivalencias_Produtos(const QString &strProduto,
                                                        const QString &strProdutoConfirmado_)
{
    frmProdutosEquivalentes &w = instance();
    w.m_strProdutoConfirmado = strProdutoConfirmado_;
    // A confirmed product is listed at once, without waiting for the field to be left. If it has
    // no equivalents the window is never shown and the answer is "". The description is read from
    // the field afterwards because loading may have put the base there in place of the product.
    if (!w.m_strProdutoConfirmado.trimmed().isEmpty()) {
        w.txtProdutoBase->setText(w.m_strProdutoConfirmado);
        w.CarregaEquivalencias();
        if (ListView::rowCount(w.lvwProdutos) == 0) {
            Unload();
            return QString();
        }
        w.lblProdutoBase->setText(Dados::Descricao(w.txtProdutoBase->text()));
    } else if (!strProduto.trimmed().isEmpty()) {
        // Leaving the field searches the products by description.
        w.txtProdutoBase->setText(QStringLiteral("\\") + strProduto);
    }

    // Cancelled is the starting state, so closing by the title bar, which runs none of the button
    // handlers, also answers "".
    w.m_blnCancelou = true;
    w.m_strEscolhido.clear();
    // The window may be unloaded while its modal loop runs, which would leave w dangling; from
    // here on only the guarded pointer is read. The answer is copied out before Unload.
    QPointer<frmProdutosEquivalentes> guarda(&w);
    w.txtProdutoBase->setFocus(Qt::OtherFocusReason);
    Dialogs::exec(w);
    const QString resposta = guarda && !guarda->m_blnCancelou ? guarda->m_strEscolhido : QString();
    Unload();
    return resposta;
}

void frmProdutosEquivalentes::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    // The columns must exist before the loop below, which runs over columnCount.
    Orbo::Cria_lvwLISTA(lvwProdutos, kColunas);

    // The widths this user left; a column without one keeps its own.
    const QString utilizador = Session::instance().strCodigoUtilizador;
    for (int c = 0; c < lvwProdutos->columnCount(); ++c) {
        QVariant guardada;
        // A failed read costs only this column its saved width; the others are still tried. A
        // value that is missing, not a number or not finite is ignored as well, while a saved 0
        // hides the column.
        try {
            guardada = Orbo::UtilConfig_Div_Retorna_var(utilizador, objectName(),
                                                        kChaveColuna + QString::number(c + 1));
        } catch (const std::exception &) {
            continue;
        }
        bool numero = false;
        const double twips = guardada.isValid() ? guardada.toDouble(&numero) : 0.0;
        if (numero && std::isfinite(twips))
            defineLarguraTwips(lvwProdutos, c, twips);
    }
}

void frmProdutosEquivalentes::Form_QueryUnload()
{
    const QString utilizador = Session::instance().strCodigoUtilizador;
    for (int c = 0; c < lvwProdutos->columnCount(); ++c)
        Orbo::UtilConfig_Div_Guarda_bln(utilizador, objectName(), kChaveColuna + QString::number(c + 1),
                                        QVariant(float(larguraTwips(lvwProdutos, c))));
}

void frmProdutosEquivalentes::CarregaEquivalencias()
{
    // Rows and stock are reset before connecting, so a failed connection leaves an empty list and
    // a zero stock, not those of the previous product.
    ListView::clearRows(lvwProdutos);
    lblExistencia->setText(Dados::TextoQuantidade(Money()));

    std::shared_ptr<Connection> ligacao;
    if (!Orbo::Abre_Connexao_Local(ligacao, 120, 60, false, false)) {
        Orbo::Fecha_Conneccao(ligacao);
        return;
    }
    // Keeps the product as typed, since the field may change to its base. If "B" is only an
    // equivalent of "A", pass 1 finds no rows, the field becomes "A", and pass 2 lists the
    // equivalents of "A" with the row of "B" selected.
    const QString inicial = txtProdutoBase->text();
    // The filter depends on how the window was opened, not on the field, so it still holds when
    // another product is typed later.
    const bool soInteractividadeZero = !m_strProdutoConfirmado.trimmed().isEmpty();
    for (int passagem = 1; passagem <= 2; ++passagem) {
        {
            // The inner block ends the wait cursor before the base lookup that follows it.
            const WaitCursor ampulheta;
            const QString base = txtProdutoBase->text();
            const QList<Dados::Equivalencia> linhas = Dados::Equivalencias(*ligacao, base, soInteractividadeZero);
            if (!linhas.isEmpty()) {
                // The base's own stock is read only when it has equivalents; otherwise the zero
                // set above stays.
                lblExistencia->setText(Dados::TextoQuantidade(Dados::Existencia(base)));
                for (const Dados::Equivalencia &e : linhas) {
                    QTreeWidgetItem *linha = ListView::addRow(lvwProdutos, e.Ordem);
                    linha->setText(kColunaProduto, e.ProdutoEquivalente);
                    linha->setText(kColunaDescricao, e.Descricao);
                    linha->setText(kColunaOutraDescricao, e.DescricaoNavlor);
                    linha->setText(kColunaSituacao, e.Situacao);
                    linha->setText(kColunaExistencia, Dados::TextoQuantidade(e.Existencia));
                    if (e.ProdutoEquivalente == inicial)
                        lvwProdutos->setCurrentItem(linha);
                }
            }
        }
        // Two passes are the limit because ProdutoBaseDe neither filters on Interactividade nor
        // joins Produtos, so it can name a base whose list is still empty.
        if (ListView::rowCount(lvwProdutos) > 0 || passagem == 2 || txtProdutoBase->text().trimmed().isEmpty())
            break;
        // The typed product may be an equivalent: its base is listed.
        const QString base = ProdutosEquivalentesDados::ProdutoBaseDe(*ligacao, txtProdutoBase->text());
        if (base.trimmed().isEmpty())
            break;
        // The next pass reads the field again, so whatever it holds after this lookup is what gets
        // listed.
        txtProdutoBase->setText(base);
        bool browse = false;
        PesquisaTabelas::instance().Produtos(txtProdutoBase, lblProdutoBase, browse);
    }
    Orbo::Fecha_Conneccao(ligacao);
}

void frmProdutosEquivalentes::esconde()
{
    // Hiding a QDialog ends its modal loop but keeps the object, so Equivalencias_Produtos can
    // still read the answer before it unloads the window.
    hide();
}

void frmProdutosEquivalentes::cmdFechar_Click()
{
    m_blnCancelou = true;
    esconde();
}

void frmProdutosEquivalentes::cmdSeleccionar_Base_Click()
{
    if (txtProdutoBase->text().trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical, kSemProdutoBase);
        txtProdutoBase->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The answer is the field's text as it stands; the product needs no equivalents to be chosen
    // as the base.
    m_strEscolhido = txtProdutoBase->text();
    m_blnCancelou = false;
    esconde();
}

void frmProdutosEquivalentes::cmdSeleccionar_Equivalencia_Click()
{
    // With no rows there is nothing to return, so the window stays open and the focus goes back to
    // the base field.
    if (ListView::rowCount(lvwProdutos) == 0) {
        Dialogs::message(MessageIcon::Critical, kSemProdutos);
        txtProdutoBase->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The selected row, else the first, as a list with rows always has one.
    QTreeWidgetItem *linha = lvwProdutos->currentItem();
    if (!linha)
        linha = ListView::row(lvwProdutos, 0);
    m_strEscolhido = linha->text(kColunaProduto);
    m_blnCancelou = false;
    esconde();
}

void frmProdutosEquivalentes::cmdProdutoBase_Click()
{
    // "/" searches the code; "\", a blank field or plain text the description.
    QString chave = txtProdutoBase->text();
    // The mark picks both the searched column and the order: "/12" searches and sorts by Codigo,
    // "\12" or "12" by Descricao. The text is passed on with its mark.
    const bool porCodigo = chave.startsWith(u'/');
    const QString campo = porCodigo ? QStringLiteral("Codigo") : QStringLiteral("Descricao");
    const QString ordem = porCodigo ? QStringLiteral(" Order by Codigo ") : QStringLiteral(" Order by Descricao ");
    // The empty entry at 0 makes the positions match those read from retorno below: 1 is the code,
    // 2 the description.
    const QList<QStringList> campos{{},
                                    {QStringLiteral("Codigo"), QStringLiteral("Código")},
                                    {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
    QVariantList retorno(11);
    PesquisaTabelas::instance().Diversos(chave, campo, kPesquisaColunas, QStringLiteral("Produtos"), kPesquisaSelect,
                                         QString(), ordem, campos, retorno);
    // A position the search leaves unset reads as "", so a search that returns nothing blanks both
    // the field and its description.
    txtProdutoBase->setText(retorno.value(1).toString());
    lblProdutoBase->setText(retorno.value(2).toString());
    // The old rows belong to the previous base. The new product's list is loaded when the field,
    // focused again below, is next left.
    ListView::clearRows(lvwProdutos);
    txtProdutoBase->setFocus(Qt::OtherFocusReason);
}

void frmProdutosEquivalentes::lvwProdutos_DblClick()
{
    cmdSeleccionar_Equivalencia_Click();
}

void frmProdutosEquivalentes::txtProdutoBase_DblClick()
{
    cmdSeleccionar_Base_Click();
}

void frmProdutosEquivalentes::txtProdutoBase_GotFocus()
{
    EDiv::Sel(txtProdutoBase);
}

// A text marked "\" or "/" opens the search and stops here, because the field is then focused
// again and its next leaving does the rest. Other text is replaced by the product's code, and a
// blank field goes straight on to clear the description and the list.
void frmProdutosEquivalentes::txtProdutoBase_LostFocus()
{
    const QString texto = txtProdutoBase->text();
    if (texto.startsWith(u'\\') || texto.startsWith(u'/')) {
        cmdProdutoBase_Click();
        return;
    }
    if (!texto.trimmed().isEmpty()) {
        // An unknown product leaves the field blank and takes the focus back. The lines below
        // still run, so no description or rows of an earlier product remain.
        txtProdutoBase->setText(Dados::CodigoProduto(texto));
        if (txtProdutoBase->text().trimmed().isEmpty())
            txtProdutoBase->setFocus(Qt::OtherFocusReason);
    }
    lblProdutoBase->setText(Dados::Descricao(txtProdutoBase->text()));
    CarregaEquivalencias();
}

bool frmProdutosEquivalentes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtProdutoBase) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            QPointer<QLineEdit> caixa(txtProdutoBase);
            // The delay lets a mouse click that gave the focus finish placing the caret first,
            // which would otherwise undo what Sel does. The focus is checked again as it may have
            // moved on by then, and the timer is dropped if the window is destroyed.
            QTimer::singleShot(0, this, [this, caixa] {
                if (caixa && caixa->hasFocus())
                    txtProdutoBase_GotFocus();
            });
            break;
        }
        case QEvent::FocusOut: {
            // Only a focus that went to another control of the window.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            // Opening another window, such as the search, takes the focus with the active-window
            // reason, so the handler does not start again from inside itself. A hidden window runs
            // no search or read either.
            if (isVisible() && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                txtProdutoBase_LostFocus();
            break;
        }
        case QEvent::MouseButtonDblClick:
            txtProdutoBase_DblClick();
            // The event stops here, so the field does not go on to select a word after the
            // handler, which may have hidden the window.
            return true;
        default:
            break;
        }
    }
    // Focus events go on to the field after the handlers, as it needs them to show its caret and
    // selection.
    return QDialog::eventFilter(watched, event);
}

void frmProdutosEquivalentes::keyPressEvent(QKeyEvent *event)
{
    // Escape outside the tagged controls does not close the window: only its
    // buttons and its close box do.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape by rejecting, which hides the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace wk
