// A workstation saving the first line of a new provisions guide, for the
// concurrency tests:
//   provisions_guide_worker <server> <database> <login> <number> <client> <product>
// The password is read from standard input. The guide <number> of <client>,
// dated 14-03-2024, opened as new, takes one line of <product>: 2 units at
// 1.50, VAT code "01", as the line dialog saves it, as user "01" with two
// decimals. Standard output ends with "gravada|<number stored>|<1 when
// renumbered, else 0>" or "erro|<error number>|<description>". Exit status 0
// when the line was saved, 3 when the save failed, 1 otherwise.
#include "common/Session.h"
#include "provisions/GuiaGeneros.h"
#include "provisions/MovProGeneros.h"
#include "support/WorkerConnection.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace wk;
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7) {
        std::fprintf(stderr, "usage: provisions_guide_worker server database login number client product\n");
        return 2;
    }
    const WorkerConnection ligacao(a);
    if (!ligacao.isOpen())
        return 1;
    Session &s = Session::instance();
    s.strCodigoUtilizador = QStringLiteral("01");
    s.lngCasasDecimais = 2;

    MovProGeneros::Linha linha;
    linha.Produto = a.at(6);
    linha.Descricao = a.at(6);
    linha.Unidade = QStringLiteral("UN");
    linha.Quantidade = Money(2);
    linha.PrecoCompra = linha.PrecoVenda = Money::fromRaw(15000);
    linha.IVATabela = QStringLiteral("01");
    const MovProGeneros::Gravacao g =
        MovProGeneros::Grava({a.at(4), a.at(5), QDate(2024, 3, 14)}, true, linha, s.strCodigoUtilizador);
    if (g.Gravada)
        std::printf("gravada|%s|%d\n", qPrintable(g.Numero), g.Renumerada ? 1 : 0);
    else
        std::printf("erro|%ld|%s\n", g.Erro.number(), qPrintable(g.Erro.description()));
    std::fflush(stdout);
    return g.Gravada ? 0 : 3;
}
