/*
 * Runs a login from the typed name and password to the shown main window, and the log-off that
 * ends it. Verifica opens the company connection first, since the later lookups run on it, then
 * finds the user code, opens two further connections, loads the parameters and checks the access
 * row. The state is shared through the Session singleton: its connections, SQL credentials and
 * current user. A separate pair of server credentials, kept at company selection, is swapped into
 * the session while the supervisor's login is provisioned.
 */
#include "session/LoginCheck.h"

#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "session/InstallationSettings.h"
#include "session/MainWindowLink.h"
#include "session/frmAcessos.h"
#include "startup/MainMod.h"
#include "startup/modSQL2005.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <exception>
#include <optional>

namespace wk {

const QString LoginCheck::kSupervisorLogin = QStringLiteral("SUPERVISOR");
const QString LoginCheck::kSuporteLogin = QStringLiteral("TARVO");
const QString LoginCheck::kMensagemSupervisorCriado = QStringLiteral("Foi criado o Utilizador SUPERVISOR no SQL.");
const QString LoginCheck::kMensagemEmUso = QStringLiteral(
    "<< UTILIZADOR JÁ EM USO >>\n\n"
    "Se este código não é o seu, deve sair do aplicativo, caso contrário, sendo o seu, deve apenas\n"
    "desbloquear na ficha de utilizadores!\n"
    "O não cumprimento dos avisos anteriores pode gerar graves problemas nos ficheiros!!!!");

namespace {

const QString kSuporteCodigo = QStringLiteral("00");
const QString kSupervisorCodigo = QStringLiteral("01");

void deixaCorrerMensagens()
{
    QCoreApplication::processEvents();
}

QString baseDadosEmpresa()
{
    return ServerCatalog::companyDatabaseName(Session::instance().strCodigoEmpresa);
}

// Opens one of the session's company connections with the given login and
// password; the error box shows a failure.
bool abreEmpresa(std::shared_ptr<Connection> &ligacao, const QString &login, const QString &password,
                 int commandTimeout, int connectionTimeout)
{
    Session &s = Session::instance();
    // The call works on a local copy, so the caller's password stays as typed whatever happens to
    // this one.
    QString plain = password;
    return Orbo::Abre_Connexao(ligacao, s.strServidorSQL, baseDadosEmpresa(), login, plain, QString(),
                               s.strTipoAutenticacao, commandTimeout, connectionTimeout);
}

// The session's server credentials replaced by the server entry's for the
// lifetime of the guard.
class CredenciaisDoServidor
{
public:
    CredenciaisDoServidor()
    {
        // The old values are saved before the swap. When no server credentials are kept,
        // LoginServidor and PasswordServidor return the session's own, and the swap changes
        // nothing.
        Session &s = Session::instance();
        m_login = s.strLoginSQL;
        m_password = s.strPasswordSQL;
        s.strLoginSQL = LoginCheck::LoginServidor();
        s.strPasswordSQL = LoginCheck::PasswordServidor();
    }
    ~CredenciaisDoServidor()
    {
        // Runs on every way out of the scope, early returns and exceptions included, so the
        // provisioning leaves the session's credentials as it found them.
        Session &s = Session::instance();
        s.strLoginSQL = m_login;
        s.strPasswordSQL = m_password;
    }
    // Not copyable: a second guard would restore the same saved values again at the end of its own
    // life, over whatever the session held by then.
    CredenciaisDoServidor(const CredenciaisDoServidor &) = delete;
    CredenciaisDoServidor &operator=(const CredenciaisDoServidor &) = delete;

private:
    QString m_login;
    QString m_password;
};

} // namespace

QString LoginCheck::MensagemUtilizadorInexistente(const QString &strLogin)
{
    return QStringLiteral("O Utilizador ") + strLogin.toUpper() + QStringLiteral(" Não está Criado Nesta Empresa!");
}

QString LoginCheck::MensagemSupervisorPorCriar()
{
    return QStringLiteral("O utilizador SUPERVISOR não existe neste servidor e não foi criado: as passwords de "
                          "instalação ainda são as de origem.\n"
                          "O administrador deve defini-las com o comando:\n")
        + ProgramInfo::fileName() + QStringLiteral(" --admin set-installation-passwords");
}

QString LoginCheck::MensagemAcessoNegado()
{
    return QStringLiteral("Acesso Negado ao Programa ") + ProgramInfo::fileName();
}

// One pair for the whole process. The optional tells "nothing kept" from a kept pair whose login
// is empty; the latter still takes precedence over the session.
std::optional<std::pair<QString, QString>> &LoginCheck::credenciaisServidor()
{
    static std::optional<std::pair<QString, QString>> kept;
    return kept;
}

void LoginCheck::GuardaCredenciaisServidor(const QString &strLogin, const QString &strPassword)
{
    credenciaisServidor() = std::make_pair(strLogin, strPassword);
}

void LoginCheck::EsqueceCredenciaisServidor()
{
    credenciaisServidor().reset();
}

QString LoginCheck::LoginServidor()
{
    // The fallback reads the session at each call, so without a kept pair the answer follows later
    // changes of the session's login.
    const auto &kept = credenciaisServidor();
    return kept ? kept->first : Session::instance().strLoginSQL;
}

QString LoginCheck::PasswordServidor()
{
    const auto &kept = credenciaisServidor();
    return kept ? kept->second : Session::instance().strPasswordSQL;
}

QString LoginCheck::CodigoAplicacao()
{
    return ProgramInfo::fileName().toUpper();
}

QString LoginCheck::ColunaEmUso(const QString &strCodigoAplicacao)
{
    // The family's other programs and the column each keeps; this program
    // keeps none (its log-off clears usoTransit).
    static const QHash<QString, QString> colunas{
        {QStringLiteral("WKELMGEST"), QStringLiteral("UsoGest")},
        {QStringLiteral("WKELMREST"), QStringLiteral("UsoRest")},
        {QStringLiteral("WKELMBUS"), QStringLiteral("UsoGest")},
    };
    // The lookup ignores case: "wkelmgest" gives "UsoGest". An unknown code gives an empty text,
    // which UtilizadorEmUso takes as not in use.
    return colunas.value(strCodigoAplicacao.toUpper());
}

bool LoginCheck::UtilizadorEmUso(const Recordset &rsUtilizador, const QString &strCodigoAplicacao)
{
    const QString coluna = ColunaEmUso(strCodigoAplicacao);
    // A column that is missing or Null counts as not in use, so a table without the column does
    // not block the check.
    if (coluna.isEmpty() || !rsUtilizador.hasField(coluna) || rsUtilizador.isNull(coluna))
        return false;
    bool ok = false;
    const double valor = rsUtilizador.text(coluna).trimmed().toDouble(&ok);
    // The value is compared as a number: "1" and " 1.0 " mark the user as in use, while "0", "-1"
    // or text that is no number do not.
    return ok && valor == 1.0;
}

void LoginCheck::ProvisionaSupervisor()
{
    WaitCursor espera;
    // A reference to the live session, not a copy: once the guard below is built, the credentials
    // read through it are the server entry's.
    const Session &s = Session::instance();
    // The server entry's login looks for and creates the supervisor's login;
    // a previous user's credentials never serve here.
    CredenciaisDoServidor credenciais;
    if (Orbo::Ver_se_Existe_Login(s.strServidorSQL, s.strPasswordSQL, kSupervisorLogin))
        return;
    // With the built-in passwords anyone could log in as the supervisor: the
    // login is made only once the installer has chosen them.
    if (!InstallationSettings::passwordsChosen()) {
        Dialogs::message(MessageIcon::Exclamation, MensagemSupervisorPorCriar());
        return;
    }
    // Opened before the login is created. If it cannot be opened nothing is made, rather than a
    // login left with its initial password because the change that follows had no connection.
    ServerCatalog master;
    if (!master.open(s.strServidorSQL, s.strLoginSQL, s.strPasswordSQL, s.strTipoAutenticacao, 15, 10)) {
        Orbo::ReportaFalhaLigacao(master.lastError(), s.strServidorSQL);
        return;
    }
    long erro = 0;
    QString descricao;
    if (modSQL2005::CriaLoginSQL_bln(kSupervisorLogin, InstallationSettings::passwordInicialSupervisor(), erro,
                                     descricao)) {
        Dialogs::message(MessageIcon::Information, kMensagemSupervisorCriado);
        // Its failure is ignored, as the server's procedure's was.
        master.changePassword(kSupervisorLogin, InstallationSettings::passwordSupervisor());
    }
    master.close();
}

void LoginCheck::AcrescentaUtilizadoresFixos(const QString &strLoginLimpo, const QString &strPassword)
{
    // The parameter is deliberately unused: both rows go in with an empty password.
    Q_UNUSED(strPassword);
    Connection &conn = *Orbo::connPrincipal();
    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const std::exception &) {
        agora = QDateTime(); // the row goes in without its stamp
    }
    const QString inserir = conn.dialect().insertOrIgnore(
        QStringLiteral("Utilizador"), {QStringLiteral("Codigo"), QStringLiteral("Login"), QStringLiteral("Password"),
                                       QStringLiteral("DataSys")});
    // The support user's row: added once, the unique code keeps it single.
    if (strLoginLimpo == kSuporteLogin)
        conn.executeQuietly(inserir, {kSuporteCodigo, kSuporteLogin, QString(), agora});
    // The supervisor's row. The server checks passwords: the typed one is
    // never kept in the table.
    if (strLoginLimpo == kSupervisorLogin) {
        // Looked up by login and not by code, so a supervisor already kept under another code gets
        // no second row. Upper-casing lets the stored spelling "Supervisor" match.
        const QString existente = MainMod::SelectCampo_str(QStringLiteral("Utilizador"), QStringLiteral("Login"),
                                                           QStringLiteral("Login"), kSupervisorLogin);
        if (existente.toUpper() != kSupervisorLogin)
            conn.executeQuietly(inserir, {kSupervisorCodigo, QStringLiteral("Supervisor"), QString(), agora});
    }
}

QString LoginCheck::CodigoDoLogin(const QString &strLogin)
{
    return MainMod::SelectCampo_str(QStringLiteral("Utilizador"), QStringLiteral("Codigo"), QStringLiteral("Login"),
                                    strLogin);
}

void LoginCheck::RegistaAcessos(const QString &strCodigo, const Janela &janela)
{
    WaitCursor espera;
    // Each hook is tested first because calling an empty std::function throws.
    if (janela.esconder)
        janela.esconder();
    frmAcessos &acessos = frmAcessos::instance();
    // The form is a shared instance, so it is given this user's code before the rights are
    // created.
    acessos.setUtilizador(strCodigo);
    acessos.CriaTodososAcessos(strCodigo, 1);
    deixaCorrerMensagens();
    // The main window the registration loaded closes with its log-off.
    MainWindowLink::Close();
    if (janela.mostrar)
        janela.mostrar();
}

// Serves both the refusal in Verifica and the log-off. The main connection is among those closed,
// so a statement that needs it must run before this.
void LoginCheck::FechaLigacoes()
{
    Session &s = Session::instance();
    Orbo::Fecha_Conneccao(s.connPrincipal);
    Orbo::Fecha_Conneccao(s.connContabilidade);
    Orbo::Fecha_Conneccao(s.connTarvoComNet);
    Orbo::Fecha_Conneccao(s.connEmpresaSemTimeout);
    Orbo::Fecha_Conneccao(s.connEmpresaTimeout15);
    Orbo::Fecha_Conneccao(s.connVersao);
}

LoginCheck::Resultado LoginCheck::Verifica(QString &strLogin, const QString &strPassword, const Janela &janela)
{
    Session &s = Session::instance();
    // Serves comparisons with the fixed names. The connection and the lookup of the code use the
    // login as typed, blanks and case included.
    const QString loginLimpo = strLogin.trimmed().toUpper();

    // The supervisor's login is made on a server that lacks it; the company
    // still opens only with the password typed below.
    if (loginLimpo == kSupervisorLogin)
        ProvisionaSupervisor();

    {
        // Optional so that it can be ended early: the refusals below reset it to bring back the
        // normal pointer before their message box opens.
        std::optional<WaitCursor> espera(std::in_place);
        // A refusal returns before the session's user and credentials are touched below.
        if (!abreEmpresa(s.connPrincipal, strLogin, strPassword, 0, 60))
            return Resultado::LigacaoRecusada;

        // Emptied until the new user is confirmed, so a login without a row does not leave the
        // previous user's code in the session.
        s.strCodigoUtilizador.clear();
        s.strLoginUtilizador.clear();
        s.strLoginSQL = strLogin;
        s.strPasswordSQL = strPassword;

        // Must come before the lookup of the code: on the first login of a fixed user to this
        // company, the row found below is the one added here.
        AcrescentaUtilizadoresFixos(loginLimpo, strPassword);

        const QString codigo = CodigoDoLogin(strLogin);
        if (janela.codigo)
            janela.codigo(codigo);
        deixaCorrerMensagens();
        if (codigo.trimmed().isEmpty()) {
            // Only the main connection is closed, as this check has not yet opened the others.
            Orbo::Fecha_Conneccao(s.connPrincipal);
            if (janela.mostrar)
                janela.mostrar();
            deixaCorrerMensagens();
            espera.reset();
            Dialogs::message(MessageIcon::Critical, janela.mensagemInexistente
                                                        ? janela.mensagemInexistente(strLogin)
                                                        : MensagemUtilizadorInexistente(strLogin));
            return Resultado::UtilizadorInexistente;
        }

        Recordset utilizador;
        if (utilizador.open(*s.connPrincipal, QStringLiteral("SELECT * FROM Utilizador WHERE Codigo = ?"), {codigo})
            && !utilizador.isEOF()) {
            // The table's spelling replaces the typed one in the caller's text and in the two
            // connections opened below. When the row cannot be read, the typed login stays;
            // strLoginSQL keeps the typed form in both cases.
            strLogin = utilizador.text(QStringLiteral("Login"));
            // A notice and not a refusal: the login goes on once the box is closed. The guard
            // shows an arrow over the wait cursor meanwhile.
            if (UtilizadorEmUso(utilizador, CodigoAplicacao())) {
                PointerGuard seta(Qt::ArrowCursor);
                frmMsgINFORMA::Informacao(kMensagemEmUso, QStringLiteral("C"), QStringLiteral("Informação"),
                                          QStringLiteral("MS Sans Serif"));
            }
        }
        utilizador.close();

        // Their failures show the error box; the check goes on.
        abreEmpresa(s.connEmpresaSemTimeout, strLogin, strPassword, 0, 60);
        abreEmpresa(s.connEmpresaTimeout15, strLogin, strPassword, 15, 15);

        // From here the session names the user; the query for the access value below takes the
        // code from it.
        s.strCodigoUtilizador = codigo;
        s.strLoginUtilizador = strLogin;
        MainMod::CarregarParamGeral();

        const QString codigoLimpo = codigo.trimmed();
        // The two fixed users, codes "00" and "01", skip the access table altogether and cannot be
        // refused by it.
        if (codigoLimpo != kSupervisorCodigo && codigoLimpo != kSuporteCodigo) {
            const QVariantMap programa{{QStringLiteral("Chave"), ProgramInfo::fileName()}};
            QString contador = QStringLiteral("NumRegisto");
            const long linhas = Orbo::ContaRegistos_lng(QStringLiteral("acessos"), contador,
                                                        QStringLiteral(" and Utilizador = ? and Chave = ?"),
                                                        s.connPrincipal.get(), QString(), false,
                                                        {codigo, ProgramInfo::fileName()});
            // A user with no row for this program gets the rights registered first, and the value
            // is then read from what that created. Existing rows are left alone here.
            if (linhas == 0)
                RegistaAcessos(codigo, janela);

            const QString valor = MainMod::SelectCampo_str(QStringLiteral("acessos"), QStringLiteral("Value"),
                                                           QStringLiteral("Utilizador"), s.strCodigoUtilizador,
                                                           programa);
            // Zero refuses, and so does an empty or non-numeric text, which converts to 0. Any
            // other number, "1" or "-1" alike, lets the user in.
            if (valor.trimmed().toDouble() == 0.0) {
                if (MainWindowLink::IsLoaded())
                    MainWindowLink::Close();
                espera.reset();
                Dialogs::message(MessageIcon::Critical, MensagemAcessoNegado());
                // Done after the main window is closed and the message answered, and before the
                // login window returns, so the next attempt starts with the connections closed.
                FechaLigacoes();
                if (janela.mostrar)
                    janela.mostrar();
                deixaCorrerMensagens();
                return Resultado::ProgramaRecusado;
            }
        }
    }
    // Outside the block, so the wait cursor and the user's recordset are gone before the main
    // window appears.
    MainWindowLink::Show();
    return Resultado::Aceite;
}

void LoginCheck::RecarregarAcessos(const QString &strLogin, const QString &strPassword, const Janela &janela)
{
    Session &s = Session::instance();
    // Takes over the session's main connection for the length of the call and closes it at the
    // end, so this belongs to the login window, before a session is running.
    if (!abreEmpresa(s.connPrincipal, strLogin, strPassword, 0, 30)) {
        deixaCorrerMensagens();
        return;
    }
    const QString codigo = CodigoDoLogin(strLogin).trimmed();
    // The fixed users are left out, as their access is not checked in Verifica. An unknown login
    // ends without a registration or a message of its own.
    if (!codigo.isEmpty() && codigo != kSuporteCodigo && codigo != kSupervisorCodigo) {
        s.strCodigoUtilizador = codigo;
        RegistaAcessos(codigo, janela);
    }
    Orbo::Fecha_Conneccao(s.connPrincipal);
    deixaCorrerMensagens();
}

void LoginCheck::TerminaSessao()
{
    Session &s = Session::instance();
    // The mark is cleared while the connection still exists. Without an open connection the update
    // is skipped and the closing still runs, so a log-off after a lost or refused login is
    // possible.
    if (s.connPrincipal && s.connPrincipal->isOpen())
        s.connPrincipal->executeQuietly(QStringLiteral("UPDATE Utilizador SET usoTransit = 0 WHERE Codigo = ?"),
                                        {s.strCodigoUtilizador});
    FechaLigacoes();
}

} // namespace wk
