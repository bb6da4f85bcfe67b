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

namespace wk {

namespace {

const QString kModuloTabelas = QStringLiteral("TB");

// The statements on the editor's table (a name SqlIdentifier accepted).
QString porCodigo(const QString &tabela)
{
    return QStringLiteral("SELECT NumRegisto FROM %1 WHERE Codigo = ?").arg(tabela);
}

QString porRegisto(const QString &tabela)
{
    return QStringLiteral("SELECT * FROM %1 WHERE NumRegisto = ?").arg(tabela);
}

// The save's columns: Descricao, the editor's own, then the writer and time.
QStringList colunasGravadas(const QStringList &proprias)
{
    return QStringList{QStringLiteral("Descricao")} + proprias
        + QStringList{QStringLiteral("Utilizador"), QStringLiteral("DataSys")};
}

QString actualizacao(const QString &tabela, const QStringList &colunas)
{
    QStringList atribuicoes;
    for (const QString &coluna : colunas)
        atribuicoes << coluna + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE NumRegisto = ?").arg(tabela, atribuicoes.join(u','));
}

// The new row's columns: Codigo, then those of the save.
QString insercao(const QString &tabela, const QStringList &colunas)
{
    const QStringList todas = QStringList{QStringLiteral("Codigo")} + colunas;
    const QString marcas = QStringList(todas.size(), QStringLiteral("?")).join(u',');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, todas.join(u','), marcas);
}

} // namespace

TabelaEditorDados::TabelaEditorDados(const QString &tabela, const QString &caption)
    : m_tabela(tabela)
    , m_caption(caption)
{
}

bool TabelaEditorDados::falha(const ErrorInfo &erro)
{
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
    return !rs.isEOF();
}

bool TabelaEditorDados::Grava(const QString &modo, const QString &codigo, const QString &descricao,
                              const QList<Campo> &campos)
{
    m_erro = {};
    std::shared_ptr<Connection> ligacao = Orbo::connPrincipal();
    Connection &conn = *ligacao;
    if (!conn.isOpen())
        return falha(ErrorInfo::objectClosed());
    const QString tabela = SqlIdentifier::checked(m_tabela);
    if (tabela.isEmpty())
        return falha(SqlIdentifier::refused(m_tabela));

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

    // The row that holds the code now, if any.
    const QVariant numRegisto = conn.scalar(porCodigo(tabela), {codigo});
    if (!numRegisto.isValid() && conn.lastError().isError())
        return falha(conn.lastError());

    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const DatabaseError &erro) {
        return falha(erro.error());
    }
    valores << Session::instance().strCodigoUtilizador << agora;

    if (numRegisto.isValid()) {
        valores << numRegisto;
        qint64 alteradas = 0;
        if (!conn.execute(actualizacao(tabela, colunas), valores, &alteradas))
            return falha(conn.lastError());
        // Deleted by another workstation between the read and the write.
        if (alteradas == 0)
            return falha(ErrorInfo(ErrorInfo::kNoCurrentRecord, QStringLiteral("O registo já não existe.")));
    } else {
        valores.prepend(codigo);
        if (!conn.execute(insercao(tabela, colunas), valores))
            return falha(conn.lastError());
    }

    LogGeral::RegistaLogGeral(kModuloTabelas, modo, QString(), QString(), QString(), codigo, QString(), descricao,
                              m_caption, Money());
    return true;
}

QStringList TabelaEditorDados::Instrucoes(const QList<Campo> &campos) const
{
    const QString tabela = SqlIdentifier::checked(m_tabela);
    QStringList proprias;
    for (const Campo &campo : campos)
        proprias << SqlIdentifier::checked(campo.coluna);
    const QStringList colunas = colunasGravadas(proprias);
    return {porCodigo(tabela), porRegisto(tabela), actualizacao(tabela, colunas), insercao(tabela, colunas)};
}

bool TabelaEditorDados::Elimina(const QString &codigo, const QString &descricao, long long numRegisto)
{
    LogGeral::RegistaLogGeral(kModuloTabelas, QStringLiteral("E"), QString(), QString(), QString(), codigo, QString(),
                              descricao, m_caption, Money());
    return Tabelas::EliminaRegistoTabela(m_tabela, numRegisto);
}

} // namespace wk
