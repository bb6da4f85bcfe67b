// The reading of the signing key `--admin set-signing-key` takes on its
// input: the lines (ChaveAssinatura::linhasDaEntrada) and their check as the
// installation's key (problemaChave, which parses the parts and signs a trial
// text). The input is what the command would read.
//
// Besides not crashing: the lines come trimmed and never blank; the check
// refuses all but eight base64 lines, and its refusal names no part; a key it
// accepts signs, and written as the key file reads back as the same parts.
#include "FuzzCheck.h"
#include "FuzzSettings.h"

#include "certify/AssinaturaErro.h"
#include "certify/CSSL.h"
#include "certify/ChaveAssinatura.h"

#include <QTextStream>

using namespace wk;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privateSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray input = fuzz::bytes(data, size);
    QTextStream in(&input, QIODevice::ReadOnly);
    QList<QByteArray> linhas = ChaveAssinatura::linhasDaEntrada(in);
    for (const QByteArray &linha : linhas) {
        WK_FUZZ_CHECK(!linha.isEmpty());
        WK_FUZZ_CHECK(linha == linha.trimmed());
    }

    const QString problemaLinhas = ChaveAssinatura::problemaLinhas(linhas);
    bool base64 = linhas.size() == ChaveRSA::kPartes;
    for (const QByteArray &linha : linhas)
        base64 = base64 && ChaveRSA::base64Estrito(linha);
    WK_FUZZ_CHECK(problemaLinhas.isEmpty() == base64);

    const QString problema = ChaveAssinatura::problemaChave(linhas);
    if (!problemaLinhas.isEmpty())
        WK_FUZZ_CHECK(problema == problemaLinhas);
    for (const QByteArray &linha : linhas) {
        // A part's text is base64 without blanks; no message holds 16 such
        // characters in a row.
        if (linha.size() >= 16 && ChaveRSA::base64Estrito(linha))
            WK_FUZZ_CHECK(!problema.contains(QString::fromLatin1(linha.left(16))));
    }

    if (problema.isEmpty()) {
        ChaveRSA chave;
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            chave.setParte(i, linhas.at(i));
        WK_FUZZ_CHECK(!CSSL().Assina_Nova(QStringLiteral("1;2"), chave).isEmpty());
        QString causa;
        WK_FUZZ_CHECK(ChaveAssinatura::GravaChave(linhas, &causa));
        const ChaveRSA lida = ChaveAssinatura::CarregaChave();
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            WK_FUZZ_CHECK(lida.parte(i) == linhas.at(i));
    }
    ChaveAssinatura::apagaLinhas(linhas);
    WK_FUZZ_CHECK(linhas.isEmpty());
    return 0;
}
