/*
 * Forwards main-window calls to the callbacks last installed, kept in one static struct that the
 * whole program shares. An empty callback turns its call into a no-op; installing replaces the
 * whole set, and there is no locking around it.
 */
#include "session/MainWindowLink.h"

namespace wk {

namespace {

MainWindowLink::Operations &installed()
{
    static MainWindowLink::Operations operations;
    return operations;
}

} // namespace

void MainWindowLink::install(Operations operations)
{
    installed() = std::move(operations);
}

void MainWindowLink::uninstall()
{
    installed() = Operations{};
}

void MainWindowLink::Show()
{
    if (installed().show)
        installed().show();
}

void MainWindowLink::Hide()
{
    if (installed().hide)
        installed().hide();
}

void MainWindowLink::Close()
{
    if (installed().close)
        installed().close();
}

bool MainWindowLink::IsLoaded()
{
    return installed().isLoaded && installed().isLoaded();
}

void MainWindowLink::SetWindowState(Qt::WindowState state)
{
    if (installed().setWindowState)
        installed().setWindowState(state);
}

} // namespace wk
