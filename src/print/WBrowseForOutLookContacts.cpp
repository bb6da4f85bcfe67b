/*
 * Shows a modal list of e-mail recipients with tick boxes and turns the ticked rows into one
 * string of addresses. Escolhe() takes the single window, runs ShowForm() and unloads the window
 * again. ShowForm() fills the list from the database or the contact source, and the mode it keeps
 * in m_blnTabelaCliFor later tells enderecoDaLinha() where a row has its address. The answer waits
 * in m_resposta, which stays empty unless cmdSelecionar_Click() accepts. Row numbers given to the
 * list manager start at 1, those given to the ListView helpers at 0.
 */
#include "print/WBrowseForOutLookContacts.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/CListViewManager.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/FonteContactos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

namespace wk {

const QString WBrowseForOutLookContacts::kCaption = QStringLiteral("Contactos OutLook");
const QString WBrowseForOutLookContacts::kNenhumContacto = QStringLiteral("Não Seleccionou Nenhum Contacto!");
const QString WBrowseForOutLookContacts::kErroContactos = QStringLiteral("Não foi possível ler os contactos!");
const QString WBrowseForOutLookContacts::kSeparador = QStringLiteral(", ");

namespace {

using LV = wk::ListView;

// The window's size when created and its smallest size, in twips.
constexpr int kLargura = 7230;
constexpr int kAltura = 4215;
constexpr int kLarguraMinima = 6480;
constexpr int kAlturaMinima = 4380;
// The button frame and its buttons, in twips.
constexpr int kLarguraBotoes = 3000;
constexpr int kAlturaBotoes = 500;

// Where the view's rows sit in the database mode's row: the name in the
// first sub-item, the address in the second.
constexpr int kColunaEntidade = 1;
constexpr int kColunaEmail = 2;

const QString kCampoNome = QStringLiteral("Nome");
const QString kCampoEmail = QStringLiteral("Email");
const QString kSMTP = QStringLiteral("SMTP");

// Holds the one window. The guarded pointer turns null by itself when the window is destroyed by
// other means, so instance() then makes a new one instead of using a dead pointer.
QPointer<WBrowseForOutLookContacts> &carregada()
{
    static QPointer<WBrowseForOutLookContacts> janela;
    return janela;
}

QRect twips(int left, int top, int width, int height)
{
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height)};
}

// A contact's address: the first of its three whose type is "SMTP".
QString enderecoSMTP(const FonteContactos::Item &item)
{
    // The comparison is exact, capitals included. With the types "EX", "SMTP", "SMTP" the second
    // address is given. The first match ends the search even when its address is empty; the caller
    // then drops the row.
    if (item.Email1AddressType == kSMTP)
        return item.Email1Address;
    if (item.Email2AddressType == kSMTP)
        return item.Email2Address;
    if (item.Email3AddressType == kSMTP)
        return item.Email3Address;
    return QString();
}

} // namespace

WBrowseForOutLookContacts::WBrowseForOutLookContacts(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WBrowseForOutLookContacts"));
    setWindowTitle(kCaption);
    setSizeGripEnabled(true);

    lvwContacts = new QTreeWidget(this);
    lvwContacts->setObjectName(QStringLiteral("lvwContacts"));
    lvwContacts->setProperty("Tag", QStringLiteral("1"));
    LV::prepare(lvwContacts);
    LV::setCheckBoxes(lvwContacts, true);
    connect(lvwContacts->header(), &QHeaderView::sectionClicked, this,
            &WBrowseForOutLookContacts::lvwContacts_ColumnClick);
    // A double click runs the same slot as the button, so it answers with the ticked rows, and
    // brings up the "nothing selected" message when there are none.
    connect(lvwContacts, &QTreeWidget::itemDoubleClicked, this, &WBrowseForOutLookContacts::cmdSelecionar_Click);

    fraBotoes = new QFrame(this);
    fraBotoes->setObjectName(QStringLiteral("fraBotoes"));
    fraBotoes->setFrameShape(QFrame::NoFrame);
    fraBotoes->resize(Twips::toPixels(kLarguraBotoes), Twips::toPixels(kAlturaBotoes));

    cmdSelecionar = new QPushButton(QStringLiteral("&Selecionar"), fraBotoes);
    cmdSelecionar->setObjectName(QStringLiteral("cmdSelecionar"));
    cmdSelecionar->setProperty("Tag", QStringLiteral("1"));
    cmdSelecionar->setGeometry(twips(0, 50, 1440, 400));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // list would then set one off.
    cmdSelecionar->setAutoDefault(false);
    connect(cmdSelecionar, &QPushButton::clicked, this, &WBrowseForOutLookContacts::cmdSelecionar_Click);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), fraBotoes);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setProperty("Tag", QStringLiteral("1"));
    cmdCancelar->setGeometry(twips(1560, 50, 1440, 400));
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, &WBrowseForOutLookContacts::cmdCancelar_Click);

    // Every typed key passes through the program's key filter with its
    // control's tag; Escape in the list is dropped before it.
    new KeyPreview(this);
    // Key events arrive at the list itself but mouse events at its viewport, so eventFilter() has
    // to watch both.
    lvwContacts->installEventFilter(this);
    lvwContacts->viewport()->installEventFilter(this);

    setMinimumSize(Twips::toPixels(kLarguraMinima), Twips::toPixels(kAlturaMinima));
    // The minimum size set before bounds this call: the height asked for, 4215 twips, is below
    // 4380, so the window opens 4380 high. Form_Load() centres the window and therefore follows
    // the sizing.
    resize(Twips::toPixels(kLargura), Twips::toPixels(kAltura));
    Form_Load();
}

WBrowseForOutLookContacts::~WBrowseForOutLookContacts() = default;

WBrowseForOutLookContacts &WBrowseForOutLookContacts::instance()
{
    if (!carregada())
        carregada() = new WBrowseForOutLookContacts;
    return *carregada();
}

bool WBrowseForOutLookContacts::isLoaded()
{
    return !carregada().isNull();
}

void WBrowseForOutLookContacts::Unload()
{
    if (WBrowseForOutLookContacts *janela = carregada().data()) {
        // The shared pointer is cleared before the deferred deletion, so isLoaded() is false at
        // once and instance() can make a new window while the old one still waits for the event
        // loop to delete it.
        carregada() = nullptr;
        janela->hide();
        janela->deleteLater();
    }
}

QString WBrowseForOutLookContacts::Escolhe(bool blnTabelaCliFor)
{
    const QString resposta = instance().ShowForm(blnTabelaCliFor);
    Unload();
    return resposta;
}

void WBrowseForOutLookContacts::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

CListViewManager &WBrowseForOutLookContacts::gestor()
{
    // Made at the first request and kept as long as the window; later calls return the same
    // manager with its columns.
    if (!m_gestor) {
        m_gestor = std::make_unique<CListViewManager>();
        m_gestor->setListView(lvwContacts);
        // A header click sorts through the program's list sort
        // (lvwContacts_ColumnClick), not the manager's own.
        m_gestor->setAllowSorting(false);
    }
    return *m_gestor;
}

QString WBrowseForOutLookContacts::ShowForm(bool blnTabelaCliFor_)
{
    // A window that is already loaded may hold the answer of an earlier showing; without this a
    // cancelled one would return it.
    m_resposta.clear();
    m_blnTabelaCliFor = blnTabelaCliFor_;
    // Ties the manager to the list before rows are added. Database mode needs it too: its rows are
    // made without the manager, but cmdSelecionar_Click() counts the ticks through it.
    gestor();
    if (m_blnTabelaCliFor) {
        CarregaTabelaCliFor();
    } else {
        gestor().AppendColumns(kCampoNome, 3000, 0, 0, 0, QString(), kCampoNome);
        gestor().AppendColumns(kCampoEmail, 3000, 0, 0, 0, QString(), kCampoEmail);
        if (!CarregaContactosOutlook())
            return QString();
    }
    // The dialog's result code is not needed: after a cancel m_resposta is still empty, and after
    // a selection it holds the addresses.
    Dialogs::exec(*this);
    hide();
    return m_resposta;
}

// The clients' and suppliers' addresses, one row per distinct name and
// address, in that order. A step that fails leaves the list as far as it got.
void WBrowseForOutLookContacts::CarregaTabelaCliFor()
{
    LV::clearColumns(lvwContacts);
    // The first column has no title and carries only the tick box, so the name and the address
    // start at column 1, as kColunaEntidade and kColunaEmail expect.
    LV::addColumn(lvwContacts, QString(), Twips::toPixels(330), Qt::AlignLeft);
    LV::addColumn(lvwContacts, QStringLiteral("Entidade"), Twips::toPixels(3300), Qt::AlignLeft);
    LV::addColumn(lvwContacts, QStringLiteral("Email"), Twips::toPixels(3200), Qt::AlignLeft);
    LV::clearRows(lvwContacts);

    std::shared_ptr<Connection> ligacao;
    // Without a connection the window still opens, with its columns but no rows.
    if (!Orbo::Abre_Connexao_Local(ligacao, 120, 60, false, false))
        return;
    {
        // This block ends the recordset's life before the connection it reads from is closed
        // below.
        Recordset rs;
        if (rs.open(*ligacao, QStringLiteral("Select distinct Entidade,Email from TEMP_Emails order by Entidade,Email"))) {
            while (!rs.isEOF()) {
                QTreeWidgetItem *linha = LV::addRow(lvwContacts, QString());
                linha->setText(kColunaEntidade, LV::storedText(rs.value(QStringLiteral("Entidade"))));
                linha->setText(kColunaEmail, LV::storedText(rs.value(QStringLiteral("Email"))));
                LV::setChecked(linha, false);
                // A failed move might leave isEOF() false, so the loop ends here instead of
                // repeating the row; the rows read so far stay.
                if (!rs.moveNext())
                    break;
            }
            rs.close();
        }
    }
    Orbo::Fecha_Conneccao(ligacao);
}

// The contacts and distribution lists of the contact source. A failure ends
// the read with the error and "Não foi possível ler os contactos!"; false then.
bool WBrowseForOutLookContacts::CarregaContactosOutlook()
{
    // Carries the error out of the block below, so that the wait cursor is gone before the
    // messages open.
    ErrorInfo falha;
    {
        const WaitCursor ampulheta;
        try {
            std::unique_ptr<FonteContactos> fonte = FonteContactos::cria();
            const QList<FonteContactos::Item> itens = fonte->Itens();
            // The list is cleared only after the source has been read, so an error while reading
            // leaves the rows as they were.
            LV::clearRows(lvwContacts);
            CListViewManager &g = gestor();
            for (const FonteContactos::Item &item : itens) {
                // Blanks and case do not matter in the type: "ContactItem" and " contactitem " are
                // the same. Items of other types are skipped before a row is added.
                const QString tipo = item.tipo.trimmed().toLower();
                QString email;
                int linha = 0;
                if (tipo == QLatin1String("contactitem")) {
                    linha = g.AddNewItem();
                    g.SetColumnValue(kCampoNome, item.FullName, linha);
                    email = enderecoSMTP(item);
                    g.SetColumnValue(kCampoEmail, email, linha);
                } else if (tipo == QLatin1String("distlistitem")) {
                    linha = g.AddNewItem();
                    g.SetColumnValue(kCampoNome, item.DLName, linha);
                    email = item.membros.join(kSeparador);
                    g.SetColumnValue(kCampoEmail, email, linha);
                } else {
                    continue;
                }
                if (email.trimmed().isEmpty()) {
                    // The row already exists when its address turns out to be blank, so it is
                    // marked and taken out again. The manager's number linha is one more than the
                    // helper's: row 5 here is LV::row(…, 4).
                    CListViewManager::setItemTag(LV::row(lvwContacts, linha - 1), QStringLiteral("X"));
                    g.RemoveMarkedItems(QStringLiteral("X"));
                }
            }
            // Sorting and selecting row 1 need at least one row; every item may have been left
            // out.
            if (LV::rowCount(lvwContacts) > 0) {
                g.OrderByField(kCampoNome, 0);
                g.SetSelectedItem(1);
            }
        } catch (const ErrorInfo &erro) {
            falha = erro;
        }
    }
    if (falha) {
        Dialogs::message(MessageIcon::Critical,
                         QString::number(falha.number()) + QStringLiteral(" - ") + falha.description());
        Dialogs::message(MessageIcon::Critical, kErroContactos);
        // ShowForm() returns an empty answer on false and does not open the window.
        return false;
    }
    // Appending a row through the manager ticks it.
    for (int r = 0; r < LV::rowCount(lvwContacts); ++r)
        LV::setChecked(LV::row(lvwContacts, r), false);
    return true;
}

QString WBrowseForOutLookContacts::enderecoDaLinha(int linha)
{
    // Takes a row number that starts at 1. Database rows were written directly into the tree, so
    // their address is read from its column; contact rows were written through the manager and are
    // read back through it.
    if (m_blnTabelaCliFor)
        return LV::row(lvwContacts, linha - 1)->text(kColunaEmail);
    return gestor().GetColumnValue(QStringLiteral("email"), linha).toString();
}

void WBrowseForOutLookContacts::cmdSelecionar_Click()
{
    if (gestor().GetCheckedCount() == 0) {
        Dialogs::message(MessageIcon::Exclamation, kNenhumContacto);
        // The window stays open after the message, with the focus on the list, so the user can
        // tick rows and try again.
        lvwContacts->setFocus();
        return;
    }
    QStringList enderecos;
    // Rows are read from top to bottom as they stand now, so sorting by a header changes the order
    // of the answer. With rows 1 and 3 ticked, the result is the first address, ", " and the
    // third.
    for (int linha = 1; linha <= LV::rowCount(lvwContacts); ++linha) {
        if (LV::isChecked(LV::row(lvwContacts, linha - 1)))
            enderecos << enderecoDaLinha(linha);
    }
    m_resposta = enderecos.join(kSeparador);
    accept();
}

void WBrowseForOutLookContacts::cmdCancelar_Click()
{
    // Leaves m_resposta as ShowForm() cleared it, so the caller gets an empty string.
    reject();
}

void WBrowseForOutLookContacts::lvwContacts_ColumnClick(int coluna)
{
    // The header counts its sections from 0 and the program's sort counts columns from 1: a click
    // on the name column, section 1, passes 2.
    Orbo::OrdenaLista(lvwContacts, coluna + 1);
}

void WBrowseForOutLookContacts::resizeEvent(QResizeEvent *event)
{
    // Qt also sends a resize event when the window is first shown, so the first layout needs no
    // call of its own.
    QDialog::resizeEvent(event);
    Form_Resize();
}

// The list fills the window but for 100 twips on the right and 1000 below;
// the buttons sit 100 twips under it, 150 twips from the right edge.
void WBrowseForOutLookContacts::Form_Resize()
{
    int largura = Twips::fromPixels(width());
    int altura = Twips::fromPixels(height());
    // Only the side that is too small is raised. The layout below goes on with the corrected
    // values and does not wait for the event that this resize brings.
    if (largura < kLarguraMinima || altura < kAlturaMinima) {
        largura = qMax(largura, kLarguraMinima);
        altura = qMax(altura, kAlturaMinima);
        resize(Twips::toPixels(largura), Twips::toPixels(altura));
    }
    const int alturaLista = altura - 1000;
    // For a window of 7230 by 5000 twips the list is 7130 by 4000, and the button frame goes to
    // 4080 (7230 - 3000 - 150) across and 4100 down.
    lvwContacts->setGeometry(twips(0, 0, largura - 100, alturaLista));
    fraBotoes->move(Twips::toPixels(largura - kLarguraBotoes - 150), Twips::toPixels(alturaLista + 100));
}

void WBrowseForOutLookContacts::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Acts only when the window loses activation while still on screen; activation changes while
    // it is hidden are passed over.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        BackgroundPicture::sendToBack();
}

bool WBrowseForOutLookContacts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwContacts) {
        // Returning true ends the event here, so Escape in the list does not reach the dialog,
        // which would close on it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::KeyRelease) {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            // The context-menu key opens the tick-mark pop-up too.
            if (tecla->key() == Qt::Key_Menu)
                Orbo::LVW_LISTA_Inverte_Check(lvwContacts, true);
        }
    } else if (watched == lvwContacts->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A right click does the same as the menu key above; releases of other buttons just go on
        // to the list.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            Orbo::LVW_LISTA_Inverte_Check(lvwContacts, true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace wk
