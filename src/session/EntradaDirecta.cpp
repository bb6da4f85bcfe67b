#include "session/EntradaDirecta.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "session/CompanyChoice.h"
#include "session/LoginCheck.h"
#include "startup/MainMod.h"

namespace wk {

QString EntradaDirecta::MensagemUtilizadorInexistente(const QString &strLogin, const QString &strCodigoEmpresa)
{
    return QStringLiteral("O Utilizador ") + strLogin.toUpper() + QStringLiteral(" Não está Criado na Empresa ")
        + strCodigoEmpresa + QStringLiteral("!");
}

bool EntradaDirecta::Entrar()
{
    Session &s = Session::instance();
    // The company as a choice in the selection window enters it; a company
    // refused there (its connection left open for the window) is left here.
    if (CompanyChoice::Verificar() != CompanyChoice::Outcome::Entered) {
        s.FechaLigacoes();
        return false;
    }
    // The credentials of the command serve as the server entry's would.
    LoginCheck::GuardaCredenciaisServidor(s.strLoginSQL, s.strPasswordSQL);

    // The name the main window shows, from the company's parameters.
    s.strNomeEmpresa = MainMod::SelectCampo_str(QStringLiteral("ParamGeral"), QStringLiteral("NomeEmpresa"), {}, {});
    s.strNomeEmpresaListagens = s.strNomeEmpresa;

    LoginCheck::Janela janela;
    const QString empresa = s.strCodigoEmpresa;
    janela.mensagemInexistente = [empresa](const QString &login) {
        return MensagemUtilizadorInexistente(login, empresa);
    };
    QString login = s.strLoginSQL;
    const QString password = s.strPasswordSQL;
    if (LoginCheck::Verifica(login, password, janela) != LoginCheck::Resultado::Aceite) {
        LoginCheck::EsqueceCredenciaisServidor();
        s.FechaLigacoes();
        return false;
    }
    return true;
}

void EntradaDirecta::Instala()
{
    Orbo::setEntradaDirecta(&EntradaDirecta::Entrar);
}

} // namespace wk
