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
