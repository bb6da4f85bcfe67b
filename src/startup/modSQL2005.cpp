#include "startup/modSQL2005.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

bool modSQL2005::CriaLoginSQL_bln(const QString &strLogin, const QString &strPassword, long &lngErro,
                                  QString &strErro)
{
    const Session &session = Session::instance();
    const QString type =
        session.strTipoAutenticacao.trimmed().isEmpty() ? QStringLiteral("SQL") : session.strTipoAutenticacao;

    ServerCatalog catalog;
    if (!catalog.open(session.strServidorSQL, session.strLoginSQL, session.strPasswordSQL, type, 120, 60)) {
        Orbo::ReportaFalhaLigacao(catalog.lastError(), session.strServidorSQL);
        return false;
    }

    const auto fail = [&] {
        lngErro = catalog.lastError().number();
        strErro = catalog.lastError().description();
        catalog.close();
        return false;
    };
    // Every server version takes the same create path; the version is read
    // as the server's answer that it is there and working.
    catalog.serverVersion();
    if (catalog.lastError())
        return fail();
    if (!catalog.createLogin(strLogin, strPassword, true))
        return fail();
    catalog.close();
    return true;
}

} // namespace wk
