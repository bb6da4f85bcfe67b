/*
 * Holds the fixed table of transaction codes and lists the transaction types kept in the database.
 * Tipo looks a code up in the fixed table, while Tipos_Transaccoes_str fills a combo box from the
 * database table. The statement for that comes from InstrucaoTipos, which checks column names
 * against the table's declaration and leaves values as placeholders. Names that reach the SQL are
 * therefore declared ones, and values travel apart from the text.
 */
#include "data/Orbo.h"
#include "exchange/ExchangeTables.h"
#include "exchange/TiposTransaccaoTCN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QComboBox>

namespace wk {

const QList<TiposTransaccaoTCN::TipoTransaccao> &TiposTransaccaoTCN::TiposTransaccao()
{
    using F = Formato;
    // Built on first use and not changed afterwards, so the pointers Tipo returns into it stay
    // valid. Tipo does not depend on the order, but codes must stay unique, as it stops at the
    // first match.
    static const QList<TipoTransaccao> tipos = {
        {"0001", F::Documento, "Encomenda a Fornecedor"},
        {"0002", F::Documento, "Documento de Cliente"},
        {"0003", F::Documento, "Encomenda a Fornecedor (Requisição)"},
        {"0004", F::Documento, "Documento de Fornecedor"},
        {"0005", F::Mensagem, "Lista de Registos (8 Colunas)"},
        {"0006", F::Mensagem, "Lista de Registos (17 Colunas)"},
        {"0011", F::Documento, "Encomenda a Fornecedor (Alternativa)"},
        {"1000", F::Mensagem, "Mensagem"},
        {"1001", F::Mensagem, "Pedido de Informação"},
        {"1002", F::Mensagem, "Resposta a Pedido"},
        {"1003", F::Mensagem, "Aviso"},
        {"1004", F::Mensagem, "Reclamação"},
        {"1005", F::Mensagem, "Confirmação"},
        {"1006", F::Mensagem, "Envio de Ficheiro"},
        {"4900", F::Mensagem, "Texto Livre"},
        {"5000", F::Documento, "Encomenda de Cliente (Interna)"},
        {"5001", F::Documento, "Documento de Cliente para a Sede"},
        {"5002", F::Documento, "Cabeçalho de Documento para a Sede"},
        {"5003", F::Mensagem, "Mensagem para a Sede"},
        {"5004", F::Mensagem, "Mensagem para Parceiro"},
        {"5005", F::Mensagem, "Informação para a Sede"},
        {"5006", F::Mensagem, "Informação para Parceiro"},
        {"5007", F::Mensagem, "Pedido à Sede"},
        {"5008", F::Mensagem, "Pedido a Parceiro"},
        {"5009", F::Mensagem, "Lista para a Sede"},
        {"5010", F::Mensagem, "Lista para Parceiro"},
        {"5014", F::ComHora, "Tabela para PDA"},
        {"5016", F::ComHora, "Tabela para PDA (Alternativa)"},
        {"5019", F::ComHora, "Tabela de Produtos"},
        {"5020", F::ComHora, "Texto com Data e Hora"},
        {"5022", F::Mensagem, "Texto para Cliente"},
        {"5025", F::ComHora, "Tabela para PDA (Ficheiro)"},
        {"9000", F::Proprio, "Pedido de Código de Rede"},
        {"9002", F::Proprio, "Identificação para Cliente"},
        {"9003", F::Proprio, "Identificação para Fornecedor"},
        {"9009", F::Proprio, "Texto para o Serviço"},
        {"9010", F::Proprio, "Texto com Ficheiro para o Serviço"},
        {"9011", F::Proprio, "Pedido ao Serviço"},
        {"9012", F::Proprio, "Pedido com Ficheiro ao Serviço"},
    };
    return tipos;
}

// A linear search for an exact match: "1" does not find "0001", so the leading zeros must be
// there.
const TiposTransaccaoTCN::TipoTransaccao *TiposTransaccaoTCN::Tipo(const QString &codigo)
{
    for (const TipoTransaccao &tipo : TiposTransaccao()) {
        if (codigo == QLatin1String(tipo.codigo))
            return &tipo;
    }
    return nullptr;
}

namespace {

// The declared column of the types' table of that name (any case), or empty.
QString colunaDeclarada(const QString &nome)
{
    for (const ColumnSpec &coluna : ExchangeTables::tarvoComNetTiposTransaccoes().columns) {
        if (coluna.name.compare(nome, Qt::CaseInsensitive) == 0)
            return coluna.name;
    }
    return QString();
}

} // namespace

// Column names cannot be bound as parameters, so they are checked here instead. With "codigo" as
// the condition and "descricaoenvia" as the description, both declared, the result is "SELECT
// Codigo, DescricaoEnvia FROM TarvoComNet_TiposTransaccoes WHERE Codigo = ? ORDER BY Codigo", in
// the declared spelling.
QString TiposTransaccaoTCN::InstrucaoTipos(const QStringList &colunasCondicao, const QString &colunaDescricao)
{
    const QString descricao = colunaDeclarada(colunaDescricao);
    if (descricao.isEmpty())
        return QString();
    QStringList onde;
    for (const QString &nome : colunasCondicao) {
        const QString coluna = colunaDeclarada(nome);
        // One unknown condition column rejects the whole statement; leaving just that condition
        // out would return more rows than were asked for.
        if (coluna.isEmpty())
            return QString();
        // One placeholder for each condition, in the order given, so the values must be bound in
        // that same order.
        onde << coluna + QStringLiteral(" = ?");
    }
    QString sql = QStringLiteral("SELECT Codigo, %1 FROM TarvoComNet_TiposTransaccoes").arg(descricao);
    if (!onde.isEmpty())
        sql += QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY Codigo");
}

// Gives five statements: each of the two description columns without a condition and with one on
// Codigo, then one with four conditions.
QStringList TiposTransaccaoTCN::Instrucoes()
{
    QStringList instrucoes;
    for (const QString &descricao : {QStringLiteral("DescricaoEnvia"), QStringLiteral("DescricaoRecebe")}) {
        instrucoes << InstrucaoTipos({}, descricao);
        instrucoes << InstrucaoTipos({QStringLiteral("Codigo")}, descricao);
    }
    instrucoes << InstrucaoTipos({QStringLiteral("Codigo"), QStringLiteral("DescricaoEnvia"),
                                  QStringLiteral("DescricaoRecebe"), QStringLiteral("NumRegisto")},
                                 QStringLiteral("DescricaoEnvia"));
    return instrucoes;
}

void TiposTransaccaoTCN::Tipos_Transaccoes_str(QComboBox &cmbComboBoxx, const Condicoes &condicoes,
                                               const QString &strCampoDescticao)
{
    // Cleared before any check, so an early return does not leave the entries of a previous
    // listing.
    cmbComboBoxx.clear();

    QStringList colunas;
    QVariantList valores;
    // Names and values are split in one pass, which keeps value i beside the placeholder made from
    // name i.
    for (const auto &[nome, valor] : condicoes) {
        colunas << nome;
        valores << valor;
    }
    const QString sql = InstrucaoTipos(colunas, strCampoDescticao);
    if (sql.isEmpty())
        return;
    const std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    if (!principal || !principal->isOpen())
        return;

    Recordset tipos;
    if (!tipos.open(*principal, sql, valores))
        return;
    for (; !tipos.isEOF(); tipos.moveNext()) {
        const QString codigo = tipos.text(0);
        // The code also goes in as the entry's data, so it can be read back without taking the
        // displayed text apart.
        cmbComboBoxx.addItem(codigo + QStringLiteral(" - ") + tipos.text(1), codigo);
    }
    tipos.close();
}

} // namespace wk
