// The readers of amounts and dates typed or read from text: NumberReader,
// Money::parse, DateReader and TextoParaNumero (both the data layer's and the
// start's). The first byte chooses the separators TextoParaNumero is given;
// the rest is the text. Besides not crashing, each answer must read back as
// itself: an amount through its own text, a date through its shown form.
#include "FuzzCheck.h"

#include "common/DateReader.h"
#include "common/NumberReader.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "startup/MainMod.h"

#include <cmath>

using namespace wk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    static const char *const kSeparators[][2] = {{".", ","}, {",", "."}, {" ", ","}, {"", "."}, {"'", "."}, {"", ""}};
    const auto &separadores = kSeparators[data[0] % (sizeof kSeparators / sizeof kSeparators[0])];
    const QString texto = fuzz::text(data + 1, size - 1);

    for (const bool expoente : {false, true}) {
        const QString parte = NumberReader::numberPart(texto, expoente);
        WK_FUZZ_CHECK(!parte.isEmpty());
        const double valor = NumberReader::toDouble(texto, expoente);
        WK_FUZZ_CHECK(std::isfinite(valor));
    }
    if (const std::optional<Money> montante = NumberReader::toMoney(texto)) {
        WK_FUZZ_CHECK(Money::parse(montante->toString()) == *montante);
    }
    if (const std::optional<Money> montante = Money::parse(texto)) {
        WK_FUZZ_CHECK(Money::parse(montante->toString()) == *montante);
        WK_FUZZ_CHECK(Money::parse(montante->toString(4)) == *montante);
    }
    Money::fromText(texto);

    for (const QDate data : {DateReader::read(texto), DateReader::readDayFirst(texto)}) {
        if (!data.isValid())
            continue;
        WK_FUZZ_CHECK(data.year() >= 100 && data.year() <= 9999);
        WK_FUZZ_CHECK(DateReader::read(DateReader::toShortMonthText(data)) == data);
    }

    const QString milhares = QString::fromLatin1(separadores[0]);
    const QString decimal = QString::fromLatin1(separadores[1]);
    WK_FUZZ_CHECK(std::isfinite(Orbo::TextoParaNumero(texto, milhares, decimal)));
    WK_FUZZ_CHECK(std::isfinite(MainMod::TextoParaNumero(texto, milhares, decimal)));
    return 0;
}
