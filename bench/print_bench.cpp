// A printed listing of 200 pages of 60 lines of six values (a code and a
// name from the left, a date centred, an amount and a quantity from the
// right, a note centred) written as a PDF:
//
// Listing/cPrinter: the printing layer: init, the values through L, c and r
// (each logged for the spreadsheet export), PNP for every page, and Show's
// PDF-file ending (page numbers off).
// Listing/QPainter: QPainter drawing the same texts in the same font at the
// same places straight into QPdfWriter (1440 dots an inch).
//
// Target: Listing/cPrinter within 1.3x of Listing/QPainter; the ratio is
// printed at the end. The same executable times a layout print
// (print_bench_layout.cpp) and the preview's first page and find
// (print_bench_preview.cpp). Files go to the user's private temporary folder. Run
// under QT_QPA_PLATFORM=offscreen (set when unset):
//   build/bench/print_bench
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "print/PrintControl.h"
#include "print/cPrinter.h"

#include "RatioReporter.h"
#include "print_bench_layout.h"
#include "print_bench_preview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace wk;

constexpr int kPages = 200;
constexpr int kLinesPerPage = 60;
constexpr double kTwipsPerMm = 56.7;
constexpr double kMargin = 6.5; // the printing layer's left and top margins, mm

// One line of the listing: the values as the printing layer takes them and
// their texts as printed.
struct Line
{
    QVariant code;
    QVariant name;
    QVariant date;
    QVariant amount;
    QVariant quantity;
    QVariant note;
    std::array<QString, 6> texts;
};

// Where the values go, mm from the margin corner.
constexpr double kCodeColumn = 10;
constexpr double kNameColumn = 28;
constexpr double kNameWidth = 62;
constexpr double kDateFrom = 92;
constexpr double kDateTo = 114;
constexpr double kAmountColumn = 150;
constexpr double kQuantityColumn = 168;
constexpr double kNoteFrom = 170;
constexpr double kNoteTo = 195;
constexpr double kWideBox = 40; // mm, wider than any value of the listing

double lineOf(int line)
{
    return 12 + double(line) * 4.5;
}

std::unique_ptr<QTemporaryDir> folder;
std::vector<Line> lines; // one page's worth, repeated on every page with the page's number

std::vector<Line> buildLines()
{
    std::vector<Line> result;
    const QDate first(2025, 1, 1);
    for (int i = 0; i < kLinesPerPage; ++i) {
        Line line;
        line.code = QStringLiteral("%1").arg(i * 7 + 1000, 6, 10, QLatin1Char('0'));
        line.name = QStringLiteral("Cliente número %1, Lda.").arg(i * 37);
        line.date = first.addDays(i * 3);
        line.amount = QVariant::fromValue(Money::fromDouble(double(i) * 123.45));
        line.quantity = i % 17;
        line.note = QStringLiteral("Obs. %1").arg(i % 13);
        line.texts = {line.code.toString(),
                      line.name.toString(),
                      line.date.toDate().toString(QStringLiteral("dd-MM-yyyy")),
                      line.amount.value<Money>().toString(),
                      QString::number(line.quantity.toInt()),
                      line.note.toString()};
        result.push_back(line);
    }
    return result;
}

void listingPrinter(benchmark::State &state)
{
    const QString target = folder->filePath(QStringLiteral("cprinter.pdf"));
    for (auto _ : state) {
        cPrinter printer;
        printer.setPrintPageNumbers(false);
        QString ecran = QStringLiteral("S");
        if (printer.init(nullptr, QStringLiteral("Listagem"), 1, ecran) != 0) {
            state.SkipWithError("init failed");
            return;
        }
        for (int page = 0; page < kPages; ++page) {
            if (page > 0)
                printer.PNP();
            for (int i = 0; i < kLinesPerPage; ++i) {
                const Line &line = lines[size_t(i)];
                const double y = lineOf(i);
                printer.L(line.code, y, kCodeColumn);
                printer.L(line.name, y, kNameColumn, kNameWidth);
                printer.c(line.date, y, kDateFrom, kDateTo);
                printer.r(line.amount, y, kAmountColumn);
                printer.r(line.quantity, y, kQuantityColumn);
                printer.c(line.note, y, kNoteFrom, kNoteTo);
            }
        }
        if (printer.Show(true, 4, true, target) != 0) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages * kLinesPerPage * 6);
}

void listingPainter(benchmark::State &state)
{
    const QString target = folder->filePath(QStringLiteral("qpainter.pdf"));
    const auto twips = [](double mm) { return mm * kTwipsPerMm; };
    for (auto _ : state) {
        QPdfWriter writer(target);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSizeF(8);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font, &writer);
        const double height = metrics.lineSpacing();
        const double left = twips(kMargin);
        const double top = twips(kMargin);
        for (int page = 0; page < kPages; ++page) {
            if (page > 0)
                writer.newPage();
            for (int i = 0; i < kLinesPerPage; ++i) {
                const Line &line = lines[size_t(i)];
                const double boxTop = top + twips(lineOf(i)) - height;
                // Boxes wide enough for their texts: QPainter aligns in them
                // without a measurement of ours.
                const auto leftBox = [&](double column, double width) {
                    return QRectF(left + twips(column), boxTop, twips(width), height);
                };
                const auto rightBox = [&](double column) {
                    return QRectF(left + twips(column - 1) - twips(kWideBox), boxTop, twips(kWideBox), height);
                };
                const auto centreBox = [&](double from, double to) {
                    return QRectF(left + twips(from), boxTop, twips(to - from), height);
                };
                const int middle = Qt::AlignVCenter | Qt::TextDontClip;
                painter.drawText(leftBox(kCodeColumn, kWideBox), Qt::AlignLeft | middle, line.texts[0]);
                painter.drawText(leftBox(kNameColumn, kNameWidth), Qt::AlignLeft | middle, line.texts[1]);
                painter.drawText(centreBox(kDateFrom, kDateTo), Qt::AlignHCenter | middle, line.texts[2]);
                painter.drawText(rightBox(kAmountColumn), Qt::AlignRight | middle, line.texts[3]);
                painter.drawText(rightBox(kQuantityColumn), Qt::AlignRight | middle, line.texts[4]);
                painter.drawText(centreBox(kNoteFrom, kNoteTo), Qt::AlignHCenter | middle, line.texts[5]);
            }
        }
        if (!painter.end()) {
            state.SkipWithError("the PDF was not written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages * kLinesPerPage * 6);
}


} // namespace

BENCHMARK(listingPrinter)->Name("Listing/cPrinter")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listingPainter)->Name("Listing/QPainter")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString privateFolder = PrivateFiles::temporaryFolder();
    if (privateFolder.isEmpty()) {
        std::fprintf(stderr, "the private temporary folder cannot be had\n");
        return 1;
    }
    folder = std::make_unique<QTemporaryDir>(QDir(privateFolder).filePath(QStringLiteral("bench-XXXXXX")));
    // The user's own settings are neither read nor changed.
    SettingsStore::setRootFolder(folder->filePath(QStringLiteral("settings")));
    lines = buildLines();
    std::printf("%d pages of %d lines of six values; target: Listing/cPrinter within 1.3x of Listing/QPainter\n",
                kPages, kLinesPerPage);
    std::printf("target: Layout/PrintDoc_2004 within 3x of Layout/Raw\n");
    wk::bench::layoutSetUp(folder->path());
    std::printf("target: Preview/FirstPaint/500 within 2x of Preview/FirstPaint/1; Find/Control within 3x of "
                "Find/IndexOf\n");
    wk::bench::previewSetUp();
    std::vector<RatioReporter::Pair> pairs{{"listing as PDF", "Listing/cPrinter", "Listing/QPainter", 1.3}};
    for (const RatioReporter::Pair &pair : wk::bench::layoutPairs())
        pairs.push_back(pair);
    for (const RatioReporter::Pair &pair : wk::bench::previewPairs())
        pairs.push_back(pair);
    RatioReporter reporter("Each routine over its plain reference", std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    wk::bench::previewTearDown();
    wk::bench::layoutTearDown();
    folder.reset();
    return 0;
}
