// Payment references, bank account numbers and taxpayer numbers: their check
// digits and the warnings about taxpayer numbers.
#include "common/Session.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"

#include "RulesTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks number validation on three levels: pure check-digit functions, warnings shown through a
// dialog host, and lookups in the configuration, client and supplier tables. A scripted host is
// created before each call that may show a message, is told which text to expect, and is then
// asked what was shown and whether anything failed. The plain tests need no tables, while the
// fixture further down creates them for payment references and similar taxpayer numbers. The
// message texts are kept here as constants because they are compared literally, line breaks
// included.
const QString kNifAviso =
    QStringLiteral("O Nº do Contribuinte não está correcto!\r\n(Controlo válido apenas para Contribuintes Nacionais).");
const QString kLetrasAviso = QStringLiteral("Este Contribuinte contém caracteres não numéricos!\r\n\r\n"
                                            "Condições a evitar na composição do Contribuinte:\r\n"
                                            "   - Prefixo do país;\r\n"
                                            "   - Espaços e letras;\r\n\r\n"
                                            "Em resumo, digite apenas o contribuinte Oficial.");
const QString kSemEntidade = QStringLiteral("Não definiu as Configurações (Nº da Empresa M.B.)");

// Checks that need no database.
TEST(OrboCheckDigits, BankAccountNumbers)
{
    // A valid number has 21 digits and leaves remainder 1 when divided by 97 as a whole.
    // 003501230000001234546 does, and ending it in 47 gives remainder 2. The number starting with
    // 0099 also leaves 1, so only its bank code can make it fail. Blanks are not removed before
    // the check, and the letters case has an O where a zero belongs.
    const struct
    {
        const char *name;
        QString nib;
        bool valid;
    } cases[] = {
        {"valid", QStringLiteral("003501230000001234546"), true},
        {"validWithLeadingZeros", QStringLiteral("000700000000000000026"), true},
        {"wrongCheck", QStringLiteral("003501230000001234547"), false},
        {"bankOutsideTheList", QStringLiteral("009901230000001234539"), false},
        {"blanks", QStringLiteral("0035 0123 0000001234546"), false},
        {"letters", QStringLiteral("0035O1230000001234546"), false},
        {"empty", QString(), false},
        {"belowTheRange", QStringLiteral("0035000000000000046"), false},
        {"aboveTheRange", QStringLiteral("35012300000012345460000"), false},
        {"greek", QStringLiteral("Ωμέγα 船"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::ValidaNib(c.nib), c.valid);
    }
}

TEST(OrboCheckDigits, TaxpayerNumbers)
{
    // The first eight digits are weighted 9 down to 2 and summed, and the last digit must be 11
    // minus the sum's remainder by 11, or 0 when that gives 10 or 11. For 123456789 the sum is
    // 156, the remainder 2 and the digit 9; for 500000000 the sum is 45, the remainder 1 and the
    // digit 0. A wrong length fails without a warning, and only a wrong digit shows one. A letter
    // counts as zero, so A00000000 passes.
    const struct
    {
        const char *name;
        QString nif;
        bool valid;
        bool warned;
    } cases[] = {
        {"remainderTwoNeedsNine", QStringLiteral("123456789"), true, false},
        {"remainderTwoOtherDigit", QStringLiteral("123456780"), false, true},
        {"remainderOneNeedsZero", QStringLiteral("500000000"), true, false},
        {"remainderOneOtherDigit", QStringLiteral("500000001"), false, true},
        {"remainderZeroNeedsZero", QStringLiteral("999999990"), true, false},
        {"eightCharacters", QStringLiteral("12345678"), false, false},
        {"tenCharacters", QStringLiteral("1234567890"), false, false},
        {"empty", QString(), false, false},
        {"lettersCountZero", QStringLiteral("A00000000"), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        // The expectation has to be in place before the call, since the message is answered while
        // the function runs.
        if (c.warned)
            dialogs.expectMessage(kNifAviso, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::ValidaContribuinte(c.nif), c.valid);
        // Checked for the quiet cases too, so a warning for a wrong length would be noticed.
        EXPECT_EQ(dialogs.shown().size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Exclamation);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

TEST(OrboCheckDigits, TaxpayerNumbersWithLetters)
{
    // Blanks count as letters here, so a number typed in groups is reported, while an empty one is
    // not.
    const struct
    {
        const char *name;
        QString nif;
        bool letters;
    } cases[] = {
        {"countryPrefix", QStringLiteral("PT123456789"), true},
        {"blanksBetweenGroups", QStringLiteral("123 456 789"), true},
        {"digitsOnly", QStringLiteral("123456789"), false},
        {"empty", QString(), false},
        {"greek", QStringLiteral("Ωμέγα 船"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends this host's life before the silent one is created, so each call
            // is judged by its own host.
            ScriptedDialogHost dialogs;
            if (c.letters)
                dialogs.expectMessage(kLetrasAviso, MessageAnswer::Ok);
            EXPECT_EQ(Orbo::VerContribuinteComLetras(c.nif), c.letters);
            // Fatal on purpose: the checks below call first(), which must not run on an empty
            // list.
            ASSERT_EQ(dialogs.shown().size(), c.letters ? 1 : 0);
            if (c.letters) {
                EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("AVISO"));
                EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Exclamation);
            }
            EXPECT_TRUE(dialogs.failures().isEmpty());
        }
        ScriptedDialogHost silent;
        // With the second argument false the answer must stay the same and only the message
        // disappears.
        EXPECT_EQ(Orbo::VerContribuinteComLetras(c.nif, false), c.letters);
        EXPECT_TRUE(silent.shown().isEmpty());
    }
}

class OrboCheckDigitsDbTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The configuration tables supply the company number for payment references, and the two
        // entity tables are searched for similar taxpayer numbers.
        QList<TableSpec> tables = LookupTables::configuracoes();
        for (const TableSpec &t : LookupTables::entidades()) {
            if (t.name == u"Clientes" || t.name == u"Fornece")
                tables << t;
        }
        createTables(tables);
    }
    void TearDown() override
    {
        RulesTestEnv::TearDown();
    }

    // Adds one client or supplier. The table name is pasted into the statement because SQL cannot
    // bind an identifier, while the values are bound, so a name such as O'Neil needs no escaping.
    // A failed insert leaves only this helper, and the calling test goes on.
    void entity(const QString &table, const QString &codigo, const QString &nome, const QString &nif)
    {
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO %1 (Codigo, Descricao, Contribuinte) VALUES (?, ?, ?)").arg(table),
            {codigo, nome, nif}));
    }

    // Gives the three row counts as one text, to compare before and after a run of lookups.
    QString rows()
    {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Clientes) || '/' || "
                                          "(SELECT COUNT(*) FROM Fornece) || '/' || "
                                          "(SELECT COUNT(*) FROM LendroConfig)"))
            .toString();
    }
};

TEST_P(OrboCheckDigitsDbTest, PaymentReferences)
{
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LendroConfig (NumEmpresaSibs) VALUES ('12345')")));
    // The reference is the document's last seven digits plus two check digits, 98 minus a
    // remainder by 97. For 123.45 the digits 12345, 4000123 and 00012345 are joined; followed by
    // two zeros they leave 66, so the check is 32. Further decimals are cut, and 123.456 gives the
    // same 32. A short document is not padded: 12345, 123 and 00012340 are weighted from the left
    // as if four more zeros followed, which leaves 23 and gives 75. Negative amounts and those
    // above 999999.99 give an empty reference without a message.
    const struct
    {
        const char *name;
        QString documento;
        QString total;
        QString referencia;
    } cases[] = {
        {"amountWithCents", QStringLiteral("2024000123"), QStringLiteral("123.45"), QStringLiteral("400012332")},
        {"zeroAmount", QStringLiteral("2024000123"), QStringLiteral("0"), QStringLiteral("400012313")},
        {"wholeAmount", QStringLiteral("2024000123"), QStringLiteral("123"), QStringLiteral("400012370")},
        {"thirdDecimalCut", QStringLiteral("2024000123"), QStringLiteral("123.456"), QStringLiteral("400012332")},
        {"highestAmount", QStringLiteral("2024000123"), QStringLiteral("999999.99"), QStringLiteral("400012364")},
        {"shortDocumentOneDecimal", QStringLiteral("123"), QStringLiteral("123.4"), QStringLiteral("12375")},
        {"aboveTheRange", QStringLiteral("2024000123"), QStringLiteral("999999.991"), QString()},
        {"negative", QStringLiteral("2024000123"), QStringLiteral("-1"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        EXPECT_EQ(Orbo::CheckDigit_MB(c.documento, Money::fromText(c.total)), c.referencia);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST_P(OrboCheckDigitsDbTest, PaymentReferenceWithoutTheEntity)
{
    {
        ScriptedDialogHost dialogs;
        // The table exists but has no row, which counts as a missing company number and is
        // reported as an error.
        dialogs.expectMessage(kSemEntidade, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::CheckDigit_MB(QStringLiteral("2024000123"), Money::fromText(QStringLiteral("123.45"))),
                  QString());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
    // No table at all: nothing to say, no reference.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE LendroConfig")));
    // A new host, so that the message of the first part cannot be mistaken for one from this call.
    ScriptedDialogHost dialogs;
    EXPECT_EQ(Orbo::CheckDigit_MB(QStringLiteral("2024000123"), Money::fromText(QStringLiteral("123.45"))), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(OrboCheckDigitsDbTest, SimilarTaxpayerNumbers)
{
    // C1 and C2 hold the same number, once plain and once with blanks, and F1 and F2 share
    // another. C3 and C4 are bait: 500 would match 50% and aXb would match a_b if those signs
    // worked as wildcards.
    entity(QStringLiteral("Clientes"), QStringLiteral("C1"), QStringLiteral("Armador Um"), QStringLiteral("501234567"));
    entity(QStringLiteral("Clientes"), QStringLiteral("C2"), QStringLiteral("O'Neil Lda"), QStringLiteral("501 234 567"));
    entity(QStringLiteral("Clientes"), QStringLiteral("C3"), QStringLiteral("Cem"), QStringLiteral("500"));
    entity(QStringLiteral("Clientes"), QStringLiteral("C4"), QStringLiteral("Sublinhado"), QStringLiteral("aXb"));
    entity(QStringLiteral("Fornece"), QStringLiteral("F1"), QStringLiteral("Fornecedor Um"), QStringLiteral("509999999"));
    entity(QStringLiteral("Fornece"), QStringLiteral("F2"), QStringLiteral("Fornecedor Dois"), QStringLiteral("509999999"));

    // Blanks do not count on either side and the start of a number is enough, so '   501' finds
    // '501 234 567'. The entity's own code is left out, which is why ignoring C1 brings up C2.
    // Only one match is shown even when two exist. The first letter's case does not matter, and an
    // unknown kind or a blank number shows nothing. For 50123 a client would match but no supplier
    // does, so nothing may appear.
    const struct
    {
        const char *name;
        QString cliFor, ignorar, nif;
        QString aviso; // "" when nothing is shown
    } cases[] = {
        {"sameNumber", QStringLiteral("C"), QStringLiteral("C9"), QStringLiteral("501234567"),
         QStringLiteral("Armador Um (C1) - 501234567")},
        {"ownCodeIgnored", QStringLiteral("c"), QStringLiteral("C1"), QStringLiteral("501234567"),
         QStringLiteral("O'Neil Lda (C2) - 501 234 567")},
        {"leadingBlanksSkipped", QStringLiteral("C"), QStringLiteral("C1"), QStringLiteral("   501"),
         QStringLiteral("O'Neil Lda (C2) - 501 234 567")},
        {"suppliersOnly", QStringLiteral("F"), QStringLiteral("F1"), QStringLiteral("509999999"),
         QStringLiteral("Fornecedor Dois (F2) - 509999999")},
        {"noOtherSupplier", QStringLiteral("Fornece"), QStringLiteral("F1"), QStringLiteral("50123"), QString()},
        {"percentIsLiteral", QStringLiteral("C"), QString(), QStringLiteral("50%"), QString()},
        {"underscoreIsLiteral", QStringLiteral("C"), QString(), QStringLiteral("a_b"), QString()},
        {"quote", QStringLiteral("C"), QString(), QStringLiteral("O'Neil"), QString()},
        {"long", QStringLiteral("C"), QString(), QString(10000, u'5'), QString()},
        {"greek", QStringLiteral("C"), QString(), QStringLiteral("Ωμέγα 船"), QString()},
        {"blank", QStringLiteral("C"), QString(), QStringLiteral("   "), QString()},
        {"otherKind", QStringLiteral("X"), QString(), QStringLiteral("501234567"), QString()},
    };
    const QString before = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.aviso.isEmpty())
            dialogs.expectMessage(QStringLiteral("Já existe uma entidade com este contribuinte!\r\n") + c.aviso,
                                  MessageAnswer::Ok);
        // The returned value is invalid in each case, match or not, so the message is the only
        // sign of a duplicate.
        EXPECT_FALSE(Orbo::VerContribuinte(c.cliFor, c.ignorar, c.nif).isValid());
        ASSERT_EQ(dialogs.shown().size(), c.aviso.isEmpty() ? 0 : 1);
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("A V I S O"));
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Information);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // Looking for duplicates must not add or remove rows, even with quotes or very long text as
    // the number.
    EXPECT_EQ(rows(), before);
}

WK_DB_ENGINES(OrboCheckDigitsDbTest);

} // namespace
} // namespace wk
