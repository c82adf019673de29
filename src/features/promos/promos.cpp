#include "features/promos/promos.h"

#include "account/session_notifier.h"
#include "chat/api/api_reply.h"
#include "chat/record_mapping.h"
#include "chat/repository_provider.h"
#include "features/promos/promos_api.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A date the record may or may not carry: none for anything but a readable ISO-8601 text.
std::optional<QDateTime> date(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  if (!v.isString())
    return std::nullopt;
  const QDateTime at = parseIsoInstant(v.toString());
  return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

/// A list of promotions; absent is empty, anything but a list of records fails.
QList<Promo> list(const QJsonObject& o, QLatin1StringView key, const QString& server)
{
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull())
    return {};
  return api::readList(v, key.toString(), [&server](const QJsonValue& entry) {
    return Promo::fromJson(json::object(entry, u"promotion"), server);
  });
}

/// A text member of the room summary; empty when it is not text.
QString roomText(const std::optional<QJsonObject>& room, QLatin1StringView key)
{
  const QJsonValue v = room ? room->value(key) : QJsonValue();
  return v.isString() ? v.toString() : QString();
}

} // namespace

std::optional<QString> serverLink(const QJsonValue& value, const QString& server)
{
  return records::linkOf(server, value);
}

Promo Promo::fromJson(const QJsonObject& o, const QString& server)
{
  Promo p;
  p.id = json::optInteger(o, "id"_L1, 0);
  p.kind = json::optText(o, "kind"_L1, p.kind);
  p.title = json::optText(o, "title"_L1);
  p.body = json::optText(o, "body"_L1);
  p.buttonText = json::optText(o, "button_text"_L1);
  p.linkUrl = json::optText(o, "link_url"_L1);
  p.color = json::optText(o, "color"_L1, p.color);
  p.textColor = json::optText(o, "text_color"_L1, p.textColor);
  p.imageId = json::optNullableInteger(o, "image_id"_L1);
  p.imageUrl = serverLink(o.value("image_url"_L1), server);
  p.roomId = json::optNullableInteger(o, "room_id"_L1);
  p.dismissible = o.value("dismissible"_L1) != QJsonValue(false);
  p.reshow = json::isTrue(o, "reshow"_L1);
  p.active = o.value("active"_L1) != QJsonValue(false);
  p.weight = json::optInteger(o, "weight"_L1, 1);
  p.startsAt = date(o, "starts_at"_L1);
  p.endsAt = date(o, "ends_at"_L1);
  p.views = json::optInteger(o, "views"_L1, 0);
  p.clicks = json::optInteger(o, "clicks"_L1, 0);
  const QJsonValue room = o.value("room"_L1);
  if (!room.isUndefined() && !room.isNull()) {
    p.room = json::object(room, u"`room`");
    p.roomAvatarUrl = serverLink(p.room->value("avatar_url"_L1), server);
  }
  return p;
}

QString Promo::roomName() const
{
  return roomText(room, "name"_L1);
}

QString Promo::roomUsername() const
{
  return roomText(room, "username"_L1);
}

QVariantMap Promo::toMap() const
{
  return {{QStringLiteral("id"), id},
          {QStringLiteral("kind"), kind},
          {QStringLiteral("title"), title},
          {QStringLiteral("body"), body},
          {QStringLiteral("button_text"), buttonText},
          {QStringLiteral("link_url"), linkUrl},
          {QStringLiteral("color"), color},
          {QStringLiteral("text_color"), textColor},
          {QStringLiteral("image_url"), imageUrl.value_or(QString())},
          {QStringLiteral("dismissible"), dismissible},
          {QStringLiteral("reshow"), reshow},
          {QStringLiteral("room"), room ? room->toVariantMap() : QVariantMap()}};
}

Promos Promos::fromJson(const QJsonObject& o, const QString& server)
{
  Promos p;
  p.banners = list(o, "banners"_L1, server);
  p.popups = list(o, "popups"_L1, server);
  const QJsonValue sponsor = o.value("sponsor"_L1);
  if (!sponsor.isUndefined() && !sponsor.isNull())
    p.sponsor = Promo::fromJson(json::object(sponsor, u"`sponsor`"), server);
  p.nextRotationAt = date(o, "next_rotation_at"_L1);
  return p;
}

PromosNotifier::PromosNotifier(Scope& scope, Clock& clock, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , timer_(clock.createTimer())
{
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { load(false); });
  // Another server (a sign-in, a sign-out) gets another API client, another account another
  // repository: loading waits for them, as a request made at the moment the account changes
  // would still go through the client before. One rebuild for the changes of one turn.
  connect(&scope_, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if ((provider != &apiClientProvider && provider != &repositoryProvider) || rebuildQueued_)
      return;
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          rebuildQueued_ = false;
          // Whatever is still loading belongs to the account before.
          applied_ = started_;
          value_.reset();
          load(true);
        },
        Qt::QueuedConnection);
  });
  // Signed out the (empty) value is there at once. Signed in, the first load starts once this
  // notifier is made, so that it is not counted as built on the API client of the moment and
  // does not go away with it.
  if (scope_.read(sessionProvider).session())
    QMetaObject::invokeMethod(
        this, [this] { load(true); }, Qt::QueuedConnection);
  else
    load(true);
}

PromosNotifier::~PromosNotifier() = default;

void PromosNotifier::publish(Promos value)
{
  value_ = std::move(value);
  emit changed();
}

QCoro::Task<> PromosNotifier::refresh()
{
  return load(false);
}

QCoro::Task<> PromosNotifier::load(bool first)
{
  SessionNotifier& session = scope_.read(sessionProvider);
  if (!session.session()) {
    timer_->stop();
    applied_ = started_;
    publish(Promos{});
    co_return;
  }
  timer_->start(reloadMs);
  const QString server = session.session()->server;
  // The newest load wins: one that started before the value shown was loaded is dropped.
  const quint64 mine = ++started_;
  QPointer<PromosNotifier> self(this);
  try {
    const Promos promos = co_await PromosApi(scope_.read(apiClientProvider)).promos(server, this);
    if (!self || mine <= applied_)
      co_return;
    applied_ = mine;
    publish(promos);
  } catch (const ApiError&) {
    if (self && mine > applied_ && (first || !value_)) {
      applied_ = mine;
      publish(Promos{});
    }
  }
}

void PromosNotifier::close(const Promo& promo)
{
  dismissed_.insert(promo.id);
  publish(value_.value_or(Promos{}));
  if (!promo.reshow)
    report(promo.id, QStringLiteral("dismiss"));
}

void PromosNotifier::report(qint64 id, const QString& event)
{
  if (scope_.read(sessionProvider).signedIn())
    send(id, event);
}

QCoro::Task<> PromosNotifier::send(qint64 id, QString event)
{
  try {
    co_await PromosApi(scope_.read(apiClientProvider)).report(id, event);
  } catch (const ApiError&) {
  }
}

const Provider<PromosNotifier> promosProvider{
    [](Scope& s) { return std::make_unique<PromosNotifier>(s, s.read(clockProvider)); }, "promos"};

QString sponsorSecondLine(const Promo& promo, bool persian)
{
  if (!promo.title.isEmpty())
    return promo.title;
  const QJsonObject room = promo.room.value_or(QJsonObject());
  const QJsonValue description = room.value(QLatin1String("description"));
  if (description.isString() && !description.toString().isEmpty())
    return description.toString();
  const qint64 members = json::exactInteger(room.value(QLatin1String("member_count"))).value_or(0);
  if (persian)
    return QLocale(QLocale::Persian, QLocale::Iran).toString(members) + QStringLiteral(" عضو");
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(members) +
         QStringLiteral(" members");
}

} // namespace quorel
