// The builder of each transaction code, the one table the queue writer calls
// them through.
#include "exchange/ConstrutoresTCN.h"

#include "exchange/RegistosDocumentosTCN.h"
#include "exchange/RegistosEncomendasTCN.h"
#include "exchange/RegistosListasTCN.h"
#include "exchange/RegistosMensagensTCN.h"
#include "exchange/RegistosRedeTCN.h"
#include "exchange/TarvoComNet.h"

namespace wk {

namespace {

using Construtor = ConstrutoresTCN::Construtor;
using Dados = FilaTCN::DadosFicheiro;

// The tests' builders, kept apart from the constant table so that removing one brings the table's
// own builder back. The static is created at the first call, and the reference gives every caller
// the same hash.
QHash<QString, Construtor> &construtoresTeste()
{
    static QHash<QString, Construtor> construtores;
    return construtores;
}

// The builders by the arguments they take (the writer's table of builders).
// A stored document's or order's record, on the detail line of the writer's
// instance, or without detail lines.
using Documento = QString (*)(LinhaDetalheTCN &, QString &, QString &, const QString &, QString &, const QString &);
using DocumentoSemLinhas = QString (*)(QString &, QString &, const QString &, QString &, const QString &);
using Mensagem = QString (*)(QString &, QString &, const QString &, const QString &, const QString &, const QString &);
using Lista = QString (*)(QString &, QString &, const QString &, const QString &, const QList<QStringList> &);

// Messages for the head office (5003, 5005, 5007) or for the exchange code
// the caller gives (5004, 5006, 5008).
using MensagemSede = QString (*)(QString &, QString &, const QString &, const QString &, const QString &);
using MensagemParceiro = QString (*)(QString &, QString &, const QString &, const QString &, const QString &,
                                     const QString &);
// Identification to a partner (9002, 9003).
using Identificacao = QString (*)(QString &, QString &, QString &, const QString &, const QString &, const QString &);
// A text alone: the time-stamped records (5014, 5016, 5019, 5020, 5025) and the
// texts to the service (9009 to 9012).
using Texto = QString (*)(QString &, QString &, const QString &);

// Adapts a document builder to the common signature. The lambda holds the function pointer by
// value, so it stays valid after this call returns. The writer's instance is passed on as the
// detail line, and sender, receiver and document number go by non-const reference, so a builder
// can change them in the request itself.
Construtor documento(Documento f)
{
    return [f](TarvoComNet &t, Dados &d) {
        return f(t, d.strEmissor, d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc);
    };
}

// The overload for builders without detail lines, which ignores the writer's instance. The table
// calls documento for both kinds, and the compiler picks the overload from the builder's
// signature.
Construtor documento(DocumentoSemLinhas f)
{
    return [f](TarvoComNet &, Dados &d) {
        return f(d.strEmissor, d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc);
    };
}

// The last four arguments are all constant strings, so the compiler would accept them in a wrong
// order; text, description, entity code and strCliFor must stay in the order the builders declare.
Construtor mensagem(Mensagem f)
{
    return [f](TarvoComNet &, Dados &d) {
        return f(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor);
    };
}

// Hands over the request's rows in d.lista with the entity they concern; no document number or
// text is passed.
Construtor lista(Lista f)
{
    return [f](TarvoComNet &, Dados &d) {
        return f(d.strEmissor, d.strReceptor, d.strCodigoEntidade, d.strCliFor, d.lista);
    };
}

// Passes no exchange code: the builder gets the texts and strCodigoEntidade alone, besides sender
// and receiver.
Construtor mensagemSede(MensagemSede f)
{
    return [f](TarvoComNet &, Dados &d) {
        return f(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade);
    };
}

// Passes two codes of the same type, the exchange code before strCodigoEntidade. Swapping them
// would still compile and give the builder the wrong one in each place.
Construtor mensagemParceiro(MensagemParceiro f)
{
    return [f](TarvoComNet &, Dados &d) {
        return f(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade_TCN, d.strCodigoEntidade);
    };
}

// The document number goes by non-const reference, so what the builder writes there stays in the
// request after the call. The text follows it, then the entity code and strCliFor.
Construtor identificacao(Identificacao f)
{
    return [f](TarvoComNet &, Dados &d) {
        return f(d.strEmissor, d.strReceptor, d.strNumeroDOC, d.strTexto, d.strCodigoEntidade, d.strCliFor);
    };
}

// Of the request's contents only strTexto reaches the builder; a document number or entity code
// set there has no effect on these codes.
Construtor texto(Texto f)
{
    return [f](TarvoComNet &, Dados &d) { return f(d.strEmissor, d.strReceptor, d.strTexto); };
}

} // namespace

// Builds the table at the first call and returns the same constant hash afterwards, so a caller
// may keep the reference. A new code needs an entry here, through the adapter that matches its
// builder's signature or a lambda of its own.
const QHash<QString, Construtor> &ConstrutoresTCN::Construtores()
{
    using Doc = RegistosDocumentosTCN;
    using Enc = RegistosEncomendasTCN;
    using Lis = RegistosListasTCN;
    using Msg = RegistosMensagensTCN;
    using Rede = RegistosRedeTCN;
    // The keys are texts, so the leading zeros count: "0001" is found and "1" is not. A code
    // listed twice would compile, and the later entry would silently replace the earlier one.
    static const QHash<QString, Construtor> construtores{
        {QStringLiteral("0001"), documento(&Enc::Ficheiro_0001_str)},
        {QStringLiteral("0002"), documento(&Doc::Ficheiro_0002_str)},
        {QStringLiteral("0003"), documento(&Enc::Ficheiro_0003_str)},
        {QStringLiteral("0004"), documento(&Doc::Ficheiro_0004_str)},
        {QStringLiteral("0005"), lista(&Lis::Ficheiro_0005_str)},
        {QStringLiteral("0006"), lista(&Lis::Ficheiro_0006_str)},
        {QStringLiteral("0011"), documento(&Enc::Ficheiro_0011_str)},
        {QStringLiteral("1000"), mensagem(&Msg::Ficheiro_1000_str)},
        {QStringLiteral("1001"), mensagem(&Msg::Ficheiro_1001_str)},
        {QStringLiteral("1002"), mensagem(&Msg::Ficheiro_1002_str)},
        {QStringLiteral("1003"), mensagem(&Msg::Ficheiro_1003_str)},
        {QStringLiteral("1004"), mensagem(&Msg::Ficheiro_1004_str)},
        {QStringLiteral("1005"), mensagem(&Msg::Ficheiro_1005_str)},
        {QStringLiteral("1006"), mensagem(&Msg::Ficheiro_1006_str)},
        {QStringLiteral("4900"),
         [](TarvoComNet &, Dados &d) {
             // Written out because this builder takes no description, which the mensagem adapter
             // would pass.
             return Msg::Ficheiro_4900_str(d.strEmissor, d.strReceptor, d.strTexto, d.strCodigoEntidade, d.strCliFor);
         }},
        {QStringLiteral("5000"),
         [](TarvoComNet &t, Dados &d) {
             // Like a document with detail lines, but with the request's blnModuloVendedores as an
             // extra last argument, so the documento adapter does not fit.
             return Enc::Ficheiro_5000_str(t, d.strEmissor, d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc,
                                           d.blnModuloVendedores);
         }},
        {QStringLiteral("5001"), documento(&Doc::Ficheiro_5001_str)},
        {QStringLiteral("5002"), documento(&Doc::Ficheiro_5002_str)},
        {QStringLiteral("5003"), mensagemSede(&Msg::Ficheiro_5003_str)},
        {QStringLiteral("5004"), mensagemParceiro(&Msg::Ficheiro_5004_str)},
        {QStringLiteral("5005"), mensagemSede(&Msg::Ficheiro_5005_str)},
        {QStringLiteral("5006"), mensagemParceiro(&Msg::Ficheiro_5006_str)},
        {QStringLiteral("5007"), mensagemSede(&Msg::Ficheiro_5007_str)},
        {QStringLiteral("5008"), mensagemParceiro(&Msg::Ficheiro_5008_str)},
        {QStringLiteral("5009"),
         [](TarvoComNet &, Dados &d) {
             // Takes the rows but no strCliFor, unlike the builders behind lista.
             return Lis::Ficheiro_5009_str(d.strEmissor, d.strReceptor, d.strCodigoEntidade, d.lista);
         }},
        {QStringLiteral("5010"),
         [](TarvoComNet &, Dados &d) {
             // As 5009, with the exchange code placed before the entity code.
             return Lis::Ficheiro_5010_str(d.strEmissor, d.strReceptor, d.strCodigoEntidade_TCN, d.strCodigoEntidade,
                                           d.lista);
         }},
        {QStringLiteral("5014"), texto(&Msg::Ficheiro_5014_str)},
        {QStringLiteral("5016"), texto(&Msg::Ficheiro_5016_str)},
        {QStringLiteral("5019"), texto(&Msg::Ficheiro_5019_str)},
        {QStringLiteral("5020"), texto(&Msg::Ficheiro_5020_str)},
        // 5022 goes to a client: the writer looks the receiver up in
        // Clientes whatever kind the request names.
        {QStringLiteral("5022"),
         [](TarvoComNet &, Dados &d) {
             return Msg::Ficheiro_5022_str(d.strEmissor, d.strReceptor, d.strTexto, d.strCodigoEntidade,
                                           QStringLiteral("C"));
         }},
        {QStringLiteral("5025"), texto(&Msg::Ficheiro_5025_str)},
        {QStringLiteral("9000"),
         [](TarvoComNet &, Dados &d) { return Rede::Ficheiro_9000_str(d.strEmissor, d.strReceptor, d.strNumeroDOC); }},
        {QStringLiteral("9002"), identificacao(&Rede::Ficheiro_9002_str)},
        {QStringLiteral("9003"), identificacao(&Rede::Ficheiro_9003_str)},
        {QStringLiteral("9009"), texto(&Rede::Ficheiro_9009_str)},
        {QStringLiteral("9010"), texto(&Rede::Ficheiro_9010_str)},
        {QStringLiteral("9011"), texto(&Rede::Ficheiro_9011_str)},
        {QStringLiteral("9012"), texto(&Rede::Ficheiro_9012_str)},
    };
    return construtores;
}

// A test's builder hides the table's for the same code. The caller has to check the result before
// calling it, because calling an empty std::function throws std::bad_function_call.
Construtor ConstrutoresTCN::ConstrutorDe(const QString &codigo)
{
    // Both calls return the same static hash, so the two iterators can be compared.
    if (const auto teste = construtoresTeste().constFind(codigo); teste != construtoresTeste().cend())
        return teste.value();
    // For an unknown code value() gives a default-constructed function, which is the empty one.
    return Construtores().value(codigo);
}

// The override lasts until it is removed or replaced, so a test that sets one has to clear it with
// an empty function or later lookups still find it.
void ConstrutoresTCN::setConstrutorTeste(const QString &codigo, Construtor construtor)
{
    // Empty functions are not stored, so a hit among the tests' builders can be called. Inserting
    // again for the same code replaces the earlier builder.
    if (construtor)
        construtoresTeste().insert(codigo, std::move(construtor));
    else
        construtoresTeste().remove(codigo);
}

} // namespace wk
