// The data-centre company list's file, "Config.cfg", as bytes: its five
// values (DC_CarregaEmpresas::LerConteudoConfig) and the group name of the
// login line (TextoAteDelimitador_str). A blank file and a complete one are
// told apart as the file's text says; a complete file's values hold no line
// break, and written back one a line, CR LF between them, they read as
// themselves; the bytes are wiped once read.
#include "FuzzCheck.h"

#include "platform/Ansi.h"
#include "startup/DC_CarregaEmpresas.h"

#include <QStringList>

using namespace wk;

namespace {

using Leitura = DC_CarregaEmpresas::Leitura;

Leitura le(QByteArray bytes, QStringList &valores)
{
    valores = QStringList(5, QStringLiteral("antes"));
    const Leitura leitura =
        DC_CarregaEmpresas::LerConteudoConfig(bytes, valores[0], valores[1], valores[2], valores[3], valores[4]);
    WK_FUZZ_CHECK(bytes.count('\0') == bytes.size());
    return leitura;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    QStringList valores;
    const Leitura leitura = le(bytes, valores);
    WK_FUZZ_CHECK((leitura == Leitura::EmBranco) == Ansi::toUnicode(bytes).trimmed().isEmpty());
    if (leitura == Leitura::EmBranco) {
        WK_FUZZ_CHECK(valores == QStringList(5, QStringLiteral("antes")));
        return 0;
    }
    for (const QString &valor : valores)
        WK_FUZZ_CHECK(!valor.contains(u'\n'));
    const QString grupo = DC_CarregaEmpresas::TextoAteDelimitador_str(valores[2], QStringLiteral("/"));
    WK_FUZZ_CHECK(valores[2].startsWith(grupo) && !grupo.contains(u'/'));
    if (leitura != Leitura::Completa)
        return 0;
    for (const QString &valor : valores)
        WK_FUZZ_CHECK(!valor.trimmed().isEmpty());

    QStringList relidos;
    WK_FUZZ_CHECK(le(Ansi::fromUnicode(valores.join(QStringLiteral("\r\n"))), relidos) == Leitura::Completa);
    WK_FUZZ_CHECK(relidos == valores);
    return 0;
}
