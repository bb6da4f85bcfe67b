// The user lookups: the program's users of the company and the server's
// logins.
#include "lookup/PesquisaTabelas.h"

#include "common/Session.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

// Mostra_Browse comes by value here, unlike the other lookups, so whatever the lookup does to the
// flag stays in this call and the caller's own variable is unchanged.
void PesquisaTabelas::Utilizadores(QLineEdit *TXTtext, QWidget *lblLabel, bool Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                   std::shared_ptr<Connection> Connectta)
{
    LookupSpec s;
    s.nome = QStringLiteral("Utilizadores");
    s.tabela = QStringLiteral("Utilizador");
    s.campoDescricao = QStringLiteral("Login");
    s.regra = LookupSpec::CodeRule::ZeroFill;
    s.largura = 2;
    s.mensagemInexistente = QStringLiteral("Utilizador Inexistente");
    s.colunas = QStringLiteral("Código,1200/Login,7000/");
    // The empty entry 0 puts the code at position 1 and the login at position 2; each pair is a
    // column followed by its caption.
    s.campos = {{}, {QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Login"), QStringLiteral("Login")}};
    s.prefixoNoRotulo = true;
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, std::move(Connectta));
}

// Returns the login name picked from the list. A catalogue that cannot be opened is reported
// through Erros and gives a null string, which a caller testing isEmpty() cannot tell from no
// choice.
QString PesquisaTabelas::Utilizadores_SQL(const QString &strServer)
{
    const Session &session = Session::instance();
    // The server's logins in place of its login procedure: the catalogue is
    // opened with the session's credentials, as the connection to its master
    // database was.
    ServerCatalog catalog;
    if (!catalog.open(strServer, session.strLoginSQL, session.strPasswordSQL, session.strTipoAutenticacao, 120, 10)) {
        Erros(catalog.lastError(), QStringLiteral("Ligação à Base de Dados (") + strServer + u')',
              QStringLiteral("Abrir Ligação"));
        return QString();
    }
    QList<QVariantList> rows;
    const QList<ServerCatalog::LoginInfo> logins = catalog.logins();
    // One cell per row, to match the single LoginName field declared for the list below.
    for (const ServerCatalog::LoginInfo &login : logins)
        rows.append(QVariantList{login.name});
    WPesquisaNOVA::PesquisaLinhas(rows, QString(), QStringLiteral("LoginName"),
                                  QStringLiteral("Nome do Utilizador,8200/"),
                                  {{}, {QStringLiteral("LoginName"), QStringLiteral("Nome do Utilizador")}},
                                  varRetornoPesquisa);
    // Position 1 again, since entry 0 of the field list is empty; with no value there, toString()
    // gives an empty string.
    const QString result = varRetornoPesquisa.value(1).toString();
    catalog.close();
    return result;
}

} // namespace wk
