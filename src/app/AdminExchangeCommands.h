#pragma once

#include <QStringList>

class QTextStream;

namespace wk {

// The administration commands of the data exchange and of the rights on
// what the companies keep secret (AdminCommand names them and their usage
// lines):
//
// create-exchange makes the data-exchange database TarvoComNet on the server
// when it is missing (ServerCatalog::createDatabase), with the tables it
// lacks (ExchangeDatabaseTables), and the exchange login (--exchange-login,
// "TarvoComNet" when not given; its password is read after the
// administering login's) when missing: a login that is none of the
// program's own and may there only add queue rows, read and confirm
// received ones, read the service's state and register participants
// (ExchangeDatabaseTables::loginRights; on the embedded server, which keeps
// no rights per table, a plain login). An existing login keeps its password,
// which must open the database. It then writes the company's
// TarvoComNet_Config (its first row, made when there is none): the exchange
// code (--code), taxpayer number, head office's code, the server, the login
// and its password scrambled (EDiv::Encrypt, as Orbo::Abre_Conn_TarvoComNet_bln
// reads it), lets user "01" send every type of TarvoComNet_TiposTransaccoes
// (TarvoComNet_ConfigUtil), and, with --login, keeps the identity in the
// server's VendedoresTCN (Orbo::TCN_Rasto). Codes are at most 4 characters;
// server, login and password at most 50, as VendedoresTCN keeps them. A
// login made by a run that then fails is removed again.
// grant-exchange lets a user of the company send the listed transaction
// types (codes of TarvoComNet_TiposTransaccoes), adding the rows it lacks,
// and on PostgreSQL gives the user's server login (Utilizador.Login) the
// role that reads the exchange login's password
// (ServerCatalog::kPostgresExchangeRole). Both need the company at the
// program's version.
// grant-signing gives a server login (--user-login) the role that reads the
// companies' signing certificate and its password
// (ServerCatalog::kPostgresSignerRole), or with --revoke takes it back: the
// supervisor decides who signs. The embedded server keeps no rights: there
// is nothing to grant, and the command says so.
class AdminExchangeCommands
{
public:
    static int createExchange(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int grantExchange(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int grantSigning(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
};

} // namespace wk
