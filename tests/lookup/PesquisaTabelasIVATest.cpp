// The VAT lookup with its rate target, and the rate of a code.
#include "LookupTestEnv.h"

#include "common/Valor.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Checks the VAT lookup on a table of three codes, once through the typed code and once through
// the search window, and then the function that returns the rate alone. The rate goes to a target
// widget, as formatted text for a label and as an amount for a Valor, so the tests prepare both
// and look at what each one holds after the call. Not found, blank and closed without a choice all
// have to reset the target to zero.
const QString kNotFound = QStringLiteral("IVA Inexistente ou não pertence ao Movimento");

// The text must be a valid amount with a dot as its decimal mark, since the result is taken
// without a check.
Money money(const char *text)
{
    return Money::parse(QLatin1String(text)).value();
}

// Fixture with the TabIva table and one widget of each target kind beside the common form.
class IVATest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({TableSpec{QStringLiteral("TabIva"),
                                {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                                 Columns::text(QStringLiteral("Descricao")), Columns::money(QStringLiteral("Taxa")),
                                 Columns::text(QStringLiteral("CompraVenda"))},
                                {}}});
        // The values are bound by position and must follow the column list of the INSERT.
        // CompraVenda is V in two rows and C in the third, which lets a condition shut out code
        // 08.
        for (const QVariantList &row :
             QList<QVariantList>{{"06", "Normal", QVariant::fromValue(money("23")), "V"},
                                 {"07", "Intermédia", QVariant::fromValue(money("13")), "V"},
                                 {"08", "Compras", QVariant::fromValue(money("1234.5")), "C"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, Taxa, CompraVenda) VALUES (?, ?, ?, ?)"), row));
        // Both widgets are children of the form, which deletes them; the fixture must not.
        rateLabel = new QLabel(form.get());
        rateValor = new Valor(form.get());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    ScriptedDialogHost dialogs;
    QLabel *rateLabel = nullptr;
    Valor *rateValor = nullptr;
};

TEST_P(IVATest, CheckHandsTheRateToTheTarget)
{
    const struct
    {
        const char *name;
        QString typed;
        QString extra;
        // Means that no message is expected, which is why the blank box also has it set to true.
        bool found;
        QString code, description, labelRate;
        Money valorRate;
    } cases[] = {
        {"zeroFilled", "6", {}, true, "06", "Normal", "23.00", money("23")},
        {"purchaseTableWithoutCondition", "8", {}, true, "08", "Compras", "1234.50", money("1234.5")},
        {"purchaseTableRefused", "8", " and CompraVenda='V' ", false, "", "Todos", "0.00", Money()},
        {"longerCodeNotCut", "123", {}, false, "", "Todos", "0.00", Money()},
        {"blankResetsTheRate", "  ", {}, true, "", "Todos", "0.00", Money()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs each case once per target. The casts give the two pointers the common type that the
        // braced list needs.
        for (QWidget *target : {static_cast<QWidget *>(rateLabel), static_cast<QWidget *>(rateValor)}) {
            box->setText(c.typed);
            label->setText(QStringLiteral("antiga"));
            // 99 is the rate of no row, so it shows whether a target was written or left alone.
            rateLabel->setText(QStringLiteral("99"));
            rateValor->setValor(money("99"));
            other->setFocus();
            if (!c.found)
                dialogs.expectMessage(kNotFound, MessageAnswer::Ok);
            PesquisaTabelas::instance().IVA(box, label, target, false, c.extra, QStringLiteral("Todos"));
            EXPECT_EQ(box->text(), c.code);
            EXPECT_EQ(label->text(), c.description);
            if (target == rateLabel) {
                EXPECT_EQ(rateLabel->text(), c.labelRate);
                EXPECT_EQ(rateValor->heldValue(), money("99")) << "only the target is written";
            } else {
                EXPECT_EQ(rateValor->heldValue(), c.valorRate);
                EXPECT_EQ(rateLabel->text(), QStringLiteral("99"));
            }
            if (!c.found) {
                EXPECT_EQ(form->focusWidget(), box);
            }
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // No target: the same lookup, no rate anywhere.
    box->setText(QStringLiteral("7"));
    PesquisaTabelas::instance().IVA(box, label, nullptr, false);
    EXPECT_EQ(label->text(), QStringLiteral("Intermédia"));
    EXPECT_EQ(rateLabel->text(), QStringLiteral("99"));
}

TEST_P(IVATest, CheckLabelUsesTheProgramsDecimalMark)
{
    // Changes the shared session, so it must come before the lookup that formats the rate.
    Session::instance().strSeparadorDecimal = QStringLiteral(",");
    box->setText(QStringLiteral("8"));
    PesquisaTabelas::instance().IVA(box, label, rateLabel, false);
    EXPECT_EQ(rateLabel->text(), QStringLiteral("1234,50")) << "no grouping, the program's decimal mark";
}

TEST_P(IVATest, BrowseHandsTheListedRate)
{
    Session::instance().lngCasasDecimais = 2;
    Seen seen;
    // The number is the row to pick, counted from 0: row 2 is code 08. With -1 the window closes
    // without a choice.
    dialogs.onDialog(scriptWindow(seen, 2));
    PesquisaTabelas::instance().IVA(box, label, rateLabel);
    EXPECT_EQ(seen.fields, (QStringList{"Código", "Descrição"})) << "the rate is shown, not searched";
    EXPECT_EQ(box->text(), QStringLiteral("08"));
    // A rate taken from the window keeps the grouping of the list, 1,234.50, whereas the typed
    // code gives 1234.50.
    EXPECT_EQ(rateLabel->text(), QStringLiteral("1,234.50"));

    dialogs.onDialog(scriptWindow(seen, 0));
    PesquisaTabelas::instance().IVA(box, label, rateValor);
    EXPECT_EQ(rateValor->heldValue(), money("23"));

    dialogs.onDialog(scriptWindow(seen, -1));
    PesquisaTabelas::instance().IVA(box, label, rateLabel, true, {}, QStringLiteral("Todos"));
    EXPECT_EQ(rateLabel->text(), QStringLiteral("0.00"));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    // The Valor still holds 23 from the earlier choice, so a zero here proves the reset.
    dialogs.onDialog(scriptWindow(seen, -1));
    PesquisaTabelas::instance().IVA(box, label, rateValor);
    EXPECT_EQ(rateValor->heldValue(), Money());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(IVATest, RateOfACodeAsPassed)
{
    const struct
    {
        const char *code;
        // The code is compared exactly as passed: neither 6 is filled to 06 nor the blank before
        // 06 removed, so both give a zero amount, as does the unknown 99.
        Money rate;
    } cases[] = {{"06", money("23")}, {"08", money("1234.5")}, {"6", Money()}, {" 06", Money()}, {"99", Money()}};
    for (const auto &c : cases)
        EXPECT_EQ(PesquisaTabelas::IVAtaxa_cur(QLatin1String(c.code)), c.rate) << c.code;
    // With the connection closed even the existing code 06 gives a zero amount, so a caller cannot
    // tell a failed query from an unknown code.
    conn->close();
    EXPECT_EQ(PesquisaTabelas::IVAtaxa_cur(QStringLiteral("06")), Money());
}

WK_DB_ENGINES(IVATest);

} // namespace
} // namespace wk
