/*
 * Reads the five connection values of the configuration file and cuts a text at a delimiter.
 * LerFicheiroConfig_bln does the file access and shows the messages; it hands the raw bytes to
 * LerConteudoConfig, which decodes, splits and judges them without any user interface. The cases
 * that end the program go through terminaPrograma, which runs the hook stored by setFimPrograma or
 * else leaves the event loop.
 */
#include "startup/DC_CarregaEmpresas.h"

#include "platform/Ansi.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace wk {

const QString DC_CarregaEmpresas::kFicheiro = QStringLiteral("Config.cfg");
const QString DC_CarregaEmpresas::kSemConfiguracao = QStringLiteral("Aplicativo sem as configuração definidas!");
const QString DC_CarregaEmpresas::kNaoFoiPossivelAbrir =
    QStringLiteral("Não foi possível abrir as configuração definidas!");
const QString DC_CarregaEmpresas::kMalDefinidas = QStringLiteral("Não tem as configurações bem definidas!");

namespace {

// A function-local static is built at its first use, so the hook can be set or read whatever the
// order in which static objects are initialised.
std::function<void()> &fimProgramaHook()
{
    static std::function<void()> hook;
    return hook;
}

// Control comes back here after the hook or exit(), which only asks the event loop to leave; the
// constant false lets a caller stop by returning this result directly.
bool terminaPrograma(const QString &mensagem)
{
    Dialogs::message(MessageIcon::Critical, mensagem);
    if (fimProgramaHook())
        fimProgramaHook()();
    else
        QCoreApplication::exit(0);
    return false;
}

bool emBranco(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

void DC_CarregaEmpresas::setFimPrograma(std::function<void()> fim)
{
    fimProgramaHook() = std::move(fim);
}

bool DC_CarregaEmpresas::LerFicheiroConfig_bln(QString &strServidor, QString &strBaseDados, QString &strLogin,
                                              QString &strPassword, QString &strTipoAutenticacao,
                                              const QString &programFolder)
{
    const QString path = QDir(programFolder).filePath(kFicheiro);
    if (!QFileInfo::exists(path))
        return terminaPrograma(kSemConfiguracao);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o ficheiro %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so the error state is checked, and before
    // close(), which can reset it.
    const bool failed = file.error() != QFileDevice::NoError;
    file.close();
    if (failed)
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o ficheiro %1").arg(QDir::toNativeSeparators(path)).toStdString());
    switch (LerConteudoConfig(bytes, strServidor, strBaseDados, strLogin, strPassword, strTipoAutenticacao)) {
    case Leitura::EmBranco:
        return terminaPrograma(kNaoFoiPossivelAbrir);
    case Leitura::Incompleta:
        Dialogs::message(MessageIcon::Critical, kMalDefinidas);
        return false;
    case Leitura::Completa:
        break;
    }
    return true;
}

DC_CarregaEmpresas::Leitura DC_CarregaEmpresas::LerConteudoConfig(QByteArray &bytes, QString &strServidor,
                                                                  QString &strBaseDados, QString &strLogin,
                                                                  QString &strPassword,
                                                                  QString &strTipoAutenticacao)
{
    QString text = Ansi::toUnicode(bytes);
    bytes.fill('\0');
    if (emBranco(text))
        return Leitura::EmBranco;

    // Lines end with CR LF, or with LF alone in a file written here; the
    // values keep their blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');
    text.fill(u'\0');
    QString *const targets[] = {&strServidor, &strBaseDados, &strLogin, &strPassword, &strTipoAutenticacao};
    // A final line end adds an empty piece: "a\nb\nc\nd\n" splits into five, so the fifth argument
    // is overwritten with "" and the result is Incompleta. Without that line end there are four
    // pieces and the fifth argument is not touched.
    for (int i = 0; i < 5 && i < lines.size(); ++i)
        *targets[i] = lines.at(i);

    // The arguments are judged, not the lines, so a non-blank value kept from the caller counts as
    // present. Login and password must be non-blank for "WIN" too.
    for (const QString *value : targets) {
        if (emBranco(*value))
            return Leitura::Incompleta;
    }
    return Leitura::Completa;
}

QString DC_CarregaEmpresas::TextoAteDelimitador_str(const QString &strTexto, const QString &strDelimitador)
{
    if (strDelimitador.size() != 1)
        return strTexto;
    const qsizetype at = strTexto.indexOf(strDelimitador.at(0));
    return at < 0 ? strTexto : strTexto.left(at);
}

} // namespace wk
