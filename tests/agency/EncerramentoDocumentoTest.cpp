// The closing of an agency document without a window, on both engines: the
// signed ship-ledger entry, the signed customer debit document with its
// whole-header signature and cash entry, the stamped header and lines; the
// number searches of both ledgers; every stop rolling everything back.
#include "EncerramentoTestEnv.h"

#include "agency/EncerramentoDocumento.h"
#include "agency/MovClienteEncerramento.h"
#include "certify/Assinatura.h"
#include "certify/ChaveAssinatura.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Estado = EncerramentoDocumento::Estado;

// Calls Processa in the test process, so the checks can also look at the session and connection it
// used. The fixture starts with one open document of two lines, 1000 and 500.5. A successful
// closing uses that document up, so a test that closes again must first make another with
// documentoAberto, while a rolled-back closing leaves it ready for the next attempt.
class EncerramentoDocumentoTest : public EncerramentoTestEnv
{
protected:
    // Nothing of a failed closing remains: the document open, no entry, no
    // customer document, no cash entry, both last numbers as they were.
    void nadaEscrito(const QString &ultAgencia = QStringLiteral("00000000"),
                     const QString &ultGestao = QStringLiteral("00000000"), qint64 entradas = 0)
    {
        // entradas is the number of ship-ledger rows the test itself planted, which must survive
        // the rollback.
        EXPECT_EQ(contagem(QStringLiteral("NavlorMovNavios")), entradas);
        // The customer code in the condition leaves out rows planted by a test, which are inserted
        // without one, so only a document written by the closing would be found.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM MovCliente WHERE Tipo = 'FA' AND Ano = '2024' "
                                      "AND Codigo = '0000000001'")),
                  QStringList());
        EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 0);
        // One row of three empty columns reads as two bars. This proves both that the header still
        // exists and that number, year and date were not stamped.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Ano, Data FROM NavlorMov")), QStringList{QStringLiteral("||")});
        // DISTINCT folds the lines into one empty number. A stamped line would add a second value,
        // and missing lines would give an empty list.
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero FROM NavlorMovItem")), QStringList{QString()});
        EXPECT_EQ(ultNumero(QStringLiteral("NavlorTipos"), QStringLiteral("DA")), ultAgencia);
        EXPECT_EQ(ultNumero(QStringLiteral("TabTipoMov"), QStringLiteral("FA")), ultGestao);
        // The session keeps its own transaction flag beside the connection's state. Both are
        // checked, because a rollback in the database alone would leave the flag set.
        EXPECT_FALSE(Session::instance().blnEmTransaccao);
        EXPECT_FALSE(principal().inTransaction());
    }
};

// The two passes build on each other: the first closes the fixture's document as 00000001, and the
// second closes a fresh one as 00000002 in the same ledgers. Emptying the ledgers between passes
// would lose the check that an entry is signed on its predecessor's hash.
TEST_P(EncerramentoDocumentoTest, ClosesIntoSignedEntrySignedCustomerDocumentAndCashEntry)
{
    struct Caso
    {
        const char *nome;
        const char *afectaCaixa;
        // Serves both as the expected number of cash entries and as the mark of the second pass,
        // which picks the number and the previous hash. Reordering the cases would break that
        // double use.
        qint64 caixa;
    };
    for (const Caso &c : {Caso{"no cash effect", "NA", 0}, Caso{"receipt", "R+", 1}}) {
        SCOPED_TRACE(c.nome);
        if (QString::fromLatin1(c.afectaCaixa) == QStringLiteral("R+")) {
            // A fresh document after the first closing.
            documentoAberto({Money(1000), Money::fromRaw(5005000)});
        }
        tiposAssinados(QString::fromLatin1(c.afectaCaixa));
        EncerramentoDocumento::Dados d = dados();
        const QString numero = c.caixa ? QStringLiteral("00000002") : QStringLiteral("00000001");
        d.strNumeroAgencia = d.strNumeroGestao = numero;
        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
        // A failed first closing ends the test here, as the second pass relies on the entry it
        // leaves.
        ASSERT_EQ(r.estado, Estado::Encerrado) << r.lngNumeroErro << " " << r.strDescricaoErro.toStdString()
                                               << r.strNota.toStdString();
        EXPECT_EQ(r.strNumeroAgencia, numero);
        EXPECT_EQ(r.strNumeroGestao, numero);
        EXPECT_FALSE(Session::instance().blnEmTransaccao);

        // The ship-ledger entry, signed on the previous entry's hash.
        Recordset e;
        ASSERT_TRUE(e.open(principal(),
                           QStringLiteral("SELECT * FROM NavlorMovNavios WHERE Tipo = 'DA' AND Numero = ?"), {numero}));
        ASSERT_FALSE(e.isEOF());
        EXPECT_EQ(e.text(QStringLiteral("Navio")), QStringLiteral("00024"));
        EXPECT_EQ(e.text(QStringLiteral("Ano")), QStringLiteral("2024"));
        EXPECT_EQ(e.text(QStringLiteral("Data")), QStringLiteral("2024-01-15"));
        EXPECT_EQ(e.money(QStringLiteral("Total")), Money::fromRaw(15005000));
        EXPECT_EQ(e.text(QStringLiteral("Afecta")), QStringLiteral("R"));
        EXPECT_EQ(e.text(QStringLiteral("Observa")), QStringLiteral("Doc. Agência Marítima"));
        EXPECT_EQ(e.text(QStringLiteral("Caixa")), QStringLiteral("CX1"));
        EXPECT_EQ(e.text(QStringLiteral("PagaComo")), QString());
        EXPECT_EQ(e.toInt(QStringLiteral("HashControl")), 1);
        // The first entry has nothing below it and is signed on an empty hash. The second is
        // signed on the stored hash of 00000001.
        const QString anteriorNavio =
            c.caixa ? principal()
                          .scalar(QStringLiteral("SELECT Hash FROM NavlorMovNavios WHERE Numero = '00000001'"))
                          .toString()
                    : QString();
        // The message is rebuilt from the stored columns and not from the data passed in, so a
        // date, time or total changed on its way into the table would also fail the verification.
        EXPECT_TRUE(test::ChaveTeste::verifica(
            Assinatura::MensagemAssinatura(e.text(QStringLiteral("Data")), e.dateTime(QStringLiteral("DataSys")),
                                                 QStringLiteral("DA"), numero, e.money(QStringLiteral("Total")),
                                                 anteriorNavio),
            e.text(QStringLiteral("Hash"))));

        // The customer debit document, signed, with its whole-header signature.
        Recordset m;
        ASSERT_TRUE(
            m.open(principal(), QStringLiteral("SELECT * FROM MovCliente WHERE Tipo = 'FA' AND Numero = ?"), {numero}));
        ASSERT_FALSE(m.isEOF());
        // The expected values stand in the order of the column names below. Both lists must be
        // extended at the same position, since they are compared as a whole.
        const QStringList esperado{"0000000001", "Armador Atlântico, Lda", "000", "Rua do Cais, 1", "Lisboa",
                                   "1000-001", "Exmos. Senhores", "PT", "501234567", "2024-01-15", "2024", "D+", "CL",
                                   "01", "NU", "2024-02-14", "Doc. Agência Marítima", "001", "N", "E", "02", "CX1",
                                   "01"};
        QStringList lido;
        for (const char *coluna : {"Codigo", "Descricao", "CodigoMorada", "Morada", "Local", "CodPostal", "Deferencia",
                                   "Pais", "Contribuinte", "Data", "Ano", "Afecta", "Modulo", "Vendedor", "PagaComo",
                                   "DataVenc", "ObservaExt", "Armazem", "Integrou", "Cambio", "Cobrador", "Caixa",
                                   "Utilizador"})
            lido << m.text(QString::fromLatin1(coluna));
        EXPECT_EQ(lido, esperado);
        // Thirty days from 2024-01-15 give the due date 2024-02-14 in the list above: 16 days to
        // the end of January and 14 more.
        EXPECT_EQ(m.toInt(QStringLiteral("CondPag")), 30);
        // The four amounts agree here because the client's rounding leaves 1500.5 as it is. The
        // next test uses settings under which they part.
        for (const char *coluna : {"Valor1", "Valor", "TotalDoc", "SaldoDoc"})
            EXPECT_EQ(m.money(QString::fromLatin1(coluna)), Money::fromRaw(15005000)) << coluna;
        EXPECT_EQ(m.money(QStringLiteral("ValCambio")), Money(1));
        EXPECT_EQ(m.toInt(QStringLiteral("HashControl")), 1);
        const QString anteriorCliente =
            c.caixa ? principal()
                          .scalar(QStringLiteral("SELECT Hash FROM MovCliente WHERE Numero = '00000001'"))
                          .toString()
                    : QString();
        EXPECT_TRUE(test::ChaveTeste::verifica(
            Assinatura::MensagemAssinatura(m.text(QStringLiteral("Data")), m.dateTime(QStringLiteral("DataSys")),
                                           QStringLiteral("FA"), numero, m.money(QStringLiteral("TotalDoc")),
                                           anteriorCliente),
            m.text(QStringLiteral("Hash"))));
        QString tipo = QStringLiteral("FA"), num = numero, ano = QStringLiteral("2024");
        // The signature is generated again from the row's type, number and year, so this checks
        // that the stored one agrees with the saved row and not with a fixed text.
        EXPECT_EQ(m.text(QStringLiteral("Hash_Tarvo")), Assinatura::GerarHash_Tarvo_str(false, principal(), tipo, num, ano));
        m.close();
        EXPECT_TRUE(Assinatura::PodeImprimir_bln(false, QStringLiteral("FA"), numero, QStringLiteral("2024")));

        // Type NA leaves no cash entry for this number. R+ leaves one, with the whole total and
        // the payment method of the customer document.
        EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, PagaComo, Afecta, ValorTotal FROM MovCaixa WHERE Numero = '")
                       + numero + u'\''),
                  c.caixa ? QStringList{QStringLiteral("FA|%1|NU|R+|1500.5").arg(numero)} : QStringList());

        // Header and lines stamped, the header linked to the entry.
        EXPECT_EQ(rows(QStringLiteral("SELECT Data, Numero, Ano, Tipo_MovNavio, Num_MovNavio, Ano_MovNavio, Cambio, "
                                      "Valor, CambioValor, Banco, Conta FROM NavlorMov WHERE Numero = '")
                       + numero + u'\''),
                  QStringList{QStringLiteral("2024-01-15|%1|2024|DA|%1|2024|E|1500.5|1|Banco do Mar|123456789")
                                  .arg(numero)});
        // Two equal rows are expected, one for each line of the document, so a closing that
        // stamped only one line would fail.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Data, Ano FROM NavlorMovItem WHERE Numero = '") + numero + u'\''),
                  QStringList(2, QStringLiteral("%1|2024-01-15|2024").arg(numero)));
        EXPECT_EQ(ultNumero(QStringLiteral("NavlorTipos"), QStringLiteral("DA")), numero);
        EXPECT_EQ(ultNumero(QStringLiteral("TabTipoMov"), QStringLiteral("FA")), numero);
    }
    // After both passes no header may be left with an empty number.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov WHERE Numero = ''")), QStringList());
}

// Valor1 follows ArreValor and DecValor, while Valor follows ArreMerGeral and DecMerGeral;
// TotalDoc and SaldoDoc keep the exact total. With 10.75, the first case gives Valor1 10 at no
// decimals and Valor 10.8 at one. The second gives Valor1 10.8 at one decimal and Valor 10.75 at
// two.
TEST_P(EncerramentoDocumentoTest, DueDateAndRoundingFollowTheClient)
{
    struct Caso
    {
        const char *nome;
        int condPag, arreValor, decValor, arreMerGeral, decMerGeral;
        const char *vencimento, *valor1, *valor;
    };
    const Caso casos[] = {
        {"30 days, truncated to units", 30, 2, 0, 1, 1, "2024-02-14", "10", "10.8"},
        {"due at once, up to tenths", 0, 3, 1, 4, 2, "2024-01-15", "10.8", "10.75"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case without documents or entries, the fixture's own included. The query at
        // the end has no condition and expects a single customer document.
        exec(QStringLiteral("DELETE FROM NavlorMovItem"));
        exec(QStringLiteral("DELETE FROM NavlorMov"));
        exec(QStringLiteral("DELETE FROM MovCliente"));
        exec(QStringLiteral("DELETE FROM NavlorMovNavios"));
        documentoAberto({Money::fromRaw(107500)});
        exec(QStringLiteral("UPDATE Clientes SET CondPag = ?, ArreValor = ?, DecValor = ?, ArreMerGeral = ?, "
                            "DecMerGeral = ?"),
             {c.condPag, c.arreValor, c.decValor, c.arreMerGeral, c.decMerGeral});
        EncerramentoDocumento::Dados d = dados();
        // The total must be that of the new line, 10.75. The closing reads the document again and
        // refuses one whose lines no longer give the total it was handed.
        d.curTotalGeral = Money::fromRaw(107500);
        ASSERT_EQ(EncerramentoDocumento::Processa(d).estado, Estado::Encerrado);
        EXPECT_EQ(rows(QStringLiteral("SELECT DataVenc, Valor1, Valor, TotalDoc, SaldoDoc FROM MovCliente")),
                  QStringList{QStringLiteral("%1|%2|%3|10.75|10.75")
                                  .arg(QString::fromLatin1(c.vencimento), QString::fromLatin1(c.valor1),
                                       QString::fromLatin1(c.valor))});
    }
}

// The number searches of both ledgers: the number in the box when free in
// the closing's year, else the type's last number plus 1, the type's last
// number never lowered.
TEST_P(EncerramentoDocumentoTest, NumberSearchesTakeTheFirstFreeNumberOfTheYear)
{
    // Names what differs between the ledgers: the table holding the last number, the type and the
    // table of entries. The same cases then run against both.
    struct Livro
    {
        const char *nome, *tabelaTipos, *tipo, *ledger;
    };
    const Livro livros[] = {{"ship ledger", "NavlorTipos", "DA", "NavlorMovNavios"},
                            {"customer documents", "TabTipoMov", "FA", "MovCliente"}};
    struct Caso
    {
        const char *nome, *ultNumero, *tomado, *anoTomado, *numeroCaixa, *usado, *ultDepois;
    };
    // In the second case 42 is taken in 2024, and the last number 41 plus 1 is 42 again, so the
    // search goes on to 43. A 42 of 2023 does not count, as numbers are free by year. Typing 10
    // under a last number of 50 uses 10 and leaves 50, whereas typing 900 over 3 raises the last
    // number to 900.
    const Caso casos[] = {
        {"free as proposed", "00000041", nullptr, nullptr, "00000042", "00000042", "00000042"},
        {"taken that year", "00000041", "00000042", "2024", "00000042", "00000043", "00000043"},
        {"taken in another year only", "00000041", "00000042", "2023", "00000042", "00000042", "00000042"},
        {"typed below the last number", "00000050", nullptr, nullptr, "00000010", "00000010", "00000050"},
        {"typed far above", "00000003", nullptr, nullptr, "00000900", "00000900", "00000900"},
    };
    for (const Livro &l : livros) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(l.nome) + ": " + c.nome);
            for (const char *tabela : {"NavlorMovItem", "NavlorMov", "MovCliente", "NavlorMovNavios"})
                exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
            // Both types go back to zero, so the ledger that is not under test starts alike in
            // each case.
            exec(QStringLiteral("UPDATE NavlorTipos SET UltNumero = '00000000'"));
            exec(QStringLiteral("UPDATE TabTipoMov SET UltNumero = '00000000'"));
            documentoAberto({Money::fromRaw(15005000)});
            const QString tabelaTipos = QString::fromLatin1(l.tabelaTipos), tipo = QString::fromLatin1(l.tipo);
            exec(QStringLiteral("UPDATE %1 SET UltNumero = ? WHERE Codigo = ?").arg(tabelaTipos),
                 {QString::fromLatin1(c.ultNumero), tipo});
            if (c.tomado) {
                const QString anoTomado = QString::fromLatin1(c.anoTomado);
                // The planted entry is dated 2 January, before the closing's 2024-01-15. A later
                // date in the same year would make the signature refuse the closing before the
                // number could be checked.
                exec(QStringLiteral("INSERT INTO %1 (Tipo, Numero, Ano, Data) VALUES (?, ?, ?, ?)")
                         .arg(QString::fromLatin1(l.ledger)),
                     {tipo, QString::fromLatin1(c.tomado), anoTomado, anoTomado + QStringLiteral("-01-02")});
            }
            EncerramentoDocumento::Dados d = dados();
            // Only the number of the ledger under test is replaced; the other keeps what dados
            // proposes.
            if (tipo == QStringLiteral("DA"))
                d.strNumeroAgencia = QString::fromLatin1(c.numeroCaixa);
            else
                d.strNumeroGestao = QString::fromLatin1(c.numeroCaixa);
            const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
            ASSERT_EQ(r.estado, Estado::Encerrado) << r.strDescricaoErro.toStdString();
            EXPECT_EQ(tipo == QStringLiteral("DA") ? r.strNumeroAgencia : r.strNumeroGestao,
                      QString::fromLatin1(c.usado));
            // The date in the condition leaves out the planted entry, which may share the year, so
            // the list holds only what the closing wrote.
            EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM %1 WHERE Ano = '2024' AND Data = '2024-01-15'")
                               .arg(QString::fromLatin1(l.ledger))),
                      QStringList{QString::fromLatin1(c.usado)});
            EXPECT_EQ(ultNumero(tabelaTipos, tipo), QString::fromLatin1(c.ultDepois));
        }
    }
}

// The last number is read as a number and not as text: 41 stored without leading zeros still
// proposes 00000042. The type code is found despite lower case and surrounding blanks, and comes
// back as DA.
TEST_P(EncerramentoDocumentoTest, ProposedNumbersAreTheTypesLastNumbersPlusOne)
{
    exec(QStringLiteral("UPDATE NavlorTipos SET UltNumero = '00000041' WHERE Codigo = 'DA'"));
    exec(QStringLiteral("UPDATE TabTipoMov SET UltNumero = '41' WHERE Codigo = 'FA'"));
    const auto agencia = EncerramentoDocumento::TipoAgencia(QStringLiteral(" da "));
    ASSERT_TRUE(agencia);
    EXPECT_EQ(agencia->Codigo, QStringLiteral("DA"));
    EXPECT_EQ(agencia->Descricao, QStringLiteral("Documentos da Agência"));
    EXPECT_EQ(agencia->Numero, QStringLiteral("00000042"));
    const auto gestao = EncerramentoDocumento::TipoGestao(QStringLiteral("FA"));
    ASSERT_TRUE(gestao);
    EXPECT_EQ(gestao->Numero, QStringLiteral("00000042"));
    // Only customer types that debit the customer: the advance type credits.
    EXPECT_FALSE(EncerramentoDocumento::TipoGestao(QStringLiteral("AD")));
    // An unknown code gives an empty result, which callers must test before using it.
    EXPECT_FALSE(EncerramentoDocumento::TipoAgencia(QStringLiteral("XX")));
}

// A hundred taken numbers in a row stop the closing with number 0, and the
// raises of the last numbers made while searching go with the rollback.
TEST_P(EncerramentoDocumentoTest, AHundredTakenNumbersRollEverythingBack)
{
    for (const char *ledger : {"NavlorMovNavios", "MovCliente"}) {
        SCOPED_TRACE(ledger);
        const QString tabela = QString::fromLatin1(ledger);
        const QString tipo = tabela == QStringLiteral("MovCliente") ? QStringLiteral("FA") : QStringLiteral("DA");
        // The hundred rows go in as one transaction, which has to be committed before Processa
        // opens its own.
        ASSERT_TRUE(principal().beginTrans());
        for (int n = 1; n <= 100; ++n)
            exec(QStringLiteral("INSERT INTO %1 (Tipo, Numero, Ano, Data) VALUES (?, ?, '2024', '2024-01-02')")
                     .arg(tabela),
                 {tipo, QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'))});
        ASSERT_TRUE(principal().commitTrans());

        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(dados());
        EXPECT_EQ(r.estado, Estado::Erro);
        EXPECT_EQ(r.lngNumeroErro, 0);
        EXPECT_EQ(r.strDescricaoErro, QString());
        // The result still names the number the search stopped at, 00000100, although nothing was
        // saved. A caller must look at the state before using the numbers.
        EXPECT_EQ(tipo == QStringLiteral("DA") ? r.strNumeroAgencia : r.strNumeroGestao, QStringLiteral("00000100"));
        if (tipo == QStringLiteral("DA")) {
            nadaEscrito(QStringLiteral("00000000"), QStringLiteral("00000000"), 100);
        } else {
            EXPECT_EQ(contagem(QStringLiteral("NavlorMovNavios")), 0);
            EXPECT_EQ(contagem(QStringLiteral("MovCliente")), 100);
            // The ship ledger had free numbers in this pass, yet its last number is back at zero
            // too: the failure of one ledger undoes the other.
            EXPECT_EQ(ultNumero(QStringLiteral("NavlorTipos"), QStringLiteral("DA")), QStringLiteral("00000000"));
            EXPECT_EQ(ultNumero(QStringLiteral("TabTipoMov"), QStringLiteral("FA")), QStringLiteral("00000000"));
            EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Ano, Data FROM NavlorMov")), QStringList{QStringLiteral("||")});
        }
        // Removes the planted rows so that the next pass meets only its own ledger full. The
        // document needs no rebuilding, since the rollback left it open.
        exec(QStringLiteral("DELETE FROM ") + tabela);
    }
}

TEST_P(EncerramentoDocumentoTest, RefusedSignatureSavesNothingAndGivesTheReason)
{
    struct Caso
    {
        const char *nome, *tabela, *tipo, *nota;
    };
    const Caso casos[] = {
        {"ship-ledger entry", "NavlorMovNavios", "DA",
         "Existem movimentos com o Número ou Data Superior para o Tipo de Movimento DA!"},
        {"customer document", "MovCliente", "FA",
         "Existem movimentos com o Número ou Data Superior para o Tipo de Movimento FA!"},
    };
    // Makes both types sign, so that each ledger can refuse in its turn.
    tiposAssinados(QStringLiteral("R+"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A later entry of the year: the chain refuses an earlier date.
        exec(QStringLiteral("INSERT INTO %1 (Tipo, Numero, Ano, Data) VALUES (?, '00000009', '2024', '2024-03-01')")
                 .arg(QString::fromLatin1(c.tabela)),
             {QString::fromLatin1(c.tipo)});
        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(dados());
        // A refusal by the chain has its own state, apart from Erro, and its reason comes in
        // strNota instead of strDescricaoErro.
        EXPECT_EQ(r.estado, Estado::AssinaturaRecusada);
        EXPECT_EQ(r.strNota, QString::fromUtf8(c.nota));
        // In the first case the planted row is in the ship ledger and counts as its one entry. In
        // the second it is in the customer ledger, and the ship ledger must be empty.
        nadaEscrito(QStringLiteral("00000000"), QStringLiteral("00000000"),
                    QString::fromLatin1(c.tabela) == QStringLiteral("NavlorMovNavios") ? 1 : 0);
        // Left in place, the ship ledger's row would refuse the second case as well, and the
        // customer document's own refusal would not be reached.
        exec(QStringLiteral("DELETE FROM %1 WHERE Numero = '00000009'").arg(QString::fromLatin1(c.tabela)));
    }
}

// A company's starting types sign: without the installation's key the closing
// stops, saves nothing and says which command installs the key.
TEST_P(EncerramentoDocumentoTest, WithoutTheSigningKeyTheClosingNamesTheCommandThatInstallsIt)
{
    QTemporaryDir semChave;
    // The path lies in a new, empty folder and the file is not created, so the setting below
    // points at a key that does not exist.
    const QString ficheiro = semChave.filePath(QStringLiteral("assinatura.chave"));
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                                        ficheiro));
    const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(dados());
    EXPECT_EQ(r.estado, Estado::Erro);
    // This stop carries an error number and a full message, unlike the stops for a changed
    // document or a missing lock row, which report 0.
    EXPECT_EQ(r.lngNumeroErro, 5);
    EXPECT_EQ(r.strDescricaoErro,
              QStringLiteral("Não existe a chave de assinatura (%1). Instale a chave de assinatura da instalação com o "
                             "comando WKelmNavlor --admin set-signing-key.")
                  .arg(ficheiro));
    nadaEscrito();
}

// The document is read again under the lock: closed or changed elsewhere
// since the dialog was filled, it is not closed a second time.
TEST_P(EncerramentoDocumentoTest, ADocumentChangedOrClosedElsewhereIsNotClosed)
{
    struct Caso
    {
        const char *nome, *sql;
        QVariantList valores;
    };
    // Each case alters the open document behind the closing's back. In the second, the first line
    // drops from 1000 to 900, so the lines give 1400.5 against the expected 1500.5.
    const Caso casos[] = {
        {"closed on another workstation", "UPDATE NavlorMov SET Numero = '00000077', Ano = '2024'", {}},
        {"a line changed", "UPDATE NavlorMovItem SET Receita = ? WHERE Codigo = '001'",
         {QVariant::fromValue(Money(900))}},
        {"the lines gone", "DELETE FROM NavlorMovItem", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString::fromLatin1(c.sql), c.valores);
        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(dados());
        EXPECT_EQ(r.estado, Estado::Erro);
        EXPECT_EQ(r.lngNumeroErro, 0);
        EXPECT_EQ(r.strDescricaoErro, QStringLiteral("O Documento foi alterado ou encerrado noutro posto"));
        EXPECT_EQ(contagem(QStringLiteral("NavlorMovNavios")), 0);
        EXPECT_EQ(contagem(QStringLiteral("MovCliente")), 0);
        EXPECT_FALSE(Session::instance().blnEmTransaccao);
        // Header and lines are thrown away whatever the case did to them and built anew, so the
        // changes do not add up. The document built after the last case is the one closed at the
        // end.
        for (const char *tabela : {"NavlorMovItem", "NavlorMov"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        documentoAberto({Money(1000), Money::fromRaw(5005000)});
    }

    // Lines that round to Total Geral as its box shows it close.
    exec(QStringLiteral("UPDATE NavlorMovItem SET Receita = ? WHERE Codigo = '002'"),
         {QVariant::fromValue(Money::fromRaw(5004951))});
    // The lines now give 1000 + 500.4951 = 1500.4951, which at two decimals is still 1500.50. The
    // comparison must therefore be made on rounded totals, or a document nobody touched could be
    // refused.
    EXPECT_EQ(EncerramentoDocumento::Processa(dados()).estado, Estado::Encerrado);
}

TEST_P(EncerramentoDocumentoTest, ALockTableWithoutItsRowStopsTheClosing)
{
    // The closing takes its lock on a row of this table. With the table empty there is nothing to
    // hold, and it must stop instead of going on without a lock.
    exec(QStringLiteral("DELETE FROM LockCli"));
    const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(dados());
    EXPECT_EQ(r.estado, Estado::Erro);
    EXPECT_EQ(r.lngNumeroErro, 0);
    nadaEscrito();
}

TEST_P(EncerramentoDocumentoTest, TheShipownersAddressAndTaxpayerRule)
{
    const std::optional<EncerramentoDocumento::Terceiro> t =
        EncerramentoDocumento::LeTerceiro(QString::fromLatin1(kCliente));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->CodigoMorada, QStringLiteral("000"));
    EXPECT_EQ(t->Morada, QStringLiteral("Rua do Cais, 1"));
    EXPECT_EQ(t->Contribuinte, QStringLiteral("501234567"));
    // The code is matched as a plain value. Pasted into the statement, the first text would match
    // every customer, and the percent sign would do so in a LIKE comparison; both must find
    // nobody.
    EXPECT_FALSE(EncerramentoDocumento::LeTerceiro(QStringLiteral("' OR 1=1 --")));
    EXPECT_FALSE(EncerramentoDocumento::LeTerceiro(QStringLiteral("%")));

    struct Caso
    {
        const char *nome;
        // An empty optional stands for a user without a settings row, which is a different case
        // from a row holding 0.
        std::optional<int> valor;
        bool obrigatorio;
    };
    // The taxpayer number is required unless the user's row says 1, so a missing row counts as the
    // strict setting.
    for (const Caso &c : {Caso{"no row", std::nullopt, true}, Caso{"0", 0, true}, Caso{"1", 1, false}}) {
        SCOPED_TRACE(c.nome);
        // Clears the row left by the previous case, so the user has at most one.
        exec(QStringLiteral("DELETE FROM UtilConfGeral WHERE Utilizador = '07'"));
        if (c.valor)
            exec(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, LancaSemContribuinte) VALUES ('07', ?)"),
                 {*c.valor});
        EXPECT_EQ(EncerramentoDocumento::ContribuinteObrigatorio(QStringLiteral("07")), c.obrigatorio);
    }

    // A valid number is a whole number above zero, with or without leading zeros: 15 passes as
    // well as 00000001. Blank text, letters, eight zeros and a negative number are refused.
    for (const auto &[texto, valido] :
         {std::pair{"", false}, std::pair{"   ", false}, std::pair{"00000000", false}, std::pair{"abc", false},
          std::pair{"-5", false}, std::pair{"00000001", true}, std::pair{"15", true}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(EncerramentoDocumento::NumeroValido(QString::fromLatin1(texto)), valido);
    }
}

TEST_P(EncerramentoDocumentoTest, HostileBankAndAccountAreStoredExactly)
{
    // Goes up with each text because the ledgers are not emptied between closings, so every one
    // needs a number of its own.
    int numero = 0;
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.left(20).toStdString());
        // Only the closed document is removed. Its ledger entries stay, and the next closing is
        // numbered and signed after them.
        for (const char *tabela : {"NavlorMovItem", "NavlorMov"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        documentoAberto({Money(1000), Money::fromRaw(5005000)});
        EncerramentoDocumento::Dados d = dados();
        // The texts are cut to 35 and 15 characters before the closing and compared with the same
        // cuts afterwards, so any difference comes from how the characters were stored and not
        // from their length.
        d.strBanco = texto.left(35);
        d.strConta = texto.left(15);
        d.strNumeroAgencia = d.strNumeroGestao = QStringLiteral("%1").arg(++numero, 8, 10, QLatin1Char('0'));
        const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
        ASSERT_EQ(r.estado, Estado::Encerrado) << r.strDescricaoErro.toStdString();
        Recordset rs;
        // The row is found by the number the closing returned, and the texts are read back through
        // the recordset, so quotes or other special characters in them play no part in the query.
        ASSERT_TRUE(rs.open(principal(), QStringLiteral("SELECT Banco, Conta FROM NavlorMov WHERE Numero = ?"),
                            {r.strNumeroGestao}));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(QStringLiteral("Banco")), texto.left(35));
        EXPECT_EQ(rs.text(QStringLiteral("Conta")), texto.left(15));
    }
}

WK_DB_ENGINES(EncerramentoDocumentoTest);

} // namespace
} // namespace wk
