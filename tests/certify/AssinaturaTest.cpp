// The signature chain of customer, supplier and ship-ledger documents on both
// engines: the signed text byte for byte, the chain per type and year, the
// signature modes and notes, the sequence check, the copy types, the
// numbering lock and the transaction the signing requires, hostile codes.
#include "AssinadorFalso.h"
#include "AssinaturaTestEnv.h"
#include "certify/Assinatura.h"
#include "certify/AssinaturaErro.h"
#include "certify/AssinaturaNavlor.h"
#include "certify/CadeiaAssinatura.h"
#include "certify/ChaveAssinatura.h"
#include "data/DatabaseError.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <utility>

namespace wk {
namespace {

using test::AssinadorFalso;

// These notes are compared whole, accents included. The first also serves as the tail of a signed
// document's note; the other two stand alone.
const QString kNotaCertificado = QStringLiteral("Processado por Programa Certificado nº 0000/DGCI");
const QString kNotaAntes2011 = QStringLiteral("Processado por Computador - Art.º 7 Dec. Lei 147/2003");
const QString kNotaCopia = QStringLiteral("Cópia do documento original");

// The expected note of a signed document: the characters of the Hash at positions 0, 10, 20 and
// 30, a hyphen, and the certified-program note. That makes 4 + 1 + 48 = 53 characters. The Hash
// must have at least 31 characters; the fake signer gives 44 and the program's own 172.
QString notaAssinada(const QString &hash)
{
    return QString(hash.at(0)) + hash.at(10) + hash.at(20) + hash.at(30) + u'-' + kNotaCertificado;
}

// Needs no database, as the text is built from its arguments alone. No year is passed: the 2011
// before the slash comes from the date text.
TEST(MensagemAssinatura, FiveFieldsTheTotalNeverCut)
{
    // The hour, minute and second all have a single digit, so the expected 09:05:07 also shows the
    // zero padding.
    const QDateTime carimbo(QDate(2011, 3, 15), QTime(9, 5, 7));
    // Raw amounts count ten-thousandths: 12345000 is 1234.50. The two half cases are 1234.565 and
    // -1234.565. Rounding to even would give 1234.56 for the first, and rounding upwards would
    // give -1234.56 for the second, so the pair pins down rounding away from zero. The largest
    // total, 1000000000000.50, must come out in plain digits, with no exponent and no lost cents.
    const struct
    {
        const char *name;
        Money total;
        QString anterior;
        QString texto;
    } cases[] = {
        {"amountWithCents", Money::fromRaw(12345000), {}, QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234.50;")},
        {"noGrouping", Money::fromRaw(12345678000), {}, QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234567.80;")},
        {"negative", Money(-3), {}, QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;-3.00;")},
        {"halfAwayFromZero", Money::fromRaw(12345650), {}, QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234.57;")},
        {"negativeHalf", Money::fromRaw(-12345650), {}, QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;-1234.57;")},
        {"tenToTheTwelve", Money::fromUnits(1000000000000) + Money::fromRaw(5000), {},
         QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1000000000000.50;")},
        {"previousHash", Money(0), QStringLiteral("abc+/="), QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;0.00;abc+/=")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Assinatura::MensagemAssinatura(QStringLiteral("2011-03-15"), carimbo, QStringLiteral("FA"),
                                                 QStringLiteral("00000001"), c.total, c.anterior),
                  c.texto);
    }
}

// The tests use the inherited helpers in two ways. Where they call assina(), no transaction is
// open and the document can be found as a predecessor afterwards. Where they call gera(), the test
// itself decides whether there is a transaction, which is what the cases about refusals, modes and
// locking need.
class AssinaturaTest : public AssinaturaTestEnv
{
};

TEST_P(AssinaturaTest, TheChainOfAType)
{
    // Mode 1, so every signing below also passes the numbering and dating sequence check.
    tipoMov(QStringLiteral("FA"), 1);
    Documento primeiro;
    ASSERT_TRUE(assina(Livro::Clientes, primeiro));
    const QString texto1 = QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234.50;");
    ASSERT_EQ(AssinadorFalso::textos(), QStringList{texto1});
    EXPECT_TRUE(confere(texto1, primeiro.Hash));
    // Signing fills in the caller's document: Hash, HashControl and the note are read back from
    // the same object that was passed in.
    EXPECT_EQ(primeiro.HashControl, 1);
    EXPECT_EQ(primeiro.NotaCertificacao, notaAssinada(primeiro.Hash));
    EXPECT_EQ(primeiro.NotaCertificacao.size(), 53);

    // The next one of the type and year ends with the first one's Hash;
    // another year and another type start chains of their own.
    Documento segundo;
    segundo.numero = QStringLiteral("00000002");
    segundo.total = Money::fromRaw(12345678000);
    Documento outroAno;
    outroAno.numero = QStringLiteral("00000003");
    // Only the document date moves to 2012; the system stamp stays in 2011. The expected text
    // reads "FA 2012/00000003", so the chain's year follows the document date and not the stamp.
    outroAno.data = QStringLiteral("2012-01-02");
    tipoMov(QStringLiteral("FB"), 1);
    Documento outroTipo;
    outroTipo.tipo = QStringLiteral("FB");
    outroTipo.numero = QStringLiteral("00000007");
    // The first text was checked above; clearing the list leaves exactly the three texts of the
    // next signings, in order.
    AssinadorFalso::textos().clear();
    ASSERT_TRUE(assina(Livro::Clientes, segundo));
    ASSERT_TRUE(assina(Livro::Clientes, outroAno));
    ASSERT_TRUE(assina(Livro::Clientes, outroTipo));
    EXPECT_EQ(AssinadorFalso::textos(),
              (QStringList{QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000002;1234567.80;") + primeiro.Hash,
                           QStringLiteral("2012-01-02;2011-03-15T09:05:07;FA 2012/00000003;1234.50;"),
                           QStringLiteral("2011-03-15;2011-03-15T09:05:07;FB 2011/00000007;1234.50;")}));

    // A predecessor whose Hash is empty gives an empty last field.
    exec(QStringLiteral("UPDATE MovCliente SET Hash = '' WHERE Numero = '00000002'"));
    // The latest FA document of 2011 is now 00000002, with its Hash emptied. The text must end at
    // the semicolon: the search neither goes back to 00000001, which still has a Hash, nor takes
    // 00000003, which belongs to 2012.
    Documento terceiro;
    terceiro.numero = QStringLiteral("00000004");
    AssinadorFalso::textos().clear();
    ASSERT_TRUE(assina(Livro::Clientes, terceiro));
    EXPECT_EQ(AssinadorFalso::textos(),
              QStringList{QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000004;1234.50;")});
}

// The program's own signer: the first document of a type and year verifies
// with the public key over its own text, the next one over the text
// ending with the first one's Hash; the print check signs again identically
// and refuses a changed total.
TEST_P(AssinaturaTest, TheProgramsSignerVerifiesWithThePublicKey)
{
    usaAssinadorReal();
    tipoMov(QStringLiteral("FA"), 1);
    Documento primeiro;
    ASSERT_TRUE(assina(Livro::Clientes, primeiro));
    // Base64 writes 128 bytes as 43 groups of four characters, which is 172.
    EXPECT_EQ(primeiro.Hash.size(), 172);
    EXPECT_TRUE(confere(QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234.50;"), primeiro.Hash));
    EXPECT_EQ(primeiro.NotaCertificacao, notaAssinada(primeiro.Hash));
    EXPECT_EQ(primeiro.NotaCertificacao.size(), 53);
    Documento segundo;
    segundo.numero = QStringLiteral("00000002");
    ASSERT_TRUE(assina(Livro::Clientes, segundo));
    // The first Hash is part of the signed text, so verification of the second document fails if
    // even one character of it differs.
    EXPECT_TRUE(confere(QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000002;1234.50;") + primeiro.Hash,
                        segundo.Hash));

    ScriptedDialogHost dialogs;
    // The check signs the text again and compares, so it can pass only if the signer gives the
    // same result for the same text.
    EXPECT_TRUE(Assinatura::PodeImprimir_bln(true, QStringLiteral("FA"), QStringLiteral("00000002"),
                                             QStringLiteral("2011")));
    // One cent more, 1234.51 instead of 1234.50, is enough to change the signed text.
    exec(QStringLiteral("UPDATE MovCliente SET TotalDoc = ? WHERE Numero = '00000002'"),
         {QVariant::fromValue(Money::fromRaw(12345100))});
    dialogs.expectMessage(QStringLiteral("Não pode Imprimir este Documento porque a Assinatura não é Válida!\r\n"
                                         "Por favor contacte o seu administrador."),
                          MessageAnswer::Ok);
    EXPECT_FALSE(Assinatura::PodeImprimir_bln(true, QStringLiteral("FA"), QStringLiteral("00000002"),
                                              QStringLiteral("2011")));
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

// Mode 1 checks the numbering and dating sequence of the type and year;
// mode 2 signs without it.
TEST_P(AssinaturaTest, TheSequenceCheck)
{
    // On a refusal this text is returned in the document's note, the same field that carries the
    // certification note when signing succeeds.
    const QString recusa =
        QStringLiteral("Existem movimentos com o Número ou Data Superior para o Tipo de Movimento FA!");
    // All cases are measured against document 00000005 of 2011-03-15. An equal date passes with a
    // higher number, while a date one day earlier is refused even so. Number 00000003 is refused
    // in 2011 but passes in 2012, because each year has its own sequence.
    const struct
    {
        const char *name;
        QString numero;
        QString data;
        bool passa;
    } cases[] = {
        {"higherSameDay", QStringLiteral("00000006"), QStringLiteral("2011-03-15"), true},
        {"higherLater", QStringLiteral("00000006"), QStringLiteral("2011-04-01"), true},
        {"higherADayEarlier", QStringLiteral("00000006"), QStringLiteral("2011-03-14"), false},
        {"lowerNumber", QStringLiteral("00000003"), QStringLiteral("2011-03-15"), false},
        {"lowerNumberOtherYear", QStringLiteral("00000003"), QStringLiteral("2012-01-01"), true},
    };
    Documento existente;
    existente.numero = QStringLiteral("00000005");
    existente.Hash = QStringLiteral("H5");
    existente.HashControl = 1;
    // Stored directly with an invented Hash, without going through the signing, so it is simply
    // the row that the sequence is compared with.
    grava(Livro::Clientes, existente);

    for (int modo : {1, 2}) {
        tipoMov(QStringLiteral("FA"), modo);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (modo == 1 ? " mode 1" : " mode 2"));
            Documento doc;
            doc.numero = c.numero;
            doc.data = c.data;
            // The check itself gives the same answer in both modes; what differs is whether the
            // signing heeds it, as the branches below show.
            EXPECT_EQ(Assinatura::VerificaSequencia_bln(principal(), doc.tipo, doc.numero, doc.data), c.passa);
            AssinadorFalso::textos().clear();
            ASSERT_TRUE(principal().beginTrans());
            const bool assinou = gera(Livro::Clientes, doc);
            // Rolled back in every round, so each case meets document 00000005 alone and not what
            // an earlier case left behind.
            ASSERT_TRUE(principal().rollbackTrans());
            // A refusal comes before the signer is asked: no text is recorded, and Hash and
            // HashControl keep their empty values.
            if (modo == 1 && !c.passa) {
                EXPECT_FALSE(assinou);
                EXPECT_EQ(doc.NotaCertificacao, recusa);
                EXPECT_EQ(doc.Hash, QString());
                EXPECT_EQ(doc.HashControl, 0);
                EXPECT_TRUE(AssinadorFalso::textos().isEmpty());
            } else {
                EXPECT_TRUE(assinou);
                EXPECT_EQ(doc.HashControl, 1);
                EXPECT_EQ(AssinadorFalso::textos().size(), 1);
            }
        }
    }

    // A type of another module is not checked; the module is compared in
    // upper case.
    for (const char *modulo : {"FO", "fc"}) {
        SCOPED_TRACE(modulo);
        tipoMov(QStringLiteral("FA"), 1, QString::fromLatin1(modulo));
        // Number 00000003 on this date is the lowerNumber case refused above, so a true answer for
        // "FO" can come only from its module. "fc" gives false, because in upper case it is a
        // module that is checked.
        EXPECT_EQ(Assinatura::VerificaSequencia_bln(principal(), QStringLiteral("FA"), QStringLiteral("00000003"),
                                                    QStringLiteral("2011-03-15")),
                  QByteArray(modulo) == "FO");
    }
}

// The modes by date, the notes, and the copy types.
TEST_P(AssinaturaTest, ModesNotesAndCopies)
{
    // The date is decided first: in before2011Copy neither mode 2 nor the copy flag matters, and
    // the note is the one for earlier dates. With the extension on, a 2010 document is signed like
    // a later one. A copy type in mode 1 or 2 does call the signer, but the result is not kept:
    // Hash stays empty, HashControl stays 0 and the note says that it is a copy.
    const struct
    {
        const char *name;
        int controlo;
        int copia;
        int antes2011;
        QString data;
        bool assinada;     // the component is called
        QString nota;      // empty: the signed note
        bool comHash;
    } cases[] = {
        {"mode0", 0, 0, 0, QStringLiteral("2011-03-15"), false, kNotaCertificado, false},
        {"mode0Copy", 0, 1, 0, QStringLiteral("2011-03-15"), false, kNotaCopia, false},
        {"before2011", 1, 0, 0, QStringLiteral("2010-12-31"), false, kNotaAntes2011, false},
        {"before2011Copy", 2, 1, 0, QStringLiteral("2010-12-31"), false, kNotaAntes2011, false},
        {"before2011Extended", 1, 0, 1, QStringLiteral("2010-12-31"), true, {}, true},
        {"mode1", 1, 0, 0, QStringLiteral("2011-01-01"), true, {}, true},
        {"mode2", 2, 0, 0, QStringLiteral("2011-03-15"), true, {}, true},
        {"copyMode1", 1, 1, 0, QStringLiteral("2011-03-15"), true, kNotaCopia, false},
        {"copyMode2", 2, 1, 0, QStringLiteral("2011-03-15"), true, kNotaCopia, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tipoMov(QStringLiteral("FA"), c.controlo, QStringLiteral("CL"), c.copia);
        // Set in every round, so the one case that extends signing to earlier dates does not
        // affect those after it.
        activaAntes2011(c.antes2011);
        AssinadorFalso::textos().clear();
        Documento doc;
        doc.data = c.data;
        ASSERT_TRUE(principal().beginTrans());
        EXPECT_TRUE(gera(Livro::Clientes, doc));
        ASSERT_TRUE(principal().rollbackTrans());
        EXPECT_EQ(AssinadorFalso::textos().size(), c.assinada ? 1 : 0);
        EXPECT_EQ(doc.HashControl, c.comHash ? 1 : 0);
        EXPECT_EQ(doc.Hash.isEmpty(), !c.comHash);
        // The signed note depends on the Hash just produced, so it can be worked out only here and
        // not in the table.
        EXPECT_EQ(doc.NotaCertificacao, c.nota.isEmpty() ? notaAssinada(doc.Hash) : c.nota);
    }

    // A signer that gives nothing: false, no note, also for a copy type.
    for (int copia : {0, 1}) {
        SCOPED_TRACE(copia ? "copy" : "plain");
        tipoMov(QStringLiteral("FA"), 1, QStringLiteral("CL"), copia);
        // Three blanks count as no signature, just as an empty answer would. A copy type fails
        // too, although it would not have kept the signature.
        AssinadorFalso::respostaFixa() = QStringLiteral("   ");
        Documento doc;
        ASSERT_TRUE(principal().beginTrans());
        EXPECT_FALSE(gera(Livro::Clientes, doc));
        ASSERT_TRUE(principal().rollbackTrans());
        EXPECT_EQ(doc.NotaCertificacao, QString());
    }
}

// Signing needs the caller's transaction and the one numbering-lock row;
// an unsigned document does not.
TEST_P(AssinaturaTest, SigningNeedsATransactionAndTheLock)
{
    tipoMov(QStringLiteral("FA"), 1);
    tipoNavlor(QStringLiteral("LN"), 1);
    Documento doc;
    // No transaction has been opened at this point, and both the customer and the ship ledger
    // refuse to sign without one.
    EXPECT_THROW(gera(Livro::Clientes, doc), AssinaturaErro);
    doc.tipo = QStringLiteral("LN");
    EXPECT_THROW(gera(Livro::Navios, doc), AssinaturaErro);
    // Both calls stopped before any text reached the signer.
    EXPECT_TRUE(AssinadorFalso::textos().isEmpty());

    // In mode 0 nothing is signed, so the same call succeeds without a transaction and only sets
    // the note.
    tipoMov(QStringLiteral("FA"), 0);
    doc.tipo = QStringLiteral("FA");
    EXPECT_TRUE(gera(Livro::Clientes, doc));
    EXPECT_EQ(doc.NotaCertificacao, kNotaCertificado);

    tipoMov(QStringLiteral("FA"), 2);
    // The lock table must hold exactly one row: none and two are both refused. The rows are
    // changed before the transaction begins, so the rollback does not bring the earlier ones back.
    for (int linhas : {0, 2}) {
        SCOPED_TRACE(linhas);
        exec(QStringLiteral("DELETE FROM LockCli"));
        for (int i = 0; i < linhas; ++i)
            exec(QStringLiteral("INSERT INTO LockCli (Tmp) VALUES (0)"));
        ASSERT_TRUE(principal().beginTrans());
        EXPECT_THROW(gera(Livro::Clientes, doc), AssinaturaErro);
        ASSERT_TRUE(principal().rollbackTrans());
    }
    EXPECT_THROW(Assinatura::GerarAssinatura_bln(doc.Hash, doc.HashControl, doc.NotaCertificacao, principal(),
                                                 doc.tipo, doc.numero, doc.data, doc.dataSys, doc.total,
                                                 QStringLiteral("X")),
                 AssinaturaErro);
}

// Failures reach the caller: a key that cannot be read, a failed read.
TEST_P(AssinaturaTest, FailuresRaise)
{
    tipoMov(QStringLiteral("FA"), 2);
    Documento doc;
    ASSERT_TRUE(principal().beginTrans());
    // The setting names a key file that does not exist; the signing must raise an error instead of
    // returning false, and must do so before the signer is called.
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                                        QStringLiteral("/nao/existe/chave")));
    EXPECT_THROW(gera(Livro::Clientes, doc), AssinaturaErro);
    EXPECT_TRUE(AssinadorFalso::textos().isEmpty());
    ASSERT_TRUE(principal().rollbackTrans());

    // Dropped before the transaction begins. The supplier signing looks for its predecessor in
    // this table, and the failed read must reach the caller as a DatabaseError, not be taken for a
    // chain with no predecessor.
    exec(QStringLiteral("DROP TABLE MovFornece"));
    ASSERT_TRUE(principal().beginTrans());
    EXPECT_THROW(gera(Livro::Fornecedores, doc), DatabaseError);
    ASSERT_TRUE(principal().rollbackTrans());
}

// A supplier document reads its predecessor from MovFornece; its module
// is not sequence-checked.
TEST_P(AssinaturaTest, SupplierDocuments)
{
    tipoMov(QStringLiteral("VF"), 1, QStringLiteral("FO"));
    // A decoy in the customer table with the same type, year and date. If the predecessor were
    // read from there, the supplier text would end with "doCliente". Its number 00000009 is also
    // higher than both supplier numbers, so a sequence check against it would refuse them.
    Documento cliente;
    cliente.tipo = QStringLiteral("VF");
    cliente.numero = QStringLiteral("00000009");
    cliente.Hash = QStringLiteral("doCliente");
    grava(Livro::Clientes, cliente);
    Documento primeiro;
    primeiro.tipo = QStringLiteral("VF");
    ASSERT_TRUE(assina(Livro::Fornecedores, primeiro));
    // The copy brings the first document's Hash along; signing replaces it, and the expected text
    // takes the predecessor's value from primeiro.
    Documento segundo = primeiro;
    segundo.numero = QStringLiteral("00000002");
    AssinadorFalso::textos().clear();
    ASSERT_TRUE(assina(Livro::Fornecedores, segundo));
    EXPECT_EQ(AssinadorFalso::textos(),
              QStringList{QStringLiteral("2011-03-15;2011-03-15T09:05:07;VF 2011/00000002;1234.50;") + primeiro.Hash});
}

// Codes and numbers are values: quotes, wildcards, long and non-Latin text
// are signed exactly and find their predecessor.
TEST_P(AssinaturaTest, HostileCodesAreSignedExactly)
{
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        // Mode 2 signs without the sequence check, so the order in which such numbers compare
        // cannot stop the signing.
        tipoMov(hostil.text, 2);
        Documento primeiro;
        primeiro.tipo = hostil.text;
        // The number itself holds the field separator. It is signed as it stands, with no
        // escaping, so the text has more semicolons than fields.
        primeiro.numero = QStringLiteral("0001;") + hostil.text;
        ASSERT_TRUE(assina(Livro::Clientes, primeiro));
        Documento segundo = primeiro;
        segundo.numero = QStringLiteral("0002;") + hostil.text;
        AssinadorFalso::textos().clear();
        ASSERT_TRUE(assina(Livro::Clientes, segundo));
        // Put together by plain concatenation, so a quote, wildcard or character altered on the
        // way to the signer shows up as a difference. The Hash at the end also proves that the
        // predecessor was found by this exact code.
        const QString texto = QStringLiteral("2011-03-15;2011-03-15T09:05:07;") + hostil.text
                              + QStringLiteral(" 2011/0002;") + hostil.text + QStringLiteral(";1234.50;")
                              + primeiro.Hash;
        EXPECT_EQ(AssinadorFalso::textos(), QStringList{texto});
        EXPECT_TRUE(confere(texto, segundo.Hash));
    }
}

// The ship ledger: the same chain on NavlorMovNavios, every type checked,
// no copy rule; a failed read never spoils the caller's transaction.
TEST_P(AssinaturaTest, ShipLedger)
{
    tipoNavlor(QStringLiteral("LN"), 1);
    Documento primeiro;
    primeiro.tipo = QStringLiteral("LN");
    ASSERT_TRUE(assina(Livro::Navios, primeiro));
    EXPECT_EQ(primeiro.NotaCertificacao, notaAssinada(primeiro.Hash));
    Documento segundo = primeiro;
    segundo.numero = QStringLiteral("00000002");
    segundo.total = Money(-3);
    AssinadorFalso::textos().clear();
    ASSERT_TRUE(assina(Livro::Navios, segundo));
    EXPECT_EQ(AssinadorFalso::textos(),
              QStringList{QStringLiteral("2011-03-15;2011-03-15T09:05:07;LN 2011/00000002;-3.00;") + primeiro.Hash});
    // The list was cleared before the second signing, so its first entry is the text that
    // segundo's Hash must match.
    EXPECT_TRUE(confere(AssinadorFalso::textos().value(0), segundo.Hash));
    // A customer document of the same code is no part of this chain.
    EXPECT_EQ(principal().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCliente")).toInt(), 0);

    // Sequence refused: a lower number, or an earlier date.
    for (const auto &[numero, data] : {std::pair{QStringLiteral("00000001"), QStringLiteral("2011-03-16")},
                                       std::pair{QStringLiteral("00000003"), QStringLiteral("2011-03-14")}}) {
        // The latest entry is 00000002 of 2011-03-15. The first case has a later date but a lower
        // number, the second a higher number but an earlier date, so each is refused for one
        // reason only.
        SCOPED_TRACE(numero.toStdString());
        Documento recusado = primeiro;
        recusado.numero = numero;
        recusado.data = data;
        EXPECT_FALSE(assina(Livro::Navios, recusado));
        EXPECT_EQ(recusado.NotaCertificacao,
                  QStringLiteral("Existem movimentos com o Número ou Data Superior para o Tipo de Movimento LN!"));
    }

    // Mode 0 and dates before 2011.
    tipoNavlor(QStringLiteral("LN"), 0);
    // Copied from a signed entry, so it arrives with that entry's signature fields; the closing
    // check that HashControl is 0 shows that they are overwritten and not left over.
    Documento semAssinatura = primeiro;
    semAssinatura.numero = QStringLiteral("00000009");
    // No transaction is open here; as in the customer ledger, a document that is not signed does
    // not need one.
    EXPECT_TRUE(gera(Livro::Navios, semAssinatura));
    EXPECT_EQ(semAssinatura.NotaCertificacao, kNotaCertificado);
    tipoNavlor(QStringLiteral("LN"), 1);
    // The type is back in mode 1, so now the date alone keeps the entry unsigned and selects the
    // other note.
    semAssinatura.data = QStringLiteral("2010-12-31");
    EXPECT_TRUE(gera(Livro::Navios, semAssinatura));
    EXPECT_EQ(semAssinatura.NotaCertificacao, kNotaAntes2011);
    EXPECT_EQ(semAssinatura.HashControl, 0);
}

// Runs each TEST_P above for the database engines; MensagemAssinatura is a plain TEST and runs
// once, apart from them.
WK_DB_ENGINES(AssinaturaTest);

} // namespace
} // namespace wk
