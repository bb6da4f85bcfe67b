/*
 * Builds a throwaway key and self-signed certificate in memory and returns them packed as
 * DER-encoded PKCS#12 bytes. The order inside pkcs12() matters: key, certificate fields,
 * signature, then the container. Each OpenSSL result goes through check(), which throws, and the
 * Owned pointers free what was already made when it does.
 */
#include "support/CertificadoTeste.h"

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace wk::test {

namespace {

// The free function is a template argument, so the deleter holds no state and needs no constructor
// argument.
template <typename T, void (*Free)(T *)>
struct Freer
{
    void operator()(T *pointer) const { Free(pointer); }
};
template <typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

} // namespace

QByteArray CertificadoTeste::pkcs12(const QDateTime &desde, const QDateTime &ate, const QString &password,
                                    const QString &nome)
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_RSA_gen(2048));
    check(bool(key), "no key");

    Owned<X509, X509_free> certificate(X509_new());
    // X.509 versions count from zero, so 2 means v3.
    check(certificate && X509_set_version(certificate.get(), 2) == 1, "no certificate");
    check(ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1) == 1, "no serial number");
    check(ASN1_TIME_set(X509_getm_notBefore(certificate.get()), time_t(desde.toSecsSinceEpoch())) != nullptr,
          "no start date");
    check(ASN1_TIME_set(X509_getm_notAfter(certificate.get()), time_t(ate.toSecsSinceEpoch())) != nullptr,
          "no end date");
    // Points into the certificate, which keeps ownership: the entry added below changes the
    // subject in place, and it must be there before the same name is copied as issuer.
    X509_NAME *name = X509_get_subject_name(certificate.get());
    const QByteArray cn = nome.toUtf8();
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()),
                                     int(cn.size()), -1, 0)
              == 1,
          "no name");
    check(X509_set_issuer_name(certificate.get(), name) == 1, "no issuer");
    check(X509_set_pubkey(certificate.get(), key.get()) == 1, "no public key");
    // Signed last, because the signature covers the fields set above. X509_sign answers the
    // signature's size, hence the test for more than zero.
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "not signed");

    const QByteArray pass = password.toUtf8();
    // OpenSSL's defaults: AES-256 and a SHA-256 MAC.
    Owned<PKCS12, PKCS12_free> p12(
        PKCS12_create(pass.constData(), cn.constData(), key.get(), certificate.get(), nullptr, 0, 0, 0, 0, 0));
    check(bool(p12), "no PKCS#12");
    unsigned char *der = nullptr;
    // With der null, OpenSSL allocates the buffer itself, so the bytes are copied out and the
    // buffer freed with OPENSSL_free.
    const int length = i2d_PKCS12(p12.get(), &der);
    check(length > 0, "PKCS#12 not encoded");
    QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return bytes;
}

} // namespace wk::test
