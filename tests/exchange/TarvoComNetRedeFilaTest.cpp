// The records of 5003 to 5010 and of the exchange network through the queue
// writer, on both engines: each queued once under the receiver its builder
// set, 9000 from and to the service with the document number hidden, and
// the records without receiver or rows queued nowhere. A 9000 whose queueing
// fails keeps the requested code.
#include "common/EDiv.h"
#include "common/Session.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Recordset.h"
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Puts 5003 to 5010 and the exchange network's records through the queue writer. The head office
// code and the session's company name are set for every test, since builders may read them from
// there and not from the data handed in.
class TarvoComNetRedeFilaTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    void SetUp() override
    {
        FilaTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        executa(QStringLiteral("UPDATE TarvoComNet_Config SET CodigoSEDE = ?, Contribuinte = ?"),
                {QStringLiteral("SEDE"), QStringLiteral("501234567")});
        // Session is a single object for the whole process, so the name is kept before it is
        // replaced, for TearDown to put back.
        nome = Session::instance().strNomeEmpresa;
        Session::instance().strNomeEmpresa = QStringLiteral("Empresa X");
    }
    void TearDown() override
    {
        Session::instance().strNomeEmpresa = nome;
        FilaTesteBase::TearDown();
    }

    // Fills the same document number, text and partner code for every type, so a case states just
    // what differs: type, entity, kind and list.
    static TarvoComNet::DadosFicheiro dadosPara(const char *tipo, const QString &entidade, const QString &cliFor,
                                                const QList<QStringList> &lista = {})
    {
        TarvoComNet::DadosFicheiro dados;
        dados.strTipoTrans = QString::fromLatin1(tipo);
        dados.strNumeroDOC = QStringLiteral("123");
        dados.strTexto = QStringLiteral("Chegada");
        dados.strCodigoEntidade = entidade;
        dados.strCliFor = cliFor;
        dados.strCodigoEntidade_TCN = QStringLiteral("PARC");
        dados.lista = lista;
        return dados;
    }

    QString nome;
};

TEST_P(TarvoComNetRedeFilaTest, EachRecordIsQueuedOnceUnderTheReceiverItsBuilderSet)
{
    // The middle row has no text. 5009 writes all three rows, 54 + 2 + 3 * 187 = 617 characters,
    // and 5010 leaves that one out, 54 + 2 + 2 * 367 = 790.
    const QList<QStringList> lista = {{"P1", "Gasóleo"}, {"", "sem texto"}, {"P3", "Água"}};
    const struct
    {
        const char *tipo;
        QString cliFor;
        QString emissor;
        QString receptor;
        // The number as the queue row shows it. 9000, 9002 and 9003 are stored with ten "X" in
        // place of "123"; the other types tried keep it readable.
        QString numero;
        int comprimento;
    } casos[] = {
        {"5003", "C", "EMP1", "SEDE", "123", 254},
        {"5004", "C", "EMP1", "PARC", "123", 354},
        {"5009", "C", "EMP1", "SEDE", "123", 54 + 2 + 3 * (185 + 2)},
        {"5010", "C", "EMP1", "PARC", "123", 54 + 2 + 2 * (365 + 2)},
        {"9000", "C", "0000", "0000", "XXXXXXXXXX", 279},
        {"9002", "", "EMP1", "abc", "XXXXXXXXXX", 79 + 2 + 7},
        {"9003", "F", "EMP1", "xyz", "XXXXXXXXXX", 79 + 2 + 7},
        {"9009", "C", "EMP1", "0000", "123", 84},
        {"9012", "C", "EMP1", "0000", "123", 34 + 7},
    };
    int esperadas = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const bool fornecedor = caso.cliFor == u"F";
        // A case with an empty kind is also given CLI9. 9002 still finds its code "abc" that way,
        // so it does not need the kind to be "C".
        const QString entidade = fornecedor ? QStringLiteral("FOR1") : QStringLiteral("CLI9");
        TarvoComNet::DadosFicheiro dados = dadosPara(caso.tipo, entidade, caso.cliFor, lista);
        RelatorioExportacao relatorio;
        ASSERT_TRUE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio))
            << relatorio.texto().toStdString() << relatorio.erro().description().toStdString();
        // Rows pile up over the loop, so each record must add exactly one to the total.
        EXPECT_EQ(filas(), ++esperadas);
        EXPECT_EQ(relatorio.registo().size(), caso.comprimento);

        Recordset rs;
        // Newest row first, which is the one queued by this case.
        ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Emissor, Receptor, NumDocumento, Tipo, Conteudo "
                                                      "FROM FicheirosEnviar ORDER BY NumRegisto DESC")));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(QStringLiteral("Emissor")), caso.emissor);
        EXPECT_EQ(rs.text(QStringLiteral("Receptor")), caso.receptor);
        EXPECT_EQ(rs.text(QStringLiteral("NumDocumento")), caso.numero);
        EXPECT_EQ(rs.text(QStringLiteral("Tipo")), dados.strTipoTrans);
        EXPECT_EQ(EDiv::instance().Decrypt_Novo(rs.text(QStringLiteral("Conteudo"))), relatorio.registo());
    }
    // The 9000 above left its document number in the configuration in plain form, although its
    // queue row shows it hidden. The records queued after it have not changed it.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT CodigoTMP FROM TarvoComNet_Config")).toString(),
              QStringLiteral("123"));
}

TEST_P(TarvoComNetRedeFilaTest, RecordsWithoutReceiverOrDataAreNotQueued)
{
    const struct
    {
        const char *nome;
        const char *tipo;
        QString entidade;
        QString cliFor;
        QList<QStringList> lista;
        // Its effect lasts for the rest of the loop, since the configuration is not restored
        // between cases. The cases that change it therefore come last, and the final one
        // overwrites the empty code with its own.
        const char *antes; // a statement run first
    } casos[] = {
        {"9002 to a delegate", "9002", "DEL1", "D", {}, nullptr},
        {"9003 without an entity", "9003", " ", "F", {}, nullptr},
        {"5009 with an empty list", "5009", "CLI9", "C", {}, nullptr},
        {"5010 with an empty list", "5010", "CLI9", "C", {}, nullptr},
        {"5005 without a head office", "5005", "CLI9", "C", {}, "UPDATE TarvoComNet_Config SET CodigoSEDE = ''"},
        {"5003 to a head office that is the company", "5003", "CLI9", "C", {},
         "UPDATE TarvoComNet_Config SET CodigoSEDE = ' emp1'"},
    };
    // In the last case " emp1" counts as the company's own code "EMP1" in spite of the space and
    // the case. A record addressed to the sender itself is then reported like one without data.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.antes)
            executa(QString::fromLatin1(caso.antes));
        TarvoComNet::DadosFicheiro dados = dadosPara(caso.tipo, caso.entidade, caso.cliFor, caso.lista);
        RelatorioExportacao relatorio;
        EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio));
        EXPECT_EQ(filas(), 0);
        EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kRegistoSemDados + TarvoComNet::kFimLinha));
        EXPECT_TRUE(relatorio.vermelho());
    }
}

TEST_P(TarvoComNetRedeFilaTest, ARequestedCodeStaysWhenQueueingFails)
{
    // Without its table the insert has to fail, after the record itself has been built normally.
    ASSERT_TRUE(tcn->db().execute(QStringLiteral("DROP TABLE FicheirosEnviar")));
    TarvoComNet::DadosFicheiro dados = dadosPara("9000", QString(), QString());
    // A number other than the fixture's "123", so that the value read at the end can come just
    // from this request.
    dados.strNumeroDOC = QStringLiteral("456");
    RelatorioExportacao relatorio;
    EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio));
    // A database error is reported as a failure, unlike the records without data of the previous
    // test. The code is still stored afterwards, so failing to queue does not undo the change to
    // the configuration.
    EXPECT_TRUE(relatorio.falhou());
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT CodigoTMP FROM TarvoComNet_Config")).toString(),
              QStringLiteral("456"));
}

// Instantiates the suite for the database engines, so the dropped table is tried on both.
WK_DB_ENGINES(TarvoComNetRedeFilaTest);

} // namespace
} // namespace wk
