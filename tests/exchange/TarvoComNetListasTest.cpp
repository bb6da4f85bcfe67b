// The list records 0005 and 0006, on both engines: whole records against
// their reference, the line widths and positions, the rows each code leaves
// out, the values that make a builder fail, and hostile texts.
#include "common/Clock.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/ListaRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "support/HostileInputs.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace wk {
namespace {

// Describes one list code, so that the tests run the same checks on both builders and take the
// differences from data.
struct CodigoLista
{
    const char *codigo;
    // The first two parameters are the sender and the receiver, which the builder may rewrite;
    // then come the entity's code, its kind and the rows.
    QString (TarvoComNet::*construtor)(QString &, QString &, const QString &, const QString &,
                                       const QList<QStringList> &);
    // 0005 has 15 for the text, 50 for sub-item 1 and six fields of 20, which makes 185. 0006 adds
    // nine more of 20 and reaches 365.
    int largura;   // a row's line
    int subItens;  // the sub-items a line takes
};

const QList<CodigoLista> &codigos()
{
    // The order is relied on: some tests take 0005 as at(0) and 0006 as at(1).
    static const QList<CodigoLista> lista = {
        {"0005", &TarvoComNet::Ficheiro_0005_str, 185, 7},
        {"0006", &TarvoComNet::Ficheiro_0006_str, 365, 16},
    };
    return lista;
}

// A row of the list: its text and sub-items 1 to 16, the right-aligned ones
// numbers written as the list shows them.
QStringList linhaCompleta(const QString &texto)
{
    // The text is at index 0, so an index in the list equals the sub-item's number.
    QStringList linha = {texto, QStringLiteral("Gasóleo marítimo"), QStringLiteral("12,5"), QStringLiteral("L"),
                         QStringLiteral("Cais 3"), QStringLiteral("2026-03-09"), QStringLiteral("Lote A"),
                         QStringLiteral("Obs.")};
    // Sub-items 8 to 16 get different amounts, "8000,00" up to "16000,00", so a swapped column
    // can't pass unnoticed.
    for (int i = 8; i <= 16; ++i)
        linha << QStringLiteral("%1,00").arg(i * 1000);
    return linha;
}

class TarvoComNetListasTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        // A skip or fatal failure in the base's SetUp returns from that function alone, so it has
        // to be asked about here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The prefix line carries the current date; fixing it gives "09-03-2026" on whatever day
        // the tests run.
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
    }
    void TearDown() override
    {
        // Google Test calls TearDown even after a skipped or failed SetUp, so this also runs when
        // no time was fixed.
        Clock::clearFixed();
        RegistoTesteBase::TearDown();
    }

    // Runs one builder through its member pointer. Sender and receiver are worked on as local
    // copies, so a test that doesn't care about them can leave the pointers null. They are copied
    // back after the builder returns; when it throws, the caller's strings keep their old values.
    static QString constroi(const CodigoLista &codigo, const QList<QStringList> &lista,
                            const QString &entidade = QStringLiteral("CLI9"), const QString &tipo = QStringLiteral("C"),
                            QString *emissor = nullptr, QString *receptor = nullptr)
    {
        QString e = emissor ? *emissor : QStringLiteral("EMP1");
        QString r = receptor ? *receptor : QString();
        const QString registo = (TarvoComNet::instance().*codigo.construtor)(e, r, entidade, tipo, lista);
        if (emissor)
            *emissor = e;
        if (receptor)
            *receptor = r;
        return registo;
    }
};

TEST_P(TarvoComNetListasTest, EachCodeWritesItsRecordAsTheReferenceHasIt)
{
    // A full row, a row with a blank text that the two codes treat differently, and a short row
    // whose text of 18 characters must be cut to 15 and whose sub-item has a line break.
    const QList<QStringList> lista = {
        linhaCompleta(QStringLiteral("PROD-0001")),
        linhaCompleta(QStringLiteral("   ")),
        {QStringLiteral("PROD-0002-COMPRIDO"), QStringLiteral("Duas\r\nlinhas")},
    };
    for (const CodigoLista &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        comparaComReferencia(constroi(codigo, lista),
                             QStringLiteral("lista_%1.txt").arg(QString::fromLatin1(codigo.codigo)));
    }
}

TEST_P(TarvoComNetListasTest, OneRowGivesThePrefixLineAndOneLineEachEndedByCrLf)
{
    for (const CodigoLista &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        // Trimmed, the line break turned into two spaces and cut to ten, this becomes "EMP1
        // 0123".
        QString emissor = QStringLiteral(" EMP1\r\n0123456789 ");
        QString receptor;
        const QString registo = constroi(codigo, {linhaCompleta(QStringLiteral("PROD-0001"))}, QStringLiteral("CLI9"),
                                         QStringLiteral("C"), &emissor, &receptor);
        // The prefix line of 44 and the row's line, each with its CR and LF: 233 characters for
        // 0005 and 413 for 0006.
        EXPECT_EQ(registo.size(), 44 + 2 + codigo.largura + 2);
        EXPECT_EQ(emissor, QStringLiteral("EMP1  0123"));
        // The receiver came in empty and now holds the exchange code found for CLI9, not the
        // entity's own code.
        EXPECT_EQ(receptor, QStringLiteral("abc"));
        const QStringList partes = linhas(registo);
        ASSERT_EQ(partes.size(), 2);
        EXPECT_TRUE(registo.endsWith(TarvoComNet::kFimLinha));
        // Sender, receiver and date take 10 characters apiece and the code 4; the last ten of the
        // 44 stay blank.
        EXPECT_EQ(partes.at(0), QStringLiteral("EMP1  0123abc       09-03-2026") + QString::fromLatin1(codigo.codigo)
                                    + QString(10, u' '));
        const QString linha = partes.at(1);
        EXPECT_EQ(linha.size(), codigo.largura);
        EXPECT_EQ(linha.left(15), QStringLiteral("PROD-0001      "));
        EXPECT_EQ(linha.mid(15, 50), QStringLiteral("Gasóleo marítimo").leftJustified(50));
        // Sub-item 2 at 66 to 85: right-aligned as the list has it.
        EXPECT_EQ(linha.mid(65, 20), QString(16, u' ') + QStringLiteral("12,5"));
        EXPECT_EQ(linha.mid(85, 20), QStringLiteral("L").leftJustified(20));
        // Sub-item 7 is at offset 65 + 20 * 5 = 165 and is the last field of 0005's line.
        EXPECT_EQ(linha.mid(165, 20), QStringLiteral("Obs.").leftJustified(20));
        if (codigo.subItens == 16) {
            // Sub-item 8 starts where 0005's line ends, at 185; sub-item 16 starts at 345 and ends
            // at 365.
            for (int i = 8; i <= 16; ++i)
                EXPECT_EQ(linha.mid(185 + 20 * (i - 8), 20), QStringLiteral("%1,00").arg(i * 1000).rightJustified(20))
                    << "sub-item " << i;
        }
    }
}

// The client exists, so a lookup would have given "abc". The receiver keeps even its outer spaces,
// which shows that nothing was written to it.
TEST_P(TarvoComNetListasTest, AnEmptyListGivesNothingAndLeavesTheReceiverAsItCame)
{
    for (const CodigoLista &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        QString emissor = QStringLiteral(" EMP1 ");
        QString receptor = QStringLiteral(" fica ");
        EXPECT_EQ(constroi(codigo, {}, QStringLiteral("CLI9"), QStringLiteral("C"), &emissor, &receptor), QString());
        EXPECT_EQ(receptor, QStringLiteral(" fica "));
    }
}

TEST_P(TarvoComNetListasTest, RowsWithABlankTextAreWrittenBy0005AndLeftOutBy0006)
{
    // The first row has an empty text but a filled sub-item, the second has two spaces and no
    // sub-items, so both kinds of blank are tried, as are rows shorter than the code's fields.
    const QList<QStringList> lista = {{QString(), QStringLiteral("sem texto")}, {QStringLiteral("  ")}};
    const QString r0005 = constroi(codigos().at(0), lista);
    const QStringList l0005 = linhas(r0005);
    ASSERT_EQ(l0005.size(), 3);
    // The missing sub-items are written as blanks: 15 for the text and 170 for the rest make up
    // the 185.
    EXPECT_EQ(l0005.at(1), QString(15, u' ') + QStringLiteral("sem texto").leftJustified(170));
    EXPECT_EQ(l0005.at(2), QString(185, u' '));

    const QString r0006 = constroi(codigos().at(1), lista);
    // The prefix line and its CR and LF, 44 + 2. A list whose rows are all left out still gives a
    // record, unlike a list with no rows.
    EXPECT_EQ(r0006.size(), 46);
    EXPECT_TRUE(r0006.endsWith(TarvoComNet::kFimLinha));
}

// C, F and D replace the receiver with the code found, or with an empty text when the entity isn't
// there: "pre" becomes "" for CLI9 looked up as a supplier. A kind outside these, such as "Z",
// leaves what came. The quoted code is looked up as plain data and finds nobody.
TEST_P(TarvoComNetListasTest, TheReceiverIsTheEntitysExchangeCodeByItsExactKind)
{
    const struct
    {
        const char *nome;
        QString entidade;
        QString tipo;
        QString receptorAntes;
        QString receptorDepois;
    } casos[] = {
        {"client", "CLI9", "C", "", "abc"},
        {"supplier", "FOR1", "F", "", "xyz"},
        {"delegate", "DEL1", "D", "", "dlg"},
        {"lower-case kind names none", "CLI9", "c", "", ""},
        {"another kind keeps what came", "CLI9", "Z", "pre", "pre"},
        {"no such supplier", "CLI9", "F", "pre", ""},
        {"a quote in the code", "' OR 1=1 --", "C", "", ""},
    };
    for (const auto &caso : casos) {
        for (const CodigoLista &codigo : codigos()) {
            SCOPED_TRACE(std::string(caso.nome) + " " + codigo.codigo);
            QString emissor = QStringLiteral("EMP1");
            QString receptor = caso.receptorAntes;
            const QString registo =
                constroi(codigo, {{QStringLiteral("A")}}, caso.entidade, caso.tipo, &emissor, &receptor);
            EXPECT_EQ(receptor, caso.receptorDepois);
            // The receiver's field is at offset 10, so the record must carry the same code that
            // was handed back to the caller.
            EXPECT_EQ(registo.mid(10, 10), caso.receptorDepois.leftJustified(10));
        }
    }
}

TEST_P(TarvoComNetListasTest, RightAlignedSubItemsPastTwentyCharactersAbandonTheRecord)
{
    // One character more than the 20 of a right-aligned sub-item.
    const QString vinteUm(21, u'9');
    const struct
    {
        const char *nome;
        int subItem;
        bool falha0005;
        bool falha0006;
    } casos[] = {
        {"sub-item 2 is right-aligned in both", 2, true, true},
        {"sub-item 3 is cut", 3, false, false},
        {"sub-item 8 is 0006's only", 8, false, true},
        {"sub-item 16, the last", 16, false, true},
    };
    for (const auto &caso : casos) {
        QStringList linha = linhaCompleta(QStringLiteral("P"));
        linha[caso.subItem] = vinteUm;
        for (const CodigoLista &codigo : codigos()) {
            SCOPED_TRACE(std::string(caso.nome) + " " + codigo.codigo);
            // The number of sub-items tells the codes apart: 7 is 0005, 16 is 0006.
            const bool falha = codigo.subItens == 7 ? caso.falha0005 : caso.falha0006;
            QString emissor = QStringLiteral("EMP1");
            QString receptor;
            if (falha) {
                EXPECT_THROW(constroi(codigo, {linha}, QStringLiteral("CLI9"), QStringLiteral("C"), &emissor,
                                      &receptor),
                             CampoRegistoError);
            } else {
                // The line keeps its width for two different reasons: sub-item 3 is left-aligned
                // and gets cut, while 0005 doesn't read sub-items 8 and 16 at all.
                EXPECT_EQ(linhas(constroi(codigo, {linha})).at(1).size(), codigo.largura);
            }
        }
    }
    // Exactly 20 characters fill the field.
    QStringList cheia = linhaCompleta(QStringLiteral("P"));
    cheia[2] = QString(20, u'9');
    EXPECT_EQ(linhas(constroi(codigos().at(0), {cheia})).at(1).mid(65, 20), cheia.at(2));
}

TEST_P(TarvoComNetListasTest, AListOf32767RowsOrMoreAbandonsTheRecord)
{
    // Rows with a text and no sub-items keep this large list cheap; "P" isn't blank, so 0006
    // leaves none of them out.
    QList<QStringList> lista(TarvoComNet::kMaxLinhasLista, QStringList{QStringLiteral("P")});
    for (const CodigoLista &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        // The longest list accepted, 32766 rows, plus the prefix line.
        EXPECT_EQ(linhas(constroi(codigo, lista)).size(), 32766 + 1);
    }
    // One row past the limit. The count is of the rows given, and the error is a
    // ListaRegistoError, not the one used for a field that doesn't fit.
    lista.append(QStringList{QStringLiteral("P")});
    for (const CodigoLista &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        QString emissor = QStringLiteral("EMP1");
        QString receptor;
        try {
            constroi(codigo, lista, QStringLiteral("CLI9"), QStringLiteral("C"), &emissor, &receptor);
            // Reached if the builder accepts the list, which would otherwise end the test without
            // a failure.
            ADD_FAILURE() << "a list of 32767 rows was built";
        } catch (const ListaRegistoError &erro) {
            EXPECT_EQ(erro.mensagem(), QStringLiteral("A lista tem 32767 linhas e o registo leva no máximo 32766."));
        }
    }
}

TEST_P(TarvoComNetListasTest, TextsAreCutCleanedAndMappedAndEveryFieldKeepsItsWidth)
{
    for (const HostileInput &hostil : hostileInputs()) {
        QStringList linha = {hostil.text};
        // Sub-item 2 and those from 8 on are right-aligned and would throw on a long text, so they
        // are shortened to 20 beforehand. The others are given whole, which leaves the cutting to
        // the builder.
        for (int i = 1; i <= 16; ++i)
            linha << (i == 2 || i >= 8 ? hostil.text.left(20) : hostil.text);
        for (const CodigoLista &codigo : codigos()) {
            SCOPED_TRACE(std::string(hostil.name) + " " + codigo.codigo);
            QString emissor = QStringLiteral("EMP1");
            QString receptor;
            // The hostile text also serves as the entity's code, so it goes through the database
            // lookup on both engines.
            const QString registo = constroi(codigo, {linha}, hostil.text, QStringLiteral("C"), &emissor, &receptor);
            // A hostile entity code finds no entity.
            EXPECT_EQ(receptor, QString());
            const QStringList partes = linhas(registo);
            ASSERT_EQ(partes.size(), 2);
            EXPECT_EQ(partes.at(0).size(), 44);
            EXPECT_EQ(partes.at(1).size(), codigo.largura);
            // The expected fields come from the whole text after cleaning and mapping, and are cut
            // afterwards. Cutting first could split a surrogate pair at the edge of a field.
            const QString registado = TarvoComNet::TextoRegisto_str(hostil.text);
            EXPECT_EQ(partes.at(1).left(15), registado.left(15).leftJustified(15));
            EXPECT_EQ(partes.at(1).mid(15, 50), registado.left(50).leftJustified(50));
            EXPECT_EQ(partes.at(1).mid(65, 20), registado.left(20).rightJustified(20));
        }
    }
    // Line breaks become spaces; a row text of 20 characters keeps its first
    // 15; a surrogate pair is one "?".
    const QString linha = linhas(constroi(codigos().at(0), {{QStringLiteral("ABCDEFGHIJKLMNOPQRST"),
                                                             QStringLiteral("um\r\ndois \U0001F6A2")}}))
                              .at(1);
    EXPECT_EQ(linha.left(15), QStringLiteral("ABCDEFGHIJKLMNO"));
    // trimmed() takes off the field's padding here; the two spaces left by CR and LF are inside
    // the text and remain.
    EXPECT_EQ(linha.mid(15, 50).trimmed(), QStringLiteral("um  dois ?"));
}

// A TEST_P body doesn't run until its suite is instantiated with parameters. That is done here
// once for the whole suite, so a new TEST_P in this file needs no line of its own.
WK_DB_ENGINES(TarvoComNetListasTest);

} // namespace
} // namespace wk
