// The check of a customer document's signature before it is printed, on
// both engines: what passes unchecked, a document changed after signing,
// its predecessor changed, the message or silence, unsigned copies.
#include "AssinadorFalso.h"
#include "AssinaturaTestEnv.h"
#include "certify/Assinatura.h"
#include "common/Session.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <tuple>

namespace wk {
namespace {

using test::AssinadorFalso;

// The refusal tests hand this text to the dialog host as the expected message, CR LF break
// included, so a change to the program's wording has to be made here too.
const QString kMensagem = QStringLiteral("Não pode Imprimir este Documento porque a Assinatura não é Válida!\r\n"
                                         "Por favor contacte o seu administrador.");

// Each test starts from a chain of two signed FA documents of 2011, the second signed over a text
// that ends with the first one's Hash. The tests then alter rows or type settings directly and ask
// for the print check again. Most checks are made on the second document, because it is the one
// that depends on a predecessor as well as on its own columns.
class AssinaturaImpressaoTest : public AssinaturaTestEnv
{
protected:
    void SetUp() override
    {
        AssinaturaTestEnv::SetUp();
        // A skip or a fatal failure inside the base SetUp() only returns from that function, so it
        // has to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        tipoMov(QStringLiteral("FA"), 1);
        // The order matters: the first document must be signed before the second, whose signed
        // text takes in its Hash.
        ASSERT_TRUE(assina(Livro::Clientes, m_primeiro));
        m_segundo.numero = QStringLiteral("00000002");
        // The dataSys case below moves this stamp by one second, from 17:00:00 to 17:00:01.
        m_segundo.dataSys = QDateTime(QDate(2011, 3, 15), QTime(17, 0, 0));
        ASSERT_TRUE(assina(Livro::Clientes, m_segundo));
    }

    bool podeImprimir(bool mostra, const QString &numero = QStringLiteral("00000002"))
    {
        return Assinatura::PodeImprimir_bln(mostra, QStringLiteral("FA"), numero, QStringLiteral("2011"));
    }

    Documento m_primeiro;
    Documento m_segundo;
};

TEST_P(AssinaturaImpressaoTest, SignedDocumentsPrint)
{
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(podeImprimir(true, QStringLiteral("00000001")));
    EXPECT_TRUE(podeImprimir(true));
    // The list still holds the two texts signed in SetUp(), and the two checks above add one each:
    // 2 + 2 = 4.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Each check signed the document's text again.
    EXPECT_EQ(AssinadorFalso::textos().size(), 4);
}

// A change after signing to what the signature covers makes the check fail.
TEST_P(AssinaturaImpressaoTest, ChangedDocumentsAreRefused)
{
    // The predecessorHash case leaves the second row untouched, but its text, built again, now
    // ends with "x". In ownHash the text is the same and only the stored value differs. The
    // unsigned case is refused because FA is not a copy type here.
    const struct
    {
        const char *name;
        QString sql;
    } cases[] = {
        {"totalDoc", QStringLiteral("UPDATE MovCliente SET TotalDoc = TotalDoc + TotalDoc WHERE Numero = '00000002'")},
        {"data", QStringLiteral("UPDATE MovCliente SET Data = '2011-03-16' WHERE Numero = '00000002'")},
        {"dataSys", QStringLiteral("UPDATE MovCliente SET DataSys = ? WHERE Numero = '00000002'")},
        {"predecessorHash", QStringLiteral("UPDATE MovCliente SET Hash = 'x' WHERE Numero = '00000001'")},
        {"ownHash", QStringLiteral("UPDATE MovCliente SET Hash = 'x' WHERE Numero = '00000002'")},
        {"unsigned", QStringLiteral("UPDATE MovCliente SET Hash = '', HashControl = 0 WHERE Numero = '00000002'")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The change is made inside a transaction so that the rollback restores the signed rows
        // for the next case.
        ASSERT_TRUE(principal().beginTrans());
        // Only the dataSys statement has a placeholder; the others run with an empty list of
        // values.
        exec(c.sql, c.sql.contains(u'?') ? QVariantList{QDateTime(QDate(2011, 3, 15), QTime(17, 0, 1))} : QVariantList{});
        {
            ScriptedDialogHost dialogs;
            dialogs.expectMessage(kMensagem, MessageAnswer::Ok);
            EXPECT_FALSE(podeImprimir(true));
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Exclamation);
            EXPECT_EQ(dialogs.shown().at(0).title, ProgramInfo::title());
            EXPECT_TRUE(dialogs.failures().isEmpty());
        }
        {
            // Without the message the answer must still be false; a host of its own keeps its
            // shown list apart from the one above.
            ScriptedDialogHost silencio;
            EXPECT_FALSE(podeImprimir(false));
            EXPECT_TRUE(silencio.shown().isEmpty());
        }
        ASSERT_TRUE(principal().rollbackTrans());
        // The document passes again after the rollback, so the refusal came from this case's
        // change alone.
        EXPECT_TRUE(podeImprimir(false));
    }
}

// What is let through without a check, and an unsigned copy of a copy type.
TEST_P(AssinaturaImpressaoTest, WhatPassesUnchecked)
{
    // The total no longer matches either signature, so a true answer below for a document that
    // exists means that no check was made.
    exec(QStringLiteral("UPDATE MovCliente SET TotalDoc = 1"));
    ScriptedDialogHost dialogs;

    // A blank type, number or year: no query at all (the session's main
    // connection, taken away, is not even asked for).
    const std::shared_ptr<Connection> principalGuardada = Session::instance().connPrincipal;
    // The saved pointer keeps the connection alive while the session has none; it goes back before
    // the first call that has to query.
    Session::instance().connPrincipal.reset();
    for (const auto &[tipo, numero, ano] :
         {std::tuple{QStringLiteral(" "), QStringLiteral("00000002"), QStringLiteral("2011")},
          std::tuple{QStringLiteral("FA"), QString(), QStringLiteral("2011")},
          std::tuple{QStringLiteral("FA"), QStringLiteral("00000002"), QStringLiteral("  ")}}) {
        EXPECT_TRUE(Assinatura::PodeImprimir_bln(true, tipo, numero, ano));
        EXPECT_EQ(Session::instance().connPrincipal, nullptr);
    }
    Session::instance().connPrincipal = principalGuardada;
    // A document not found.
    EXPECT_TRUE(Assinatura::PodeImprimir_bln(true, QStringLiteral("FA"), QStringLiteral("00000009"),
                                             QStringLiteral("2011")));

    const struct
    {
        const char *name;
        int controlo;
        QString modulo;
        QString ano;
    } cases[] = {
        {"mode0", 0, QStringLiteral("CL"), QStringLiteral("2011")},
        {"mode2", 2, QStringLiteral("CL"), QStringLiteral("2011")},
        {"lowerCaseModule", 1, QStringLiteral("cl"), QStringLiteral("2011")},
        {"supplierModule", 1, QStringLiteral("FO"), QStringLiteral("2011")},
        {"year2010", 1, QStringLiteral("CL"), QStringLiteral("2010")},
    };
    // The rows take the year asked for, otherwise the year2010 case would pass merely as a
    // document not found. Mode 2 passes here although signing under it does produce a Hash.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tipoMov(QStringLiteral("FA"), c.controlo, c.modulo);
        exec(QStringLiteral("UPDATE MovCliente SET Ano = ?"), {c.ano});
        EXPECT_TRUE(Assinatura::PodeImprimir_bln(true, QStringLiteral("FA"), QStringLiteral("00000002"), c.ano));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The loop ends with the rows in 2010; left so, the checks below would pass as documents not
    // found instead of testing the copy rule.
    exec(QStringLiteral("UPDATE MovCliente SET Ano = '2011'"));

    // A copy type's row is stored unsigned and prints; signed, it is checked.
    tipoMov(QStringLiteral("FA"), 1, QStringLiteral("CL"), 1);
    exec(QStringLiteral("UPDATE MovCliente SET Hash = '', HashControl = 0 WHERE Numero = '00000002'"));
    EXPECT_TRUE(podeImprimir(true));
    // "x" is no valid signature, so the refusal shows that a copy type's row is checked once it
    // carries one.
    exec(QStringLiteral("UPDATE MovCliente SET Hash = 'x', HashControl = 1 WHERE Numero = '00000002'"));
    dialogs.expectMessage(kMensagem, MessageAnswer::Ok);
    EXPECT_FALSE(podeImprimir(true));
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so this line is what
// makes the tests above run.
WK_DB_ENGINES(AssinaturaImpressaoTest);

} // namespace
} // namespace wk
