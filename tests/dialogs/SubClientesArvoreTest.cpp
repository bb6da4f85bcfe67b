// The sub-client picker's tree as read from the company, on both engines:
// nodes, order, missing descriptions, failed reads, hostile codes, and the
// node to preselect.
#include "SubClientesTestEnv.h"

#include "data/Orbo.h"
#include "dialogs/SubClientesArvore.h"
#include "support/HostileInputs.h"

namespace wk {
namespace {

using No = SubClientesArvore::No;

// Flattens each node to "Chave|Texto|Tag", so that one comparison covers every field and the order
// of the nodes, and a failure prints readable text.
QStringList linhas(const QList<No> &nos)
{
    QStringList texto;
    for (const No &no : nos)
        texto << no.Chave + QStringLiteral("|") + no.Texto + QStringLiteral("|") + no.Tag;
    return texto;
}

class SubClientesArvoreTest : public SubClientesTestEnv
{
};

TEST_P(SubClientesArvoreTest, ClientThenItsSubClientsInRowOrder)
{
    // The client comes first as K0, and each sub-client's key is K followed by its NumRegisto. Row
    // 18 was inserted before row 17 but is listed after it, so the order is that of the number. S2
    // has no client row and keeps an empty description.
    EXPECT_EQ(linhas(SubClientesArvore::Nos(company(), QStringLiteral("C1"))),
              (QStringList{"K0|C1 - Alfa|C1", "K17|S1 - Beta|S1", "K18|S2 - |S2"}));
    // A client without sub-clients, and a code with no client row.
    EXPECT_EQ(linhas(SubClientesArvore::Nos(company(), QStringLiteral("S1"))), QStringList{"K0|S1 - Beta|S1"});
    EXPECT_EQ(linhas(SubClientesArvore::Nos(company(), QStringLiteral("ZZ"))), QStringList{"K0|ZZ - |ZZ"});
}

TEST_P(SubClientesArvoreTest, FailedReadsLeaveTheClientAlone)
{
    // The client's node is built from the code passed in, so it survives the closed connection;
    // only its description and the sub-clients need a read.
    Orbo::connPrincipal()->close();
    EXPECT_EQ(linhas(SubClientesArvore::Nos(*Orbo::connPrincipal(), QStringLiteral("C1"))),
              QStringList{"K0|C1 - |C1"});
}

TEST_P(SubClientesArvoreTest, HostileCodesAreValues)
{
    const QStringList antes = fotografia();
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        // Clears what an earlier input may have left, so the check below speaks for this input
        // alone.
        company().clearError();
        EXPECT_EQ(linhas(SubClientesArvore::Nos(company(), input.text)),
                  QStringList{"K0|" + input.text + " - |" + input.text});
        // A failed read would give the same single node as an unknown code, so only the error
        // tells them apart.
        EXPECT_FALSE(company().lastError().isError()) << company().lastError().description().toStdString();
    }
    EXPECT_EQ(fotografia(), antes);
}

WK_DB_ENGINES(SubClientesArvoreTest);

TEST(SubClientesArvorePreseleccao, NodeToPreselect)
{
    // The expected values below are indexes into this list. The last tag ends in a space, so "S1"
    // matches rows 1 and 3 only when the tags are trimmed too, and row 3 wins.
    const QList<No> nos{{"K0", "C1 - Alfa", "C1"},
                        {"K17", "S1 - Beta", "S1"},
                        {"K18", "S2 - ", "S2"},
                        {"K19", "S1 - Beta", "S1 "}};
    struct Caso
    {
        const char *nome;
        QString strSubCliente;
        bool blnCli;
        int esperado;
    };
    for (const Caso &caso : {
             Caso{"client whatever the sub-client", "S2", true, 0},
             Caso{"sub-client compared trimmed", " S2 ", false, 2},
             Caso{"the last matching row wins", "S1", false, 3},
             Caso{"a code not among them", "S9", false, -1},
             Caso{"the client's own code is not a sub-client", "C1", false, -1},
         }) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(SubClientesArvore::NoAPreseleccionar(nos, caso.strSubCliente, caso.blnCli), caso.esperado);
    }
    // With no nodes there is no client to select, so the answer is -1 and not 0.
    EXPECT_EQ(SubClientesArvore::NoAPreseleccionar({}, QString(), true), -1);
}

} // namespace
} // namespace wk
