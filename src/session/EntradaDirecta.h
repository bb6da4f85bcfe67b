#pragma once

#include <QString>

namespace wk {

// The session's part of the direct entry (Orbo::EntradaDirectaMenu): with
// the company, server, login, plain password and authentication type the
// command text put into the session, the checks of a company choice
// (CompanyChoice::Verificar: update manager, main connection, conversion,
// version) and of the login (LoginCheck::Verifica: the user row, the further
// connections, the parameters, the access to the program), and the main
// window. A login without a user row is refused with MensagemUtilizadorInexistente.
// Every refusal leaves the session's four connections closed.
class EntradaDirecta
{
public:
    // True when the main window was shown.
    static bool Entrar();
    // Makes Orbo::EntradaDirectaMenu run Entrar (the program's wiring).
    static void Instala();

    // "O Utilizador <LOGIN> Não está Criado na Empresa <company>!"
    static QString MensagemUtilizadorInexistente(const QString &strLogin, const QString &strCodigoEmpresa);
};

} // namespace wk
