#include "certify/ChaveAssinatura.h"

#include "certify/AssinaturaErro.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>

#include <openssl/crypto.h>

#include <cctype>

#include <sys/stat.h>

namespace wk {

const QString ChaveAssinatura::kSeccao = QStringLiteral("Assinatura");
const QString ChaveAssinatura::kNome = QStringLiteral("FicheiroChave");
const QString ChaveAssinatura::kPadrao = QStringLiteral("assinatura.chave");

QString ChaveAssinatura::ficheiro()
{
    const QString padrao = QDir(SettingsStore::rootFolder()).filePath(kPadrao);
    const QString valor = SettingsStore::value(SettingsStore::kProgramArea, kSeccao, kNome, padrao).trimmed();
    return valor.isEmpty() ? padrao : valor;
}

QString ChaveAssinatura::problemaLinhas(const QList<QByteArray> &linhas)
{
    if (linhas.size() != ChaveRSA::kPartes)
        return QStringLiteral("A chave de assinatura tem de ter %1 linhas e tem %2.")
            .arg(ChaveRSA::kPartes)
            .arg(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QByteArray &linha = linhas.at(i);
        bool valida = !linha.isEmpty();
        for (char c : linha) {
            const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                || c == '+' || c == '/' || c == '=';
            valida = valida && base64;
        }
        if (valida)
            valida = QByteArray::fromBase64Encoding(linha, QByteArray::AbortOnBase64DecodingErrors).decodingStatus
                     == QByteArray::Base64DecodingStatus::Ok;
        if (!valida)
            return QStringLiteral("A linha %1 da chave de assinatura não é texto base64.").arg(i + 1);
    }
    return {};
}

ChaveRSA ChaveAssinatura::CarregaChave()
{
    const QString caminho = ficheiro();
    struct stat estado {};
    if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0)
        throw AssinaturaErro(QStringLiteral("Não existe a chave de assinatura (%1).").arg(caminho));
    if (!S_ISREG(estado.st_mode))
        throw AssinaturaErro(QStringLiteral("A chave de assinatura (%1) não é um ficheiro.").arg(caminho));
    if ((estado.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw AssinaturaErro(QStringLiteral("A chave de assinatura (%1) pode ser lida por outros utilizadores: "
                                            "o ficheiro tem de ter o modo 0600.")
                                 .arg(caminho));
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        throw AssinaturaErro(QStringLiteral("Não foi possível ler a chave de assinatura (%1).").arg(caminho));
    QByteArray conteudo = ficheiro.readAll();
    ficheiro.close();

    // The lines, blanks around them dropped, copied straight out of the
    // file's bytes (no other copy of a part is left behind).
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    while (inicio <= conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0)
            fim = conteudo.size();
        qsizetype a = inicio, b = fim;
        while (a < b && std::isspace(static_cast<unsigned char>(conteudo.at(a))))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(conteudo.at(b - 1))))
            --b;
        if (b > a)
            linhas.append(QByteArray(conteudo.constData() + a, b - a));
        inicio = fim + 1;
    }
    OPENSSL_cleanse(conteudo.data(), static_cast<size_t>(conteudo.size()));
    const QString problema = problemaLinhas(linhas);
    ChaveRSA chave;
    if (problema.isEmpty()) {
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            chave.setParte(i, linhas.at(i));
    }
    for (QByteArray &linha : linhas) {
        if (linha.isDetached())
            OPENSSL_cleanse(linha.data(), static_cast<size_t>(linha.size()));
    }
    if (!problema.isEmpty())
        throw AssinaturaErro(QStringLiteral("%1 (%2)").arg(problema, caminho));
    return chave;
}

} // namespace wk
