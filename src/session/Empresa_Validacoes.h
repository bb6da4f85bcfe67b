#pragma once

#include <QString>
#include <QVariant>

class QTreeWidget;

namespace wk {

class Connection;

// Lists the company databases of one server entry in a company list (the
// rows the company selection chooses from): code, name, year, the entry's
// server and credentials, version and size, the name in red for an offline
// or read-only database and in blue for one not yet converted. One
// program-wide instance without state.
class Empresa_Validacoes
{
public:
    static Empresa_Validacoes &instance();

    // The columns of a company list (Orbo::Cria_lvwLISTA).
    static const QString kColunas;
    // Columns of a row (0 the code, then the sub-items).
    enum Coluna { Codigo = 0, Nome, Ano, Servidor, Login, Password, Autenticacao, Versao, Tamanho };

    // Adds to the list (never clears it) one row per company database of the
    // entry (server, login, stored password text, authentication type),
    // keeping the year filter strAno and the name filter strNome (blank: no
    // filter), and selects the first row when the list has any. An empty
    // strTipoAutentica comes back "SQL". A server that refuses the login
    // adds nothing and shows the connection error box once.
    QVariant Carregar_Empresas_LVW(QTreeWidget *lvwListtVieww, QString &strServer, QString &strLogin,
                                   QString &strPASSWORD_Encriptada, QString &strTipoAutentica, QString &strAno,
                                   QString &strNome);

    // The size of the connection's database: whole megabytes (halves to the
    // even neighbour) and " Mb"; "0 Mb" when it cannot be read.
    QString VerTamanhoDB(Connection &ConnLiga);

    // The version column's text of a stored version ("000300000560" gives
    // "3.560"); empty for an empty text.
    static QString textoVersao(const QString &versao);
    // The size text of a database of that many pages of 8 KB.
    static QString textoTamanho(qint64 pages);

private:
    Empresa_Validacoes() = default;
};

} // namespace wk
