// A workstation printing documents with one layout, for the numbering test:
//   print_layout_numeracao_worker <server> <database> <login> <layout> <type> <first> <prints>
// The password is read from standard input. Previews documents <type>
// <first>, <first>+1, ... of year 2024 (numbers of 8 digits) with the layout
// (each preview closed at once), so that each takes its number from the
// layout's print history. "pronto" on standard output once connected, just
// before the first print. Exit status 0 when every print ended without a
// message box; a box's text goes to standard error.
#include "data/Orbo.h"
#include "platform/DialogHost.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "print/layout/PrintDoc_2004.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

// Answers every box with its default button and keeps its text; closes
// every modal dialog (the preview) at once.
class Caixas : public DialogHost
{
public:
    MessageAnswer message(const MessageRequest &request) override
    {
        textos << request.text;
        return request.defaultAnswer();
    }
    int execDialog(QDialog &) override { return 0; }
    QStringList textos;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 8) {
        std::fprintf(stderr, "usage: print_layout_numeracao_worker server database login layout type first prints\n");
        return 2;
    }
    const QString password = QTextStream(stdin).readLine();
    Caixas caixas;
    Dialogs::setHost(&caixas);

    auto conn = std::make_shared<Connection>();
    if (!conn->open(a.at(1), a.at(2), a.at(3), password)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(conn->lastError().description()));
        return 1;
    }
    Orbo::connPrincipal() = conn;
    // Connected: the prints begin now.
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    const QString layout = a.at(4), tipo = a.at(5), ano = QStringLiteral("2024");
    const int primeiro = a.at(6).toInt(), impressoes = a.at(7).toInt();
    int resultado = 0;
    for (int i = 0; i < impressoes && resultado == 0; ++i) {
        const QString numero = QStringLiteral("%1").arg(primeiro + i, 8, 10, QLatin1Char('0'));
        CondicaoImpressao condicao;
        condicao.campos = {{QStringLiteral("Tipo"), tipo}, {QStringLiteral("Numero"), numero},
                           {QStringLiteral("Ano"), ano}};
        PrintDoc_2004 doc;
        doc.Imprime(layout, condicao, true, QString(), QStringLiteral("NavlorMov"), {}, {}, {}, tipo, numero, ano,
                    QStringLiteral("2024-06-01"));
        if (!caixas.textos.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(numero), qPrintable(caixas.textos.join(u'\n')));
            resultado = 1;
        }
    }
    Dialogs::setHost(nullptr);
    Orbo::connPrincipal().reset();
    return resultado;
}
