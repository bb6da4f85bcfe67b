// The movement-type lookup: upper-cased codes, the last number, the
// opening-balance types left out, the user's statuses and the caller's own
// connection.
#include "LookupTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "data/DataTables.h"
#include "platform/ErrorInfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// One message for two situations: the code does not exist, or it exists but a condition shuts it
// out, as with FI when its status is not among the user's.
const QString kNotFound = QStringLiteral("Tipo de Movimento Inexistente ou não pertence a estas condições");

class TipoMovTest : public LookupTestEnv
{
protected:
    // Creates the movement types, the user's settings and the parameters that name the
    // opening-balance types, then signs in user 05 and adds the number box.
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ParamGeral is built by hand with just an identity and the nine columns that can hold an
        // opening-balance code.
        QList<ColumnSpec> parametros{Columns::identity(QStringLiteral("NumRegisto"))};
        for (const char *name : {"TipoSICliD", "TipoSICliC", "TipoSIForD", "TipoSIForC", "TipoSIBanD", "TipoSIBanC",
                                 "TipoSIPro", "TipoSICaiD", "TipoSICaiC"})
            parametros << Columns::text(QLatin1String(name));
        createTables({DataTables::tabTipoMov(), DataTables::utilConfigDiv(),
                      TableSpec{QStringLiteral("ParamGeral"), parametros, {}}});
        // Eleven columns but seven placeholders: the four effects from AfectaFor to AfectaBan are
        // fixed as empty, so each row below gives code, description, number, module, client
        // effect, VAT flag and status.
        const QString insert = QStringLiteral(
            "INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, AfectaCli, AfectaFor, AfectaStk, "
            "AfectaCaixa, AfectaBan, AfectaIVA, Situacao) VALUES (?, ?, ?, ?, ?, '', '', '', '', ?, ?)");
        // SI is the opening-balance type, FI has the status I, FO belongs to another module, O'K
        // has a quote in its code, and the last row has an empty code that must stay out of the
        // lists.
        for (const QVariantList &row : QList<QVariantList>{
                 {"FA", "Factura", "00000123", "CL", "D+", 1, "A"},
                 {"AD", "Adiantamento", "00000007", "CL", "C+", 0, "A"},
                 {"SI", "Saldo Inicial Clientes", "00000001", "CL", "D+", 0, "A"},
                 {"FI", "Factura Inactiva", "00000050", "CL", "D+", 1, "I"},
                 {"FO", "Factura Fornecedor", "00000200", "FO", "", 1, "A"},
                 {"O'K", "Código com plica", "00000002", "CL", "D+", 0, "A"},
                 {"", "Sem código", "00000000", "CL", "D+", 0, "A"}})
            ASSERT_TRUE(db().execute(insert, row)) << db().lastError().description().toStdString();
        // Just SI is set. TipoSIPro holds a space and the other columns are not given, and neither
        // kind may add a condition to the exclusion.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (TipoSICliD, TipoSIPro) VALUES ('SI', ' ')")));
        // Must be the same user as in listStatuses, or the statuses inserted there would not
        // apply.
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
        numero = new QLineEdit(form.get());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Adds one row per status the user may see. Without such rows the status is no limit, which is
    // why FI turns up in the first search list further down.
    void listStatuses(const QStringList &statuses)
    {
        for (const QString &status : statuses)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                                    "VALUES ('05', 'SituacoesPesquisa', ?)"),
                                     {status}));
    }

    ScriptedDialogHost dialogs;
    // Owned by the form, its parent widget, so the fixture does not delete it.
    QLineEdit *numero = nullptr;
};

TEST_P(TipoMovTest, CheckFindsTheTypeUnderEveryCondition)
{
    const struct
    {
        const char *name;
        QString typed;
        QString extra;
        bool ignoraSaldos;
        QStringList statuses; // listed for the user
        bool found;
        QString code, description, number;
    } cases[] = {
        {"lowerCaseShownUpperCased", "fa", {}, true, {}, true, "FA", "Factura", "00000123"},
        {"openingBalanceLeftOut", "si", {}, true, {}, false, {}, {}, {}},
        {"openingBalanceWhenAsked", "si", {}, false, {}, true, "SI", "Saldo Inicial Clientes", "00000001"},
        {"callersModule", "FO", " and Modulo='CL' and AfectaCli='D+' ", true, {}, false, {}, {}, {}},
        {"callersEffect", "AD", " and Modulo='CL' and AfectaCli='C+' ", true, {}, true, "AD", "Adiantamento",
         "00000007"},
        {"statusNotListed", "FI", {}, true, {"A"}, false, {}, {}, {}},
        {"statusListed", "FI", {}, true, {"A", "I"}, true, "FI", "Factura Inactiva", "00000050"},
        {"quotedCode", "o'k", {}, true, {}, true, "O'K", "Código com plica", "00000002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the statuses of the case before, which would otherwise still limit this one.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM UtilConfig_Div")));
        listStatuses(c.statuses);
        box->setText(c.typed);
        label->setText(QStringLiteral("antiga"));
        numero->setText(QStringLiteral("99"));
        // The focus starts away from the box, so finding it there after a miss shows that the
        // lookup moved it.
        other->setFocus();
        const qsizetype shownBefore = dialogs.shown().size();
        // Queued before the call, since the message is answered while TipoMov is still running.
        if (!c.found)
            dialogs.expectMessage(kNotFound, MessageAnswer::Ok);
        PesquisaTabelas::instance().TipoMov(box, label, numero, false, c.extra, QStringLiteral("Todos"),
                                            c.ignoraSaldos);
        if (c.found) {
            EXPECT_EQ(box->text(), c.code);
            EXPECT_EQ(label->text(), c.description);
            EXPECT_EQ(numero->text(), c.number) << "the last number, not the next";
            EXPECT_EQ(dialogs.shown().size(), shownBefore);
        } else {
            EXPECT_EQ(box->text(), QString());
            EXPECT_EQ(label->text(), QStringLiteral("Todos"));
            EXPECT_EQ(numero->text(), QString());
            EXPECT_EQ(dialogs.shown().size(), shownBefore + 1);
            EXPECT_EQ(form->focusWidget(), box);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// A box of spaces clears the number and sets the default description without a message. A null
// number box is accepted, and the code and description are still filled in.
TEST_P(TipoMovTest, BlankBoxAndMissingNumberBox)
{
    box->setText(QStringLiteral("  "));
    label->setText(QStringLiteral("antiga"));
    numero->setText(QStringLiteral("99"));
    PesquisaTabelas::instance().TipoMov(box, label, numero, false, {}, QStringLiteral("Todos"));
    EXPECT_EQ(numero->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));

    box->setText(QStringLiteral("fa"));
    PesquisaTabelas::instance().TipoMov(box, label, nullptr, false);
    EXPECT_EQ(box->text(), QStringLiteral("FA"));
    EXPECT_EQ(label->text(), QStringLiteral("Factura"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Calls the exclusion on its own to see the SQL it builds and the values it binds, for a filled
// filter, a changed code, an empty table and a table that is gone.
TEST_P(TipoMovTest, OpeningBalanceExclusionBindsTheCodes)
{
    // The filter starts with a condition and a value of its own. The exclusion must append to
    // both, because the values are matched to the question marks by position: 1 first, then SI.
    SqlStatement filter{QStringLiteral(" and x=?"), {1}};
    ASSERT_TRUE(PesquisaTabelas::ExclusaoSaldosIniciais(*conn, filter));
    EXPECT_EQ(filter.text, QStringLiteral(" and x=? and (TabTipoMov.Codigo<>''  and TabTipoMov.Codigo<>?) "));
    EXPECT_EQ(filter.params, (QVariantList{1, QStringLiteral("SI")}));

    // Emptying one code and setting another leaves a single placeholder, now for X'Y. The doubled
    // quote is just how the SQL text writes one quote.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE ParamGeral SET TipoSICliD = '', TipoSICaiC = 'X''Y'")));
    filter = {};
    ASSERT_TRUE(PesquisaTabelas::ExclusaoSaldosIniciais(*conn, filter));
    EXPECT_EQ(filter.text, QStringLiteral(" and (TabTipoMov.Codigo<>''  and TabTipoMov.Codigo<>?) "));
    EXPECT_EQ(filter.params, QVariantList{QStringLiteral("X'Y")}) << "a quote in a code is a value like any other";

    // An empty ParamGeral is no error: the call succeeds and leaves the filter untouched.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
    filter = {};
    ASSERT_TRUE(PesquisaTabelas::ExclusaoSaldosIniciais(*conn, filter));
    EXPECT_TRUE(filter.text.isEmpty()) << "no row, no exclusion";

    // Without the table the read itself fails. The call returns false, adds nothing to the filter
    // and puts the reason in cause.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE ParamGeral")));
    ErrorInfo cause;
    EXPECT_FALSE(PesquisaTabelas::ExclusaoSaldosIniciais(*conn, filter, &cause));
    EXPECT_TRUE(filter.text.isEmpty());
    EXPECT_NE(cause.number(), 0);
}

// When the statuses or the opening-balance codes cannot be read, the lookup must not go on without
// that filter. It shows the error box and ends as a miss would, with the code and the number blank
// and the default description, whether it was checking or browsing.
TEST_P(TipoMovTest, AFilterThatCannotBeReadIsReportedAndNothingIsListedOrAccepted)
{
    struct Case
    {
        const char *name;
        const char *table; // renamed away for the case, then back
        bool browse;
    };
    const Case cases[] = {
        {"statuses, check", "UtilConfig_Div", false},
        {"statuses, browse", "UtilConfig_Div", true},
        {"opening balances, check", "ParamGeral", false},
        {"opening balances, browse", "ParamGeral", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled in by the dialog's callback, so a title that is still empty later means that no
        // error box came up.
        QString title;
        dialogs.onDialog([&title](QDialog &d) {
            // The error box, never the search window.
            EXPECT_NE(qobject_cast<frmMsgINFORMA *>(&d), nullptr) << d.metaObject()->className();
            title = d.windowTitle();
            return d.result();
        });
        // With the table renamed, reading it fails as if it did not exist. Between here and the
        // renaming back there are only EXPECTs, which do not leave the test, so a failed
        // comparison cannot keep the table from being restored for the next case.
        ASSERT_TRUE(db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO Guardada").arg(QLatin1String(c.table))));
        // FA exists and is active, so it would be accepted if the failed read were ignored.
        box->setText(QStringLiteral("fa"));
        label->setText(QStringLiteral("antiga"));
        numero->setText(QStringLiteral("99"));
        PesquisaTabelas::instance().TipoMov(box, label, numero, c.browse, {}, QStringLiteral("Todos"));
        EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> TipoMov"));
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(label->text(), QStringLiteral("Todos"));
        EXPECT_EQ(numero->text(), QString());
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        ASSERT_TRUE(db().execute(QStringLiteral("ALTER TABLE Guardada RENAME TO %1").arg(QLatin1String(c.table))));
    }
    // Both sources back: the lookup works again.
    box->setText(QStringLiteral("fa"));
    // The same code that was refused in the cases above is now found, so the failures left nothing
    // behind in the lookup.
    PesquisaTabelas::instance().TipoMov(box, label, numero, false);
    EXPECT_EQ(label->text(), QStringLiteral("Factura"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Checks the search window three times: by code with a choice, by description for the whole list,
// and by description under the user's statuses and a caller's condition.
TEST_P(TipoMovTest, SearchListShowsTenSearchableColumnsAndFillsTheNumber)
{
    QStringList fields, codes;
    QString field, key;
    int columns = 0;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        field = w.cmbCampos->currentText();
        key = w.txtChave->text();
        columns = w.lvwTabela->columnCount();
        codes = column(w, 0);
        // One Down moves from FA to FI, so the box, the label and the number must all come from
        // the second row.
        QTest::keyClick(w.lvwTabela, Qt::Key_Down);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // "/F" searches by code with the key F, which FA, FI and FO match.
    box->setText(QStringLiteral("/F"));
    PesquisaTabelas::instance().TipoMov(box, label, numero, false);
    EXPECT_EQ(fields, (QStringList{"Código", "Descrição", "Últ.Número", "Módulo", "Af. Clientes", "Af. Fornecedores",
                                   "Af. Stocks", "Af. Caixa", "Af. Bancos", "Af. IVA"}));
    EXPECT_EQ(field, QStringLiteral("Código"));
    EXPECT_EQ(key, QStringLiteral("F"));
    // A lower bound, because the list may hold more columns than the ten offered for searching.
    EXPECT_GE(columns, 10);
    EXPECT_EQ(codes, (QStringList{"FA", "FI", "FO"}));
    EXPECT_EQ(box->text(), QStringLiteral("FI"));
    EXPECT_EQ(label->text(), QStringLiteral("Factura Inactiva"));
    EXPECT_EQ(numero->text(), QStringLiteral("00000050"));

    // "\" alone: every type but the opening balances and the empty code, by description.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        field = w.cmbCampos->currentText();
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // A prefix with no key lists everything the filters let through. The order is that of the
    // descriptions: Adiantamento, Código com plica, Factura, Factura Fornecedor, Factura Inactiva.
    box->setText(QStringLiteral("\\"));
    PesquisaTabelas::instance().TipoMov(box, label, numero, false, {}, QStringLiteral("Todos"));
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    EXPECT_EQ(codes, (QStringList{"AD", "O'K", "FA", "FO", "FI"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    // The user's statuses (bound) and the caller's condition limit the list too.
    listStatuses({QStringLiteral("A")});
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\"));
    PesquisaTabelas::instance().TipoMov(box, label, numero, false, QStringLiteral(" and Modulo='CL' "),
                                        QStringLiteral("Todos"));
    // Compared with the list before, the status A drops FI and the module CL drops FO.
    EXPECT_EQ(codes, (QStringList{"AD", "O'K", "FA"}));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_EQ(numero->text(), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(TipoMovTest, CallersConnectionServesTheChecksAndTheList)
{
    // A type the caller's connection adds in its open transaction is seen
    // by that connection only.
    auto propria = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*propria, 10));
    // The transaction stays open through both lookups, so finding ZZ proves that they ran on
    // propria and not on the shared connection.
    ASSERT_TRUE(propria->beginTrans());
    ASSERT_TRUE(propria->execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Situacao) "
                                                "VALUES ('ZZ', 'Nova', '00000009', 'A')")));
    box->setText(QStringLiteral("zz"));
    PesquisaTabelas::instance().TipoMov(box, label, numero, false, {}, {}, true, {}, propria);
    EXPECT_EQ(label->text(), QStringLiteral("Nova"));
    EXPECT_EQ(numero->text(), QStringLiteral("00000009"));

    QStringList codes;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    PesquisaTabelas::instance().TipoMov(box, label, numero, true, {}, {}, true, {}, propria);
    // Seven types from SetUp, less SI and the empty code, plus ZZ make six. FI counts, since no
    // statuses are listed for the user in this test.
    EXPECT_EQ(codes.size(), 6);
    EXPECT_TRUE(codes.contains(QStringLiteral("ZZ")));
    // Takes ZZ back out, so nothing of it reaches the shared data.
    propria->rollbackTrans();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Checks that a join given by the caller takes part in the query and that his condition may name
// the joined table.
TEST_P(TipoMovTest, JoinFollowsTheTable)
{
    // This table has a Codigo column too, so a query that named Codigo without its table would be
    // ambiguous once the join is in place.
    createTables({TableSpec{QStringLiteral("TabTipoMovUtilizador"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Tipo")),
                             Columns::text(QStringLiteral("Util")), Columns::text(QStringLiteral("Codigo"))},
                            {}}});
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO TabTipoMovUtilizador (Tipo, Util, Codigo) VALUES ('AD', '05', 'x')")));
    const QString join = QStringLiteral(" inner join TabTipoMovUtilizador on TabTipoMovUtilizador.Tipo=TabTipoMov.Codigo ");
    const QString mine = QStringLiteral(" and TabTipoMovUtilizador.Util='05' ");
    box->setText(QStringLiteral("ad"));
    // AD has a row for user 05 and is found. FA has none, so the inner join drops it and the
    // second call ends with the not-found message.
    PesquisaTabelas::instance().TipoMov(box, label, numero, false, mine, {}, true, join);
    EXPECT_EQ(box->text(), QStringLiteral("AD"));
    EXPECT_EQ(label->text(), QStringLiteral("Adiantamento"));
    dialogs.expectMessage(kNotFound, MessageAnswer::Ok);
    box->setText(QStringLiteral("fa"));
    PesquisaTabelas::instance().TipoMov(box, label, numero, false, mine, {}, true, join);
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(TipoMovTest);

} // namespace
} // namespace wk
