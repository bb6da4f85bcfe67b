// The reader of rich-text memos, RtfReader, on a document given as bytes (the
// way a memo field stores it) and, from the same input read as UTF-8, as text.
// Besides not crashing, each reading must keep the reader's promises: the
// runs cover the whole text in order, two neighbours never share a format, a
// position's format is its run's, and a text that is no rich text comes back
// as plain text in the default format.
#include "FuzzCheck.h"

#include "print/RtfReader.h"

#include <iconv.h>
#include <vector>

using namespace wk;

namespace {

void checkReading(const RtfReader &reader)
{
    const QList<RtfReader::Run> &runs = reader.runs();
    int next = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const RtfReader::Run &run = runs[i];
        WK_FUZZ_CHECK(run.start == next && run.length > 0);
        WK_FUZZ_CHECK(i == 0 || !(runs[i - 1].format == run.format));
        WK_FUZZ_CHECK(run.format.pointSize > 0 && run.format.pointSize <= 1638);
        WK_FUZZ_CHECK(run.format.alignment >= RtfReader::Left && run.format.alignment <= RtfReader::Centred);
        WK_FUZZ_CHECK(reader.formatAt(run.start) == run.format);
        WK_FUZZ_CHECK(reader.formatAt(run.start + run.length - 1) == run.format);
        next = run.start + run.length;
    }
    WK_FUZZ_CHECK(next == reader.text().size());
    WK_FUZZ_CHECK(reader.formatAt(-1) == RtfReader::Format());
    WK_FUZZ_CHECK(reader.formatAt(next) == RtfReader::Format());
    if (!reader.isRtf())
        WK_FUZZ_CHECK(runs.size() <= 1 && (runs.isEmpty() || runs[0].format == RtfReader::Format()));
}

} // namespace

// Each reading opens and closes its own code-page converters, and the C
// library unloads a converter's module once none is open; one converter of
// each code page held here keeps them loaded, so an input is not timed by
// loading them again.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static auto *const held = new std::vector<iconv_t>; // kept to the end: reachable, never a leak
    for (const char *page : {"CP437", "CP874", "CP932", "CP936", "CP949", "CP950", "CP1250", "CP1251", "CP1253",
                             "CP1254", "CP1255", "CP1256", "CP1257", "CP1258", "CP1361", "CP10000"})
        held->push_back(iconv_open("UTF-16LE", page));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 65536)
        return 0;
    RtfReader reader;
    reader.read(fuzz::bytes(data, size));
    checkReading(reader);
    reader.read(fuzz::text(data, size));
    checkReading(reader);
    return 0;
}
