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
        {QStringLiteral("0001"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0001_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
        {QStringLiteral("0003"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0003_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
        {QStringLiteral("0011"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0011_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc); }},
        {QStringLiteral("5000"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_5000_str(d.strEmissor,
            d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc, d.blnModuloVendedores); }},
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
