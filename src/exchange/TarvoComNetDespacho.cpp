// The builder of each transaction code, the one table the queue writer calls
// them through.
#include "exchange/TarvoComNet.h"

namespace wk {

namespace {

// Replacement builders by transaction code, which ConstrutorDe looks through before the fixed
// table. Being local to this file, the hash changes only through setConstrutorTeste.
QHash<QString, TarvoComNet::Construtor> &construtoresTeste()
{
    // Created on the first call and returned by reference, so an insertion made through one call
    // is seen by the next.
    static QHash<QString, TarvoComNet::Construtor> construtores;
    return construtores;
}

// The builders by the arguments they take (the writer's table of builders).
using Documento = QString (TarvoComNet::*)(QString &, QString &, const QString &, QString &, const QString &);
using Mensagem = QString (TarvoComNet::*)(QString &, QString &, const QString &, const QString &, const QString &,
                                          const QString &);
using Lista = QString (TarvoComNet::*)(QString &, QString &, const QString &, const QString &,
                                       const QList<QStringList> &);

// Messages and lists for the head office (5003, 5005, 5007, 5009) or for the
// exchange code the caller gives (5004, 5006, 5008, 5010).
using MensagemSede = QString (TarvoComNet::*)(QString &, QString &, const QString &, const QString &,
                                              const QString &);
using MensagemParceiro = QString (TarvoComNet::*)(QString &, QString &, const QString &, const QString &,
                                                  const QString &, const QString &);
// Identification to a partner (9002, 9003).
using Identificacao = QString (TarvoComNet::*)(QString &, QString &, QString &, const QString &, const QString &,
                                               const QString &);
// A text alone: the time-stamped records (5014, 5016, 5019, 5020, 5025) and the
// texts to the service (9009 to 9012).
using Texto = QString (TarvoComNet::*)(QString &, QString &, const QString &);

// Turns a document builder into the common Construtor form. Sender, receiver and document number
// are bound by reference to the fields of d, so what the builder writes there is what the caller
// finds in d afterwards; 0002, for one, sets the receiver that way.
TarvoComNet::Construtor documento(Documento f)
{
    // The member pointer is captured by value because the lambda outlives this call: it is kept in
    // the static table.
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc);
    };
}

// Text, description, entity code and kind are all constant strings, so a swapped pair would still
// compile. Mensagem and MensagemParceiro are also the same type: a 5004 builder passed here would
// be accepted, but would get the entity code where mensagemParceiro gives the exchange code.
TarvoComNet::Construtor mensagem(Mensagem f)
{
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade, d.strCliFor);
    };
}

// The rows of d.lista go last, after the entity code and its kind. Text and document fields of the
// request are not passed on.
TarvoComNet::Construtor lista(Lista f)
{
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strCodigoEntidade, d.strCliFor, d.lista);
    };
}

// One argument shorter than mensagem: the entity's kind in d.strCliFor is not handed over.
TarvoComNet::Construtor mensagemSede(MensagemSede f)
{
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade);
    };
}

// The partner's exchange code comes before the entity code, and the order is not checked by the
// compiler since both are strings.
TarvoComNet::Construtor mensagemParceiro(MensagemParceiro f)
{
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strTexto, d.strDescricao, d.strCodigoEntidade_TCN,
                      d.strCodigoEntidade);
    };
}

// The document number is a writable reference here, unlike the text, entity code and kind after
// it, so the builder can hand a number back through d.
TarvoComNet::Construtor identificacao(Identificacao f)
{
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strNumeroDOC, d.strTexto, d.strCodigoEntidade, d.strCliFor);
    };
}

// Only the text goes in besides sender and receiver; entity, document and list fields of the
// request have no effect on these codes.
TarvoComNet::Construtor texto(Texto f)
{
    return [f](TarvoComNet &t, TarvoComNet::DadosFicheiro &d) {
        return (t.*f)(d.strEmissor, d.strReceptor, d.strTexto);
    };
}

} // namespace

// The fixed table alone, without the replacements; a lookup that must respect them goes through
// ConstrutorDe.
const QHash<QString, TarvoComNet::Construtor> &TarvoComNet::Construtores()
{
    using T = TarvoComNet;
    // Filled once, on the first call, and constant from then on. The keys are texts, so leading
    // zeros count: "0001" is found, "1" is not.
    static const QHash<QString, Construtor> construtores{
        {QStringLiteral("0001"), documento(&T::Ficheiro_0001_str)},
        {QStringLiteral("0002"), documento(&T::Ficheiro_0002_str)},
        {QStringLiteral("0003"), documento(&T::Ficheiro_0003_str)},
        {QStringLiteral("0004"), documento(&T::Ficheiro_0004_str)},
        {QStringLiteral("0005"), lista(&T::Ficheiro_0005_str)},
        {QStringLiteral("0006"), lista(&T::Ficheiro_0006_str)},
        {QStringLiteral("0011"), documento(&T::Ficheiro_0011_str)},
        {QStringLiteral("1000"), mensagem(&T::Ficheiro_1000_str)},
        {QStringLiteral("1001"), mensagem(&T::Ficheiro_1001_str)},
        {QStringLiteral("1002"), mensagem(&T::Ficheiro_1002_str)},
        {QStringLiteral("1003"), mensagem(&T::Ficheiro_1003_str)},
        {QStringLiteral("1004"), mensagem(&T::Ficheiro_1004_str)},
        {QStringLiteral("1005"), mensagem(&T::Ficheiro_1005_str)},
        {QStringLiteral("1006"), mensagem(&T::Ficheiro_1006_str)},
        {QStringLiteral("4900"),
         [](T &t, DadosFicheiro &d) {
             // Takes a text but no description, so mensagem does not fit its arguments.
             return t.Ficheiro_4900_str(d.strEmissor, d.strReceptor, d.strTexto, d.strCodigoEntidade, d.strCliFor);
         }},
        {QStringLiteral("5000"),
         [](T &t, DadosFicheiro &d) {
             // The extra flag chooses between the company's own client orders and those of the
             // salesmen. Type and year are passed along, though the builder leaves both unnamed
             // and finds the order by number.
             return t.Ficheiro_5000_str(d.strEmissor, d.strReceptor, d.strTipoDOC, d.strNumeroDOC, d.strAnoDoc,
                                        d.blnModuloVendedores);
         }},
        {QStringLiteral("5001"), documento(&T::Ficheiro_5001_str)},
        {QStringLiteral("5002"), documento(&T::Ficheiro_5002_str)},
        {QStringLiteral("5003"), mensagemSede(&T::Ficheiro_5003_str)},
        {QStringLiteral("5004"), mensagemParceiro(&T::Ficheiro_5004_str)},
        {QStringLiteral("5005"), mensagemSede(&T::Ficheiro_5005_str)},
        {QStringLiteral("5006"), mensagemParceiro(&T::Ficheiro_5006_str)},
        {QStringLiteral("5007"), mensagemSede(&T::Ficheiro_5007_str)},
        {QStringLiteral("5008"), mensagemParceiro(&T::Ficheiro_5008_str)},
        {QStringLiteral("5009"),
         [](T &t, DadosFicheiro &d) {
             // Like the lista builders but without the entity's kind, hence its own lambda.
             return t.Ficheiro_5009_str(d.strEmissor, d.strReceptor, d.strCodigoEntidade, d.lista);
         }},
        {QStringLiteral("5010"),
         [](T &t, DadosFicheiro &d) {
             // Same order as in mensagemParceiro: exchange code first, then entity code, with the
             // list in place of the texts.
             return t.Ficheiro_5010_str(d.strEmissor, d.strReceptor, d.strCodigoEntidade_TCN, d.strCodigoEntidade,
                                        d.lista);
         }},
        {QStringLiteral("5014"), texto(&T::Ficheiro_5014_str)},
        {QStringLiteral("5016"), texto(&T::Ficheiro_5016_str)},
        {QStringLiteral("5019"), texto(&T::Ficheiro_5019_str)},
        {QStringLiteral("5020"), texto(&T::Ficheiro_5020_str)},
        // 5022 goes to a client: the writer looks the receiver up in
        // Clientes whatever kind the request names.
        {QStringLiteral("5022"),
         [](T &t, DadosFicheiro &d) {
             return t.Ficheiro_5022_str(d.strEmissor, d.strReceptor, d.strTexto, d.strCodigoEntidade,
                                        QStringLiteral("C"));
         }},
        {QStringLiteral("5025"), texto(&T::Ficheiro_5025_str)},
        {QStringLiteral("9000"),
         [](T &t, DadosFicheiro &d) { return t.Ficheiro_9000_str(d.strEmissor, d.strReceptor, d.strNumeroDOC); }},
        {QStringLiteral("9002"), identificacao(&T::Ficheiro_9002_str)},
        {QStringLiteral("9003"), identificacao(&T::Ficheiro_9003_str)},
        {QStringLiteral("9009"), texto(&T::Ficheiro_9009_str)},
        {QStringLiteral("9010"), texto(&T::Ficheiro_9010_str)},
        {QStringLiteral("9011"), texto(&T::Ficheiro_9011_str)},
        {QStringLiteral("9012"), texto(&T::Ficheiro_9012_str)},
    };
    return construtores;
}

// Finds the builder for a code, a replacement winning over the fixed entry. The result is a copy,
// so later changes to the replacements do not touch it.
TarvoComNet::Construtor TarvoComNet::ConstrutorDe(const QString &codigo)
{
    // A replacement need not have a fixed counterpart: a code missing from Construtores() is found
    // here as well.
    if (const auto teste = construtoresTeste().constFind(codigo); teste != construtoresTeste().cend())
        return teste.value();
    // An unknown code raises no error but yields a default-constructed Construtor, so the caller
    // has to check the result before calling it.
    return Construtores().value(codigo);
}

// Sets the replacement for a code, overwriting an earlier one. An empty builder removes it, after
// which ConstrutorDe falls back to the fixed table.
void TarvoComNet::setConstrutorTeste(const QString &codigo, Construtor construtor)
{
    // Tested before the move, while the parameter still holds its builder.
    if (construtor)
        construtoresTeste().insert(codigo, std::move(construtor));
    else
        construtoresTeste().remove(codigo);
}

} // namespace wk
