/*
 * Lists a product's references and hands the chosen one to frmTabRef. The opener puts the product
 * and warehouse into two labels outside the visible area; the product label must be set before
 * Carregar, which queries by its text. Choosing a row copies its cells into frmTabRef's boxes and
 * unloads the list, while the new-reference button empties those boxes and runs frmTabRef itself.
 * As one shared window is tracked by carregada(), each way out clears that pointer before the
 * window is released.
 */
#include "dialogs/frmListReferencias.h"

#include "common/ControlosTwips.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "dialogs/CamposReferencia.h"
#include "dialogs/LinhasReferencia.h"
#include "dialogs/ReferenciasProduto.h"
#include "dialogs/frmTabRef.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace wk {

const QString frmListReferencias::kCaption = QStringLiteral("Lista de Referências");

namespace {

// The QPointer turns null if the window is destroyed by another route, so instance() then builds a
// new one.
QPointer<frmListReferencias> &carregada()
{
    static QPointer<frmListReferencias> janela;
    return janela;
}

constexpr int kLargura = 8610;
constexpr int kAltura = 4500;

} // namespace

frmListReferencias::frmListReferencias(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmListReferencias"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(kAltura));

    lvwLista = new QTreeWidget(this);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    ListView::prepare(lvwLista);
    ControlosTwips::coloca(lvwLista, 0, 0, kLargura, 3750);
    lvwLista->installEventFilter(this);

    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Seleciona a referência e Fecha "), false, true);
    cmdNovaReferencia = ControlosTwips::botao(this, "cmdNovaReferencia", QStringLiteral("&Nova Referência"), false, true);
    ControlosTwips::coloca(cmdFechar, 120, 3870, 5000, 435);
    // The width is what remains of the window after the button's start at 5240 and a margin of
    // 120: 8610 - 5360 = 3250, ending at 8490.
    ControlosTwips::coloca(cmdNovaReferencia, 5240, 3870, kLargura - 5360, 435);

    // The carriers, below the visible area.
    lblProduto = new QLabel(this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    ControlosTwips::coloca(lblProduto, 120, kAltura + 200, 1500, 255);
    lblArmazem = new QLabel(this);
    lblArmazem->setObjectName(QStringLiteral("lblArmazem"));
    ControlosTwips::coloca(lblArmazem, 1700, kAltura + 200, 1500, 255);

    setTabOrder(lvwLista, cmdFechar);
    setTabOrder(cmdFechar, cmdNovaReferencia);

    connect(cmdFechar, &QPushButton::clicked, this, &frmListReferencias::cmdFechar_Click);
    connect(cmdNovaReferencia, &QPushButton::clicked, this, &frmListReferencias::cmdNovaReferencia_Click);
    // The double click has already made its row the current one, so the button's handler can serve
    // here unchanged.
    connect(lvwLista, &QTreeWidget::itemDoubleClicked, this, &frmListReferencias::cmdFechar_Click);
}

// Loading prepares the columns only; the rows come from Carregar, once the opener has filled the
// labels.
frmListReferencias &frmListReferencias::instance()
{
    if (!carregada()) {
        carregada() = new frmListReferencias;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmListReferencias::isLoaded()
{
    return !carregada().isNull();
}

void frmListReferencias::Unload()
{
    if (frmListReferencias *janela = carregada().data()) {
        // Cleared before the release, so an instance() call made meanwhile cannot hand out a
        // window that is going away.
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmListReferencias::Form_Load()
{
    const Session &s = Session::instance();
    setWindowIcon(s.imgIconeAplicacao);
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwLista, CamposReferencia::EspecColunas(s.strNomesAtributos));
    // The names whole, whatever separators they hold.
    const QStringList cabecalhos = CamposReferencia::Cabecalhos(s.strNomesAtributos);
    // Bounded by both counts, so a heading without a column is skipped.
    for (int c = 0; c < cabecalhos.size() && c < lvwLista->columnCount(); ++c)
        ListView::setHeaderText(lvwLista, c, cabecalhos[c]);
    ListView::setSortColumn(lvwLista, 1, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    ListView::setGridLines(lvwLista, s.blnGridLine);
}

// Appends to the list without clearing it, so it is meant to run once per loaded window; without a
// connection the list stays as it is.
void frmListReferencias::Carregar()
{
    const std::shared_ptr<Connection> ligacao = Orbo::connPrincipal();
    if (ligacao) {
        const QList<CamposReferencia::Codigos> linhas = ReferenciasProduto::Referencias(*ligacao, lblProduto->text());
        // Each row whole, then all at once: the sorted list places each by
        // its sex column without sorting again per cell.
        QList<QTreeWidgetItem *> novas;
        novas.reserve(linhas.size());
        for (const CamposReferencia::Codigos &valores : linhas)
            novas.append(new QTreeWidgetItem(QStringList(valores.begin(), valores.end())));
        // The list takes ownership of the items here. Their cells keep the order of the codes,
        // which cmdFechar_Click relies on when it copies by column number.
        lvwLista->addTopLevelItems(novas);
    }
    ListView::setGridLines(lvwLista, Session::instance().blnGridLine);
}

// Serves the button, a double click and the keys caught in eventFilter. With no current row, the
// product and warehouse are still handed over and the reference boxes keep their text.
void frmListReferencias::cmdFechar_Click()
{
    frmTabRef &ref = frmTabRef::instance();
    ref.lblArmazem->setText(lblArmazem->text());
    ref.lblProduto->setText(lblProduto->text());
    if (QTreeWidgetItem *linha = lvwLista->currentItem()) {
        // Column c goes to box c, so the list's columns and the boxes of frmTabRef must stay in
        // the same order.
        for (int c = 0; c < CamposReferencia::kNumCampos; ++c)
            ref.linhas->caixas[c]->setText(linha->text(c));
    }
    // Comes last because the labels and the row are read from the window being released.
    Unload();
}

void frmListReferencias::cmdNovaReferencia_Click()
{
    frmTabRef &ref = frmTabRef::instance();
    for (int c = 0; c < CamposReferencia::kNumCampos; ++c)
        ref.linhas->caixas[c]->clear();
    ref.evalQuantidade->setValor(Money());
    ref.lblProduto->setText(lblProduto->text());
    // The warehouse this list was opened for, never one left by an earlier use.
    ref.lblArmazem->setText(lblArmazem->text());
    // The list is unloaded before the reference dialog shows, but this
    // window is released only once its own button's handler is done with
    // it: the reference dialog's modal run may deliver pending deletions.
    carregada() = nullptr;
    // With the pointer already cleared, an instance() call during the reference dialog's run
    // builds a new list instead of reviving this hidden one.
    hide();
    // Set before the dialog runs, since exec returns only after it has ended.
    ref.txtEstacao->setFocus(Qt::OtherFocusReason);
    Dialogs::exec(ref);
    LoadedForms::unload(this);
}

bool frmListReferencias::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and Escape in the list take the selected row.
    if (watched == lvwLista && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
            cmdFechar_Click();
            // Consumes the key, so QDialog does not also treat Escape as a rejection or Enter as a
            // press of a default button. The handler has just unloaded the window, so nothing here
            // touches the list afterwards.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmListReferencias::closeEvent(QCloseEvent *event)
{
    // The close box copies nothing and unloads the window.
    if (carregada() == this) {
        carregada() = nullptr;
        // Deferred deletion keeps the object alive for the base call below. The test above skips
        // it when the pointer was already cleared, as in cmdNovaReferencia_Click, which does its
        // own release.
        deleteLater();
    }
    QDialog::closeEvent(event);
}

} // namespace wk
