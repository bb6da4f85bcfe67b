// The print preview on a listing of 500 pages of 40 lines (a code, a name and
// an amount a line, the page numbers stamped), made with the printing layer
// into its own preview window:
//
// Preview/FirstPaint/<pages>: the document complete (ended, numbered, its log
// saved, the window maximised at actual size: everything the printing layer
// does before it shows the window), the window asked to show, until the
// preview control has painted the page in view. Each run makes its document
// and its window before the clock starts and drops them after it stops.
// Target: Preview/FirstPaint/500 within 2x of Preview/FirstPaint/1.
//
// Find/Control/<case>: PrintControl::find over the 500 pages in any case
// (the find dialog's default), from the document's start, of a name printed
// only on the last page (0) or printed nowhere (1).
// The first find, which makes the pages' searchable texts that the control
// keeps, is timed once before the runs and printed.
// Find/IndexOf/<case>: QString::indexOf, in any case, of the same text in the
// texts the control searches (each page's texts, each followed by a line
// break), page after page in one string built beforehand.
// Target: Find/Control within 3x of Find/IndexOf.
#include "print_bench_preview.h"

#include "print/PrintControl.h"
#include "print/WVSPrint.h"
#include "print/cPrinter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>
#include <memory>

namespace wk::bench {

namespace {

constexpr int kPaginas = 500;
constexpr int kLinhas = 40;

const QString kNoFim = QStringLiteral("Armador Zéfiro do Último Porto");
const QString kAusente = QStringLiteral("Companhia Inexistente de Navegação");

// A listing of `paginas` pages through the printing layer, into its own
// preview window, completed as Show completes it but not shown (the
// window's own showing is what is timed). With `comNome` the last page also
// carries kNoFim.
std::unique_ptr<cPrinter> listagem(int paginas, bool comNome)
{
    auto printer = std::make_unique<cPrinter>();
    QString ecran = QStringLiteral("S");
    if (printer->init(nullptr, QStringLiteral("Listagem de Movimentos"), 0, ecran) != 0)
        return nullptr;
    for (int pagina = 0; pagina < paginas; ++pagina) {
        if (pagina > 0)
            printer->PNP();
        for (int i = 0; i < kLinhas; ++i) {
            const double y = 15 + double(i) * 6;
            const int n = pagina * kLinhas + i;
            printer->L(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')), y, 10);
            printer->L(QStringLiteral("Cliente número %1, Lda.").arg(n % 997), y, 35, 80);
            printer->r(QStringLiteral("%1,%2").arg(n % 10007).arg(n % 100, 2, 10, QLatin1Char('0')), y, 190);
        }
        if (comNome && pagina == paginas - 1)
            printer->L(kNoFim, 15 + double(kLinhas) * 6, 35);
    }
    // SoEmail: ends, numbers and completes the preview without showing it.
    printer->Show(true, 4, true, {}, {}, {}, {}, true);
    if (!printer->previewWindow())
        return nullptr;
    return printer;
}

// Notes the first paint of a widget.
class Pintura : public QObject
{
public:
    explicit Pintura(QWidget *widget) { widget->installEventFilter(this); }
    bool pintado = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            pintado = true;
        return false;
    }
};

void largaDocumento(std::unique_ptr<cPrinter> &printer)
{
    printer.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void previewFirstPaint(benchmark::State &state)
{
    const int paginas = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<cPrinter> printer = listagem(paginas, false);
        if (!printer) {
            state.ResumeTiming();
            state.SkipWithError("the document was not made");
            return;
        }
        WVSPrint *janela = printer->previewWindow();
        QCoreApplication::processEvents();
        Pintura pintura(janela->VP->viewport());
        const QDeadlineTimer limite(30000);
        state.ResumeTiming();
        janela->Show(0);
        while (!pintura.pintado && !limite.hasExpired())
            QCoreApplication::processEvents();
        state.PauseTiming();
        const bool pintado = pintura.pintado && janela->VP->pageCount() == paginas;
        largaDocumento(printer);
        state.ResumeTiming();
        if (!pintado) {
            state.SkipWithError("the preview did not paint");
            return;
        }
    }
}

std::unique_ptr<cPrinter> procurado;
QString textos; // the texts the control searches, page after page

void findControl(benchmark::State &state)
{
    PrintControl *vp = procurado ? procurado->VSPrinter() : nullptr;
    if (!vp) {
        state.SkipWithError("the document was not made");
        return;
    }
    const bool ausente = state.range(0) == 1;
    const QString &texto = ausente ? kAusente : kNoFim;
    for (auto _ : state) {
        qsizetype posicao = 0;
        const int pagina = vp->find(texto, false, 1, vp->pageCount(), posicao);
        benchmark::DoNotOptimize(pagina);
        if (pagina != (ausente ? -1 : kPaginas)) {
            state.SkipWithError("the find went wrong");
            return;
        }
    }
}

void findIndexOf(benchmark::State &state)
{
    const bool ausente = state.range(0) == 1;
    const QString &texto = ausente ? kAusente : kNoFim;
    for (auto _ : state) {
        const qsizetype at = textos.indexOf(texto, 0, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(at);
        if ((at < 0) != ausente) {
            state.SkipWithError("indexOf went wrong");
            return;
        }
    }
}

} // namespace

void previewSetUp()
{
    procurado = listagem(kPaginas, true);
    if (!procurado) {
        std::printf("the document searched was not made\n");
        return;
    }
    const PrintControl &vp = *procurado->VSPrinter();
    for (int numero = 1; numero <= vp.pageCount(); ++numero)
        for (const PrintItem &item : vp.page(numero).items)
            if (item.kind == PrintItem::Kind::Text && !item.text.isEmpty())
                textos += item.text + u'\n';
    std::printf("preview: %d pages of %d lines; the texts searched: %lld characters\n", vp.pageCount(), kLinhas,
                static_cast<long long>(textos.size()));
    // The control makes each page's searchable text at its first find and
    // keeps it: the runs time the finds that follow.
    QElapsedTimer relogio;
    relogio.start();
    qsizetype posicao = 0;
    const int pagina = procurado->VSPrinter()->find(kAusente, false, 1, vp.pageCount(), posicao);
    std::printf("the first find (the pages' texts made): %.1f ms, page %d\n", double(relogio.nsecsElapsed()) / 1e6,
                pagina);
}

std::vector<RatioReporter::Pair> previewPairs()
{
    return {{"preview's first page", "Preview/FirstPaint/500", "Preview/FirstPaint/1", 2.0},
            {"find on the last page", "Find/Control/0", "Find/IndexOf/0", 3.0},
            {"find of an absent text", "Find/Control/1", "Find/IndexOf/1", 3.0}};
}

void previewTearDown()
{
    largaDocumento(procurado);
    textos.clear();
}

} // namespace wk::bench

BENCHMARK(wk::bench::previewFirstPaint)->Name("Preview/FirstPaint")->Arg(1)->Arg(500)->Iterations(10)
    ->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wk::bench::findControl)->Name("Find/Control")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wk::bench::findIndexOf)->Name("Find/IndexOf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
