/*
 * Checks the loading of the signing key from a text file of eight lines, one per part. Tests write
 * a key file with a chosen mode, point the program setting at it and call the loader, which either
 * returns the parts or throws an error whose text is examined. The setting is shared state outside
 * the fixture, so a test must set or remove it before it loads or asks for the path.
 */
#include "certify/AssinaturaErro.h"
#include "certify/ChaveAssinatura.h"
#include "platform/SettingsStore.h"
#include "support/ChaveTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace wk;

namespace {

class ChaveAssinaturaTest : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    QString escreve(const QByteArray &conteudo, mode_t modo)
    {
        // The same path is reused on each call, so Truncate is what keeps an earlier, longer
        // content from trailing behind a shorter one.
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("chave"));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
        f.close();
        ::chmod(QFile::encodeName(caminho).constData(), modo);
        SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                                caminho);
        return caminho;
    }
    // The message of the refusal, which must name the file and hold no part.
    QString recusa()
    {
        try {
            ChaveAssinatura::CarregaChave();
        } catch (const AssinaturaErro &e) {
            // The part check runs on each refusal, whatever the caller then asserts about the
            // text.
            const QString texto = e.error().description();
            for (int i = 0; i < ChaveRSA::kPartes; ++i)
                EXPECT_FALSE(texto.contains(QString::fromLatin1(test::ChaveTeste::chave().parte(i))));
            return texto;
        }
        ADD_FAILURE() << "key accepted";
        return {};
    }
};

} // namespace

TEST_F(ChaveAssinaturaTest, ReadsTheEightPartsOfAPrivateFile)
{
    // The extra newlines pin that blank lines at the end do not count towards the eight.
    escreve(test::ChaveTeste::linhas() + "\n\n", 0600);
    const ChaveRSA chave = ChaveAssinatura::CarregaChave();
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        EXPECT_EQ(chave.parte(i), test::ChaveTeste::chave().parte(i)) << i;
    // Base64 turns each started group of 3 bytes into 4 characters: a 1024-bit modulus is 128
    // bytes, 43 groups, 172 characters; a 64-byte prime gives 22 groups, 88.
    EXPECT_EQ(chave.parte(ChaveRSA::N).size(), 172);
    EXPECT_EQ(chave.parte(ChaveRSA::P).size(), 88);
}

TEST_F(ChaveAssinaturaTest, RefusesAFileOthersCanReadOrThatIsNoKey)
{
    struct Caso
    {
        const char *nome;
        QByteArray conteudo;
        mode_t modo;
        const char *mensagem;
    };
    const QByteArray linhas = test::ChaveTeste::linhas();
    const QList<Caso> casos = {
        {"readable by all", linhas, 0644, "pode ser lida por outros utilizadores"},
        {"readable by the group", linhas, 0640, "pode ser lida por outros utilizadores"},
        {"seven lines", linhas.left(linhas.lastIndexOf('\n', linhas.size() - 2) + 1), 0600, "tem de ter 8 linhas"},
        {"a line not base64", linhas.left(linhas.indexOf('\n') + 1) + "não;base64\n"
                                  + linhas.mid(linhas.indexOf('\n', linhas.indexOf('\n') + 1) + 1),
         0600, "A linha 2"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString caminho = escreve(caso.conteudo, caso.modo);
        const QString texto = recusa();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.mensagem))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(caminho)) << texto.toStdString();
    }
    SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                            QDir(pasta.path()).filePath(QStringLiteral("nenhuma")));
    EXPECT_TRUE(recusa().startsWith(QStringLiteral("Não existe a chave de assinatura")));
}

TEST_F(ChaveAssinaturaTest, TheDefaultFileLiesBesideTheSettings)
{
    SettingsStore::removeValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome);
    EXPECT_EQ(ChaveAssinatura::ficheiro(), QDir(SettingsStore::rootFolder()).filePath(QStringLiteral("assinatura.chave")));
}
