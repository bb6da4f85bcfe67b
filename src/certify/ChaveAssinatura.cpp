/*
 * Finds, checks, reads and writes the file that holds the signing key, and wipes the key's bytes
 * from the buffers used on the way. Reading cuts the file into lines, has problemaLinhas check
 * them and hands them to a ChaveRSA. Writing goes through the stricter problemaChave first, so a
 * key that fails its trial signature does not replace the old file. Both take the path from
 * ficheiro(). CarregaChave reports trouble by raising AssinaturaErro, while GravaChave answers
 * false with a cause.
 */
#include "certify/ChaveAssinatura.h"

#include "certify/AssinaturaErro.h"
#include "certify/CSSL.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <openssl/crypto.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wk {

namespace {

// Wipes the bytes a text held (a buffer shared with another is left to its
// last holder).
template<typename Texto>
void apaga(Texto &texto)
{
    // Qt texts share buffers, and data() on a shared one makes a copy first, so a wipe would clear
    // only that fresh copy. isDetached() limits the wipe to a buffer this text holds alone.
    if (!texto.isEmpty() && texto.isDetached())
        OPENSSL_cleanse(texto.data(), static_cast<size_t>(texto.size()) * sizeof(*texto.data()));
    texto.clear();
}

} // namespace

const QString ChaveAssinatura::kSeccao = QStringLiteral("Assinatura");
const QString ChaveAssinatura::kNome = QStringLiteral("FicheiroChave");
const QString ChaveAssinatura::kPadrao = QStringLiteral("assinatura.chave");

QString ChaveAssinatura::ficheiro()
{
    const QString padrao = QDir(SettingsStore::rootFolder()).filePath(kPadrao);
    const QString valor = SettingsStore::value(SettingsStore::kProgramArea, kSeccao, kNome, padrao).trimmed();
    // A setting that holds only blanks counts as not set.
    return valor.isEmpty() ? padrao : valor;
}

QList<QByteArray> ChaveAssinatura::linhasDaEntrada(QTextStream &entrada)
{
    QList<QByteArray> linhas;
    while (!entrada.atEnd()) {
        QString linha = entrada.readLine();
        QByteArray bytes = linha.toUtf8().trimmed();
        apaga(linha);
        if (!bytes.isEmpty())
            linhas.append(bytes);
        // The list now shares this buffer, so apaga only lets go of this reference and the kept
        // line stays intact.
        apaga(bytes);
    }
    return linhas;
}

void ChaveAssinatura::apagaLinhas(QList<QByteArray> &linhas)
{
    for (QByteArray &linha : linhas)
        apaga(linha);
    linhas.clear();
}

QString ChaveAssinatura::problemaLinhas(const QList<QByteArray> &linhas)
{
    // The count is checked before the content, so once the answer is empty a caller can index all
    // kPartes lines.
    if (linhas.size() != ChaveRSA::kPartes)
        return QStringLiteral("A chave de assinatura tem de ter %1 linhas e tem %2.")
            .arg(ChaveRSA::kPartes)
            .arg(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        if (!ChaveRSA::base64Estrito(linhas.at(i)))
            return QStringLiteral("A linha %1 da chave de assinatura não é texto base64.").arg(i + 1);
    }
    return {};
}

QString ChaveAssinatura::semChave(const QString &caminho)
{
    return QStringLiteral("Não existe a chave de assinatura (%1). Instale a chave de assinatura da instalação com "
                          "o comando %2 --admin set-signing-key.")
        .arg(caminho, ProgramInfo::fileName());
}

ChaveRSA ChaveAssinatura::CarregaChave()
{
    const QString caminho = ficheiro();
    struct stat estado {};
    // stat follows a symbolic link, so the type and mode checked below are those of the link's
    // target.
    if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0)
        throw AssinaturaErro(semChave(caminho));
    if (!S_ISREG(estado.st_mode))
        throw AssinaturaErro(QStringLiteral("A chave de assinatura (%1) não é um ficheiro.").arg(caminho));
    // One permission bit for the group or others is enough to refuse: 0640 leaves 0040 here, while
    // 0600 and 0400 leave 0.
    if ((estado.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw AssinaturaErro(QStringLiteral("A chave de assinatura (%1) pode ser lida por outros utilizadores: "
                                            "o ficheiro tem de ter o modo 0600.")
                                 .arg(caminho));
    // From here on this local hides the method ficheiro(); the path is already in caminho.
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        throw AssinaturaErro(QStringLiteral("Não foi possível ler a chave de assinatura (%1).").arg(caminho));
    QByteArray conteudo = ficheiro.readAll();
    ficheiro.close();

    // The lines, blanks around them dropped, copied straight out of the
    // file's bytes (no other copy of a part is left behind).
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    // A last line without a newline ends at the size. "AB\nCD" gives 0 to 2, then 3 to 5, and
    // stops at 6; "AB\n" makes one more pass at 3, which is empty and adds nothing.
    while (inicio <= conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0)
            fim = conteudo.size();
        // a and b close in on the text from both ends. A carriage return is a blank too, so CRLF
        // line ends read the same, and the cast keeps isspace defined for bytes above 127.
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
    // The parts are set only after the check, since with fewer than eight lines linhas.at(i) would
    // run past the end.
    if (problema.isEmpty()) {
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            chave.setParte(i, linhas.at(i));
    }
    // The key shares the buffers of the lines it took, so here the list only drops its references
    // and the key wipes them when it goes. The lines of a refused key are wiped now, which is why
    // this comes before the throw.
    apagaLinhas(linhas);
    if (!problema.isEmpty())
        throw AssinaturaErro(QStringLiteral("%1 (%2)").arg(problema, caminho));
    return chave;
}

QString ChaveAssinatura::problemaChave(const QList<QByteArray> &linhas)
{
    const QString problema = problemaLinhas(linhas);
    if (!problema.isEmpty())
        return problema;
    ChaveRSA chave;
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        chave.setParte(i, linhas.at(i));
    try {
        // The signature itself is discarded; only whether signing raises an error matters. The
        // program's own CSSL is used directly, so a factory installed with setFabrica() has no say
        // in this check.
        CSSL().Assina_Nova(QStringLiteral("2011-01-01;2011-01-01T00:00:00;FA 2011/00000001;0.00;"), chave);
    } catch (const AssinaturaErro &erro) {
        return erro.error().description();
    }
    return {};
}

namespace {

QString causaDoSistema(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

bool escreveTudo(int fd, const QByteArray &bytes)
{
    // write may take only part of the bytes: of 100, a first call that takes 60 leaves the next
    // one to start at 60 with 40 to go. A call interrupted by a signal is repeated.
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escritos, static_cast<size_t>(bytes.size() - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        escritos += n;
    }
    return true;
}

} // namespace

bool ChaveAssinatura::GravaChave(const QList<QByteArray> &linhas, QString *causa)
{
    // Lets each refusal set the cause and return false in one statement; causa may be null.
    auto falha = [&](const QString &texto) {
        if (causa)
            *causa = texto;
        return false;
    };
    const QString problema = problemaChave(linhas);
    if (!problema.isEmpty())
        return falha(problema);

    // Made absolute so that a relative setting still yields a folder for the temporary file.
    const QString caminho = QFileInfo(ficheiro()).absoluteFilePath();
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QFileInfo(pasta).isDir() && !PrivateFiles::makeFolder(pasta))
        return falha(QStringLiteral("Não foi possível criar a pasta da chave de assinatura (%1).").arg(pasta));

    // mkstemp makes the file with O_EXCL and mode 0600: no moment in which
    // another user could open it.
    QByteArray temporario = QFile::encodeName(
        QDir(pasta).filePath(QLatin1Char('.') + QFileInfo(caminho).fileName() + QStringLiteral(".XXXXXX")));
    // mkstemp replaces the six X in place, so temporario then holds the real name that rename and
    // unlink need.
    const int fd = ::mkstemp(temporario.data());
    if (fd < 0)
        return falha(QStringLiteral("Não foi possível escrever a chave de assinatura (%1): %2")
                         .arg(caminho, causaDoSistema(errno)));

    // Reserved whole first, so no copy of a part is left in a freed buffer.
    qsizetype tamanho = 0;
    // One byte more a line for its newline: eight lines of 4 characters reserve 40 bytes.
    for (const QByteArray &linha : linhas)
        tamanho += linha.size() + 1;
    QByteArray conteudo;
    conteudo.reserve(tamanho);
    for (const QByteArray &linha : linhas) {
        conteudo.append(linha.constData(), linha.size());
        conteudo.append('\n');
    }
    const bool escrito = escreveTudo(fd, conteudo) && ::fsync(fd) == 0;
    // Taken at once, because the close below may change errno.
    const int erroEscrita = errno;
    OPENSSL_cleanse(conteudo.data(), static_cast<size_t>(conteudo.size()));
    const bool fechado = ::close(fd) == 0;
    if (!escrito || !fechado) {
        // When the writing went well the failure is the close's, whose errno is still current. It
        // is kept before unlink can overwrite it.
        const int numero = escrito ? errno : erroEscrita;
        ::unlink(temporario.constData());
        return falha(QStringLiteral("Não foi possível escrever a chave de assinatura (%1): %2")
                         .arg(caminho, causaDoSistema(numero)));
    }
    // Both names are in one folder, so the rename replaces the old key in a single step, and until
    // then the old file is untouched.
    if (::rename(temporario.constData(), QFile::encodeName(caminho).constData()) != 0) {
        const int numero = errno;
        ::unlink(temporario.constData());
        return falha(QStringLiteral("Não foi possível escrever a chave de assinatura (%1): %2")
                         .arg(caminho, causaDoSistema(numero)));
    }
    // The rename itself is made lasting with the folder's entry.
    const int dir = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened does not turn the answer to false: the new key is already in
    // place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace wk
