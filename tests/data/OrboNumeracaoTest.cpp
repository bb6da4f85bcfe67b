// The numbering of movement types and the guards around the entry of a
// document, on both engines: next and last numbers, the date/number warning,
// the closing confirmation, open documents of other users, the VAT codes and
// zones of a document's lines.
#include "certify/CertifyTables.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/SessionTables.h"
#include "startup/StartupTables.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <memory>

namespace wk {
namespace {

// Shortens a text to 20 characters for a trace label. Different texts may share a label, so it is
// no key.
std::string nome(const QString &text)
{
    return text.left(20).toStdString();
}

// Every test starts with user 01 in the session, FT at 00000009, NC with a blank last number and
// the VAT zone check on. Tests add their own documents and settings through the helpers and, for
// routines that should only read, compare estado() before and after.
class OrboNumeracaoTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{DataTables::tabTipoMov(),       DataTables::movProduto(),
                                StartupTables::utilConfGeral(), SessionTables::paramGeral(),
                                SessionTables::utilizador(),    CertifyTables::movCliente(),
                                CertifyTables::movFornece(),    CertifyTables::movCaixa(),
                                CertifyTables::movBanco()};
        // iva() supplies a list of tables; just TabIva is picked from it, for the zones of the VAT
        // codes.
        for (const TableSpec &t : LookupTables::iva()) {
            if (t.name == u"TabIva")
                tables << t;
        }
        createTables(tables);
        // Ver_Compara_Numero_Data_bln has no user argument and goes by this one, so its test
        // switches the session from case to case.
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        // 00000009 makes the next number carry into a second digit. NC holds an empty text, not
        // NULL; the routines treat the two differently.
        exec("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero) VALUES ('FT', 'Factura', '00000009'), "
             "('NC', 'Nota de Crédito', '')");
        exec("INSERT INTO ParamGeral (ControlaIVA_FAF) VALUES ('1')");
        // Maria is stored in mixed case because the open document message shows the login in
        // capitals.
        exec("INSERT INTO Utilizador (Codigo, Login) VALUES ('01', 'supervisor'), ('02', 'Maria')");
    }

    // Reads through db(), so a change still pending in another connection's transaction is not
    // what it is meant to show. A type without a row gives an empty text, the same as a blank last
    // number.
    QString ultNumero(const QString &tipo)
    {
        return db().scalar(QStringLiteral("SELECT UltNumero FROM TabTipoMov WHERE Codigo=?"), {tipo}).toString();
    }
    void setUltNumero(const QString &tipo, const QString &numero)
    {
        // An ASSERT in a helper leaves only the helper; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE TabTipoMov SET UltNumero=? WHERE Codigo=?"), {numero, tipo}));
    }
    // TabTipoMov as an older company may hold it: UltNumero without a value.
    void tabTipoMovComNulos()
    {
        // Changes a copy of the table's definition, so only this test's table accepts NULL in
        // UltNumero.
        TableSpec tabela = DataTables::tabTipoMov();
        for (ColumnSpec &c : tabela.columns) {
            if (c.name == u"UltNumero")
                c.nullable = true;
        }
        // The table is dropped and built again, so NC is gone afterwards and FT is the only type
        // left.
        exec("DROP TABLE TabTipoMov");
        createTables({tabela});
        exec("INSERT INTO TabTipoMov (Codigo, UltNumero) VALUES ('FT', NULL)");
    }

    // Adds one document line, always of the year 2024. An empty fechado leaves the document open,
    // "S" marks it closed.
    void linha(const QString &tipo, const QString &numero, const QString &terceiro, const QString &cliFor,
               const QString &utilizador, const QString &iva, const QString &fechado = {},
               const QString &data = QStringLiteral("2024-01-01"))
    {
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Ano, Data, Terceiro, CliFor, "
                                                "Utilizador, IvaTabela, Fechado) VALUES (?, ?, '2024', ?, ?, ?, ?, ?, ?)"),
                                 {tipo, numero, data, terceiro, cliFor, utilizador, iva, fechado}));
    }
    // mensagem "1" turns the date and number warning on for the user. confirmacao is a row of 0
    // and 1, one character for each module.
    void confUtilizador(const QString &utilizador, const QString &mensagem, const QString &confirmacao)
    {
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, MensagemCompara_Numero_Data, "
                                                "ConfirmacaoEncerramento) VALUES (?, ?, ?)"),
                                 {utilizador, mensagem, confirmacao}));
    }

    // Every row of the tables the routines read, to show that none changed.
    QString estado()
    {
        QStringList partes;
        Recordset rs;
        // The fixed order makes two snapshots comparable as text. With the rows of SetUp the
        // result is "FT=00000009/NC=/0/0/1/2/0/0/0/0/0".
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo, UltNumero FROM TabTipoMov ORDER BY NumRegisto")));
        for (; !rs.isEOF(); rs.moveNext())
            partes << rs.text(QStringLiteral("Codigo")) + u'=' + rs.text(QStringLiteral("UltNumero"));
        // These tables enter with their row count alone: an added or deleted row shows, a changed
        // value does not.
        for (const char *t : {"MovProduto", "UtilConfGeral", "ParamGeral", "Utilizador", "MovCliente", "MovFornece",
                              "MovCaixa", "MovBanco", "TabIva"})
            partes << db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toString();
        return partes.join(u'/');
    }
};

// Adds one to the stored last number and pads it to eight digits. It only proposes: nothing is
// reserved, so two calls for FT in a row both give 00000010. A type that is not in the table gives
// an empty text, not a first number.
TEST_P(OrboNumeracaoTest, ProximoNumTabTipoMovProposesTheNextNumber)
{
    exec("INSERT INTO TabTipoMov (Codigo, UltNumero) VALUES ('GR', '99999999'), ('RE', '7'), ('VD', '00000012')");
    // Eight digits are a minimum width: 7 becomes 00000008, while 99999999 grows to 100000000 and
    // is neither cut nor started again. An empty last number counts as zero and gives 00000001.
    const struct
    {
        const char *name;
        QString tipo;
        QString esperado;
    } cases[] = {
        {"twelveGivesThirteen", "VD", "00000013"},
        {"storedNineGivesTen", "FT", "00000010"},
        {"emptyGivesOne", "NC", "00000001"},
        {"unpaddedIsPadded", "RE", "00000008"},
        {"largestGrowsToNineDigits", "GR", "100000000"},
        {"typeInAnyCase", "ft", "00000010"},
        {"unknownType", "ZZ", ""},
        {"blankType", "", ""},
    };
    const QString antes = estado();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::ProximoNumTabTipoMov(c.tipo), c.esperado);
    }
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        EXPECT_EQ(Orbo::ProximoNumTabTipoMov(hostil), "");
    }
    EXPECT_EQ(estado(), antes);
}

// The connection is passed by reference and may be exchanged by the call, so the tests look at the
// variable afterwards as well as at the number.
TEST_P(OrboNumeracaoTest, ProximoNumTabTipoMovReadsOnTheCallersConnection)
{
    // A missing or closed connection becomes connPrincipal, in the variable too.
    std::shared_ptr<Connection> nenhuma;
    EXPECT_EQ(Orbo::ProximoNumTabTipoMov("FT", nenhuma), "00000010");
    EXPECT_EQ(nenhuma, Orbo::connPrincipal());
    // This Connection was never opened. It must be treated like a null pointer, although the
    // object exists.
    auto fechada = std::make_shared<Connection>();
    std::shared_ptr<Connection> variavel = fechada;
    EXPECT_EQ(Orbo::ProximoNumTabTipoMov("FT", variavel), "00000010");
    EXPECT_EQ(variavel, Orbo::connPrincipal());

    // An open one is read on: it sees its own transaction's number.
    auto outra = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*outra));
    // The 20 stays uncommitted, so 21 can only come from a read on this same connection; one
    // through connPrincipal would have worked from the stored 9.
    ASSERT_TRUE(outra->beginTrans());
    ASSERT_TRUE(outra->execute(QStringLiteral("UPDATE TabTipoMov SET UltNumero='00000020' WHERE Codigo='FT'")));
    std::shared_ptr<Connection> liga = outra;
    EXPECT_EQ(Orbo::ProximoNumTabTipoMov("FT", liga), "00000021");
    EXPECT_EQ(liga, outra);
    // After the rollback the stored 00000009 counts again, and the call without a connection gives
    // 10.
    ASSERT_TRUE(outra->rollbackTrans());
    EXPECT_EQ(Orbo::ProximoNumTabTipoMov("FT"), "00000010");
}

// Here a failure must throw and not give an empty text, because an empty text already means an
// unknown type. A NULL last number is a failure too, unlike the blank one of NC, which gives
// 00000001.
TEST_P(OrboNumeracaoTest, ProximoNumTabTipoMovLeavesFailuresToTheCaller)
{
    {
        SCOPED_TRACE("nullLastNumber");
        // Comes before the table is dropped, since the helper drops and rebuilds that table
        // itself.
        tabTipoMovComNulos();
        EXPECT_THROW(Orbo::ProximoNumTabTipoMov("FT"), DatabaseError);
    }
    {
        SCOPED_TRACE("missingTable");
        exec("DROP TABLE TabTipoMov");
        EXPECT_THROW(Orbo::ProximoNumTabTipoMov("FT"), DatabaseError);
    }
    {
        SCOPED_TRACE("closedMainConnection");
        Orbo::connPrincipal()->close();
        EXPECT_THROW(Orbo::ProximoNumTabTipoMov("FT"), DatabaseError);
    }
}

// Writes the number only when it is higher than the stored one, and returns true only when it
// wrote. Saving an old document again can therefore not lower the count.
TEST_P(OrboNumeracaoTest, ActTabTipoMovOnlyRaisesTheLastNumber)
{
    // With 9 stored, 00000010 must win: by value 10 is higher, as text "0" sorts before "9". The
    // number is saved as given, so "10" stays without zeros. A blank counts as zero, and so "0" is
    // not higher and the blank remains.
    const struct
    {
        const char *name;
        QString guardado; // UltNumero of FT before
        QString numero;
        bool resultado;
        QString depois;
    } cases[] = {
        {"higherRaises", "00000009", "00000010", true, "00000010"},
        {"equalChangesNothing", "00000009", "00000009", false, "00000009"},
        {"lowerChangesNothing", "00000009", "00000005", false, "00000009"},
        {"comparedByValueNotText", "9", "00000010", true, "00000010"},
        {"storedAsGiven", "00000009", "10", true, "10"},
        {"emptyStoredCountsZero", "", "00000001", true, "00000001"},
        {"zeroOverEmptyChangesNothing", "", "0", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its own starting number, because the one before may have raised it.
        setUltNumero("FT", c.guardado);
        EXPECT_EQ(Orbo::ActTabTipoMov("FT", c.numero), c.resultado);
        EXPECT_EQ(ultNumero("FT"), c.depois);
        // The update must stay with its own type; NC is still blank after every case.
        EXPECT_EQ(ultNumero("NC"), "");
    }

    // The last case left FT blank, so a known number is put back before the snapshot is taken.
    setUltNumero("FT", "00000009");
    const QString antes = estado();
    {
        SCOPED_TRACE("unknownType");
        // 50 is higher than nothing, yet no row is added for an unknown type; the snapshot below
        // confirms it.
        EXPECT_FALSE(Orbo::ActTabTipoMov("ZZ", "00000050"));
    }
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        EXPECT_FALSE(Orbo::ActTabTipoMov(hostil, "00000050"));
    }
    EXPECT_EQ(estado(), antes);
}

// ActTabTipoMov_Grava gets the value read earlier and saves only if the table still holds it.
// Taking that value as an argument lets the test create the gap between read and write without a
// second writer.
TEST_P(OrboNumeracaoTest, ActTabTipoMovDoesNotOverwriteAnotherWritersNumber)
{
    // Another workstation raised the number to 9 after this one read 5: the
    // save of 7 from that stale read changes nothing and says so.
    const struct
    {
        const char *name;
        // A QVariant, because a NULL that was read has to be told apart from an empty text.
        QVariant lido;
        QString numero;
        bool resultado;
        QString depois;
    } cases[] = {
        {"staleRead", QStringLiteral("00000005"), "00000007", false, "00000009"},
        {"staleNullRead", QVariant(), "00000007", false, "00000009"},
        {"currentRead", QStringLiteral("00000009"), "00000012", true, "00000012"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setUltNumero("FT", "00000009");
        // In staleRead 7 is higher than the 5 that was read, but 9 is stored by now, so the row no
        // longer matches and the result is false. Without the comparison the last number would
        // fall from 9 to 7.
        EXPECT_EQ(Orbo::ActTabTipoMov_Grava(*Orbo::connPrincipal(), "FT", c.lido, c.numero), c.resultado);
        EXPECT_EQ(ultNumero("FT"), c.depois);
    }
}

// The caller can raise the number inside the transaction that saves its document, so that a
// rollback takes back both.
TEST_P(OrboNumeracaoTest, ActTabTipoMovWritesOnTheCallersConnection)
{
    auto outra = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*outra));
    ASSERT_TRUE(outra->beginTrans());
    std::shared_ptr<Connection> liga = outra;
    EXPECT_TRUE(Orbo::ActTabTipoMov("FT", "00000011", liga));
    EXPECT_EQ(liga, outra);
    // Has to be read on the same connection, as the change is not committed yet.
    EXPECT_EQ(outra->scalar(QStringLiteral("SELECT UltNumero FROM TabTipoMov WHERE Codigo='FT'")).toString(),
              "00000011");
    ASSERT_TRUE(outra->rollbackTrans());
    // The old number is back, which shows that the write belonged to the caller's transaction and
    // was not made through connPrincipal.
    EXPECT_EQ(ultNumero("FT"), "00000009");

    // Without a connection the write goes through connPrincipal and can be seen from db() at once.
    std::shared_ptr<Connection> nenhuma;
    EXPECT_TRUE(Orbo::ActTabTipoMov("FT", "00000010", nenhuma));
    EXPECT_EQ(nenhuma, Orbo::connPrincipal());
    EXPECT_EQ(ultNumero("FT"), "00000010");
}

TEST_P(OrboNumeracaoTest, ActTabTipoMovOverwritesANullLastNumber)
{
    tabTipoMovComNulos();
    // A NULL gives way to any number here, whereas ProximoNumTabTipoMov throws on the same row.
    EXPECT_TRUE(Orbo::ActTabTipoMov("FT", "00000003"));
    EXPECT_EQ(ultNumero("FT"), "00000003");

    // A failing step is skipped: no table, false and no error.
    exec("DROP TABLE TabTipoMov");
    EXPECT_FALSE(Orbo::ActTabTipoMov("FT", "00000004"));
}

// Among the documents of the type dated after pData, the routine takes the latest and, on that
// date, the highest number. It warns and returns false when that number is lower than the one
// being entered; otherwise it returns true.
TEST_P(OrboNumeracaoTest, VerComparaNumeroDataWarnsOfLaterDocumentsWithLowerNumbers)
{
    // User 01 has the warning on and 02 has it off; 03 gets no row at all, which must work like
    // off.
    confUtilizador("01", "1", "");
    confUtilizador("02", "0", "");
    // One document a module table: the latest of FT in MovCliente is 00000005
    // of 2024-03-10; an older later one has a higher number.
    exec("INSERT INTO MovCliente (Tipo, Numero, Data) VALUES ('FT', '00000005', '2024-03-10'), "
         "('FT', '00000003', '2024-03-05'), ('FT', '00000008', '2024-03-01'), ('NC', '9', '2024-06-01'), "
         "('ND', '00000003', '2024-07-01'), ('ND', '00000008', '2024-07-01')");
    // Each module table gets a type that no other one holds, so a module that read the wrong table
    // would find nothing and miss its warning.
    exec("INSERT INTO MovFornece (Tipo, Numero, Data) VALUES ('VF', '00000002', '2024-04-01')");
    exec("INSERT INTO MovCaixa (Tipo, Numero, Data) VALUES ('EC', '00000002', '2024-04-01')");
    exec("INSERT INTO MovBanco (Tipo, Numero, Data) VALUES ('DB', '00000002', '2024-04-01')");
    exec("INSERT INTO MovProduto (Tipo, Numero, Data) VALUES ('GT', '00000002', '2024-04-01')");

    // The message shows the date as day, month and year, although it is stored the other way
    // round, and names the document that was found, not the one being entered.
    const QString avisoFT = QStringLiteral("Já Existem Documentos com Data Superior e Numeração Inferior!\r\r"
                                           "Data  [ 10-03-2024 ]     Tipo  [ FT ]     Nº  [ 00000005 ]");
    const auto aviso2 = [](const char *tipo) {
        return QStringLiteral("Já Existem Documentos com Data Superior e Numeração Inferior!\r\r"
                              "Data  [ 01-04-2024 ]     Tipo  [ %1 ]     Nº  [ 00000002 ]")
            .arg(QLatin1String(tipo));
    };
    // For FT 6 of 1 March the latest later document is 5 of 10 March, and 5 is below 6: warning.
    // For FT 4 it is still 5, so the call passes, although 3 of 5 March is lower. ND 5 is compared
    // with 8, not with the 3 of the same day. NC "9" against "00000010" passes because text is
    // compared, where "9" sorts after "0".
    const struct
    {
        const char *name;
        QString utilizador, modulo, tipo, numero, pData;
        QString aviso; // empty: true without a message
    } cases[] = {
        {"laterLowerNumberWarns", "01", "CL", "FT", "00000006", "2024-03-01", avisoFT},
        {"sameNumberPasses", "01", "CL", "FT", "00000005", "2024-03-01", {}},
        {"lowerNumberPasses", "01", "CL", "FT", "00000004", "2024-03-01", {}},
        {"sameDateNotConsidered", "01", "CL", "FT", "00000009", "2024-03-10", {}},
        {"onlyTheLatestCompared", "01", "CL", "FT", "00000004", "2024-02-01", {}},
        {"sameDateHighestNumberCompared", "01", "CL", "ND", "00000005", "2024-06-30", {}},
        {"numbersComparedAsText", "01", "CL", "NC", "00000010", "2024-01-01", {}},
        {"typeInAnyCase", "01", "CL", "ft", "00000006", "2024-03-01", avisoFT},
        {"moduleInLowerCase", "01", "cl", "FT", "00000006", "2024-03-01", avisoFT},
        {"FC", "01", "FC", "FT", "00000006", "2024-03-01", avisoFT},
        {"FO", "01", "FO", "VF", "00000003", "2024-01-01", aviso2("VF")},
        {"FF", "01", "FF", "VF", "00000003", "2024-01-01", aviso2("VF")},
        {"CA", "01", "CA", "EC", "00000003", "2024-01-01", aviso2("EC")},
        {"CX", "01", "CX", "EC", "00000003", "2024-01-01", aviso2("EC")},
        {"BA", "01", "BA", "DB", "00000003", "2024-01-01", aviso2("DB")},
        {"BC", "01", "BC", "DB", "00000003", "2024-01-01", aviso2("DB")},
        {"ST", "01", "ST", "GT", "00000003", "2024-01-01", aviso2("GT")},
        {"typeOfAnotherModulesTable", "01", "CL", "VF", "00000003", "2024-01-01", {}},
        {"unknownModule", "01", "XX", "FT", "00000006", "2024-03-01", {}},
        {"blankModule", "01", "", "FT", "00000006", "2024-03-01", {}},
        {"warningOffForUser", "02", "CL", "FT", "00000006", "2024-03-01", {}},
        {"userWithoutSettings", "03", "CL", "FT", "00000006", "2024-03-01", {}},
    };
    const QString antes = estado();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().strCodigoUtilizador = c.utilizador;
        ScriptedDialogHost dialogs;
        // The script has to be set before the call, because the message is answered while the
        // routine runs.
        if (!c.aviso.isEmpty())
            dialogs.expectMessage(c.aviso, MessageAnswer::Ok);
        // True means the entry may go on, so it is expected exactly where no message is.
        EXPECT_EQ(Orbo::Ver_Compara_Numero_Data_bln(c.modulo, c.tipo, c.numero, c.pData), c.aviso.isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // A scripted message that never appeared stays pending, so this catches a missing warning,
        // and failures() is checked for trouble with the ones shown.
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        // Most cases show nothing, and shown()[0] may be read only when there is an entry.
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown()[0].title, " A V I S O ");
            EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Exclamation);
        }
    }

    // The loop ended with user 03, who gets no warnings. Without going back to 01 the checks below
    // would pass whatever the texts did.
    Session::instance().strCodigoUtilizador = QStringLiteral("01");
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        ScriptedDialogHost dialogs;
        EXPECT_TRUE(Orbo::Ver_Compara_Numero_Data_bln(hostil, "FT", "00000006", "2024-03-01"));
        EXPECT_TRUE(Orbo::Ver_Compara_Numero_Data_bln("CL", hostil, "00000006", "2024-03-01"));
        // Uses 00000004 because the latest FT is 5: there is nothing to warn about, whichever
        // dates come after the text given as pData.
        EXPECT_TRUE(Orbo::Ver_Compara_Numero_Data_bln("CL", "FT", "00000004", hostil));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(estado(), antes);

    // A read that fails answers true, without a message.
    exec("DROP TABLE MovCliente");
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(Orbo::Ver_Compara_Numero_Data_bln("CL", "FT", "00000006", "2024-03-01"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The setting is read by position: the first character is for CL, the second for FO, the third for
// ST and the seventh for BA. "1" at the module's place means true, and a text too short to reach
// it means false.
TEST_P(OrboNumeracaoTest, ConfirmacaoEncerramentoReadsTheModulesFlag)
{
    // Single flags tell neighbouring positions apart, and the full 1111111 of user 03 shows which
    // module codes are known at all.
    confUtilizador("01", "", "0100000");
    confUtilizador("02", "", "1");
    confUtilizador("03", "", "1111111");
    confUtilizador("04", "", "0000001");
    confUtilizador("05", "", "   ");
    confUtilizador("06", "", "0010000");
    // Module codes count only in capitals here, so "fo" is false even with every flag on, while
    // the date and number check takes "cl". CX is accepted there too, but has no flag here.
    const struct
    {
        const char *name;
        QString utilizador, modulo;
        bool resultado;
    } cases[] = {
        {"secondFlagIsFO", "01", "FO", true},
        {"secondFlagNotCL", "01", "CL", false},
        {"secondFlagNotFC", "01", "FC", false},
        {"thirdFlagIsST", "06", "ST", true},
        {"oneCharacterCL", "02", "CL", true},
        {"oneCharacterTooShortForFO", "02", "FO", false},
        {"oneCharacterTooShortForBA", "02", "BA", false},
        {"allOnCL", "03", "CL", true},
        {"allOnFO", "03", "FO", true},
        {"allOnST", "03", "ST", true},
        {"allOnFC", "03", "FC", true},
        {"allOnFF", "03", "FF", true},
        {"allOnCA", "03", "CA", true},
        {"allOnBA", "03", "BA", true},
        {"lastFlagIsBA", "04", "BA", true},
        {"lowerCaseModule", "03", "fo", false},
        {"otherModule", "03", "CX", false},
        {"blankModule", "03", "", false},
        {"blankSetting", "05", "CL", false},
        {"noRow", "09", "CL", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::ConfirmacaoEncerramento_bln(c.modulo, c.utilizador), c.resultado);
    }
    const QString antes = estado();
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        // User 03 has every flag on, so false can only come from the module code.
        EXPECT_FALSE(Orbo::ConfirmacaoEncerramento_bln(hostil, "03"));
        EXPECT_FALSE(Orbo::ConfirmacaoEncerramento_bln("CL", hostil));
    }
    EXPECT_EQ(estado(), antes);
}

// The routine returns nothing; its whole effect is the message. It looks for an open document of
// the same type and the same client or supplier that belongs to another user, and shows that
// user's login.
TEST_P(OrboNumeracaoTest, VerDocFacAbertosNamesTheUserWithAnOpenDocument)
{
    // Each line differs in what a case needs: C1 is open, C2 is closed, F1 belongs to a supplier,
    // C3 to a user without a row and C4 to a kind that is neither C nor F.
    linha("FT", "00000001", "C1", "C", "02", "N");
    linha("FT", "00000002", "C2", "C", "02", "N", "S");
    linha("VF", "00000001", "F1", "F", "02", "N");
    linha("FT", "00000003", "C3", "C", "09", "N"); // a user without a row
    linha("FT", "00000004", "C4", "X", "02", "N");

    const QString cliente = QStringLiteral("O Utilizador MARIA tem um documento em aberto para este Cliente");
    // The client's code may be in any case, but the kind may not: "c" shows nothing. A user
    // without a row still causes the message, with an empty login, hence the two blanks after
    // Utilizador. The user's own open document is no reason for a message.
    const struct
    {
        const char *name;
        QString cliFor, terceiro, tipo, utilizador;
        QString aviso; // empty: nothing shown
    } cases[] = {
        {"otherUsersOpenDocument", "C", "C1", "FT", "01", cliente},
        {"clientCodeInAnyCase", "C", "c1", "FT", "01", cliente},
        {"supplier", "F", "F1", "VF", "01",
         QStringLiteral("O Utilizador MARIA tem um documento em aberto para este Fornecedor")},
        {"ownDocument", "C", "C1", "FT", "02", {}},
        {"closedDocument", "C", "C2", "FT", "01", {}},
        {"otherType", "C", "C1", "NC", "01", {}},
        {"otherClient", "C", "C9", "FT", "01", {}},
        {"supplierCodeAsClient", "C", "F1", "VF", "01", {}},
        {"unknownUserHasNoLogin", "C", "C3", "FT", "01",
         QStringLiteral("O Utilizador  tem um documento em aberto para este Cliente")},
        {"otherEntityKindShowsNothing", "X", "C4", "FT", "01", {}},
        {"lowerCaseKindShowsNothing", "c", "C1", "FT", "01", {}},
    };
    const QString antes = estado();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.aviso.isEmpty())
            dialogs.expectMessage(c.aviso, MessageAnswer::Ok);
        Orbo::VerDocFacAbertos(c.cliFor, c.terceiro, c.tipo, c.utilizador);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Information);
            EXPECT_EQ(dialogs.shown()[0].title, ProgramInfo::title());
        }
    }
    // The text takes the place of the client, the type and the kind in turn, while the other
    // values are those that do bring up the message for C1. The silence is therefore due to the
    // text.
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        ScriptedDialogHost dialogs;
        Orbo::VerDocFacAbertos("C", hostil, "FT", "01");
        Orbo::VerDocFacAbertos("C", "C1", hostil, "01");
        Orbo::VerDocFacAbertos(hostil, "C1", "FT", "01");
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(estado(), antes);

    // A failing read shows nothing.
    exec("DROP TABLE MovProduto");
    ScriptedDialogHost dialogs;
    // The same call showed the message while the table existed.
    Orbo::VerDocFacAbertos("C", "C1", "FT", "01");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Counts the different VAT codes on the document's lines, adds the new one unless it is blank or
// already there, and allows at most four. The new code is passed by reference and comes back in
// capitals.
TEST_P(OrboNumeracaoTest, Ver4IvasAllowsAtMostFourVatCodes)
{
    // Document FT 00000001 of client C1, user 01: four codes; 00000002 five;
    // 00000003 three and, from another user, a fourth.
    for (const char *iva : {"N", "I", "R", "e", "N"})
        linha("FT", "00000001", "C1", "C", "01", iva);
    // Five codes are already too many, so this document fails even when no new code is given.
    for (const char *iva : {"N", "I", "R", "E", "X"})
        linha("FT", "00000002", "C1", "C", "01", iva);
    for (const char *iva : {"N", "I", "R"})
        linha("FT", "00000003", "C1", "C", "01", iva);
    linha("FT", "00000003", "C1", "C", "02", "E");
    linha("FT", "00000003", "C1", "F", "01", "Z");

    // Document 1 has five lines but four codes, because N appears twice. Its "e" counts as E, so a
    // new "E" is no fifth code, while X is. User 02 has just the E on document 3, and X makes two.
    // "Cliente" works like "C", as only the first character is used.
    const struct
    {
        const char *name;
        QString numero, cliFor, utilizador, tabIva;
        bool resultado;
        QString tabIvaDepois;
    } cases[] = {
        {"fourCodesBlankNew", "00000001", "C", "01", "", true, ""},
        {"fourCodesSpacesNew", "00000001", "C", "01", "  ", true, "  "},
        {"fourCodesFifthNew", "00000001", "C", "01", "X", false, "X"},
        {"fourCodesOneOfThemLowerCase", "00000001", "C", "01", "n", true, "N"},
        {"readCodeUpperCased", "00000001", "C", "01", "E", true, "E"},
        {"fiveCodes", "00000002", "C", "01", "", false, ""},
        {"fiveCodesOneOfThem", "00000002", "C", "01", "N", false, "N"},
        {"threeCodesNew", "00000003", "C", "01", "x", true, "X"},
        {"otherUsersLinesLeftOut", "00000003", "C", "02", "X", true, "X"},
        {"cliForByItsFirstCharacter", "00000001", "Cliente", "01", "X", false, "X"},
        {"noLines", "00000009", "C", "01", "X", true, "X"},
    };
    const QString antes = estado();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The routine writes into its first argument, so each case hands over a copy.
        QString tabIva = c.tabIva;
        EXPECT_EQ(Orbo::Ver_4_Ivas_MovProduto_bln(tabIva, "FT", c.numero, "2024", "C1", c.cliFor, c.utilizador),
                  c.resultado);
        EXPECT_EQ(tabIva, c.tabIvaDepois);
    }
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        QString tabIva = hostil;
        // The document is at four codes already, so the text counts as a fifth and is refused, but
        // still comes back in capitals.
        EXPECT_FALSE(Orbo::Ver_4_Ivas_MovProduto_bln(tabIva, "FT", "00000001", "2024", "C1", "C", "01"));
        EXPECT_EQ(tabIva, hostil.toUpper());
        // With no lines found and no new code there is nothing to count, which is allowed.
        QString vazio;
        EXPECT_TRUE(Orbo::Ver_4_Ivas_MovProduto_bln(vazio, hostil, hostil, hostil, hostil, hostil, hostil));
    }
    EXPECT_EQ(estado(), antes);

    // The caller's connection, or connPrincipal written back.
    QString tabIva = QStringLiteral("X");
    std::shared_ptr<Connection> nenhuma;
    EXPECT_FALSE(Orbo::Ver_4_Ivas_MovProduto_bln(tabIva, "FT", "00000001", "2024", "C1", "C", "01", nenhuma));
    EXPECT_EQ(nenhuma, Orbo::connPrincipal());
    auto outra = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*outra));
    ASSERT_TRUE(outra->beginTrans());
    ASSERT_TRUE(outra->execute(QStringLiteral("DELETE FROM MovProduto WHERE Numero='00000001' AND IvaTabela='R'")));
    std::shared_ptr<Connection> liga = outra;
    EXPECT_TRUE(Orbo::Ver_4_Ivas_MovProduto_bln(tabIva, "FT", "00000001", "2024", "C1", "C", "01", liga));
    EXPECT_EQ(liga, outra);
    ASSERT_TRUE(outra->rollbackTrans());

    // A failing read reaches the caller.
    exec("DROP TABLE MovProduto");
    EXPECT_THROW(Orbo::Ver_4_Ivas_MovProduto_bln(tabIva, "FT", "00000001", "2024", "C1", "C", "01"), DatabaseError);
}

// Collects the zones that TabIva gives for the codes on the document's lines and refuses the
// document, with a message, when there are two or more different ones. The check runs only while
// ControlaIVA_FAF is "1".
TEST_P(OrboNumeracaoTest, VerZonasIvaStopsADocumentOfTwoZones)
{
    exec("INSERT INTO TabIva (Codigo, Zona) VALUES ('N', 'CONT'), ('I', 'CONT'), ('A', 'ACORES'), ('S', '')");
    const QString mensagem = QStringLiteral("Estão a ser integrados Ivas de Zonas diferentes. Não pode continuar.");
    // A blank zone or a code without a row adds no zone: S with N passes, S with N and A fails
    // because of CONT and ACORES. Unlike the count of VAT codes, this takes in the lines of every
    // user, so the A of user 02 stops user 01.
    const struct
    {
        const char *name;
        QString controla; // ParamGeral.ControlaIVA_FAF
        QStringList linhas; // "user:code" of the lines of FT 00000001, C1, "C"
        bool resultado;
    } cases[] = {
        {"oneZone", "1", {"01:N", "01:I"}, true},
        {"noZone", "1", {"01:S"}, true},
        {"zoneAndNoZone", "1", {"01:S", "01:N"}, true},
        {"codeWithoutTable", "1", {"01:Q", "01:N"}, true},
        {"codeInAnyCase", "1", {"01:n", "01:I"}, true},
        {"twoZones", "1", {"01:N", "01:A"}, false},
        {"twoZonesAndNoZone", "1", {"01:S", "01:N", "01:A"}, false},
        {"everyUsersLinesCount", "1", {"01:N", "02:A"}, false},
        {"checkOff", "0", {"01:N", "01:A"}, true},
        {"checkOffBlank", "", {"01:N", "01:A"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Lines and setting are written anew for each case, since the zones of the previous one
        // would mix in.
        exec("DELETE FROM MovProduto");
        exec("UPDATE ParamGeral SET ControlaIVA_FAF=?", {c.controla});
        // Splits "01:N" at the colon into the user 01 and the code N.
        for (const QString &l : c.linhas)
            linha("FT", "00000001", "C1", "C", l.section(u':', 0, 0), l.section(u':', 1));
        // Lines of other documents take no part.
        linha("FT", "00000002", "C1", "C", "01", "A");
        // These lines carry A, of zone ACORES. If one were counted, oneZone would have a second
        // zone and fail.
        linha("FT", "00000001", "C2", "C", "01", "A");
        linha("FT", "00000001", "C1", "F", "01", "A");
        ScriptedDialogHost dialogs;
        if (!c.resultado)
            dialogs.expectMessage(mensagem, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Ver_Zonas_IVA_MovProduto_bln("FT", "00000001", "2024", "C1", "C", "01"), c.resultado);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (!dialogs.shown().isEmpty()) {
            EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
        }
    }

    // The last case left the check off. With it off the loop below would get true without a single
    // line being read.
    exec("UPDATE ParamGeral SET ControlaIVA_FAF='1'");
    const QString antes = estado();
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(nome(hostil));
        ScriptedDialogHost dialogs;
        EXPECT_TRUE(Orbo::Ver_Zonas_IVA_MovProduto_bln(hostil, hostil, hostil, hostil, hostil, hostil));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(estado(), antes);

    // The caller's connection, or connPrincipal written back.
    exec("DELETE FROM MovProduto");
    // One line in zone CONT is stored, so the second zone needed below can exist only inside the
    // other transaction.
    linha("FT", "00000001", "C1", "C", "01", "N");
    std::shared_ptr<Connection> nenhuma;
    EXPECT_TRUE(Orbo::Ver_Zonas_IVA_MovProduto_bln("FT", "00000001", "2024", "C1", "C", "01", nenhuma));
    EXPECT_EQ(nenhuma, Orbo::connPrincipal());
    auto outra = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*outra));
    ASSERT_TRUE(outra->beginTrans());
    // Seen only by this connection until it commits; together with the stored N it makes two
    // zones. connPrincipal would find one and pass.
    ASSERT_TRUE(outra->execute(QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Ano, Terceiro, CliFor, IvaTabela) "
                                              "VALUES ('FT', '00000001', '2024', 'C1', 'C', 'A')")));
    std::shared_ptr<Connection> liga = outra;
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(mensagem, MessageAnswer::Ok);
        EXPECT_FALSE(Orbo::Ver_Zonas_IVA_MovProduto_bln("FT", "00000001", "2024", "C1", "C", "01", liga));
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
    EXPECT_EQ(liga, outra);
    ASSERT_TRUE(outra->rollbackTrans());

    // No company parameters: no check. A failing read reaches the caller.
    exec("DELETE FROM ParamGeral");
    EXPECT_TRUE(Orbo::Ver_Zonas_IVA_MovProduto_bln("FT", "00000001", "2024", "C1", "C", "01"));
    // The row must be back before TabIva is dropped: with the check off the table would not be
    // needed and no error could be expected.
    exec("INSERT INTO ParamGeral (ControlaIVA_FAF) VALUES ('1')");
    exec("DROP TABLE TabIva");
    EXPECT_THROW(Orbo::Ver_Zonas_IVA_MovProduto_bln("FT", "00000001", "2024", "C1", "C", "01"), DatabaseError);
}

WK_DB_ENGINES(OrboNumeracaoTest);

} // namespace
} // namespace wk
