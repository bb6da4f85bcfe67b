// The spreadsheet export of a printed listing of 50,000 texts (139 pages of
// 60 lines of six values: a code, a name, a date, an amount, a quantity and a
// note, each page's first line in bold):
//
// Convert/Log: CPrinter2XLS::Converte of the saved log into a workbook.
// Convert/Raw: libxlsxwriter writing the same cells (numbers, dates, texts,
// formats) from memory into a workbook with the same options.
// Log/Save: LogExportExcel::save of the 50,000 items (no target; the log is
// written while the listing prints).
//
// Target: Convert/Log within 2x of Convert/Raw; the ratio is printed at the
// end. Files go to the user's private temporary folder.
//   build/bench/log_export_bench
#include "common/Session.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "print/CPrinter2XLS.h"
#include "print/LogExportExcel.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wk;

// With six values a line, 50,000 items fill 8,333 lines and leave two items on a last one: the
// highest line index is 8333, and 8333 / 60 + 1 puts it on page 139.
constexpr int kItems = 50000;
constexpr int kColumns = 6;
constexpr int kLinesPerPage = 60;

// One cell as the raw writer holds it in memory.
struct RawCell
{
    // Chooses which of `text`, `number` and `date` convertRaw reads; the other two keep their
    // defaults.
    enum Kind { Text, Number, Date } kind = Text;
    lxw_row_t row = 0;
    lxw_col_t column = 0;
    // UTF-8, from QString::toStdString, the encoding libxlsxwriter takes.
    std::string text;
    double number = 0;
    lxw_datetime date{};
    bool bold = false;
};

// The same values in two forms, filled side by side by buildListing: `log` feeds Convert/Log and
// Log/Save, `cells` feeds Convert/Raw. A change to one form needs the same change in the other, or
// the ratio compares different work.
struct Listing
{
    LogExportExcel log;
    std::vector<RawCell> cells;
};

// Both are set in main before the benchmarks run and reset there after them; the benchmark
// functions use them unchecked.
std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<Listing> listing;

// The listing's items and, beside them, the cells they become.
void buildListing()
{
    listing = std::make_unique<Listing>();
    listing->log.start(folder->filePath(QStringLiteral("listagem.xml")));
    const std::array<float, kColumns> columns = {10, 30, 95, 130, 160, 185};
    const QDate first(2024, 1, 1);
    for (int i = 0; i < kItems; ++i) {
        const int line = i / kColumns;
        const int column = i % kColumns;
        const int page = line / kLinesPerPage + 1;
        const bool bold = line % kLinesPerPage == 0;
        LogExportExcel::Item item;
        item.posX = columns[size_t(column)];
        item.posY = 20 + float(line % kLinesPerPage) * 4.5f;
        item.page = page;
        item.fontName = QStringLiteral("Arial");
        item.fontSize = 8;
        item.bold = bold;
        RawCell cell;
        cell.row = lxw_row_t(line);
        cell.column = lxw_col_t(column);
        cell.bold = bold;
        switch (column) {
        case 0:
            item.value = QStringLiteral("%1").arg(line, 6, 10, QLatin1Char('0'));
            cell.text = item.value.toString().toStdString();
            break;
        case 1:
            item.value = QStringLiteral("Cliente número %1, Lda.").arg(line);
            cell.text = item.value.toString().toStdString();
            break;
        case 2: {
            const QDate date = first.addDays(line % 700);
            item.value = date.toString(QStringLiteral("dd-MM-yyyy"));
            cell.kind = RawCell::Date;
            cell.date = {date.year(), date.month(), date.day(), 0, 0, 0.0};
            break;
        }
        case 3:
            item.alignment = 2;
            cell.kind = RawCell::Number;
            cell.number = double(line) * 12.34;
            item.value = QString::number(cell.number, 'f', 2);
            if (cell.number >= 1000) // grouped as the program prints amounts
                item.value = item.value.toString().insert(item.value.toString().size() - 6, u',');
            break;
        case 4:
            item.alignment = 2;
            cell.kind = RawCell::Number;
            cell.number = line % 97;
            item.value = QString::number(line % 97);
            break;
        // Only column 5 gets here.
        default:
            item.alignment = 1;
            item.value = QStringLiteral("Obs. %1").arg(line % 13);
            cell.text = item.value.toString().toStdString();
            break;
        }
        listing->log.addItem(item);
        listing->cells.push_back(std::move(cell));
    }
}

void convertLog(benchmark::State &state)
{
    // Saved before the loop, so the time covers the conversion alone and the run doesn't depend on
    // Log/Save having gone first.
    if (!listing->log.save()) {
        state.SkipWithError("the log cannot be saved");
        return;
    }
    const QString target = folder->filePath(QStringLiteral("log.xlsx"));
    CPrinter2XLS converter;
    for (auto _ : state) {
        converter.Converte(listing->log.filePath(), target);
        if (converter.LastErrorNum() != 0) {
            state.SkipWithError(converter.LastErrorMessage().toStdString().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void convertRaw(benchmark::State &state)
{
    const QByteArray target = QFile::encodeName(folder->filePath(QStringLiteral("raw.xlsx")));
    // Kept outside the loop because options.tmpdir holds a bare pointer into it, which must stay
    // valid while a workbook is in use.
    QByteArray tmpdir = QFile::encodeName(PrivateFiles::temporaryFolder());
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter holds one row at a time and writes it out when a later row
        // begins, so cells must come in rising row order. buildListing stores them line by line,
        // which meets this.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir.data();
        lxw_workbook *workbook = workbook_new_opt(target.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Folha1");
        lxw_format *bold = workbook_add_format(workbook);
        format_set_bold(bold);
        lxw_format *date = workbook_add_format(workbook);
        format_set_num_format(date, "dd-mm-yyyy");
        // A cell takes a single format, so a bold date needs one that joins both properties.
        lxw_format *boldDate = workbook_add_format(workbook);
        format_set_bold(boldDate);
        format_set_num_format(boldDate, "dd-mm-yyyy");
        for (const RawCell &cell : listing->cells) {
            switch (cell.kind) {
            case RawCell::Text:
                worksheet_write_string(sheet, cell.row, cell.column, cell.text.c_str(), cell.bold ? bold : nullptr);
                break;
            case RawCell::Number:
                worksheet_write_number(sheet, cell.row, cell.column, cell.number, cell.bold ? bold : nullptr);
                break;
            case RawCell::Date: {
                // worksheet_write_datetime takes a non-const pointer, and `cell` is const here.
                lxw_datetime moment = cell.date;
                worksheet_write_datetime(sheet, cell.row, cell.column, &moment, cell.bold ? boldDate : date);
                break;
            }
            }
        }
        // Closing assembles the file and frees the workbook with its sheet and formats, also when
        // it fails, so each pass makes them anew and the early return has nothing to release.
        if (workbook_close(workbook) != LXW_NO_ERROR) {
            state.SkipWithError("the workbook cannot be written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void saveLog(benchmark::State &state)
{
    for (auto _ : state) {
        if (!listing->log.save()) {
            state.SkipWithError("the log cannot be saved");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}


} // namespace

// Registration only notes the functions; they run from RunSpecifiedBenchmarks, once main has built
// the listing. Real time counts the waits on the disk as well as the processor's work.
BENCHMARK(convertLog)->Name("Convert/Log")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(convertRaw)->Name("Convert/Raw")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(saveLog)->Name("Log/Save")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString privateFolder = PrivateFiles::temporaryFolder();
    if (privateFolder.isEmpty()) {
        std::fprintf(stderr, "the private temporary folder cannot be had\n");
        return 1;
    }
    folder = std::make_unique<QTemporaryDir>(QDir(privateFolder).filePath(QStringLiteral("bench-XXXXXX")));
    // The same separator as in the dates buildListing writes, "dd-MM-yyyy".
    Session::instance().strSeparadorData = QStringLiteral("-");
    // Needs `folder`, where the log's file is placed.
    buildListing();
    std::printf("%d items, %d columns, %d lines a page; target: Convert/Log within 2x of Convert/Raw\n", kItems,
                kColumns, kLinesPerPage);
    // The two names repeat those given at registration and must change with them.
    RatioReporter reporter("Convert/Log over Convert/Raw",
                           {{"spreadsheet export", "Convert/Log", "Convert/Raw", 2.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    listing.reset();
    // Removes the directory with the log and both workbooks in it.
    folder.reset();
    return 0;
}
