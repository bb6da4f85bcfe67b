/*
 * Searches the rights editor's tree for a node whose text holds all the typed words, and selects
 * it there. Both search buttons first set lngPos, the start counted from 1, and then call
 * searchAndShow, which runs ProcuraItemArvore over the editor's nodes, shows the result and hides
 * the dialog. ProcuraItemArvore leaves lngPos on the node it finds, from where "Proc. Proximo"
 * goes on. Cancelling keeps the text in gstrTexto, which the next constructor puts back in the
 * box.
 */
#include "session/frmProcurar.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"
#include "session/frmAcessos.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace wk {

QString frmProcurar::gstrTexto;
long frmProcurar::lngPos = 0;

namespace {

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont sansSerif(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left, int width)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(sansSerif(true));
    place(b, left, 840, width, 375);
    return b;
}

} // namespace

// The editor is the Qt parent as well as the owner of the searched tree; Qt deletes children with
// their parent, so the dialog does not outlive the m_editor reference.
frmProcurar::frmProcurar(frmAcessos &editor)
    : QDialog(&editor, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmProcurar"));
    setWindowTitle(QStringLiteral("Procurar"));

    Label1 = new QLabel(QStringLiteral("&Texto a Procurar:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(sansSerif(false));
    place(Label1, 120, 120, 1575, 255);

    txtTexto = new QLineEdit(this);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    place(txtTexto, 120, 360, 3735, 285);
    Label1->setBuddy(txtTexto);
    txtTexto->installEventFilter(this);

    optInicio = new QRadioButton(QStringLiteral("do &Início"), this);
    optInicio->setObjectName(QStringLiteral("optInicio"));
    place(optInicio, 4080, 240, 1695, 255);
    optApartir = new QRadioButton(QStringLiteral("&Apartir da Posição"), this);
    optApartir->setObjectName(QStringLiteral("optApartir"));
    place(optApartir, 4080, 480, 1815, 255);
    optApartir->setChecked(true);

    cmdProcurar = button(this, "cmdProcurar", QStringLiteral("&Procurar"), 120, 1815);
    cmdProcurar->setDefault(true);
    cmdProcProx = button(this, "cmdProcProx", QStringLiteral("Proc. Pro&ximo"), 2040, 1815);
    cmdCancelar = button(this, "cmdCancelar", QStringLiteral("&Cancelar"), 3960, 1935);
    connect(cmdProcurar, &QPushButton::clicked, this, &frmProcurar::cmdProcurar_Click);
    connect(cmdProcProx, &QPushButton::clicked, this, &frmProcurar::cmdProcProx_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmProcurar::cmdCancelar_Click);

    setFixedSize(Twips::toPixels(6030), Twips::toPixels(1260));

    // Form_Load.
    txtTexto->setText(gstrTexto);
}

QTreeWidgetItem *frmProcurar::ProcuraItemArvore(const QString &texto, const QList<QTreeWidgetItem *> &nodes)
{
    QStringList words;
    EDiv::StripString(texto, QStringLiteral("+"), words);
    for (QString &word : words)
        word = word.toUpper();
    // lngPos starts at 0 and may lie past the end, hence the lower bound and the fall through to
    // the message. With 5 nodes, the last find at 5 and optApartir checked, "Proc. Proximo" starts
    // at 6: the loop does not run, and the first node is returned with lngPos 1.
    for (long index = qMax(lngPos, 1L); index <= nodes.size(); ++index) {
        const QString text = nodes.at(index - 1)->text(0).toUpper();
        // No words, or an empty one, rule out nothing: contains() is true for an empty string.
        bool all = true;
        for (const QString &word : words) {
            if (!text.contains(word)) {
                all = false;
                break;
            }
        }
        if (all) {
            lngPos = index;
            return nodes.at(index - 1);
        }
    }
    Dialogs::message(MessageIcon::Information, QStringLiteral("Não há mais Items com esta condição !"));
    lngPos = 1;
    return nodes.isEmpty() ? nullptr : nodes.first();
}

void frmProcurar::cmdProcurar_Click()
{
    if (optInicio->isChecked()) {
        lngPos = 1;
    } else {
        // Starts at the tree's current item itself: the fourth node has index 3 and gives lngPos
        // 4. With no current item indexOf returns -1 and the search starts at 1.
        const long index = m_editor.nodes().indexOf(m_editor.TreeView1->currentItem());
        lngPos = index < 0 ? 1 : index + 1;
    }
    searchAndShow();
}

void frmProcurar::cmdProcProx_Click()
{
    // Counts on from the last find, not from the tree's current item: after a find at 4 it starts
    // at 5.
    lngPos = optInicio->isChecked() ? 1 : lngPos + 1;
    searchAndShow();
}

void frmProcurar::searchAndShow()
{
    QTreeWidgetItem *found = ProcuraItemArvore(txtTexto->text().trimmed(), m_editor.nodes());
    // Null only for an empty tree; after a failed search the first node is what gets selected.
    if (found) {
        found->setExpanded(true);
        m_editor.TreeView1->setCurrentItem(found);
        m_editor.TreeView1->scrollToItem(found);
    }
    hide();
}

void frmProcurar::cmdCancelar_Click()
{
    reject();
}

// Qt's closeEvent for a visible dialog calls reject() as well, so the title bar's close button
// also passes here.
void frmProcurar::reject()
{
    // Escape and "&Cancelar": the text is kept and the window unloaded.
    gstrTexto = txtTexto->text();
    QDialog::reject();
    LoadedForms::unload(this);
}

bool frmProcurar::eventFilter(QObject *watched, QEvent *event)
{
    // The box selects its whole text when it gets the focus (once the focus
    // change is over, as EDiv::Sel does).
    if (watched == txtTexto && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtTexto, [this] { txtTexto->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmProcurar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
    QDialog::changeEvent(event);
}

} // namespace wk
