#pragma once

#include "support/CompanyTestEnv.h"

namespace wk {

// A company (CompanyTestEnv) with the session's main connection
// (connPrincipal) open on it, logged in as user "01". After the test, once
// the windows it let go of are gone, the main connection is closed.
//
// A fixture on it sets up what it adds after this one's SetUp, stopping
// where that one stopped:
//
//     SessionTestEnv::SetUp();
//     if (IsSkipped() || HasFatalFailure())
//         return;
class SessionTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace wk
