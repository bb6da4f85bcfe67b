#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace wk {

// Administration commands of the program, in place of the server's own tools
// and the installer:
//
//   WKelmNavlor --admin create-company --server S --code 0001 --name "..." --year 2026 [--login L] [--if-missing]
//                                      [--demo]
//   WKelmNavlor --admin add-demo-data  --server S --code 0001 [--login L]
//   WKelmNavlor --admin create-login   --server S --new-login L [--administers] [--login L]
//                                      [--company CCCC --user-code NN]
//   WKelmNavlor --admin add-server     --server S [--login L] [--if-missing]
//   WKelmNavlor --admin upgrade-companies --server S [--login L] [--code CCCC]
//   WKelmNavlor --admin set-installation-passwords
//   WKelmNavlor --admin set-service-code
//   WKelmNavlor --admin set-signing-key [--if-missing]
//   WKelmNavlor --admin set-smtp --server S --from F [--login L] [--port N]
//                                [--security STARTTLS|SSL|NENHUMA] [--ca FICHEIRO]
//   WKelmNavlor --admin create-exchange --server S --company CCCC --code C [--taxpayer N]
//                                       [--head-office H] [--exchange-login L] [--login L]
//   WKelmNavlor --admin grant-exchange --server S --company CCCC --user-code NN --types T1,T2,...
//                                      [--login L]
//   WKelmNavlor --admin define-job --server S --company CCCC --name "..." [--description D] [--login L]
//   WKelmNavlor --admin run-jobs   --server S --company CCCC [--watch] [--login L]
//
// --login names the login that administers the server; without it the
// operating-system account is used ("WIN"). Passwords are never taken from
// the command line: they are read from standard input, one a line, in this
// order: the administering login's password (only with --login), then the
// password of the login being made (the supervisor's for create-company).
// create-company creates the company database `KelmGest` + code with every
// table and its starting rows, and the SQL login SUPERVISOR when the server
// has none; when it fails half-way, the database and the login it made are
// removed again. With --if-missing an existing company is left as it is and
// is no error, unless it is incomplete (no version in Actualiza, or declared
// tables missing at the program's version). With --demo a company it makes
// also gets the demo set (DemoCompanyData: two shipowners, three ships, the
// items of a port call) in the same transaction as its tables and starting
// rows; an existing company is left as it is, --demo or not. add-demo-data
// adds the demo set to an existing company at the program's version, in one
// transaction, only when its Clientes has no row (a company with shipowners
// of its own is left as it is): the shipowners, and the ships and items only
// where their codes are missing. create-login with --company also
// adds the login to that company's users table under the user code (not the
// built-in 00 or 01), with a UtilConfGeral row holding the supervisor's
// warehouse and cash box; when that fails the login is removed again.
// upgrade-companies brings every company of the server (or only --code) to
// the program's version (CompanyUpgrade) and writes the summary.
// set-installation-passwords reads the supervisor's two installation
// passwords (the initial one, then the one given right after) and keeps
// them enciphered; until then the login window creates no supervisor.
// set-service-code reads the service code that unlocks the signature
// setting of the movement-types editor (one line, taken whole) and keeps it
// enciphered; it is never written out.
// set-signing-key reads the installation's signing key, eight base64 lines
// (n, e, p, q, dP, dQ, qInv, d) up to the end of the input, refuses lines
// that are not a whole key (problemaChave: a trial signature tells parts of
// two keys apart) and writes the key file in force 0600 through a temporary
// file (ChaveAssinatura::GravaChave); no part is ever written out. With
// --if-missing an existing key file is left as it is, and the input is not
// read, unless the file is refused (readable by others, not eight lines).
// add-server adds the server to the family's server list (the
// list the company selection reads): with --login, SQL authentication and
// that login's password read from standard input (kept enciphered), else
// the operating-system account; with --if-missing a server already listed
// is left as it is. set-smtp writes the user's SMTP settings (SmtpSettings:
// every value, those not given back to their defaults), with --login that
// login's password read from standard input and kept enciphered; NENHUMA
// (no TLS) is refused together with a login, and so is a --ca file that does
// not read as PEM with a certificate.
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
// login made by a run that then fails is removed again. grant-exchange lets
// a user of the company send the listed transaction types (codes of
// TarvoComNet_TiposTransaccoes), adding the rows it lacks, and on
// PostgreSQL gives the user's server login (Utilizador.Login) the role that
// reads the exchange login's password (ServerCatalog::kPostgresExchangeRole).
// Both need the company at the program's version.
// grant-signing gives a server login (--user-login) the role that reads the
// companies' signing certificate and its password
// (ServerCatalog::kPostgresSignerRole), or with --revoke takes it back: the
// supervisor decides who signs. The embedded server keeps no rights: there
// is nothing to grant, and the command says so.
// define-job writes a job of the program's own job runner (JobRunner) into
// the company: its steps are the rest of standard input (after the
// administering login's password, with --login), split at lines that hold
// only "GO" (JobRunner::splitSteps); the job is made when missing and its
// steps (and, with --description, its description) replaced in one
// transaction; no step at all is refused. Only a login
// that administers the server may define jobs. run-jobs runs the company's
// pending job requests, oldest first, with the login's own rights on the
// company (any login of the program), after marking failed what a dead
// runner left running, and ends; with --watch it looks again every second
// until it is ended by SIGTERM or SIGINT (it ends cleanly, after the request
// it is running). Both need the company at the program's version. Results
// and errors are written in
// Portuguese; the exit code is 0 on success, 1 on a failure and 2 on a usage
// error.
class AdminCommand
{
public:
    static bool isAdminCommandLine(const QStringList &arguments);
    // `arguments` are those after "--admin".
    static int run(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);

private:
    static int createCompany(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int createLogin(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int addServer(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int addDemoData(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int upgradeCompanies(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int setInstallationPasswords(const QStringList &arguments, QTextStream &in, QTextStream &out,
                                        QTextStream &err);
    static int setServiceCode(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int setSigningKey(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int setSmtp(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int createExchange(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int grantExchange(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int grantSigning(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int defineJob(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int runJobs(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
};

} // namespace wk
