// Workstations saving the first line of a new guide on the same number at
// once, each a worker process running the program's save against one
// company, on both engines: each guide gets a number of its own, one keeps
// the number asked and the others take the next free ones, and every header
// keeps its own client and lines.
#include "GuiasTestEnv.h"

#include "platform/db/ServerCatalog.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace wk {
namespace {

class GuiasConcorrenciaTest : public GuiasTestEnv
{
protected:
    std::unique_ptr<QProcess> posto(const QString &numero, const QString &cliente, const QString &produto)
    {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(WK_GUIDE_WORKER),
                 {server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), numero, cliente, produto});
        EXPECT_TRUE(p->waitForStarted());
        p->write(adminPassword().toUtf8() + '\n');
        p->closeWriteChannel();
        return p;
    }

    // Waits for the worker; its last output line.
    static QString termina(QProcess &p)
    {
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        const QString saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        EXPECT_EQ(p.exitCode(), 0) << saida.toStdString() << p.readAllStandardError().toStdString();
        return saida.split(u'\n').last();
    }
};

TEST_P(GuiasConcorrenciaTest, NewGuidesOnOneNumberEachTakeANumberOfTheirOwn)
{
    constexpr int kPostos = 6;
    // The numbering lock is held while every workstation starts, so all of
    // them read and write at the same moment once it is let go.
    ASSERT_TRUE(company().beginTrans());
    exec(QStringLiteral("UPDATE LockCli SET Tmp=1"));
    std::vector<std::unique_ptr<QProcess>> postos;
    for (int i = 1; i <= kPostos; ++i)
        postos.push_back(posto(QStringLiteral("00000013"), QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')),
                               QStringLiteral("P%1").arg(i)));
    EXPECT_FALSE(postos.front()->waitForFinished(1500)) << "a workstation went past the lock";
    ASSERT_TRUE(company().commitTrans());

    QStringList numeros;
    int renumeradas = 0;
    for (auto &p : postos) {
        const QStringList campos = termina(*p).split(u'|');
        ASSERT_EQ(campos.size(), 3);
        EXPECT_EQ(campos.at(0), QStringLiteral("gravada"));
        numeros << campos.at(1);
        renumeradas += campos.at(2).toInt();
        EXPECT_EQ(campos.at(2) == QLatin1String("1"), campos.at(1) != QLatin1String("00000013"));
    }
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"00000013", "00000014", "00000015", "00000016", "00000017", "00000018"}));
    EXPECT_EQ(renumeradas, kPostos - 1);

    // Every guide holds its own workstation's client and line, and its
    // totals are that line's alone.
    const QStringList guias = rows(QStringLiteral(
        "SELECT g.Numero, g.Cliente, l.Produto, g.Iliquido, g.IVA, g.TotalDoc FROM MovGeneros g "
        "JOIN MovProGeneros l ON l.Numero = g.Numero ORDER BY g.Numero"));
    ASSERT_EQ(guias.size(), kPostos);
    const QRegularExpression propria(QStringLiteral("^000000\\d\\d\\|0{9}(\\d)\\|P(\\d)\\|3\\|0\\.69\\|3\\.69$"));
    for (const QString &g : guias) {
        const QRegularExpressionMatch m = propria.match(g);
        ASSERT_TRUE(m.hasMatch()) << g.toStdString();
        EXPECT_EQ(m.captured(1), m.captured(2)) << g.toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), kPostos);
}

WK_DB_ENGINES(GuiasConcorrenciaTest);

} // namespace
} // namespace wk
