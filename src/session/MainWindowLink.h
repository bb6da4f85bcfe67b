#pragma once

#include <QtCore/qnamespace.h>

#include <functional>

namespace wk {

// The session's way to the main window `WMenu`, which lives in a later area:
// the login opens it, the registration of access rights minimises and closes
// it, the login window closes it on "Fechar". The main window installs its
// operations at start-up; until then every call does nothing (IsLoaded false).
class MainWindowLink
{
public:
    struct Operations
    {
        std::function<void()> show;           // shows it, loading it first when needed
        std::function<void()> hide;
        std::function<void()> close;          // closes it: its log-off runs
        std::function<bool()> isLoaded;
        std::function<void(Qt::WindowState)> setWindowState; // loads it first when needed
    };

    static void install(Operations operations);
    static void uninstall();

    static void Show();
    static void Hide();
    static void Close();
    static bool IsLoaded();
    static void SetWindowState(Qt::WindowState state);
};

} // namespace wk
