#include "exchange/ListaRegistoError.h"
#include "exchange/TarvoComNet.h"

#include <QVariantMap>

namespace wk {

namespace {

// A list row's line: the row's text, then its sub-items 1 to 16. The 0005
// line ends after sub-item 7 (185 characters), the 0006 line takes them all
// (365).
const QList<TarvoComNet::Campo> &layoutLinhaLista()
{
    static const QList<TarvoComNet::Campo> layout = {
        {"Texto", 1, 15, 'E'},
        {"SubItem1", 16, 50, 'E'},
        {"SubItem2", 66, 20, 'D'},
        {"SubItem3", 86, 20, 'E'},
        {"SubItem4", 106, 20, 'E'},
        {"SubItem5", 126, 20, 'E'},
        {"SubItem6", 146, 20, 'E'},
        {"SubItem7", 166, 20, 'E'},
        {"SubItem8", 186, 20, 'D'},
        {"SubItem9", 206, 20, 'D'},
        {"SubItem10", 226, 20, 'D'},
        {"SubItem11", 246, 20, 'D'},
        {"SubItem12", 266, 20, 'D'},
        {"SubItem13", 286, 20, 'D'},
        {"SubItem14", 306, 20, 'D'},
        {"SubItem15", 326, 20, 'D'},
        {"SubItem16", 346, 20, 'D'},
    };
    return layout;
}

// What sets the two list records apart.
struct TipoLista
{
    const char *codigo;
    int campos;               // the fields of a row's line: its text and sub-items
    bool saltaLinhasEmBranco; // rows whose text is blank are left out
};

QString registoLista(const TipoLista &tipo, QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
              const QString &strCliFor, const QList<QStringList> &linhas)
{
    if (linhas.isEmpty())
        return QString();
    if (linhas.size() > TarvoComNet::kMaxLinhasLista)
        throw ListaRegistoError(linhas.size(), TarvoComNet::kMaxLinhasLista);

    TarvoComNet::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor);
    QString registo = TarvoComNet::PrefixoMensagem_str(strEmissor, strReceptor, QString::fromLatin1(tipo.codigo))
                      + TarvoComNet::kFimLinha;
    const QList<TarvoComNet::Campo> &layout = layoutLinhaLista();
    for (const QStringList &linha : linhas) {
        const QString texto = linha.value(0);
        if (tipo.saltaLinhasEmBranco && texto.trimmed().isEmpty())
            continue;
        // A sub-item the row lacks is an empty field.
        QVariantMap valores;
        for (int i = 0; i < tipo.campos && i < linha.size(); ++i)
            valores.insert(QString::fromLatin1(layout.at(i).nome), linha.at(i));
        registo += TarvoComNet::FormataLinha_str(layout, valores, tipo.campos) + TarvoComNet::kFimLinha;
    }
    return registo;
}

} // namespace

QString TarvoComNet::Ficheiro_0005_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                                       const QString &strCliFor, const QList<QStringList> &lista)
{
    static const TipoLista tipo = {"0005", 8, false};
    return registoLista(tipo, strEmissor, strReceptor, strCodigoEntidade, strCliFor, lista);
}

QString TarvoComNet::Ficheiro_0006_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                                       const QString &strCliFor, const QList<QStringList> &lista)
{
    static const TipoLista tipo = {"0006", 17, true};
    return registoLista(tipo, strEmissor, strReceptor, strCodigoEntidade, strCliFor, lista);
}

} // namespace wk
