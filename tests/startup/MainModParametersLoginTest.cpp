// The parameter load as a plain company login, which on PostgreSQL does not
// read the company's signing certificate: the session gets the parameters
// all the same, on both engines.
#include "common/Session.h"
#include "startup/MainMod.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class ParameterLoadAsCompanyLogin : public CompanyTestEnv
{
};

TEST_P(ParameterLoadAsCompanyLogin, FillsTheSessionThoughTheCertificateIsKeptFromIt)
{
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET casadec = 3, NomeCor = 'Cor', "
                                                 "EMail_CertificaPDF = 1, EMail_FicheiroCertificadoNome = 'a.p12', "
                                                 "EMail_CertificadoPassword = 'x', EMail_FicheiroCertificado = ?"),
                                  {QByteArray("chave")}))
        << company().lastError().description().toStdString();
    openMainConnectionAsCompanyLogin();
    Session &s = Session::instance();
    s.lngCasasDecimais = 0;
    s.strAnoEmAberto.clear();
    s.strNomesAtributos[5].clear();

    MainMod::CarregarParamGeral();
    EXPECT_EQ(s.lngCasasDecimais, 3);
    EXPECT_EQ(s.strAnoEmAberto, QStringLiteral("2026"));
    EXPECT_EQ(s.strNomesAtributos[5], QStringLiteral("Cor"));
}

WK_DB_ENGINES(ParameterLoadAsCompanyLogin);

} // namespace
} // namespace wk
