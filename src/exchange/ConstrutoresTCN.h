#pragma once

#include "exchange/FilaTCN.h"

#include <QHash>
#include <QString>

#include <functional>

namespace wk {

class TarvoComNet;

// The builder of each transaction code, the one table the queue writer
// calls them through.
class ConstrutoresTCN
{
public:
    ConstrutoresTCN() = delete;

    using Construtor = std::function<QString(TarvoComNet &, FilaTCN::DadosFicheiro &)>;
    // The builder of each transaction code, one entry a code.
    static const QHash<QString, Construtor> &Construtores();
    // The builder the writer calls for a code: a test's own (below) first,
    // else the table's; an empty function for a code without one.
    static Construtor ConstrutorDe(const QString &codigo);
    // Tests: a builder of their own for a code; an empty function removes it.
    static void setConstrutorTeste(const QString &codigo, Construtor construtor);
};

} // namespace wk
