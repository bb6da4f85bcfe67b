/*
 * Gives a test an open main connection in the session. SetUp resets the session and installs a new
 * connection on the test database as connPrincipal, while run() sends SQL through the base class's
 * own db() and fails fatally on an error.
 */
#pragma once

#include "common/Session.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <memory>

namespace wk {

// The session's main connection on the test database.
class SessionDbTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Session::instance().connPrincipal = conn;
    }
    void TearDown() override
    {
        // The session lets go of its connection before the base class cleans up.
        Session::reset();
        DbTestEnv::TearDown();
    }
    void run(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(db().execute(sql, params)) << sql.toStdString() << ": " << db().lastError().description().toStdString();
    }
};

} // namespace wk
