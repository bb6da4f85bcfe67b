/*
 * Sorts a command's arguments into values and flags by the name lists the command passes. The
 * parse stops at the first argument it cannot place but keeps what it had already read, so a
 * command calls refused() before it trusts any value.
 */
#include "app/AdminOptions.h"

#include <QTextStream>

namespace wk {

AdminOptions AdminOptions::parse(const QStringList &arguments, const QStringList &valueNames,
                                 const QStringList &flagNames)
{
    AdminOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : QString();
        if (flagNames.contains(name)) {
            options.m_flags.append(name);
        } else if (valueNames.contains(name) && i + 1 < arguments.size()) {
            // The increment steps over the value: in "--port 25" it moves from 0 to 1 and the loop
            // goes on at 2. A name given twice keeps its last value.
            options.m_values.insert(name, arguments.at(++i));
        } else {
            options.m_error = QStringLiteral("Argumento inválido: %1").arg(arg);
            return options;
        }
    }
    return options;
}

QString AdminOptions::value(const QString &name) const
{
    return m_values.value(name).trimmed();
}

bool AdminOptions::given(const QString &name) const
{
    return m_values.contains(name);
}

bool AdminOptions::has(const QString &flag) const
{
    return m_flags.contains(flag);
}

bool AdminOptions::refused(QTextStream &err) const
{
    if (m_error.isEmpty())
        return false;
    err << m_error << Qt::endl;
    return true;
}

QString AdminOptions::server() const
{
    return value(QStringLiteral("server"));
}

QString AdminOptions::login() const
{
    return value(QStringLiteral("login"));
}

QString AdminOptions::authType() const
{
    return sqlLogin() ? QStringLiteral("SQL") : QStringLiteral("WIN");
}

bool AdminOptions::sqlLogin() const
{
    // login() is trimmed, so a blank --login counts as none and authType() gives "WIN".
    return !login().isEmpty();
}

} // namespace wk
