// Throughput of the cipher classes' string and file operations.
//   build/bench/crypto_bench [--benchmark_filter=Blowfish]
#include "crypto/clsCrypBlowfish.h"
#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypRC4.h"
#include "crypto/clsCrypRijndael.h"
#include "crypto/clsCrypSerpent.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"
#include "crypto/clsEncripta.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace wk;

// Function templates measure each cipher class on strings and on files, with input from seeded
// generators so that the ciphers all work on the same data. Two macros register the templates for
// a class under readable names, and one more benchmark times a short password going through the
// dispatcher and back. Preparation stays outside the timed loops, and throughput is counted in
// plaintext for both directions.
const QString kKey = QStringLiteral("chave de medida");

// The fixed seed gives the same text on each call. Adding 0 to 94 to the space character covers
// printable ASCII, from U+0020 to U+007E.
QString sampleText(qsizetype characters)
{
    QString text(characters, Qt::Uninitialized);
    QRandomGenerator generator(1);
    for (auto &c : text)
        c = QChar(char16_t(u' ' + generator.bounded(95)));
    return text;
}

template <typename Cipher>
void encryptString(benchmark::State &state)
{
    Cipher cipher;
    const QString text = sampleText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.EncryptString(text, kKey, true));
    // Counts one byte per character, 262144 per iteration, though a QString holds two; the
    // characters are all ASCII.
    state.SetBytesProcessed(state.iterations() * text.size());
}

template <typename Cipher>
void decryptString(benchmark::State &state)
{
    Cipher cipher;
    const QString text = sampleText(state.range(0));
    // Encrypted once before the loop, so only decryption is timed. Key and flag have to be the
    // same in both calls.
    const QString hex = cipher.EncryptString(text, kKey, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.DecryptString(hex, kKey, true));
    // Uses the length of the plaintext and not of the encrypted text, so the figure compares
    // directly with encryptString.
    state.SetBytesProcessed(state.iterations() * text.size());
}

// A plain file of the given size in a folder that lives as long as the run.
QString plainFile(qint64 size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain-%1").arg(size));
    // Only the first call for a size writes the file; later benchmarks read the same one.
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        QRandomGenerator generator(2);
        for (auto &b : chunk)
            b = static_cast<char>(generator.bounded(256));
        // Repeats one random chunk of 1 MiB, so the 8 MiB file takes eight writes. qMin cuts the
        // last one short when the size is no multiple of the chunk.
        for (qint64 left = size; left > 0; left -= chunk.size())
            f.write(chunk.constData(), qMin<qint64>(left, chunk.size()));
    }
    return path;
}

template <typename Cipher>
void encryptFile(benchmark::State &state)
{
    Cipher cipher;
    const QString in = plainFile(state.range(0));
    const QString out = in + QStringLiteral(".enc");
    for (auto _ : state) {
        if (!cipher.EncryptFile(in, out, true, kKey))
            state.SkipWithError("EncryptFile failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <typename Cipher>
void decryptFile(benchmark::State &state)
{
    Cipher cipher;
    const QString in = plainFile(state.range(0));
    const QString enc = in + QStringLiteral(".enc");
    const QString out = in + QStringLiteral(".dec");
    // The .enc name depends only on the size, so the file may hold another cipher's output; it is
    // written anew with this cipher before timing starts.
    cipher.EncryptFile(in, enc, true, kKey);
    for (auto _ : state) {
        if (!cipher.DecryptFile(enc, out, true, kKey))
            state.SkipWithError("DecryptFile failed");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// What the program does most: one stored password through the dispatcher.
void storedPassword(benchmark::State &state)
{
    clsEncripta dispatcher;
    const QString key = QStringLiteral("TrevoLuzAzul");
    // One iteration is a full round trip, so the time reported is encryption plus decryption. Both
    // calls need the same selector and key.
    for (auto _ : state) {
        const QString stored = dispatcher.Encripta(0, key, QStringLiteral("sa-Password1"));
        benchmark::DoNotOptimize(dispatcher.Desencripta(0, key, stored));
    }
}

constexpr int kText = 256 * 1024;
constexpr int kFile = 8 * 1024 * 1024;

// #Cipher joins with the literal after it, giving names such as clsCrypBlowfish/EncryptString for
// the filter to match. The last line has no semicolon because the place of use supplies it.
#define WK_STRING_BENCH(Cipher)                                                                    \
    BENCHMARK_TEMPLATE(encryptString, Cipher)->Name(#Cipher "/EncryptString")->Arg(kText);         \
    BENCHMARK_TEMPLATE(decryptString, Cipher)->Name(#Cipher "/DecryptString")->Arg(kText)
// File runs are shown in milliseconds, as each iteration works through 8 MiB and also includes the
// reading and writing of files.
#define WK_FILE_BENCH(Cipher)                                                                      \
    BENCHMARK_TEMPLATE(encryptFile, Cipher)->Name(#Cipher "/EncryptFile")->Arg(kFile)->Unit(benchmark::kMillisecond); \
    BENCHMARK_TEMPLATE(decryptFile, Cipher)->Name(#Cipher "/DecryptFile")->Arg(kFile)->Unit(benchmark::kMillisecond)

WK_STRING_BENCH(clsCrypBlowfish);
WK_FILE_BENCH(clsCrypBlowfish);
WK_STRING_BENCH(clsCrypDES);
WK_FILE_BENCH(clsCrypDES);
WK_STRING_BENCH(clsCrypGost);
WK_FILE_BENCH(clsCrypGost);
WK_STRING_BENCH(clsCrypRC4);
WK_FILE_BENCH(clsCrypRC4);
WK_STRING_BENCH(clsCrypRijndael);
WK_FILE_BENCH(clsCrypRijndael);
WK_STRING_BENCH(clsCrypSerpent);
WK_STRING_BENCH(clsCrypSkipjack);
WK_FILE_BENCH(clsCrypSkipjack);
WK_STRING_BENCH(clsCrypTEA);
WK_FILE_BENCH(clsCrypTEA);
WK_STRING_BENCH(clsCrypTwofish);
WK_FILE_BENCH(clsCrypTwofish);
BENCHMARK(storedPassword);

} // namespace

BENCHMARK_MAIN();
