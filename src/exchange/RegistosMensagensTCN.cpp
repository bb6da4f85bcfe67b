// The message and text records: messages to an entity, to the head office
// or to a partner, the time-stamped records (5014, 5016, 5019, 5020, 5025)
// and the text to a client (5022).
#include "exchange/RegistosMensagensTCN.h"

#include "common/Clock.h"
#include "data/Orbo.h"
#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/LeituraEmpresaTCN.h"

#include <QVariantMap>

namespace wk {

namespace {

// The part of a message after the prefix: the entity's code (blank in 1000
// to 1006, the request's entity in 5003 to 5008), then either the free text
// and the type's description as one field ("1000", "1002", "1004", "5003",
// "5005", "5007") or the description and the free text in fields of their
// own ("1001", "1003", "1005", "1006", "5004", "5006", "5008").
const QList<LayoutRegistoTCN::Campo> &layoutJuntos()
{
    // Starts count from 1 over the whole record, not over this part: the prefix fills 1 to 44, the
    // entity's code 45 to 54 and the text 55 to 254. A change in the prefix's length shifts both.
    // The list is built at the first call and lives until the program ends, so the reference
    // returned stays valid.
    static const QList<LayoutRegistoTCN::Campo> layout = {
        {"CodigoEntidade", 45, 10, 'E'},
        {"Texto", 55, 200, 'E'},
    };
    return layout;
}

const QList<LayoutRegistoTCN::Campo> &layoutSeparados()
{
    // The first field is the same as in the joined layout, so the body starts at 55 in both. The
    // description then takes 55 to 154 and the text 155 to 354, a full 200 characters that a long
    // description cannot reduce.
    static const QList<LayoutRegistoTCN::Campo> layout = {
        {"CodigoEntidade", 45, 10, 'E'},
        {"Descricao", 55, 100, 'E'},
        {"Texto", 155, 200, 'E'},
    };
    return layout;
}

// Chooses the layout in corpoMensagem, and with it the record's length: 44 + 10 + 200 = 254
// characters for Juntos, 44 + 10 + 100 + 200 = 354 for Separados.
enum class Corpo { Juntos, Separados };

// The message of `codigo` to the receiver already set: the prefix, the
// entity's code (empty: blanks) and the body.
QString corpoMensagem(const char *codigo, Corpo corpo, QString &strEmissor, QString &strReceptor,
                      const QString &strTexto, const QString &strDescricao, const QString &strEntidadeCabecalho)
{
    // The prefix comes first because it also rewrites strEmissor and strReceptor as their fields
    // hold them; the callers of this function get those forms back. The receiver must be final by
    // now, since a later change would not reach the record.
    QString registo = RegistosMensagensTCN::PrefixoMensagem_str(strEmissor, strReceptor, QString::fromLatin1(codigo));
    // The keys are matched to the layout's field names, so a renamed field must be renamed here
    // too: a field without a value is laid out empty. An empty entity code still takes its 10
    // positions, which keeps the body at 55.
    QVariantMap valores{{QStringLiteral("CodigoEntidade"), strEntidadeCabecalho}};
    if (corpo == Corpo::Juntos) {
        // The two are joined with nothing between them: "Stock" and "Notice" give "StockNotice".
        // They share the 200 characters and the text goes first, so a text of 195 leaves room for
        // only the first 5 characters of the description.
        valores.insert(QStringLiteral("Texto"), strTexto + strDescricao);
        registo += LayoutRegistoTCN::FormataLinha_str(layoutJuntos(), valores);
    } else {
        // The order of the two inserts does not matter: the layout puts the description before the
        // text, the reverse of the joined body.
        valores.insert(QStringLiteral("Descricao"), strDescricao);
        valores.insert(QStringLiteral("Texto"), strTexto);
        registo += LayoutRegistoTCN::FormataLinha_str(layoutSeparados(), valores);
    }
    return registo;
}

// A message to the entity's exchange code, found by its kind (1000 to 1006).
QString mensagem(const char *codigo, Corpo corpo, QString &strEmissor, QString &strReceptor,
                 const QString &strTexto, const QString &strDescricao, const QString &strCodigoEntidade,
                 const QString &strCliFor)
{
    // This runs before the body is composed because the prefix copies the receiver. Its result is
    // not tested here, unlike in 5022: when it returns false, the receiver goes into the record as
    // the call left it.
    LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    // The entity's code serves only to find the receiver; the empty string passed here leaves
    // positions 45 to 54 blank.
    return corpoMensagem(codigo, corpo, strEmissor, strReceptor, strTexto, strDescricao, QString());
}

// A message to the head office (5003, 5005, 5007).
QString mensagemSede(const char *codigo, QString &strEmissor, QString &strReceptor, const QString &strTexto,
                     const QString &strDescricao, const QString &strCodigoEntidade)
{
    // Whatever receiver the caller passed is replaced, with no lookup by entity. The entity's code
    // goes into the head line instead, where it tells the head office whom the message concerns.
    strReceptor = LeituraEmpresaTCN::CodigoSede_str();
    return corpoMensagem(codigo, Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

// A message to the exchange code the caller gives (5004, 5006, 5008).
QString mensagemParceiro(const char *codigo, QString &strEmissor, QString &strReceptor, const QString &strTexto,
                         const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                         const QString &strCodigoEntidade)
{
    // The copy is then formatted by the prefix, so the caller gets the receiver back trimmed and
    // cut to 10 characters, while strCodigoEntidade_TCN itself keeps its full value.
    strReceptor = strCodigoEntidade_TCN;
    return corpoMensagem(codigo, Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao,
                         strCodigoEntidade);
}

enum class CorpoHora {
    Campo,  // the text in a field of 50 on the same line
    Inteiro // CR LF and the text whole
};

// Added to the 44 characters of the time-stamped prefix, this gives the 94 of the Campo records. A
// text of 60 characters loses its last 10.
constexpr int kLarguraTexto = 50;

// The time-stamped record of `codigo` from one reading of the clock: the
// date and the time are of the same moment, even across midnight. The
// sender and the receiver are laid out from copies, so the caller's stay as
// they came.
QString registoComHora(const char *codigo, CorpoHora corpo, const QString &strEmissor, const QString &strReceptor,
                       const QString &strTexto)
{
    // Tested before the clock is read or anything is laid out, so a blank sender costs nothing and
    // the caller sees an empty string. Only the sender is tested here, not the receiver or the
    // text.
    if (strEmissor.trimmed().isEmpty())
        return QString();
    const QDateTime agora = Clock::now();
    // In Qt's formats "MM" is the month and "mm" the minutes, so their case matters. The date
    // takes 10 characters, year first, unlike the day-first date of the message prefix, and the
    // time takes 8 on a 24-hour clock. The widths add up to the prefix: 10 + 10 + 4 + 10 + 2
    // spaces + 8 = 44.
    QVariantMap valores = {
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("TipoTransaccao"), QString::fromLatin1(codigo)},
        {QStringLiteral("Data"), agora.date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HH:mm:ss"))},
    };
    QString registo = LayoutRegistoTCN::FormataLinha_str(LayoutRegistoTCN::LayoutPrefixoHora(), valores);
    // The field is appended straight to the prefix, so the record stays on one line. The other
    // branch puts the CR LF before the text, which then starts a line of its own and has no width
    // to be cut to.
    if (corpo == CorpoHora::Campo)
        CampoRegistoTCN::AcrescentaCampo(registo, strTexto, kLarguraTexto, u'E');
    else
        registo += LayoutRegistoTCN::kFimLinha + CampoRegistoTCN::TextoRegisto_str(strTexto);
    return registo;
}

} // namespace

// Shared by the messages here and by the list records, which append their own part straight after
// it: the entity's code, a space or a line end. The widths are 10 + 10 + 10 + 4 + 10 = 44, and the
// layouts that start at 45 rely on that sum.
QString RegistosMensagensTCN::PrefixoMensagem_str(QString &strEmissor, QString &strReceptor,
                                                  const QString &strTipoTransaccao)
{
    // Needed only as arguments of the date call; the record takes the date from its return value,
    // and these three are not read afterwards.
    QString dia, mes, ano;
    QVariantMap valores = {
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("Data"), Orbo::Data_Defeito_edat(dia, mes, ano)},
        {QStringLiteral("TipoTransaccao"), strTipoTransaccao},
    };
    const QString prefixo = LayoutRegistoTCN::FormataLinha_str(LayoutRegistoTCN::LayoutPrefixoMensagem(), valores);
    // FormataLinha_str leaves the formatted values in the map, so this must follow it. A sender
    // "ABCDEFGHIJKL" comes back as "ABCDEFGHIJ", the same characters the record carries. Without
    // these two lines the caller would keep a sender and receiver that differ from those in the
    // record.
    strEmissor = valores.value(QStringLiteral("Emissor")).toString();
    strReceptor = valores.value(QStringLiteral("Receptor")).toString();
    return prefixo;
}

// Carries neither the entity's code nor a description: the first line is the prefix and a space,
// 45 characters, and the text below it has no field width, so its length is not limited here.
QString RegistosMensagensTCN::Ficheiro_4900_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strCodigoEntidade, const QString &strCliFor)
{
    // Kept as a statement of its own ahead of the return, because the prefix reads strReceptor and
    // then rewrites it.
    LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    // The free text travels as it is, line breaks kept, each character the
    // record's code page lacks one "?".
    return PrefixoMensagem_str(strEmissor, strReceptor, QStringLiteral("4900")) + u' ' + LayoutRegistoTCN::kFimLinha
           + CampoRegistoTCN::TextoRegisto_str(strTexto);
}

QString RegistosMensagensTCN::Ficheiro_1000_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1000", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString RegistosMensagensTCN::Ficheiro_1001_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1001", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString RegistosMensagensTCN::Ficheiro_1002_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1002", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString RegistosMensagensTCN::Ficheiro_1003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1003", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString RegistosMensagensTCN::Ficheiro_1004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1004", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString RegistosMensagensTCN::Ficheiro_1005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1005", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Laid out like 1005 although its number is even: the joined body stops at 1004, so the layout
// cannot be worked out from whether the code is odd or even.
QString RegistosMensagensTCN::Ficheiro_1006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade,
                                                const QString &strCliFor)
{
    return mensagem("1006", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// The 5003 to 5008 codes alternate: the odd ones go to the head office with the joined body, the
// even ones to the partner with separate fields.
QString RegistosMensagensTCN::Ficheiro_5003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade)
{
    return mensagemSede("5003", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

QString RegistosMensagensTCN::Ficheiro_5005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade)
{
    return mensagemSede("5005", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

QString RegistosMensagensTCN::Ficheiro_5007_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade)
{
    return mensagemSede("5007", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

// The two codes at the end are easily swapped, and the compiler would accept it:
// strCodigoEntidade_TCN becomes the receiver in the prefix, strCodigoEntidade goes into the head
// line at 45.
QString RegistosMensagensTCN::Ficheiro_5004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                                const QString &strCodigoEntidade)
{
    return mensagemParceiro("5004", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade_TCN,
                            strCodigoEntidade);
}

QString RegistosMensagensTCN::Ficheiro_5006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                                const QString &strCodigoEntidade)
{
    return mensagemParceiro("5006", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade_TCN,
                            strCodigoEntidade);
}

QString RegistosMensagensTCN::Ficheiro_5008_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                                const QString &strCodigoEntidade)
{
    return mensagemParceiro("5008", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade_TCN,
                            strCodigoEntidade);
}

// The parameters are references like those of the other records, but registoComHora takes them as
// const, so nothing is written back. The receiver must be set before the call, as there is no
// lookup here.
QString RegistosMensagensTCN::Ficheiro_5014_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5014", CorpoHora::Campo, strEmissor, strReceptor, strTexto);
}

QString RegistosMensagensTCN::Ficheiro_5016_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5016", CorpoHora::Campo, strEmissor, strReceptor, strTexto);
}

QString RegistosMensagensTCN::Ficheiro_5025_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5025", CorpoHora::Campo, strEmissor, strReceptor, strTexto);
}

// Suits a text of several lines or more than 50 characters, which 5014, 5016 and 5025 would
// flatten and cut.
QString RegistosMensagensTCN::Ficheiro_5019_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5019", CorpoHora::Inteiro, strEmissor, strReceptor, strTexto);
}

QString RegistosMensagensTCN::Ficheiro_5020_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5020", CorpoHora::Inteiro, strEmissor, strReceptor, strTexto);
}

QString RegistosMensagensTCN::Ficheiro_5022_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                                const QString &strCodigoEntidade, const QString &strCliFor)
{
    // When the lookup returns false the receiver is emptied, so one left over from an earlier
    // record cannot end up in this one. The record is still written, with 10 blanks in the
    // receiver's field, and the caller can tell by the empty strReceptor.
    if (!LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor))
        strReceptor.clear();
    // The text travels as it is, line breaks kept, each character the
    // record's code page lacks one "?".
    return PrefixoMensagem_str(strEmissor, strReceptor, QStringLiteral("5022")) + u' ' + LayoutRegistoTCN::kFimLinha
           + CampoRegistoTCN::TextoRegisto_str(strTexto);
}

} // namespace wk
