// Helper process of the single-instance tests: tries to take the program's
// lock in the folder given as first argument. Exits 0 when it got the lock,
// 1 when another instance holds it. With "--die-holding" it ends at once
// without releasing the lock, as a crashed instance would.
#include "platform/ProgramInfo.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    wk::SingleInstance instance(wk::ProgramInfo::fileName(), QString::fromLocal8Bit(argv[1]));
    if (!instance.tryAcquire())
        return 1;
    if (argc > 2 && std::strcmp(argv[2], "--die-holding") == 0)
        std::_Exit(0);
    return 0;
}
