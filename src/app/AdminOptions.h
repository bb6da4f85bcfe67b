#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QTextStream;

namespace wk {

// The options of one administration command: "--name value" pairs and flags
// that take no value. Every command parses its arguments here.
class AdminOptions
{
public:
    // `arguments` are those after the command's name. A name in `flagNames`
    // is a flag; one in `valueNames` takes the argument after it. Any other
    // argument, or a value name with nothing after it, stops the parse with
    // error() "Argumento inválido: ARG".
    static AdminOptions parse(const QStringList &arguments, const QStringList &valueNames,
                              const QStringList &flagNames = {});

    // The value given to `name`, trimmed; empty when none was given.
    QString value(const QString &name) const;
    // Whether `name` was given a value, an empty one too.
    bool given(const QString &name) const;
    bool has(const QString &flag) const;
    const QString &error() const { return m_error; }
    // True, with error() written to `err`, when the arguments were refused.
    bool refused(QTextStream &err) const;

    // --server, and the administering --login (empty: the operating-system
    // account).
    QString server() const;
    QString login() const;
    // "SQL" with a --login, else "WIN".
    QString authType() const;
    bool sqlLogin() const;

private:
    QHash<QString, QString> m_values;
    QStringList m_flags;
    QString m_error;
};

} // namespace wk
