/*
 * Asks, before a document is printed, for the number of copies, the document layout, the exchange
 * rate and the printer. A single window is kept: Carregar fills it from the movement type and runs
 * it modally, and both buttons only hide it, so its fields still hold the answers afterwards, with
 * 0 copies meaning cancelled. Unload stores the choices and releases the window. Leaving a box
 * runs its lookup through the event filter, and the document's lookup can also switch to the
 * printer remembered for that document.
 */
#include "print/frmImpVias.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/PointerGuard.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/CatalogoImpressoras.h"
#include "print/CtrlPrinters.h"
#include "print/frmPrintDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace wk {

const QString frmImpVias::kCaption = QStringLiteral("Definições de Impressão");

namespace {

const QString kSeccaoCambios = QStringLiteral("IMPVIAS");
const QString kChaveCambios = QStringLiteral("CAMBIOS");
const QString kChaveControlo = QStringLiteral("ActivaControloDocImpressora");
const QString kChavePapel = QStringLiteral("Papel_Impressora");

QPointer<frmImpVias> &loaded()
{
    // A QPointer turns null by itself when the window is destroyed, so instance never hands out a
    // dead one.
    static QPointer<frmImpVias> window;
    return window;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    // Positions are given in twips and converted here, so layout numbers in the constructor are
    // not pixels.
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width)
{
    auto *label = new QLabel(text, parent);
    place(label, left, top, width, 255);
    return label;
}

QLabel *boxedLabel(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Descriptions come from data; as plain text, a "<" in them is shown and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    place(label, left, top, width, 315);
    return label;
}

QLineEdit *centredBox(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignHCenter);
    place(box, left, top, width, 315);
    return box;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                    int height)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Otherwise QDialog could take Enter in a text box as a press of this button.
    b->setAutoDefault(false);
    place(b, left, top, width, height);
    return b;
}

// A focus that left a box for another control of the window (not for
// another window or a pop-up).
bool saiuDaCaixa(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Without this test, switching to another window and back would count as leaving the box and
    // run its lookup.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString numeroComoTexto(double valor)
{
    // Whole numbers come out without decimals: 2.0 gives 2.
    return QString::number(valor, 'g', 15);
}

} // namespace

frmImpVias::frmImpVias(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The window flags leave a title bar without a close button and reject does nothing, so the
    // user leaves through one of the two buttons.
    setObjectName(QStringLiteral("frmImpVias"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(6975), Twips::toPixels(4860));

    caption(this, QStringLiteral("Número de Vias"), 120, 165, 1455);
    txtVias = centredBox(this, QStringLiteral("txtVias"), 1620, 120, 615);
    txtVias->setMaxLength(2);
    txtVias->setText(QStringLiteral("1"));

    caption(this, QStringLiteral("Documento"), 120, 555, 1455);
    txtPapel = centredBox(this, QStringLiteral("txtPapel"), 1620, 510, 615);
    cmdPapel = button(this, QStringLiteral("cmdPapel"), QStringLiteral("..."), 2265, 510, 315, 315);
    lblPapel = boxedLabel(this, QStringLiteral("lblPapel"), 2640, 510, 4215);

    caption(this, QStringLiteral("Câmbio"), 120, 945, 1455);
    txtCambio = centredBox(this, QStringLiteral("txtCambio"), 1620, 900, 615);
    cmdCambio = button(this, QStringLiteral("cmdCambio"), QStringLiteral("..."), 2265, 900, 315, 315);
    lblDescCambio = boxedLabel(this, QStringLiteral("lblDescCambio"), 2640, 900, 4215);

    lvwImpressora = new QTreeWidget(this);
    lvwImpressora->setObjectName(QStringLiteral("lvwImpressora"));
    lvwImpressora->setRootIsDecorated(false);
    place(lvwImpressora, 120, 1320, 6735, 2235);
    lblSemImpressoras = new QLabel(CatalogoImpressoras::kSemImpressoras, this);
    lblSemImpressoras->setObjectName(QStringLiteral("lblSemImpressoras"));
    lblSemImpressoras->setAlignment(Qt::AlignCenter);
    lblSemImpressoras->setWordWrap(true);
    place(lblSemImpressoras, 240, 2040, 6495, 615);
    lblSemImpressoras->hide();

    chkActivaControloDocImpressora = button(this, QStringLiteral("chkActivaControloDocImpressora"),
                                            QStringLiteral("&Activar o controlo de Documento + Impressora"), 120,
                                            3630, 6735, 375);
    // A push button that stays down serves as the check box.
    chkActivaControloDocImpressora->setCheckable(true);

    // Kept below the visible area: the printer remembered for the layout.
    txtUltimaImpressora = new QLineEdit(this);
    txtUltimaImpressora->setObjectName(QStringLiteral("txtUltimaImpressora"));
    txtUltimaImpressora->setEnabled(false);
    place(txtUltimaImpressora, 120, 5400, 3000, 315);

    QFont negrito(QStringLiteral("Liberation Sans"));
    negrito.setPointSizeF(9.75);
    negrito.setBold(true);
    cmdFechar = button(this, QStringLiteral("cmdFechar"), QStringLiteral("&Imprimir"), 3480, 4110, 1635, 495);
    cmdFechar->setFont(negrito);
    cmdCancelar = button(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"), 5220, 4110, 1635, 495);
    cmdCancelar->setFont(negrito);

    for (QWidget *w : {static_cast<QWidget *>(txtVias), static_cast<QWidget *>(txtPapel),
                       static_cast<QWidget *>(txtCambio), static_cast<QWidget *>(lvwImpressora),
                       static_cast<QWidget *>(cmdFechar), static_cast<QWidget *>(cmdCancelar)})
        w->setProperty("Tag", QStringLiteral("1"));
    setTabOrder(txtVias, txtPapel);
    setTabOrder(txtPapel, cmdPapel);
    setTabOrder(cmdPapel, txtCambio);
    setTabOrder(txtCambio, cmdCambio);
    setTabOrder(cmdCambio, lvwImpressora);
    setTabOrder(lvwImpressora, chkActivaControloDocImpressora);
    setTabOrder(chkActivaControloDocImpressora, cmdFechar);
    setTabOrder(cmdFechar, cmdCancelar);
    new KeyPreview(this);

    // The filter is what calls the LostFocus methods of these three boxes.
    for (QLineEdit *box : {txtVias, txtPapel, txtCambio})
        box->installEventFilter(this);
    connect(cmdPapel, &QPushButton::clicked, this, &frmImpVias::cmdPapel_Click);
    connect(cmdCambio, &QPushButton::clicked, this, &frmImpVias::cmdCambio_Click);
    // itemClicked answers the user's clicks only, so selecting a printer from code does not make
    // it the default one.
    connect(lvwImpressora, &QTreeWidget::itemClicked, this, &frmImpVias::lvwImpressora_ItemClick);
    // clicked, unlike toggled, is not sent by setChecked, so restoring the state in Form_Load does
    // not move the focus.
    connect(chkActivaControloDocImpressora, &QPushButton::clicked, this,
            &frmImpVias::chkActivaControloDocImpressora_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmImpVias::cmdFechar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmImpVias::cmdCancelar_Click);
}

frmImpVias &frmImpVias::instance()
{
    if (!loaded()) {
        // The pointer is set before Form_Load runs, so a call to instance during loading finds
        // this window and does not make a second one.
        loaded() = new frmImpVias;
        loaded()->Form_Load();
    }
    return *loaded();
}

bool frmImpVias::isLoaded()
{
    return !loaded().isNull();
}

void frmImpVias::Unload()
{
    if (frmImpVias *window = loaded().data()) {
        // The settings are read from the fields, so they are saved while the window still exists.
        // Clearing the pointer before the deferred deletion lets the next instance call make a
        // fresh window.
        window->Form_QueryUnload();
        loaded() = nullptr;
        window->hide();
        window->deleteLater();
    }
}

double frmImpVias::ValorNumerico(const QString &texto)
{
    const double valor = NumberReader::toDouble(texto, true);
    // An infinite or undefined result becomes 0, which callers treat as no number.
    return std::isfinite(valor) ? valor : 0.0;
}

QString frmImpVias::seccaoEmpresa()
{
    // Puts the company code before the section name, so each company has its own settings: 01
    // gives 01IMPVIAS.
    return Session::instance().strCodigoEmpresa + kSeccaoCambios;
}

void frmImpVias::Form_Load()
{
    Session &session = Session::instance();
    // While this flag is set the window keeps the constructor's values, without a printer list or
    // stored settings.
    if (session.blnCriandoAcessos)
        return;

    // Read from the section without the company code, so the last exchange rate used is shared by
    // all companies.
    txtCambio->setText(
        SettingsStore::value(SettingsStore::kProgramArea, kSeccaoCambios, kChaveCambios, session.strCambioDefeito));
    // Setting the text does not move the focus, so the handler is called directly to look up the
    // description.
    txtCambio_LostFocus();

    setWindowIcon(session.imgIconeAplicacao);
    EDiv::CenterForm(this);

    if (ProgramInfo::fileName().compare(QStringLiteral("WKelmRest"), Qt::CaseInsensitive) == 0) {
        const QString fonte = SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("WKelmRest"),
                                                   QStringLiteral("ConfigRest_Font"), QStringLiteral("Arial"));
        for (QPushButton *b : {cmdCancelar, cmdFechar}) {
            QFont f = b->font();
            // Only the family changes; the size and bold set in the constructor remain.
            f.setFamily(fonte);
            b->setFont(f);
        }
    }

    CarregarImpressoras();

    // Stored as 1 or 0 by Form_QueryUnload; a number other than zero switches it on.
    chkActivaControloDocImpressora->setChecked(
        ValorNumerico(SettingsStore::value(SettingsStore::kProgramArea, seccaoEmpresa(), kChaveControlo)) != 0);
}

void frmImpVias::CarregarImpressoras()
{
    Orbo::Cria_lvwLISTA(lvwImpressora, QStringLiteral("Seleccione a Impressora,6350/"));
    // The list is rebuilt from nothing, so a repeated call does not double the printers.
    lvwImpressora->clear();
    const QString padrao = frmPrintDlg::ImpressoraPadrao();
    const QStringList nomes = CatalogoImpressoras::Nomes();
    for (const QString &nome : nomes) {
        auto *item = new QTreeWidgetItem(lvwImpressora, QStringList{nome});
        // The default printer starts out selected. If it is not in the list nothing is selected,
        // and txtPapel_LostFocus then leaves the printers alone.
        if (nome == padrao) {
            lvwImpressora->setCurrentItem(item);
            lvwImpressora->scrollToItem(item);
        }
    }
    // An empty list says why; the document can still go to the screen.
    lblSemImpressoras->setVisible(nomes.isEmpty());
    lblSemImpressoras->raise();
}

void frmImpVias::Carregar(const QString &strTipoMov, bool blnEcran, const QString &strMainTable_,
                          const QString &strDocumento)
{
    // The window may be left from an earlier call, so what is not set below keeps its former
    // value.
    frmImpVias &w = instance();
    // A blank table name is stored as empty, which condicaoPapel reads as no filter.
    w.m_strMainTable = strMainTable_.trimmed().isEmpty() ? QString() : strMainTable_;

    bool haLinha = false;
    QVariant vias;
    QVariant impDoc;
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (conn && conn->isOpen()) {
        Recordset rs;
        if (rs.open(*conn, QStringLiteral("SELECT Vias, ImpDoc FROM TabTipoMov WHERE Codigo = ?"), {strTipoMov})
            && !rs.isEOF()) {
            haLinha = true;
            // Copied out because the recordset closes with this block, before the fields are
            // filled.
            vias = rs.value(QStringLiteral("Vias"));
            impDoc = rs.value(QStringLiteral("ImpDoc"));
        }
    }

    if (haLinha) {
        // One copy is the default, and a null Vias leaves it standing.
        w.txtVias->setText(QStringLiteral("1"));
        if (!vias.isNull())
            w.txtVias->setText(numeroComoTexto(ValorNumerico(vias.toString())));
        w.txtVias->repaint();
        QCoreApplication::processEvents();
        // The caller's document goes before the one stored for the movement type; with neither,
        // the box keeps its text.
        if (!strDocumento.trimmed().isEmpty())
            w.txtPapel->setText(strDocumento);
        else if (!impDoc.isNull())
            w.txtPapel->setText(impDoc.toString());
        // Called by hand, since setText causes no focus event: it refreshes the description and
        // may select the remembered printer.
        w.txtPapel_LostFocus();
    } else if (!strDocumento.trimmed().isEmpty()) {
        w.txtPapel->setText(strDocumento);
        w.txtPapel_LostFocus();
    }

    // Output to the screen is a single copy, so the number is fixed at 1 and the box locked. This
    // comes last to override the number read above.
    if (blnEcran)
        w.txtVias->setText(QStringLiteral("1"));
    w.txtVias->setEnabled(!blnEcran);

    Dialogs::exec(w);
}

void frmImpVias::condicaoPapel(QString &condicao, QVariantList &parametros) const
{
    condicao.clear();
    parametros.clear();
    if (!m_strMainTable.isEmpty()) {
        // The leading "and" makes this a piece to add to an existing condition. Its one
        // placeholder needs its one parameter, so both are filled or both left empty.
        condicao = QStringLiteral(" and MainTable=? ");
        parametros = {m_strMainTable};
    }
}

void frmImpVias::txtPapel_LostFocus()
{
    QString condicao;
    QVariantList parametros;
    condicaoPapel(condicao, parametros);
    PesquisaTabelas::instance().Documentos(txtPapel, lblPapel, false, condicao, QString(), parametros);

    // The rest deals with the printer remembered for each document, which applies only while the
    // control button is down.
    if (!chkActivaControloDocImpressora->isChecked())
        return;
    QTreeWidgetItem *selecionada = lvwImpressora->currentItem();
    // An item can be current without being selected; only a selected one counts as the user's
    // printer.
    if (!selecionada || !selecionada->isSelected())
        return;
    // The document code is part of the key: document A1 is looked up under Papel_ImpressoraA1.
    txtUltimaImpressora->setText(SettingsStore::value(SettingsStore::kProgramArea, seccaoEmpresa(),
                                                      kChavePapel + txtPapel->text()));
    const QString lembrada = txtUltimaImpressora->text();
    if (lembrada.trimmed().isEmpty()) {
        // Nothing is remembered yet, so the selected printer becomes the one Form_QueryUnload
        // stores for this document.
        txtUltimaImpressora->setText(selecionada->text(0));
        return;
    }
    if (lembrada.compare(selecionada->text(0), Qt::CaseInsensitive) == 0)
        return;
    // Switches to the remembered printer. One that is no longer in the list leaves the selection
    // and the default printer as they are.
    for (int i = 0; i < lvwImpressora->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvwImpressora->topLevelItem(i);
        if (item->text(0).compare(lembrada, Qt::CaseInsensitive) == 0) {
            lvwImpressora->setCurrentItem(item);
            lvwImpressora->scrollToItem(item);
            QCoreApplication::processEvents();
            // Needed here because setCurrentItem does not trigger lvwImpressora_ItemClick, which
            // sets the default for clicks.
            CtrlPrinters::DefinirPadraoPerfil(item->text(0));
            return;
        }
    }
}

void frmImpVias::txtCambio_LostFocus()
{
    // A blank box falls back to the session's default exchange rate before the lookup.
    if (txtCambio->text().trimmed().isEmpty())
        txtCambio->setText(Session::instance().strCambioDefeito);
    PesquisaTabelas::instance().Cambios(txtCambio, lblDescCambio, false);
}

void frmImpVias::txtVias_LostFocus()
{
    const double valor = ValorNumerico(txtVias->text());
    // Zero becomes 1, and another number is rewritten in plain form: 02 becomes 2.
    txtVias->setText(valor == 0 ? QStringLiteral("1") : numeroComoTexto(valor));
}

void frmImpVias::cmdPapel_Click()
{
    QString condicao;
    QVariantList parametros;
    condicaoPapel(condicao, parametros);
    PesquisaTabelas::instance().Documentos(txtPapel, lblPapel, true, condicao, QString(), parametros);
}

void frmImpVias::cmdCambio_Click()
{
    PesquisaTabelas::instance().Cambios(txtCambio, lblDescCambio, true);
}

void frmImpVias::lvwImpressora_ItemClick(QTreeWidgetItem *item)
{
    if (lvwImpressora->topLevelItemCount() == 0 || !item)
        return;
    {
        // The block ends the wait cursor as soon as the default printer is set.
        const PointerGuard hourglass(Qt::WaitCursor);
        CtrlPrinters::DefinirPadraoPerfil(item->text(0));
    }
    // Overwrites the remembered printer, so a click changes what will be stored for the current
    // document.
    if (chkActivaControloDocImpressora->isChecked())
        txtUltimaImpressora->setText(item->text(0));
    QCoreApplication::processEvents();
}

void frmImpVias::chkActivaControloDocImpressora_Click()
{
    // With the focus in the document box, leaving it runs txtPapel_LostFocus under the new state
    // of the button.
    txtPapel->setFocus(Qt::OtherFocusReason);
}

void frmImpVias::cmdFechar_Click()
{
    // The first field without a usable value gets the focus and the window stays open. As 0 copies
    // are refused here, 0 is free to mean cancelled.
    if (ValorNumerico(txtVias->text()) == 0) {
        txtVias->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (txtPapel->text().trimmed().isEmpty()) {
        txtPapel->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (txtCambio->text().trimmed().isEmpty()) {
        txtCambio->setFocus(Qt::OtherFocusReason);
        return;
    }
    esconde();
}

void frmImpVias::cmdCancelar_Click()
{
    txtVias->setText(QStringLiteral("0"));
    esconde();
}

void frmImpVias::esconde()
{
    // Both buttons end with Accepted, so the dialog's result does not tell them apart; the number
    // of copies does.
    done(QDialog::Accepted);
    // The events are handled at once so the window is gone from the screen before the caller goes
    // on.
    repaint();
    QCoreApplication::processEvents();
}

// Empty on purpose of QDialog's default: Escape would otherwise close the window without either
// button's handling.
void frmImpVias::reject()
{
}

void frmImpVias::Form_QueryUnload()
{
    // Stored after a cancel as well, since this runs at unload whichever button was used.
    SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoCambios, kChaveCambios, txtCambio->text());
    const bool controlo = chkActivaControloDocImpressora->isChecked();
    SettingsStore::setValue(SettingsStore::kProgramArea, seccaoEmpresa(), kChaveControlo,
                            controlo ? QStringLiteral("1") : QStringLiteral("0"));
    // The key uses the document in the box at this moment, so only the last document chosen has
    // its printer stored.
    if (controlo)
        SettingsStore::setValue(SettingsStore::kProgramArea, seccaoEmpresa(), kChavePapel + txtPapel->text(),
                                txtUltimaImpressora->text());
}

bool frmImpVias::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Once the focus change that brought it here has ended.
            QPointer<QWidget> caixa(static_cast<QWidget *>(watched));
            QMetaObject::invokeMethod(
                this,
                [caixa] {
                    // By the time the queued call runs the box may be deleted or the focus
                    // elsewhere, so both are checked before selecting.
                    if (caixa && caixa->hasFocus())
                        EDiv::Sel(caixa);
                },
                Qt::QueuedConnection);
        }
    } else if (saiuDaCaixa(event)) {
        if (watched == txtVias)
            txtVias_LostFocus();
        else if (watched == txtPapel)
            txtPapel_LostFocus();
        else if (watched == txtCambio)
            txtCambio_LostFocus();
    }
    // The event goes on to the box, which needs it for its own cursor and focus handling.
    return QDialog::eventFilter(watched, event);
}

void frmImpVias::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // The event filter ignores focus changes caused by switching windows, so the document is
    // looked up again here when the window becomes active.
    if (isActiveWindow())
        txtPapel_LostFocus();
    else
        BackgroundPicture::sendToBack();
}

} // namespace wk
