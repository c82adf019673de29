/*
 * Turns the one stored item into a Session, with the parsing done only in loadStoredSession, while
 * its two wrappers differ in how they treat its exceptions: one logs them and singles out a store
 * that could not be asked, the other reads them as none.
 */
#include "account/stored_session.h"

#include "base/log.h"
#include "net/json_read.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace quorel {

QString storedSessionKey()
{
  return QStringLiteral("session");
}

QCoro::Task<std::optional<Session>> loadStoredSession(SecureStore store)
{
  const std::optional<QString> text = co_await store.readChecked(storedSessionKey());
  if (!text)
    co_return std::nullopt;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
  if (error.error != QJsonParseError::NoError)
    throw ApiError::format(QStringLiteral("the stored session is not JSON"));
  // Valid JSON that is not an object, such as [1], is passed on as null; doc.object() alone would
  // turn it into an empty object and hide the wrong type.
  co_return Session::fromJson(json::object(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(),
                                           u"the stored session"));
}

QCoro::Task<StartSession> loadStartSession(SecureStore store)
{
  StartSession start;
  try {
    start.session = co_await loadStoredSession(std::move(store));
  } catch (const SecureStoreError& e) {
    // Only this case sets the flag: text that was read but is unusable leaves it false.
    start.unread = true;
    logFailure(u"session: the stored sign-in cannot be read: ", QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    logFailure(u"session: the stored sign-in is unusable: ", QString::fromUtf8(e.what()));
  }
  co_return start;
}

QCoro::Task<std::optional<Session>> loadStoredSessionOrNone(SecureStore store)
{
  try {
    co_return co_await loadStoredSession(std::move(store));
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

} // namespace quorel
