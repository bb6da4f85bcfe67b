#pragma once

// Fixture of the business-rules tests: a database on each engine whose
// connection is the session's main one, amounts written as decimal text, and
// statements that must run.
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <memory>

namespace wk {

class RulesTestEnv : public DbTestEnv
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
        Orbo::connPrincipal() = conn;
    }
    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        Session::reset();
        DbTestEnv::TearDown();
    }

    void exec(const char *sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(db().execute(QString::fromUtf8(sql), params)) << sql;
    }

    // An amount from its decimal text ("10.125"), and the same as a value.
    static Money m(const char *text) { return Money::parse(QString::fromLatin1(text)).value(); }
    static QVariant mv(const char *text) { return QVariant::fromValue(m(text)); }
};

} // namespace wk
