// The list records (0005, 0006, 5009, 5010).
#include "exchange/RegistosListasTCN.h"

#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "exchange/ListaRegistoError.h"
#include "exchange/RegistosMensagensTCN.h"

#include <QVariantMap>

#include <functional>

namespace wk {

namespace {

// A list row's line: the row's text, then its sub-items 1 to 16. The 0005
// line ends after sub-item 7 (185 characters), the 0006 line takes them all
// (365).
const QList<LayoutRegistoTCN::Campo> &layoutLinhaLista()
{
    static const QList<LayoutRegistoTCN::Campo> layout = {
        {"Texto", 1, 15, 'E'},       {"SubItem1", 16, 50, 'E'},   {"SubItem2", 66, 20, 'D'},
        {"SubItem3", 86, 20, 'E'},   {"SubItem4", 106, 20, 'E'},  {"SubItem5", 126, 20, 'E'},
        {"SubItem6", 146, 20, 'E'},  {"SubItem7", 166, 20, 'E'},  {"SubItem8", 186, 20, 'D'},
        {"SubItem9", 206, 20, 'D'},  {"SubItem10", 226, 20, 'D'}, {"SubItem11", 246, 20, 'D'},
        {"SubItem12", 266, 20, 'D'}, {"SubItem13", 286, 20, 'D'}, {"SubItem14", 306, 20, 'D'},
        {"SubItem15", 326, 20, 'D'}, {"SubItem16", 346, 20, 'D'},
    };
    return layout;
}

// What sets the list records apart.
struct TipoLista
{
    const char *codigo;
    int campos;               // the fields of a row's line: its text and sub-items
    bool saltaLinhasEmBranco; // rows whose text is blank are left out
    bool entidadeCabecalho;   // the head line carries the entity's code after the prefix
};

// The record of a list; `poeReceptor` sets the receiver once the list is
// known to have rows.
QString registoLista(const TipoLista &tipo, QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                     const std::function<void()> &poeReceptor, const QList<QStringList> &linhas)
{
    if (linhas.isEmpty())
        return QString();
    if (linhas.size() > RegistosListasTCN::kMaxLinhasLista)
        throw ListaRegistoError(linhas.size(), RegistosListasTCN::kMaxLinhasLista);

    poeReceptor();
    QString registo =
        RegistosMensagensTCN::PrefixoMensagem_str(strEmissor, strReceptor, QString::fromLatin1(tipo.codigo));
    if (tipo.entidadeCabecalho)
        registo += CampoRegistoTCN::FormataCampo_str(QVariant(strCodigoEntidade), 10, QStringLiteral("E"));
    registo += LayoutRegistoTCN::kFimLinha;
    const QList<LayoutRegistoTCN::Campo> &layout = layoutLinhaLista();
    for (const QStringList &linha : linhas) {
        const QString texto = linha.value(0);
        if (tipo.saltaLinhasEmBranco && texto.trimmed().isEmpty())
            continue;
        // A sub-item the row lacks is an empty field.
        QVariantMap valores;
        for (int i = 0; i < tipo.campos && i < linha.size(); ++i)
            valores.insert(QString::fromLatin1(layout.at(i).nome), linha.at(i));
        registo += LayoutRegistoTCN::FormataLinha_str(layout, valores, tipo.campos) + LayoutRegistoTCN::kFimLinha;
    }
    return registo;
}

} // namespace

QString RegistosListasTCN::Ficheiro_0005_str(QString &strEmissor, QString &strReceptor,
                                             const QString &strCodigoEntidade, const QString &strCliFor,
                                             const QList<QStringList> &lista)
{
    static const TipoLista tipo = {"0005", 8, false, false};
    return registoLista(
        tipo, strEmissor, strReceptor, strCodigoEntidade,
        [&] { LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor); }, lista);
}

QString RegistosListasTCN::Ficheiro_0006_str(QString &strEmissor, QString &strReceptor,
                                             const QString &strCodigoEntidade, const QString &strCliFor,
                                             const QList<QStringList> &lista)
{
    static const TipoLista tipo = {"0006", 17, true, false};
    return registoLista(
        tipo, strEmissor, strReceptor, strCodigoEntidade,
        [&] { LeituraEmpresaTCN::ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor); }, lista);
}

QString RegistosListasTCN::Ficheiro_5009_str(QString &strEmissor, QString &strReceptor,
                                             const QString &strCodigoEntidade, const QList<QStringList> &lista)
{
    static const TipoLista tipo = {"5009", 8, false, true};
    return registoLista(
        tipo, strEmissor, strReceptor, strCodigoEntidade, [&] { strReceptor = LeituraEmpresaTCN::CodigoSede_str(); },
        lista);
}

QString RegistosListasTCN::Ficheiro_5010_str(QString &strEmissor, QString &strReceptor,
                                             const QString &strCodigoEntidade_TCN, const QString &strCodigoEntidade,
                                             const QList<QStringList> &lista)
{
    static const TipoLista tipo = {"5010", 17, true, true};
    return registoLista(
        tipo, strEmissor, strReceptor, strCodigoEntidade, [&] { strReceptor = strCodigoEntidade_TCN; }, lista);
}

} // namespace wk
