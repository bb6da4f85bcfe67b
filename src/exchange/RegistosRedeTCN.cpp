// The records of the exchange network that carry no document:
// the request of a network code (9000), the company's identification to a
// partner (9002, 9003) and the dated texts to the service (9009 to 9012).
#include "common/Clock.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "exchange/RegistosRedeTCN.h"
#include "platform/db/Connection.h"

#include <QVariantMap>

namespace wk {

// The ORDER BY decides which row counts when the table holds several: PrimeiroValor_str is given
// no other filter, so the lowest NumRegisto supplies the number.
const QString RegistosRedeTCN::kInstrucaoContribuinte =
    QStringLiteral("SELECT Contribuinte FROM TarvoComNet_Config ORDER BY NumRegisto");
// There is no WHERE, so one execution changes the whole table. The code is bound to the ? mark and
// so needs no quoting.
const QString RegistosRedeTCN::kInstrucaoCodigoTMP = QStringLiteral("UPDATE TarvoComNet_Config SET CodigoTMP = ?");
const QString RegistosRedeTCN::kNumeroRede = QStringLiteral("XXXXXXXXXX");

namespace {

// The exchange service's own address.
const QString kServico = QStringLiteral("0000");

// Each entry gives name, first position (counted from 1) and width. The fields must touch: 1 + 10
// = 11, 11 + 10 = 21, 21 + 50 = 71, 71 + 9 = 80, 80 + 100 = 180, and the last ends at 279.
// Widening one means moving every position after it. The names are also the keys under which
// Ficheiro_9000_str fills its map.
const QList<LayoutRegistoTCN::Campo> &layoutPedidoCodigo()
{
    static const QList<LayoutRegistoTCN::Campo> layout = {
        {"Emissor", 1, 10, 'E'},
        {"Receptor", 11, 10, 'E'},
        {"Codigo", 21, 50, 'E'},
        {"Contribuinte", 71, 9, 'E'},
        {"NomeEmpresaListagens", 80, 100, 'E'},
        {"NomeEmpresa", 180, 100, 'E'},
    };
    return layout;
}

// The positions run on without gaps: 21 + 9 = 30, and 30 + 50 - 1 = 79 is the last character. The
// company name has 50 places here against 100 in the 9000 record, so the two layouts cannot be
// shared.
const QList<LayoutRegistoTCN::Campo> &layoutIdentificacao()
{
    static const QList<LayoutRegistoTCN::Campo> layout = {
        {"Emissor", 1, 10, 'E'},
        {"Receptor", 11, 10, 'E'},
        {"Contribuinte", 21, 9, 'E'},
        {"NomeEmpresaListagens", 30, 50, 'E'},
    };
    return layout;
}

// 9009 to 9012: the head (34 characters), and for 9009 and 9010 the text.
const QList<LayoutRegistoTCN::Campo> &layoutServico()
{
    static const QList<LayoutRegistoTCN::Campo> layout = {
        {"Emissor", 1, 10, 'E'}, {"Receptor", 11, 10, 'E'}, {"TipoTransaccao", 21, 4, '-'},
        {"Data", 25, 10, 'E'},   {"Texto", 35, 50, 'E'},
    };
    return layout;
}
// Counts the fields before Texto: 10 + 10 + 4 + 10 = 34 characters. It must change with the layout
// if a field is added ahead of Texto, or the head would end in the wrong place.
constexpr int kCamposCabecalhoServico = 4;

// The transaction code is neither a parameter nor part of the record, which is why 9002 and 9003
// can share this. The entity is tested before anything is assigned, so the early return leaves all
// three references as they came.
QString identificacao(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC, const QString &strTexto,
                      const QString &strCodigoEntidade, const QString &strCliFor)
{
    if (strCodigoEntidade.trimmed().isEmpty())
        return QString();
    // A client when the kind is "C" or none, a supplier when "F"; any other
    // kind has no receiver.
    strReceptor.clear();
    // The kind is compared as it stands, so "c" or a single blank matches neither branch and the
    // receiver stays cleared. An empty kind is looked up as an explicit "C". The result of the
    // lookup is not used: the receiver's text alone tells.
    if (strCliFor.isEmpty() || strCliFor == u"C")
        LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, QStringLiteral("C"));
    else if (strCliFor == u"F")
        LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    QVariantMap valores{
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("Contribuinte"),
         LeituraEmpresaTCN::PrimeiroValor_str(RegistosRedeTCN::kInstrucaoContribuinte, {})},
        {QStringLiteral("NomeEmpresaListagens"), Session::instance().strNomeEmpresaListagens},
    };
    // The free text starts at character 82: 79 of fixed fields, then the two of the line end.
    const QString registo = LayoutRegistoTCN::FormataLinha_str(layoutIdentificacao(), valores)
                            + LayoutRegistoTCN::kFimLinha + CampoRegistoTCN::TextoRegisto_str(strTexto);
    // Replaced last, so an exception while the record is built leaves the caller its own number.
    strNumeroDOC = RegistosRedeTCN::kNumeroRede;
    return registo;
}

// The four service records differ only in the code written at 21 to 24 and in textoEmCampo, which
// chooses between a text padded to its field and one that simply follows the head. The blank test
// comes before the receiver is replaced.
QString paraServico(const char *codigo, bool textoEmCampo, QString &strEmissor, QString &strReceptor,
                    const QString &strTexto)
{
    if (strEmissor.trimmed().isEmpty())
        return QString();
    strReceptor = kServico;
    // The map copies the values, so the receiver must already be "0000" here. The date format
    // always gives the ten characters its field holds, as in "2024-03-05".
    QVariantMap valores{
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("TipoTransaccao"), QString::fromLatin1(codigo)},
        {QStringLiteral("Data"), Clock::today().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Texto"), strTexto},
    };
    if (textoEmCampo)
        return LayoutRegistoTCN::FormataLinha_str(layoutServico(), valores);
    // The count stops the line before Texto, so the map's entry for it is not written. The text
    // follows at character 35 with no line end between, unlike in 9002 and 9003: "ABC" gives 34 +
    // 3 = 37 characters.
    return LayoutRegistoTCN::FormataLinha_str(layoutServico(), valores, kCamposCabecalhoServico)
           + CampoRegistoTCN::TextoRegisto_str(strTexto);
}

} // namespace

// strNumeroDOC is the requested code on the way in and the network's placeholder on the way out.
// The steps depend on that: the code goes into the record, then into the configuration, and only
// then is it overwritten.
QString RegistosRedeTCN::Ficheiro_9000_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC)
{
    strEmissor = kServico;
    strReceptor = kServico;
    const Session &sessao = Session::instance();
    QVariantMap valores{
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("Codigo"), strNumeroDOC},
        {QStringLiteral("Contribuinte"), LeituraEmpresaTCN::PrimeiroValor_str(kInstrucaoContribuinte, {})},
        {QStringLiteral("NomeEmpresaListagens"), sessao.strNomeEmpresaListagens},
        {QStringLiteral("NomeEmpresa"), sessao.strNomeEmpresa},
    };
    // Built before the UPDATE, so an exception here leaves the stored code untouched.
    const QString registo = LayoutRegistoTCN::FormataLinha_str(layoutPedidoCodigo(), valores);
    // The code is kept whole, whatever the record's field holds of it, and
    // stays when the record is not queued afterwards.
    Connection &principal = Orbo::connPrincipalAberta();
    // When the UPDATE fails the exception leaves strNumeroDOC holding the code, but sender and
    // receiver are already "0000".
    if (!principal.execute(kInstrucaoCodigoTMP, {strNumeroDOC}))
        throw DatabaseError(principal.lastError());
    strNumeroDOC = kNumeroRede;
    return registo;
}

QString RegistosRedeTCN::Ficheiro_9002_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                                           const QString &strTexto, const QString &strCodigoEntidade,
                                           const QString &strCliFor)
{
    return identificacao(strEmissor, strReceptor, strNumeroDOC, strTexto, strCodigoEntidade, strCliFor);
}

QString RegistosRedeTCN::Ficheiro_9003_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                                           const QString &strTexto, const QString &strCodigoEntidade,
                                           const QString &strCliFor)
{
    return identificacao(strEmissor, strReceptor, strNumeroDOC, strTexto, strCodigoEntidade, strCliFor);
}

// In 9009 and 9010 the text sits in its own field, so the record has a fixed length of 84.
QString RegistosRedeTCN::Ficheiro_9009_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return paraServico("9009", true, strEmissor, strReceptor, strTexto);
}

QString RegistosRedeTCN::Ficheiro_9010_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return paraServico("9010", true, strEmissor, strReceptor, strTexto);
}

// In 9011 and 9012 the length varies with the text, so a reader can rely only on the 34 characters
// of the head.
QString RegistosRedeTCN::Ficheiro_9011_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return paraServico("9011", false, strEmissor, strReceptor, strTexto);
}

QString RegistosRedeTCN::Ficheiro_9012_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return paraServico("9012", false, strEmissor, strReceptor, strTexto);
}

} // namespace wk
