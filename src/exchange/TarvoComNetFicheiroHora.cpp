// The time-stamped records (5014, 5016, 5019, 5020, 5025) and the text to a
// client (5022).
#include "common/Clock.h"
#include "exchange/TarvoComNet.h"

#include <QVariantMap>

namespace wk {

namespace {

enum class Corpo {
    Campo,  // the text in a field of 50 on the same line
    Inteiro // CR LF and the text whole
};

constexpr int kLarguraTexto = 50;

// The time-stamped record of `codigo` from one reading of the clock: the
// date and the time are of the same moment, even across midnight. The
// sender and the receiver are laid out from copies, so the caller's stay as
// they came.
QString registoComHora(const char *codigo, Corpo corpo, const QString &strEmissor, const QString &strReceptor,
                       const QString &strTexto)
{
    if (strEmissor.trimmed().isEmpty())
        return QString();
    const QDateTime agora = Clock::now();
    QVariantMap valores = {
        {QStringLiteral("Emissor"), strEmissor},
        {QStringLiteral("Receptor"), strReceptor},
        {QStringLiteral("TipoTransaccao"), QString::fromLatin1(codigo)},
        {QStringLiteral("Data"), agora.date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HH:mm:ss"))},
    };
    QString registo = TarvoComNet::FormataLinha_str(TarvoComNet::LayoutPrefixoHora(), valores);
    if (corpo == Corpo::Campo)
        TarvoComNet::AcrescentaCampo(registo, strTexto, kLarguraTexto, u'E');
    else
        registo += TarvoComNet::kFimLinha + TarvoComNet::TextoRegisto_str(strTexto);
    return registo;
}

} // namespace

QString TarvoComNet::Ficheiro_5014_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5014", Corpo::Campo, strEmissor, strReceptor, strTexto);
}

QString TarvoComNet::Ficheiro_5016_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5016", Corpo::Campo, strEmissor, strReceptor, strTexto);
}

QString TarvoComNet::Ficheiro_5025_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5025", Corpo::Campo, strEmissor, strReceptor, strTexto);
}

QString TarvoComNet::Ficheiro_5019_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5019", Corpo::Inteiro, strEmissor, strReceptor, strTexto);
}

QString TarvoComNet::Ficheiro_5020_str(QString &strEmissor, QString &strReceptor, const QString &strTexto)
{
    return registoComHora("5020", Corpo::Inteiro, strEmissor, strReceptor, strTexto);
}

QString TarvoComNet::Ficheiro_5022_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                       const QString &strCodigoEntidade, const QString &strCliFor)
{
    if (!ReceptorEntidade(strReceptor, strCodigoEntidade, strCliFor))
        strReceptor.clear();
    // The text travels as it is, line breaks kept, each character the
    // record's code page lacks one "?".
    return PrefixoMensagem_str(strEmissor, strReceptor, QStringLiteral("5022")) + u' ' + kFimLinha
           + TextoRegisto_str(strTexto);
}

} // namespace wk
