/*
 * Runs a text search over the pages of a print preview from a small modal dialog. ShowProcurar
 * builds the dialog, fills its page boxes and blocks until it closes; meanwhile a press of the
 * search button reads the boxes, asks the print control for a match and moves the preview to it.
 * The position and page of the last match stay in the dialog between presses, so a search goes on
 * from there, and both are lost when the dialog is deleted. A file-wide pointer to the open dialog
 * lets the preview close it from outside.
 */
#include "print/WVSFind.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"
#include "print/PrintControl.h"
#include "print/WVSPrint.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wk {

namespace {

QPointer<WVSFind> &aberto()
{
    static QPointer<WVSFind> dialog;
    return dialog;
}

std::optional<double> numero(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The page in a box, rounded to a whole number (halves to the even one).
int paginaDe(const QLineEdit &box)
{
    const double value = numero(box.text()).value_or(1);
    // Clamped before the cast, since a double outside the int range has no defined conversion.
    // "2.5" gives 2, "3.5" gives 4 and "abc" gives 1.
    return int(std::clamp(std::nearbyint(value), -2147483647.0, 2147483647.0));
}

} // namespace

WVSFind::WVSFind(PrintControl *VPrinter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_vp(VPrinter)
{
    setObjectName(QStringLiteral("WVSFind"));
    setWindowTitle(QStringLiteral("Procurar"));

    const auto caixa = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->installEventFilter(this);
        return box;
    };
    lblPagIni = new QLabel(QStringLiteral("Página Inicial :"), this);
    txtPagIni = caixa(QStringLiteral("txtPagIni"));
    lblPagFim = new QLabel(QStringLiteral("Página Final :"), this);
    txtPagFim = caixa(QStringLiteral("txtPagFim"));
    chkMarca = new QCheckBox(QStringLiteral("&Marcar o texto encontrado"), this);
    chkMarca->setObjectName(QStringLiteral("chkMarca"));
    chkDifMn = new QCheckBox(QStringLiteral("&Diferenciar Maisc e Min."), this);
    chkDifMn->setObjectName(QStringLiteral("chkDifMn"));
    lblTexto = new QLabel(QStringLiteral("Texto a Procurar :"), this);
    txtTexto = caixa(QStringLiteral("txtTexto"));
    cmdProcurar = new QPushButton(QStringLiteral("&Procurar"), this);
    cmdProcurar->setObjectName(QStringLiteral("cmdProcurar"));
    cmdProcurar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    connect(cmdProcurar, &QPushButton::clicked, this, &WVSFind::cmdProcurar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &WVSFind::cmdCancelar_Click);

    auto *grid = new QGridLayout;
    grid->addWidget(lblPagIni, 0, 0);
    grid->addWidget(txtPagIni, 0, 1);
    grid->addWidget(chkMarca, 0, 2);
    grid->addWidget(lblPagFim, 1, 0);
    grid->addWidget(txtPagFim, 1, 1);
    grid->addWidget(chkDifMn, 1, 2);
    grid->addWidget(lblTexto, 2, 0);
    grid->addWidget(txtTexto, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdProcurar);
    buttons->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Form_Load.
    setFixedSize(Twips::toPixels(4470), Twips::toPixels(2070));
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

bool WVSFind::ShowProcurar(PrintControl *VPrinter, int PagIni, int PagFim, const QString &)
{
    Unload();
    WVSFind *dialog = new WVSFind(VPrinter, VPrinter ? VPrinter->window() : nullptr);
    // The dialog is a child of the preview's window and can be destroyed with it while exec runs;
    // the guard is then null and the delete below does nothing.
    QPointer<WVSFind> guard(dialog);
    aberto() = dialog;
    dialog->txtPagFim->setText(QString::number(PagFim));
    dialog->txtPagIni->setText(QString::number(PagIni));
    Dialogs::exec(*dialog);
    // Closing releases the dialog: the next call starts afresh.
    delete guard.data();
    return false;
}

void WVSFind::Unload()
{
    // Only rejects: the deletion is left to ShowProcurar, which is still waiting in exec.
    if (WVSFind *dialog = aberto().data(); dialog && dialog->isVisible())
        dialog->reject();
}

WVSFind *WVSFind::instance()
{
    return aberto().data();
}

void WVSFind::cmdProcurar_Click()
{
    if (!m_vp)
        return;
    PrintControl &vp = *m_vp;
    int primeira = paginaDe(*txtPagIni);
    const int ultima = paginaDe(*txtPagFim);
    const bool marca = chkMarca->isChecked();
    const bool difMn = chkDifMn->isChecked();
    const QString texto = txtTexto->text();

    // The mark of the last match goes with the next search.
    vp.setPreviewMark(0, QRectF());
    qsizetype posicao = m_posicao.value_or(0);
    int pagina = vp.find(texto, difMn, primeira, ultima, posicao);
    // After a match on page 1, a find that returns 3 puts 3 in the first page box and searches
    // again from position 0 of page 3. On the next press a match on page 3 is no longer past
    // m_paginaUltima, so the result of the first call stands and the saved position counts.
    if (pagina > m_paginaUltima) {
        // A later page: the first match on it.
        primeira = pagina;
        txtPagIni->setText(QString::number(primeira));
        posicao = 0;
        m_paginaUltima = pagina;
        pagina = vp.find(texto, difMn, primeira, ultima, posicao);
    }
    // Covers both calls above. The position goes back to 0 but the first page box keeps its value,
    // so another press starts over from that page.
    if (pagina == -1) {
        m_posicao = 0;
        Dialogs::message(MessageIcon::Information, QStringLiteral("Fim de Pesquisa!"));
        return;
    }
    vp.setPreviewPage(pagina);
    if (auto *preview = qobject_cast<WVSPrint *>(vp.window()))
        preview->ActLabelPag();
    const QRectF caixa = vp.matchBox();
    if (marca)
        vp.setPreviewMark(pagina, caixa);
    vp.bringIntoView(caixa.left(), caixa.top(), caixa.right(), caixa.bottom() + 1000, pagina);
    m_posicao = posicao;
}

void WVSFind::cmdCancelar_Click()
{
    reject();
}

bool WVSFind::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // Put off to the next turn of the event loop, because the mouse press that gave the focus
        // would otherwise clear the selection.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && (box == txtPagIni || box == txtPagFim)
               && !numero(box->text())) {
        // An empty page box counts as no number too. The focus is taken back only after the
        // current focus change has finished.
        box->setText(QStringLiteral("1"));
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    return false;
}

void WVSFind::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        txtTexto->setFocus();
    else if (isVisible())
        BackgroundPicture::sendToBack();
}

} // namespace wk
