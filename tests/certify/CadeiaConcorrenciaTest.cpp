// Workstations saving signed documents of one type and year at the same
// time, on the PostgreSQL test cluster and on one embedded file: four
// processes of 50 saves each. The numbers come out unique and gapless, every
// signature holds over the text with the Hash of the number just below, and
// every document passes the check before printing. The program's own signer
// signs; the signatures are checked with the test key's public half.
#include "AssinaturaTestEnv.h"
#include "certify/Assinatura.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <vector>

namespace wk {
namespace {

constexpr int kTrabalhadores = 4;
constexpr int kGravacoes = 50;

class CadeiaConcorrenciaTest : public AssinaturaTestEnv
{
};

TEST_P(CadeiaConcorrenciaTest, FourWorkstationsNeverForkTheChain)
{
    usaAssinadorReal();
    tipoMov(QStringLiteral("FA"), 1);
    const QString tipo = QStringLiteral("FA"), ano = QStringLiteral("2026");

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("WK_SETTINGS_ROOT"), SettingsStore::rootFolder());
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < kTrabalhadores; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        p->start(QStringLiteral(WK_CHAIN_WORKER),
                 {server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), tipo, ano,
                  QString::number(kGravacoes), QString::number(i + 1)});
        ASSERT_TRUE(p->waitForStarted());
        p->write(adminPassword().toUtf8() + '\n');
        p->closeWriteChannel();
        processos.push_back(std::move(p));
    }
    for (auto &p : processos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    Recordset rs;
    ASSERT_TRUE(rs.open(principal(),
                        QStringLiteral("SELECT Tipo, Numero, Ano, Data, DataSys, TotalDoc, Hash FROM MovCliente"
                                       " WHERE Tipo = ? AND Ano = ? ORDER BY Numero"),
                        {tipo, ano}, Recordset::Cursor::Static));
    ASSERT_EQ(rs.recordCount(), kTrabalhadores * kGravacoes);
    QString anterior;
    QStringList numeros;
    for (int n = 1; !rs.isEOF(); rs.moveNext(), ++n) {
        const QString numero = rs.text(QStringLiteral("Numero"));
        SCOPED_TRACE(numero.toStdString());
        ASSERT_EQ(numero, QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));
        const QString texto = Assinatura::MensagemAssinatura(rs.text(QStringLiteral("Data")),
                                                             rs.dateTime(QStringLiteral("DataSys")), tipo, numero,
                                                             rs.money(QStringLiteral("TotalDoc")), anterior);
        anterior = rs.text(QStringLiteral("Hash"));
        EXPECT_TRUE(confere(texto, anterior));
        numeros << numero;
    }
    for (const QString &numero : std::as_const(numeros))
        EXPECT_TRUE(Assinatura::PodeImprimir_bln(false, tipo, numero, ano)) << numero.toStdString();
}

WK_DB_ENGINES(CadeiaConcorrenciaTest);

} // namespace
} // namespace wk
