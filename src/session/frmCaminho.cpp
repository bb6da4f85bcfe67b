/*
 * Asks for a folder in a small modal window and returns the text left in its box. Pedir fills the
 * box with the caller's path, runs the dialog and reads the box again without looking at the
 * dialog's result, so a refusal reaches the caller as an empty string. That depends on reject()
 * emptying the box before the window closes.
 */
#include "session/frmCaminho.h"

#include "common/Twips.h"
#include "platform/FileDialogColumns.h"
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

namespace {

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

} // namespace

frmCaminho::frmCaminho(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCaminho"));
    setWindowTitle(QStringLiteral("Importar Empresa"));

    lblCaminho = new QLabel(QStringLiteral("&Pasta dos ficheiros da Empresa:"), this);
    lblCaminho->setObjectName(QStringLiteral("lblCaminho"));
    place(lblCaminho, 120, 120, 5535, 255);

    txtCaminho = new QLineEdit(this);
    txtCaminho->setObjectName(QStringLiteral("txtCaminho"));
    place(txtCaminho, 120, 420, 5055, 315);
    lblCaminho->setBuddy(txtCaminho);

    cmdProcurar = new QPushButton(QStringLiteral("..."), this);
    cmdProcurar->setObjectName(QStringLiteral("cmdProcurar"));
    // Leaves Enter to the OK button, the default one.
    cmdProcurar->setAutoDefault(false);
    place(cmdProcurar, 5235, 420, 420, 315);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    place(cmdOK, 2535, 900, 1500, 375);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    place(cmdCancelar, 4155, 900, 1500, 375);

    setFixedSize(Twips::toPixels(5775), Twips::toPixels(1395));

    connect(cmdProcurar, &QPushButton::clicked, this, &frmCaminho::cmdProcurar_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCaminho::cmdOK_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCaminho::cmdCancelar_Click);
}

QString frmCaminho::Pedir(const QString &caminho, QWidget *parent)
{
    frmCaminho prompt(parent);
    prompt.txtCaminho->setText(caminho);
    Dialogs::exec(prompt);
    return prompt.txtCaminho->text();
}

void frmCaminho::cmdProcurar_Click()
{
    // The label's text without its mnemonic mark serves as the title, and the box's current text
    // as the starting folder.
    QFileDialog picker(this, lblCaminho->text().remove(u'&'), txtCaminho->text());
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    FileDialogColumns::fit(picker);
    // When the picker is cancelled, the text already typed stays.
    if (Dialogs::exec(picker) == QDialog::Accepted && !picker.selectedFiles().isEmpty())
        txtCaminho->setText(picker.selectedFiles().constFirst());
}

void frmCaminho::cmdOK_Click()
{
    // The text is not checked, so the caller may get an empty string or a folder that does not
    // exist.
    accept();
}

void frmCaminho::cmdCancelar_Click()
{
    reject();
}

// Escape and the window's close button also end here in a QDialog, which is why the clearing is
// done in this override and not in the button's slot.
void frmCaminho::reject()
{
    txtCaminho->clear();
    QDialog::reject();
}

} // namespace wk
