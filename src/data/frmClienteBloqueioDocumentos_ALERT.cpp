/*
 * Shows a modal alert about a client's overdue documents and returns whether the entry was
 * released. The static call builds the window, fills it for the client, runs it and reads the
 * answer, which is 0 until a password has been accepted. Where the client's row names a releasing
 * user, a button opens the lower part of the window, and the password typed there is tested by
 * opening a database connection with that user's login. The client code and the user code shown in
 * the label carry the state from one click to the next.
 */
#include "data/frmClienteBloqueioDocumentos_ALERT.h"

#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace wk {

namespace {

// Sizes are in twips. The control frame starts at 1680 and is 1335 high, so it ends at 3015: the
// closed height of 2100 cuts it off, the open one of 3540 shows it whole.
constexpr int kLargura = 7815;
constexpr int kAlturaFechada = 2100;
constexpr int kAlturaAberta = 3540;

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

QPushButton *botao(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setProperty("Tag", QStringLiteral("1"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the password
    // field could then click one of them.
    button->setAutoDefault(false);
    return button;
}

// A field of the client's row; "" with no row or a failing read.
bool campoCliente(const QString &strCliente, const QString &campo, QString *valor)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return false;
    Recordset rs;
    // A column name cannot be bound, so campo goes into the SQL text and must be a literal of this
    // code; the client code is bound. On false, *valor keeps what the caller had in it.
    if (!rs.open(*conn, QStringLiteral("SELECT %1 FROM Clientes WHERE Codigo = ?").arg(campo), {strCliente},
                 Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return false;
    *valor = rs.text(campo);
    return true;
}

// The login of the user, or nothing when the user has no row.
std::optional<QString> loginUtilizador(const QString &codigo)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return std::nullopt;
    Recordset rs;
    if (!rs.open(*conn, QStringLiteral("SELECT Login FROM Utilizador WHERE Codigo = ?"), {codigo},
                 Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return std::nullopt;
    // A row with a blank login still returns a value, so callers can tell it from a missing row; a
    // closed connection or a failed read looks like a missing row.
    return rs.text(QStringLiteral("Login"));
}

} // namespace

// Builds the controls in code and wires them, with the release button hidden and the control frame
// disabled until they are needed. The window hints ask for a title bar and leave out the close
// button, so the way out is through the buttons.
frmClienteBloqueioDocumentos_ALERT::frmClienteBloqueioDocumentos_ALERT(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmClienteBloqueioDocumentos_ALERT"));
    setWindowTitle(QStringLiteral("Controlo de Documentos Vencidos"));

    lblMensagem1 = new QLabel(this);
    lblMensagem1->setObjectName(QStringLiteral("lblMensagem1"));
    lblMensagem1->setTextFormat(Qt::PlainText);
    lblMensagem1->setFont(sansSerif(true));
    lblMensagem1->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    place(lblMensagem1, 120, 120, 7455, 375);

    lblMensagem2 = new QLabel(this);
    lblMensagem2->setObjectName(QStringLiteral("lblMensagem2"));
    lblMensagem2->setTextFormat(Qt::PlainText);
    lblMensagem2->setWordWrap(true);
    lblMensagem2->setFont(sansSerif(false));
    place(lblMensagem2, 120, 600, 7455, 615);

    cmdOk = botao(QStringLiteral("Ok"), QStringLiteral("cmdOk"), this);
    cmdOk->setFont(sansSerif(true));
    place(cmdOk, 120, 1280, 1335, 300);

    cmdDesbloquear = botao(QStringLiteral("&Desbloquear Lançamento"), QStringLiteral("cmdDesbloquear"), this);
    place(cmdDesbloquear, 1560, 1280, 6015, 300);
    // Stays hidden unless prepara finds a releasing user for the client, so a failed read offers
    // no release.
    cmdDesbloquear->hide();

    fraControlo = new QFrame(this);
    fraControlo->setObjectName(QStringLiteral("fraControlo"));
    fraControlo->setFrameShape(QFrame::Box);
    place(fraControlo, 120, 1680, 7455, 1335);
    // Disabling the frame disables its children too, so the password field and its button cannot
    // be reached by keyboard while the window is closed up.
    fraControlo->setEnabled(false);

    auto *lblUtilizador = new QLabel(QStringLiteral("Utilizador"), fraControlo);
    place(lblUtilizador, 120, 240, 1095, 255);
    lblUtilizadorCodigo = new QLabel(fraControlo);
    lblUtilizadorCodigo->setObjectName(QStringLiteral("lblUtilizadorCodigo"));
    place(lblUtilizadorCodigo, 1320, 240, 615, 255);
    lblUtilizadorLogin = new QLabel(fraControlo);
    lblUtilizadorLogin->setObjectName(QStringLiteral("lblUtilizadorLogin"));
    place(lblUtilizadorLogin, 2040, 240, 5295, 255);

    auto *lblPassword = new QLabel(QStringLiteral("Password"), fraControlo);
    place(lblPassword, 120, 660, 1095, 255);
    txtPassword = new QLineEdit(fraControlo);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    txtPassword->setProperty("Tag", QStringLiteral("1"));
    place(txtPassword, 1320, 600, 3255, 315);

    cmdConfirma = botao(QStringLiteral("&Confirmação"), QStringLiteral("cmdConfirma"), fraControlo);
    place(cmdConfirma, 4680, 600, 2655, 315);

    tmrMensagem = new QTimer(this);
    tmrMensagem->setObjectName(QStringLiteral("tmrMensagem"));
    tmrMensagem->setInterval(500);

    connect(cmdOk, &QPushButton::clicked, this, &frmClienteBloqueioDocumentos_ALERT::cmdOk_Click);
    connect(cmdDesbloquear, &QPushButton::clicked, this, &frmClienteBloqueioDocumentos_ALERT::cmdDesbloquear_Click);
    connect(cmdConfirma, &QPushButton::clicked, this, &frmClienteBloqueioDocumentos_ALERT::cmdConfirma_Click);
    connect(tmrMensagem, &QTimer::timeout, this, &frmClienteBloqueioDocumentos_ALERT::tmrMensagem_Timer);

    new KeyPreview(this);

    // While the access-rights scan loads every form, the form does no more.
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(kAlturaFechada));
    EDiv::CenterForm(this);
    // The interval was set above, but the blinking begins only here, so it does not run during the
    // access-rights scan.
    tmrMensagem->start();
}

// Blocks until the window is left. Gives 1 when the password was accepted and 0 when Ok was
// pressed; the window lives on the stack, so the answer is read before it is destroyed.
int frmClienteBloqueioDocumentos_ALERT::Mensagem_Vencimentos_int(const QString &strMensagem1, QString &strMensagem2,
                                                                  const QString &strCliente)
{
    frmClienteBloqueioDocumentos_ALERT window;
    window.prepara(strMensagem1, strMensagem2, strCliente);
    Dialogs::exec(window);
    return window.resposta();
}

// Must run before the window is shown. The client's name is appended to the caller's own
// strMensagem2, since it is passed by reference: "Texto" comes back as "Texto", a line break and
// "( Nome )". Reusing that string for a second call would add the name again.
void frmClienteBloqueioDocumentos_ALERT::prepara(const QString &strMensagem1, QString &strMensagem2,
                                                 const QString &strCliente)
{
    lblMensagem1->clear();
    lblMensagem2->clear();
    m_strCliente = strCliente;
    m_intResposta = 0;

    QString nome;
    if (campoCliente(strCliente, QStringLiteral("Descricao"), &nome))
        strMensagem2 += QStringLiteral("\r\n( ") + nome + QStringLiteral(" )");
    lblMensagem1->setText(strMensagem1);
    lblMensagem2->setText(strMensagem2);

    QString utilizador;
    // When the read fails the button is left as the constructor set it, hidden.
    if (campoCliente(strCliente, QStringLiteral("DocVencUtilizador"), &utilizador))
        cmdDesbloquear->setVisible(!utilizador.trimmed().isEmpty());
}

// QDialog sends both Escape and a close request through this virtual, so the empty body keeps the
// window open. The buttons leave through done(), which does not pass here.
void frmClienteBloqueioDocumentos_ALERT::reject()
{
    // Escape and the window manager's close do not leave the alert.
}

void frmClienteBloqueioDocumentos_ALERT::cmdOk_Click()
{
    m_intResposta = 0;
    done(QDialog::Rejected);
}

// Opens the lower part of the window for the password. The releasing user is read again at the
// click, so a change to the client's row since the alert appeared is taken into account.
void frmClienteBloqueioDocumentos_ALERT::cmdDesbloquear_Click()
{
    QString utilizador;
    if (!campoCliente(m_strCliente, QStringLiteral("DocVencUtilizador"), &utilizador) || utilizador.trimmed().isEmpty())
        return;
    // Comes before setFocus below, because a disabled widget does not take the focus.
    fraControlo->setEnabled(true);
    if (!Session::instance().blnCriandoAcessos)
        setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(kAlturaAberta));
    lblUtilizadorCodigo->setText(utilizador);
    // A user without a row shows a blank login here; cmdConfirma_Click then returns without doing
    // anything.
    lblUtilizadorLogin->setText(loginUtilizador(utilizador).value_or(QString()));
    QApplication::processEvents();
    txtPassword->setFocus();
}

void frmClienteBloqueioDocumentos_ALERT::cmdConfirma_Click()
{
    // Looked up from the code in the label, which makes that label the input of this step and not
    // just a display.
    const std::optional<QString> login = loginUtilizador(lblUtilizadorCodigo->text());
    if (!login)
        return;

    // The server judges the password: the company opened with the user's
    // login and the password as typed, and closed at once.
    const Session &s = Session::instance();
    // A connection of its own for the test, apart from the principal one that the rest of the form
    // reads through.
    std::shared_ptr<Connection> prova;
    QString password = txtPassword->text();
    QString autentica = QStringLiteral("SQL");
    const bool aceite = Orbo::Abre_Connexao(prova, s.strServidorSQL, ServerCatalog::companyDatabaseName(s.strCodigoEmpresa),
                                            *login, password, QString(), autentica, 120, 60, true);
    // Taken before the connection is closed and its pointer handed over. The pointer may still be
    // null after a failed attempt, in which case a blank error stands in.
    const ErrorInfo erro = prova ? prova->lastError() : ErrorInfo();
    Orbo::Fecha_Conneccao(prova);
    // The only place where the answer becomes 1.
    if (aceite) {
        m_intResposta = 1;
        done(QDialog::Accepted);
        return;
    }
    // A rejected login keeps the window open with the focus back in the field for another try;
    // other failures are reported below as connection trouble.
    if (erro.number() == ErrorInfo::kProviderLoginFailed) {
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Password Inválida!"));
        txtPassword->setFocus();
        QApplication::processEvents();
        return;
    }
    // When the attempt failed without leaving an error, a general one naming the server is made,
    // so there is still something to report.
    Orbo::ReportaFalhaLigacao(erro ? erro : ErrorInfo(ErrorInfo::kProviderUnspecified, QString(), s.strServidorSQL),
                              s.strServidorSQL);
}

void frmClienteBloqueioDocumentos_ALERT::tmrMensagem_Timer()
{
    // Flips the first message every 500 ms, one full blink a second. isHidden() tells only whether
    // the label itself was hidden, so the result does not depend on the window being shown yet.
    lblMensagem1->setVisible(lblMensagem1->isHidden());
}

} // namespace wk
