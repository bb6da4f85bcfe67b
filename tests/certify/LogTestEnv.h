#pragma once

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <memory>

namespace wk {

// The logs' tests on either engine: the tables a suite names (criaTabelas,
// run on a fresh session), connPrincipal open on the test's database and the
// logged-in user "05".
class LogTestEnv : public DbTestEnv
{
protected:
    virtual void criaTabelas() = 0;

    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        if (IsSkipped() || HasFatalFailure())
            return;
        criaTabelas();
        if (HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Orbo::connPrincipal() = conn;
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
    }
    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        Session::reset();
        DbTestEnv::TearDown();
    }

public:
    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(db().execute(sql, params)) << sql.toStdString() << ": "
                                               << db().lastError().description().toStdString();
    }
    Connection &principal() { return *Orbo::connPrincipal(); }
};

} // namespace wk
