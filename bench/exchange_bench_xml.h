#pragma once

#include <QString>

#include <memory>

namespace wk {
class Connection;
}

namespace wk::bench {

// The marked tables sent as XML (9009) of exchange_bench
// (exchange_bench_xml.cpp), on the company and exchange database the bench
// makes for each engine.

// Marks the carriage rates for `cliente` on `conn`: 10,000 rows, in the
// caller's transaction; false when a row was not written.
bool marcaPortes9009(Connection &conn, const QString &cliente);
// Before the runs, on engine `engine` (0 SQLite, 1 PostgreSQL; `nome` in the
// lines printed), `conn` its company's connection and `fila` its exchange
// database with the queue empty: the sender's file for `cliente` checked
// byte for byte against the raw writer's (written in `pasta`), nothing
// queued; keeps what the engine's runs need. False when that fails (the
// message is printed).
bool confere9009(int engine, const char *nome, const std::shared_ptr<Connection> &conn, Connection &fila,
                 const QString &cliente, const QString &pasta);
// The file the sender writes for the carriage rates.
QString ficheiro9009();
// Removes the sender's file and lets the engines go.
void fecha9009();

} // namespace wk::bench
