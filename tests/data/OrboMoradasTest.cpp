// Which address of a client or supplier a document or a listing uses, on both
// engines, with the address pickers answered by scripted stand-ins.
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/MoradasPicker.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Each code stands for one situation: 0000000001 gets two rows in ClientesMoradas, 0000000007 gets
// one in ForneceMoradas, and 0000000002 gets none, so a lookup for it must end without opening a
// picker.
const QString kCliente = QStringLiteral("0000000001");
const QString kFornecedor = QStringLiteral("0000000007");
const QString kSemMoradas = QStringLiteral("0000000002");

// Seeds the address tables through db() and gives Orbo a connection of its own as connPrincipal,
// which a test can close to make reads fail. The client and supplier pickers note each call in
// m_pedidos and answer with whatever m_resposta holds at that moment.
class OrboMoradasTest : public DbTestEnv
{
protected:
    // One call of a picker. quem is "C" or "F" for the picker that ran; the other two fields are
    // the arguments it was given.
    struct Pedido
    {
        QString quem;
        QString codigo;
        // Starts as true, the opposite of what the picker test expects, so a false there must come
        // from the argument Orbo passed.
        bool daFicha = true;
    };

    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before any connection or table is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        // Orbo's address lookups take no connection argument in these tests; they read on this
        // one.
        Orbo::connPrincipal() = conn;
        createTables(LookupTables::entidades());

        // The client and supplier tables differ in their name and in the column of the entity
        // code, so %1 and %2 are filled in for each, while the data itself is always bound to the
        // placeholders.
        const QString morada = QStringLiteral(
            "INSERT INTO %1 (%2, Codigo, deferencia, morada, local, codpost, Telefone, Fax) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Address 002 has an empty telephone and a filled fax, which lets a test see that an empty
        // column also replaces what the caller had.
        for (const QVariantList &row : {
                 QVariantList{kCliente, "001", "Exmos. Senhores", "Rua do Cais, 4", "Leixões", "4450-208",
                              "229 000 001", "229 000 002"},
                 QVariantList{kCliente, "002", "Ao cuidado de", "Doca Sul", "Lisboa", "1350-352", "", "213 000 009"},
                 // Codes close to the hostile ones: none of them may match these.
                 QVariantList{"5000", "001", "", "Rua 5000", "", "", "", ""},
                 QVariantList{"aXb", "001", "", "Rua aXb", "", "", "", ""},
             })
            ASSERT_TRUE(db().execute(morada.arg("ClientesMoradas", "Cliente"), row));
        ASSERT_TRUE(db().execute(morada.arg("ForneceMoradas", "Fornece"),
                                 {kFornecedor, "003", "Caro Fornecedor", "Av. da Liberdade, 1", "Lisboa", "1250-096",
                                  "210 000 000", ""}));
        // Listing 001 points to address 002. The two codes differ on purpose for the checks: a
        // routine that returned the listing's code would be noticed.
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO ClientesMoradasListagens (Cliente, CodigoListagem, CodigoMorada) VALUES (?, ?, ?)"),
            {kCliente, "001", "002"}));
        // The entity column is called Fornecedor here but Fornece in ForneceMoradas, so the two
        // statements cannot share a column name.
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO ForneceMoradasListagens (Fornecedor, CodigoListagem, CodigoMorada) VALUES (?, ?, ?)"),
            {kFornecedor, "002", "003"}));

        // The lambda reads m_resposta when it is called, so a test may change the answer after
        // SetUp. It holds this, and MoradasPicker keeps it beyond the test body, which is why
        // TearDown has to remove it.
        MoradasPicker::setClientPicker([this](const QString &codigo, bool daFicha) {
            m_pedidos.append({QStringLiteral("C"), codigo, daFicha});
            return m_resposta;
        });
        MoradasPicker::setSupplierPicker([this](const QString &codigo, bool daFicha) {
            m_pedidos.append({QStringLiteral("F"), codigo, daFicha});
            return m_resposta;
        });
    }

    // googletest also runs this after a skipped or failed SetUp, so it must not count on the
    // pickers or the connection being there.
    void TearDown() override
    {
        MoradasPicker::setClientPicker({});
        MoradasPicker::setSupplierPicker({});
        // The street picker is set inside a test and captures that test's locals by reference.
        // Clearing it here covers a test that ends early through an exception.
        MoradasPicker::setStreetPicker({});
        Session::reset();
        DbTestEnv::TearDown();
    }

    // Joins the row counts of three tables into one text, "4/1/0" with just the rows of SetUp. It
    // shows rows added or deleted, not values changed inside a row.
    QString linhas()
    {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ClientesMoradas) || '/' || "
                                          "(SELECT COUNT(*) FROM ForneceMoradas) || '/' || "
                                          "(SELECT COUNT(*) FROM TabPostal)"))
            .toString();
    }

    // Picker calls in the order they came; a test with several cases clears it before each.
    QList<Pedido> m_pedidos;
    // Empty until a test sets it, which is the answer of a picker closed without a choice.
    QString m_resposta;
};

// The result is "000", the entity's own address, unless the picker opens and returns a code that
// is not blank. Checking m_pedidos as well tells "nobody was asked" from "asked, but nothing
// chosen", since both give "000".
TEST_P(OrboMoradasTest, AskThePickerOnlyWhenTheEntityHasFurtherAddresses)
{
    // The kind is taken in either case but not trimmed: "f" reaches the supplier picker, " C"
    // counts as an unknown kind. Where no picker may open, the scripted answer is 001, so an
    // unwanted call would also change the result.
    const struct
    {
        const char *name;
        QString cliFor, terceiro, resposta;
        QString result;
        QString picker; // "" when no picker may open
    } cases[] = {
        {"clientWithoutAddresses", "C", kSemMoradas, "001", "000", ""},
        {"clientChoosesOne", "C", kCliente, "002", "002", "C"},
        {"clientPickerClosed", "C", kCliente, "", "000", "C"},
        {"clientPickerBlank", "c", kCliente, "   ", "000", "C"},
        {"supplierInLowerCase", "f", kFornecedor, "003", "003", "F"},
        {"supplierWithoutAddresses", "F", kCliente, "001", "000", ""},
        {"clientCodeAsSupplier", "F", kCliente, "001", "000", ""},
        {"otherKind", "X", kCliente, "001", "000", ""},
        {"kindWithBlanks", " C", kCliente, "001", "000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_pedidos.clear();
        m_resposta = c.resposta;
        EXPECT_EQ(Orbo::Ver_se_Existe_Outras_Moradas_STR(c.cliFor, c.terceiro), c.result);
        if (c.picker.isEmpty()) {
            EXPECT_TRUE(m_pedidos.isEmpty());
        } else {
            // The size has to be an ASSERT, because first() on an empty list is not allowed.
            ASSERT_EQ(m_pedidos.size(), 1);
            EXPECT_EQ(m_pedidos.first().quem, c.picker);
            EXPECT_EQ(m_pedidos.first().codigo, c.terceiro);
            EXPECT_FALSE(m_pedidos.first().daFicha) << "the picker offers its select button";
        }
    }

    // Without an installed picker the entity keeps its own address.
    MoradasPicker::setClientPicker({});
    EXPECT_EQ(Orbo::Ver_se_Existe_Outras_Moradas_STR("C", kCliente), "000");
}

// Morada_Terceiro works on the caller's fields by reference. When it finds the address row it
// replaces them all; otherwise it leaves them, except that a blank address code turns into "000".
TEST_P(OrboMoradasTest, ReadsTheChosenAddressOverTheCallersFields)
{
    struct Campos
    {
        QString deferencia, codigo, morada, local, codPostal, telefone, fax;
    };
    const Campos daFicha{"Exmo. Sr.", "", "Rua da Ficha", "Porto", "4000-001", "220 000 000", "220 000 001"};
    // Builds both the input and the expected result of the cases that find no row: the form's own
    // fields with just the address code exchanged.
    const auto comCodigo = [&](const QString &codigo) {
        Campos c = daFicha;
        c.codigo = codigo;
        return c;
    };

    // In emptyPhoneFilledFax the caller's 220 000 000 must become empty, so the row is copied
    // whole and not merged. Code 009 has no row and stays 009; it does not fall back to "000".
    // Unlike in the picker test, the kind is trimmed here, as " f " shows.
    const struct
    {
        const char *name;
        QString cliFor, terceiro, codigo;
        Campos result;
    } cases[] = {
        {"ownAddress", "C", kCliente, "000", comCodigo("000")},
        {"emptyCodeBecomesOwnAddress", "C", kCliente, "", comCodigo("000")},
        {"blankCodeBecomesOwnAddress", "C", kCliente, "   ", comCodigo("000")},
        {"codeWithoutRow", "C", kCliente, "009", comCodigo("009")},
        {"furtherAddress", "C", kCliente, "001",
         {"Exmos. Senhores", "001", "Rua do Cais, 4", "Leixões", "4450-208", "229 000 001", "229 000 002"}},
        {"emptyPhoneFilledFax", "C", kCliente, "002",
         {"Ao cuidado de", "002", "Doca Sul", "Lisboa", "1350-352", "", "213 000 009"}},
        {"supplierKindTrimmed", " f ", kFornecedor, "003",
         {"Caro Fornecedor", "003", "Av. da Liberdade, 1", "Lisboa", "1250-096", "210 000 000", ""}},
        {"clientCodeOfASupplier", "F", kCliente, "001", comCodigo("001")},
        {"otherKind", "X", kCliente, "001", comCodigo("001")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, since the call writes into it and would otherwise pass one
        // case's address on to the next.
        Campos campos = comCodigo(c.codigo);
        Orbo::Morada_Terceiro(c.cliFor, c.terceiro, campos.deferencia, campos.codigo, campos.morada, campos.local,
                              campos.codPostal, campos.telefone, campos.fax);
        EXPECT_EQ(campos.deferencia, c.result.deferencia);
        EXPECT_EQ(campos.codigo, c.result.codigo);
        EXPECT_EQ(campos.morada, c.result.morada);
        EXPECT_EQ(campos.local, c.result.local);
        EXPECT_EQ(campos.codPostal, c.result.codPostal);
        EXPECT_EQ(campos.telefone, c.result.telefone);
        EXPECT_EQ(campos.fax, c.result.fax);
    }

    // Without the telephone and fax fields.
    Campos campos = comCodigo("001");
    Orbo::Morada_Terceiro("C", kCliente, campos.deferencia, campos.codigo, campos.morada, campos.local,
                          campos.codPostal);
    EXPECT_EQ(campos.morada, "Rua do Cais, 4");
    EXPECT_EQ(campos.codPostal, "4450-208");
}

// Looks up the address code set for one entity and one listing; without such a setting the answer
// is "000". The supplier's code asked for as a client also gives "000", so the kind decides which
// settings table is read.
TEST_P(OrboMoradasTest, TheAddressOfAListing)
{
    const struct
    {
        const char *name;
        QString cliFor, terceiro, listagem, result;
    } cases[] = {
        {"clientSetting", "C", kCliente, "001", "002"},
        {"clientLowerCase", "c", kCliente, "001", "002"},
        {"listingWithoutSetting", "C", kCliente, "002", "000"},
        {"supplierSetting", "F", kFornecedor, "002", "003"},
        {"supplierCodeAsClient", "C", kFornecedor, "002", "000"},
        {"otherKind", "X", kCliente, "001", "000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::Morada_Listagem_str(c.cliFor, c.terceiro, c.listagem), c.result);
    }

    // What cannot be read leaves the listing on the record's own address.
    Orbo::connPrincipal()->close();
    // The same setting gave "002" above, so "000" comes from the failed read. This lookup swallows
    // the error, while Ver_se_Existe_Outras_Moradas_STR and Morada_Terceiro let a DatabaseError
    // through.
    EXPECT_EQ(Orbo::Morada_Listagem_str("C", kCliente, "001"), "000");
}

// A plain TEST without the fixture: the names need no connection or table, so one run is enough
// for both engines.
TEST(OrboNomeListagem, NamesTheListingsThatHaveTheirOwnAddress)
{
    // The code must match exactly, with its zeros and without blanks. 004 has a name only for
    // clients, where the kind may be in lower case; as a supplier's listing it gives an empty
    // text.
    const struct
    {
        const char *name;
        QString codigo, cliFor, result;
    } cases[] = {
        {"statement", "001", "F", "Extracto de Conta"},
        {"balances", "002", "C", "Carta para Confirmação de Saldos"},
        {"notes", "003", "F", "Carta para Confirmação de Notas Débito/Crédito"},
        {"remindersForAClient", "004", "c", "Avisos de Vencimento"},
        {"remindersForASupplier", "004", "F", ""},
        {"unknownCode", "005", "C", ""},
        {"codeNotPadded", "1", "C", ""},
        {"codeWithBlanks", " 001", "C", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::NomeListagem(c.codigo, c.cliFor), c.result);
    }
}

// The number of TabPostal rows with the code decides: none gives 0, one gives that row's
// NumRegisto at once, and several leave the choice to the street picker.
TEST_P(OrboMoradasTest, TheStreetOfAPostalCode)
{
    const QString rua = QStringLiteral("INSERT INTO TabPostal (Codigo, Descricao, Rua) VALUES (?, ?, ?)");
    ASSERT_TRUE(db().execute(rua, {"4450-208", "Matosinhos", "Rua do Cais"}));
    for (const char *nome : {"Rua A", "Rua B", "Rua C"})
        ASSERT_TRUE(db().execute(rua, {"1000-001", "Lisboa", QString::fromUtf8(nome)}));
    // NumRegisto is filled in by the database, so the expected values are read back instead of
    // being assumed.
    const long umaRua = db().scalar(QStringLiteral("SELECT NumRegisto FROM TabPostal WHERE Codigo='4450-208'")).toInt();
    // Rua B is the middle one of three, so returning simply the first or the last street would not
    // pass.
    const long escolhida =
        db().scalar(QStringLiteral("SELECT NumRegisto FROM TabPostal WHERE Rua='Rua B'")).toInt();

    QStringList pedidos;
    long resposta = escolhida;
    // Captures by reference, so each case can set its own answer and look at the calls afterwards.
    MoradasPicker::setStreetPicker([&](const QString &codigo) {
        pedidos << codigo;
        return resposta;
    });

    // oneStreet scripts the answer 0 but expects the row's number, which shows that the result did
    // not come from the picker. An answer of 0 with three streets means cancelled.
    const struct
    {
        const char *name;
        QString codigo;
        long resposta;
        long result;
        bool picker;
    } cases[] = {
        {"oneStreet", "4450-208", 0, umaRua, false},
        {"noRow", "9999-999", 0, 0, false},
        {"threeStreets", "1000-001", escolhida, escolhida, true},
        {"threeStreetsCancelled", "1000-001", 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pedidos.clear();
        resposta = c.resposta;
        EXPECT_EQ(Orbo::CodigoPostalRuas_lng(c.codigo), c.result);
        EXPECT_EQ(pedidos, c.picker ? QStringList{c.codigo} : QStringList{});
    }

    // Until the address books install the street picker it answers 0.
    MoradasPicker::setStreetPicker({});
    EXPECT_EQ(Orbo::CodigoPostalRuas_lng("1000-001"), 0);
}

// Puts each text in the place of an entity, address, listing or postal code. None may match a row,
// open a picker or change the number of rows.
TEST_P(OrboMoradasTest, HostileCodesAreJustValues)
{
    const QString antes = linhas();
    // Were a picker to open after all, the result would be "001" and not the expected "000".
    m_resposta = QStringLiteral("001");
    for (const QString &codigo : hostileTexts()) {
        SCOPED_TRACE(codigo.left(20).toStdString());
        EXPECT_EQ(Orbo::Ver_se_Existe_Outras_Moradas_STR("C", codigo), "000");
        EXPECT_EQ(Orbo::Ver_se_Existe_Outras_Moradas_STR("F", codigo), "000");

        // The text serves as entity code and address code at once; the second call pairs it with
        // the real address code 001, so that only the entity code can keep the row from being
        // found.
        QString deferencia = "d", codigoMorada = codigo, morada = "m", local = "l", codPostal = "p";
        Orbo::Morada_Terceiro("C", codigo, deferencia, codigoMorada, morada, local, codPostal);
        EXPECT_EQ(morada, "m");
        codigoMorada = QStringLiteral("001");
        Orbo::Morada_Terceiro("C", codigo, deferencia, codigoMorada, morada, local, codPostal);
        EXPECT_EQ(morada, "m");

        EXPECT_EQ(Orbo::Morada_Listagem_str("C", codigo, codigo), "000");
        EXPECT_EQ(Orbo::NomeListagem(codigo, "C"), "");
        EXPECT_EQ(Orbo::CodigoPostalRuas_lng(codigo), 0);
    }
    EXPECT_TRUE(m_pedidos.isEmpty());
    EXPECT_EQ(linhas(), antes);
}

TEST_P(OrboMoradasTest, AFailedReadReachesTheCaller)
{
    Orbo::connPrincipal()->close();
    EXPECT_THROW(Orbo::Ver_se_Existe_Outras_Moradas_STR("C", kCliente), DatabaseError);
    // morada holds a text beforehand to show that the exception leaves the caller's field as it
    // was.
    QString deferencia, codigo = QStringLiteral("001"), morada = QStringLiteral("Rua da Ficha"), local, codPostal;
    EXPECT_THROW(Orbo::Morada_Terceiro("C", kCliente, deferencia, codigo, morada, local, codPostal), DatabaseError);
    EXPECT_EQ(morada, "Rua da Ficha");
    // The own address and other kinds read nothing, so nothing can fail.
    codigo = QStringLiteral("000");
    EXPECT_NO_THROW(Orbo::Morada_Terceiro("C", kCliente, deferencia, codigo, morada, local, codPostal));
    EXPECT_EQ(Orbo::Ver_se_Existe_Outras_Moradas_STR("X", kCliente), "000");
    EXPECT_TRUE(m_pedidos.isEmpty());
}

// A TEST_P body runs only for a suite instantiated with parameters; this supplies the engines.
WK_DB_ENGINES(OrboMoradasTest);

} // namespace
} // namespace wk
