#pragma once

// What the chat repository needs of the secret-chat key store: opening a sealed message body
// ("e2e1:..."), and the plain text of a body opened earlier in this run, for previews. The
// secret-chat store implements it; without one, sealed bodies are stored and shown sealed.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quorel {

class SealedBodies
{
public:
  virtual ~SealedBodies() = default;

  /// The plain text of a sealed body of `roomId`, or none when this device cannot open it.
  virtual QCoro::Task<std::optional<QString>> decrypt(qint64 roomId, QString body) = 0;
  /// The plain text of a body opened earlier, or none.
  virtual std::optional<QString> cachedPlain(const QString& body) const = 0;

  /// True for a body written sealed.
  static bool isSealed(const QString& body) { return body.startsWith(QLatin1String("e2e1:")); }
};

} // namespace quorel
