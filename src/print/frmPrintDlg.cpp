/*
 * Shows the workstation's printers in a modal list and makes the one picked the program's own
 * printer. ShowPrinters drives it: it takes the single instance, runs it modally and returns
 * m_resultado, which is set when the select button runs. Creating the instance reads the stored
 * check box and fills the list, so a later ShowPrinters on a window that was merely hidden shows
 * the same list again. The two buttons leave the window loaded, while Unload and the window's
 * close button store the check box and dispose of it.
 */
#include "print/frmPrintDlg.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"
#include "platform/PointerGuard.h"
#include "platform/SettingsStore.h"
#include "print/CatalogoImpressoras.h"
#include "print/CtrlPrinters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace wk {

const QString frmPrintDlg::kCaption = QStringLiteral("Impressoras Disponíveis");
const QString frmPrintDlg::kSeccaoForm = QStringLiteral("frmPrintDlg");
const QString frmPrintDlg::kChaveApenas = QStringLiteral("ApenasImpressorasUtilizador");

namespace {

// A QPointer, so it turns null by itself if the window is destroyed by another path. Form_Unload
// also clears it by hand, because deleteLater leaves the object alive for a while and instance()
// must not hand out a window that is on its way out.
QPointer<frmPrintDlg> &loaded()
{
    static QPointer<frmPrintDlg> window;
    return window;
}

QRect twips(int left, int top, int width, int height)
{
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height)};
}

// The list's order: without regard to case, then with it.
bool antes(const QString &a, const QString &b)
{
    // The second comparison separates names that differ only in case: "HP" and "hp" tie in the
    // first, then "HP" comes first by character code. Identical names give false both ways, as
    // std::sort requires.
    const int semCaixa = a.compare(b, Qt::CaseInsensitive);
    return semCaixa != 0 ? semCaixa < 0 : a < b;
}

} // namespace

frmPrintDlg::frmPrintDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrintDlg"));
    setWindowTitle(kCaption);
    // Sizes are in twips, 1440 to the inch: at 96 dpi, 15 make a pixel and the dialog is 410 by
    // 258 pixels.
    setFixedSize(Twips::toPixels(6150), Twips::toPixels(3870));

    lstLista = new QListWidget(this);
    lstLista->setObjectName(QStringLiteral("lstLista"));
    lstLista->setGeometry(twips(120, 120, 5895, 2535));
    QFont listFont(QStringLiteral("Liberation Sans"));
    listFont.setPointSizeF(9.75);
    lstLista->setFont(listFont);
    QPalette yellow = lstLista->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    lstLista->setPalette(yellow);

    // Over the list, shown only when the workstation has no printer.
    lblSemImpressoras = new QLabel(CatalogoImpressoras::kSemImpressoras, this);
    lblSemImpressoras->setObjectName(QStringLiteral("lblSemImpressoras"));
    lblSemImpressoras->setAlignment(Qt::AlignCenter);
    lblSemImpressoras->setWordWrap(true);
    lblSemImpressoras->setGeometry(twips(240, 1080, 5655, 615));
    lblSemImpressoras->hide();

    chkApenasImpressorasUtilizador = new QCheckBox(
        QStringLiteral("Apenas visualizar as Impressoras disponíveis para este Utilizador de Sistema"), this);
    chkApenasImpressorasUtilizador->setObjectName(QStringLiteral("chkApenasImpressorasUtilizador"));
    // The form's own 8-point font, and the box a little left of the list and
    // reaching the dialog's edge, so the whole caption reads.
    QFont caixaFont(QStringLiteral("Liberation Sans"));
    caixaFont.setPointSizeF(8);
    chkApenasImpressorasUtilizador->setFont(caixaFont);
    chkApenasImpressorasUtilizador->setGeometry(twips(90, 2730, 6060, 315));

    cmdSelecionar = new QPushButton(QStringLiteral("&Selecionar Impressora"), this);
    cmdSelecionar->setObjectName(QStringLiteral("cmdSelecionar"));
    cmdSelecionar->setGeometry(twips(1920, 3120, 2295, 495));
    QFont bold = cmdSelecionar->font();
    bold.setBold(true);
    cmdSelecionar->setFont(bold);
    cmdSelecionar->setDefault(true);
    cmdSelecionar->setAutoDefault(true);
    connect(cmdSelecionar, &QPushButton::clicked, this, &frmPrintDlg::cmdSelecionar_Click);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(twips(4320, 3120, 1695, 495));
    // Keeps the keyboard focus from turning this button into the dialog's default one, which stays
    // cmdSelecionar.
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPrintDlg::cmdCancelar_Click);

    setTabOrder(lstLista, chkApenasImpressorasUtilizador);
    setTabOrder(chkApenasImpressorasUtilizador, cmdSelecionar);
    setTabOrder(cmdSelecionar, cmdCancelar);
    for (QWidget *control : {static_cast<QWidget *>(lstLista), static_cast<QWidget *>(chkApenasImpressorasUtilizador),
                             static_cast<QWidget *>(cmdSelecionar), static_cast<QWidget *>(cmdCancelar)})
        control->setProperty("Tag", QStringLiteral("1"));

    // The key preview; then Enter in the list or on the check box presses the
    // default button, as Escape anywhere presses "&Cancelar" (a filter
    // installed later sees the key first).
    auto *preview = new KeyPreview(this);
    preview->setCancelButton(cmdCancelar);
    lstLista->installEventFilter(this);
    chkApenasImpressorasUtilizador->installEventFilter(this);

    Form_Load();
}

frmPrintDlg &frmPrintDlg::instance()
{
    if (!loaded())
        loaded() = new frmPrintDlg;
    return *loaded();
}

bool frmPrintDlg::isLoaded()
{
    return !loaded().isNull();
}

void frmPrintDlg::Unload()
{
    // The choice is stored and the instance forgotten before the deferred delete, so a call to
    // instance() right after this builds a new chooser.
    if (frmPrintDlg *window = loaded().data()) {
        window->Form_Unload();
        window->hide();
        window->deleteLater();
    }
}

bool frmPrintDlg::ShowPrinters()
{
    QCoreApplication::processEvents();
    // Held through a QPointer because closing the window during the modal loop schedules its
    // deletion, and it may be gone when exec returns. The result is reset first, since a hidden
    // instance still carries the answer of its last showing, and it is copied before events are
    // processed again.
    const QPointer<frmPrintDlg> window = &instance();
    window->m_resultado = false;
    Dialogs::exec(*window);
    const bool resultado = window && window->m_resultado;
    QCoreApplication::processEvents();
    if (window)
        window->hide();
    return resultado;
}

void frmPrintDlg::setListaImpressoras(std::function<QStringList()> lista)
{
    CatalogoImpressoras::setCatalogo(std::move(lista));
}

QString frmPrintDlg::ImpressoraPadrao()
{
    return CatalogoImpressoras::ImpressoraDoPrograma();
}

void frmPrintDlg::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    // Only the number 1 ticks the box; 0 or text that is not a number leaves it unticked. The box
    // must be set before CarregarImpressoras, which reads it to choose the source.
    const int apenas = SettingsStore::value(SettingsStore::kProgramArea, kSeccaoForm, kChaveApenas).toInt();
    chkApenasImpressorasUtilizador->setChecked(apenas == 1);
    CarregarImpressoras();
}

void frmPrintDlg::Form_Unload()
{
    // Runs once per window, so a close and an Unload of the same window cannot store the check box
    // twice. The shared pointer is cleared only if it still points here, which leaves a newer
    // instance registered.
    if (m_descarregado)
        return;
    m_descarregado = true;
    if (loaded() == this)
        loaded() = nullptr;
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoForm, kChaveApenas,
                            chkApenasImpressorasUtilizador->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmPrintDlg::CarregarImpressoras()
{
    // The full catalogue decides whether the "no printers" label shows, whichever source fills the
    // list.
    const QStringList nomes = CatalogoImpressoras::Nomes();
    if (chkApenasImpressorasUtilizador->isChecked())
        CarregarImpressorasUtilizador();
    else
        CarregarImpressorasPerfil(nomes);
    // An empty list says why.
    lblSemImpressoras->setVisible(nomes.isEmpty());
    // Label and list are siblings that overlap, so the label has to be on top to be seen.
    lblSemImpressoras->raise();
}

void frmPrintDlg::CarregarImpressorasUtilizador()
{
    Preenche(CatalogoImpressoras::Nomes().mid(0, kMaxDispositivos));
}

void frmPrintDlg::CarregarImpressorasPerfil(const QStringList &nomes)
{
    Preenche(nomes);
}

// Blank names are dropped, and the program's printer is noted only if it is among the names given.
// With A, B and C listed, a program printer B selects row 1; if it is not listed, padrao stays
// empty, the search is skipped and the last row, 2, is selected. An empty list returns early, with
// no row to select.
void frmPrintDlg::Preenche(const QStringList &nomes)
{
    lstLista->clear();
    const QString padraoDoPrograma = ImpressoraPadrao();
    QStringList lista;
    QString padrao;
    for (const QString &nome : nomes) {
        if (nome.trimmed().isEmpty())
            continue;
        lista << nome;
        if (nome == padraoDoPrograma)
            padrao = nome;
    }
    std::sort(lista.begin(), lista.end(), antes);
    lstLista->addItems(lista);
    if (lista.isEmpty())
        return;
    int escolhida = int(lista.size()) - 1;
    for (int i = 0; i < lista.size() && !padrao.isEmpty(); ++i) {
        if (lista.at(i).compare(padrao, Qt::CaseInsensitive) == 0) {
            escolhida = i;
            break;
        }
    }
    lstLista->setCurrentRow(escolhida);
}

void frmPrintDlg::cmdSelecionar_Click()
{
    {
        // The inner block ends the wait cursor before accept() closes the dialog. With no current
        // item an empty name is passed on, and the result is still true.
        const PointerGuard hourglass(Qt::WaitCursor);
        const QListWidgetItem *item = lstLista->currentItem();
        CtrlPrinters::DefinirPadraoPerfil(item ? item->text() : QString());
        m_resultado = true;
    }
    accept();
}

void frmPrintDlg::cmdCancelar_Click()
{
    reject();
}

void frmPrintDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Acts only on losing activation while still on screen; gaining it, or losing it because the
    // dialog was hidden, is passed over.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        BackgroundPicture::sendToBack();
}

void frmPrintDlg::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // The base class may refuse the close, and then the window stays loaded with nothing stored.
    // Once accepted, the close unloads the chooser completely, unlike the two buttons, which end
    // the modal loop and leave the instance for the caller.
    if (!event->isAccepted())
        return;
    Form_Unload();
    deleteLater();
}

bool frmPrintDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that flag is masked out before
        // testing for no modifiers; Shift+Enter or Ctrl+Enter goes on to the base class. Returning
        // true consumes the key, so the dialog does not press its default button a second time.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            cmdSelecionar->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace wk
