/*
 * Lets the user pick one street of a postal code and gives its record number back to the caller.
 * AbreRuas drives it: it takes the single window, fills the list, waits in the modal run, then
 * reads blnCancelado and the current row. The two buttons just set that flag and hide the window,
 * so the row can still be read afterwards. The close box takes another path: it gives up the
 * shared pointer and schedules the unloading itself.
 */
#include "addresses/frmTabPostalRuas.h"

#include "addresses/MoradasDados.h"
#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace wk {

const QString frmTabPostalRuas::kCaption = QStringLiteral("Lista de Ruas");
// AbreRuas fills these columns by the indexes 0 to 3 in this order. Column 0 has width 0 but
// matters most: its text is the number returned for the chosen row.
const QString frmTabPostalRuas::kColunas = QStringLiteral("Nº Registo,0/Código,1100/Descrição,3500/Rua,3500/");

namespace {

QPointer<frmTabPostalRuas> &carregada()
{
    static QPointer<frmTabPostalRuas> janela;
    return janela;
}

} // namespace

frmTabPostalRuas::frmTabPostalRuas(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTabPostalRuas"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(8190), Twips::toPixels(4440));

    lvwRuas = new QTreeWidget(this);
    lvwRuas->setObjectName(QStringLiteral("lvwRuas"));
    lvwRuas->setProperty("Tag", QStringLiteral("1"));
    ListView::prepare(lvwRuas);
    ControlosTwips::coloca(lvwRuas, 0, 0, 8175, 3855);

    cmdSeleccionar = ControlosTwips::botao(this, "cmdSeleccionar", QStringLiteral("&Seleccionar"), true, false);
    ControlosTwips::coloca(cmdSeleccionar, 0, 3960, 1695, 375);
    cmdCancelar = ControlosTwips::botao(this, "cmdCancelar", QStringLiteral("&Cancelar"), true, false);
    ControlosTwips::coloca(cmdCancelar, 1800, 3960, 1695, 375);

    setTabOrder(lvwRuas, cmdSeleccionar);
    setTabOrder(cmdSeleccionar, cmdCancelar);
    new KeyPreview(this);

    connect(cmdSeleccionar, &QPushButton::clicked, this, &frmTabPostalRuas::cmdSeleccionar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmTabPostalRuas::cmdCancelar_Click);
}

frmTabPostalRuas &frmTabPostalRuas::instance()
{
    if (!carregada()) {
        carregada() = new frmTabPostalRuas;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmTabPostalRuas::isLoaded()
{
    return !carregada().isNull();
}

void frmTabPostalRuas::Unload()
{
    if (frmTabPostalRuas *janela = carregada().data()) {
        // Cleared before the window is hidden and unloaded: a closeEvent arriving meanwhile no
        // longer finds itself registered and does not schedule a second unloading.
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmTabPostalRuas::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwRuas, kColunas);
}

long frmTabPostalRuas::AbreRuas(const QString &strCodigoPostal)
{
    long resultado = 0;
    QPointer<frmTabPostalRuas> janela(&instance());
    // Starting from cancelled means that any way out other than cmdSeleccionar_Click returns 0.
    janela->blnCancelado = true;
    // A failed read leaves the list empty: only cancelling remains.
    const std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QList<MoradasDados::Rua> ruas =
        conn ? MoradasDados::Ruas(*conn, strCodigoPostal) : QList<MoradasDados::Rua>();
    for (const MoradasDados::Rua &rua : ruas) {
        // Constructing the item with the tree as parent appends it as a row and makes the tree its
        // owner.
        auto *linha = new QTreeWidgetItem(janela->lvwRuas);
        linha->setText(0, QString::number(rua.NumRegisto));
        linha->setText(1, rua.Codigo);
        linha->setText(2, rua.Descricao);
        linha->setText(3, rua.Rua);
    }
    // Selecting the first row lets the user confirm at once, and gives the result a current item
    // to read.
    if (janela->lvwRuas->topLevelItemCount() > 0)
        janela->lvwRuas->setCurrentItem(janela->lvwRuas->topLevelItem(0));
    Dialogs::exec(*janela);
    // The close box unloads the window: a cancellation.
    if (janela && !janela->blnCancelado && janela->lvwRuas->currentItem())
        resultado = janela->lvwRuas->currentItem()->text(0).toLong();
    // After the close box the shared pointer is already null and this does nothing; after a button
    // it removes the hidden window, list included.
    Unload();
    return resultado;
}

void frmTabPostalRuas::cmdSeleccionar_Click()
{
    if (lvwRuas->topLevelItemCount() == 0)
        return;
    blnCancelado = false;
    // Hides and does not close, because closeEvent would release the window before AbreRuas has
    // read the row.
    hide();
}

void frmTabPostalRuas::cmdCancelar_Click()
{
    blnCancelado = true;
    hide();
}

void frmTabPostalRuas::closeEvent(QCloseEvent *event)
{
    // The close box leaves blnCancelado True and unloads the window.
    event->accept();
    // Since reject is overridden to do nothing, the modal run is ended by calling the base class's
    // done directly.
    QDialog::done(QDialog::Rejected);
    if (carregada() == this) {
        carregada() = nullptr;
        // The unloading waits for the next turn of the event loop, so the window is not taken down
        // inside its own event handler.
        QTimer::singleShot(0, this, [this] { LoadedForms::unload(this); });
    }
}

void frmTabPostalRuas::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape only move the focus (the key preview).
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog would answer Enter by clicking the default button and Escape by calling reject,
        // so these keys stop here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTabPostalRuas::reject()
{
    // Only the buttons and the close box end the window.
}

} // namespace wk
