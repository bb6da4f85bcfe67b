#pragma once

#include <QByteArray>

#include <array>

namespace wk {

// The installation's signing key: the eight base64 parts of one RSA private
// key, in the order n, e, p, q, dP, dQ, qInv, d. The parts are secret: they
// are wiped from memory when the key goes, and never logged or shown.
class ChaveRSA
{
public:
    static constexpr int kPartes = 8;
    enum Parte { N, E, P, Q, DP, DQ, QInv, D };

    ChaveRSA() = default;
    ChaveRSA(const ChaveRSA &other) = default;
    ChaveRSA &operator=(const ChaveRSA &other);
    ~ChaveRSA();

    const QByteArray &parte(int i) const { return m_partes.at(i); }
    void setParte(int i, const QByteArray &base64) { m_partes.at(i) = base64; }
    bool vazia() const;

    // True when `texto` is one part's base64, strictly: the alphabet's
    // characters only, in groups of four, "=" only as the padding (at most
    // two) of the last group. Nothing is decoded.
    static bool base64Estrito(const QByteArray &texto);

private:
    void limpa();

    std::array<QByteArray, kPartes> m_partes;
};

} // namespace wk
