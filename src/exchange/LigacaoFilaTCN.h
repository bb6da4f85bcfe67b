#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

namespace wk {

class Connection;

// The queue writer's connection to the exchange database: the one the
// session keeps between records (Orbo::Conn_TarvoComNet_Sessao).
class LigacaoFilaTCN
{
public:
    // Takes the session's connection, opening it when none is kept; false
    // when the exchange database is out of reach (the opener's report).
    bool abre();
    // Runs `instrucao` with `valores`, the value at `indiceDataSys` first set
    // to the server's clock of the connection it runs on. A kept connection
    // that fails (the server restarted meanwhile) is opened again once and
    // the row written on the fresh one; false when that opening fails. A
    // failing statement throws DatabaseError.
    bool grava(const QString &instrucao, QVariantList &valores, int indiceDataSys);
    // After a failure: the session's connection is not kept, when one was
    // taken.
    void larga();

private:
    std::shared_ptr<Connection> fila_;
    bool guardada_ = false;
};

} // namespace wk
