#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace wk {

class Connection;

// Keeps a whole file in a text column of a table row, as the Base64 text of
// a standard zip archive holding the file under its bare name. Texts stored
// by the family's other programs read back unchanged.
//
// The table has the identity NumRegisto, as every table of the program.
// Table, column and condition come from the program's code; the condition is
// written without the word WHERE and its values are bound (params).
class cImportExportFilesDB
{
public:
    // Zips FileName, and writes the archive's Base64 text into FieldName of
    // the first row the condition selects (a new row when none does), in
    // pieces. A missing file shows "Ficheiro Inválido ou Não Encontrado!";
    // any other failure shows "<number> - <description>"; both give false.
    bool ImportFile(Connection &ConnDB, const QString &TableName, const QString &FieldName, const QString &Where,
                    const QString &FileName, const QVariantList &params = {});
    // Reads the text back from the first row the condition selects and
    // extracts the archive's files into OutputPath. A folder that does not
    // exist shows "Directório Não Encontrado!" and gives false. Entries whose
    // names would leave OutputPath are not written. True when the archive was
    // read and its files extracted. Database failures throw DatabaseError.
    bool ExportFile(Connection &ConnDB, const QString &TableName, const QString &FieldName, const QString &Where,
                    const QString &OutputPath, const QVariantList &params = {});

    // What the last ExportFile wrote (names relative to OutputPath) and refused.
    const QStringList &extracted() const { return m_extracted; }
    const QStringList &refused() const { return m_refused; }

    // The pieces ImportFile writes a text of `length` characters in: 4000 at
    // a time above 4000, else half the length (a half to the even neighbour,
    // at least 1); the last piece is what remains. One piece (the whole
    // text) when the piece is not shorter than the text.
    static QList<qsizetype> pieceLengths(qsizetype length);

private:
    QStringList m_extracted;
    QStringList m_refused;
};

} // namespace wk
