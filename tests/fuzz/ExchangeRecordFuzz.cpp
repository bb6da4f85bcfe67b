// A received data-exchange record and a received file's name: every field of
// the record read by number (TarvoComNet::Campo_var), and the input up to its
// first NUL taken as the name a peer gave an attachment, the rest as its
// bytes (FicheiroRecebido). A field is text no wider than the widest field
// or a finite number, a number naming no field an empty text; an accepted
// name is saved inside its folder under that very name; a name that is only
// an ending is a program wherever the same ending after a name is one.
#include "FuzzCheck.h"

#include "exchange/FicheiroRecebido.h"
#include "exchange/TarvoComNet.h"

#include <QFileInfo>

#include <cmath>

using namespace wk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A record is a few thousand characters.
    if (size > 16384)
        return 0;
    const QByteArray entrada = fuzz::bytes(data, size);
    const QString registo = fuzz::text(data, size);
    for (int campo = -1; campo <= 103; ++campo) {
        const QVariant valor = TarvoComNet::Campo_var(registo, campo);
        if (valor.typeId() == QMetaType::Double) {
            WK_FUZZ_CHECK(std::isfinite(valor.toDouble()));
        } else {
            WK_FUZZ_CHECK(valor.typeId() == QMetaType::QString);
            WK_FUZZ_CHECK(valor.toString().size() <= 300);
            if (campo < 0 || campo > 102)
                WK_FUZZ_CHECK(valor.toString().isEmpty());
        }
    }

    const qsizetype fim = entrada.indexOf('\0');
    const QString nome = QString::fromUtf8(fim < 0 ? entrada : entrada.left(fim));
    const QByteArray conteudo = fim < 0 ? QByteArray() : entrada.mid(fim + 1);
    if (!FicheiroRecebido::NomeAceite(nome))
        return 0;
    static const QString kPasta = QStringLiteral("/pasta/TCN-abcdef");
    const QString caminho = FicheiroRecebido::Caminho(kPasta, nome);
    const QFileInfo info(caminho);
    WK_FUZZ_CHECK(info.path() == kPasta);
    WK_FUZZ_CHECK(info.fileName() == nome);
    WK_FUZZ_CHECK(info.absoluteFilePath() == caminho);
    const bool programa = FicheiroRecebido::ProgramaOuScript(nome, conteudo);
    if (nome.startsWith(u'.'))
        WK_FUZZ_CHECK(programa || !FicheiroRecebido::ProgramaOuScript(u'x' + nome, conteudo));
    return 0;
}
