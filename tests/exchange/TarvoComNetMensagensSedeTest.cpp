// The messages and lists for the head office or a partner's exchange code
// (5003 to 5010), on both engines: whole records against their reference,
// the head line with the entity's code, the receiver each type takes, the
// list rows each type writes, and hostile texts.
#include "common/Clock.h"
#include "exchange/TarvoComNet.h"
#include "support/HostileInputs.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

namespace wk {
namespace {

// Every message builder through the same arguments: sender, receiver, text,
// description, the partner's exchange code (ignored by the head office's)
// and the entity.
using Mensagem = std::function<QString(TarvoComNet &, QString &, QString &, const QString &, const QString &,
                                       const QString &, const QString &)>;

// Pairs a type code with its builder, so that one loop can check the six message types. The two
// lists, 5009 and 5010, take rows instead of texts and have helpers of their own in the fixture.
struct Codigo
{
    const char *codigo;
    Mensagem construtor;
    // Also decides the length: 254 for one shared field of 200 after the 54-character prefix, 354
    // when a description field of 100 stands before the text.
    bool paraSede; // the receiver is the head office, the text and description share one field (254)
};

// Adapts a head office builder to the common signature. These builders have no parameter for the
// partner's exchange code, so the lambda accepts it unnamed and drops it. The member pointer is
// captured by value and so outlives this call.
Mensagem sede(QString (TarvoComNet::*f)(QString &, QString &, const QString &, const QString &, const QString &))
{
    return [f](TarvoComNet &t, QString &e, QString &r, const QString &texto, const QString &descricao,
               const QString &, const QString &entidade) { return (t.*f)(e, r, texto, descricao, entidade); };
}

// Built on the first call and shared afterwards. The order matters to the tests that pick by
// position: at(0) must remain 5003, a head office message, and at(1) 5004, a partner message.
const QList<Codigo> &codigos()
{
    // The partner builders already take text, description, exchange code and entity in the common
    // order, so std::mem_fn is enough for them.
    static const QList<Codigo> lista = {
        {"5003", sede(&TarvoComNet::Ficheiro_5003_str), true},
        {"5004", std::mem_fn(&TarvoComNet::Ficheiro_5004_str), false},
        {"5005", sede(&TarvoComNet::Ficheiro_5005_str), true},
        {"5006", std::mem_fn(&TarvoComNet::Ficheiro_5006_str), false},
        {"5007", sede(&TarvoComNet::Ficheiro_5007_str), true},
        {"5008", std::mem_fn(&TarvoComNet::Ficheiro_5008_str), false},
    };
    return lista;
}

// A list of two rows, the second without text.
const QList<QStringList> kLista = {
    {"P1", "Gasóleo marítimo", "1,234.50", "L", "A1", "", "", "", "12.00", "3", "", "", "", "", "", "", "99"},
    {"", "sem texto", "7"},
    {"P3", "Água\r\ndoce", " 5 "},
};

// Builds records directly, without the queue, with the clock held at 1 March 2024 so that the date
// field can be compared as a constant.
class TarvoComNetMensagensSedeTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        // A skip or a fatal failure in the base SetUp just returns from that function, so it has
        // to be looked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 3)));
    }
    // GoogleTest calls this even when SetUp was skipped or failed. The clock is released here so
    // that the fixed date does not leak into later tests.
    void TearDown() override
    {
        Clock::clearFixed();
        RegistoTesteBase::TearDown();
    }

    // Calls one builder with fixed defaults. `receptor` works both ways: its value goes in as the
    // incoming receiver and is replaced by what the builder leaves there. Without it, the
    // placeholder "antes" goes in and the result is dropped.
    static QString constroi(const Codigo &codigo, const QString &texto, const QString &descricao,
                            QString *receptor = nullptr, const QString &tcn = QStringLiteral("PARC"),
                            const QString &entidade = QStringLiteral("C1"))
    {
        QString e = QStringLiteral("E1");
        QString r = receptor ? *receptor : QStringLiteral("antes");
        const QString registo = codigo.construtor(TarvoComNet::instance(), e, r, texto, descricao, tcn, entidade);
        // The builder may write to the sender, but "E1" is already trimmed and shorter than ten
        // characters, so it must come back the same.
        EXPECT_EQ(e, QStringLiteral("E1"));
        if (receptor)
            *receptor = r;
        return registo;
    }
    // 5009 goes to the head office, so unlike 5010 it takes no partner code. The receiver is
    // passed by reference for the tests to see whether the builder touched it.
    static QString lista5009(const QList<QStringList> &lista, QString &receptor)
    {
        QString e = QStringLiteral("E1");
        return TarvoComNet::instance().Ficheiro_5009_str(e, receptor, QStringLiteral("C1"), lista);
    }
    static QString lista5010(const QList<QStringList> &lista, QString &receptor)
    {
        QString e = QStringLiteral("E1");
        return TarvoComNet::instance().Ficheiro_5010_str(e, receptor, QStringLiteral("PARC"), QStringLiteral("C1"),
                                                         lista);
    }
};

TEST_P(TarvoComNetMensagensSedeTest, EachCodeWritesItsRecordAsTheReferenceHasIt)
{
    // The six messages and the two lists are joined into one text, so the reference file depends
    // on the order of codigos() as well as on each record.
    QStringList registos;
    for (const Codigo &codigo : codigos())
        registos << constroi(codigo, QStringLiteral("Chegada do navio às 14h\r\nCais 3"), QStringLiteral("Mensagem"));
    QString receptor;
    registos << lista5009(kLista, receptor) << lista5010(kLista, receptor);
    comparaComReferencia(registos.join(TarvoComNet::kFimLinha), QStringLiteral("mensagens_sede.txt"));
}

// The prefix is sender 0-9, receiver 10-19, date 20-29, type 30-33, ten blanks 34-43 and entity
// 44-53. The body starts at 54. For the first message, 14 characters of text and description plus
// 186 blanks fill the shared field of 200, which makes 254 in all.
TEST_P(TarvoComNetMensagensSedeTest, HeadLineReceiverAndBodyStandAtTheirPositions)
{
    // The head office receiver is read from this configuration row, so it is set to a known code
    // before anything is built.
    executa(QStringLiteral("UPDATE TarvoComNet_Config SET CodigoSEDE = ?"), {QStringLiteral("SEDE")});
    QString receptor;
    // A message to the head office, whole.
    EXPECT_EQ(constroi(codigos().at(0), QStringLiteral("ABCDEF"), QStringLiteral("12345678"), &receptor),
              QStringLiteral("E1") + QString(8, u' ') + QStringLiteral("SEDE") + QString(6, u' ')
                  + QStringLiteral("01-03-2024") + QStringLiteral("5003") + QString(10, u' ') + QStringLiteral("C1")
                  + QString(8, u' ') + QStringLiteral("ABCDEF12345678") + QString(186, u' '));
    EXPECT_EQ(receptor, QStringLiteral("SEDE"));

    for (const Codigo &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        // A fresh receiver for each code, hiding the outer one, so that no result of an earlier
        // builder can pass for this one's.
        QString receptor;
        // The partner and entity codes are longer than their fields on purpose. "
        // parceiro-com-codigo-longo " loses its outer spaces first and is then cut to
        // "parceiro-c"; cutting before trimming would give a different ten characters.
        const QString registo = constroi(codigo, QString(), QStringLiteral("Desc"), &receptor,
                                         QStringLiteral(" parceiro-com-codigo-longo "),
                                         QStringLiteral("ENTIDADE-COM-CODIGO-LONGO"));
        // The receiver goes back as its field holds it: trimmed and cut to 10.
        const QString esperado = codigo.paraSede ? QStringLiteral("SEDE") : QStringLiteral("parceiro-c");
        EXPECT_EQ(receptor, esperado);
        EXPECT_EQ(registo.mid(10, 10), esperado.leftJustified(10));
        // Positions 34 to 43 stay blank in these types, and the entity is cut to its own ten
        // characters without running into the body.
        EXPECT_EQ(registo.mid(30, 4), QString::fromLatin1(codigo.codigo));
        EXPECT_EQ(registo.mid(34, 10), QString(10, u' '));
        EXPECT_EQ(registo.mid(44, 10), QStringLiteral("ENTIDADE-C"));
        EXPECT_FALSE(registo.endsWith(TarvoComNet::kFimLinha));
        if (codigo.paraSede) {
            EXPECT_EQ(registo.size(), 254);
            EXPECT_EQ(registo.mid(54), QStringLiteral("Desc").leftJustified(200));
        } else {
            // An empty text still fills its 200 characters.
            EXPECT_EQ(registo.size(), 354);
            EXPECT_EQ(registo.mid(54, 100), QStringLiteral("Desc").leftJustified(100));
            EXPECT_EQ(registo.mid(154), QString(200, u' '));
        }
        // Text past 200 is cut, a line break is a space.
        const QString longo = QStringLiteral("a\r\nb") + QString(250, u'x');
        // With no description, the last 200 characters hold just the text in both layouts. CR and
        // LF become one space each, so "a\r\nb" keeps its 4 characters and 196 of the 250 "x" fit
        // after it.
        const QString cortado = constroi(codigo, longo, QString());
        EXPECT_EQ(cortado.right(200), (QStringLiteral("a  b") + QString(250, u'x')).left(200));
    }

    // Built on another day only the date differs.
    const QString hoje = constroi(codigos().at(1), QStringLiteral("t"), QStringLiteral("d"));
    // Moves the clock within the test; TearDown releases it whichever date was set last.
    Clock::setFixed(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    const QString amanha = constroi(codigos().at(1), QStringLiteral("t"), QStringLiteral("d"));
    EXPECT_EQ(amanha.mid(20, 10), QStringLiteral("31-12-2025"));
    // left(20) and mid(30) leave out just the ten characters of the date, so every other position
    // is compared between the two days.
    EXPECT_EQ(amanha.left(20) + amanha.mid(30), hoje.left(20) + hoje.mid(30));
}

TEST_P(TarvoComNetMensagensSedeTest, WithoutAHeadOfficeCodeTheHeadOfficesRecordsHaveNoReceiver)
{
    // Two ways of having no head office code: an empty value, then no configuration row at all.
    // The builders must treat both alike. The statements run in this order because the second
    // removes the row the first one changes.
    for (const char *sql : {"UPDATE TarvoComNet_Config SET CodigoSEDE = ''", "DELETE FROM TarvoComNet_Config"}) {
        SCOPED_TRACE(sql);
        executa(QString::fromLatin1(sql));
        for (const Codigo &codigo : codigos()) {
            // A value other than the expected one goes in, to show that a head office builder
            // clears the receiver when it finds no code and does not keep what came. The partner's
            // builders do not depend on the configuration and still give "PARC".
            QString receptor = QStringLiteral("antes");
            const QString registo = constroi(codigo, QStringLiteral("t"), QStringLiteral("d"), &receptor);
            EXPECT_EQ(receptor, codigo.paraSede ? QString() : QStringLiteral("PARC")) << codigo.codigo;
            EXPECT_EQ(registo.mid(10, 10).trimmed(), receptor) << codigo.codigo;
        }
        // The list still gets written, with its receiver field blank; it is the queue writer that
        // later declines a record without a receiver.
        QString receptor = QStringLiteral("antes");
        EXPECT_EQ(lista5009(kLista, receptor).mid(10, 10), QString(10, u' '));
        EXPECT_EQ(receptor, QString());
    }
}

TEST_P(TarvoComNetMensagensSedeTest, ListsWriteTheirRowsAndAnEmptyListGivesNothing)
{
    QString receptor = QStringLiteral("antes");
    // Split into lines, the first being the head and the rest one row each.
    const QStringList de5009 = linhas(lista5009(kLista, receptor));
    EXPECT_EQ(receptor, QStringLiteral("SEDE"));
    QString receptor5010 = QStringLiteral("antes");
    const QStringList de5010 = linhas(lista5010(kLista, receptor5010));
    EXPECT_EQ(receptor5010, QStringLiteral("PARC"));

    // 5009: the head and every row; 5010 leaves out the row without text.
    ASSERT_EQ(de5009.size(), 4);
    // The counts are asserted because the at() calls below would go out of range on a shorter
    // list.
    ASSERT_EQ(de5010.size(), 3);
    // The 54-character prefix of the messages with no body after it. "SEDE" and "PARC" have the
    // same length, so the replacements made for 5010 keep every column in place.
    const QString cabeca = QStringLiteral("E1        SEDE      01-03-20245009          C1        ");
    EXPECT_EQ(de5009.at(0), cabeca);
    EXPECT_EQ(de5010.at(0), QString(cabeca).replace(QStringLiteral("SEDE"), QStringLiteral("PARC"))
                                .replace(QStringLiteral("5009"), QStringLiteral("5010")));
    for (const QString &linha : de5009.mid(1))
        EXPECT_EQ(linha.size(), 185);
    for (const QString &linha : de5010.mid(1))
        EXPECT_EQ(linha.size(), 365);
    // A row of 5009 is 15 characters of code, 50 of text, 20 for sub-item 2 and 100 for the rest,
    // 185 in all. The row has just three sub-items, so the missing ones are written as blanks.
    EXPECT_EQ(de5009.at(2), QString(15, u' ') + QStringLiteral("sem texto").leftJustified(50)
                                + QStringLiteral("7").rightJustified(20) + QString(100, u' '));
    EXPECT_TRUE(de5010.at(1).startsWith(QStringLiteral("P1")));
    EXPECT_TRUE(de5010.at(2).startsWith(QStringLiteral("P3")));
    // Sub-item 2 right-aligned, sub-item 16 too (5010 only).
    EXPECT_EQ(de5009.at(3).mid(15, 70), QStringLiteral("Água  doce").leftJustified(50) + QString(19, u' ') + u'5');
    // "99" is sub-item 16 of the first row, counting from 0, and ends the 365 characters of a 5010
    // row.
    EXPECT_EQ(de5010.at(1).right(20), QStringLiteral("99").rightJustified(20));
    // Column 65 is 15 + 50, where sub-item 2 starts. "1,234.50" goes through as given, its
    // separators unchanged.
    EXPECT_EQ(de5009.at(1).mid(65, 20), QStringLiteral("1,234.50").rightJustified(20));

    // No rows: nothing, the receiver as it came.
    for (const auto &constroiLista :
         {&TarvoComNetMensagensSedeTest::lista5009, &TarvoComNetMensagensSedeTest::lista5010}) {
        // An empty list ends the builder before it reaches the receiver, so "antes" survives. That
        // differs from a list with rows and no head office code, where the receiver is cleared.
        QString vazio = QStringLiteral("antes");
        EXPECT_EQ(constroiLista({}, vazio), QString());
        EXPECT_EQ(vazio, QStringLiteral("antes"));
    }
}

TEST_P(TarvoComNetMensagensSedeTest, HostileTextsKeepEveryFieldsWidth)
{
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.left(20).toStdString());
        for (const Codigo &codigo : codigos()) {
            // The same text goes into the body, the description, the partner code and the entity,
            // so the prefix fields are tried along with the long ones. One character too many in
            // any of them would change the total.
            const QString registo = constroi(codigo, texto, texto, nullptr, texto, texto);
            EXPECT_EQ(registo.size(), codigo.paraSede ? 254 : 354) << codigo.codigo;
        }
        QString receptor;
        // Sub-item 2 is left empty because a value too long for it can refuse the whole list, as
        // the queue test for 0006 shows, and here the row has to be written.
        const QList<QStringList> lista = {{texto, texto, QString(), texto, texto, texto, texto, texto}};
        // value(1) gives an empty string when there is no second line, so a missing row fails the
        // size check instead of going out of range. A line break left in a text would split the
        // row and fail it too.
        EXPECT_EQ(linhas(lista5009(lista, receptor)).value(1).size(), 185);
    }
}

// Instantiates the suite for the database engines; the TEST_P bodies above do not run without it.
WK_DB_ENGINES(TarvoComNetMensagensSedeTest);

} // namespace
} // namespace wk
