/*
 * Reads, saves and deletes the rows of one code table over the main connection, building its
 * statements from checked identifiers and binding the values by position. A save validates the
 * table and column names first, then runs one shared step, the row plus its log entry, under the
 * numbering lock for a new code or in a plain transaction for an alteration. Inside that step
 * failures travel as DatabaseError exceptions; Grava turns them into a false result and keeps the
 * cause in m_erro.
 */
#include "agency/TabelaEditorDados.h"

#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/Tabelas.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlIdentifier.h"
#include "startup/MainMod.h"

#include <QStringList>

#include <functional>

namespace wk {

namespace {

const QString kModuloTabelas = QStringLiteral("TB");

// The statements on the editor's table (a name SqlIdentifier accepted).
QString porCodigo(const QString &tabela)
{
    // Serves both as a test for the code and, through scalar(), as the way from a code to its
    // record number.
    return QStringLiteral("SELECT NumRegisto FROM %1 WHERE Codigo = ?").arg(tabela);
}

QString porRegisto(const QString &tabela)
{
    return QStringLiteral("SELECT * FROM %1 WHERE NumRegisto = ?").arg(tabela);
}

// The save's columns: Descricao, the editor's own, then the writer and time.
QStringList colunasGravadas(const QStringList &proprias)
{
    // Grava collects its values in this same order, so a change here needs its match there. One
    // own column X gives Descricao, X, Utilizador, DataSys.
    return QStringList{QStringLiteral("Descricao")} + proprias
        + QStringList{QStringLiteral("Utilizador"), QStringLiteral("DataSys")};
}

QString actualizacao(const QString &tabela, const QStringList &colunas)
{
    // With the columns Descricao, Utilizador and DataSys the SET list holds three marks and the
    // WHERE a fourth, so the record number must be bound last.
    QStringList atribuicoes;
    for (const QString &coluna : colunas)
        atribuicoes << coluna + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE NumRegisto = ?").arg(tabela, atribuicoes.join(u','));
}

// The new row's columns: Codigo, then those of the save.
QString insercao(const QString &tabela, const QStringList &colunas)
{
    const QStringList todas = QStringList{QStringLiteral("Codigo")} + colunas;
    // One mark for each column: three in `colunas` make four with Codigo, hence "?,?,?,?". The
    // code's value must come first in the bound list.
    const QString marcas = QStringList(todas.size(), QStringLiteral("?")).join(u',');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, todas.join(u','), marcas);
}

// A statement of the save; its failure ends the save.
void executa(Connection &conn, const QString &sql, const QVariantList &valores, qint64 *alteradas = nullptr)
{
    // Turning a false result into an exception lets the enclosing transaction undo the earlier
    // steps without each caller testing for failure.
    if (!conn.execute(sql, valores, alteradas))
        DatabaseError::raise(nullptr, &conn);
}

// Runs `passos` in a transaction of its own, committed at the end and rolled
// back when a step throws (DatabaseError).
void numaTransaccao(Connection &conn, const std::function<void()> &passos)
{
    if (!conn.beginTrans())
        DatabaseError::raise(nullptr, &conn);
    try {
        passos();
        // The commit stands inside the try so that its failure takes the same path as a failed
        // step.
        if (!conn.commitTrans())
            DatabaseError::raise(nullptr, &conn);
    } catch (...) {
        // The transaction may have ended already when a commit fails, so the rollback is asked for
        // only while one is open. The exception then goes on, since Grava needs its cause.
        if (conn.inTransaction())
            conn.rollbackTrans();
        throw;
    }
}

// The cause of a save whose new code a row holds already.
ErrorInfo registoExistente()
{
    return ErrorInfo(ErrorInfo::kProviderIntegrity, QStringLiteral("Registo já existente."));
}

} // namespace

TabelaEditorDados::TabelaEditorDados(const QString &tabela, const QString &caption)
    : m_tabela(tabela)
    , m_caption(caption)
{
}

bool TabelaEditorDados::falha(const ErrorInfo &erro)
{
    // Keeps a real error even when the given one reports none, so a failed save never leaves an
    // empty cause. The constant false lets callers write `return falha(...)`.
    m_erro = erro.isError() ? erro : ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("Falha desconhecida"));
    return false;
}

QString TabelaEditorDados::ProximoCodigo() const
{
    return MainMod::ProximoCodigoNumerico(QStringLiteral("codigo"), m_tabela);
}

bool TabelaEditorDados::ExisteCodigo(const QString &codigo) const
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString tabela = SqlIdentifier::checked(m_tabela);
    // A closed connection or a refused table name also answers false, so false alone does not
    // prove that the code is free.
    if (!conn->isOpen() || tabela.isEmpty())
        return false;
    Recordset rs;
    if (!rs.open(*conn, porCodigo(tabela), {codigo}))
        return false;
    return !rs.isEOF();
}

bool TabelaEditorDados::LeRegisto(long long numRegisto, Recordset &rs) const
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString tabela = SqlIdentifier::checked(m_tabela);
    if (!conn->isOpen() || tabela.isEmpty())
        return false;
    if (!rs.open(*conn, porRegisto(tabela), {numRegisto}, Recordset::Cursor::Static))
        return false;
    // A query that matches no row still opens, standing at its end; hence this second test. After
    // true, `rs` stays open on the row for the caller to read.
    return !rs.isEOF();
}

bool TabelaEditorDados::Grava(const QString &modo, const QString &codigo, const QString &descricao,
                              const QList<Campo> &campos, long long numRegisto)
{
    // Clears the previous outcome before any early return, so both accessors describe this save
    // alone.
    m_erro = {};
    m_codigoExistente = false;
    std::shared_ptr<Connection> ligacao = Orbo::connPrincipal();
    Connection &conn = *ligacao;
    if (!conn.isOpen())
        return falha(ErrorInfo::objectClosed());
    const QString tabela = SqlIdentifier::checked(m_tabela);
    if (tabela.isEmpty())
        return falha(SqlIdentifier::refused(m_tabela));

    // Columns and values grow in step because the marks are matched by position. A refused column
    // name ends the save here, before a transaction is opened.
    QStringList proprias;
    QVariantList valores{descricao};
    for (const Campo &campo : campos) {
        const QString coluna = SqlIdentifier::checked(campo.coluna);
        if (coluna.isEmpty())
            return falha(SqlIdentifier::refused(campo.coluna));
        proprias << coluna;
        valores << campo.valor;
    }
    const QStringList colunas = colunasGravadas(proprias);
    const bool novo = modo == QLatin1String("N");

    // The row's save and its log entry: written together or not at all.
    const auto gravaERegista = [&] {
        // User and server time close the column values. With one own field, an insert then binds
        // code, description, field, user, time; an update binds description, field, user, time,
        // record number.
        valores << Session::instance().strCodigoUtilizador << Orbo::Get_DataSysServer(&conn);
        if (novo) {
            valores.prepend(codigo);
            executa(conn, insercao(tabela, colunas), valores);
        } else {
            QVariant registo = numRegisto;
            if (numRegisto <= 0) {
                // An invalid result means either no such row or a failed query, and lastError()
                // tells them apart. With no row the UPDATE is skipped, `alteradas` stays 0 and the
                // exception below ends the save.
                registo = conn.scalar(porCodigo(tabela), {codigo});
                if (!registo.isValid() && conn.lastError().isError())
                    DatabaseError::raise(nullptr, &conn);
            }
            qint64 alteradas = 0;
            if (registo.isValid()) {
                valores << registo;
                executa(conn, actualizacao(tabela, colunas), valores, &alteradas);
            }
            // Deleted by another workstation since it was read.
            if (alteradas == 0)
                throw DatabaseError(ErrorInfo(ErrorInfo::kNoCurrentRecord, QStringLiteral("O registo já não existe.")));
        }
        // Receives the save's own connection, which is what places the entry in the same
        // transaction as the row.
        LogGeral::RegistaLogGeral(kModuloTabelas, modo, QString(), QString(), QString(), codigo, QString(), descricao,
                                  m_caption, Money(), QString(), &ligacao);
    };

    try {
        if (novo) {
            // Under the numbering lock, a code another workstation has saved
            // meanwhile is seen here and left as it is.
            Orbo::SobNumerador(conn, [&] {
                // The error is tested before the value, because a failed query would otherwise
                // look like a free code and lead to an insert.
                const QVariant existente = conn.scalar(porCodigo(tabela), {codigo});
                if (conn.lastError().isError())
                    DatabaseError::raise(nullptr, &conn);
                m_codigoExistente = existente.isValid();
                if (!m_codigoExistente)
                    gravaERegista();
            });
        } else {
            numaTransaccao(conn, gravaERegista);
        }
    } catch (const DatabaseError &erro) {
        // A workstation that added the code outside the lock: the unique
        // index refused this row.
        m_codigoExistente = novo && ExisteCodigo(codigo);
        // A code now held by a row replaces the database's own error, so both ways of meeting a
        // duplicate report the same cause.
        return falha(m_codigoExistente ? registoExistente() : erro.error());
    }
    // A code found under the lock raises no exception: the step just ends without writing, and the
    // failure is reported here.
    if (m_codigoExistente)
        return falha(registoExistente());
    return true;
}

QStringList TabelaEditorDados::Instrucoes(const QList<Campo> &campos) const
{
    const QString tabela = SqlIdentifier::checked(m_tabela);
    QStringList proprias;
    for (const Campo &campo : campos)
        proprias << SqlIdentifier::checked(campo.coluna);
    const QStringList colunas = colunasGravadas(proprias);
    // Built by the same functions as the real reads and save, in the order: by code, by record
    // number, update, insert.
    return {porCodigo(tabela), porRegisto(tabela), actualizacao(tabela, colunas), insercao(tabela, colunas)};
}

bool TabelaEditorDados::Elimina(const QString &codigo, const QString &descricao, long long numRegisto)
{
    std::shared_ptr<Connection> ligacao = Orbo::connPrincipal();
    Connection &conn = *ligacao;
    if (!conn.isOpen() || !conn.beginTrans())
        return false;
    // The deletion comes before the log entry, so a row that was not deleted leaves nothing to log
    // and the transaction is simply undone.
    if (!Tabelas::EliminaRegistoTabela(m_tabela, numRegisto)) {
        conn.rollbackTrans();
        return false;
    }
    LogGeral::RegistaLogGeral(kModuloTabelas, QStringLiteral("E"), QString(), QString(), QString(), codigo, QString(),
                              descricao, m_caption, Money(), QString(), &ligacao);
    // The deletion counts only once committed. m_erro is not touched here, so ultimoErro() still
    // speaks of the last save.
    return conn.commitTrans();
}

} // namespace wk
