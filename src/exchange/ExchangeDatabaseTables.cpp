#include "exchange/ExchangeDatabaseTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ExchangeDatabaseTables::tables()
{
    return {ficheirosEnviar(), ficheirosRecebe(), actividade(), clientesTCN()};
}

// One row a queued record: sender and receiver exchange codes (10 characters
// as the field formatter leaves them), the sender's taxpayer number, the day
// it was queued ("yyyy-mm-dd"), the document number, the 4-digit transaction
// code, the record enciphered as hexadecimal text (Conteudo), the service's
// sending state (Enviada "N" until sent, with its day and file name), the
// module (2: this program), the delivery day and hour, the user who queued
// it, the answer and the attempts the service counts, the service server's
// time of queuing, and up to two attached files with the names they travel
// under.
TableSpec ExchangeDatabaseTables::ficheirosEnviar()
{
    return {"FicheirosEnviar",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Emissor", 10),
                Columns::text("Contribuinte"),
                Columns::text("Receptor", 10),
                Columns::text("Data", 10),
                Columns::text("NumDocumento"),
                Columns::text("Tipo", 4),
                Columns::text("Conteudo"),
                Columns::text("Enviada", 1),
                Columns::text("EnviadaData"),
                Columns::text("EnviadaNomeFicheiro"),
                Columns::integer("Modulo"),
                Columns::text("DataEntrega"),
                Columns::text("HoraEntrega"),
                Columns::text("Utilizador", 2),
                Columns::integer("Resposta"),
                Columns::dateTime("DataSys"),
                Columns::integer("Tentativas"),
                Columns::text("NomeFicheiro1"),
                Columns::text("NomeFicheiro2"),
                Columns::blob("Anexo1"),
                Columns::blob("Anexo2"),
            },
            {
                {"IX_FicheirosEnviar_Enviada", {"Enviada"}, false},
            }};
}

// One row a record the service received for a company: its transaction code,
// sender and receiver, the record enciphered as the sender queued it, one
// attached file and its name; Processada "N" until the user confirms the
// reception, then "S" with the user and the service server's time.
TableSpec ExchangeDatabaseTables::ficheirosRecebe()
{
    ColumnSpec processada = Columns::text("Processada", 1);
    processada.defaultValue = QStringLiteral("N");
    return {"FicheirosRecebe",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo", 4),
                Columns::text("Emissor", 10),
                Columns::text("Receptor", 10),
                Columns::text("Conteudo"),
                Columns::text("NomeFicheiro1"),
                Columns::blob("Anexo1"),
                processada,
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_FicheirosRecebe_ReceptorProcessada", {"Receptor", "Processada"}, false},
            }};
}

// The service's state: Erro_Comunicacao 1 while it cannot reach the network,
// with a text describing the error.
TableSpec ExchangeDatabaseTables::actividade()
{
    return {"Actividade",
            {
                Columns::identity("NumRegisto"),
                Columns::integer("Erro_Comunicacao"),
                Columns::text("Erro_Comunicacao_Descricao"),
            },
            {}};
}

// The service's participants: one row a company exchange code, with its
// taxpayer number.
TableSpec ExchangeDatabaseTables::clientesTCN()
{
    return {"ClientesTCN",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 10),
                Columns::text("Contribuinte"),
            },
            {
                {"UX_ClientesTCN_Codigo", {"Codigo"}, true},
            }};
}

QList<DatabaseServer::TableRights> ExchangeDatabaseTables::loginRights()
{
    const QString select = QStringLiteral("SELECT");
    const QString insert = QStringLiteral("INSERT");
    const QString update = QStringLiteral("UPDATE");
    return {
        {ficheirosEnviar().name, {insert}, {}},
        {ficheirosRecebe().name,
         {select},
         {QStringLiteral("Processada"), QStringLiteral("Utilizador"), QStringLiteral("DataSys")}},
        {actividade().name, {select}, {}},
        {clientesTCN().name, {select, insert, update}, {}},
    };
}

} // namespace wk
