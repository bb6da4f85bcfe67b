// The queries on exchange identities and received files, on both engines:
// which codes name a known client, supplier or delegate, the company
// registered once in the exchange database's ClientesTCN, and the state of a
// received record.
#include "common/Session.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Recordset.h"
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace wk {
namespace {

class TarvoComNetEntidadesTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    void SetUp() override
    {
        FilaTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registaRelatos();
    }

    // The (Codigo, Contribuinte) rows of ClientesTCN.
    QStringList clientesTCN()
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Codigo, Contribuinte FROM ClientesTCN ORDER BY Codigo")));
        QStringList linhas;
        for (; !rs.isEOF(); rs.moveNext())
            linhas << rs.text(0) + QLatin1Char('|') + rs.text(1);
        return linhas;
    }
    // The exchange database pointed at a place where there is none.
    void apontaFora(QTemporaryDir &vazia)
    {
        ASSERT_TRUE(vazia.isValid());
        ASSERT_TRUE(tcn->aponta(company(), isPostgres() ? QStringLiteral("127.0.0.1:1") : vazia.path(),
                                QStringLiteral("EMP1"), QStringLiteral("500000000"), QString(), QStringLiteral("tcn"),
                                QStringLiteral("x")));
    }
};

TEST_P(TarvoComNetEntidadesTest, AnEntityIsKnownByItsIdentityOrByATenCharacterClientOrSupplierCode)
{
    executa(QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
            {QStringLiteral("FORNECE010"), QStringLiteral("Estaleiro"), QStringLiteral("   ")});
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("CLIENTE010"), QStringLiteral("Armador")});
    executa(QStringLiteral("INSERT INTO Delegados (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("DELEGADO10"), QStringLiteral("Delegado do Sul")});
    const struct
    {
        QString codigo;
        bool existe;
    } casos[] = {
        {"abc", true},          // a client's identity
        {"xyz", true},          // a supplier's
        {"dlg", true},          // a delegate's
        {"DEL1", false},        // a delegate's own code
        {"CLI9", false},        // a client's code shorter than 10
        {"FORNECE010", true},   // a supplier's code of 10 characters
        {"FORNECE010 ", false}, // the same with a blank after it
        {"CLIENTE010", true},
        {"DELEGADO10", false},  // delegates are not searched by code
        {"   ", false},         // an identity of blanks never matches
        {"", false},
        {"'; --", false},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(TarvoComNet::Ver_Se_Existe_Entidade_bln(caso.codigo), caso.existe)
            << '"' << caso.codigo.toStdString() << '"';
}

TEST_P(TarvoComNetEntidadesTest, TheCompanyIsRegisteredOnceAndItsTaxpayerNumberRewritten)
{
    TarvoComNet::Actualiza_ClienteTCN_DB();
    EXPECT_EQ(clientesTCN(), QStringList{QStringLiteral("EMP1|500000000")});
    ASSERT_TRUE(tcn->aponta(company(), QStringLiteral("EMP1"), QStringLiteral("509999999")));
    TarvoComNet::Actualiza_ClienteTCN_DB();
    EXPECT_EQ(clientesTCN(), QStringList{QStringLiteral("EMP1|509999999")});
    EXPECT_EQ(relatos.size(), 0);
    EXPECT_EQ(Session::instance().connTarvoComNet, nullptr) << "the session's kept connection is not used";

    // A blank code: no connection tried, even to a server out of reach.
    QTemporaryDir vazia;
    apontaFora(vazia);
    executa(QStringLiteral("UPDATE TarvoComNet_Config SET Codigo = ?"), {QStringLiteral("  ")});
    TarvoComNet::Actualiza_ClienteTCN_DB();
    EXPECT_EQ(relatos.size(), 0);
    // The exchange database out of reach: the opener's report, nothing else.
    executa(QStringLiteral("UPDATE TarvoComNet_Config SET Codigo = ?"), {QStringLiteral("EMP2")});
    TarvoComNet::Actualiza_ClienteTCN_DB();
    EXPECT_EQ(relatos.size(), 1);
    EXPECT_EQ(clientesTCN(), QStringList{QStringLiteral("EMP1|509999999")});

    // An exchange database without ClientesTCN: nothing written, no report.
    ASSERT_TRUE(tcn->aponta(company(), QStringLiteral("EMP3")));
    ASSERT_TRUE(tcn->db().execute(QStringLiteral("DROP TABLE ClientesTCN")));
    TarvoComNet::Actualiza_ClienteTCN_DB();
    EXPECT_EQ(relatos.size(), 1);
}

TEST_P(TarvoComNetEntidadesTest, AReceivedRecordAnswersWhetherItsReceptionWasConfirmed)
{
    for (const char *processada : {"S", "N"})
        ASSERT_TRUE(tcn->db().execute(QStringLiteral("INSERT INTO FicheirosRecebe (Tipo, Emissor, Receptor, "
                                                     "Processada) VALUES (?, ?, ?, ?)"),
                                      {QStringLiteral("1006"), QStringLiteral("abc"), QStringLiteral("EMP1"),
                                       QString::fromLatin1(processada)}));
    const qlonglong primeiro =
        tcn->db().scalar(QStringLiteral("SELECT MIN(NumRegisto) FROM FicheirosRecebe")).toLongLong();
    EXPECT_EQ(TarvoComNet::VerSituacao_Ficheiro_str(primeiro), QStringLiteral("S"));
    EXPECT_EQ(TarvoComNet::VerSituacao_Ficheiro_str(primeiro + 1), QStringLiteral("N"));
    EXPECT_EQ(TarvoComNet::VerSituacao_Ficheiro_str(primeiro + 2), QString());
    EXPECT_EQ(relatos.size(), 0);

    QTemporaryDir vazia;
    apontaFora(vazia);
    EXPECT_EQ(TarvoComNet::VerSituacao_Ficheiro_str(primeiro), QString());
    EXPECT_EQ(relatos.size(), 1);
}

WK_DB_ENGINES(TarvoComNetEntidadesTest);

} // namespace
} // namespace wk
