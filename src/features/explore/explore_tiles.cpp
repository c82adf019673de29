/*
 * Chooses how a post is drawn in the grid. exploreTiles() calls exploreTile() for each post and
 * then adds the list key, which depends on the posts before it. exploreTile() reads the cover's
 * JSON and tries the kinds in order: picture, video preview, text, bare tint.
 */
#include "features/explore/explore_tiles.h"

#include "base/keyed_list_model.h"
#include "chat/api/post_records.h"
#include "l10n/format.h"
#include "media/images/image_address.h"
#include "text/message_markup.h"

#include <QJsonObject>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

struct ExploreTintEntry
{
  QRgb first;
  QRgb second;
};

// exploreTintIndex picks by position, so reordering or resizing this array changes the colours of
// existing posts.
constexpr std::array<ExploreTintEntry, 5> kExploreTints{{
    {0xFF5B8DEF, 0xFF7B5BEF},
    {0xFFEF5B8D, 0xFFEF8D5B},
    {0xFF2BB5A0, 0xFF2B8DB5},
    {0xFFB55BEF, 0xFFEF5BC8},
    {0xFFE8A13A, 0xFFE85D3A},
}};

/// How far before the grid's end the next page is asked for.
constexpr double kExploreLoadAhead = 600;

QString exploreTileText(const QJsonObject& o, QLatin1StringView key)
{
  // A missing member or one of another type reads as empty text.
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

int exploreTintIndex(qint64 roomId, qint64 seq)
{
  const qint64 n = qint64(kExploreTints.size());
  // Room 12 and seq 340 give 352 % 5 = 2. In C++ a negative sum keeps its sign, -3 % 5 being -3,
  // so 5 is added and the remainder taken again, which gives 2.
  return int(((roomId + seq) % n + n) % n);
}

ExploreTint exploreTintOf(const Post& post)
{
  const ExploreTintEntry& e = kExploreTints.at(exploreTintIndex(post.roomId(), post.seq()));
  return {QColor::fromRgba(e.first), QColor::fromRgba(e.second)};
}

ExploreTile exploreTile(const QSharedPointer<Post>& post, const ExploreAbsolute& absolute, bool fa)
{
  ExploreTile tile;
  tile.post = post;
  tile.tint = exploreTintOf(*post);
  tile.views = compactCount(std::max<qint64>(0, post->views()), fa);
  const std::optional<QJsonObject> cover = post->cover();
  QString address;
  if (cover) {
    tile.video = exploreTileText(*cover, "mime"_L1).startsWith(u"video/"_s);
    tile.preview = exploreTileText(*cover, "preview"_L1);
    const QString url = exploreTileText(*cover, "url"_L1);
    if (absolute && !url.isEmpty())
      address = absolute(url);
  }
  // Only a JSON true counts, not 1 or "true". A video implies a cover, so the pointer access needs
  // no check of its own.
  const bool serverCover = tile.video && cover->value("cover"_L1) == QJsonValue(true);
  const bool image = cover && !tile.video;
  if (!address.isEmpty() && (serverCover || image)) {
    tile.kind = u"picture"_s;
    tile.picture = sizedFileUrl(address, u"m"_s);
  } else if (tile.video && !tile.preview.isEmpty()) {
    tile.kind = u"preview"_s;
  } else if (!tile.video) {
    tile.kind = u"text"_s;
    tile.text = text::plainText(post->body());
    tile.rightToLeft = text::directionOf(tile.text) == Qt::RightToLeft;
    // An image whose address could not be made also lands here, and its preview must not show
    // behind the text.
    tile.preview.clear();
  } else {
    tile.kind = u"tint"_s;
  }
  return tile;
}

QList<ExploreTile> exploreTiles(const QList<QSharedPointer<Post>>& posts,
                                const ExploreAbsolute& absolute, bool fa)
{
  QList<ExploreTile> out;
  out.reserve(posts.size());
  KeyOccurrences<QString> occurrences;
  for (const QSharedPointer<Post>& post : posts) {
    ExploreTile tile = exploreTile(post, absolute, fa);
    const QString key = post->key();
    // A repeated post gets #0, then #1, so rows stay distinct in the keyed model.
    tile.key = key + u'#' + QString::number(occurrences.next(key));
    out.append(std::move(tile));
  }
  return out;
}

bool exploreNearEnd(double offset, double maxExtent)
{
  // With an extent of 2000 this turns true just past 1400. An extent under 600 is near its end
  // already at offset 0.
  return offset > maxExtent - kExploreLoadAhead;
}

} // namespace quorel
