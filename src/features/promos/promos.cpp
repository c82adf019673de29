#include "features/promos/promos.h"

#include "account/session_notifier.h"
#include "features/promos/promos_api.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QLocale>
#include <QPointer>

namespace quorel {

namespace {

QString text(const QJsonObject& o, const char* key)
{
  return o.value(QLatin1String(key)).toString();
}

std::optional<qint64> integer(const QJsonObject& o, const char* key)
{
  const QJsonValue v = o.value(QLatin1String(key));
  return v.isDouble() ? std::optional<qint64>(v.toInteger()) : std::nullopt;
}

std::optional<QDateTime> date(const QJsonObject& o, const char* key)
{
  const QDateTime d = QDateTime::fromString(text(o, key), Qt::ISODateWithMs);
  return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

QList<Promo> list(const QJsonObject& o, const char* key, const QString& server)
{
  QList<Promo> out;
  for (const QJsonValue& v : o.value(QLatin1String(key)).toArray()) {
    if (v.isObject())
      out.append(Promo::fromJson(v.toObject(), server));
  }
  return out;
}

} // namespace

std::optional<QString> serverLink(const QJsonValue& value, const QString& server)
{
  if (!value.isString())
    return std::nullopt;
  const QString t = value.toString();
  if (!t.isEmpty() && !t.startsWith(QLatin1String("http")))
    return server + t;
  return t;
}

Promo Promo::fromJson(const QJsonObject& o, const QString& server)
{
  Promo p;
  p.id = integer(o, "id").value_or(0);
  if (o.value(QLatin1String("kind")).isString())
    p.kind = text(o, "kind");
  p.title = text(o, "title");
  p.body = text(o, "body");
  p.buttonText = text(o, "button_text");
  p.linkUrl = text(o, "link_url");
  if (o.value(QLatin1String("color")).isString())
    p.color = text(o, "color");
  if (o.value(QLatin1String("text_color")).isString())
    p.textColor = text(o, "text_color");
  p.imageId = integer(o, "image_id");
  p.imageUrl = serverLink(o.value(QLatin1String("image_url")), server);
  p.roomId = integer(o, "room_id");
  p.dismissible = o.value(QLatin1String("dismissible")) != QJsonValue(false);
  p.reshow = o.value(QLatin1String("reshow")) == QJsonValue(true);
  p.active = o.value(QLatin1String("active")) != QJsonValue(false);
  p.weight = o.value(QLatin1String("weight")).toDouble(1);
  p.startsAt = date(o, "starts_at");
  p.endsAt = date(o, "ends_at");
  p.views = integer(o, "views").value_or(0);
  p.clicks = integer(o, "clicks").value_or(0);
  if (o.value(QLatin1String("room")).isObject()) {
    p.room = o.value(QLatin1String("room")).toObject();
    p.roomAvatarUrl = serverLink(p.room->value(QLatin1String("avatar_url")), server);
  }
  return p;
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
  p.banners = list(o, "banners", server);
  p.popups = list(o, "popups", server);
  if (o.value(QLatin1String("sponsor")).isObject())
    p.sponsor = Promo::fromJson(o.value(QLatin1String("sponsor")).toObject(), server);
  p.nextRotationAt = date(o, "next_rotation_at");
  return p;
}

PromosNotifier::PromosNotifier(Scope& scope, Clock& clock, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , timer_(clock.createTimer())
{
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { load(false); });
  // Another server (a sign-in, a sign-out) gets another API client: loading waits for it, as a
  // request made at the moment the server changes would still go through the one before.
  connect(
      &scope_, &Scope::invalidated, this,
      [this](const ProviderBase* provider) {
        if (provider != &apiClientProvider)
          return;
        ++generation_;
        value_.reset();
        load(true);
      },
      Qt::QueuedConnection);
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
    publish(Promos{});
    co_return;
  }
  timer_->start(reloadMs);
  const QString server = session.session()->server;
  const quint64 generation = generation_;
  QPointer<PromosNotifier> self(this);
  try {
    const Promos promos = co_await PromosApi(scope_.read(apiClientProvider)).promos(server, this);
    if (!self || generation != generation_)
      co_return;
    publish(promos);
  } catch (const ApiError&) {
    if (self && generation == generation_ && (first || !value_))
      publish(Promos{});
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
