/*
 * Layers an open main connection and a logged-in user over the company fixture, and closes that
 * connection before the company goes.
 */
#include "support/SessionTestEnv.h"

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QEvent>

namespace wk {

void SessionTestEnv::SetUp()
{
    CompanyTestEnv::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    openMainConnection();
    if (HasFatalFailure())
        return;
    Session::instance().strCodigoUtilizador = QStringLiteral("01");
}

void SessionTestEnv::TearDown()
{
    // The null receiver takes in whatever awaits deleteLater, so those destructors run while the
    // connection is open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (Orbo::connPrincipal())
        Orbo::connPrincipal()->close();
    CompanyTestEnv::TearDown();
}

} // namespace wk
