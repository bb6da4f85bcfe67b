/*
 * Shows a client with its sub-clients as a two-level tree and returns the node the user picks.
 * LoadSubClientes runs the whole cycle: it fills the tree from SubClientesArvore, waits in a modal
 * loop, reads the answer and unloads the window. The buttons speak to it through m_blnEscolheu,
 * while checked codes travel through the session's SubClientesMarcados, which outlives the window.
 * The selected node and the checked nodes are separate answers: a node can be one without being
 * the other.
 */
#include "dialogs/frmShowSubClientes.h"

#include "common/ControlosTwips.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyAscii.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/VigiaTeclas.h"
#include "data/Orbo.h"
#include "dialogs/SubClientesArvore.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace wk {

const QString frmShowSubClientes::kCaption = QStringLiteral("Lista de Sub Clientes");

namespace {

// Each item carries its key and its code as data on column 0, apart from the text shown; Chave and
// Tag read them back.
constexpr int kChaveRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

QPointer<frmShowSubClientes> &carregada()
{
    static QPointer<frmShowSubClientes> janela;
    return janela;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int left)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    ControlosTwips::coloca(b, left, 4200, 1395, 435);
    return b;
}

QTreeWidgetItem *no(const SubClientesArvore::No &dados, bool comCheckBox)
{
    auto *item = new QTreeWidgetItem(QStringList{dados.Texto});
    item->setData(0, kChaveRole, dados.Chave);
    item->setData(0, kTagRole, dados.Tag);
    // Qt draws a check box once an item has a check state. Without the option no state is set, and
    // cmdSelecionar_Click uses that to tell the two kinds of tree apart.
    if (comCheckBox) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    return item;
}

} // namespace

frmShowSubClientes::frmShowSubClientes(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmShowSubClientes"));
    setWindowTitle(kCaption);
    // The width is that of the right-hand button plus a margin: 5940 + 1395 + 120 = 7455 twips.
    setFixedSize(Twips::toPixels(7455), Twips::toPixels(4800));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is the choice itself, so it must not also open or close the node.
    TreeView1->setExpandsOnDoubleClick(false);
    ControlosTwips::coloca(TreeView1, 120, 120, 7215, 3975);

    cmdSelecionar = button(this, QStringLiteral("cmdSelecionar"), QStringLiteral("&Selecionar"), 4440);
    cmdFechar = button(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"), 5940);

    for (QWidget *w : {static_cast<QWidget *>(TreeView1), static_cast<QWidget *>(cmdSelecionar),
                       static_cast<QWidget *>(cmdFechar)})
        w->setProperty("Tag", QStringLiteral("1"));
    setTabOrder(TreeView1, cmdSelecionar);
    setTabOrder(cmdSelecionar, cmdFechar);
    new KeyPreview(this);
    // Installed after the key preview, it sees each key first; it only
    // expands, which the key filter's outcome does not change.
    new VigiaTeclas(
        this,
        [this](QWidget *, QKeyEvent *tecla) {
            // A key for which KeyAscii::of gives 0 expands nothing.
            if (KeyAscii::of(tecla) != 0)
                Form_KeyPress();
            return false;
        },
        this);

    connect(cmdSelecionar, &QPushButton::clicked, this, &frmShowSubClientes::cmdSelecionar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmShowSubClientes::cmdFechar_Click);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &frmShowSubClientes::TreeView1_DblClick);
}

frmShowSubClientes &frmShowSubClientes::instance()
{
    if (!carregada()) {
        carregada() = new frmShowSubClientes;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmShowSubClientes::isLoaded()
{
    return !carregada().isNull();
}

void frmShowSubClientes::Unload()
{
    if (frmShowSubClientes *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

frmShowSubClientes::Escolha frmShowSubClientes::LoadSubClientes(const QString &strCliente,
                                                                 const QString &strSubCliente, bool blnCli,
                                                                 bool blnSub, bool blnComCheckBox)
{
    Q_UNUSED(blnSub);
    frmShowSubClientes &w = instance();
    // The instance may already be loaded, so the earlier answer and the old nodes are removed
    // before filling.
    w.m_blnEscolheu = false;
    w.TreeView1->clear();

    const QList<SubClientesArvore::No> nos = SubClientesArvore::Nos(*Orbo::connPrincipal(), strCliente);
    // The list must hold at least one entry, with the client first; first() on an empty list is
    // not allowed.
    QTreeWidgetItem *raiz = no(nos.first(), blnComCheckBox);
    QFont negrito = raiz->font(0);
    negrito.setBold(true);
    raiz->setFont(0, negrito);
    w.TreeView1->addTopLevelItem(raiz);
    // This list keeps the same order as nos, so a position found in the data also finds its item:
    // index 0 is the client, index 2 the second sub-client.
    QList<QTreeWidgetItem *> itens{raiz};
    for (qsizetype i = 1; i < nos.size(); ++i) {
        itens.append(no(nos.at(i), blnComCheckBox));
        raiz->addChild(itens.last());
    }
    raiz->setExpanded(true);
    const int preseleccao = SubClientesArvore::NoAPreseleccionar(nos, strSubCliente, blnCli);
    // A negative position means that no row matched, and no node is preselected.
    if (preseleccao >= 0)
        w.TreeView1->setCurrentItem(itens.at(preseleccao));

    // The window can be destroyed while the modal loop runs. The guard then reads as null and the
    // answer stays at its defaults: cancelled, with no code.
    QPointer<frmShowSubClientes> guarda(&w);
    w.TreeView1->setFocus(Qt::OtherFocusReason);
    Dialogs::exec(w);

    Escolha escolha;
    if (guarda && guarda->m_blnEscolheu) {
        escolha.blnCancelou = false;
        // Pressing Selecionar with no node selected still counts as a choice: blnCancelou is false
        // and Codigo stays empty.
        if (QTreeWidgetItem *item = guarda->seleccionado())
            escolha.Codigo = Tag(item);
    }
    escolha.SubClientesMarcados = Session::instance().SubClientesMarcados;
    // The unload comes last because the items, and the codes stored in them, go with the tree.
    Unload();
    return escolha;
}

QString frmShowSubClientes::Chave(const QTreeWidgetItem *no)
{
    return no ? no->data(0, kChaveRole).toString() : QString();
}

QString frmShowSubClientes::Tag(const QTreeWidgetItem *no)
{
    return no ? no->data(0, kTagRole).toString() : QString();
}

QTreeWidgetItem *frmShowSubClientes::No(const QString &chave) const
{
    // Walks the whole tree from the top and stops at the first equal key; the comparison is exact,
    // including case.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (Chave(*it) == chave)
            return *it;
    return nullptr;
}

void frmShowSubClientes::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

QTreeWidgetItem *frmShowSubClientes::seleccionado() const
{
    // The tree allows a single selection, so the first item is the selected one.
    const QList<QTreeWidgetItem *> itens = TreeView1->selectedItems();
    return itens.isEmpty() ? nullptr : itens.first();
}

void frmShowSubClientes::Form_KeyPress()
{
    if (QTreeWidgetItem *item = seleccionado())
        item->setExpanded(true);
}

void frmShowSubClientes::cmdSelecionar_Click()
{
    QStringList &marcados = Session::instance().SubClientesMarcados;
    // The earlier marks are dropped even when the tree has no check boxes, so such a choice leaves
    // the session list empty. Otherwise the codes are added in tree order, with the client before
    // its sub-clients.
    marcados.clear();
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, Qt::CheckStateRole).isValid() && (*it)->checkState(0) == Qt::Checked)
            marcados.append(Tag(*it));
    m_blnEscolheu = true;
    hide();
}

void frmShowSubClientes::cmdFechar_Click()
{
    m_blnEscolheu = false;
    hide();
}

void frmShowSubClientes::TreeView1_DblClick()
{
    // The first click of the pair has already selected the node, so the double click can act as
    // the button does, including the collecting of check marks.
    cmdSelecionar_Click();
}

void frmShowSubClientes::closeEvent(QCloseEvent *event)
{
    // The close box answers as "Fechar".
    m_blnEscolheu = false;
    QDialog::closeEvent(event);
}

} // namespace wk
