// The message records 4900 and 1000 to 1006, on both engines: whole records
// against their reference, the receiver found by entity kind, the sender and
// receiver handed back formatted, the fields' positions, the build's date,
// and hostile texts and entity codes.
#include "common/Clock.h"
#include "exchange/TarvoComNet.h"
#include "support/HostileInputs.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

namespace wk {
namespace {

using Mensagem = std::function<QString(TarvoComNet &, QString &, QString &, const QString &, const QString &,
                                       const QString &, const QString &)>;

// Pairs a type code with its builder and with the shape of its record, so that each test can loop
// over all the types and branch just where the layouts differ.
struct Codigo
{
    const char *codigo;
    Mensagem construtor;
    // 254 is 54 + 200 and 354 is 54 + 100 + 200, both padded, so the length holds for longer texts
    // too. For 4900 it is 47, the fixed part alone: a prefix of 44, a space and CR LF, after which
    // the text adds its own length.
    int comprimento; // the record's length with an empty text and description
    // False for 4900 as well, which has no description at all; the tests handle that type before
    // they look at this flag.
    bool juntos;     // the free text and the description share one field
};

// The eight builders, each called through the same arguments (4900 takes no
// description).
const QList<Codigo> &codigos()
{
    // Built once, on the first call. The lambda drops the description that 4900 does not take,
    // while the other builders fit the common signature as they are. Keep the order: a test picks
    // 1001 with at(2), and the reference text follows the list.
    static const QList<Codigo> lista = {
        {"4900",
         [](TarvoComNet &t, QString &e, QString &r, const QString &texto, const QString &, const QString &ent,
            const QString &k) { return t.Ficheiro_4900_str(e, r, texto, ent, k); },
         47, false},
        {"1000", std::mem_fn(&TarvoComNet::Ficheiro_1000_str), 254, true},
        {"1001", std::mem_fn(&TarvoComNet::Ficheiro_1001_str), 354, false},
        {"1002", std::mem_fn(&TarvoComNet::Ficheiro_1002_str), 254, true},
        {"1003", std::mem_fn(&TarvoComNet::Ficheiro_1003_str), 354, false},
        {"1004", std::mem_fn(&TarvoComNet::Ficheiro_1004_str), 254, true},
        {"1005", std::mem_fn(&TarvoComNet::Ficheiro_1005_str), 354, false},
        {"1006", std::mem_fn(&TarvoComNet::Ficheiro_1006_str), 354, false},
    };
    return lista;
}

// Builds records directly, without the queue, with the clock held at 9 March 2026. The entities
// CLI9, FOR1 and DEL1 and their exchange codes are already in the company database when a test
// starts.
class TarvoComNetMensagensTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        // The base may have skipped or failed without leaving this function, so both are checked
        // before the clock is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
    }
    // Runs after a skipped SetUp too, where there may be no fixed time to clear.
    void TearDown() override
    {
        Clock::clearFixed();
        RegistoTesteBase::TearDown();
    }

    // The record of `codigo` from "EMP1" to the entity, with an empty
    // receiver coming in; the caller's sender and receiver on return in
    // `emissor` and `receptor`.
    static QString constroi(const Codigo &codigo, const QString &texto, const QString &descricao,
                            const QString &entidade = QStringLiteral("CLI9"), const QString &tipo = QStringLiteral("C"),
                            QString *emissor = nullptr, QString *receptor = nullptr)
    {
        // The builder works on local copies, starting from the caller's values when there are any.
        // They are copied back afterwards, so a test can see both what a builder was given and
        // what it returned.
        QString e = emissor ? *emissor : QStringLiteral("EMP1");
        QString r = receptor ? *receptor : QString();
        const QString registo = codigo.construtor(TarvoComNet::instance(), e, r, texto, descricao, entidade, tipo);
        if (emissor)
            *emissor = e;
        if (receptor)
            *receptor = r;
        return registo;
    }
};

TEST_P(TarvoComNetMensagensTest, EachCodeWritesItsRecordAsTheReferenceHasIt)
{
    // One record of each code after the other, a CR LF between them.
    QStringList registos;
    // The text holds an accent and a line break, so the reference also fixes how each type encodes
    // the one and replaces the other.
    for (const Codigo &codigo : codigos())
        registos << constroi(codigo, QStringLiteral("Chegada do navio às 14h\r\nCais 3"), QStringLiteral("Mensagem"));
    comparaComReferencia(registos.join(TarvoComNet::kFimLinha), QStringLiteral("mensagens.txt"));
}

TEST_P(TarvoComNetMensagensTest, PrefixAndFieldsStandAtTheirPositions)
{
    const QString texto = QStringLiteral("abc");
    const QString descricao = QStringLiteral("Mensagem");
    for (const Codigo &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        // The spaces around the sender are deliberate: the builder must hand back "EMP1", not just
        // write it trimmed in the record.
        QString emissor = QStringLiteral("  EMP1 ");
        QString receptor;
        const QString registo = constroi(codigo, texto, descricao, QStringLiteral("CLI9"), QStringLiteral("C"),
                                         &emissor, &receptor);
        EXPECT_EQ(emissor, QStringLiteral("EMP1"));
        // This "abc" is the exchange code of client CLI9. It happens to equal the free text above,
        // so the position checks below are what tells the two apart.
        EXPECT_EQ(receptor, QStringLiteral("abc"));
        // Sender, receiver and date take ten characters each, the type four and a blank field ten:
        // 44 in all, common to the eight types.
        EXPECT_EQ(registo.left(44), QStringLiteral("EMP1      abc       09-03-2026") + QString::fromLatin1(codigo.codigo)
                                        + QString(10, u' '));
        if (QByteArray(codigo.codigo) == "4900") {
            // 4900 departs from the others here: it has no entity field and no padding, just a
            // space, a line break and the text as it came.
            EXPECT_EQ(registo, registo.left(44) + QStringLiteral(" \r\nabc"));
            continue;
        }
        EXPECT_EQ(registo.size(), codigo.comprimento);
        EXPECT_FALSE(registo.endsWith(TarvoComNet::kFimLinha));
        EXPECT_EQ(registo.mid(44, 10), QString(10, u' '));
        // "abc" and "Mensagem" take 3 + 8 = 11 characters of the shared field, which leaves 189
        // blanks. In the other layout the description comes first, at 54, and the text follows at
        // 154.
        if (codigo.juntos) {
            // The text and the description side by side in one field.
            EXPECT_EQ(registo.mid(54), QStringLiteral("abcMensagem") + QString(189, u' '));
        } else {
            EXPECT_EQ(registo.mid(54, 100), descricao.leftJustified(100));
            EXPECT_EQ(registo.mid(154), texto.leftJustified(200));
        }
    }
}

TEST_P(TarvoComNetMensagensTest, TextsAreCleanedAndCutAsTheirFieldsSay)
{
    // Has outer spaces, a CR LF and a lone LF, so trimming and the replacement of line breaks can
    // be told apart in one text.
    const QString linhas = QStringLiteral("  um\r\ndois\nfim  ");
    // 201 characters with distinct last ones: a cut at 200 must keep the "y" and lose the "z", so
    // a limit wrong by one is noticed.
    const QString longo = QString(199, u'x') + QStringLiteral("yz");
    for (const Codigo &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        const QString vazio = constroi(codigo, QString(), QString());
        const QString comLinhas = constroi(codigo, linhas, QStringLiteral("Desc"));
        const QString cortado = constroi(codigo, longo, QStringLiteral("Desc"));
        if (QByteArray(codigo.codigo) == "4900") {
            // The free text goes as given after the first line.
            EXPECT_EQ(vazio.size(), 47);
            EXPECT_TRUE(vazio.endsWith(QStringLiteral(" \r\n")));
            EXPECT_EQ(comLinhas.mid(47), linhas);
            EXPECT_EQ(cortado.size(), 47 + longo.size());
            continue;
        }
        // Empty texts leave blanks from position 44 to the end, not a shorter record.
        EXPECT_EQ(vazio, vazio.left(44) + QString(codigo.comprimento - 44, u' '));
        EXPECT_EQ(comLinhas.size(), codigo.comprimento);
        EXPECT_EQ(cortado.size(), codigo.comprimento);
        // CR LF turns into two spaces and LF into one, giving "um  dois fim". The two spaces
        // before "Desc" are the text's trailing ones: cleaning the text before joining would
        // remove them.
        if (codigo.juntos) {
            // Joined first, then cleaned: the text's own trailing spaces stay between.
            EXPECT_EQ(comLinhas.mid(54).trimmed(), QStringLiteral("um  dois fim  Desc"));
            // A text of 200 characters or more leaves no room for the description.
            EXPECT_EQ(cortado.mid(54), longo.left(200));
        } else {
            EXPECT_EQ(comLinhas.mid(54, 100).trimmed(), QStringLiteral("Desc"));
            EXPECT_EQ(comLinhas.mid(154).trimmed(), QStringLiteral("um  dois fim"));
            EXPECT_EQ(cortado.mid(154), longo.left(200));
        }
    }
}

// Kinds "C", "F" and "D" look the entity up in their own table and overwrite the receiver, with
// nothing when no code is found. Any other kind tried here leaves the receiver as it came, and
// that includes a lower-case "c".
TEST_P(TarvoComNetMensagensTest, TheReceiverIsTheEntitysExchangeCodeByItsExactKind)
{
    // A client that exists but has no exchange code, to set beside "NADA", which does not exist.
    // Both must clear the receiver.
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("CLI0"), QStringLiteral("Sem código de troca")});
    const struct
    {
        const char *nome;
        QString entidade;
        QString tipo;
        // "pre" tells clearing from keeping: kind "X" must return it, while a failed lookup under
        // "C" must replace it with nothing. With an empty value going in, the two would look the
        // same.
        QString receptorAntes;
        QString receptorDepois;
    } casos[] = {
        {"client", "CLI9", "C", "", "abc"},
        {"supplier", "FOR1", "F", "", "xyz"},
        {"delegate", "DEL1", "D", "", "dlg"},
        {"lower-case kind names none", "CLI9", "c", "", ""},
        {"another kind keeps what came", "CLI9", "X", "pre", "pre"},
        {"a code of another kind's table", "FOR1", "C", "pre", ""},
        {"no such client", "NADA", "C", "pre", ""},
        {"a client without an exchange code", "CLI0", "C", "pre", ""},
        {"a quote in the code", "' OR 1=1 --", "C", "", ""},
    };
    for (const auto &caso : casos) {
        // Nine cases over eight builders make 72 records, so the trace names both the case and the
        // code.
        for (const Codigo &codigo : codigos()) {
            SCOPED_TRACE(std::string(caso.nome) + " " + codigo.codigo);
            QString emissor = QStringLiteral("EMP1");
            QString receptor = caso.receptorAntes;
            const QString registo =
                constroi(codigo, QStringLiteral("Olá"), QStringLiteral("Mensagem"), caso.entidade, caso.tipo,
                         &emissor, &receptor);
            EXPECT_EQ(receptor, caso.receptorDepois);
            // The record and the returned receiver must agree, since the queue writer files the
            // record under the returned one.
            EXPECT_EQ(registo.mid(10, 10), caso.receptorDepois.leftJustified(10));
        }
    }
}

TEST_P(TarvoComNetMensagensTest, SenderAndReceiverComeBackFormattedAndTheDateIsTheBuildsDay)
{
    // Replaces the date set in SetUp, so an expected value copied from the other tests would fail
    // here. One minute before midnight, the record must still carry that same day.
    Clock::setFixed(QDateTime(QDate(2027, 12, 31), QTime(23, 59)));
    for (const Codigo &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        // Trimmed first, then cleaned and cut: " EMP1\r\n0123456789 " gives "EMP1  0123456789",
        // whose first ten characters are "EMP1  0123".
        QString emissor = QStringLiteral(" EMP1\r\n0123456789 ");
        QString receptor = QStringLiteral("fica");
        // Kind "?" does no lookup, so the receiver "fica" stays and is written padded in its
        // field.
        const QString registo = constroi(codigo, QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("CLI9"),
                                         QStringLiteral("?"), &emissor, &receptor);
        EXPECT_EQ(emissor, QStringLiteral("EMP1  0123"));
        EXPECT_EQ(receptor, QStringLiteral("fica"));
        EXPECT_EQ(registo.left(30), QStringLiteral("EMP1  0123fica      31-12-2027"));
    }
}

TEST_P(TarvoComNetMensagensTest, HostileTextsKeepEveryFieldsWidthAndEntityCodesFindNoOne)
{
    QStringList textos = hostileTexts();
    // A character outside the basic plane takes two UTF-16 units in a QString. If each unit were
    // replaced on its own, the text would come out one character longer.
    textos << QStringLiteral("navio \U0001F6A2 ok");
    for (const QString &texto : textos) {
        for (const Codigo &codigo : codigos()) {
            SCOPED_TRACE(texto.left(20).toStdString() + " " + codigo.codigo);
            QString emissor = QStringLiteral("EMP1");
            QString receptor;
            const QString registo = constroi(codigo, texto, texto, QStringLiteral("CLI9"), QStringLiteral("C"),
                                             &emissor, &receptor);
            // The expected text goes through the same conversion as the record, so characters the
            // code page lacks compare as "?" on both sides.
            const QString registado = TarvoComNet::TextoRegisto_str(texto);
            if (QByteArray(codigo.codigo) == "4900") {
                // 4900 does not cut or pad its text, so all that follows the 47 fixed characters
                // has to match.
                EXPECT_EQ(registo.mid(47), registado);
            } else {
                EXPECT_EQ(registo.size(), codigo.comprimento);
                // The text is also given as the description. In the separate layout position 54 is
                // therefore the description, cut to 100; in the shared one it is the start of the
                // joined text, cut to 200.
                EXPECT_TRUE(registo.mid(54).startsWith(registado.left(codigo.juntos ? 200 : 100)));
            }
            // Hostile entity codes find no entity: the receiver stays blank.
            QString outro;
            // Here the hostile text is the entity's code as well. Had it become part of the SQL,
            // the lookup could fail or match some client; a blank receiver shows it was compared
            // as a plain value.
            const QString semReceptor =
                constroi(codigo, texto, texto, texto, QStringLiteral("C"), &emissor, &outro);
            EXPECT_EQ(outro, QString());
            EXPECT_EQ(semReceptor.mid(10, 10), QString(10, u' '));
        }
    }
    // Every character the record's code page lacks is one "?", a surrogate
    // pair included.
    EXPECT_EQ(TarvoComNet::TextoRegisto_str(QStringLiteral("Ωμέγα 船")), QStringLiteral("????? ?"));
    // at(2) is 1001, whose text field starts at 154. The ship is a surrogate pair and must leave a
    // single "?" between the spaces.
    EXPECT_EQ(constroi(codigos().at(2), QStringLiteral("navio \U0001F6A2 ok"), QString()).mid(154).trimmed(),
              QStringLiteral("navio ? ok"));
}

// Gives the suite its runs on the database engines; the tests are just definitions until then.
WK_DB_ENGINES(TarvoComNetMensagensTest);

} // namespace
} // namespace wk
