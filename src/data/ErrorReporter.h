#pragma once

#include "platform/ErrorInfo.h"

#include <QString>

#include <functional>

namespace wk {

// Where the data routines report a failure: the program's error box
// (PesquisaTabelas::Erros), which lives in a later area and installs itself
// here at start-up. Until then, and in tests that install nothing, a report
// shows nothing.
//
// The arguments are those of the error box: the error number, its
// description, the window caption and the operation; the box may write the
// texts it showed back into them.
class ErrorReporter
{
public:
    using Handler = std::function<void(long number, QString &description, QString &caption, QString &option)>;

    // Installs the error box; an empty handler puts back the silent default.
    static void install(Handler handler);
    static bool isInstalled();

    static void report(long number, QString description, QString caption, QString option);
    static void report(const ErrorInfo &error, const QString &caption, const QString &option);
};

} // namespace wk
