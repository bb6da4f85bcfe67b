// The reader of spreadsheet workbooks, XlsxSheet, on a file written in a
// private folder made once. An input that opens like a zip archive ("PK\3\4")
// is the whole .xlsx file, so the archive layer is read too. Any other input
// is the workbook's parts separated by NUL bytes, in the order worksheet,
// shared texts, workbook, workbook relations, packed here into a valid
// archive: the parts left out get the workbook and relations that lead to the
// worksheet (and no shared texts), so the mutations reach the XML. Besides
// not crashing, a workbook that cannot be read must say so as a file that is
// no readable workbook, and no cell lies outside the sheet.
#include "FuzzCheck.h"

#include "data/XlsxSheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <zip.h>

using namespace wk;

namespace {

const char *const kPartNames[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                                  "xl/_rels/workbook.xml.rels"};
const QByteArray kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Folha1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kRelations =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

const QString &workbookPath()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("livro.xlsx"));
    return path;
}

bool writeArchive(const QString &path, const QList<QByteArray> &given)
{
    QList<QPair<const char *, QByteArray>> parts = {{kPartNames[0], given.value(0)}};
    if (given.size() > 1)
        parts.append({kPartNames[1], given[1]});
    parts.append({kPartNames[2], given.size() > 2 ? given[2] : kWorkbook});
    parts.append({kPartNames[3], given.size() > 3 ? given[3] : kRelations});
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto &[name, content] : parts) {
        zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return zip_close(archive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 262144)
        return 0;
    const QString &path = workbookPath();
    const QByteArray input = fuzz::bytes(data, size);
    // Written anew, never over the last input's file: replacing a file makes
    // the file system write it out at once.
    QFile::remove(path);
    if (input.startsWith("PK\3\4")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            return 0;
    } else {
        if (!writeArchive(path, input.split('\0')))
            return 0;
    }

    XlsxSheet sheet;
    ErrorInfo error;
    if (!sheet.open(path, &error))
        WK_FUZZ_CHECK(error.number() == ErrorInfo::kPathFileAccess);
    for (const int column : {0, -1, 16385, INT_MAX, INT_MIN})
        WK_FUZZ_CHECK(sheet.cell(1, column).isEmpty());
    for (const int row : {0, -1, INT_MIN})
        WK_FUZZ_CHECK(sheet.cell(row, 1).isEmpty());
    return 0;
}
