#include "session/frmLogin.h"

#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/SettingsStore.h"
#include "platform/TitleBar.h"
#include "platform/db/ServerCatalog.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/frmSelEmpresa.h"
#include "session/modWTS.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace wk {

const QString frmLogin::kSection = QStringLiteral("frmLogin");
const QString frmLogin::kKey = QStringLiteral("NomeUtilizador");

namespace {

QPointer<frmLogin> sharedInstance;

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont makeFont(const QString &family, double points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tag)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (!tag.isEmpty())
        b->setProperty("Tag", tag);
    return b;
}

} // namespace

frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    const QString tag1 = QStringLiteral("1");
    const QFont sans = makeFont(QStringLiteral("MS Sans Serif"), 9.75);

    for (int i = 0; i < 2; ++i) {
        lblLabels[i] = new QLabel(i == 0 ? QStringLiteral("Utilizador") : QStringLiteral("Password"), this);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        lblLabels[i]->setFont(sans);
    }
    place(lblLabels[0], 105, 120, 1080, 350);
    place(lblLabels[1], 105, 525, 1080, 350);

    txtLogin = new QLineEdit(this);
    txtLogin->setObjectName(QStringLiteral("txtLogin"));
    txtLogin->setProperty("Tag", tag1);
    txtLogin->setMaxLength(50);
    txtLogin->setFont(sans);
    place(txtLogin, 1200, 120, 2475, 350);

    cmdLogin = button(this, "cmdLogin", QStringLiteral("..."), {});
    cmdLogin->setToolTip(QStringLiteral("Pesquisar Utilizadores"));
    place(cmdLogin, 3720, 120, 375, 350);

    cmdRecarregarAcessos = button(this, "cmdRecarregarAcessos", QStringLiteral("&A"), {});
    cmdRecarregarAcessos->setToolTip(QStringLiteral("Recarregar Acessos do Utilizador Seleccionado"));
    place(cmdRecarregarAcessos, 4080, 120, 255, 350);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setProperty("Tag", tag1);
    txtPassword->setMaxLength(20);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    txtPassword->setFont(makeFont(QStringLiteral("Times New Roman"), 18));
    place(txtPassword, 1200, 525, 3165, 350);

    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setProperty("Tag", tag1);
    txtCodigo->setAlignment(Qt::AlignCenter);
    txtCodigo->setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    txtCodigo->setEnabled(false);
    txtCodigo->setVisible(false);
    place(txtCodigo, 240, 1200, 495, 300);

    cmdOK = button(this, "cmdOK", QStringLiteral("O&K"), tag1);
    cmdOK->setFont(makeFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    place(cmdOK, 1200, 1080, 1380, 390);

    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Fechar"), tag1);
    cmdCancel->setFont(makeFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    place(cmdCancel, 3000, 1080, 1380, 390);

    setFixedSize(Twips::toPixels(4470), Twips::toPixels(1650));
    // Enter in the login box goes on to the password box, and from there to
    // "O&K": the small buttons come last.
    setTabOrder(txtLogin, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdLogin);
    setTabOrder(cmdLogin, cmdRecarregarAcessos);
    auto *preview = new KeyPreview(this);
    preview->setCancelButton(cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOk_Click);
    connect(cmdRecarregarAcessos, &QPushButton::clicked, this, &frmLogin::cmdRecarregarAcessos_Click);
    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    txtLogin->installEventFilter(this);
    txtPassword->installEventFilter(this);

    Form_Load();
}

frmLogin::~frmLogin() = default;

frmLogin &frmLogin::instance()
{
    if (!sharedInstance) {
        sharedInstance = new frmLogin;
        sharedInstance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *sharedInstance;
}

bool frmLogin::isLoaded()
{
    return !sharedInstance.isNull();
}

void frmLogin::Form_Load()
{
    const Session &s = Session::instance();
    if (s.blnCriandoAcessos)
        return;
    setWindowTitle(s.strNomeEmpresa);
    TitleBar::fit(*this);
    setWindowIcon(s.imgIconeAplicacao);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Under this program's own application code the "A" button stays enabled
    // and no on-screen keyboard opens.
}

void frmLogin::Abrir(bool blnPrimeiraEntrada)
{
    Session &s = Session::instance();
    if (blnPrimeiraEntrada) {
        // Right after the choice of a company the session holds the server
        // entry's credentials: the supervisor's provisioning and the users
        // picker keep using them after a user has logged in.
        LoginCheck::GuardaCredenciaisServidor(s.strLoginSQL, s.strPasswordSQL);
    }
    if (s.strTipoAutenticacao != QLatin1String("SQL")) {
        // The operating-system account: its name is the login, confirmed at once.
        txtLogin->setEnabled(false);
        cmdLogin->setEnabled(false);
        QString nome = modWTS::NomeClienteTerminal_str();
        if (nome.trimmed().isEmpty())
            nome = modWTS::NomeUtilizadorWindows_str();
        txtLogin->setText(nome);
        if (blnPrimeiraEntrada) {
            txtLogin->repaint();
            QCoreApplication::processEvents();
            cmdOk_Click();
        } else {
            // A change of user goes back to the choice of a company, shown
            // before this window closes so that the program keeps a window.
            frmSelEmpresa::Mostrar();
            MainWindowLink::Hide();
            MainWindowLink::Close();
            close();
        }
        return;
    }
    txtLogin->setEnabled(true);
    cmdLogin->setEnabled(true);
    txtLogin->setText(SettingsStore::value(SettingsStore::kProgramArea, kSection, kKey));
    show();
    if (!txtLogin->text().trimmed().isEmpty()) {
        QCoreApplication::processEvents();
        repaint();
        txtPassword->setFocus();
    }
}

void frmLogin::cmdOk_Click()
{
    // A check is already running.
    if (!isEnabled())
        return;
    setEnabled(false);
    repaint();
    QCoreApplication::processEvents();

    QPointer<frmLogin> self(this);
    LoginCheck::Janela janela = janelaDaVerificacao();
    janela.codigo = [self](const QString &codigo) {
        if (!self)
            return;
        self->txtCodigo->setText(codigo);
        self->txtCodigo->repaint();
    };

    QString login = txtLogin->text();
    const LoginCheck::Resultado resultado = LoginCheck::Verifica(login, txtPassword->text(), janela);
    if (!self)
        return;
    if (login != txtLogin->text())
        txtLogin->setText(login);
    switch (resultado) {
    case LoginCheck::Resultado::Aceite:
        close();
        return;
    case LoginCheck::Resultado::UtilizadorInexistente:
        setEnabled(true);
        return;
    case LoginCheck::Resultado::LigacaoRecusada:
    case LoginCheck::Resultado::ProgramaRecusado:
        setEnabled(true);
        QCoreApplication::processEvents();
        if (self)
            self->txtPassword->setFocus();
        return;
    }
}

LoginCheck::Janela frmLogin::janelaDaVerificacao()
{
    QPointer<frmLogin> self(this);
    LoginCheck::Janela janela;
    janela.esconder = [self] {
        if (self)
            self->hide();
    };
    janela.mostrar = [self] {
        if (!self)
            return;
        self->show();
        self->setEnabled(true);
    };
    return janela;
}

void frmLogin::cmdRecarregarAcessos_Click()
{
    QPointer<frmLogin> self(this);
    LoginCheck::Janela janela = janelaDaVerificacao();
    LoginCheck::RecarregarAcessos(txtLogin->text(), txtPassword->text(), janela);
    if (self)
        txtLogin->setFocus();
}

void frmLogin::cmdLogin_Click()
{
    // The picker reads the company's users with the server entry's
    // credentials, never with a previous user's.
    Session &s = Session::instance();
    QString password = LoginCheck::PasswordServidor();
    if (Orbo::Abre_Connexao(s.connPrincipal, s.strServidorSQL, ServerCatalog::companyDatabaseName(s.strCodigoEmpresa),
                            LoginCheck::LoginServidor(), password, QString(), s.strTipoAutenticacao, 0, 60)) {
        PesquisaTabelas::instance().Utilizadores(nullptr, txtLogin, true);
        Orbo::Fecha_Conneccao(s.connPrincipal);
    } else {
        txtLogin->clear();
        txtPassword->clear();
    }
}

void frmLogin::cmdCancel_Click()
{
    // Back to the choice of a company. The selection shows first: were this
    // window the last one to close, the program would end. The main window
    // closes while this one is still loaded, so that its log-off opens no
    // other login; this window's closing stores the login.
    frmSelEmpresa::Mostrar();
    if (MainWindowLink::IsLoaded())
        MainWindowLink::Close();
    close();
}

void frmLogin::reject()
{
    // Escape is "&Fechar".
    cmdCancel_Click();
}

void frmLogin::closeEvent(QCloseEvent *event)
{
    // Form_QueryUnload: whatever closes the window stores the login.
    // QDialog would take a close for "Fechar"; a close by the system's
    // command only stores the login and opens no other window.
    SettingsStore::setValue(SettingsStore::kProgramArea, kSection, kKey, txtLogin->text());
    event->accept();
    // Unloaded: the next use makes a fresh window, even before this one is
    // deleted.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtLogin || watched == txtPassword)) {
        QPointer<QLineEdit> box(static_cast<QLineEdit *>(watched));
        QTimer::singleShot(0, this, [box] {
            if (box)
                box->selectAll();
        });
    } else if (event->type() == QEvent::FocusOut && watched == txtLogin && isEnabled()) {
        txtLogin_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::txtLogin_LostFocus()
{
    const QString limpo = txtLogin->text().trimmed();
    if (limpo.startsWith(u'\\') || limpo.startsWith(u'/'))
        cmdLogin_Click();
}

} // namespace wk
