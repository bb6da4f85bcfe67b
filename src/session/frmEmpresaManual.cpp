/*
 * Lets the user type the details of a database connection and copies them into the caller's
 * strings. The constructor lays out the boxes and links the authentication choice to the login and
 * password boxes, which are enabled for SQL alone. SeleccionarEmpresa_MANUAL runs the window
 * modally and, once it closes, either fills the five strings or empties them.
 */
#include "session/frmEmpresaManual.h"

#include "common/Twips.h"
#include "platform/Dialogs.h"

#include <QComboBox>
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

// A caption and its box on one row of the window.
template <typename Box>
Box *row(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, parent);
    // The label is 255 high beside a box of 315, so 30 twips down centres it: (315 - 255) / 2.
    place(label, 120, top + 30, 1455, 255);
    auto *box = new Box(parent);
    box->setObjectName(QLatin1String(name));
    place(box, 1635, top, 3015, 315);
    // The mnemonic in the caption, such as Alt+S for the server, moves the focus to this box.
    label->setBuddy(box);
    return box;
}

} // namespace

frmEmpresaManual::frmEmpresaManual(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmEmpresaManual"));
    setWindowTitle(QStringLiteral("Seleccionar Empresa"));

    // The rows are 375 twips apart: 120, 495, 870, 1245, 1620.
    txtServidor = row<QLineEdit>(this, "txtServidor", QStringLiteral("&Servidor:"), 120);
    cboAutenticacao = row<QComboBox>(this, "cboAutenticacao", QStringLiteral("&Autenticação:"), 495);
    cboAutenticacao->addItems({QStringLiteral("SQL"), QStringLiteral("WIN")});
    txtLogin = row<QLineEdit>(this, "txtLogin", QStringLiteral("&Login:"), 870);
    txtPassword = row<QLineEdit>(this, "txtPassword", QStringLiteral("&Password:"), 1245);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtBaseDados = row<QLineEdit>(this, "txtBaseDados", QStringLiteral("&Base de Dados:"), 1620);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    place(cmdOK, 1635, 2115, 1455, 375);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    place(cmdCancelar, 3195, 2115, 1455, 375);

    setFixedSize(Twips::toPixels(4800), Twips::toPixels(2610));

    // Connected after the items are added, so the slot does not run during construction. It need
    // not: SQL is selected first and the login boxes start enabled.
    connect(cboAutenticacao, &QComboBox::currentIndexChanged, this, &frmEmpresaManual::cboAutenticacao_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEmpresaManual::cboAutenticacao_Click()
{
    // The operating-system account needs no login or password.
    const bool sql = cboAutenticacao->currentText() == QLatin1String("SQL");
    txtLogin->setEnabled(sql);
    txtPassword->setEnabled(sql);
}

// The strings are output only; what they held is not shown in the window. Boxes left empty are not
// refused, but after OK the authentication type is SQL or WIN, so an empty type means the user
// cancelled.
void frmEmpresaManual::SeleccionarEmpresa_MANUAL(QString &strBaseDados, QString &strTipoAutenticacao,
                                                 QString &strServidor, QString &strLogin, QString &strPassword,
                                                 QWidget *parent)
{
    frmEmpresaManual chooser(parent);
    if (Dialogs::exec(chooser) != QDialog::Accepted) {
        strBaseDados.clear();
        strTipoAutenticacao.clear();
        strServidor.clear();
        strLogin.clear();
        strPassword.clear();
        return;
    }
    const bool sql = chooser.cboAutenticacao->currentText() == QLatin1String("SQL");
    strBaseDados = chooser.txtBaseDados->text().trimmed();
    strTipoAutenticacao = chooser.cboAutenticacao->currentText();
    strServidor = chooser.txtServidor->text().trimmed();
    // A disabled box keeps its text, so a login typed before switching to WIN is dropped here.
    strLogin = sql ? chooser.txtLogin->text().trimmed() : QString();
    // Not trimmed, unlike the other boxes, since blanks can be part of a password.
    strPassword = sql ? chooser.txtPassword->text() : QString();
}

} // namespace wk
