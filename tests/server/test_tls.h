#pragma once

// HTTPS on the loopback test server: a certificate for 127.0.0.1 made afresh for the run,
// which the test process alone trusts.
//
//   const LoopbackTls& tls = LoopbackTls::instance(); // made once, trusted by this process
//   TestServer secure;
//   secure.useTls(tls.serverConfiguration());
//   QVERIFY(secure.listen()); // secure.baseUrl() is https://127.0.0.1:port
//
// Trust goes through the process's default TLS configuration, which every request made
// afterwards starts from; nothing is written to disk or to the system's trust store.

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>

namespace quorel::test {

class LoopbackTls
{
public:
  /// The run's certificate, made and added to the default configuration's trusted
  /// certificates on first use.
  static const LoopbackTls& instance();

  const QSslCertificate& certificate() const { return m_certificate; }
  /// What a server needs to present the certificate.
  QSslConfiguration serverConfiguration() const;
  /// False when no certificate could be made (no TLS in this Qt build, or OpenSSL refused).
  bool isValid() const { return !m_certificate.isNull() && !m_key.isNull(); }

private:
  LoopbackTls();

  QSslCertificate m_certificate;
  QSslKey m_key;
};

} // namespace quorel::test
