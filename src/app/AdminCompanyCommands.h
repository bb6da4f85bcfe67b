#pragma once

#include <QStringList>

class QTextStream;

namespace wk {

// The administration commands of companies and their logins (AdminCommand
// names them and their usage lines):
//
// create-company creates the company database `KelmGest` + code with every
// table and its starting rows, and the SQL login SUPERVISOR when the server
// has none; when it fails half-way, the database and the login it made are
// removed again. With --if-missing an existing company is left as it is and
// is no error, unless it is incomplete (no version in Actualiza, or declared
// tables missing at the program's version). With --demo a company it makes
// also gets the demo set (DemoCompanyData: two shipowners, three ships, the
// items of a port call) in the same transaction as its tables and starting
// rows; an existing company is left as it is, --demo or not. After the
// administering login's password it reads the supervisor's.
// add-demo-data adds the demo set to an existing company at the program's
// version, in one transaction, only when its Clientes has no row (a company
// with shipowners of its own is left as it is): the shipowners, and the ships
// and items only where their codes are missing.
// create-login makes a login, its password read after the administering
// login's; with --company it also adds the login to that company's users
// table under the user code (not the built-in 00 or 01), with a
// UtilConfGeral row holding the supervisor's warehouse and cash box; when
// that fails the login is removed again.
// upgrade-companies brings every company of the server (or only --code) to
// the program's version (CompanyUpgrade) and writes the summary.
class AdminCompanyCommands
{
public:
    static int createCompany(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int addDemoData(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int createLogin(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
    static int upgradeCompanies(const QStringList &arguments, QTextStream &in, QTextStream &out, QTextStream &err);
};

} // namespace wk
