// glib before mdbtools: mdbtools.h includes it inside extern "C", where its
// C++ parts cannot be declared.
#include <glib.h>
#include <mdbtools.h>

#include "session/MdbLegacyCompanyList.h"

#include <QByteArray>
#include <QFileInfo>

#include <array>
#include <vector>

namespace wk {

namespace {

const char *const kTable = "Firmas";
const std::array<const char *, 3> kColumns = {"Server", "UID", "PWD"};

// Owns the open file and table.
struct MdbFile
{
    MdbHandle *mdb = nullptr;
    MdbTableDef *table = nullptr;
    // Runs on every return from rows(), so either pointer may still be null. The table definition
    // refers to its handle and is therefore freed first.
    ~MdbFile()
    {
        if (table)
            mdb_free_tabledef(table);
        if (mdb)
            mdb_close(mdb);
    }
};

QVariant fieldValue(const std::vector<char> &buffer, int length)
{
    // A length of zero or less gives an invalid QVariant, which stands for Null. Otherwise the
    // text ends at the first zero byte, not at the reported length.
    if (length <= 0)
        return {};
    return QString::fromUtf8(buffer.data(), qstrnlen(buffer.data(), buffer.size()));
}

} // namespace

MdbLegacyCompanyList::MdbLegacyCompanyList(QString filePath)
    : m_filePath(std::move(filePath))
{
}

bool MdbLegacyCompanyList::rows(QList<Row> &rows)
{
    // Cleared before any check, so each false return leaves the caller an empty list. A readable
    // table without records gives true and an empty list.
    rows.clear();
    if (!QFileInfo(m_filePath).isFile())
        return false;
    MdbFile file;
    const QByteArray path = QFile::encodeName(m_filePath);
    file.mdb = mdb_open(path.constData(), MDB_NOFLAGS);
    if (!file.mdb || !mdb_read_catalog(file.mdb, MDB_TABLE))
        return false;
    // The table lookup takes a non-const char pointer, hence this writable copy of the name.
    QByteArray tableName(kTable);
    file.table = mdb_read_table_by_name(file.mdb, tableName.data(), MDB_TABLE);
    if (!file.table || !mdb_read_columns(file.table) || mdb_rewind_table(file.table) != 0)
        return false;

    // Columns by name, without regard to case (1-based for binding).
    std::array<int, 3> number{};
    for (unsigned int i = 0; i < file.table->num_cols; ++i) {
        const auto *column = static_cast<MdbColumn *>(g_ptr_array_index(file.table->columns, i));
        for (size_t c = 0; c < kColumns.size(); ++c) {
            // Adding 1 leaves 0 free to mean "not found". If UID is the third column, i is 2 and
            // number[1] becomes 3.
            if (qstricmp(column->name, kColumns[c]) == 0)
                number[c] = int(i) + 1;
        }
    }
    for (int n : number) {
        if (n == 0)
            return false;
    }
    std::array<std::vector<char>, 3> buffers;
    std::array<int, 3> lengths{};
    for (size_t c = 0; c < kColumns.size(); ++c) {
        // Binding hands libmdb the addresses of the buffer and the length, and each fetch writes
        // through them. Neither may be moved or resized until the loop ends. The extra byte keeps
        // a zero after a full-size value.
        buffers[c].assign(MDB_BIND_SIZE + 1, '\0');
        if (mdb_bind_column(file.table, number[c], buffers[c].data(), &lengths[c]) < 0)
            return false;
    }
    while (mdb_fetch_row(file.table)) {
        Row row;
        row.server = fieldValue(buffers[0], lengths[0]);
        row.uid = fieldValue(buffers[1], lengths[1]);
        row.pwd = fieldValue(buffers[2], lengths[2]);
        rows.append(row);
        // The same memory serves each record. Resetting it keeps a column that a fetch leaves
        // unwritten from repeating the previous record's value.
        for (size_t c = 0; c < kColumns.size(); ++c) {
            std::fill(buffers[c].begin(), buffers[c].end(), '\0');
            lengths[c] = 0;
        }
    }
    sortByServer(rows);
    return true;
}

} // namespace wk
