// The name a received file is saved under and whether it may be opened:
// names a peer may not give, names that only look special, and programs or
// scripts known by their contents, their ending, or an ending alone.
#include "exchange/FicheiroRecebido.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// The length limit counts UTF-8 bytes, not characters: 255 times "a" passes, while 128 times "é"
// is 256 bytes and is refused. Separators of both kinds are refused on every platform, as are the
// two directory names "." and "..".
TEST(FicheiroRecebido, OnlyAPlainNameIsAccepted)
{
    struct Caso
    {
        const char *nome;
        QString ficheiro;
        bool aceite;
    };
    const Caso casos[] = {
        {"plain", QStringLiteral("Relatório.pdf"), true},
        {"colon first", QStringLiteral(":relatorio.pdf"), true},
        {"only an ending", QStringLiteral(".EXE"), true},
        {"255 bytes", QString(255, u'a'), true},
        {"empty", QString(), false},
        {"dot", QStringLiteral("."), false},
        {"dot dot", QStringLiteral(".."), false},
        {"slash", QStringLiteral("a/b"), false},
        {"backslash", QStringLiteral("a\\b"), false},
        {"line feed", QStringLiteral("a\nb"), false},
        {"256 bytes of two-byte letters", QString(128, u'é'), false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(FicheiroRecebido::NomeAceite(caso.ficheiro), caso.aceite);
    }
}

TEST(FicheiroRecebido, TheFileIsAlwaysInsideItsFolder)
{
    // Qt takes a path that begins with a colon for one of its resources. The name is accepted, so
    // the folder must come before it for the path to mean a file on disk.
    EXPECT_EQ(FicheiroRecebido::Caminho(QStringLiteral("/tmp/p"), QStringLiteral(":relatorio.pdf")),
              QStringLiteral("/tmp/p/:relatorio.pdf"));
    // A folder that already ends in a slash must not get a second one.
    EXPECT_EQ(FicheiroRecebido::Caminho(QStringLiteral("/tmp/p/"), QStringLiteral("a.pdf")),
              QStringLiteral("/tmp/p/a.pdf"));
}

// Either sign is enough. "notas.txt" counts as a script because its contents begin with "#!", and
// "SETUP.EXE" as a program though it is empty, which also shows that capitals in the ending do not
// matter. A name that is nothing but an ending, such as ".sh", is judged by that ending.
TEST(FicheiroRecebido, ProgramsAndScriptsAreKnownByContentsOrEnding)
{
    struct Caso
    {
        const char *nome;
        QString ficheiro;
        QByteArray conteudo;
        bool programa;
    };
    const Caso casos[] = {
        {"a document", QStringLiteral("Relatório.pdf"), QByteArray("%PDF-1.4\n"), false},
        {"text", QStringLiteral("notas.txt"), QByteArray("ola\n"), false},
        {"only a document's ending", QStringLiteral(".pdf"), QByteArray(), false},
        {"a script by its ending", QStringLiteral("correr.sh"), QByteArray("echo ola\n"), true},
        {"a script by its contents", QStringLiteral("notas.txt"), QByteArray("#!/bin/sh\necho ola\n"), true},
        {"a program by its ending", QStringLiteral("SETUP.EXE"), QByteArray(), true},
        {"only a program's ending", QStringLiteral(".EXE"), QByteArray(), true},
        {"only a script's ending", QStringLiteral(".sh"), QByteArray("echo ola\n"), true},
        {"only a desktop entry's ending", QStringLiteral(".desktop"), QByteArray(), true},
    };
    for (const Caso &caso : casos) {
        // The trace adds the row's name to a failure message, as the loop goes on to the other
        // rows after a mismatch.
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(FicheiroRecebido::ProgramaOuScript(caso.ficheiro, caso.conteudo), caso.programa);
    }
}

} // namespace
} // namespace wk
