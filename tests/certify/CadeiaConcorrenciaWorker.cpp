// A workstation saving signed customer documents, for the concurrency test:
//   certify_chain_worker <server> <database> <login> <type> <year> <saves> <worker>
// The password is read from standard input. Each save, in one transaction:
// the numbering lock, the next number of the type and year, the signature
// (kind "C"), the row with the three results, the commit; the whole save is
// repeated when the engine reports that it was busy. The program's signer
// signs with the key the settings (WK_SETTINGS_ROOT) name. Exit status 0
// when every save was committed.
#include "certify/Assinatura.h"
#include "certify/AssinaturaErro.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

struct Falha
{
    ErrorInfo erro;
};

void verifica(bool ok, Connection &conn)
{
    if (!ok)
        throw Falha{conn.lastError()};
}

// One save; false when the engine was busy and nothing was kept.
bool grava(Connection &conn, const QString &tipo, const QString &ano, int trabalhador, int vez)
{
    try {
        verifica(conn.beginTrans(), conn);
        verifica(conn.execute(QStringLiteral("UPDATE LockCli SET Tmp=1")), conn);
        const QVariant maior = conn.scalar(QStringLiteral("SELECT MAX(Numero) FROM MovCliente WHERE Tipo = ? AND Ano = ?"),
                                           {tipo, ano});
        verifica(maior.isValid(), conn);
        const QString numero = QStringLiteral("%1").arg(maior.toString().toLongLong() + 1, 8, 10, QLatin1Char('0'));
        const QString data = ano + QStringLiteral("-03-15");
        const QDateTime dataSys = Orbo::Get_DataSysServer(&conn);
        const Money total = Money(trabalhador * 1000 + vez) + Money::fromRaw(5000);
        QString hash, nota;
        int hashControl = 0;
        if (!Assinatura::GerarAssinatura_bln(hash, hashControl, nota, conn, tipo, numero, data, dataSys, total,
                                             QStringLiteral("C")))
            throw Falha{ErrorInfo(1, QStringLiteral("não assinou: ") + nota)};
        verifica(conn.execute(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, DataSys, TotalDoc,"
                                             " Hash, HashControl, NotaCertificacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {tipo, numero, ano, data, dataSys, QVariant::fromValue(total), hash, hashControl, nota}),
                 conn);
        verifica(conn.commitTrans(), conn);
        return true;
    } catch (const Falha &f) {
        if (conn.inTransaction())
            conn.rollbackTrans();
        if (f.erro.number() == ErrorInfo::kProviderTimeout)
            return false;
        throw;
    } catch (const DatabaseError &e) {
        if (conn.inTransaction())
            conn.rollbackTrans();
        if (e.error().number() == ErrorInfo::kProviderTimeout)
            return false;
        throw Falha{e.error()};
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 8) {
        std::fprintf(stderr, "usage: certify_chain_worker server database login type year saves worker\n");
        return 2;
    }
    const QString password = QTextStream(stdin).readLine();

    auto conn = std::make_shared<Connection>();
    if (!conn->open(a.at(1), a.at(2), a.at(3), password)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(conn->lastError().description()));
        return 1;
    }
    // The main connection is the workstation's one, as in the program.
    Orbo::connPrincipal() = conn;
    struct Liberta
    {
        ~Liberta() { Orbo::connPrincipal().reset(); }
    } liberta;
    const int saves = a.at(6).toInt();
    const int trabalhador = a.at(7).toInt();
    int ocupado = 0;
    try {
        for (int vez = 0; vez < saves;) {
            if (grava(*conn, a.at(4), a.at(5), trabalhador, vez))
                ++vez;
            else if (++ocupado > 1000)
                throw Falha{ErrorInfo(1, QStringLiteral("always busy"))};
        }
    } catch (const Falha &f) {
        std::fprintf(stderr, "worker %d: %ld %s\n", trabalhador, f.erro.number(), qPrintable(f.erro.description()));
        return 1;
    } catch (const AssinaturaErro &e) {
        std::fprintf(stderr, "worker %d: %s\n", trabalhador, e.what());
        return 1;
    }
    return 0;
}
