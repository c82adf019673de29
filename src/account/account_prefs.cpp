/*
 * Hashes the server and account id into a preference key; the Session overload only picks these
 * two out of the session.
 */
#include "account/account_prefs.h"

#include <QCryptographicHash>

namespace quorel {

QString accountPrefKey(QStringView key, const QString& server, qint64 accountId)
{
  // The newline separates the parts: "s1" with id 2 and "s" with id 12 hash differently.
  const QByteArray owner = server.toUtf8() + '\n' + QByteArray::number(accountId);
  const QByteArray hash = QCryptographicHash::hash(owner, QCryptographicHash::Sha256).toHex();
  return key.toString() + u'.' + QString::fromLatin1(hash.left(16));
}

QString accountPrefKey(QStringView key, const Session& session)
{
  return accountPrefKey(key, session.server, session.profile.id);
}

} // namespace quorel
