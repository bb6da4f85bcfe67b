/*
 * Shares one generated RSA key among the tests of a process. The static functions all go through
 * feita(), so a file written by instala(), the parts from chave() and the check in verifica()
 * belong to the same key.
 */
#include "support/ChaveTeste.h"

#include "certify/ChaveAssinatura.h"
#include "platform/SettingsStore.h"
#include "support/ChaveGerada.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include <sys/stat.h>

namespace wk::test {

namespace {

const ChaveGerada &feita()
{
    // Made at the first call, not at program start; if the constructor throws, the next call tries
    // again.
    static const ChaveGerada chave(1024);
    return chave;
}

} // namespace

const ChaveRSA &ChaveTeste::chave()
{
    return feita().partes();
}

QByteArray ChaveTeste::linhas()
{
    return feita().linhas();
}

QString ChaveTeste::instala(const QString &pasta)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("assinatura-teste.chave"));
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("test key: file not written");
    ::chmod(QFile::encodeName(caminho).constData(), 0600);
    // Written after the chmod, so that the key's text does not go in under the wider mode the
    // umask may leave.
    ficheiro.write(linhas());
    ficheiro.close();
    SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome, caminho);
    return caminho;
}

bool ChaveTeste::verifica(const QString &texto, const QString &assinaturaBase64)
{
    return feita().verifica(texto, assinaturaBase64);
}

} // namespace wk::test
