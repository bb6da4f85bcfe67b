// frmAcessos: the rights editor window, "Manutenção de Acessos por Utilizador".
#include "session/frmAcessos.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Twips.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "session/AcessosTabela.h"
#include "session/frmProcurar.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace wk {

namespace {

// Holds the row's chave on the node; saving reads it back through nodeKey to find the row to
// update.
constexpr int kKeyRole = Qt::UserRole;

// Positions and sizes are in twips, 1440 to the inch. At 15 twips to the pixel, a width of 9015 is
// 601 pixels.
void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left, int width)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    b->setFont(font);
    // In a QDialog, Enter presses an auto-default button; switching that off keeps Enter in the
    // tree from starting a save or a reload.
    b->setAutoDefault(false);
    place(b, left, 5400, width, 375);
    return b;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// Flips this one node and leaves its parent and children alone; callers decide how far the change
// reaches.
void invert(QTreeWidgetItem *item)
{
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace

frmAcessos::frmAcessos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    buildWindow();
}

void frmAcessos::buildWindow()
{
    setObjectName(QStringLiteral("frmAcessos"));
    setWindowTitle(QStringLiteral("Manutenção de Acessos por Utilizador"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    place(TreeView1, 0, 0, 9015, 5295);
    // Mouse presses in an item view arrive at its viewport, not at the tree widget itself, so the
    // filter has to sit there.
    TreeView1->viewport()->installEventFilter(this);

    cmdGravar = button(this, "cmdGravar", QStringLiteral("&Gravar"), 0, 2295);
    cmdRecarregar = button(this, "cmdRecarregar", QStringLiteral("&Recarregar"), 2400, 2055);
    cmdProcurar = button(this, "cmdProcurar", QStringLiteral("&Procurar Item"), 4560, 2055);
    cmdCancelar = button(this, "cmdCancelar", QStringLiteral("&Cancelar"), 6720, 2295);
    connect(cmdGravar, &QPushButton::clicked, this, &frmAcessos::cmdGravar_Click);
    connect(cmdRecarregar, &QPushButton::clicked, this, &frmAcessos::cmdRecarregar_Click);
    connect(cmdProcurar, &QPushButton::clicked, this, &frmAcessos::cmdProcurar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmAcessos::cmdCancelar_Click);

    Menu = new QMenu(QStringLiteral("Menu"), this);
    Menu->setObjectName(QStringLiteral("Menu"));
    LigaDesliga = menuItem(Menu, "LigaDesliga", QStringLiteral("Ligar/Desligar Item e SubItems"));
    LigaDesligatodos = menuItem(Menu, "LigaDesligatodos", QStringLiteral("Ligar/Desligar Todos os Items"));
    expandir = menuItem(Menu, "expandir", QStringLiteral("Expandir Todos os Items"));
    fechaexp = menuItem(Menu, "fechaexp", QStringLiteral("Fechar Todos os items Expandidos"));
    connect(LigaDesliga, &QAction::triggered, this, &frmAcessos::LigaDesliga_Click);
    connect(LigaDesligatodos, &QAction::triggered, this, &frmAcessos::LigaDesligatodos_Click);
    connect(expandir, &QAction::triggered, this, &frmAcessos::expandir_Click);
    connect(fechaexp, &QAction::triggered, this, &frmAcessos::fechaexp_Click);

    // Leaves a small margin round the contents: the last button ends at 6720 + 2295 = 9015, as the
    // tree does, and the button row ends at 5400 + 375 = 5775.
    setFixedSize(Twips::toPixels(9030), Twips::toPixels(5805));
    // Form_Load: 600 twips from the top, 10 from the left.
    move(Twips::toPixels(10), Twips::toPixels(600));
}

QString frmAcessos::nodeKey(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

frmProcurar *frmAcessos::procurarWindow() const
{
    // The pointer stays set while an unloaded window waits for its deletion, so the window must
    // also still be listed in LoadedForms.
    if (m_procurar && LoadedForms::all().contains(m_procurar.data()))
        return m_procurar.data();
    return nullptr;
}

bool frmAcessos::ShowForm()
{
    bool loaded = false;
    {
        // The inner block ends the wait cursor before the editor starts its modal loop.
        WaitCursor wait;
        loaded = CarregaArvoreAcessos();
    }
    if (!loaded) {
        unloadWindow();
        return false;
    }
    // Loading has already shown the window, and Qt applies modality only when a window is being
    // shown, so it is hidden before it is run modally.
    hide();
    Dialogs::exec(*this);
    return true;
}

// The tree owns the item; m_nodes and m_byKey hold plain pointers and must be emptied whenever the
// tree is. If a key comes twice, both nodes stay in m_nodes but m_byKey finds the later one.
QTreeWidgetItem *frmAcessos::addNode(QTreeWidgetItem *parent, const QString &key, const QString &text, bool ticked)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    m_nodes.append(item);
    m_byKey.insert(key, item);
    return item;
}

// Builds the tree in one pass and so depends on the order of rowsOf: a program's row before its
// forms, and a form's row before its buttons. With keys A, A1, A1x, B, where A1 and A1x share form
// and caption, A and B become roots, A1 goes under A and A1x under A1.
bool frmAcessos::CarregaArvoreAcessos()
{
    AcessosTabela table(*Orbo::connPrincipal());
    QList<AcessosTabela::Row> rows;
    const bool read = table.rowsOf(m_utilizador, &rows);
    // Done even when the read failed, so the lists cannot keep pointers to nodes the tree has
    // deleted.
    TreeView1->clear();
    m_nodes.clear();
    m_byKey.clear();
    if (!read) {
        m_error = table.lastError();
        reportFailure(QStringLiteral("Carregar Acessos"));
        return false;
    }

    if (rows.isEmpty()) {
        // ShowForm's wait cursor is still in force here; the arrow replaces it while the user has
        // to answer.
        const PointerGuard arrow(Qt::ArrowCursor);
        Dialogs::message(MessageIcon::Information,
                         QStringLiteral("Não existe Registo em Base de Dados dos Acessos deste Utilizador"));
        const int answer = EDiv::instance().Alert(
            QStringLiteral("Acessos"),
            {QStringLiteral("Pretendo Criar o Registo"), QStringLiteral("Cancelar o Registo dos Acessos")});
        // 1 stands for the first choice, creating the rows. The method still returns false
        // afterwards, so the editor opens with them on the next ShowForm.
        if (answer == 1) {
            hide();
            if (!CriaTodososAcessos(m_utilizador, 1))
                reportFailure(QStringLiteral("Registo dos Acessos"));
        }
        return false;
    }

    // One root per program, its forms under it, each form's buttons under the
    // form. Every node, roots included, is ticked by its own row's value, so
    // saving never writes one program's value into another program's row.
    QTreeWidgetItem *root = nullptr;
    QTreeWidgetItem *firstRoot = nullptr;
    QString rootKey;
    QString currentForm;
    QString currentFormKey;
    for (const AcessosTabela::Row &row : rows) {
        // A key that does not begin with the current root's key starts a new root. The first row
        // always comes this way because root is still null.
        if (!root || !row.chave.startsWith(rootKey, Qt::CaseSensitive)) {
            root = addNode(nullptr, row.chave, row.chave, row.value != 0);
            if (!firstRoot)
                firstRoot = root;
            rootKey = row.chave;
            currentForm = row.form + row.caption;
            currentFormKey = row.chave;
        } else if (row.form + row.caption != currentForm) {
            // A row whose control caption begins with a close word gets no node, so saving leaves
            // its value untouched.
            if (!AcessosTabela::beginsWithCloseWord(row.ctrlcap))
                addNode(root, row.chave, row.caption, row.value != 0);
            currentForm = row.form + row.caption;
            // Recorded even when no node was added. The lookup for the form's buttons then finds
            // nothing and falls back to the root.
            currentFormKey = row.chave;
        } else if (!AcessosTabela::beginsWithCloseWord(row.ctrlcap)) {
            // A button whose form row has no node of its own goes under the root.
            QTreeWidgetItem *parent = m_byKey.value(currentFormKey, root);
            addNode(parent, row.chave, AcessosTabela::cleanCaption(row.ctrlcap), row.value != 0);
        }
    }
    // Not null here: the list is not empty and its first row has made a root.
    firstRoot->setExpanded(true);

    show();
    TreeView1->setCurrentItem(m_nodes.first());
    TreeView1->setFocus();
    return true;
}

void frmAcessos::cmdGravar_Click()
{
    QCoreApplication::processEvents();
    {
        WaitCursor wait;
        // For user "00" nothing is written and the window just closes. After a failed save it
        // stays open with its ticks, so the user can try again.
        if (m_utilizador != QLatin1String("00") && !GravaArvoreAcessos()) {
            reportFailure(QStringLiteral("Gravar"));
            return;
        }
    }
    unloadWindow();
}

bool frmAcessos::GravaArvoreAcessos()
{
    Connection &conn = *Orbo::connPrincipal();
    if (!conn.beginTrans()) {
        m_error = conn.lastError();
        return false;
    }
    AcessosTabela table(conn);
    // Covers the rows that have a node. A row loaded with any value other than 0 was ticked, so it
    // is written back as BoolToInt(true), whatever number it held.
    for (QTreeWidgetItem *item : std::as_const(m_nodes)) {
        const int value = EDiv::BoolToInt(item->checkState(0) == Qt::Checked);
        if (!table.setValue(m_utilizador, nodeKey(item), value)) {
            // Copied before the rollback, so the reported error is the one from the failed write.
            m_error = table.lastError();
            conn.rollbackTrans();
            return false;
        }
    }
    if (!conn.commitTrans()) {
        m_error = conn.lastError();
        return false;
    }
    return true;
}

void frmAcessos::cmdRecarregar_Click()
{
    WaitCursor wait;
    // Hiding also ends the modal loop of ShowForm. The tree is not refilled here; the rows added
    // below appear when ShowForm next loads it.
    hide();
    if (!CriaTodososAcessos(m_utilizador, 1))
        reportFailure(QStringLiteral("Registo dos Acessos"));
}

void frmAcessos::cmdProcurar_Click()
{
    // A search window that is still loaded is used again; otherwise a new one is made on this
    // editor.
    if (!procurarWindow())
        m_procurar = new frmProcurar(*this);
    EDiv::FormAlwaysOnTop(m_procurar.data());
    Dialogs::exec(*m_procurar);
    TreeView1->setFocus();
}

void frmAcessos::cmdCancelar_Click()
{
    // The search works on this tree's nodes, so its window goes before they are deleted. Unsaved
    // ticks are lost with the tree.
    unloadProcurar();
    unloadWindow();
}

void frmAcessos::LigaDesliga_Click()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item)
        return;
    invert(item);
    // Each node is flipped by its own state, not set to the parent's: on with children on and off
    // becomes off with off and on. Just the direct children follow, so on a root the forms change
    // and their buttons do not.
    for (int i = 0; i < item->childCount(); ++i)
        invert(item->child(i));
}

void frmAcessos::LigaDesligatodos_Click()
{
    // Inverts instead of setting one state: on, off, on becomes off, on, off, and a second call
    // restores the ticks.
    for (QTreeWidgetItem *item : std::as_const(m_nodes))
        invert(item);
}

void frmAcessos::expandir_Click()
{
    TreeView1->expandAll();
}

void frmAcessos::fechaexp_Click()
{
    TreeView1->collapseAll();
}

bool frmAcessos::eventFilter(QObject *watched, QEvent *event)
{
    // TreeView1_MouseDown: the right button shows the pop-up menu.
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // popup() returns at once and the press goes on to the tree, which makes the clicked node
        // current. LigaDesliga_Click then acts on that node.
        if (mouse->button() == Qt::RightButton)
            Menu->popup(mouse->globalPosition().toPoint());
    }
    return QDialog::eventFilter(watched, event);
}

void frmAcessos::changeEvent(QEvent *event)
{
    // ActivationChange comes both on gaining and on losing activation; the second test keeps the
    // losing case.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
    QDialog::changeEvent(event);
}

// The object and its user survive, so the same instance can be shown again. Hiding also ends a
// running modal loop, and the node lists are emptied together with the tree that owned the items.
void frmAcessos::unloadWindow()
{
    hide();
    TreeView1->clear();
    m_nodes.clear();
    m_byKey.clear();
}

void frmAcessos::unloadProcurar()
{
    if (frmProcurar *window = procurarWindow())
        LoadedForms::unload(window);
}

// Reports whatever m_error holds, so the failing method must have filled it before this is called.
void frmAcessos::reportFailure(const QString &operation)
{
    ErrorReporter::report(m_error, windowTitle(), operation);
}

} // namespace wk
