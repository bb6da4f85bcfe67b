#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace wk {

class Recordset;

// What happens behind the login window's "O&K" and "&A" buttons and at the
// main window's log-off, without a window: the company connection is opened
// with the login and password the user typed (the server checks the
// password), the login is mapped to a user code through Utilizador, the
// further connections are opened, the parameters loaded, the access to the
// program checked and the main window shown.
//
// The login window passes what the check does to it (hide it while the
// rights are registered, show it again, show the user code found); every hook
// may be left empty.
class LoginCheck
{
public:
    enum class Resultado {
        LigacaoRecusada,       // the server refused the login or password (error box shown)
        UtilizadorInexistente, // the login has no row in Utilizador
        ProgramaRecusado,      // the program row refuses the program
        Aceite,                // the main window is shown
    };

    struct Janela
    {
        std::function<void()> esconder;                 // hide the login window
        std::function<void()> mostrar;                  // visible and enabled again
        std::function<void(const QString &)> codigo;    // the user code found (txtCodigo)
        // The refusal of a login without a user row, from the login; empty:
        // MensagemUtilizadorInexistente.
        std::function<QString(const QString &)> mensagemInexistente;
    };

    // The check. strLogin is the login box's text; from the user's row on it
    // holds the login as Utilizador spells it. strPassword is the password box.
    static Resultado Verifica(QString &strLogin, const QString &strPassword, const Janela &janela = {});

    // The "A" button: registers the access rights of the user named by
    // strLogin. The company is opened with the typed login and password, so
    // only a user who knows the password gets the rights registered.
    static void RecarregarAcessos(const QString &strLogin, const QString &strPassword, const Janela &janela = {});

    // The log-off's part in the database: usoTransit 0 in the user's row, the
    // four connections closed and released.
    static void TerminaSessao();

    // The credentials of the server entry chosen at company selection: the
    // supervisor's provisioning and the users picker work with them, never
    // with a previous user's. Kept when the login window opens after the
    // choice of a company; unset, the session's current ones count.
    static void GuardaCredenciaisServidor(const QString &strLogin, const QString &strPassword);
    static void EsqueceCredenciaisServidor();
    static QString LoginServidor();
    static QString PasswordServidor();

    // The application code: the program file's name in capitals.
    static QString CodigoAplicacao();
    // The in-use column the application keeps in Utilizador; empty for an
    // application without one (this program's own code among them).
    static QString ColunaEmUso(const QString &strCodigoAplicacao);
    // Whether the user's row marks the user as in use by the application.
    static bool UtilizadorEmUso(const Recordset &rsUtilizador, const QString &strCodigoAplicacao);

    static const QString kSupervisorLogin;     // "SUPERVISOR"
    static const QString kSuporteLogin;        // "TARVO"
    static const QString kMensagemSupervisorCriado;
    static const QString kMensagemEmUso;
    static QString MensagemUtilizadorInexistente(const QString &strLogin);
    static QString MensagemAcessoNegado();
    // The supervisor's login is missing and the installation passwords are
    // still the built-in ones: nothing is created.
    static QString MensagemSupervisorPorCriar();

private:
    static void ProvisionaSupervisor();
    static void AcrescentaUtilizadoresFixos(const QString &strLoginLimpo, const QString &strPassword);
    static QString CodigoDoLogin(const QString &strLogin);
    static void RegistaAcessos(const QString &strCodigo, const Janela &janela);
    static void FechaLigacoes();

    static std::optional<std::pair<QString, QString>> &credenciaisServidor();
};

} // namespace wk
