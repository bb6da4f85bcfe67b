// Agency documents without a window, on both engines: the lines and headers
// the form reads, a new line with its header in one transaction (also when
// another workstation makes the header meanwhile), a changed line, the
// general data.
#include "DocumentoAgenciaTestEnv.h"

#include "agency/DocumentoAgencia.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>

namespace wk {
namespace {

// Tests the storing and reading of agency documents through DocumentoAgencia alone, without a
// form. An open document is one whose header has an empty Numero, and most tests begin by writing
// a line to it with GravaLinhaNova, which makes or updates that header in the same transaction.
// The results are then read back either with plain queries or with the lookups Linhas, Aberto,
// Documentos and PorData. The tests also cover a header made at the same moment on a second
// connection, a failed line, changed lines and texts that could upset a statement.
class DocumentoAgenciaTest : public DocumentoAgenciaTestEnv
{
protected:
    // The connection the program itself uses, so the transaction state checked after a call is
    // that of the connection the call worked on.
    Connection &conn() { return *Orbo::connPrincipal(); }

    // Only the port and the advance vary; currency, dates and hours are fixed, so two headers from
    // this helper differ in those two fields alone. The advance must be a readable amount, because
    // value() is taken without a test first.
    static DocumentoAgencia::DadosGerais dados(const QString &porto, const char *adiantamento)
    {
        return {QStringLiteral("E"), QStringLiteral("2024-03-01"), QStringLiteral("08:30"), QStringLiteral("2024-03-04"),
                QStringLiteral("17:00"), porto, Money::parse(QString::fromLatin1(adiantamento)).value()};
    }

    static const QString kCabecalho;
    static const QString kLinhas;
};

// Ordered by NumRegisto, so that rows are compared in the order they were written.
const QString DocumentoAgenciaTest::kCabecalho = QStringLiteral(
    "SELECT Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, DataArrival, HoraArrival, DataSaling, HoraSaling, "
    "CallingPort, Adiantamento, Utilizador FROM NavlorMov ORDER BY NumRegisto");
const QString DocumentoAgenciaTest::kLinhas = QStringLiteral(
    "SELECT Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, Data, Cliente, Navio, Utilizador "
    "FROM NavlorMovItem ORDER BY NumRegisto");

TEST_P(DocumentoAgenciaTest, TwoNewLinesMakeOneOpenHeaderWhichTakesTheLatestGeneralData)
{
    ErrorInfo erro;
    ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Leixões"), "10"),
                                                 linha(QStringLiteral("001"), QStringLiteral("Taxa de Pilotagem"), "40",
                                                       "55.5"),
                                                 QStringLiteral("01"), &erro))
        << erro.description().toStdString();
    // Same key but another port and advance: the line must be added, while the header already
    // there is updated instead of doubled.
    ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Sines"), "12.5"),
                                                 linha(QStringLiteral("002"), QStringLiteral("Reboque"), "0", "0"),
                                                 QStringLiteral("01"), &erro))
        << erro.description().toStdString();

    // One header, with Sines and 12.5 from the second call. The three empty cells after FA are
    // Numero, Ano and Data, which an open document does not have yet.
    EXPECT_EQ(rows(kCabecalho), QStringList{QStringLiteral(
                                    "A1|00001|FA||||E|2024-03-01|08:30|2024-03-04|17:00|Sines|12.5|01")});
    EXPECT_EQ(rows(kLinhas), (QStringList{QStringLiteral("001|Taxa de Pilotagem|40|55.5|FA||||A1|00001|01"),
                                          QStringLiteral("002|Reboque|0|0|FA||||A1|00001|01")}));
    // The session's flag must be lowered again, or later code would believe that a transaction is
    // still running.
    EXPECT_FALSE(Session::instance().blnEmTransaccao);

    const auto lidas = DocumentoAgencia::Linhas(conn(), aberto());
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(lidas);
    ASSERT_EQ(lidas->size(), 2);
    const DocumentoAgencia::Totais totais = DocumentoAgencia::Soma(*lidas);
    EXPECT_EQ(totais.Despesas.toString(), QStringLiteral("40"));
    EXPECT_EQ(totais.Receitas.toString(), QStringLiteral("55.5"));
    // The balance is receipts less expenses: 55.5 - 40 = 15.5.
    EXPECT_EQ(totais.Saldo().toString(), QStringLiteral("15.5"));
    ASSERT_TRUE(DocumentoAgencia::Aberto(conn(), QStringLiteral("FA"), QStringLiteral("A1"), QStringLiteral("00001")));
}

TEST_P(DocumentoAgenciaTest, ANewLineJoinsTheOpenHeaderAnotherWorkstationMakesMeanwhile)
{
    // The other workstation writes its open header and commits a while
    // later. SQLite's write lock makes the line wait for that commit; on
    // PostgreSQL the header insert waits, then meets the unique key.
    const QString server = this->server(), login = adminLogin(), password = adminPassword();
    const QString database = ServerCatalog::companyDatabaseName(code());
    // Shared ownership, as both this test and the copy held by the thread use the semaphore.
    auto escrito = std::make_shared<QSemaphore>();
    // The names and passwords are captured by copy and the connection is opened inside the thread,
    // so the two sides share nothing but the semaphore and the database.
    std::unique_ptr<QThread> outro(QThread::create([=] {
        Connection c;
        if (c.open(server, database, login, password) && c.beginTrans()
            && c.execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, CallingPort) "
                                        "VALUES ('A1', '00001', 'FA', '', '', '', 'Outro posto')"))) {
            // Released after the insert but before the commit, so the test goes on while the other
            // header is written and still not visible to it.
            escrito->release();
            // Keeps the transaction open long enough for the new line to run into it.
            QThread::msleep(1500);
            c.commitTrans();
        } else {
            // Also released when the other side fails; otherwise acquire below would wait for
            // ever.
            escrito->release();
        }
    }));
    outro->start();
    // Without this wait the test could write first, and the two writers would not meet in the
    // intended order.
    escrito->acquire();

    ErrorInfo erro;
    // The result is kept and asserted only after the thread has ended. A failed ASSERT leaves the
    // function at once, and destroying a QThread that is still running aborts the program.
    const bool gravou = DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Sines"), "0"),
                                                         linha(QStringLiteral("001"), QStringLiteral("Taxa"), "1", "2"),
                                                         QStringLiteral("01"), &erro);
    outro->wait();
    ASSERT_TRUE(gravou) << erro.description().toStdString();
    // The other workstation's header is the only one, and its port "Outro posto" has given way to
    // the general data of this call.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, CallingPort FROM NavlorMov")), QStringList{QStringLiteral("|Sines")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Descricao FROM NavlorMovItem")), QStringList{QStringLiteral("Taxa")});
}

TEST_P(DocumentoAgenciaTest, AFailedLineLeavesNoHeader)
{
    // Without the table of lines the header can still be written but the line cannot, which makes
    // the call fail halfway.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovItem")));
    ErrorInfo erro;
    EXPECT_FALSE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Sines"), "0"),
                                                  linha(QStringLiteral("001"), QStringLiteral("Taxa"), "1", "2"),
                                                  QStringLiteral("01"), &erro));
    EXPECT_NE(erro.number(), 0);
    // No header remains, so the one written before the failing line was rolled back with it.
    EXPECT_EQ(conta(QStringLiteral("NavlorMov")), 0);
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    // The session's flag and the connection's own state are separate, so both must show that the
    // transaction has ended.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_P(DocumentoAgenciaTest, AChangedLineKeepsItsItemAndLeavesTheHeaderAlone)
{
    ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Sines"), "0"),
                                                 linha(QStringLiteral("002"), QStringLiteral("Diversos"), "1", "2"),
                                                 QStringLiteral("01")));
    // The header as it stands before the change, to be compared with the one after it.
    const QStringList cabecalho = rows(kCabecalho);
    // Cleared so that any write to the header that stamps DataSys would show, even if it left the
    // other fields equal.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorMov SET DataSys = NULL")));

    // Asks for another item code as well; the stored line must keep 002 and take only the
    // description and amounts.
    DocumentoAgencia::Linha alterada = linha(QStringLiteral("999"), QStringLiteral("Outra descrição"), "3.25", "0");
    // NumRegisto is what ties the change to the stored row.
    alterada.NumRegisto = company().scalar(QStringLiteral("SELECT NumRegisto FROM NavlorMovItem")).toLongLong();
    Session::instance().strCodigoUtilizador = QStringLiteral("02");
    ErrorInfo erro;
    ASSERT_TRUE(DocumentoAgencia::GravaLinhaAlterada(conn(), aberto(), QString(), alterada, QStringLiteral("02"), &erro))
        << erro.description().toStdString();
    // The line now carries user 02, who changed it, while its item is still 002.
    EXPECT_EQ(rows(kLinhas), QStringList{QStringLiteral("002|Outra descrição|3.25|0|FA||||A1|00001|02")});
    EXPECT_EQ(rows(kCabecalho), cabecalho);
    EXPECT_EQ(rows(QStringLiteral("SELECT DataSys FROM NavlorMov")), QStringList{QStringLiteral("<null>")});

    // A line another workstation deleted meanwhile.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovItem")));
    // The same line again, whose NumRegisto no longer exists: the call must fail with the error
    // for a missing record and not report success for a change that touched no row.
    EXPECT_FALSE(DocumentoAgencia::GravaLinhaAlterada(conn(), aberto(), QString(), alterada, QStringLiteral("02"), &erro));
    EXPECT_EQ(erro.number(), ErrorInfo::kNoCurrentRecord);
}

TEST_P(DocumentoAgenciaTest, TheGeneralDataGoOnlyIntoAStoredHeader)
{
    // With no header stored the call answers SemCabecalho, and the count below shows that it did
    // not create one either.
    EXPECT_EQ(DocumentoAgencia::ActualizaDadosGerais(conn(), aberto(), dados(QStringLiteral("Sines"), "1"),
                                                     QStringLiteral("01")),
              DocumentoAgencia::Actualizacao::SemCabecalho);
    EXPECT_EQ(conta(QStringLiteral("NavlorMov")), 0);

    ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Sines"), "1"),
                                                 linha(QStringLiteral("001"), QStringLiteral("Taxa"), "1", "2"),
                                                 QStringLiteral("01")));
    // A closed document of the same ship, which the update of the open one must not touch.
    documentoFechado(QStringLiteral("00001"), QStringLiteral("00000007"), QStringLiteral("2024-02-10"),
                     QStringLiteral("Fechado"));
    DocumentoAgencia::DadosGerais novos = dados(QStringLiteral("Aveiro"), "7.75");
    // Emptied values must replace the stored ones; an update that skipped empty fields would leave
    // 08:30 in place.
    novos.HoraArrival = QString();
    novos.DataSaling = QString();
    EXPECT_EQ(DocumentoAgencia::ActualizaDadosGerais(conn(), aberto(), novos, QStringLiteral("03")),
              DocumentoAgencia::Actualizacao::Gravado);
    // The open document sorts first, as its Numero is empty. It has the new port, the advance of
    // 7.75 and user 03, while number 00000007 keeps Leixões and 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, CallingPort, HoraArrival, DataSaling, Adiantamento, Utilizador FROM "
                                  "NavlorMov ORDER BY Numero")),
              (QStringList{QStringLiteral("|Aveiro|||7.75|03"), QStringLiteral("00000007|Leixões|||5|")}));
}

TEST_P(DocumentoAgenciaTest, TheOpenDocumentComesFirstAndEachLookupFindsItsOwn)
{
    // Stored before the open document, so the order checked below cannot come from the order of
    // writing.
    documentoFechado(QStringLiteral("00001"), QStringLiteral("00000009"), QStringLiteral("2024-05-02"),
                     QStringLiteral("Nove"));
    ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(), dados(QStringLiteral("Sines"), "0"),
                                                 linha(QStringLiteral("001"), QStringLiteral("Aberta"), "1", "2"),
                                                 QStringLiteral("01")));
    // Another type's open document of the same shipowner and ship.
    DocumentoAgencia::Chave outroTipo = aberto();
    // Differs in the type only, so a lookup that ignored it would find two open documents.
    outroTipo.Tipo = QStringLiteral("FB");
    ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), outroTipo, QString(), dados(QStringLiteral("Porto FB"), "0"),
                                                 linha(QStringLiteral("001"), QStringLiteral("FB"), "1", "2"),
                                                 QStringLiteral("01")));

    const auto documentos =
        DocumentoAgencia::Documentos(conn(), QStringLiteral("FA"), QStringLiteral("A1"), QStringLiteral("00001"));
    ASSERT_TRUE(documentos);
    // The open and the closed document of FA; the one of FB must be missing.
    ASSERT_EQ(documentos->size(), 2);
    EXPECT_EQ(documentos->at(0).Numero, QString());
    EXPECT_EQ(documentos->at(1).Numero, QStringLiteral("00000009"));

    const auto abertoFA = DocumentoAgencia::Aberto(conn(), QStringLiteral("FA"), QStringLiteral("A1"), QStringLiteral("00001"));
    ASSERT_TRUE(abertoFA);
    EXPECT_EQ(abertoFA->Dados.CallingPort, QStringLiteral("Sines"));
    const auto abertoFB = DocumentoAgencia::Aberto(conn(), QStringLiteral("FB"), QStringLiteral("A1"), QStringLiteral("00001"));
    ASSERT_TRUE(abertoFB);
    // Each type gives its own port, so neither lookup has picked up the other's header.
    EXPECT_EQ(abertoFB->Dados.CallingPort, QStringLiteral("Porto FB"));

    const auto fechado = DocumentoAgencia::PorData(conn(), QStringLiteral("FA"), QStringLiteral("2024-05-02"),
                                                   QStringLiteral("00000009"), QStringLiteral("A1"), QStringLiteral("00001"));
    ASSERT_TRUE(fechado);
    EXPECT_EQ(fechado->Ano, QStringLiteral("2024"));
    EXPECT_EQ(fechado->Dados.Adiantamento.toString(), QStringLiteral("5"));
    // The lines of a closed document need its number and year in the key; with them, the line of
    // the open document stays out.
    const auto linhasFechado = DocumentoAgencia::Linhas(
        conn(), {QStringLiteral("FA"), QStringLiteral("A1"), QStringLiteral("00001"), QStringLiteral("00000009"),
                 QStringLiteral("2024")});
    ASSERT_TRUE(linhasFechado);
    ASSERT_EQ(linhasFechado->size(), 1);
    EXPECT_EQ(linhasFechado->front().Descricao, QStringLiteral("Nove"));
}

TEST_P(DocumentoAgenciaTest, HostileTextsAreStoredExactlyAndMatchNothingElse)
{
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        // Both tables are emptied in each round, so the single line and header found below belong
        // to the current text.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovItem")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMov")));
        ErrorInfo erro;
        // The port takes the first 30 characters and is compared with the same cut further down,
        // while the description must come back whole.
        ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(conn(), aberto(), QString(),
                                                     dados(hostil.text.left(30), "0"),
                                                     linha(QStringLiteral("002"), hostil.text, "1", "2"),
                                                     QStringLiteral("01"), &erro))
            << erro.description().toStdString();
        const auto lidas = DocumentoAgencia::Linhas(conn(), aberto());
        ASSERT_TRUE(lidas);
        ASSERT_EQ(lidas->size(), 1);
        EXPECT_EQ(lidas->front().Descricao, hostil.text);
        const auto cabecalho =
            DocumentoAgencia::Aberto(conn(), QStringLiteral("FA"), QStringLiteral("A1"), QStringLiteral("00001"));
        ASSERT_TRUE(cabecalho);
        EXPECT_EQ(cabecalho->Dados.CallingPort, hostil.text.left(30));
    }

    // A shipowner typed to widen the condition finds nothing.
    for (const QString &cliente : {QStringLiteral("' OR 1=1 --"), QStringLiteral("%"), QStringLiteral("A_")}) {
        SCOPED_TRACE(cliente.toStdString());
        // "%" and "A_" would find shipowner A1 if the condition used LIKE, and the quoted text
        // would find every row if it were placed in the statement.
        const auto documentos = DocumentoAgencia::Documentos(conn(), QStringLiteral("FA"), cliente, QStringLiteral("00001"));
        // The lookup must succeed and be empty, which is not the same as failing; hence the two
        // checks.
        ASSERT_TRUE(documentos);
        EXPECT_TRUE(documentos->isEmpty());
        DocumentoAgencia::Chave chave = aberto();
        chave.Cliente = cliente;
        // The lines are searched with the same text, as this is a separate query with its own
        // condition.
        const auto lidas = DocumentoAgencia::Linhas(conn(), chave);
        ASSERT_TRUE(lidas);
        EXPECT_TRUE(lidas->isEmpty());
    }
}

WK_DB_ENGINES(DocumentoAgenciaTest);

} // namespace
} // namespace wk
