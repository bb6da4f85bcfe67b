// The ship ledger's numbering and signed insertion, on both engines.
#include "MovNaviosTestEnv.h"

#include "certify/CadeiaAssinatura.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>

namespace wk {
namespace {

using Resultado = MovNaviosRegisto::Resultado;

// Fixture that starts from an empty ledger, with the type counters at 41 for RE (signed) and 10
// for DE (unsigned). It adds a reader for the signature columns, which the tests compare with what
// insertion should have written.
class MovNaviosRegistoTest : public MovNaviosTestEnv
{
protected:
    struct Assinatura
    {
        QString hash;
        // Starts at -1 so that an entry that was not found differs from an unsigned one, which
        // stores 0.
        int controlo = -1;
        QString nota;
        QDateTime dataSys;
    };
    // Reads the signature of the entry with this type, number and year, the three values that
    // identify it.
    Assinatura assinatura(const QString &tipo, const QString &numero, const QString &ano)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(company(),
                            QStringLiteral("SELECT Hash, HashControl, NotaCertificacao, DataSys FROM NavlorMovNavios "
                                           "WHERE Tipo = ? AND Numero = ? AND Ano = ?"),
                            {tipo, numero, ano}));
        // A failed EXPECT does not stop the function, so the guard is needed before fields are
        // read. The caller then gets the defaults.
        if (!rs.isOpen() || rs.isEOF())
            return {};
        return {rs.text(QStringLiteral("Hash")), rs.toInt(QStringLiteral("HashControl")),
                rs.text(QStringLiteral("NotaCertificacao")), rs.dateTime(QStringLiteral("DataSys"))};
    }
};

TEST_P(MovNaviosRegistoTest, ProposesTheTypesLastNumberPlusOne)
{
    // The DE counter is emptied to reach the case of a type that has never numbered anything.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorTipos SET UltNumero = '' WHERE Codigo = 'DE'")));
    struct Row
    {
        const char *name;
        QString tipo;
        QString proposto;
    };
    // The proposal is the counter plus one, padded to eight digits: 41 gives 00000042. An empty
    // counter and an unknown type both count as zero and give 00000001.
    const Row rows[] = {
        {"last number 41", QStringLiteral("RE"), QStringLiteral("00000042")},
        {"empty last number", QStringLiteral("DE"), QStringLiteral("00000001")},
        {"no such type", QStringLiteral("ZZ"), QStringLiteral("00000001")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MovNaviosRegisto::NumeroProposto(row.tipo), row.proposto);
    }
}

// Every column as the writer gave it, the effect from the type, the server's
// clock, and a signature the public key verifies, chained on the entry below.
TEST_P(MovNaviosRegistoTest, SavesASignedEntryChainedOnThePreviousOne)
{
    // Taken from the server, whose clock also stamps the entry, so a difference with the local
    // clock cannot matter. The second taken off leaves room for a stamp stored with less
    // precision.
    const QDateTime antes = Orbo::Get_DataSysServer(Orbo::connPrincipal().get()).addSecs(-1);
    ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000042"), QStringLiteral("2026-03-15"), Money(100))),
              Resultado::Gravado);
    // This entry belongs to another ship, yet it must chain on the first: the chain follows the
    // type and not the ship.
    ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000043"), QStringLiteral("2026-03-16"),
                                *Money::parse(QStringLiteral("50.25")), QStringLiteral("00002"))),
              Resultado::Gravado);
    EXPECT_EQ(rows(QStringLiteral("SELECT Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa, Descricao, Caixa, "
                                  "PagaComo, Utilizador, HashControl FROM NavlorMovNavios ORDER BY Numero")),
              (QStringList{QStringLiteral("00001|RE|00000042|2026|2026-03-15|100|R|Subtítulo|Linha 1\nLinha 2|CX|NU|01|1"),
                           QStringLiteral("00002|RE|00000043|2026|2026-03-16|50.25|R|Subtítulo|Linha 1\nLinha 2|CX|NU|01|1")}));
    // The counter started at 41 and ends on the last number saved.
    EXPECT_EQ(ultNumero(QStringLiteral("RE")), QStringLiteral("00000043"));

    const Assinatura primeira = assinatura(QStringLiteral("RE"), QStringLiteral("00000042"), QStringLiteral("2026"));
    const Assinatura segunda = assinatura(QStringLiteral("RE"), QStringLiteral("00000043"), QStringLiteral("2026"));
    EXPECT_GE(primeira.dataSys, antes);
    // The stored time stamp is part of the signed message, so the check must use the value read
    // back from the row. The first entry of the chain signs an empty previous signature.
    EXPECT_TRUE(test::ChaveTeste::verifica(
        CadeiaAssinatura::MensagemAssinatura(QStringLiteral("2026-03-15"), primeira.dataSys, QStringLiteral("RE"),
                                             QStringLiteral("00000042"), Money(100), QString()),
        primeira.hash));
    // The first entry's signature goes into the second one's message, so changing or removing the
    // first would break the check of the second.
    EXPECT_TRUE(test::ChaveTeste::verifica(
        CadeiaAssinatura::MensagemAssinatura(QStringLiteral("2026-03-16"), segunda.dataSys, QStringLiteral("RE"),
                                             QStringLiteral("00000043"), *Money::parse(QStringLiteral("50.25")),
                                             primeira.hash),
        segunda.hash));
    const QString h = primeira.hash;
    // The note opens with the characters at positions 0, 10, 20 and 30 of the signature, so that
    // must hold at least 31. Starting from a QString makes the sum join text.
    EXPECT_EQ(primeira.nota, QString(h.at(0)) + h.at(10) + h.at(20) + h.at(30)
                                 + QStringLiteral("-Processado por Programa Certificado nº 0000/DGCI"));
}

TEST_P(MovNaviosRegistoTest, AnUnsignedTypeSavesNoSignature)
{
    ASSERT_EQ(insere(lancamento(QStringLiteral("DE"), QStringLiteral("00000011"), QStringLiteral("2026-03-15"), Money(30))),
              Resultado::Gravado);
    const Assinatura a = assinatura(QStringLiteral("DE"), QStringLiteral("00000011"), QStringLiteral("2026"));
    EXPECT_EQ(a.hash, QString());
    // Since the default is -1, a 0 also proves that the row was found. The note below has no
    // leading characters because there is no signature to take them from.
    EXPECT_EQ(a.controlo, 0);
    EXPECT_EQ(a.nota, QStringLiteral("Processado por Programa Certificado nº 0000/DGCI"));
}

// A number below the counter fills a gap and leaves it; one above raises
// it; a number is taken once a year, and may come again in another year.
TEST_P(MovNaviosRegistoTest, NumbersFillGapsRaiseTheCounterAndAreTakenOnceAYear)
{
    struct Row
    {
        const char *name;
        QString numero;
        QString data;
        Resultado resultado;
        QString ultNumero;
    };
    // The cases build on one another and must keep this order. From counter 10, number 5 leaves it
    // at 10 and 20 raises it to 20; 5 is then refused in 2026, where the first case took it, and
    // accepted in 2025.
    const Row casos[] = {
        {"below the counter", QStringLiteral("00000005"), QStringLiteral("2026-01-10"), Resultado::Gravado,
         QStringLiteral("00000010")},
        {"above the counter", QStringLiteral("00000020"), QStringLiteral("2026-01-11"), Resultado::Gravado,
         QStringLiteral("00000020")},
        {"taken that year", QStringLiteral("00000005"), QStringLiteral("2026-02-01"), Resultado::Existente,
         QStringLiteral("00000020")},
        {"taken only in another year", QStringLiteral("00000005"), QStringLiteral("2025-12-31"), Resultado::Gravado,
         QStringLiteral("00000020")},
    };
    for (const Row &row : casos) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(insere(lancamento(QStringLiteral("DE"), row.numero, row.data, Money(10))), row.resultado);
        EXPECT_EQ(ultNumero(QStringLiteral("DE")), row.ultNumero);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Ano FROM NavlorMovNavios ORDER BY Ano, Numero")),
              (QStringList{"00000005|2025", "00000005|2026", "00000020|2026"}));
}

// The signing step's refusal saves nothing and gives its reason.
TEST_P(MovNaviosRegistoTest, ARefusedSignatureSavesNothing)
{
    ASSERT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000042"), QStringLiteral("2026-03-15"), Money(100))),
              Resultado::Gravado);
    QString nota;
    // The number is in sequence but the date, 2026-03-01, lies before the 2026-03-15 already
    // signed, so the date alone causes the refusal.
    EXPECT_EQ(insere(lancamento(QStringLiteral("RE"), QStringLiteral("00000043"), QStringLiteral("2026-03-01"), Money(5)),
                     &nota),
              Resultado::AssinaturaRecusada);
    EXPECT_EQ(nota, QStringLiteral("Existem movimentos com o Número ou Data Superior para o Tipo de Movimento RE!"));
    EXPECT_EQ(MovNaviosRegisto::MensagemAssinaturaRecusada(nota),
              QStringLiteral("Não foi possível Gerar a Assinatura.\nExistem movimentos com o Número ou Data Superior "
                             "para o Tipo de Movimento RE!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMovNavios")), QStringList{"00000042"});
    // The counter must not move either: a refused 43 leaves it at 42, and the number stays free.
    EXPECT_EQ(ultNumero(QStringLiteral("RE")), QStringLiteral("00000042"));

    // Outside a transaction nothing is signed at all.
    Connection &conn = Orbo::connPrincipalAberta();
    // Called directly, without the transaction that a signed insertion requires. Number and date
    // both follow the last entry, so nothing else can be the reason for the exception.
    EXPECT_THROW(MovNaviosRegisto::Insere(conn, lancamento(QStringLiteral("RE"), QStringLiteral("00000050"),
                                                           QStringLiteral("2026-04-01"), Money(1))),
                 AssinaturaErro);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMovNavios")), QStringList{"00000042"});
}

// Another workstation saves the same key while this one is writing: the
// key is found taken, whether before the insert or by the insert itself.
TEST_P(MovNaviosRegistoTest, AKeyAnotherWorkstationSavesMeanwhileIsTaken)
{
    // Read here so that the other thread uses plain copies and does not call the fixture. It holds
    // them by reference, so they must outlive it.
    const QString server = this->server(), login = adminLogin(), password = adminPassword();
    const QString database = ServerCatalog::companyDatabaseName(code());
    // Released once the other connection has written its row but not committed it, so the
    // insertion below starts while the key is pending.
    QSemaphore escrito;
    std::unique_ptr<QThread> outro(QThread::create([&] {
        Connection c;
        if (c.open(server, database, login, password) && c.beginTrans()
            && c.execute(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Afecta) "
                                        "VALUES ('00002', 'DE', '00000011', '2026', '2026-03-15', 'D')"))) {
            escrito.release();
            // Keeps the transaction open long enough for the insertion on this side to run into
            // the uncommitted key.
            QThread::msleep(1500);
            c.commitTrans();
        } else {
            // Released on failure too; otherwise the acquire below would wait forever instead of
            // letting the checks fail.
            escrito.release();
        }
    }));
    outro->start();
    escrito.acquire();
    EXPECT_EQ(insere(lancamento(QStringLiteral("DE"), QStringLiteral("00000011"), QStringLiteral("2026-03-15"), Money(30))),
              Resultado::Existente);
    // The thread must end before the rows are counted and before the variables it refers to go out
    // of scope.
    outro->wait();
    // Ship 00002 shows that the surviving row is the other workstation's, as the entry tried here
    // is for ship 00001.
    EXPECT_EQ(rows(QStringLiteral("SELECT Navio, Numero FROM NavlorMovNavios")), QStringList{"00002|00000011"});
    // The failed attempt must leave the counter at 10, although number 11 would have raised it.
    EXPECT_EQ(ultNumero(QStringLiteral("DE")), QStringLiteral("00000010"));
}

WK_DB_ENGINES(MovNaviosRegistoTest);

} // namespace
} // namespace wk
