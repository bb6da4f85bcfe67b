/*
 * Adds the signature columns to two tables and fills their Nulls one column at a time, the add
 * always before the fill that needs it. The fills touch only rows that are still Null, so a
 * repeated run leaves values already given as they are. The same constants feed both the run and
 * the list from Instrucoes, so what is checked there is what is executed here.
 */
#include "agency/ColunasAssinatura.h"

#include "platform/db/Connection.h"
#include "startup/MainMod.h"

namespace wk {

const QString ColunasAssinatura::kNotaAnterior =
    QStringLiteral("Processado por Computador - Art.º 7 Dec. Lei 147/2003");

namespace {

// The Nulls of the rows already there.
const QString kHash = QStringLiteral("UPDATE NavlorMovNavios SET Hash = ? WHERE Hash IS NULL");
const QString kHashControl = QStringLiteral("UPDATE NavlorMovNavios SET HashControl = ? WHERE HashControl IS NULL");
const QString kNotaAnos = QStringLiteral("UPDATE NavlorMovNavios SET NotaCertificacao = ? "
                                         "WHERE NotaCertificacao IS NULL AND Ano < ?");
const QString kNota = QStringLiteral("UPDATE NavlorMovNavios SET NotaCertificacao = ? WHERE NotaCertificacao IS NULL");
const QString kControloHash = QStringLiteral("UPDATE NavlorTipos SET ControloHash = ? WHERE ControloHash IS NULL");

} // namespace

QStringList ColunasAssinatura::Instrucoes()
{
    return {kHash, kHashControl, kNotaAnos, kNota, kControloHash};
}

void ColunasAssinatura::Actualiza(Connection &conn)
{
    const QString ledger = QStringLiteral("NavlorMovNavios");

    MainMod::AdicionaColuna(conn, ledger, QStringLiteral("Hash"), QStringLiteral("[text] NULL"));
    conn.execute(kHash, {QStringLiteral("")});

    MainMod::AdicionaColuna(conn, ledger, QStringLiteral("HashControl"), QStringLiteral("[smallint] NULL"));
    conn.execute(kHashControl, {0});

    MainMod::AdicionaColuna(conn, ledger, QStringLiteral("NotaCertificacao"),
                            QStringLiteral("[varchar] (100) NULL"));
    // Must run before kNota, which takes every Null left: an entry of 2010 gets the legacy note
    // here, while one of 2011, or one whose Ano is Null, falls through to the empty note.
    conn.execute(kNotaAnos, {kNotaAnterior, QStringLiteral("2011")});
    conn.execute(kNota, {QStringLiteral("")});

    // The types' mode is given only by the run that adds the column.
    if (!MainMod::AdicionaColuna(conn, QStringLiteral("NavlorTipos"), QStringLiteral("ControloHash"),
                                 QStringLiteral("[smallint] NULL")))
        return;
    conn.execute(kControloHash, {1});
}

} // namespace wk
