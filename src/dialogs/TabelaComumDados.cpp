/*
 * Gives one maintenance form access to whichever simple code table its opener names. setTabela
 * must succeed first: it leaves the checked name in m_tabela, and an empty m_tabela makes the code
 * check, the save and the delete refuse. Lists, saves and row deletions go through Tabelas, while
 * the existence and usage checks run here on the main connection. When a check cannot be made, the
 * answer is the one that blocks the change.
 */
#include "dialogs/TabelaComumDados.h"

#include "data/Orbo.h"
#include "lookup/Tabelas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlIdentifier.h"
#include "startup/MainMod.h"

#include <array>

namespace wk {

namespace {

// The nine tables whose codes the clients, suppliers and products carry, by
// the names the openers give, and the entity column that holds each code.
struct Uso
{
    const char *tabela;
    const char *entidade;
    const char *coluna;
};
// Elimina refuses a table that is not listed here, so a new one needs its row before its codes can
// be deleted.
constexpr std::array<Uso, 9> kUsos{{
    {"tabGrupocli", "Clientes", "grupo"},
    {"tabFamcli", "Clientes", "familia"},
    {"tabsubFamcli", "Clientes", "subfamilia"},
    {"tabGrupofor", "Fornece", "grupo"},
    {"tabFamfor", "Fornece", "familia"},
    {"tabsubFamfor", "Fornece", "subfamilia"},
    {"tabGrupopro", "Produtos", "grupo"},
    {"tabFampro", "Produtos", "familia"},
    {"tabsubFampro", "Produtos", "subfamilia"},
}};

// Whether a row holds the code, and whether an entity uses it.
QString existeCodigo(const QString &tabela)
{
    return QStringLiteral("select codigo from %1 where codigo = ?").arg(tabela);
}

QString usoCodigo(const QString &entidade, const QString &coluna)
{
    // The column fills both %1 places: for Clientes and grupo the text is "select grupo from
    // Clientes where grupo = ?".
    return QStringLiteral("select %1 from %2 where %1 = ?").arg(coluna, entidade);
}

// The main connection when it is open.
std::shared_ptr<Connection> ligacaoAberta()
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    return conn && conn->isOpen() ? conn : nullptr;
}

} // namespace

bool TabelaComumDados::setTabela(const QString &xTabela)
{
    m_pedida = xTabela;
    // Cleared before the checks, so a refused name does not leave the previous table in use.
    m_tabela.clear();
    // A table name cannot be bound as a parameter and goes into the SQL text, hence the identifier
    // check, the refusal of qualified names and the test that the table exists.
    const QString nome = SqlIdentifier::checked(xTabela);
    if (nome.isEmpty() || nome.contains(QLatin1Char('.')))
        return false;
    std::shared_ptr<Connection> conn = ligacaoAberta();
    if (!conn || !ServerCatalog::tableExists(*conn, nome))
        return false;
    m_tabela = nome;
    return true;
}

// Finds the entity and column that use a table's codes; either pointer may be null when only the
// yes or no matters. Names are compared with exact case, and on false the outputs are left
// untouched.
bool TabelaComumDados::Utilizacao(const QString &xTabela, QString *entidade, QString *coluna)
{
    for (const Uso &uso : kUsos) {
        if (xTabela != QLatin1String(uso.tabela))
            continue;
        if (entidade)
            *entidade = QLatin1String(uso.entidade);
        if (coluna)
            *coluna = QLatin1String(uso.coluna);
        return true;
    }
    return false;
}

QStringList TabelaComumDados::Instrucoes()
{
    QStringList instrucoes;
    // Two statements per table, built by the same helpers the live checks use, so both stay in
    // step.
    for (const Uso &uso : kUsos)
        instrucoes << existeCodigo(QLatin1String(uso.tabela))
                   << usoCodigo(QLatin1String(uso.entidade), QLatin1String(uso.coluna));
    return instrucoes;
}

QString TabelaComumDados::ProximoCodigo() const
{
    if (m_tabela.isEmpty())
        return {};
    return MainMod::ProximoCodigoNumerico(QStringLiteral("codigo"), m_tabela);
}

// Answers true also without a table, without an open connection or when the read fails, so a code
// is reported free only after a successful read finds no row.
bool TabelaComumDados::ExisteCodigo(const QString &codigo) const
{
    std::shared_ptr<Connection> conn = ligacaoAberta();
    if (m_tabela.isEmpty() || !conn)
        return true;
    Recordset rs;
    if (!rs.open(*conn, existeCodigo(m_tabela), {codigo}))
        return true;
    const bool existe = !rs.isEOF();
    rs.close();
    return existe;
}

void TabelaComumDados::CarregaLista(QWidget &form) const
{
    Tabelas::CarregaListaTabela(form, m_tabela);
}

void TabelaComumDados::PesquisaLista(QWidget &form, const QString &strCampo, const QString &strValor) const
{
    Tabelas::PesquisaListaTabela(form, m_tabela, strCampo, strValor);
}

bool TabelaComumDados::Grava(const QString &strModo, const QString &strCodigo, const QString &strDescricao) const
{
    bool gravado = false;
    // Values over the column widths are refused whole rather than cut.
    if (!m_tabela.isEmpty() && strCodigo.size() <= kLarguraCodigo && strDescricao.size() <= kLarguraDescricao)
        gravado = Tabelas::GravaRegistoTabela(m_tabela, strModo, strCodigo, strDescricao);
    // A save that failed or was refused must not leave a transaction open on the main connection,
    // which other reads and writes share.
    if (!gravado) {
        std::shared_ptr<Connection> conn = ligacaoAberta();
        if (conn && conn->inTransaction())
            conn->rollbackTrans();
    }
    return gravado;
}

// Deletes the row lngNumRegisto if no entity uses strCodigo. The two arguments are not compared
// here, so the caller must pass the code and number of the same row.
TabelaComumDados::Eliminacao TabelaComumDados::Elimina(const QString &strCodigo, long long lngNumRegisto) const
{
    QString entidade, coluna;
    std::shared_ptr<Connection> conn = ligacaoAberta();
    // Usage is looked up under the name as the opener gave it, the spelling kUsos holds, while the
    // delete uses the checked name.
    if (m_tabela.isEmpty() || !conn || !Utilizacao(m_pedida, &entidade, &coluna))
        return Eliminacao::EmUso;
    // The check and the delete see the same data: a client, supplier or
    // product that takes the code in between is not left pointing nowhere.
    if (!conn->beginTrans())
        return Eliminacao::EmUso;
    Recordset rs;
    const bool lido = rs.open(*conn, usoCodigo(entidade, coluna), {strCodigo});
    // A failed read counts as in use, since it cannot show that the code is free.
    const bool emUso = !lido || !rs.isEOF();
    // Closed before the rollback or the delete runs on the same connection.
    rs.close();
    if (emUso) {
        conn->rollbackTrans();
        return Eliminacao::EmUso;
    }
    // No row deleted (gone already, or the server refused): nothing to keep.
    if (!Tabelas::EliminaRegistoTabela(m_tabela, lngNumRegisto)) {
        conn->rollbackTrans();
        return Eliminacao::NadaEliminado;
    }
    // Success is reported only once the commit has gone through.
    return conn->commitTrans() ? Eliminacao::Eliminado : Eliminacao::NadaEliminado;
}

} // namespace wk
