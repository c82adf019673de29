#pragma once

// Promotions (`promosProvider`): banners, popups and the sponsored channel the server offers
// to the signed-in account, and what the user does with them.
//
//   PromosNotifier& promos = scope.read(promosProvider);
//   const std::optional<Promos>& now = promos.value();   // none until the first load
//   promos.report(promo.id, u"click"_s);                 // POST /promos/<id>/event
//   promos.close(promo);                                  // dismissed for this run
//
// Signed out the value is an empty Promos; signed in it is GET /promos (an empty Promos when
// the first load fails), reloaded every 120 s; a failed reload keeps the previous value. Of
// loads that overlap, the one started last wins. Another account starts over.
// Dismissed ids are kept for the run; `close` reports "dismiss" unless the promotion may
// come back (`reshow`). Events are sent only while signed in; replies and errors are ignored.

#include "base/clock.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace quorel {

class HttpClient;

/// A server-relative address made absolute: a non-empty text not beginning with "http" gets
/// `server` in front (ChatRepository::link); an "http" text stays as it is; an empty text and a
/// value that is no text give none.
std::optional<QString> serverLink(const QJsonValue& value, const QString& server);

/// One promotion: a banner, a popup or the sponsored room. Read by the reading rules of the
/// server's records: an absent member and null are alike and give the default, a member of
/// another JSON type fails the record (and the call), a flag is set only by the JSON literal
/// true ("dismissible" and "active" are cleared only by the literal false).
struct Promo
{
  qint64 id = 0;
  QString kind = QStringLiteral("banner");
  QString title;
  QString body;
  QString buttonText;
  QString linkUrl;
  QString color = QStringLiteral("#E53935");
  QString textColor = QStringLiteral("#FFFFFF");
  std::optional<qint64> imageId;
  std::optional<QString> imageUrl;
  std::optional<qint64> roomId;
  bool dismissible = true;
  bool reshow = false;
  bool active = true;
  /// Rotation weight (the editor's).
  qint64 weight = 1;
  std::optional<QDateTime> startsAt;
  std::optional<QDateTime> endsAt;
  qint64 views = 0;
  qint64 clicks = 0;
  std::optional<QJsonObject> room;
  /// The sponsored room's `avatar_url`, made absolute like the promotion's own picture.
  std::optional<QString> roomAvatarUrl;

  /// The sponsored room's "name" and "username"; empty without them or without a room.
  QString roomName() const;
  QString roomUsername() const;

  static Promo fromJson(const QJsonObject& json, const QString& server);
  /// The members the views read, by their wire names.
  QVariantMap toMap() const;
};

/// GET /promos: the lists "banners" and "popups" (empty when absent), the object "sponsor" and
/// the date "next_rotation_at" (none when absent or unreadable).
struct Promos
{
  QList<Promo> banners;
  QList<Promo> popups;
  std::optional<Promo> sponsor;
  std::optional<QDateTime> nextRotationAt;

  static Promos fromJson(const QJsonObject& json, const QString& server);
};

class PromosNotifier : public QObject
{
  Q_OBJECT
public:
  static constexpr int reloadMs = 120'000;

  PromosNotifier(Scope& scope, Clock& clock, QObject* parent = nullptr);
  ~PromosNotifier() override;

  /// None until the first value is known.
  const std::optional<Promos>& value() const { return value_; }
  bool isDismissed(qint64 id) const { return dismissed_.contains(id); }

  /// Loads again; a failure keeps the value.
  QCoro::Task<> refresh();
  /// Dismisses `promo` for this run, publishes the value again and, unless it may be shown
  /// again, reports "dismiss".
  void close(const Promo& promo);
  /// POST /promos/<id>/event {"event": name}, while signed in; result and errors ignored.
  void report(qint64 id, const QString& event);

signals:
  /// A new value (also after `close`).
  void changed();

private:
  QCoro::Task<> load(bool first);
  QCoro::Task<> send(qint64 id, QString event);
  void publish(Promos value);

  Scope& scope_;
  std::unique_ptr<ClockTimer> timer_;
  std::optional<Promos> value_;
  QSet<qint64> dismissed_;
  /// Loads started, and the newest one whose outcome is the value.
  quint64 started_ = 0;
  quint64 applied_ = 0;
  bool rebuildQueued_ = false;
};

extern const Provider<PromosNotifier> promosProvider;

/// The second line of the sponsored row: the promotion's title, else the room's description,
/// else its member count (0 when absent) in the interface's number format with " members" /
/// " عضو".
QString sponsorSecondLine(const Promo& promo, bool persian);

} // namespace quorel
