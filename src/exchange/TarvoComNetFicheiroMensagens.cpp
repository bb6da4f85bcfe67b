#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"

#include <QVariantMap>

namespace wk {

namespace {

// The part of a message after the prefix: 10 spaces where the header line
// has the entity's code, then either the free text and the type's
// description as one field ("1000", "1002", "1004") or the description and
// the free text in fields of their own ("1001", "1003", "1005", "1006").
const QList<TarvoComNet::Campo> &layoutJuntos()
{
    static const QList<TarvoComNet::Campo> layout = {
        {"CodigoEntidade", 45, 10, '-'},
        {"Texto", 55, 200, 'E'},
    };
    return layout;
}

const QList<TarvoComNet::Campo> &layoutSeparados()
{
    static const QList<TarvoComNet::Campo> layout = {
        {"CodigoEntidade", 45, 10, '-'},
        {"Descricao", 55, 100, 'E'},
        {"Texto", 155, 200, 'E'},
    };
    return layout;
}

enum class Corpo { Juntos, Separados };

QString mensagem(const char *codigo, Corpo corpo, QString &strEmissor, QString &strReceptor,
                 const QString &strTexto, const QString &strDescricao, const QString &strCodigoEntidade,
                 const QString &strCliFor)
{
    TarvoComNet::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    QString registo = TarvoComNet::PrefixoMensagem_str(strEmissor, strReceptor, QString::fromLatin1(codigo));
    QVariantMap valores;
    if (corpo == Corpo::Juntos) {
        valores.insert(QStringLiteral("Texto"), strTexto + strDescricao);
        registo += TarvoComNet::FormataLinha_str(layoutJuntos(), valores);
    } else {
        valores.insert(QStringLiteral("Descricao"), strDescricao);
        valores.insert(QStringLiteral("Texto"), strTexto);
        registo += TarvoComNet::FormataLinha_str(layoutSeparados(), valores);
    }
    return registo;
}

} // namespace

QString TarvoComNet::PrefixoMensagem_str(QString &strEmissor, QString &strReceptor, const QString &strTipoTransaccao)
{
    QString dia, mes, ano;
    QVariantMap valores = {
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("Data"), Orbo::Data_Defeito_edat(dia, mes, ano)},
        {QStringLiteral("TipoTransaccao"), strTipoTransaccao},
    };
    const QString prefixo = FormataLinha_str(LayoutPrefixoMensagem(), valores);
    strEmissor = valores.value(QStringLiteral("Emissor")).toString();
    strReceptor = valores.value(QStringLiteral("Receptor")).toString();
    return prefixo;
}

QString TarvoComNet::Ficheiro_4900_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strCodigoEntidade, const QString &strCliFor)
{
    ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    // The free text travels as it is, line breaks kept, each character the
    // record's code page lacks one "?".
    return PrefixoMensagem_str(strEmissor, strReceptor, QStringLiteral("4900")) + u' ' + kFimLinha
           + TextoRegisto_str(strTexto);
}

QString TarvoComNet::Ficheiro_1000_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1000", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString TarvoComNet::Ficheiro_1001_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1001", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString TarvoComNet::Ficheiro_1002_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1002", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString TarvoComNet::Ficheiro_1003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1003", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString TarvoComNet::Ficheiro_1004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1004", Corpo::Juntos, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString TarvoComNet::Ficheiro_1005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1005", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

QString TarvoComNet::Ficheiro_1006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strDescricao, const QString &strCodigoEntidade,
                                       const QString &strCliFor)
{
    return mensagem("1006", Corpo::Separados, strEmissor, strReceptor, strTexto, strDescricao, strCodigoEntidade,
                    strCliFor);
}

} // namespace wk
