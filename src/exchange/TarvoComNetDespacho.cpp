// The builder of each transaction code, the one table the queue writer calls
// them through.
#include "exchange/TarvoComNet.h"

namespace wk {

namespace {

QHash<QString, TarvoComNet::Construtor> &construtoresTeste()
{
    static QHash<QString, TarvoComNet::Construtor> construtores;
    return construtores;
}

} // namespace

const QHash<QString, TarvoComNet::Construtor> &TarvoComNet::Construtores()
{
    static const QHash<QString, Construtor> construtores{
        {QStringLiteral("0002"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0002_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
        {QStringLiteral("0004"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0004_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
        {QStringLiteral("5001"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_5001_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
        {QStringLiteral("5002"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_5002_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
    };
    return construtores;
}

TarvoComNet::Construtor TarvoComNet::ConstrutorDe(const QString &codigo)
{
    if (const auto teste = construtoresTeste().constFind(codigo); teste != construtoresTeste().cend())
        return teste.value();
    return Construtores().value(codigo);
}

void TarvoComNet::setConstrutorTeste(const QString &codigo, Construtor construtor)
{
    if (construtor)
        construtoresTeste().insert(codigo, std::move(construtor));
    else
        construtoresTeste().remove(codigo);
}

} // namespace wk
