/*
 * Checks the writing of the signing key: a good key must land in a private file that loads back
 * equal, and a refused one must leave the folder as it was. Each test points the program setting
 * at a path under its own temporary folder, then hands a list of lines to the writer, which
 * answers true or false and fills in a cause. Two different keys are used, so that an overwrite
 * can be told from a stale file and parts can be mixed.
 */
#include "certify/AssinaturaErro.h"
#include "certify/ChaveAssinatura.h"
#include "support/ChaveGerada.h"
#include "platform/SettingsStore.h"
#include "support/ChaveTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace wk;
using test::ChaveTeste;

namespace {

class GravaChaveTest : public ::testing::Test
{
protected:
    QTemporaryDir pasta;

    QString aponta(const QString &relativo)
    {
        const QString caminho = QDir(pasta.path()).filePath(relativo);
        SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                                caminho);
        return caminho;
    }
    // The list position is the part's index, which lets a test replace one part with
    // mistas[ChaveRSA::Q].
    static QList<QByteArray> linhasDe(const ChaveRSA &chave)
    {
        QList<QByteArray> linhas;
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            linhas << chave.parte(i);
        return linhas;
    }
    static mode_t modo(const QString &caminho)
    {
        // Zeroed first, so a failed stat yields mode 0, which matches none of the expected modes.
        struct stat estado {};
        ::stat(QFile::encodeName(caminho).constData(), &estado);
        return estado.st_mode & 07777;
    }
    // The files of a folder, hidden ones included.
    static QStringList ficheiros(const QString &caminho)
    {
        return QDir(caminho).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static void semPartes(const QString &texto)
    {
        // Only the first 8 characters of each part are searched for, so a message that quotes a
        // shortened part is caught too.
        for (const ChaveRSA *chave : {&ChaveTeste::chave(), &outra().partes()}) {
            for (int i = 0; i < ChaveRSA::kPartes; ++i)
                EXPECT_FALSE(texto.contains(QString::fromLatin1(chave->parte(i).left(8)))) << i;
        }
    }
    static const test::ChaveGerada &outra()
    {
        // Built on first use and kept for the whole run, so the references handed out stay valid
        // and one 1024-bit key serves each caller.
        static const test::ChaveGerada chave(1024);
        return chave;
    }
};

} // namespace

TEST_F(GravaChaveTest, WritesAPrivateKeyFileThatReadsBack)
{
    // A folder that does not exist yet is made private, and an older file,
    // readable by all, is replaced by a private one.
    const QString caminho = aponta(QStringLiteral("nova/pasta/assinatura.chave"));
    QString causa;
    ASSERT_TRUE(ChaveAssinatura::GravaChave(linhasDe(outra().partes()), &causa)) << causa.toStdString();
    EXPECT_EQ(modo(QFileInfo(caminho).absolutePath()), 0700u);
    ::chmod(QFile::encodeName(caminho).constData(), 0644);

    // The second write uses the other key over a file just opened up to 0644: a writer that kept
    // the old file's mode would fail the next check, and one that kept its content would fail the
    // comparison below.
    ASSERT_TRUE(ChaveAssinatura::GravaChave(linhasDe(ChaveTeste::chave()), &causa)) << causa.toStdString();
    EXPECT_EQ(modo(caminho), 0600u);
    // An exact list, so a temporary file left beside the key, even a hidden one, fails the test.
    EXPECT_EQ(ficheiros(QFileInfo(caminho).absolutePath()), QStringList{QStringLiteral("assinatura.chave")});
    const ChaveRSA lida = ChaveAssinatura::CarregaChave();
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        EXPECT_TRUE(lida.parte(i) == ChaveTeste::chave().parte(i)) << "part " << i; // compared, never printed
}

TEST_F(GravaChaveTest, RefusesWhatIsNotOneKeyAndLeavesNothingBehind)
{
    QList<QByteArray> mistas = linhasDe(ChaveTeste::chave());
    // Each line is still well formed by itself; only the relation between the parts is broken,
    // because this Q does not belong to the N beside it.
    mistas[ChaveRSA::Q] = outra().partes().parte(ChaveRSA::Q);
    QList<QByteArray> curtas = linhasDe(ChaveTeste::chave());
    curtas.removeLast();
    struct Caso
    {
        const char *nome;
        QList<QByteArray> linhas;
        QString relativo;
        const char *causa;
    };
    const Caso casos[] = {
        {"seven lines", curtas, QStringLiteral("assinatura.chave"), "A chave de assinatura tem de ter 8 linhas e tem 7."},
        {"parts of two keys", mistas, QStringLiteral("assinatura.chave"),
         "As partes da chave de assinatura não são de uma mesma chave RSA."},
        {"the key file's name is a folder", linhasDe(ChaveTeste::chave()), QStringLiteral("ocupado"),
         "Não foi possível escrever a chave de assinatura ("},
        {"the folder's name is a file", linhasDe(ChaveTeste::chave()), QStringLiteral("bloqueio/assinatura.chave"),
         "Não foi possível criar a pasta da chave de assinatura ("},
    };
    // The two obstacles must exist before the loop: a folder where the key file should go, and a
    // plain file where a folder should be made.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("ocupado")));
    QFile bloqueio(QDir(pasta.path()).filePath(QStringLiteral("bloqueio")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        aponta(caso.relativo);
        QString causa;
        EXPECT_FALSE(ChaveAssinatura::GravaChave(caso.linhas, &causa));
        EXPECT_TRUE(causa.startsWith(QString::fromUtf8(caso.causa))) << causa.toStdString();
        semPartes(causa);
        // QDir::Files leaves the folder "ocupado" out of the list, so "bloqueio" is the one entry
        // expected after each case; the folder's own content is checked next.
        EXPECT_EQ(ficheiros(pasta.path()), QStringList{QStringLiteral("bloqueio")});
        EXPECT_TRUE(QDir(QDir(pasta.path()).filePath(QStringLiteral("ocupado"))).isEmpty());
    }
}
