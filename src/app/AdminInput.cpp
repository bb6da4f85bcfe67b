/*
 * Takes passwords from the command's input, one line at a time, and gives the caller only lines
 * without control characters.
 */
#include "app/AdminInput.h"

#include "app/AdminOptions.h"

#include <QTextStream>

#include <algorithm>

namespace wk {

bool AdminInput::readPassword(QTextStream &in, const QString &which, QString &password, QTextStream &err)
{
    password = in.readLine();
    const bool control = std::any_of(password.cbegin(), password.cend(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (!control)
        return true;
    // The characters are overwritten first, because clear() alone would release the buffer with
    // the refused text still in it.
    password.fill(u' ');
    password.clear();
    err << QStringLiteral("%1 contém caracteres de controlo: só são aceites caracteres visíveis e espaços.")
               .arg(which)
        << Qt::endl;
    return false;
}

bool AdminInput::readAdminPassword(const AdminOptions &options, QTextStream &in, QString &password, QTextStream &err)
{
    password.clear();
    // No line is consumed here, so the next read starts at the input's first line.
    if (!options.sqlLogin())
        return true;
    return readPassword(in, QStringLiteral("A password do login %1").arg(options.login()), password, err);
}

} // namespace wk
