/*
 * Passes failures to one process-wide handler, if installed; both report overloads end in the
 * four-argument one.
 */
#include "data/ErrorReporter.h"

namespace wk {

namespace {

ErrorReporter::Handler &handler()
{
    // Built on first use, so static initialisers elsewhere find it constructed.
    static ErrorReporter::Handler installed;
    return installed;
}

} // namespace

void ErrorReporter::install(Handler newHandler)
{
    // An empty handler is stored too, and report then does nothing.
    handler() = std::move(newHandler);
}

bool ErrorReporter::isInstalled()
{
    return static_cast<bool>(handler());
}

void ErrorReporter::report(long number, QString description, QString caption, QString option)
{
    // Copied first: the box may install another handler while it runs.
    const Handler current = handler();
    if (current)
        current(number, description, caption, option);
}

void ErrorReporter::report(const ErrorInfo &error, const QString &caption, const QString &option)
{
    report(error.number(), error.description(), caption, option);
}

} // namespace wk
