// The rows of a table marked for a client, saved as XML files in
// the result-set persistence layout (RowsetXml) and queued to the service as
// 9009, the products with their stock brought up to date first and a second
// file with their pictures.
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "data/RowsetXml.h"
#include "data/SaldoProduto_SP.h"
#include "exchange/EnvioTabelasTCN.h"
#include "exchange/FilaTCN.h"
#include "platform/PrivateFiles.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace wk {

namespace {

// Used for the catalogue lookup only; the statements below spell the table name out themselves, so
// a rename has to reach both.
const QString kRegistos = QStringLiteral("TarvoComNetTabelasEnviarRegistos");

// One file's query: its statement (the key, and the exchange identity where
// the file carries it, bound) and its columns as they are named in the file,
// each with the column of the marked rows (or of Produtos) it comes from; an
// empty source is a text column of the statement's own.
struct ColunaFicheiro
{
    const char *nome;
    const char *origem;
};
// colunas names the same columns in the same order as the select list of sql; a column added to
// one has to be added to the other at the same place.
struct ConsultaTabela
{
    const char *tabela; // upper case
    // True when sql has two placeholders, the identity first and the key second; false when it has
    // the key alone. It has to agree with sql, since the values are bound by position.
    bool comIdentidade;
    QList<ColunaFicheiro> colunas;
    QString sql;
};

const QList<ConsultaTabela> &consultas()
{
    // Static so that the list is built once and stays in place: the sender keeps a pointer to one
    // of its entries after its search loop has ended.
    static const QList<ConsultaTabela> lista = {
        {"PRODUTOS",
         true,
         {{"EntidadeDestino", ""}, {"Accao", "Accao"}, {"Codigo", "Codigo"}, {"Descricao", "Descricao"},
          {"OutroDescritivo", "OutroDiscritivo"}, {"PrecoVenda", "PrecoVenda"}, {"Desc1", "Desc1"},
          {"Desc2", "Desc2"}, {"Desc3", "Desc3"}, {"TaxaIVA", "TaxaIVA"}, {"IvaIncluido", "IvaIncluido"},
          {"PromoPreco", "PromoPreco"}, {"PromoDesc1", "PromoDesc1"}, {"PromoDataInicial", "PromoDataInicial"},
          {"PromoDataFinal", "PromoDataFinal"}, {"Existencia", "Existencia"}, {"PrecoPublico", "PrecoPublico"},
          {"Categoria", "Categoria"}},
         QStringLiteral("SELECT CAST(? AS VARCHAR(50)) AS EntidadeDestino, Accao, Codigo, Descricao, "
                        "OutroDiscritivo AS OutroDescritivo, PrecoVenda, Desc1, Desc2, Desc3, TaxaIVA, IvaIncluido, "
                        "PromoPreco, PromoDesc1, PromoDataInicial, PromoDataFinal, Existencia, PrecoPublico, "
                        "Categoria FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ? ORDER BY Codigo")},
        {"CLIENTES",
         false,
         {{"Accao", "Accao"}, {"Codigo", "Codigo"}, {"Descricao", "Descricao"}, {"Contribuinte", ""}},
         QStringLiteral("SELECT Accao, Codigo, Descricao, CAST('' AS VARCHAR(20)) AS Contribuinte "
                        "FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ? ORDER BY Codigo")},
        {"TABBONUSPATAMARES",
         true,
         {{"EntidadeDestino", ""}, {"Codigo", "Codigo"}, {"LimiteMinimo", "LimiteMinimo"},
          {"LimiteMaximo", "LimiteMaximo"}, {"BonusQuantidade", "Bonus"}},
         QStringLiteral("SELECT CAST(? AS VARCHAR(50)) AS EntidadeDestino, Codigo, LimiteMinimo, LimiteMaximo, "
                        "Bonus AS BonusQuantidade FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ? "
                        "ORDER BY Codigo")},
        {"TARVOCOMNETTABPORTES",
         false,
         {{"Produto", "Codigo"}, {"Descricao", "Descricao"}, {"Localizacao", "Localizacao"},
          {"TipoTransporte", "TipoTransporte"}, {"Preco", "PrecoVenda"}, {"IvaIncluido", "IvaIncluido"},
          {"TaxaIva", "TaxaIVA"}},
         QStringLiteral("SELECT Codigo AS Produto, Descricao, Localizacao, TipoTransporte, PrecoVenda AS Preco, "
                        "IvaIncluido, TaxaIVA AS TaxaIva FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ? "
                        "ORDER BY Codigo")},
    };
    return lista;
}

// Unlike the lists in consultas(), these sources are columns of Produtos, so their types are
// looked up in that table.
const QList<ColunaFicheiro> kColunasImagens = {
    {"Codigo", "Codigo"}, {"Imagem", "FotoWeb"}, {"ImagemReduzida", "FotoWeb1"}};
// One picture is enough for a product to be listed; the other column is then Null in its row.
const QString kSqlImagens = QStringLiteral(
    "SELECT Codigo, FotoWeb AS Imagem, FotoWeb1 AS ImagemReduzida FROM Produtos WHERE (FotoWeb IS NOT NULL OR "
    "FotoWeb1 IS NOT NULL) AND Codigo IN (SELECT Codigo FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ?)");
// Read with firstRows(…, 1), so when a key has several rows the one with the lowest NumRegisto
// decides.
const QString kSqlAutomatico =
    QStringLiteral("SELECT Automatico FROM TarvoComNetTabelasEnviar WHERE Chave = ? ORDER BY NumRegisto");
const QString kSqlExistencias = QStringLiteral(
    "SELECT NumRegisto, Codigo, Existencia FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ? ORDER BY NumRegisto");
// Written only while the row still holds what was read: a row changed
// meanwhile is not overwritten.
const QString kSqlActualizaExistencia = QStringLiteral(
    "UPDATE TarvoComNetTabelasEnviarRegistos SET Existencia = ? WHERE NumRegisto = ? AND Existencia = ?");

const QString kTitulo = QStringLiteral("TarvoComNet");
const QString kOperacao = QStringLiteral("Enviar Tabela para TARVO");

// The catalogue columns of the file, each its source's type under the file's
// name; a column of the statement's own is text.
QList<CatalogColumn> colunasDoFicheiro(Connection &conn, const QString &tabela, const QList<ColunaFicheiro> &colunas)
{
    // The types come from the catalogue, not from the query, because the file's names can differ
    // from the table's: BonusQuantidade takes its type from Bonus.
    QList<CatalogColumn> catalogo;
    if (!ServerCatalog::tableColumns(conn, tabela, &catalogo))
        DatabaseError::raise(nullptr, &conn);
    QList<CatalogColumn> resultado;
    for (const ColunaFicheiro &coluna : colunas) {
        // The description a column keeps when its source is empty or is not found in the
        // catalogue; the 50 matches the VARCHAR(50) that the statements cast EntidadeDestino to.
        CatalogColumn c{QString::fromLatin1(coluna.nome), QStringLiteral("varchar"), 50, {}, true};
        const QString origem = QString::fromLatin1(coluna.origem);
        for (const CatalogColumn &fonte : catalogo) {
            if (!origem.isEmpty() && fonte.name.compare(origem, Qt::CaseInsensitive) == 0) {
                c = fonte;
                // The copy above also brought the table's own name, so the file's name is put back
                // after it.
                c.name = QString::fromLatin1(coluna.nome);
            }
        }
        resultado.append(c);
    }
    return resultado;
}

// Runs `sql` and saves its rows to `caminho` (an older file removed first).
// True when a file was written; no rows write none. A failing query or save
// throws DatabaseError.
bool gravaXml(Connection &conn, const QString &sql, const QVariantList &valores, const QList<CatalogColumn> &colunas,
              const QString &caminho)
{
    QFile::remove(caminho);
    QSqlDatabase db = conn.sqlDatabase();
    conn.dialect().refreshSchema(db);
    QSqlQuery rows(db);
    // The rows are read once, from first to last, so the query need not keep those already passed.
    rows.setForwardOnly(true);
    bool corre = rows.prepare(sql);
    // Bound by position: the order of valores has to follow the placeholders of sql.
    for (const QVariant &valor : valores)
        rows.addBindValue(valor);
    corre = corre && rows.exec();
    // This next() already places the query on its first row, and RowsetXml::write receives it
    // there. A failed run and an empty result both end here; lastError tells them apart.
    if (!corre || !rows.next()) {
        if (rows.lastError().isValid())
            DatabaseError::raise(nullptr, &conn);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only at commit(), so a save that
    // breaks off leaves no half-written file at caminho.
    QSaveFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly) || !RowsetXml::write(ficheiro, colunas, conn.dialect(), rows)) {
        ficheiro.cancelWriting();
        DatabaseError::raise(nullptr, &conn);
    }
    if (!ficheiro.commit())
        DatabaseError::raise(nullptr, &conn);
    return QFileInfo::exists(caminho);
}

// Brings the Existencia of the key's marked products up to their stock (a
// negative stock counts as 0); a negative Existencia is left as it is.
void actualizaExistencias(Connection &conn, const QString &chave)
{
    Recordset rs;
    if (!rs.open(conn, kSqlExistencias, {chave}))
        DatabaseError::raise(rs, conn);
    struct Linha
    {
        qlonglong numero;
        QString codigo;
        Money existencia;
    };
    // The rows are gathered and the recordset closed before the first update, so the connection is
    // not reading these rows while it changes them.
    QList<Linha> linhas;
    for (; !rs.isEOF(); rs.moveNext())
        linhas.append({rs.toLong(QStringLiteral("NumRegisto")), rs.text(QStringLiteral("Codigo")),
                       rs.money(QStringLiteral("Existencia"))});
    rs.close();
    for (const Linha &linha : linhas) {
        if (linha.existencia.isNegative())
            continue;
        Money stock = SaldoProduto_SP::SaldoProduto_cur(linha.codigo);
        // Lowered to 0 before the comparison: a stock of -3 against an Existencia of 0 counts as
        // equal and writes nothing.
        if (stock.isNegative())
            stock = Money();
        if (stock == linha.existencia)
            continue;
        qint64 escritas = 0;
        // The value read goes along as a condition: with 5 read and a stock of 7, the row becomes
        // 7 only if it still holds 5.
        if (!conn.execute(kSqlActualizaExistencia,
                          {QVariant::fromValue(stock), linha.numero, QVariant::fromValue(linha.existencia)},
                          &escritas))
            DatabaseError::raise(nullptr, &conn);
        // No row written means it was changed or removed since it was read. The exception ends the
        // whole send, so no file is made from these rows.
        if (escritas != 1)
            DatabaseError::raise(nullptr, &conn);
    }
}

} // namespace

bool EnvioTabelasTCN::Enviar_Tabela_Para_TARVO_bln(TarvoComNet &tarvoComNet, const QString &strTabelaPrincipal,
                                                   const QString &strEntidadeDestino, bool blnPedidoAutomatico)
{
    const WaitCursor ampulheta;
    bool resultado = false;
    try {
        Connection &principal = Orbo::connPrincipalAberta();
        // Table first, then entity: "PRODUTOS" and "C001" give "PRODUTOSC001". The table name goes
        // in as the caller wrote it, not in upper case.
        const QString chave = strTabelaPrincipal + strEntidadeDestino;
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        const QString identidade = Orbo::SelectCampo_str(QStringLiteral("Clientes"), QStringLiteral("ID_TarvoComNet"),
                                                         QStringLiteral("Codigo"), strEntidadeDestino, {}, conn);
        Recordset rs;
        if (!rs.open(principal, principal.dialect().firstRows(kSqlAutomatico, 1), {chave}))
            DatabaseError::raise(rs, principal);
        // It takes both an "N" and an automatic request to refuse: a request made by hand passes
        // in spite of the "N", and a key without a row refuses nothing.
        const bool recusado = !rs.isEOF() && rs.text(0) == u"N" && blnPedidoAutomatico;
        rs.close();
        if (recusado)
            return false;

        // Upper case serves the search only; the file names and the queued text keep the caller's
        // spelling.
        const QString tabela = strTabelaPrincipal.toUpper();
        const ConsultaTabela *consulta = nullptr;
        for (const ConsultaTabela &c : consultas())
            if (tabela == QLatin1String(c.tabela))
                consulta = &c;
        // Leaves before the stock update, so an unknown name changes no rows.
        if (!consulta)
            return false;
        const bool produtos = tabela == u"PRODUTOS";
        // Has to run before the file is written, because the PRODUTOS statement reads Existencia
        // from the rows updated here.
        if (produtos)
            actualizaExistencias(principal, chave);

        const QString pasta = PrivateFiles::temporaryFolder();
        // Shared by both files. It sets resultado to true and never back to false, so one accepted
        // file is enough even if the other is refused.
        const auto envia = [&](const QString &nome, const QString &texto) {
            FilaTCN::DadosFicheiro dados;
            dados.strTipoTrans = QStringLiteral("9009");
            dados.strTexto = texto;
            // The queue entry goes to this fixed code, not to the client's identity; that travels
            // inside the file, as EntidadeDestino, for the tables with comIdentidade.
            dados.strCodigoEntidade = QStringLiteral("0001");
            dados.strCliFor = QStringLiteral("C");
            // The full path comes first, then the bare file name.
            const FilaTCN::AnexosFicheiro anexos{QDir(pasta).filePath(nome), nome, {}, {}};
            // The queue's answer: a file the queue refused is not sent.
            if (FilaTCN::Gera_Ficheiro_bln(tarvoComNet, dados, anexos, nullptr))
                resultado = true;
        };

        QVariantList valores;
        if (consulta->comIdentidade)
            valores.append(identidade);
        valores.append(chave);
        const QString nomeTabela = strTabelaPrincipal + QStringLiteral(".xml");
        // The columns are worked out before gravaXml starts, so a failing catalogue read throws
        // before the older file is removed. A table without marked rows skips the queue.
        if (gravaXml(principal, consulta->sql, valores, colunasDoFicheiro(principal, kRegistos, consulta->colunas),
                     QDir(pasta).filePath(nomeTabela)))
            envia(nomeTabela, strTabelaPrincipal);

        // Does not depend on the first file: the pictures are tried even when that one had no rows
        // or was refused.
        if (produtos) {
            const QString nomeImagens = strTabelaPrincipal + QStringLiteral("Imagens.xml");
            if (gravaXml(principal, kSqlImagens, {chave},
                         colunasDoFicheiro(principal, QStringLiteral("Produtos"), kColunasImagens),
                         QDir(pasta).filePath(nomeImagens)))
                envia(nomeImagens, strTabelaPrincipal + QStringLiteral("Imagens"));
        }
    } catch (const DatabaseError &erro) {
        // resultado keeps what was reached before the failure: if the products were queued and the
        // pictures then fail, the box is shown and the answer is still true.
        ErrorReporter::report(erro.error(), kTitulo, kOperacao);
    }
    return resultado;
}

QStringList EnvioTabelasTCN::InstrucoesTabelasEnviar()
{
    // The four fixed statements are listed by hand, so a new constant has to be added here; a new
    // entry in consultas() is picked up by the loop.
    QStringList lista{kSqlImagens, kSqlAutomatico, kSqlExistencias, kSqlActualizaExistencia};
    for (const ConsultaTabela &c : consultas())
        lista.append(c.sql);
    return lista;
}

} // namespace wk
