/*
 * Runs one SQL statement per database call against the acessos table, and holds the text rules
 * that decide which buttons get a row there. Each database method clears m_error before it starts,
 * so lastError() describes the latest call alone. Reads go through a local Recordset and prefer
 * its error, while writes go through the connection and leave by fail(). The static caption and
 * button rules touch neither the connection nor m_error.
 */
#include "session/AcessosTabela.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

namespace wk {

// Copies the connection's error and answers false, so a caller can end with "return fail()". When
// the connection holds error number 0, objectClosed takes its place, so this false always comes
// with a recorded cause.
bool AcessosTabela::fail()
{
    m_error = m_connection.lastError();
    if (m_error.number() == 0)
        m_error = ErrorInfo::objectClosed();
    return false;
}

AcessosTabela::Lookup AcessosTabela::value(const QString &utilizador, const QString &chave, QVariant *value)
{
    m_error = {};
    Recordset rs;
    if (!rs.open(m_connection, QStringLiteral("SELECT value FROM acessos WHERE utilizador = ? AND chave = ?"),
                 {utilizador, chave})) {
        // The recordset's error wins; the connection's is used when the recordset carries number
        // 0.
        m_error = rs.lastError().number() ? rs.lastError() : m_connection.lastError();
        return Lookup::Failed;
    }
    // End of data right after opening means there is no such row; *value is left untouched.
    if (rs.isEOF())
        return Lookup::Missing;
    // A caller that only asks whether the row exists may pass a null pointer.
    if (value)
        *value = rs.value(QStringLiteral("value"));
    return Lookup::Found;
}

bool AcessosTabela::insertIfMissing(const Row &row)
{
    m_error = {};
    if (!m_connection.isOpen())
        return fail();
    // The order must match the values bound in execute() below, which are paired with the columns
    // by position.
    static const QStringList columns{QStringLiteral("utilizador"), QStringLiteral("chave"),
                                     QStringLiteral("value"),      QStringLiteral("chave1"),
                                     QStringLiteral("form"),       QStringLiteral("ctrl"),
                                     QStringLiteral("caption"),    QStringLiteral("ctrlcap")};
    const QString sql = m_connection.dialect().insertOrIgnore(QStringLiteral("acessos"), columns);
    if (!m_connection.execute(sql, {row.utilizador, row.chave, row.value, row.chave1, row.form, row.ctrl,
                                    row.caption, row.ctrlcap}))
        return fail();
    return true;
}

bool AcessosTabela::rowsOf(const QString &utilizador, QList<Row> *rows)
{
    m_error = {};
    // Emptied before the query: a failed open leaves an empty list, but a failed moveNext() leaves
    // the rows read so far.
    rows->clear();
    Recordset rs;
    if (!rs.open(m_connection,
                 QStringLiteral("SELECT utilizador, chave, value, chave1, form, ctrl, caption, ctrlcap "
                                "FROM acessos WHERE utilizador = ? ORDER BY chave"),
                 {utilizador})) {
        m_error = rs.lastError().number() ? rs.lastError() : m_connection.lastError();
        return false;
    }
    while (!rs.isEOF()) {
        Row row;
        row.utilizador = rs.text(QStringLiteral("utilizador"));
        row.chave = rs.text(QStringLiteral("chave"));
        row.value = rs.toInt(QStringLiteral("value"));
        row.chave1 = rs.text(QStringLiteral("chave1"));
        row.form = rs.text(QStringLiteral("form"));
        row.ctrl = rs.text(QStringLiteral("ctrl"));
        row.caption = rs.text(QStringLiteral("caption"));
        row.ctrlcap = rs.text(QStringLiteral("ctrlcap"));
        rows->append(row);
        // A false here is a read error, not the end of the rows; the end is what isEOF() tells the
        // loop.
        if (!rs.moveNext()) {
            m_error = rs.lastError();
            return false;
        }
    }
    return true;
}

bool AcessosTabela::setValue(const QString &utilizador, const QString &chave, int value)
{
    m_error = {};
    if (!m_connection.execute(QStringLiteral("UPDATE acessos SET value = ? WHERE utilizador = ? AND chave = ?"),
                              {value, utilizador, chave}))
        return fail();
    return true;
}

bool AcessosTabela::deleteUser(const QString &utilizador)
{
    m_error = {};
    if (!m_connection.execute(QStringLiteral("DELETE FROM acessos WHERE utilizador = ?"), {utilizador}))
        return fail();
    return true;
}

bool AcessosTabela::deleteAll()
{
    m_error = {};
    if (!m_connection.execute(QStringLiteral("DELETE FROM acessos")))
        return fail();
    return true;
}

QString AcessosTabela::cleanCaption(const QString &caption)
{
    // Trimming comes before the ampersands go, so "& Fechar" becomes " Fechar" with its blank
    // kept; beginsWithCloseWord trims again and still matches it.
    QString text = caption.trimmed();
    text.remove(QLatin1Char('&'));
    return text;
}

bool AcessosTabela::beginsWithCloseWord(const QString &text)
{
    const QString upper = text.toUpper().trimmed();
    // These are prefixes, so "Cancelar" matches through "CANCEL" and "Fechar" through "FECHA".
    for (const char *word : {"FECHA", "CANCEL", "VOLTA", "SAI"})
        if (upper.startsWith(QLatin1String(word)))
            return true;
    return false;
}

bool AcessosTabela::isRestrictedButton(const QString &controlName, const QString &caption)
{
    if (!controlName.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive))
        return false;
    if (controlName == QLatin1String("cmdSim") || controlName == QLatin1String("cmdNao"))
        return false;
    // "&Fechar" is cleaned to "Fechar" and gets no row, while "&Gravar" becomes "Gravar" and does.
    const QString cleaned = cleanCaption(caption);
    return !beginsWithCloseWord(cleaned) && !cleaned.startsWith(QLatin1Char('.'));
}

} // namespace wk
