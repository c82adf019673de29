/*
 * Builds a P-256 key and a self-signed certificate with OpenSSL, hands both to Qt as PEM, and adds
 * the certificate to the authorities of the process's default TLS configuration. The work runs
 * once, in the constructor behind instance(). A failed step returns early and leaves the default
 * configuration as it was, so isValid() tells whether the rest can be used. serverConfiguration()
 * copies that default and adds the certificate and key a server presents.
 */
#include "test_tls.h"

#include <QtNetwork/QSslSocket>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace quorel::test {

namespace {

// Makes a deleter type out of an OpenSSL free function, so the handles below are released on every
// early return.
template <auto Free> struct Deleter
{
  template <class T> void operator()(T* p) const { Free(p); }
};

using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

QByteArray drain(BIO* bio)
{
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? QByteArray(data, size) : QByteArray();
}

bool addExtension(X509* cert, int nid, const char* value)
{
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate, since it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  const Extension ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// A self-signed certificate for 127.0.0.1 valid for a day, and its key, both as PEM.
bool makeCertificate(QByteArray& certPem, QByteArray& keyPem)
{
  const Key key(EVP_EC_gen("P-256"));
  const Cert cert(X509_new());
  if (!key || !cert)
    return false;
  unsigned char serial[8];
  if (RAND_bytes(serial, sizeof serial) != 1)
    return false;
  // A set top bit would read as a minus sign, and serial numbers are to be positive.
  serial[0] &= 0x7f;
  long number = 0;
  for (const unsigned char byte : serial)
    number = (number << 8) | byte;
  // The version field counts from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), number);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  // The extensions go in before X509_sign(), because the signature covers them.
  if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1") ||
      X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
    return false;

  const Bio certOut(BIO_new(BIO_s_mem()));
  const Bio keyOut(BIO_new(BIO_s_mem()));
  if (!certOut || !keyOut || PEM_write_bio_X509(certOut.get(), cert.get()) != 1 ||
      PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return false;
  // The caller's arrays are written only here, after both PEM writes succeeded.
  certPem = drain(certOut.get());
  keyPem = drain(keyOut.get());
  return true;
}

} // namespace

LoopbackTls::LoopbackTls()
{
  if (!QSslSocket::supportsSsl())
    return;
  QByteArray certPem;
  QByteArray keyPem;
  if (!makeCertificate(certPem, keyPem))
    return;
  m_certificate = QSslCertificate(certPem, QSsl::Pem);
  m_key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
  if (!isValid())
    return;
  QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
  trusted.addCaCertificate(m_certificate);
  QSslConfiguration::setDefaultConfiguration(trusted);
}

const LoopbackTls& LoopbackTls::instance()
{
  static const LoopbackTls tls;
  return tls;
}

QSslConfiguration LoopbackTls::serverConfiguration() const
{
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setLocalCertificate(m_certificate);
  conf.setPrivateKey(m_key);
  // The server asks its clients for no certificate.
  conf.setPeerVerifyMode(QSslSocket::VerifyNone);
  return conf;
}

} // namespace quorel::test
