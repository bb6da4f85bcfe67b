/*
 * Pins how HexText turns text into bytes and back: reading never rejects a malformed pair in these
 * rows but takes what digits it can, while writing has one fixed form.
 */
#include "crypto/HexText.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

TEST(HexText, ReadsPairsLeniently)
{
    const struct
    {
        const char *name;
        const char *text;
        // Lengths are explicit because a NUL byte would end a plain literal.
        QByteArray bytes;
    } rows[] = {
        {"digit then other", "4G", QByteArray("\x04", 1)},
        {"other then digit", "G4", QByteArray("\x00", 1)},
        {"lower case", "ff", QByteArray("\xFF", 1)},
        {"odd last digit alone", "ABC", QByteArray("\xAB\x0C", 2)},
        {"blank skipped", " 4", QByteArray("\x04", 1)},
        {"empty", "", QByteArray()},
    };
    for (const auto &row : rows)
        EXPECT_EQ(HexText::toBytes(QString::fromLatin1(row.text)).toHex(), row.bytes.toHex()) << row.name;
}

TEST(HexText, WritesTwoUpperCaseDigitsAByte)
{
    EXPECT_EQ(HexText::fromBytes(QByteArray("\x00\x0A\xFF", 3)), QStringLiteral("000AFF"));
}

} // namespace
} // namespace wk
