// The queue writer on both engines, with builders of the test's own put in
// the dispatch table's place: the queue row and its enciphered record, the
// records it refuses to send, attachments, the failures that queue nothing
// and say why, and an exchange database out of reach.
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/DateText.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "FilaTesteBase.h"
#include "support/SessionTestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace wk {
namespace {

// Ends the queued record and each line of the report, so expected texts are built with it too.
const QString kCRLF = QStringLiteral("\r\n");

// Fixture for the writer's tests. A test installs a builder through constroi, fills a request with
// dados, calls Gera_Ficheiro_bln and then checks the report, the error reports gathered in relatos
// and the queue table. The builders are set through static calls on TarvoComNet, not on the
// fixture, so they outlast a test unless TearDown clears them.
class TarvoComNetFilaTest : public FilaTesteBase<SessionTestEnv>
{
protected:
    void SetUp() override
    {
        FilaTesteBase::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked about here before more is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Flattens an error report to "number|title|option" and drops the fourth argument. Title
        // and option go in through one arg call, so a percent marker inside the title is not
        // replaced by the option.
        registaRelatos([](long numero, const QString &titulo, const QString &opcao, const QString &) {
            return QStringLiteral("%1|%2|%3").arg(numero).arg(titulo, opcao);
        });
    }
    void TearDown() override
    {
        // The builders made by constroi hold a pointer to this fixture. Clearing them here keeps a
        // later test from calling into a destroyed object; an empty function takes a builder away.
        for (const QString &codigo : {QStringLiteral("1000"), QStringLiteral("9000"), QStringLiteral("5020")})
            TarvoComNet::setConstrutorTeste(codigo, {});
        FilaTesteBase::TearDown();
    }

    // A builder for `codigo` that sets the receiver and gives a one-line
    // record, laying sender and receiver out as the builders do; counts its
    // calls and keeps the description the writer handed it.
    void constroi(const QString &codigo, const QString &receptor, const QString &corpo)
    {
        // Receiver and body are captured by value because the lambda runs long after constroi has
        // returned. The sender is not set by dados: the writer has filled it in by the time the
        // builder runs.
        TarvoComNet::setConstrutorTeste(codigo, [this, receptor, corpo](TarvoComNet &, TarvoComNet::DadosFicheiro &d) {
            ++chamadas;
            descricao = d.strDescricao;
            d.strReceptor = receptor;
            // With "E" the text stands at the left and is filled with blanks to the width: EMP1
            // becomes EMP1 and six spaces.
            QString e = QStringLiteral("E");
            const QString emissor = TarvoComNet::FormataCampo_str(QVariant(d.strEmissor), 10, e);
            const QString destino = TarvoComNet::FormataCampo_str(QVariant(d.strReceptor), 10, e);
            // Changes the writer's data in place: "  12 " becomes "12", which is what then reaches
            // the NumDocumento column and the caller's own structure.
            d.strNumeroDOC = d.strNumeroDOC.trimmed();
            // An empty body stands for a builder that found nothing, and the null string makes the
            // writer refuse the record. Otherwise the record is code, sender, receiver and text,
            // closed by a line break.
            return corpo.isEmpty() ? QString()
                                   : d.strTipoTrans + emissor + destino + TarvoComNet::TextoRegisto_str(corpo) + kCRLF;
        });
    }

    // A request as a caller would make it, with sender, receiver and description left unset. The
    // blanks around the document number let a test see whether the builder's trimming reaches the
    // row.
    static TarvoComNet::DadosFicheiro dados(const QString &codigo)
    {
        TarvoComNet::DadosFicheiro d;
        d.strTipoTrans = codigo;
        d.strTipoDOC = QStringLiteral("FA");
        d.strNumeroDOC = QStringLiteral("  12 ");
        d.strDataDoc = QStringLiteral("01-02-2026");
        d.strAnoDoc = QStringLiteral("2026");
        d.strCodigoEntidade = QStringLiteral("CLI9");
        d.strCliFor = QStringLiteral("C");
        return d;
    }

    // Builds the expected report text. The last line gets its break as well, since the report ends
    // with one.
    static QString linhas(std::initializer_list<QString> lista)
    {
        QString texto;
        for (const QString &l : lista)
            texto += l + kCRLF;
        return texto;
    }

    // Written by the builder from constroi. GoogleTest makes a new fixture for each test, so the
    // count starts at zero every time.
    int chamadas = 0;
    QString descricao;
};

TEST_P(TarvoComNetFilaTest, OneCallQueuesOneRowWhoseContentDecipheresToTheRecordAndLeavesOtherRowsAlone)
{
    // A row the service already sent stays as it is.
    ASSERT_TRUE(tcn->db().execute(QStringLiteral("INSERT INTO FicheirosEnviar (Emissor, Tipo, Enviada, Tentativas) "
                                                 "VALUES (?, ?, ?, ?)"),
                                  {"OUTRA", "1000", "S", 3}));
    // Mixes accented letters and the euro sign, which the record keeps, with Greek letters, which
    // it does not.
    constroi(QStringLiteral("1000"), QStringLiteral("abc"), QStringLiteral("Ação € 1,000.50 Ωμέγα"));
    TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
    RelatorioExportacao relatorio;
    ASSERT_TRUE(TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio)) << relatos.join(u',').toStdString();

    EXPECT_EQ(chamadas, 1);
    // dados sets no description, so this text comes from the writer and was there before the
    // builder ran.
    EXPECT_EQ(descricao, QStringLiteral("Mensagem"));
    // The full run of stage messages, in order. The refusals and failures tested further down stop
    // partway through this list.
    EXPECT_EQ(relatorio.texto(), linhas({TarvoComNet::kAbrindoConfiguracoes, TarvoComNet::kCarregandoDados,
                                         TarvoComNet::kFimCarregamento, TarvoComNet::kLigacaoBaseDados,
                                         TarvoComNet::kProcessoConcluido}));
    EXPECT_FALSE(relatorio.vermelho());
    EXPECT_FALSE(relatorio.falhou());
    // Four characters of code, then sender and receiver in ten each: EMP1 with six blanks, abc
    // with seven. The five Greek letters come out as five question marks.
    EXPECT_EQ(relatorio.registo(), QStringLiteral("1000EMP1      abc       Ação € 1,000.50 ?????") + kCRLF);
    EXPECT_TRUE(relatos.isEmpty());

    // The row put in at the start and the one just queued.
    EXPECT_EQ(filas(), 2);
    Recordset rs;
    // Leaves out the earlier row, so the first row read is the new one.
    ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT * FROM FicheirosEnviar WHERE Emissor <> ?"), {"OUTRA"}));
    ASSERT_FALSE(rs.isEOF());
    // Columns compared as text. QString() equals any empty string, so those entries ask for a
    // column that reads as empty, not for a NULL. Data is the day of queuing, not the document's
    // date of 01-02-2026 from dados.
    const struct
    {
        const char *coluna;
        QString valor;
    } colunas[] = {
        {"Emissor", QStringLiteral("EMP1")},
        {"Contribuinte", QStringLiteral("500000000")},
        {"Receptor", QStringLiteral("abc")},
        {"Data", DateText::toStorage(QDate::currentDate())},
        {"NumDocumento", QStringLiteral("12")},
        {"Tipo", QStringLiteral("1000")},
        {"Enviada", QStringLiteral("N")},
        {"EnviadaData", QString()},
        {"EnviadaNomeFicheiro", QString()},
        {"Modulo", QStringLiteral("2")},
        {"DataEntrega", QString()},
        {"HoraEntrega", QString()},
        {"Utilizador", QStringLiteral("01")},
        {"Resposta", QStringLiteral("0")},
        {"Tentativas", QStringLiteral("0")},
        {"NomeFicheiro1", QString()},
        {"NomeFicheiro2", QString()},
    };
    for (const auto &c : colunas)
        EXPECT_EQ(rs.text(QString::fromLatin1(c.coluna)), c.valor) << c.coluna;
    // The stored content is enciphered, so it is deciphered before it is compared with the plain
    // record kept by the report.
    EXPECT_EQ(EDiv::instance().Decrypt_Novo(rs.text(QStringLiteral("Conteudo"))), relatorio.registo());
    // The moment of writing is not known beforehand, so only its presence is checked.
    EXPECT_TRUE(rs.value(QStringLiteral("DataSys")).isValid() && !rs.isNull(QStringLiteral("DataSys")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Anexo1")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Anexo2")));
    rs.close();
    ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Emissor, Enviada, Tentativas FROM FicheirosEnviar "
                                                  "WHERE Emissor = ?"),
                        {"OUTRA"}));
    // Both values in one comparison: "S" and "3" as they were inserted.
    EXPECT_EQ(rs.text(QStringLiteral("Enviada")) + rs.text(QStringLiteral("Tentativas")), QStringLiteral("S3"));
    // The caller sees its arguments as the builder left them.
    EXPECT_EQ(d.strNumeroDOC, QStringLiteral("12"));
    EXPECT_EQ(d.strReceptor, QStringLiteral("abc"));
}

TEST_P(TarvoComNetFilaTest, ARecordWithoutDataOrWithoutADistinctReceiverQueuesNothingAndTurnsTheReportRed)
{
    // Sender and receiver are compared trimmed and without regard to case, so " abc " counts as
    // ABC and is refused. Code 9000 is the exception shown here: 0000 may send to 0000.
    const struct
    {
        const char *caso;
        QString emissor;  // the company's exchange code
        QString codigo;
        QString receptor; // the builder's receiver; empty: no builder
        QString corpo;
        bool envia;
    } casos[] = {
        {"receiver equal to the sender apart from case and spaces", QStringLiteral("ABC"), QStringLiteral("1000"),
         QStringLiteral(" abc "), QStringLiteral("texto"), false},
        {"a code without a builder", QStringLiteral("EMP1"), QStringLiteral("5011"), QString(), QString(), false},
        {"a builder that finds nothing", QStringLiteral("EMP1"), QStringLiteral("1000"), QStringLiteral("CLI9"),
         QString(), false},
        {"a blank receiver", QStringLiteral("EMP1"), QStringLiteral("1000"), QStringLiteral("   "),
         QStringLiteral("texto"), false},
        {"a blank sender", QStringLiteral("  "), QStringLiteral("1000"), QStringLiteral("CLI9"),
         QStringLiteral("texto"), false},
        {"9000 from and to 0000 is sent", QStringLiteral("0000"), QStringLiteral("9000"), QStringLiteral("0000"),
         QStringLiteral("pedido"), true},
    };
    // Rows are not cleared between cases, so the expected count runs on: it stays at 0 through the
    // five refusals and becomes 1 with the last case.
    qlonglong esperadas = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        ASSERT_TRUE(tcn->aponta(company(), caso.emissor));
        // Takes away the builder a previous case left for 1000.
        TarvoComNet::setConstrutorTeste(QStringLiteral("1000"), {});
        // Only a null string means no builder. The receiver of three blanks is not null, so that
        // case still gets one and tests the writer's own check.
        if (!caso.receptor.isNull())
            constroi(caso.codigo, caso.receptor, caso.corpo);
        TarvoComNet::DadosFicheiro d = dados(caso.codigo);
        RelatorioExportacao relatorio;
        EXPECT_EQ(TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio), caso.envia);
        esperadas += caso.envia ? 1 : 0;
        EXPECT_EQ(filas(), esperadas);
        if (!caso.envia) {
            // The refusal comes after the data is loaded and before the message about the database
            // connection.
            EXPECT_EQ(relatorio.texto(), linhas({TarvoComNet::kAbrindoConfiguracoes, TarvoComNet::kCarregandoDados,
                                                 TarvoComNet::kRegistoSemDados}));
            EXPECT_TRUE(relatorio.vermelho());
        } else {
            EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kProcessoConcluido + kCRLF));
        }
        // A refused record turns the report red but is not an error; falhou is for builders that
        // throw and attachments that cannot be found.
        EXPECT_FALSE(relatorio.falhou());
    }
}

// With the configuration row gone the writer stops after its first stage. It must not touch the
// record shown by the report, which is why one is put there beforehand.
TEST_P(TarvoComNetFilaTest, WithoutTheCompanysIdentityNoBuilderRunsAndTheRecordShownStays)
{
    constroi(QStringLiteral("1000"), QStringLiteral("CLI9"), QStringLiteral("texto"));
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_Config")));
    TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
    RelatorioExportacao relatorio;
    relatorio.record(QStringLiteral("anterior"));
    EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio));
    EXPECT_EQ(relatorio.texto(), linhas({TarvoComNet::kAbrindoConfiguracoes, TarvoComNet::kConfiguracoesInvalidas}));
    EXPECT_EQ(relatorio.registo(), QStringLiteral("anterior"));
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(filas(), 0);
}

TEST_P(TarvoComNetFilaTest, AFailingBuilderQueuesNothingAndGivesItsReason)
{
    const struct
    {
        const char *caso;
        // Run inside the builder, and expected to throw. The first case puts 11 characters in a
        // field of 10, which gives error number 0; the second throws a database error whose number
        // must come through unchanged.
        std::function<void()> falha;
        long numero;
        QString descricao; // part of it
    } casos[] = {
        {"a value too long for its right-aligned field",
         [] { TarvoComNet::FormataCampo_str(QVariant(QStringLiteral("12345678901")), 10, QStringLiteral("D")); }, 0,
         QStringLiteral("12345678901")},
        {"a failing read",
         [] { throw DatabaseError(ErrorInfo(ErrorInfo::kProviderNoObject, QStringLiteral("sem tabela"))); },
         ErrorInfo::kProviderNoObject, QStringLiteral("sem tabela")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Holds the case by reference, which is good only during this pass of the loop; the next
        // pass replaces the builder and TearDown clears the last one.
        TarvoComNet::setConstrutorTeste(QStringLiteral("1000"), [&caso](TarvoComNet &, TarvoComNet::DadosFicheiro &) {
            caso.falha();
            // Gives the lambda its string return type; both cases throw before reaching it.
            return QStringLiteral("nunca");
        });
        TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
        RelatorioExportacao relatorio;
        EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio));
        EXPECT_TRUE(relatorio.falhou());
        EXPECT_EQ(relatorio.erro().number(), caso.numero);
        EXPECT_TRUE(relatorio.erro().description().contains(caso.descricao))
            << relatorio.erro().description().toStdString();
        // The loading message stays the last one: an error in the builder adds no closing line,
        // and its reason is found in erro.
        EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kCarregandoDados + kCRLF));
        EXPECT_EQ(filas(), 0);
    }
}

TEST_P(TarvoComNetFilaTest, AttachmentsGoIntoTheirOwnColumnsAndAMissingOneRefuses)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // A small file, and one past the threshold that is read in chunks.
    QByteArray pequeno("%PDF-1.4\n\x00\xff\x01", 12);
    QByteArray grande;
    // 1048576 + 32768 + 7 = 1081351 bytes, so the size is not a multiple of 16384 and a short last
    // piece must be kept too. The step of 7 runs through all 256 byte values, zero included.
    for (int i = 0; i < 1048576 + 16384 * 2 + 7; ++i)
        grande.append(char((i * 7) % 256));
    const QString caminhoPequeno = pasta.filePath(QStringLiteral("doc.pdf"));
    const QString caminhoGrande = pasta.filePath(QStringLiteral("grande.bin"));
    // Each file is closed when f leaves the loop body, so its bytes are on disk before the writer
    // reads them.
    for (const auto &[caminho, bytes] : {std::pair{caminhoPequeno, pequeno}, std::pair{caminhoGrande, grande}}) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    constroi(QStringLiteral("1000"), QStringLiteral("CLI9"), QStringLiteral("texto"));

    const struct
    {
        const char *caso;
        TarvoComNet::AnexosFicheiro anexos;
        bool envia;
        // An invalid QVariant means the column must be NULL.
        QVariant anexo1, anexo2;
    } casos[] = {
        {"first only", {caminhoPequeno, QStringLiteral("doc.pdf"), QString(), QString()}, true, pequeno, QVariant()},
        {"both", {caminhoGrande, QStringLiteral("g.bin"), caminhoPequeno, QStringLiteral("doc.pdf")}, true, grande,
         pequeno},
        {"a first that names no file", {pasta.filePath(QStringLiteral("falta.pdf")), QStringLiteral("falta.pdf"),
                                        QString(), QString()},
         false, {}, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Leaves the case's own row as the only one, so the query below needs no filter.
        ASSERT_TRUE(tcn->db().execute(QStringLiteral("DELETE FROM FicheirosEnviar")));
        TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
        RelatorioExportacao relatorio;
        EXPECT_EQ(TarvoComNet::instance().Gera_Ficheiro_bln(d, caso.anexos, &relatorio), caso.envia);
        if (!caso.envia) {
            EXPECT_EQ(filas(), 0);
            EXPECT_TRUE(relatorio.falhou());
            // Unlike a record without data, a missing attachment is an error with a number, and no
            // row is left behind.
            EXPECT_EQ(relatorio.erro().number(), ErrorInfo::kFileNotFound);
            continue;
        }
        Recordset rs;
        ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT * FROM FicheirosEnviar")));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(QStringLiteral("NomeFicheiro1")), caso.anexos.strNomeFicheiro1);
        EXPECT_EQ(rs.text(QStringLiteral("NomeFicheiro2")), caso.anexos.strNomeFicheiro2);
        // Compared byte by byte, so text conversion or a cut at a zero byte would show.
        EXPECT_EQ(rs.value(QStringLiteral("Anexo1")).toByteArray(), caso.anexo1.toByteArray());
        if (caso.anexo2.isValid())
            EXPECT_EQ(rs.value(QStringLiteral("Anexo2")).toByteArray(), caso.anexo2.toByteArray());
        else
            EXPECT_TRUE(rs.isNull(QStringLiteral("Anexo2")));
    }
}

// The session keeps the exchange connection between records; it opens it
// again when the configuration names another server, when the kept one broke
// (on PostgreSQL its server process ended), and log-off closes it.
TEST_P(TarvoComNetFilaTest, TheSessionKeepsTheExchangeConnectionBetweenRecords)
{
    constroi(QStringLiteral("1000"), QStringLiteral("abc"), QStringLiteral("texto"));
    // Sends one record and returns the writer's answer, checking on each call that the answer
    // agrees with the closing message of the report.
    const auto envia = [this] {
        TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
        RelatorioExportacao relatorio;
        const bool enviou = TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio);
        EXPECT_EQ(enviou, !relatorio.texto().isEmpty() && relatorio.texto().endsWith(
                                                               TarvoComNet::kProcessoConcluido + kCRLF));
        return enviou;
    };
    // A reference to the session's own pointer, so the checks below see each change the writer
    // makes to it.
    std::shared_ptr<Connection> &guardada = Session::instance().connTarvoComNet;

    ASSERT_TRUE(envia());
    // A copy that keeps the first connection object alive. Its address therefore cannot be used
    // again, and the later comparison with the new connection is reliable.
    const std::shared_ptr<Connection> primeira = guardada;
    ASSERT_TRUE(primeira && primeira->isOpen());
    ASSERT_TRUE(envia());
    EXPECT_EQ(guardada, primeira) << "the second record on the kept connection";

    // Another server: the kept connection is left, the new one cannot open.
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    ASSERT_TRUE(tcn->aponta(company(), isPostgres() ? QStringLiteral("127.0.0.1:1") : vazia.path(),
                            QStringLiteral("EMP1"), QStringLiteral("500000000"), QString(), QString(), QString()));
    EXPECT_FALSE(envia());
    // The failed opening leaves the session with no connection rather than with the old server's.
    EXPECT_EQ(guardada, nullptr);
    EXPECT_EQ(relatos.size(), 1);
    // Emptied so that the check after the broken connection sees only new reports.
    relatos.clear();
    ASSERT_TRUE(tcn->aponta(company()));
    ASSERT_TRUE(envia());
    ASSERT_NE(guardada, nullptr);
    EXPECT_NE(guardada, primeira);
    // Two records before the change of server and one after; the failed attempt queued nothing.
    EXPECT_EQ(filas(), 3);

    if (isPostgres()) {
        // The kept connection's server process ends: the record is still
        // written, once, and nothing is reported.
        // Ended from outside by the administering login, on a plain
        // connection of the test's own: the program learns it at its next
        // statement.
        const QVariant pid = guardada->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid.isValid());
        {
            // A connection name of its own leaves the program's connections alone. The block
            // matters: the database and query objects must be gone before removeDatabase, or Qt
            // warns that the connection is still in use.
            QSqlDatabase fim = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("fim"));
            fim.setHostName(qEnvironmentVariable("WK_TEST_PG_HOST"));
            fim.setPort(qEnvironmentVariableIntValue("WK_TEST_PG_PORT"));
            fim.setUserName(adminLogin());
            fim.setPassword(adminPassword());
            fim.setDatabaseName(QStringLiteral("postgres"));
            ASSERT_TRUE(fim.open()) << fim.lastError().text().toStdString();
            QSqlQuery q(fim);
            ASSERT_TRUE(q.prepare(QStringLiteral("SELECT pg_terminate_backend(?)")));
            q.addBindValue(pid.toInt());
            // The function answers true when the signal was sent, so the row must be fetched and
            // its value read as well.
            ASSERT_TRUE(q.exec() && q.next() && q.value(0).toBool()) << q.lastError().text().toStdString();
            q.finish();
            fim.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fim"));
        // The client side has not noticed yet, so isOpen alone cannot tell the writer that the
        // connection is dead.
        ASSERT_TRUE(guardada->isOpen());
        ASSERT_TRUE(envia());
        // Exactly one more row: the record was neither lost nor written twice.
        EXPECT_EQ(filas(), 4);
        EXPECT_TRUE(relatos.isEmpty()) << relatos.join(u',').toStdString();
    }

    Session::instance().FechaLigacoes();
    EXPECT_EQ(guardada, nullptr);
}

// Here the builder succeeds and the connection fails. The writer returns false and raises one
// error report, and once the database exists again the same request goes through.
TEST_P(TarvoComNetFilaTest, AnExchangeServerOutOfReachQueuesNothingUntilItIsReachedAgain)
{
    constroi(QStringLiteral("1000"), QStringLiteral("CLI9"), QStringLiteral("texto"));
    // A closed local port, or an embedded server's folder without the
    // database; then the company's own server before the database is made.
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    const QString fora = isPostgres() ? QStringLiteral("127.0.0.1:1") : vazia.path();
    const struct
    {
        const char *caso;
        QString servidor;
        // The exchange database is removed before the case runs, leaving a server that may answer
        // but has nothing to open.
        bool semBase;
    } casos[] = {
        {"a server out of reach", fora, false},
        {"a server without the exchange database", server(), true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case must raise exactly one report, so those of the case before are dropped.
        relatos.clear();
        if (caso.semBase)
            tcn->remove();
        ASSERT_TRUE(tcn->aponta(company(), caso.servidor, QStringLiteral("EMP1"), QStringLiteral("500000000"),
                                QString(), QString(), QString()));
        TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
        RelatorioExportacao relatorio;
        EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio));
        EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kLigacaoBaseDados + kCRLF));
        // A failed connection is told through the error report, not through the error held by
        // relatorio.
        EXPECT_FALSE(relatorio.falhou());
        ASSERT_EQ(relatos.size(), 1);
        // Only the end is compared, which leaves out the error number at the front.
        EXPECT_TRUE(
            relatos.first().endsWith(QStringLiteral("|Classe O|Abrir a Ligação à Base de Dados TarvoComNet")))
            << relatos.first().toStdString();
        // The opener made no database in passing.
        if (caso.semBase && !isPostgres()) {
            EXPECT_FALSE(QFileInfo::exists(QDir(embeddedFolder()).filePath(QStringLiteral("TarvoComNet.sqlite"))));
        }
    }

    // The last case removed the database, so it is made again before the configuration is pointed
    // back at it.
    ASSERT_TRUE(tcn->cria());
    ASSERT_TRUE(tcn->aponta(company()));
    TarvoComNet::DadosFicheiro d = dados(QStringLiteral("1000"));
    RelatorioExportacao relatorio;
    EXPECT_TRUE(TarvoComNet::instance().Gera_Ficheiro_bln(d, {}, &relatorio));
    EXPECT_EQ(filas(), 1);
}

// One exclusion row is stored, for CLI9 and FA. The function answers false for that pair and true
// where no row matches.
TEST_P(TarvoComNetFilaTest, ExclusionsOfAClientByDocumentTypeAreReadBound)
{
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO TarvoComNet_ConfigClienteTipos (Cliente, TipoMov) VALUES (?, ?)"),
        {"CLI9", "FA"}));
    // In the last two cases the quotes are plain text that matches no row, hence true. Pasted into
    // the statement they would change the condition, match the stored row and give false.
    const struct
    {
        QString cliente, tipo;
        bool troca;
    } casos[] = {
        {QStringLiteral("CLI9"), QStringLiteral("FA"), false},
        {QStringLiteral("CLI9"), QStringLiteral("NC"), true},
        {QStringLiteral("CLI8"), QStringLiteral("FA"), true},
        {QStringLiteral("' OR 1=1 --"), QStringLiteral("FA"), true},
        {QStringLiteral("CLI9"), QStringLiteral("' OR '1'='1"), true},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(TarvoComNet::VerCliente_Tipo_bln(caso.cliente, caso.tipo), caso.troca)
            << caso.cliente.toStdString() << "/" << caso.tipo.toStdString();
    // A failing read answers False.
    Orbo::connPrincipal()->close();
    // The same pair gave true above, so the false here comes from the closed connection and not
    // from an exclusion.
    EXPECT_FALSE(TarvoComNet::VerCliente_Tipo_bln(QStringLiteral("CLI8"), QStringLiteral("FA")));
}

WK_DB_ENGINES(TarvoComNetFilaTest);

} // namespace
} // namespace wk
