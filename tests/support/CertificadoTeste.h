#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace wk::test {

// A PKCS#12 made for the tests with OpenSSL's library: a new 2048-bit RSA
// key and its self-signed certificate "CN=<nome>", valid from `desde` to
// `ate` (whole seconds, UTC), protected with `password` (AES-256, SHA-256
// MAC). Throws std::runtime_error when OpenSSL fails.
class CertificadoTeste
{
public:
    static QByteArray pkcs12(const QDateTime &desde, const QDateTime &ate, const QString &password,
                             const QString &nome = QStringLiteral("Empresa de Teste"));
};

} // namespace wk::test
