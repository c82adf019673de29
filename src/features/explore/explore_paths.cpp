/*
 * Builds Explore addresses from encoded text and sends Back to the address kept in the home memory
 * when there is no history.
 */
#include "features/explore/explore_paths.h"

#include "features/home/home_state.h"
#include "kit/router.h"
#include "shell/route_facts.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Percent-encoding also covers "/", "&" and "#", so text cannot split a segment or end a query
// value. Its output is plain ASCII, which Latin-1 reads without loss.
QString encoded(const QString& text)
{
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString withTopic(const QString& path, const QString& topic)
{
  return topic.isEmpty() ? path : path + u"?topic="_s + encoded(topic);
}

} // namespace

// An empty code counts as none, since "/reels/" alone would not name the post.
QString reelPath(const RouteFacts& facts, qint64 room, qint64 seq)
{
  if (const std::optional<QString> code = facts.postCode(room, seq); code && !code->isEmpty())
    return u"/reels/"_s + encoded(*code);
  return u"/reels/"_s + QString::number(room) + u'/' + QString::number(seq);
}

QString tagPath(const QString& tag)
{
  return u"/tag/"_s + encoded(tag);
}

QString forYouPath(const QString& topic)
{
  return withTopic(u"/explore"_s, topic);
}

QString communitiesPath(const QString& topic)
{
  return withTopic(u"/communities"_s, topic);
}

QString browsePath(const QString& topic)
{
  return withTopic(u"/communities/explore"_s, topic);
}

void exploreBack(Scope& scope)
{
  appBack(scope, scope.read(homeMemoryProvider).exploreAddress);
}

} // namespace quorel
