// The exchange database as the service keeps it, on both engines: made with
// its declared tables beside a company whose TarvoComNet_Config points at it,
// it opens through the company's settings and takes a queue row with every
// column, attachments as bytes; a received record waits unconfirmed ("N").
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace wk {
namespace {

class ExchangeDatabaseTest : public CompanyTestEnv
{
};

TEST_P(ExchangeDatabaseTest, TheCompanysSettingsOpenItAndAQueueRowKeepsEveryColumn)
{
    BaseTarvoComNetTeste tcn(server(), adminLogin(), adminPassword(), isPostgres());
    ASSERT_TRUE(tcn.cria());
    ASSERT_TRUE(tcn.aponta(company()));
    openMainConnection();

    std::shared_ptr<Connection> conn;
    ASSERT_TRUE(Orbo::Abre_Conn_TarvoComNet_bln(conn, false));
    ASSERT_TRUE(conn && conn->isOpen());

    // Bytes that are no text: every value 0 to 255, twice.
    QByteArray anexo;
    for (int i = 0; i < 512; ++i)
        anexo.append(char(i % 256));
    const QDateTime agora(QDate(2026, 3, 4), QTime(5, 6, 7));
    ASSERT_TRUE(conn->execute(
        QStringLiteral("INSERT INTO FicheirosEnviar (Emissor, Contribuinte, Receptor, Data, NumDocumento, Tipo, "
                       "Conteudo, Enviada, EnviadaData, EnviadaNomeFicheiro, Modulo, DataEntrega, HoraEntrega, "
                       "Utilizador, Resposta, DataSys, Tentativas, NomeFicheiro1, NomeFicheiro2, Anexo1) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {"EMP1", "500000000", "CLI9", "2026-03-04", "FA 1", "0002", QString(4000, u'A'), "N", "", "", 2, "", "",
         "01", 0, agora, 0, "doc.pdf", "", anexo}))
        << conn->lastError().description().toStdString();

    Recordset rs;
    ASSERT_TRUE(rs.open(*conn, QStringLiteral("SELECT * FROM FicheirosEnviar")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_GT(rs.value(QStringLiteral("NumRegisto")).toLongLong(), 0);
    EXPECT_EQ(rs.text(QStringLiteral("Emissor")), QStringLiteral("EMP1"));
    EXPECT_EQ(rs.text(QStringLiteral("Conteudo")).size(), 4000);
    EXPECT_EQ(rs.value(QStringLiteral("Modulo")).toInt(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("DataSys")).toDateTime(), agora);
    EXPECT_EQ(rs.value(QStringLiteral("Anexo1")).toByteArray(), anexo);
    EXPECT_TRUE(rs.value(QStringLiteral("Anexo2")).isNull());
    rs.close();

    ASSERT_TRUE(conn->execute(QStringLiteral("INSERT INTO FicheirosRecebe (Tipo, Emissor, Receptor) VALUES (?, ?, ?)"),
                              {"1006", "CLI9", "EMP1"}));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT Processada FROM FicheirosRecebe")).toString(), QStringLiteral("N"));
    // One participant a code.
    const QString participante = QStringLiteral("INSERT INTO ClientesTCN (Codigo, Contribuinte) VALUES (?, ?)");
    ASSERT_TRUE(conn->execute(participante, {"EMP1", "500000000"}));
    EXPECT_FALSE(conn->execute(participante, {"EMP1", "500000001"}));
    ASSERT_TRUE(conn->execute(
        QStringLiteral("INSERT INTO Actividade (Erro_Comunicacao, Erro_Comunicacao_Descricao) VALUES (?, ?)"),
        {1, "Sem rede"}));
    Orbo::Fecha_Conneccao(conn);
}

WK_DB_ENGINES(ExchangeDatabaseTest);

} // namespace
} // namespace wk
