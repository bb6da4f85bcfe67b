/*
 * Converts text to single-byte ANSI and back, first for all 256 byte values in one array and then
 * for chosen characters whose exact bytes are spelled out.
 */
#include "platform/Ansi.h"

#include <gtest/gtest.h>

namespace wk {

TEST(Ansi, RoundTripsEveryDefinedByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(Ansi::fromUnicode(Ansi::toUnicode(all)), all);
}

TEST(Ansi, MapsPortugueseAndWindowsOnlyCharacters)
{
    struct Row { const char *name; QString text; QByteArray bytes; bool reversible; };
    const Row rows[] = {
        {"plain", QStringLiteral("Abc1"), QByteArray("Abc1"), true},
        {"latin1", QStringLiteral("AÇÃO"), QByteArray("A\xC7\xC3O"), true},
        {"euro", QStringLiteral("€ 5"), QByteArray("\x80 5"), true},
        {"quotes", QString::fromUtf16(u"\u201Cx\u201D"), QByteArray("\x93x\x94"), true},
        {"unmappable", QString::fromUtf16(u"\u4E2D"), QByteArray("?"), false},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(Ansi::fromUnicode(r.text), r.bytes) << r.name;
        // U+4E2D has no byte of its own and becomes "?", which reads back as a question mark, so
        // that row is checked one way only.
        if (r.reversible) {
            EXPECT_EQ(Ansi::toUnicode(r.bytes), r.text) << r.name;
        }
    }
}

} // namespace wk
