#pragma once

#include "support/CupsTestServer.h"

#include <gtest/gtest.h>

namespace wk {

// One private CUPS server (CupsTestServer) for a whole test program: started
// before its first test, and so before the program's first printer lookup,
// and stopped after its last. A printing test file installs it at namespace
// scope and passes its tests over when the server is not running:
//
//     CupsTestEnvironment *const impressora = CupsTestEnvironment::install();
//     ...
//     if (!impressora->running())       // in the fixture's SetUp
//         GTEST_SKIP() << impressora->whyNot();
class CupsTestEnvironment : public ::testing::Environment
{
public:
    // Adds the environment to the test program (once: a second call gives
    // the same one).
    static CupsTestEnvironment *install();

    void SetUp() override;
    void TearDown() override;

    bool running() const { return m_running; }
    // Why the server is not running: cupsd missing, or the failure.
    std::string whyNot() const;

    CupsTestServer cups;

private:
    bool m_running = false;
};

} // namespace wk
