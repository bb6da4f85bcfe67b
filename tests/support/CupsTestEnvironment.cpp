/*
 * Ties a CUPS server's start and stop to the whole test program through GoogleTest's global
 * environment hooks.
 */
#include "support/CupsTestEnvironment.h"

namespace wk {

CupsTestEnvironment *CupsTestEnvironment::install()
{
    // GoogleTest owns and deletes the registered object; the static pointer keeps registration to
    // one.
    static CupsTestEnvironment *const environment =
        static_cast<CupsTestEnvironment *>(::testing::AddGlobalTestEnvironment(new CupsTestEnvironment));
    return environment;
}

void CupsTestEnvironment::SetUp()
{
    m_running = cups.start();
}

void CupsTestEnvironment::TearDown()
{
    cups.stop();
}

std::string CupsTestEnvironment::whyNot() const
{
    return cups.skipReason().toStdString() + cups.error().toStdString();
}

} // namespace wk
