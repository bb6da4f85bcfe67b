// The product table of a client's order-taking program, one
// "<Pro>" line a product with the client's prices and discounts of today,
// queued as 5019 to the client's exchange identity. The products come from
// the statement the client's TarvoComNetTabelasEnviar_EncoTCN row keeps, run
// as stored on a read-only connection of its own.
#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "data/OrboRegras.h"
#include "data/TabelaDescontos.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/CampoRegistoTCN.h"
#include "exchange/EnvioTabelaEncoTCN.h"
#include "exchange/FilaTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/ProgressoEnvioTCN.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"


namespace wk {

namespace {

const QString kTitulo = QStringLiteral("TarvoComNet");
const QString kOperacao = QStringLiteral("Enviar Tabela para TARVO");

// An amount text: two decimals, no thousands separators.
QString valor(Money montante)
{
    // 12.5 comes out as "12.50", which LinhaProduto_str then sets to the right of its field.
    return EDiv::FDNumTexto(montante, 2, QString(), QStringLiteral("."));
}

// One statement that reads: a SELECT with no second statement after it.
bool umaConsulta(const QString &sql)
{
    QString texto = sql.trimmed();
    // Closing semicolons are dropped first, so "SELECT 1;" passes. The text is not trimmed again,
    // so "SELECT 1; ;" keeps an inner semicolon and is refused below.
    while (texto.endsWith(u';'))
        texto.chop(1);
    // The character after the first six must be a space of some kind, so "SELECTED" fails; the
    // size test keeps at(6) within the text. A semicolon left anywhere refuses the statement, even
    // one inside a quoted value, and so does a statement opening with WITH or a comment.
    return texto.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           && (texto.size() == 6 || texto.at(6).isSpace()) && !texto.contains(u';');
}

} // namespace

const QString EnvioTabelaEncoTCN::kConsultaRecusada =
    QStringLiteral("A instrução configurada para a tabela não é uma única consulta SELECT.");

// The fields carry no separators, so a reader finds them by position alone: 5 for the mark, then
// 10 + 15 + 50 + 15 + 15 + 6 + 6 + 6 + 1 + 6, and 2 for the line end, 137 in all. Changing one
// width moves every field after it.
QString EnvioTabelaEncoTCN::LinhaProduto_str(const QString &strIdentidade, const QString &strCodigo,
                                             const QString &strDescricao, Money curSemIva, Money curComIva,
                                             Money curDesc1, Money curDesc2, Money curDesc3, const QString &strTabIva,
                                             Money curTaxaIva)
{
    using C = CampoRegistoTCN;
    const QString e = QStringLiteral("E");
    const QString d = QStringLiteral("D");
    // Prices and discounts go through valor, which fixes two decimals; the rate is handed over as
    // a Money value and gets its text from FormataCampo_str.
    return QStringLiteral("<Pro>") + C::FormataCampo_str(strIdentidade, 10, e) + C::FormataCampo_str(strCodigo, 15, e)
           + C::FormataCampo_str(strDescricao, 50, e) + C::FormataCampo_str(valor(curSemIva), 15, d)
           + C::FormataCampo_str(valor(curComIva), 15, d) + C::FormataCampo_str(valor(curDesc1), 6, d)
           + C::FormataCampo_str(valor(curDesc2), 6, d) + C::FormataCampo_str(valor(curDesc3), 6, d)
           + C::FormataCampo_str(strTabIva, 1, e) + C::FormataCampo_str(QVariant::fromValue(curTaxaIva), 6, d)
           + LayoutRegistoTCN::kFimLinha;
}

// blnMedic is tested first and wins over blnIncluido. Where the price already holds the VAT it
// stays as the second result and only the first is worked out; otherwise it is the other way
// round.
void EnvioTabelaEncoTCN::PrecosComIva(Money curPreco, bool blnIncluido, Money curTaxa, bool blnMedic,
                                      Money curTaxaCompra, Money &curSemIva, Money &curComIva)
{
    const Money um = Money::fromUnits(1);
    if (blnMedic) {
        // A price of 106 at a purchase rate of 6 is divided by 1.06: 100 without VAT, 106 with it.
        curSemIva = curPreco / (um + curTaxaCompra / 100);
        curComIva = curPreco;
    } else if (blnIncluido) {
        curSemIva = curPreco / (um + curTaxa / 100);
        curComIva = curPreco;
    } else {
        // A price of 100 at a rate of 23 stays 100 without VAT and becomes 123 with it.
        curSemIva = curPreco;
        curComIva = curPreco * (um + curTaxa / 100);
    }
}

bool EnvioTabelaEncoTCN::Enviar_Tabela_Para_EncoTCN_bln(TarvoComNet &tarvoComNet, const QString &strClienteDestino,
                                                        const QString &strTabelaEnviar)
{
    if (strClienteDestino.trimmed().isEmpty())
        return false;
    bool resultado = false;
    // Declared outside the try, like legenda, so that the closing steps at the end can still reach
    // them after an exception.
    std::shared_ptr<Connection> leitura;
    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    QString legenda;
    try {
        const QString identidade = Orbo::SelectCampo_str(QStringLiteral("Clientes"), QStringLiteral("ID_TarvoComNet"),
                                                         QStringLiteral("Codigo"), strClienteDestino, {}, principal);
        if (identidade.trimmed().isEmpty())
            return false;
        // Client first, then table, with nothing between them: "C001" and "PRODUTOS" give
        // "C001PRODUTOS". EnvioTabelasTCN builds its key the other way round.
        const QString chave = strClienteDestino + strTabelaEnviar;
        const QString activo = Orbo::SelectCampo_str(QStringLiteral("TarvoComNetTabelasEnviar_EncoTCN"),
                                                     QStringLiteral("Activo"), QStringLiteral("Chave"), chave, {},
                                                     principal);
        if (activo.compare(QLatin1String("SIM"), Qt::CaseInsensitive) != 0)
            return false;
        // The name is counted on: only a table of the company.
        if (SqlIdentifier::checked(strTabelaEnviar).isEmpty()
            || !ServerCatalog::tableExists(Orbo::connPrincipalAberta(), strTabelaEnviar))
            return false;
        const QString selectEnviar = Orbo::SelectCampo_str(QStringLiteral("TarvoComNetTabelasEnviar_EncoTCN"),
                                                           QStringLiteral("SelectEnviar"), QStringLiteral("Chave"),
                                                           chave, {}, principal);

        const WaitCursor ampulheta;
        // A filled legenda marks that progress has been shown and must be ended below. The returns
        // above leave before this point, with no connection opened either.
        legenda = QStringLiteral("Enviando dados para EncoTCN -> (") + identidade + u')';
        ProgressoEnvioTCN::MostraProgressoEnvio(legenda, QString(), 0, 5);
        QString contador;
        // The bar is sized by the rows of the whole table, not by those of the stored statement,
        // so the two can differ.
        const long linhas = Orbo::ContaRegistos_lng(strTabelaEnviar, contador, QString());
        ProgressoEnvioTCN::MostraProgressoEnvio(legenda, QStringLiteral("Tabela de ") + strTabelaEnviar, 1, 5);
        Orbo::prgMenu(true, linhas);

        // A blank statement or a connection that does not open skips the whole block, and the
        // result stays false.
        if (!selectEnviar.trimmed().isEmpty() && Orbo::Abre_Connexao_Local(leitura, 120, 60)) {
            QString texto;
            if (strTabelaEnviar.compare(QLatin1String("PRODUTOS"), Qt::CaseInsensitive) == 0) {
                if (!umaConsulta(selectEnviar))
                    throw DatabaseError(ErrorInfo(ErrorInfo::kProviderSyntax, kConsultaRecusada));
                // Must come before the statement is opened: a SELECT with an INTO clause gets past
                // umaConsulta, which looks only at the first word and the semicolons.
                if (!leitura->makeReadOnly())
                    throw DatabaseError(leitura->lastError());
                Recordset rs;
                if (!rs.open(*leitura, selectEnviar, QVariantList()))
                    DatabaseError::raise(rs, *leitura);
                // Taken once before the loop, so all products are priced for the same day even if
                // midnight passes meanwhile.
                const QString hoje = Clock::now().date().toString(QStringLiteral("dd-MM-yyyy"));
                for (; !rs.isEOF(); rs.moveNext()) {
                    Orbo::prgMenu_Value();
                    const QString produto = rs.text(QStringLiteral("Codigo"));
                    // A missing column stops the whole table with its name in the error; as the
                    // text is queued after the loop, no partial table goes out.
                    for (const char *coluna : {"Codigo", "Descricao", "IvaTabVenda", "IvaTaxaVenda", "IvaTaxaCompra",
                                               "Medic"})
                        if (!rs.hasField(QString::fromLatin1(coluna)))
                            throw DatabaseError(ErrorInfo(ErrorInfo::kItemNotFound, QString::fromLatin1(coluna)));
                    Money preco = OrboRegras::GET_PrecosProdutos_cur(QStringLiteral("C"), strClienteDestino, produto);
                    Money desc1, desc2, desc3;
                    OrboRegras::GET_DescontosProdutos(QStringLiteral("C"), strClienteDestino, produto, QString(),
                                                      Money(), desc1, desc2, desc3);
                    QString encontrou, tipoPreco, precario;
                    Money precoTabela, tab1, tab2, tab3;
                    short descontoValor = 0;
                    TabelaDescontos::PrecoDescontos_TabDescontos(
                        strClienteDestino, produto, Session::instance().strArmazemUtilizador, hoje, encontrou,
                        precoTabela, tab1, tab2, tab3, tipoPreco, precario, QString(), QString(), nullptr,
                        descontoValor);
                    // A match in the discount tables replaces only what its type covers: "P" the
                    // price, "D" the three discounts, "T" both. With a price of 10 and discounts
                    // 5, 0, 0, a "P" match at 8 gives 8 and keeps 5, 0, 0.
                    if (encontrou.startsWith(u'S')) {
                        if (tipoPreco == u"T" || tipoPreco == u"P")
                            preco = precoTabela;
                        if (tipoPreco == u"D" || tipoPreco == u"T") {
                            desc1 = tab1;
                            desc2 = tab2;
                            desc3 = tab3;
                        }
                    }
                    const QString tabIva = rs.text(QStringLiteral("IvaTabVenda"));
                    // Only "1" means the price already holds the VAT; with any other text VAT is
                    // added on top.
                    const bool incluido = Orbo::SelectCampo_str(QStringLiteral("TabIva"), QStringLiteral("Incluido"),
                                                                QStringLiteral("Codigo"), tabIva, {}, principal)
                                              .trimmed()
                                          == u"1";
                    Money semIva, comIva;
                    PrecosComIva(preco, incluido, rs.money(QStringLiteral("IvaTaxaVenda")),
                                 rs.toLong(QStringLiteral("Medic")) == 1, rs.money(QStringLiteral("IvaTaxaCompra")),
                                 semIva, comIva);
                    texto += LinhaProduto_str(identidade, produto, rs.text(QStringLiteral("Descricao")), semIva,
                                              comIva, desc1, desc2, desc3, tabIva,
                                              rs.money(QStringLiteral("IvaTaxaVenda")));
                }
            }
            Orbo::prgMenu(false, 0);
            ProgressoEnvioTCN::MostraProgressoEnvio(legenda, QStringLiteral("Enviando Ficheiros"), 2, 5);
            // All products travel in one text; without lines nothing is queued and the answer is
            // false.
            if (!texto.trimmed().isEmpty()) {
                FilaTCN::DadosFicheiro dados;
                dados.strTipoTrans = QStringLiteral("5019");
                dados.strTexto = texto;
                dados.strCodigoEntidade = identidade;
                dados.strCliFor = QStringLiteral("C");
                // The queue's answer: lines it refused were not sent.
                resultado = FilaTCN::Gera_Ficheiro_bln(tarvoComNet, dados, {}, nullptr);
            }
            ProgressoEnvioTCN::MostraProgressoEnvio(legenda, QStringLiteral("Fim de Envio"), 5, 5);
        }
    } catch (const DatabaseError &erro) {
        ErrorReporter::report(erro.error(), kTitulo, kOperacao);
    } catch (const CampoRegistoError &erro) {
        // Comes from a value that does not fit its field in LinhaProduto_str; it is wrapped as an
        // ErrorInfo so that it shows in the same box as a database failure.
        ErrorReporter::report(ErrorInfo(ErrorInfo::kProviderUnspecified, erro.mensagem()), kTitulo,
                              kOperacao);
    }
    if (!legenda.isEmpty())
        ProgressoEnvioTCN::MostraProgressoEnvio(legenda, QString(), -1, 5);
    // Repeated here because an exception skips the call made after the loop.
    Orbo::prgMenu(false, 0);
    // The Recordset lives inside the try block, so it is already gone when its connection is
    // closed.
    Orbo::Fecha_Conneccao(leitura);
    return resultado;
}

} // namespace wk
