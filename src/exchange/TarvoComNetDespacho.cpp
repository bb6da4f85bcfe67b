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
        {QStringLiteral("0005"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0005_str(d.strEmissor, d.strReceptor, d.strCodigoEntidade, d.strCliFor, d.lista); }},
        {QStringLiteral("0006"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_0006_str(d.strEmissor, d.strReceptor, d.strCodigoEntidade, d.strCliFor, d.lista); }},
        {QStringLiteral("1000"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1000_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("1001"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1001_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("1002"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1002_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("1003"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1003_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("1004"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1004_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("1005"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1005_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("1006"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_1006_str(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor); }},
        {QStringLiteral("4900"), [](TarvoComNet &t, DadosFicheiro &d) { return t.Ficheiro_4900_str(d.strEmissor, d.strReceptor, d.strTexto, d.strCodigoEntidade, d.strCliFor); }},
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
