// The prompt-payment discount opens its own connection to the company when
// the caller gives none, and hands it back.
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class DescontoPPLigacaoTest : public CompanyTestEnv
{
};

TEST_P(DescontoPPLigacaoTest, OpensItsOwnConnectionWhenNoneIsOpen)
{
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, AfectaCli) VALUES ('FT', 'D+')")));
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, DescontoPP) VALUES ('C1', 'Cliente', '2.5')")));
    openMainConnection();

    std::shared_ptr<Connection> lanca;
    EXPECT_DOUBLE_EQ(Orbo::DescontoPP_Percentagem_cur(QStringLiteral("C"), QStringLiteral("C1"), Money(100),
                                                      QStringLiteral("FT"), lanca),
                     2.5);
    ASSERT_TRUE(lanca);
    EXPECT_TRUE(lanca->isOpen());
    EXPECT_NE(lanca, Orbo::connPrincipal());

    // A connection given closed is opened again.
    lanca->close();
    EXPECT_DOUBLE_EQ(Orbo::DescontoPP_Percentagem_cur(QStringLiteral("C"), QStringLiteral("C1"), Money(100),
                                                      QStringLiteral("FT"), lanca),
                     2.5);
    EXPECT_TRUE(lanca->isOpen());
    Orbo::Fecha_Conneccao(lanca);

    // A total of 0 opens nothing.
    EXPECT_DOUBLE_EQ(Orbo::DescontoPP_Percentagem_cur(QStringLiteral("C"), QStringLiteral("C1"), Money(),
                                                      QStringLiteral("FT"), lanca),
                     0);
    EXPECT_FALSE(lanca);
    Orbo::connPrincipal().reset();
}

WK_DB_ENGINES(DescontoPPLigacaoTest);

} // namespace
} // namespace wk
