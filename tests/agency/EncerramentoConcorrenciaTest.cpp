// Workstations closing agency documents at the same time, each a worker
// process running the program's closing against one company: one document
// closed by two gets one entry and one customer document; different documents
// get distinct numbers, each entry signed on the hash of the one below it; a
// workstation killed inside its transaction leaves no trace and the others go
// on.
#include "EncerramentoTestEnv.h"

#include "certify/Assinatura.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <vector>

namespace wk {
namespace {

// Runs each closing in a separate process, so that contention between workstations is met in the
// database and not in the memory of the test. A worker is started with trabalhador and its outcome
// read with termina. The killed worker is the exception, because termina demands a normal exit.
class EncerramentoConcorrenciaTest : public EncerramentoTestEnv
{
protected:
    // Returns once the worker has started and been given its password, without waiting for the
    // closing, so calls in a row leave several workers running together. The caller owns the
    // process and must keep the pointer until the result is read: destroying a QProcess kills a
    // child that is still running.
    std::unique_ptr<QProcess> trabalhador(const QString &navio, const QString &numero, bool pausa = false)
    {
        // The child gets a copy of this process's environment with the settings root of this test
        // added, so both sides are pointed at the same settings folder.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("WK_SETTINGS_ROOT"), SettingsStore::rootFolder());
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        // The arguments are positional: server, database, login, customer, ship and proposed
        // number, with the optional pause word last. A change of order here must be matched in the
        // worker.
        QStringList argumentos{server(), ServerCatalog::companyDatabaseName(code()), adminLogin(),
                               QString::fromLatin1(kCliente), navio, numero};
        if (pausa)
            argumentos << QStringLiteral("pausa");
        p->start(QStringLiteral(WK_CLOSING_WORKER), argumentos);
        EXPECT_TRUE(p->waitForStarted());
        // The password goes through standard input as one line, which keeps it out of the argument
        // list. Closing the channel afterwards gives the worker an end of input.
        p->write(adminPassword().toUtf8() + '\n');
        p->closeWriteChannel();
        return p;
    }

    // Waits for the worker; its last output line.
    static QString termina(QProcess &p, int *codigo)
    {
        EXPECT_TRUE(p.waitForFinished(180000));
        // A killed or crashed process reports CrashExit, which is kept apart here from a closing
        // that ended in order with a nonzero code.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        *codigo = p.exitCode();
        const QString saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        // Only code 1 fails here, showing the worker's error output. Other codes are left to the
        // caller: 3, for instance, is what the loser of a race over one document returns.
        if (*codigo == 1)
            ADD_FAILURE() << p.readAllStandardError().toStdString();
        // The output was trimmed before the split, otherwise the final line break would make the
        // last piece empty. With no output at all, split still gives one empty piece, so last()
        // has something to return.
        return saida.split(u'\n').last();
    }

    // The entries of a ledger's type in 2024 by number: each signed on the
    // hash of the one numbered just below it.
    void cadeiaAssinada(const QString &tabela, const QString &total, const QString &tipo, int quantos)
    {
        Recordset rs;
        // The two ledgers name their total differently, so the column is aliased to Total and the
        // loop below reads both alike.
        ASSERT_TRUE(rs.open(principal(),
                            QStringLiteral("SELECT Numero, Data, DataSys, %1 AS Total, Hash, HashControl FROM %2 "
                                           "WHERE Tipo = ? AND Ano = '2024' ORDER BY Numero")
                                .arg(total, tabela),
                            {tipo}, Recordset::Cursor::Static));
        ASSERT_EQ(rs.recordCount(), quantos);
        QString anterior;
        // n counts the expected number from 1 without gaps: the third row must be 00000003.
        // Ordering by text works because the numbers are zero-filled to eight digits.
        for (int n = 1; !rs.isEOF(); rs.moveNext(), ++n) {
            const QString numero = rs.text(QStringLiteral("Numero"));
            SCOPED_TRACE((tabela + u' ' + numero).toStdString());
            EXPECT_EQ(numero, QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
            EXPECT_EQ(rs.toInt(QStringLiteral("HashControl")), 1);
            // The message is built while anterior still holds the hash of the row before, empty
            // for the first row. Only then does anterior take this row's hash, which is both the
            // signature to verify and the link for the next row. Swapping the two statements would
            // break the chain check.
            const QString texto = Assinatura::MensagemAssinatura(rs.text(QStringLiteral("Data")),
                                                                 rs.dateTime(QStringLiteral("DataSys")), tipo, numero,
                                                                 rs.money(QStringLiteral("Total")), anterior);
            anterior = rs.text(QStringLiteral("Hash"));
            EXPECT_TRUE(test::ChaveTeste::verifica(texto, anterior));
        }
    }
};

// Both workers get the same ship and the same proposed number, and either may win. The checks
// therefore ask for one success without saying whose.
TEST_P(EncerramentoConcorrenciaTest, TwoWorkstationsClosingOneDocumentCloseItOnce)
{
    tiposAssinados(QStringLiteral("R+"));
    auto primeiro = trabalhador(QString::fromLatin1(kNavio), QStringLiteral("00000001"));
    auto segundo = trabalhador(QString::fromLatin1(kNavio), QStringLiteral("00000001"));
    int c1 = 0, c2 = 0;
    const QString s1 = termina(*primeiro, &c1), s2 = termina(*segundo, &c2);
    EXPECT_EQ(QList<int>({c1, c2}).count(0), 1) << s1.toStdString() << "\n" << s2.toStdString();
    // Code 3 marks the worker that was refused, so its output is the one examined: s1 when c1 is
    // 3, otherwise s2.
    EXPECT_TRUE((c1 == 3 ? s1 : s2).endsWith(QStringLiteral("|0|O Documento foi alterado ou encerrado noutro posto")))
        << s1.toStdString() << "\n" << s2.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero FROM NavlorMovNavios")), QStringList{"DA|00000001"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero FROM MovCliente")), QStringList{"FA|00000001"});
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Num_MovNavio FROM NavlorMov")), QStringList{"00000001|00000001"});
}

TEST_P(EncerramentoConcorrenciaTest, EightWorkstationsClosingDifferentDocumentsNumberThemApart)
{
    constexpr int kPostos = 8;
    tiposAssinados(QStringLiteral("R+"));
    QStringList navios;
    for (int i = 1; i <= kPostos; ++i) {
        // Gives ship codes 00101 to 00108, one for each workstation.
        const QString navio = QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
        exec(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"),
             {navio, QStringLiteral("Navio %1").arg(i)});
        // Moves the open document off kNavio, which frees that ship for the one documentoAberto
        // creates below. Each pass thus hands over the document made in the pass before: 00101
        // gets the fixture's own, 00102 the one of 100.1234, and 00108 the one of 700.1234.
        exec(QStringLiteral("UPDATE NavlorMov SET Navio = ? WHERE Navio = ?"), {navio, QString::fromLatin1(kNavio)});
        exec(QStringLiteral("UPDATE NavlorMovItem SET Navio = ? WHERE Navio = ?"),
             {navio, QString::fromLatin1(kNavio)});
        documentoAberto({Money(100 * i), Money::fromRaw(1234)});
        navios << navio;
    }
    // The document made in the last pass, of 800.1234, is still on kNavio. It is removed so that
    // eight documents remain for eight workers.
    exec(QStringLiteral("DELETE FROM NavlorMovItem WHERE Navio = ?"), {QString::fromLatin1(kNavio)});
    exec(QStringLiteral("DELETE FROM NavlorMov WHERE Navio = ?"), {QString::fromLatin1(kNavio)});

    // Every dialog proposed the same first numbers.
    std::vector<std::unique_ptr<QProcess>> processos;
    for (const QString &navio : std::as_const(navios))
        processos.push_back(trabalhador(navio, QStringLiteral("00000001")));
    // Collecting in starting order does not serialise the closings, since the workers are already
    // running by now.
    for (auto &p : processos) {
        int codigo = -1;
        const QString saida = termina(*p, &codigo);
        EXPECT_EQ(codigo, 0) << saida.toStdString();
    }
    cadeiaAssinada(QStringLiteral("NavlorMovNavios"), QStringLiteral("Total"), QStringLiteral("DA"), kPostos);
    cadeiaAssinada(QStringLiteral("MovCliente"), QStringLiteral("TotalDoc"), QStringLiteral("FA"), kPostos);
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), kPostos);
    // Each header's own number must equal that of its ship-ledger entry. Closings that interleaved
    // while taking their two numbers could pair them differently, even with both ledgers free of
    // gaps.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMov WHERE Numero = Num_MovNavio AND Numero <> ''")),
              QStringList{QString::number(kPostos)});
    EXPECT_EQ(ultNumero(QStringLiteral("NavlorTipos"), QStringLiteral("DA")), QStringLiteral("00000008"));
    EXPECT_EQ(ultNumero(QStringLiteral("TabTipoMov"), QStringLiteral("FA")), QStringLiteral("00000008"));
}

TEST_P(EncerramentoConcorrenciaTest, AWorkstationKilledInsideTheTransactionLeavesNoTrace)
{
    tiposAssinados(QStringLiteral("R+"));
    const QString outro = QStringLiteral("00099");
    exec(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, 'Outro')"), {outro});
    // No condition is needed, as the fixture's document is the only one at this point. It becomes
    // the document of the worker to be killed, and kNavio is free for a second one.
    exec(QStringLiteral("UPDATE NavlorMov SET Navio = ?"), {outro});
    exec(QStringLiteral("UPDATE NavlorMovItem SET Navio = ?"), {outro});
    documentoAberto({Money(700)});

    auto parado = trabalhador(outro, QStringLiteral("00000001"), true);
    // Waiting for the worker's word fixes the order of events: it has reached the signing and
    // stopped there before the second worker is started.
    ASSERT_TRUE(parado->waitForReadyRead(60000)) << parado->readAllStandardError().toStdString();
    ASSERT_EQ(QString::fromUtf8(parado->readLine()).trimmed(), QStringLiteral("assinando"));
    // Another workstation waits at the lock while the first holds it.
    auto seguinte = trabalhador(QString::fromLatin1(kNavio), QStringLiteral("00000001"));
    // False is the wanted answer: after 1.5 seconds the second worker is still running, held back
    // by the first.
    EXPECT_FALSE(seguinte->waitForFinished(1500));
    // The killed process gets no chance to roll back, so undoing its work falls to the database
    // once the connection is lost.
    parado->kill();
    ASSERT_TRUE(parado->waitForFinished(30000));

    int codigo = -1;
    const QString saida = termina(*seguinte, &codigo);
    EXPECT_EQ(codigo, 0) << saida.toStdString();
    // Both numbers are 00000001, so the killed closing used up none.
    EXPECT_EQ(saida, QStringLiteral("encerrado|00000001|00000001|0|"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Navio, Numero FROM NavlorMov ORDER BY Navio")),
              (QStringList{"00024|00000001", "00099|"}));
    // The two lines of the abandoned document still have an empty number, like their header.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMovItem WHERE Navio = '00099'")), QStringList(2, QString()));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero FROM NavlorMovNavios")), QStringList{"DA|00000001"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero FROM MovCliente")), QStringList{"FA|00000001"});
    EXPECT_EQ(ultNumero(QStringLiteral("NavlorTipos"), QStringLiteral("DA")), QStringLiteral("00000001"));
    EXPECT_EQ(ultNumero(QStringLiteral("TabTipoMov"), QStringLiteral("FA")), QStringLiteral("00000001"));
}

WK_DB_ENGINES(EncerramentoConcorrenciaTest);

} // namespace
} // namespace wk
