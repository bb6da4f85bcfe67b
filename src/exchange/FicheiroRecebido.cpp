/*
 * Judges a file name and file contents by text tests and Qt's MIME database alone. NomeAceite must
 * pass before Caminho joins the name to a folder, since Caminho checks nothing itself.
 * ProgramaOuScript asks the contents first, then the name, and one match is enough.
 */
#include "exchange/FicheiroRecebido.h"

#include <QMimeDatabase>

namespace wk {

namespace {

// Programs, scripts and desktop entries.
const char *const kTiposExecutaveis[] = {
    "application/x-executable",      "application/x-pie-executable", "application/x-sharedlib",
    "application/x-shellscript",     "application/x-desktop",        "application/x-ms-dos-executable",
    "application/x-msdownload",      "application/x-msi",            "application/x-bat",
    "application/x-executable-script", "application/x-perl",         "application/x-ruby",
    "text/x-python",                 "text/x-python3",               "application/javascript",
    "application/x-java-archive",    "application/x-mach-binary",    "application/vnd.microsoft.portable-executable",
    "application/x-csh",             "application/x-php",            "text/x-tcl",
};

// QMimeType::inherits also accepts descendants, so a type derived from a listed one counts as
// executable without being listed.
bool executavel(const QMimeType &tipo)
{
    if (!tipo.isValid())
        return false;
    for (const char *nome : kTiposExecutaveis) {
        if (tipo.inherits(QString::fromLatin1(nome)))
            return true;
    }
    return false;
}

bool nomeExecutavel(const QMimeDatabase &tipos, const QString &nome)
{
    // Several types can claim the same ending, so each candidate is tried and one executable type
    // decides.
    for (const QMimeType &tipo : tipos.mimeTypesForFileName(nome)) {
        if (executavel(tipo))
            return true;
    }
    return false;
}

} // namespace

bool FicheiroRecebido::NomeAceite(const QString &nome)
{
    // The limit counts UTF-8 bytes, not characters: 128 times "é" is 256 bytes and is refused.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.toUtf8().size() > 255)
        return false;
    for (const QChar c : nome) {
        // Both separators are refused on every platform, so "a\b" fails even where the backslash
        // is an ordinary character.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FicheiroRecebido::Caminho(const QString &pasta, const QString &nome)
{
    // Not QDir::filePath, which hands back a name it takes for absolute
    // (":x", a resource) as it is.
    return pasta.endsWith(u'/') ? pasta + nome : pasta + u'/' + nome;
}

bool FicheiroRecebido::ProgramaOuScript(const QString &nome, const QByteArray &conteudo)
{
    const QMimeDatabase tipos;
    if (executavel(tipos.mimeTypeForData(conteudo)))
        return true;
    if (nomeExecutavel(tipos, nome))
        return true;
    // The name patterns want something before the ending: ".EXE" is matched
    // as the ending of a name.
    return nome.startsWith(u'.') && nomeExecutavel(tipos, u'_' + nome);
}

} // namespace wk
