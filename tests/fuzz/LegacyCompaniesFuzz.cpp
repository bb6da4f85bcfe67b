// The legacy company list: the input as the folder the command line names
// (LegacyCompanyImport::pasta) and as the rows of the list's table, one a
// line, Server, UID and PWD between tabs (a field missing, or a lone NUL, is
// Null), sorted as the file's query sorts them and taken as the import takes
// them (LegacyCompanyImport::Ler). A folder is absolute and has no blank; the
// entries are numbered from 1, no two in turn name the same server in any
// case, and each password deciphers to the row's unscrambled one (a blank
// one may be kept as no password). The settings the cipher reads its key
// from are a private folder's.
#include "FuzzCheck.h"
#include "FuzzSettings.h"

#include "common/EDiv.h"
#include "session/LegacyCompanyImport.h"
#include "session/LegacyCompanyList.h"
#include "session/ServerList.h"

#include <QStringList>

using namespace wk;

namespace {

QVariant campo(const QStringList &campos, int i)
{
    if (i >= campos.size() || campos.at(i) == QString(QChar(u'\0')))
        return QVariant(QMetaType(QMetaType::QString));
    return campos.at(i);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privateSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 8192)
        return 0;
    const QString texto = fuzz::text(data, size);

    const QString pasta = LegacyCompanyImport::pasta(texto);
    if (texto.trimmed().isEmpty()) {
        WK_FUZZ_CHECK(pasta.isEmpty());
    } else {
        WK_FUZZ_CHECK(pasta.startsWith(u'/'));
        WK_FUZZ_CHECK(!pasta.contains(u' '));
    }

    QList<LegacyCompanyList::Row> linhas;
    for (const QString &linha : texto.split(u'\n')) {
        const QStringList campos = linha.split(u'\t');
        linhas.append({campo(campos, 0), campo(campos, 1), campo(campos, 2)});
    }
    LegacyCompanyList::sortByServer(linhas);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QVariant &antes = linhas.at(i - 1).server;
        const QVariant &depois = linhas.at(i).server;
        WK_FUZZ_CHECK(antes.isNull() || (!depois.isNull()
                                         && antes.toString().compare(depois.toString(), Qt::CaseInsensitive) <= 0));
    }

    const QList<ServerList::Entry> entradas = LegacyCompanyImport::Ler(linhas);
    WK_FUZZ_CHECK(entradas.size() <= linhas.size());
    qsizetype linha = 0;
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const ServerList::Entry &entrada = entradas.at(i);
        WK_FUZZ_CHECK(entrada.number == i + 1);
        WK_FUZZ_CHECK(entrada.tipoAutenticacao == QStringLiteral("SQL"));
        if (i > 0)
            WK_FUZZ_CHECK(entrada.servidor.toUpper() != entradas.at(i - 1).servidor.toUpper());
        // The row it came from: the next one of that server.
        while (linha < linhas.size() && (linhas.at(linha).server.isNull()
                                         || linhas.at(linha).server.toString() != entrada.servidor))
            ++linha;
        WK_FUZZ_CHECK(linha < linhas.size());
        const LegacyCompanyList::Row &origem = linhas.at(linha++);
        WK_FUZZ_CHECK(entrada.login == origem.uid.toString());
        const QString senha = EDiv::instance().Decrypt(origem.pwd.toString());
        if (entrada.password.isEmpty())
            WK_FUZZ_CHECK(senha.trimmed().isEmpty());
        else
            WK_FUZZ_CHECK(ServerList::decipher(entrada.password) == senha);
    }
    return 0;
}
