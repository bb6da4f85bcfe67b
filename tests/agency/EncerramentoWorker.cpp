// A workstation closing one agency document, for the concurrency tests:
//   agency_closing_worker <server> <database> <login> <shipowner> <ship> <number> [pausa]
// The password is read from standard input. The document of type "FA" of the
// shipowner and ship is closed as the closing dialog closes it, on
// 15-01-2024, under the ship-ledger type "DA" and the customer type "FA", both
// starting their search at <number>, with Total Geral the sum of its open
// lines. With "pausa" the worker writes "assinando" on standard output at its
// first signature, inside the closing's transaction, and waits there until it
// is killed. The program's signer signs with the key the settings
// (WK_SETTINGS_ROOT) name. Standard output ends with the outcome, the two
// numbers used and the error's number and description. Exit status 0 when
// the document was closed, 3 when the closing refused it, 1 otherwise.
#include "agency/EncerramentoDocumento.h"
#include "certify/ComponenteAssinatura.h"
#include "certify/LogGeral.h"
#include "common/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "support/WorkerConnection.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

// Stops inside the transaction, at its first signature, until killed.
class AssinadorParado : public ComponenteAssinatura
{
public:
    QString Assina_Nova(const QString &, const ChaveRSA &) override
    {
        std::fputs("assinando\n", stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7) {
        std::fprintf(stderr, "usage: agency_closing_worker server database login shipowner ship number [pausa]\n");
        return 2;
    }
    const WorkerConnection ligacao(a);
    if (!ligacao.isOpen())
        return 1;
    Connection &conn = ligacao.conn();
    LogGeral::RegistaProcedimentos();
    Session &s = Session::instance();
    s.strCodigoUtilizador = QStringLiteral("01");
    s.strCaixaUtilizador = QStringLiteral("CX1");
    s.strArmazemUtilizador = QStringLiteral("001");
    s.strCambioDefeito = QStringLiteral("E");
    s.strCambioEuro = QStringLiteral("E");
    s.lngCasasDecimais = 2;
    if (a.size() > 7 && a.at(7) == QStringLiteral("pausa"))
        ComponenteAssinatura::setFabrica([] { return std::make_unique<AssinadorParado>(); });

    EncerramentoDocumento::Dados d;
    d.strData = QStringLiteral("15-01-2024");
    d.strTipoAgencia = QStringLiteral("DA");
    d.strTipoGestao = QStringLiteral("FA");
    d.strNumeroAgencia = d.strNumeroGestao = a.at(6);
    d.strCambio = QStringLiteral("E");
    d.curValorCambio = Money(1);
    d.strCliente = a.at(4);
    d.strNavio = a.at(5);
    // Total Geral as the document form shows it: the sum of the open lines.
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("Select ") + conn.dialect().sumMoney(QStringLiteral("Receita"))
                     + QStringLiteral(" as Soma from NavlorMovItem where Tipo='FA' and Cliente=? and Navio=? and "
                                      "Numero=''"),
                 {d.strCliente, d.strNavio})) {
        std::fprintf(stderr, "total: %s\n", qPrintable(rs.lastError().description()));
        return 1;
    }
    d.curTotalGeral = rs.isEOF() ? Money() : rs.money(QStringLiteral("Soma"));
    rs.close();
    try {
        const std::optional<EncerramentoDocumento::Terceiro> t = EncerramentoDocumento::LeTerceiro(d.strCliente);
        if (!t) {
            std::fprintf(stderr, "no shipowner\n");
            return 1;
        }
        d.terceiro = *t;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "shipowner: %s\n", e.what());
        return 1;
    }

    const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
    const char *estado = r.estado == EncerramentoDocumento::Estado::Encerrado            ? "encerrado"
                       : r.estado == EncerramentoDocumento::Estado::AssinaturaRecusada ? "recusada"
                                                                                        : "erro";
    std::printf("%s|%s|%s|%ld|%s\n", estado, qPrintable(r.strNumeroAgencia), qPrintable(r.strNumeroGestao),
                r.lngNumeroErro, qPrintable(r.strDescricaoErro + r.strNota));
    std::fflush(stdout);
    return r.estado == EncerramentoDocumento::Estado::Encerrado ? 0 : 3;
}
