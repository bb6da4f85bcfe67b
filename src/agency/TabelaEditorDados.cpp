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
    if (!rs.open(*conn, QStringLiteral("SELECT NumRegisto FROM %1 WHERE Codigo = ?").arg(tabela), {codigo}))
        return false;
    return !rs.isEOF();
}

bool TabelaEditorDados::LeRegisto(long long numRegisto, Recordset &rs) const
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString tabela = SqlIdentifier::checked(m_tabela);
    if (!conn->isOpen() || tabela.isEmpty())
        return false;
    if (!rs.open(*conn, QStringLiteral("SELECT * FROM %1 WHERE NumRegisto = ?").arg(tabela), {numRegisto},
                 Recordset::Cursor::Static))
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

    QStringList colunas{QStringLiteral("Descricao")};
    QVariantList valores{descricao};
    for (const Campo &campo : campos) {
        const QString coluna = SqlIdentifier::checked(campo.coluna);
        if (coluna.isEmpty())
            return falha(SqlIdentifier::refused(campo.coluna));
        colunas << coluna;
        valores << campo.valor;
    }

    // The row that holds the code now, if any.
    const QVariant numRegisto =
        conn.scalar(QStringLiteral("SELECT NumRegisto FROM %1 WHERE Codigo = ?").arg(tabela), {codigo});
    if (!numRegisto.isValid() && conn.lastError().isError())
        return falha(conn.lastError());

    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const DatabaseError &erro) {
        return falha(erro.error());
    }
    colunas << QStringLiteral("Utilizador") << QStringLiteral("DataSys");
    valores << Session::instance().strCodigoUtilizador << agora;

    if (numRegisto.isValid()) {
        QStringList atribuicoes;
        for (const QString &coluna : std::as_const(colunas))
            atribuicoes << coluna + QStringLiteral(" = ?");
        valores << numRegisto;
        qint64 alteradas = 0;
        if (!conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE NumRegisto = ?").arg(tabela, atribuicoes.join(u',')),
                          valores, &alteradas))
            return falha(conn.lastError());
        // Deleted by another workstation between the read and the write.
        if (alteradas == 0)
            return falha(ErrorInfo(ErrorInfo::kNoCurrentRecord, QStringLiteral("O registo já não existe.")));
    } else {
        colunas.prepend(QStringLiteral("Codigo"));
        valores.prepend(codigo);
        const QString marcas = QStringList(colunas.size(), QStringLiteral("?")).join(u',');
        if (!conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(u','), marcas),
                          valores))
            return falha(conn.lastError());
    }

    LogGeral::RegistaLogGeral(kModuloTabelas, modo, QString(), QString(), QString(), codigo, QString(), descricao,
                              m_caption, Money());
    return true;
}

bool TabelaEditorDados::Elimina(const QString &codigo, const QString &descricao, long long numRegisto)
{
    LogGeral::RegistaLogGeral(kModuloTabelas, QStringLiteral("E"), QString(), QString(), QString(), codigo, QString(),
                              descricao, m_caption, Money());
    return Tabelas::EliminaRegistoTabela(m_tabela, numRegisto);
}

} // namespace wk
