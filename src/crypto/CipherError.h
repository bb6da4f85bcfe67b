#pragma once

#include <QString>

#include <stdexcept>

namespace wk {

// A failure raised by a cipher class, with the runtime's error number and its
// text. The string operations pass it on to their callers; the file
// operations turn it into false.
class CipherError : public std::runtime_error
{
public:
    // A size descriptor out of range when a framed buffer is deciphered.
    static constexpr long kSizeDescriptor = -2147221504; // &H80040000
    static constexpr long kOverflow = 6;
    static constexpr long kSubscriptOutOfRange = 9;
    static constexpr long kDivisionByZero = 11;
    static constexpr long kTypeMismatch = 13;

    CipherError(long number, const QString &description);

    long number() const { return m_number; }
    QString description() const { return QString::fromUtf8(what()); }

private:
    long m_number;
};

} // namespace wk
