#pragma once

// GuestApi: what a guest link leads to, asked of the link's own server before anyone is
// signed in there (the join itself signs in, see SessionNotifier::joinAsGuest).
//
//   HttpClient plain(clock, {});
//   const GuestLink link = co_await GuestApi(plain).link(server, key, this);

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

/// GET <server>/api/v1/guest/<key>: the room a guest link leads to.
struct GuestLink
{
  /// The room's name, when the server tells it.
  std::optional<QString> name;

  /// Requires a record; a name that is not text is left out.
  static GuestLink fromJson(const QJsonValue& json);
};

class GuestApi
{
public:
  /// `http` has no base address: every request names the server it goes to.
  explicit GuestApi(HttpClient& http);

  /// Throws ApiError (a reply that is not a record is ApiError::format). `owner`: its
  /// destruction cancels the request.
  QCoro::Task<GuestLink> link(const QString& server, const QString& key, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

} // namespace quorel
