/*
 * Checks names that are to stand unquoted in SQL text: isValid trims the name, splits it at its
 * first dot and puts each half through isPart.
 */
#include "platform/db/SqlIdentifier.h"

namespace wk {

namespace {

bool isPart(QStringView part)
{
    if (part.isEmpty() || part.front().isDigit())
        return false;
    for (const QChar c : part) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

bool SqlIdentifier::isValid(const QString &name)
{
    const QString trimmed = name.trimmed();
    const qsizetype dot = trimmed.indexOf(u'.');
    if (dot < 0)
        return isPart(trimmed);
    // A second dot stays in the right half, where isPart refuses it; "a." fails on its empty half.
    return isPart(QStringView(trimmed).left(dot)) && isPart(QStringView(trimmed).mid(dot + 1));
}

QString SqlIdentifier::checked(const QString &name)
{
    return isValid(name) ? name.trimmed() : QString();
}

ErrorInfo SqlIdentifier::refused(const QString &name)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("Nome de tabela ou coluna inválido: %1").arg(name));
}

} // namespace wk
