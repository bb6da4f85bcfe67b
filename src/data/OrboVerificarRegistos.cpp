// Orbo: the check of a product line before it is saved.
#include "data/Orbo.h"

#include "data/DatabaseError.h"
#include "data/SaldoProduto_SP.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

namespace wk {

namespace {

// The lines of the refusal are separated by a carriage return alone.
const QChar kCR(13);

bool emBranco(const QString &valor)
{
    return valor.trimmed().isEmpty();
}

// Whether strTabela (a name of this file) has a row meeting the condition.
bool existe(Connection &conn, const QString &strTabela, const QString &condicao, const QVariantList &params)
{
    // One row is enough to answer the question. The table name and condition are joined into the
    // SQL and so must be fixed texts, while values travel as parameters.
    Recordset rs;
    const QString select = QStringLiteral("Select NumRegisto from ") + strTabela + QStringLiteral(" where ") + condicao;
    // raise has to leave by an exception, since the line after it reads the recordset.
    if (!rs.open(conn, conn.dialect().firstRows(select, 1), params, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    return !rs.isEOF();
}

bool existeCodigo(Connection &conn, const QString &strTabela, const QString &strCodigo)
{
    return existe(conn, strTabela, QStringLiteral("Codigo=?"), {strCodigo});
}

} // namespace

// Returns an empty text when the line may be saved, otherwise the message of the first check that
// fails. Codes are checked first and balances last, so a refusal for lack of stock means that the
// codes looked up exist. Database errors are raised and not turned into messages.
QString OrboRegras::VerificarRegistos_str(const QString &strProduto, const QString &strArmazem,
                                          const QString &strLocalizacao, const QString &strLote,
                                          const QString &strCliFor,
                                          const QString &strTerceiro, const QString &strEstacao, const QString &strSexo,
                                          const QString &strReferencia, const QString &strModelo, const QString &strCor,
                                          const QString &strTamanho, const QString &strComprimento,
                                          const QString &strFornece, bool blnControlaExistencia)
{
    Connection &conn = Orbo::connPrincipalAberta();

    // Declared outside the block so that they outlive the recordset, which is closed before the
    // next queries use the same connection.
    bool porLote = false;
    bool porReferencia = false;
    bool controlaStock = false;
    QString descricao;
    {
        Recordset produto;
        if (!produto.open(conn,
                          conn.dialect().firstRows(QStringLiteral("Select Lote, Referencia, Descricao, CtrlExistencia "
                                                                  "from Produtos where Codigo=?"),
                                                   1),
                          {strProduto}, Recordset::Cursor::ForwardOnly))
            DatabaseError::raise(produto, conn);
        if (produto.isEOF())
            return QStringLiteral("Produto Inexistente (Campo Vazio)") + strProduto;
        // Only the value 1 switches a kind of control on; any other number leaves it off.
        porLote = produto.toInt(QStringLiteral("Lote")) == 1;
        porReferencia = produto.toInt(QStringLiteral("Referencia")) == 1;
        controlaStock = produto.toInt(QStringLiteral("CtrlExistencia")) == 1;
        descricao = produto.text(QStringLiteral("Descricao"));
    }

    // A blank warehouse or location is looked up as it is, and so refused
    // unless a row carries that blank code.
    if (!existeCodigo(conn, QStringLiteral("Armazens"), strArmazem))
        return QStringLiteral("Armazem Inexistente - Produto ") + strProduto;
    if (!existeCodigo(conn, QStringLiteral("Localizacao"), strLocalizacao))
        return QStringLiteral("Localização Inexistente - Produto ") + strProduto;

    if (porLote) {
        if (emBranco(strLote))
            return QStringLiteral("Não definiu o Lote do produto ") + strProduto;
        // The lot is matched together with the product, because the same lot code on another
        // product does not count.
        if (!existe(conn, QStringLiteral("TabLotes"), QStringLiteral("Produto=? and Codigo=?"), {strProduto, strLote}))
            return QStringLiteral("Lote Inexistente - Produto ") + strProduto;
    }

    if (porReferencia) {
        // The colour alone does not define a reference.
        if (emBranco(strEstacao) && emBranco(strSexo) && emBranco(strReferencia) && emBranco(strModelo)
            && emBranco(strTamanho) && emBranco(strComprimento) && emBranco(strFornece))
            return QStringLiteral("Não definiu a Referência - produto ") + strProduto;
        // The order of the rows decides which message appears when several codes are wrong. The
        // struct holds references to the parameters, so it must not outlive this call.
        const struct
        {
            const char *tabela;
            const QString &valor;
            const char *mensagem;
        } atributos[] = {
            {"TabEstacao", strEstacao, "Estação Inexistente - Produto "},
            {"TabSexo", strSexo, "Sexo Inexistente - Produto "},
            {"Referencias", strReferencia, "Referência Inexistente - Produto "},
            {"Modelos", strModelo, "Modelo Inexistente - Produto "},
            {"Cores", strCor, "Cor Inexistente - Produto "},
            {"Tamanhos", strTamanho, "Tamanho Inexistente - Produto "},
            {"Comprimentos", strComprimento, "Comprimento Inexistente - Produto "},
        };
        for (const auto &a : atributos) {
            // Attributes left blank are skipped, while a filled one must exist in its table. The
            // messages hold accented letters and need fromUtf8; the table names are plain ASCII.
            if (!emBranco(a.valor) && !existeCodigo(conn, QLatin1String(a.tabela), a.valor))
                return QString::fromUtf8(a.mensagem) + strProduto;
        }
        // The supplier of the reference is looked up even when blank.
        if (!existeCodigo(conn, QStringLiteral("Fornece"), strFornece))
            return QStringLiteral("Fornecedor (Ref.) Inexistente - Produto ") + strProduto;
    }

    // The third party is optional. "C" looks it up among customers and "F" among suppliers, in
    // either case of letter; with any other kind the code is not checked.
    if (!emBranco(strTerceiro)) {
        if (strCliFor.compare(u"C", Qt::CaseInsensitive) == 0) {
            if (!existeCodigo(conn, QStringLiteral("Clientes"), strTerceiro))
                return QStringLiteral("Cliente Inexistente ") + strTerceiro;
        } else if (strCliFor.compare(u"F", Qt::CaseInsensitive) == 0) {
            if (!existeCodigo(conn, QStringLiteral("Fornece"), strTerceiro))
                return QStringLiteral("Fornecedor Inexistente ") + strTerceiro;
        }
    }

    // Without stock control the line is accepted here, and no balance is calculated.
    if (!blnControlaExistencia)
        return {};

    // The refusal: the product, its description, a blank line, the warehouse
    // and location, then the lines of the check that failed.
    const auto semExistencia = [&](const QStringList &linhasDaVerificacao) {
        // The empty entry produces the blank line after the description. Everything is captured by
        // reference, which holds because the lambda is used only within this call.
        QStringList linhas{QStringLiteral("PRODUTO SEM EXISTÊNCIA (") + strProduto + u')',
                           descricao,
                           QString(),
                           QStringLiteral("Armazém - ") + strArmazem,
                           QStringLiteral("Localização - ") + strLocalizacao};
        linhas += linhasDaVerificacao;
        return linhas.join(kCR);
    };
    // The balances below are compared with <=, so one exactly equal to this amount is refused too.
    const Money nada;

    // Up to three balances are checked, from the narrowest: the lot, the reference, then the
    // product as a whole in that warehouse and location. The first two depend on their own flags
    // and not on controlaStock, and each && keeps a balance from being calculated when its flag is
    // off.
    if (porLote && SaldoProduto_SP::SaldoProduto_cur(strProduto, strArmazem, strLocalizacao, strLote) <= nada)
        return semExistencia({QStringLiteral("Lote - ") + strLote});
    if (porReferencia
        && SaldoProduto_SP::SaldoProduto_cur(strProduto, strArmazem, strLocalizacao, QString(), strEstacao, strSexo,
                                             strReferencia, strModelo, strCor, strTamanho, strComprimento, strFornece)
            <= nada)
        return semExistencia({QStringLiteral("Estação - ") + strEstacao, QStringLiteral("Sexo - ") + strSexo,
                              QStringLiteral("Referência - ") + strReferencia,
                              QStringLiteral("Modelo - ") + strModelo, QStringLiteral("Cor - ") + strCor,
                              QStringLiteral("Tamanho - ") + strTamanho,
                              QStringLiteral("Comprimento - ") + strComprimento,
                              QStringLiteral("Fornecedor - ") + strFornece});
    // No extra lines are passed, so this refusal ends with the location.
    if (controlaStock && SaldoProduto_SP::SaldoProduto_cur(strProduto, strArmazem, strLocalizacao) <= nada)
        return semExistencia({});
    return {};
}

} // namespace wk
