// The signing component beside OpenSSL alone: a document's text signed with
// the installation's key through CSSL (the key parsed and checked once, then
// kept while its parts are the same), and through the key file as the
// signing modules do it (the file read before each signature), against
// EVP_DigestSign with a key parsed beforehand.
//   build/bench/certify_bench [--benchmark_repetitions=5]
#include "RatioReporter.h"
#include "certify/CSSL.h"
#include "certify/ChaveAssinatura.h"
#include "certify/ChaveRSA.h"
#include "platform/SettingsStore.h"
#include "support/ChaveGerada.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

const QString kTexto = QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234.50;");

// A 1024-bit key made for the run, and its eight parts.
const test::ChaveGerada &chave()
{
    static const test::ChaveGerada c(1024);
    return c;
}

void assinaComChaveCarregada(benchmark::State &state)
{
    const ChaveRSA partes = chave().partes();
    for (auto _ : state)
        benchmark::DoNotOptimize(CSSL().Assina_Nova(kTexto, partes));
}

void assinaLendoOFicheiro(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CSSL().Assina_Nova(kTexto, ChaveAssinatura::CarregaChave()));
}

void assinaEvp(benchmark::State &state)
{
    EVP_PKEY *pkey = chave().pkey();
    for (auto _ : state) {
        const QByteArray dados = kTexto.toUtf8();
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_PKEY_CTX *pctx = nullptr;
        EVP_DigestSignInit_ex(ctx.get(), &pctx, "SHA1", nullptr, nullptr, pkey, nullptr);
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING);
        size_t tamanho = 0;
        const auto *bytes = reinterpret_cast<const unsigned char *>(dados.constData());
        EVP_DigestSign(ctx.get(), nullptr, &tamanho, bytes, static_cast<size_t>(dados.size()));
        QByteArray assinatura(static_cast<qsizetype>(tamanho), Qt::Uninitialized);
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho, bytes,
                       static_cast<size_t>(dados.size()));
        benchmark::DoNotOptimize(QString::fromLatin1(assinatura.toBase64()));
    }
}

} // namespace

BENCHMARK(assinaComChaveCarregada)->Name("Assina/KeyLoadedOnce")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(assinaLendoOFicheiro)->Name("Assina/KeyFileReadEachTime")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(assinaEvp)->Name("Assina/RawEvp")->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The settings and the key file in a folder of the run's own.
    QTemporaryDir pasta;
    SettingsStore::setRootFolder(pasta.path());
    QList<QByteArray> linhas;
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        linhas << chave().partes().parte(i);
    QString causa;
    if (!ChaveAssinatura::GravaChave(linhas, &causa)) {
        std::fprintf(stderr, "the run's key could not be made: %s\n", causa.toLocal8Bit().constData());
        return 1;
    }
    std::printf("target: Assina/KeyLoadedOnce and Assina/KeyFileReadEachTime within 2x of Assina/RawEvp\n");
    RatioReporter reporter("The signing component's time over EVP_DigestSign's",
                           {{"key loaded once", "Assina/KeyLoadedOnce", "Assina/RawEvp", 2.0},
                            {"key file read each time", "Assina/KeyFileReadEachTime", "Assina/RawEvp", 2.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
