/*
 * Builds the message records 1000 to 1006, 4900 and 5003 to 5008 as text. Each public method fixes
 * a record code and, except for 4900, passes through a helper that settles the receiver and then
 * corpoMensagem, which joins the prefix to a fixed-width body. The receiver must be settled before
 * the prefix is built, because the prefix carries it. Sender and receiver are passed by reference
 * all the way, and the caller gets them back as the prefix formatting left them. Nothing is sent
 * or stored here; the finished text is the return value.
 */
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"

#include <QVariantMap>

namespace wk {

namespace {

// The part of a message after the prefix: the entity's code (blank in 1000
// to 1006, the request's entity in 5003 to 5008), then either the free text
// and the type's description as one field ("1000", "1002", "1004", "5003",
// "5005", "5007") or the description and the free text in fields of their
// own ("1001", "1003", "1005", "1006", "5004", "5006", "5008").
const QList<TarvoComNet::Campo> &layoutJuntos()
{
    // The positions continue the record after the prefix: the code takes 45 to 54 and the text 55
    // to 254. Changing a width means moving every later start. The list is built on the first call
    // and kept, so the returned reference stays valid.
    static const QList<TarvoComNet::Campo> layout = {
        {"CodigoEntidade", 45, 10, 'E'},
        {"Texto", 55, 200, 'E'},
    };
    return layout;
}

const QList<TarvoComNet::Campo> &layoutSeparados()
{
    // The code takes 45 to 54, the description 55 to 154 and the text 155 to 354, which makes this
    // body 100 characters longer than the joined one.
    static const QList<TarvoComNet::Campo> layout = {
        {"CodigoEntidade", 45, 10, 'E'},
        {"Descricao", 55, 100, 'E'},
        {"Texto", 155, 200, 'E'},
    };
    return layout;
}

// Chooses both the layout and whether text and description are merged before formatting.
enum class Corpo { Juntos, Separados };

// The message of `codigo` to the receiver already set: the prefix, the
// entity's code (empty: blanks) and the body.
QString corpoMensagem(const char *codigo, Corpo corpo, QString &strEmissor, QString &strReceptor,
                      const QString &strTexto, const QString &strDescricao, const QString &strEntidadeCabecalho)
{
    // The prefix reads strReceptor as it stands now, so the three helpers below assign it before
    // they call this function.
    QString registo = TarvoComNet::PrefixoMensagem_str(strEmissor, strReceptor, QString::fromLatin1(codigo));
    // The keys must match the names in the layouts, since that is how each value finds its field.
    QVariantMap valores{{QStringLiteral("CodigoEntidade"), strEntidadeCabecalho}};
    if (corpo == Corpo::Juntos) {
        // The two are joined with no separator, the text first: "abc" and "Nota" give "abcNota".
        // They share one field of 200, so a text of 190 characters leaves 10 for the description.
        valores.insert(QStringLiteral("Texto"), strTexto + strDescricao);
        registo += TarvoComNet::FormataLinha_str(layoutJuntos(), valores);
    } else {
        // Each part has its own field here, so a long text takes no room from the description. The
        // layout, not the order of these inserts, puts the description first.
        valores.insert(QStringLiteral("Descricao"), strDescricao);
        valores.insert(QStringLiteral("Texto"), strTexto);
        registo += TarvoComNet::FormataLinha_str(layoutSeparados(), valores);
    }
    return registo;
}

// A message to the entity's exchange code, found by its kind (1000 to 1006).
QString mensagem(const char *codigo, Corpo corpo, QString &strEmissor, QString &strReceptor,
                 const QString &strTexto, const QString &strDescricao, const QString &strCodigoEntidade,
                 const QString &strCliFor)
{
    // Works through the strReceptor reference and so has to come before the body call. The kind
    // matters because it tells which sort of entity the code belongs to.
    TarvoComNet::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    // The entity's code has served to find the receiver and is not repeated in the body, hence the
    // empty string.
    return corpoMensagem(codigo, corpo, strEmissor, strReceptor, strTexto, strDescricao, QString());
}

// A message to the head office (5003, 5005, 5007).
QString mensagemSede(const char *codigo, QString &strEmissor, QString &strReceptor, const QString &strTexto,
                     const QString &strDescricao, const QString &strCodigoEntidade)
{
    // Replaces whatever receiver the caller passed in, and the caller sees the head office's code
    // afterwards.
    strReceptor = TarvoComNet::CodigoSede_str();
    // The receiver no longer tells which entity the message concerns, so the entity's code goes
    // into the body.
    return corpoMensagem(codigo, Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

// A message to the exchange code the caller gives (5004, 5006, 5008).
QString mensagemParceiro(const char *codigo, QString &strEmissor, QString &strReceptor, const QString &strTexto,
                         const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                         const QString &strCodigoEntidade)
{
    // No lookup takes place: the given exchange code becomes the receiver directly, while
    // strCodigoEntidade goes only into the body.
    strReceptor = strCodigoEntidade_TCN;
    return corpoMensagem(codigo, Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao,
                         strCodigoEntidade);
}

} // namespace

// Lays out the opening that these messages share with 5022 and the list records 0005 and 0006, so
// a change here alters all of them. It adds no line end; callers that need one append it.
QString TarvoComNet::PrefixoMensagem_str(QString &strEmissor, QString &strReceptor, const QString &strTipoTransaccao)
{
    // The call below requires these three variables, but only the date it returns is used.
    QString dia, mes, ano;
    QVariantMap valores = {
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("Data"), Orbo::Data_Defeito_edat(dia, mes, ano)},
        {QStringLiteral("TipoTransaccao"), strTipoTransaccao},
    };
    const QString prefixo = FormataLinha_str(LayoutPrefixoMensagem(), valores);
    // Formatting works on the values in the map, so both codes are read back to give the caller
    // exactly what the record carries. Dropping this would leave the caller with the codes as
    // first passed in.
    strEmissor = valores.value(QStringLiteral("Emissor")).toString();
    strReceptor = valores.value(QStringLiteral("Receptor")).toString();
    return prefixo;
}

// Unlike the other messages here, the text sits in no fixed field: after the prefix come one
// space, a line end and then the whole text, so the limit of 200 does not apply.
QString TarvoComNet::Ficheiro_4900_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strCodigoEntidade, const QString &strCliFor)
{
    ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    // The free text travels as it is, line breaks kept, each character the
    // record's code page lacks one "?".
    return PrefixoMensagem_str(strEmissor, strReceptor, QStringLiteral("4900")) + u' ' + kFimLinha
           + TextoRegisto_str(strTexto);
}

// Text and description are both strings and the text comes first. Swapping them would compile and
// reverse their order in the joined field.
QString TarvoComNet::Ficheiro_1000_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1000", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Same receiver lookup as 1000, but description and text keep separate fields.
QString TarvoComNet::Ficheiro_1001_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1001", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Joined body, so text and description together have 200 characters.
QString TarvoComNet::Ficheiro_1002_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1002", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Separate body, with 100 characters for the description and 200 for the text.
QString TarvoComNet::Ficheiro_1003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1003", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Joined body, laid out as in 1000 and 1002.
QString TarvoComNet::Ficheiro_1004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1004", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Separate body, laid out as in 1001 and 1003.
QString TarvoComNet::Ficheiro_1005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1005", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Breaks the pattern of the codes before it: although even, it uses the separate body, so the
// layout cannot be derived from the code's parity.
QString TarvoComNet::Ficheiro_1006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1006", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

// Takes no entity kind, because the receiver is the head office and no entity is looked up.
QString TarvoComNet::Ficheiro_5003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade)
{
    return mensagemSede("5003", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

// Differs from 5003 only in the record code.
QString TarvoComNet::Ficheiro_5005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade)
{
    return mensagemSede("5005", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

// Follows the same path as 5003 and 5005, with a joined body and the entity's code in it.
QString TarvoComNet::Ficheiro_5007_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade)
{
    return mensagemSede("5007", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade);
}

// The exchange code comes before the entity's own code. Both are strings, so swapping them would
// compile but send the message to the wrong code.
QString TarvoComNet::Ficheiro_5004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                       const QString &strCodigoEntidade)
{
    return mensagemParceiro("5004", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade_TCN,
                            strCodigoEntidade);
}

// Same argument order and separate body as 5004.
QString TarvoComNet::Ficheiro_5006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                       const QString &strCodigoEntidade)
{
    return mensagemParceiro("5006", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade_TCN,
                            strCodigoEntidade);
}

// As in 5004 and 5006, the caller supplies both the receiver's exchange code and the entity shown
// in the body.
QString TarvoComNet::Ficheiro_5008_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                       const QString &strCodigoEntidade)
{
    return mensagemParceiro("5008", strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade_TCN,
                            strCodigoEntidade);
}

} // namespace wk
