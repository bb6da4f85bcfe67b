// Orbo: the direct entry into a company from one command text, without the
// company-selection and login windows. The text is read here; the entry
// itself (the checks of a company choice and of the login, the main window)
// belongs to the session, which installs it.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/Session.h"

#include <QStringList>

#include <iterator>

namespace wk {

namespace {

std::function<bool()> &entradaHook()
{
    static std::function<bool()> hook;
    return hook;
}

// The command text's fields into the session; false for a blank server or
// company.
bool leComando(const QVariant &strCommand)
{
    QStringList fields;
    EDiv::StripString(strCommand.toString(), QStringLiteral("];"), fields);
    // The empty part after the last separator is no field.
    if (fields.size() > 1 && fields.constLast().isEmpty())
        fields.removeLast();

    Session &s = Session::instance();
    QString *const targets[] = {&s.strServidorSQL, &s.strCodigoEmpresa, &s.strLoginSQL, &s.strPasswordSQL,
                                &s.strTipoAutenticacao};
    for (qsizetype i = 0; i < fields.size() && i < qsizetype(std::size(targets)); ++i)
        *targets[i] = fields.at(i).mid(1, 150);
    fields.fill(QString());

    if (s.strTipoAutenticacao.trimmed().isEmpty())
        s.strTipoAutenticacao = QStringLiteral("SQL");
    return !s.strServidorSQL.trimmed().isEmpty() && !s.strCodigoEmpresa.trimmed().isEmpty();
}

} // namespace

void Orbo::setEntradaDirecta(std::function<bool()> entrar)
{
    entradaHook() = std::move(entrar);
}

bool Orbo::EntradaDirectaMenu(const QVariant &strCommand)
{
    if (!leComando(strCommand))
        return false;
    return entradaHook() ? entradaHook()() : false;
}

} // namespace wk
