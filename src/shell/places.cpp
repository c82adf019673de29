/*
 * Splits addresses into segments and classifies them for the router. The first segment, checked
 * against a fixed list of reserved words, decides whether an address can be a public name, which
 * in turn steers isLink() and SideList. lastPlace() and rememberPlace() share two stored keys, the
 * path and its time.
 */
#include "shell/places.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <array>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// One millisecond less than 24 hours: a place stored 86,399,999 ms ago still opens, one stored
// 86,400,000 ms ago does not.
constexpr qint64 kPlaceLifetimeMs = 86'399'999;

const QString kLastPlace = u"last_place"_s;
const QString kLastPlaceAt = u"last_place_at"_s;

} // namespace

bool isReservedSegment(const QString& segment)
{
  static const std::array<QStringView, 32> kReserved = {
      u"login",   u"setup", u"resolve", u"apps",    u"contacts",  u"calls",       u"settings",
      u"profile", u"rooms", u"preview", u"explore", u"following", u"communities", u"post",
      u"reels",   u"tag",   u"b",       u"p",       u"a",         u"system",      u"guest",
      u"invite",  u"call",  u"r",       u"api",     u"assets",    u"canvaskit",   u"fonts",
      u"icons",   u"js",    u"tts",     u"rt"};
  return std::find(kReserved.begin(), kReserved.end(), QStringView(segment)) != kReserved.end();
}

QStringList pathSegments(const QString& location, EmptySegments empty)
{
  // The path is split while it is still encoded, so that an encoded "/" stays inside its
  // segment.
  const QString path = QUrl(location).path(QUrl::FullyEncoded);
  // The leading "/" goes first; otherwise Keep would report an empty segment before the first
  // name.
  const QStringView rest = path.startsWith(u'/') ? QStringView(path).mid(1) : QStringView(path);
  QStringList segments;
  // Splitting an empty text would give one empty part, so "/" is answered here.
  if (rest.isEmpty())
    return segments;
  for (const QStringView part : rest.split(u'/')) {
    if (part.isEmpty() && empty == EmptySegments::Skip)
      continue;
    segments << QUrl::fromPercentEncoding(part.toLatin1());
  }
  return segments;
}

// For example, "/alice" and "/explore" are links, "/rooms/4" and "/" are not.
bool isLink(const QString& location)
{
  const QStringList segments = pathSegments(location);
  if (segments.isEmpty())
    return false;
  const QString& first = segments.constFirst();
  if (!isReservedSegment(first.toLower()))
    return true;
  static const std::array<QStringView, 8> kLinkLike = {
      u"post", u"reels", u"tag", u"b", u"p", u"communities", u"explore", u"profile"};
  return std::find(kLinkLike.begin(), kLinkLike.end(), QStringView(first)) != kLinkLike.end();
}

qint64 jumpOf(const QString& location, const RouteFacts& facts)
{
  const QUrlQuery query{QUrl(location)};
  // A code that is unknown or has no sequence number falls through to "jump": "?m=x&jump=7" then
  // gives 7, and a missing or non-numeric jump gives 0.
  if (query.hasQueryItem(u"m"_s)) {
    if (const std::optional<PostRef> post =
            facts.postOf(query.queryItemValue(u"m"_s, QUrl::FullyDecoded));
        post && post->seq != 0)
      return post->seq;
  }
  bool ok = false;
  const qint64 jump = query.queryItemValue(u"jump"_s).toLongLong(&ok);
  return ok ? jump : 0;
}

QString lastPlace(const PrefsStore& store, const QDateTime& now)
{
  const std::optional<QString> place = store.getString(kLastPlace);
  // Without a stored time the age counts from 1970, far past the limit.
  const qint64 at = store.getInt(kLastPlaceAt).value_or(0);
  if (place && now.toMSecsSinceEpoch() - at <= kPlaceLifetimeMs)
    return *place;
  return u"/"_s;
}

void rememberPlace(PrefsStore& store, const QString& location, const QDateTime& now)
{
  static const QRegularExpression kRoom(u"^/rooms/\\d+$"_s);
  const QString path = QUrl(location).path();
  if (path != u"/" && !kRoom.match(path).hasMatch())
    return;
  // Both keys go in one write, so the time belongs to the path.
  store.write({{kLastPlace, path}, {kLastPlaceAt, now.toMSecsSinceEpoch()}});
}

// Shows the list, hides it or leaves it as it was: "/login" after "/explore" keeps it hidden. A
// public name hides it only when its room is known as a community.
void SideList::record(const QString& location, const RouteFacts& facts)
{
  const QStringList segments = pathSegments(location);
  const QString first = segments.isEmpty() ? QString() : segments.constFirst();
  static const std::array<QStringView, 7> kKeeps = {u"",         u"rooms", u"contacts", u"calls",
                                                    u"settings", u"apps",  u"system"};
  static const std::array<QStringView, 8> kHides = {u"explore", u"communities", u"post", u"reels",
                                                    u"tag",     u"b",           u"p",    u"a"};
  if (std::find(kKeeps.begin(), kKeeps.end(), QStringView(first)) != kKeeps.end()) {
    shown_ = true;
    return;
  }
  if (std::find(kHides.begin(), kHides.end(), QStringView(first)) != kHides.end()) {
    shown_ = false;
    return;
  }
  if (isReservedSegment(first))
    return;
  const std::optional<PublicPage> page = facts.pageOf(first);
  if (!page || page->user)
    return;
  if (facts.kindOf(page->id).value_or(QString()) == u"community")
    shown_ = false;
}

} // namespace quorel
