// PrintDoc_2004: the print driver (Imprime) and the numbering of a print.
#include "print/layout/PrintDoc_2004.h"

#include "certify/Assinatura.h"
#include "common/EDiv.h"
#include "common/frmMsgBox.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/PointerGuard.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "print/cPrinter.h"
#include "print/layout/Impressoes.h"

#include <QCoreApplication>

#include <optional>

namespace wk {

namespace {

const QString kNomeDocumento = QStringLiteral("Impressão de Documentos");
const QString kPerguntaContador = QStringLiteral("Actualiza o Contador no Documento? (Incremento de Numeração)");
const QString kMalConfigurado = QStringLiteral("O Documento não deverá estar devidamente configurado.");

const QString kPDocumentos = QStringLiteral("PDocumentos");
const QString kCodigo = QStringLiteral("Codigo");

// The number a layout's text column spells (0 when it spells none).
double valorNumerico(const QString &texto)
{
    return Orbo::TextoParaNumero(texto, QString(), QStringLiteral("."));
}

// A column of the layout's row, by its code, as its number.
double colunaDoLayout(const QString &coluna, const QString &config)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    return valorNumerico(Orbo::SelectCampo_str(kPDocumentos, coluna, kCodigo, config, {}, conn));
}

// A number column of a row read; Null is not 1.
int inteiro(const Recordset &rs, const QString &coluna)
{
    return rs.isNull(coluna) ? 0 : rs.toInt(coluna);
}

void executa(Connection &conn, const QString &sql, const QVariantList &params)
{
    if (!conn.execute(sql, params))
        DatabaseError::raise(nullptr, &conn);
}

// The next number of `campo` among the rows `condicao` selects, 8 digits.
QString proximoNumero(Connection &conn, const QString &campo, const QString &tabela, const QVariantMap &condicao)
{
    const QString proximo = Orbo::ProximoCodigoNumerico(campo, tabela, condicao);
    if (proximo.isEmpty()) // the read failed
        DatabaseError::raise(nullptr, &conn);
    return EDiv::Zerar(proximo, 8);
}

// The layout's own counter raised by one and stored; a document of
// MovCliente or MovProduto gets it as NumDocPsico of the MovCliente rows the
// condition's tests select.
void actualizaContador(const QString &config, const QString &strMainTable, const CondicaoImpressao &condicao)
{
    Connection &conn = *Orbo::connPrincipal();
    Orbo::SobNumerador(conn, [&] {
        const QString contador =
            proximoNumero(conn, QStringLiteral("Contador"), kPDocumentos, {{kCodigo, config}});
        executa(conn, QStringLiteral("UPDATE PDocumentos SET Contador = ? WHERE Codigo = ?"), {contador, config});
        const QString tabela = strMainTable.trimmed().toUpper();
        if (tabela == QLatin1String("MOVCLIENTE") || tabela == QLatin1String("MOVPRODUTO")) {
            QVariantList params{contador};
            const QString testes = Impressoes::CondicaoSQL(QString(), condicao, params);
            executa(conn, QStringLiteral("UPDATE MovCliente SET NumDocPsico = ? WHERE ") + testes, params);
        }
    });
}

// The document's number in the layout's print history: the first print of
// a document with a layout writes its row; true when it did.
bool numeraHistorico(const QString &config, const QString &tipo, const QString &numero, const QString &ano,
                     const QString &data)
{
    Connection &conn = *Orbo::connPrincipal();
    bool escreveu = false;
    Orbo::SobNumerador(conn, [&] {
        const QVariant existe = conn.scalar(QStringLiteral("SELECT NumRegisto FROM MovHistPrintDoc"
                                                           " WHERE Tipo = ? AND Numero = ? AND Ano = ? AND DocPrint = ?"),
                                            {tipo, numero, ano, config});
        if (conn.lastError().isError())
            DatabaseError::raise(nullptr, &conn);
        if (existe.isValid())
            return;
        const QString docNumero =
            proximoNumero(conn, QStringLiteral("DocNumero"), QStringLiteral("MovHistPrintDoc"),
                          {{QStringLiteral("DocPrint"), config}});
        executa(conn,
                QStringLiteral("INSERT INTO MovHistPrintDoc (Tipo, Numero, Ano, Data, DocPrint, DocNumero)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {tipo, numero, ano, data, config, docNumero});
        escreveu = true;
    });
    return escreveu;
}

// Reads a query of the print into rows.
void abre(Recordset &rs, const QString &sql, const QVariantList &params)
{
    Connection &conn = *Orbo::connPrincipal();
    rs.close();
    if (!rs.open(conn, sql, params, Recordset::Cursor::Static))
        DatabaseError::raise(&rs, &conn);
}

} // namespace

PrintDoc_2004::PrintDoc_2004() = default;
PrintDoc_2004::~PrintDoc_2004() = default;

void PrintDoc_2004::setConn(std::shared_ptr<Connection> conn)
{
    m_conn = std::move(conn);
}

void PrintDoc_2004::Imprime(const QString &Config, const CondicaoImpressao &sWhere, bool blnEcran,
                            const QString &Cambio, const QString &strMainTable, const QString &strTipoTransac,
                            const QString &strCodigoEntidade, const QString &strCodigoEntidade_TCN,
                            const QString &strTipoDOC, const QString &strNumeroDOC, const QString &strAnoDoc,
                            const QString &strPDataDoc, const QString &strNomeFicheiroGerar,
                            const QString &strEmailDestino, bool blnApenasEMail, int intCopias)
{
    // Without tests the condition would select every row: nothing is read,
    // written or printed.
    if (sWhere.isEmpty())
        return;

    std::optional<WaitCursor> ampulheta(std::in_place);
    strConfig = Config;
    this->strMainTable = strMainTable;
    m_condicao = sWhere;

    const auto fecha = [this] {
        rsDocumento.close();
        rsRodape.close();
        rsLinhasB.close();
    };

    std::unique_ptr<cPrinter> prt;
    QString seccao;
    ErrorInfo falha;
    try {
        if (!Assinatura::PodeImprimir_bln(true, strTipoDOC, strNumeroDOC, strAnoDoc))
            return;

        // The columns the tests name, for a grouped layout's lists: from the
        // condition's text (values as "?"), qualified with the main table and
        // with the layout's second table. Every name is checked here, before
        // anything runs.
        QVariantList valores;
        const QString textoCondicao = Impressoes::CondicaoSQL(strMainTable, sWhere, valores);
        Impressoes::OrdemSQL(strMainTable, sWhere);
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        const QString mainTable2 =
            Orbo::SelectCampo_str(kPDocumentos, QStringLiteral("MainTable2"), kCodigo, Config, {}, conn);
        strCamposCondicao = Impressoes::CamposCondicaoSQL(strMainTable, textoCondicao);
        strCamposCondicao2 =
            mainTable2.trimmed().isEmpty() ? QString() : Impressoes::CamposCondicaoSQL(mainTable2, textoCondicao);

        const QString sql = ConstroiSQL();
        const QString sqlLinhasB = ConstroiSQL_LinhasB();
        // No field item (or no layout): nothing to print, nothing said.
        if (sql.trimmed().isEmpty())
            return;

        abre(rsDocumento, sql, m_parametros);
        if (colunaDoLayout(QStringLiteral("NaoImpSemRegistos"), Config) == 1 && rsDocumento.isEOF()) {
            fecha();
            return;
        }

        if (colunaDoLayout(QStringLiteral("ActivaContador"), Config) == 1) {
            int resposta = 0;
            {
                PointerGuard seta(Qt::ArrowCursor);
                resposta = frmMsgBox::Mensagem_int(kPerguntaContador, 1, QStringLiteral("&Sim"),
                                                   QStringLiteral("&Não"), true);
            }
            if (resposta == 0) {
                fecha();
                return;
            }
            if (resposta == 1) {
                actualizaContador(Config, strMainTable, sWhere);
                // Fields that read the counter show the new one.
                abre(rsDocumento, sql, m_parametros);
            }
        } else if (!strTipoDOC.trimmed().isEmpty() && !strNumeroDOC.trimmed().isEmpty()
                   && !strAnoDoc.trimmed().isEmpty()) {
            if (numeraHistorico(Config, strTipoDOC, strNumeroDOC, strAnoDoc, strPDataDoc))
                abre(rsDocumento, sql, m_parametros);
        }

        abre(rsRodape, sql, m_parametros);

        // The document: the printer's paper in its orientation, or a fixed
        // 210 x 102 mm page (with both, the second start is the document).
        QString modo = blnEcran ? QStringLiteral("S") : QStringLiteral("P");
        prt = std::make_unique<cPrinter>();
        bool iniciado = false;
        bool recusado = false;
        // One start of the document; a refused one ends the print.
        const auto inicia = [&](std::optional<double> orientacao, std::optional<double> altura,
                                std::optional<double> largura) {
            if (prt->init(nullptr, kNomeDocumento, 1, modo, orientacao, std::nullopt, false, altura, largura) < 0) {
                prt->Abort();
                recusado = true;
            } else {
                prt->setPrintPageNumbers(false);
                iniciado = true;
            }
        };
        {
            Recordset layout;
            abre(layout, QStringLiteral("SELECT * FROM PDocumentos WHERE Codigo = ?"), {Config});
            if (!layout.isEOF()) {
                if (inteiro(layout, QStringLiteral("TPapelSt")) == 1)
                    inicia(inteiro(layout, QStringLiteral("OriLand")) == 1 ? 1 : 0, std::nullopt, std::nullopt);
                if (!recusado && inteiro(layout, QStringLiteral("TPapelDef")) == 1)
                    inicia(std::nullopt, 102.0, 210.0);
                if (!recusado && !strTipoTransac.trimmed().isEmpty())
                    prt->ListagemToTCN(strTipoTransac, strCodigoEntidade, QString(), QString(), QString(),
                                       QStringLiteral("2ª Via do Documento ") + strTipoDOC + QStringLiteral(" nº ")
                                           + strNumeroDOC + QStringLiteral(" do ano ") + strAnoDoc,
                                       QStringLiteral("C"), false, nullptr, strCodigoEntidade_TCN, true);
            }
        }
        if (recusado) {
            // The start has said why; there is no document to deliver.
            prt.reset();
            fecha();
            return;
        }
        if (!iniciado) // a layout with no paper: no document was started
            throw DatabaseError(ErrorInfo::objectClosed());

        if (prt->Wait()) {
            QString cambio = Cambio;
            seccao = QStringLiteral("Cabeçalhos");
            ImprimeCabecalho(*prt, cambio);
            QCoreApplication::processEvents();

            seccao = QStringLiteral("Linhas A");
            qint32 posicao = ImprimeLinhasA(*prt, cambio);
            QCoreApplication::processEvents();

            if (!sqlLinhasB.trimmed().isEmpty()) {
                seccao = QStringLiteral("Linhas B");
                abre(rsLinhasB, sqlLinhasB, m_parametrosB);
                if (!rsLinhasB.isEOF())
                    ImprimeLinhasB(*prt, cambio);
                rsLinhasB.close();
                QCoreApplication::processEvents();
            }

            seccao = QStringLiteral("Rodapé");
            ImprimeRodape(*prt, cambio, posicao);
            QCoreApplication::processEvents();
        }

        ampulheta.reset();
        const bool semEmail = strEmailDestino.trimmed().isEmpty();
        prt->setCopias(intCopias);
        prt->Show(true, 4, true, strNomeFicheiroGerar, semEmail ? QString() : strEmailDestino, QString(), QString(),
                  semEmail ? false : blnApenasEMail);
        prt.reset();
        fecha();
        return;
    } catch (const DatabaseError &e) {
        falha = e.error();
    } catch (const std::exception &e) {
        falha = ErrorInfo(ErrorInfo::kProviderUnspecified, QString::fromLocal8Bit(e.what()));
    }

    // Nothing drawn so far is shown or printed.
    prt.reset();
    ampulheta.reset();
    Dialogs::message(MessageIcon::Information, kMalConfigurado + u'\n' + QString::number(falha.number()) + u'\n'
                                                   + falha.description() + u'\n' + seccao);
}

} // namespace wk
