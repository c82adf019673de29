/*
 * Turns a stored message and its surroundings into the flat set of values a bubble is drawn from.
 * The derivation parses the message's JSON fields once, settles the flags, then picks the body,
 * then lists the sections, and last decides from all of these whether the single-item drawing will
 * do. Each stage reads fields of the result filled by the stages before it, so their order
 * matters.
 */
#include "features/chat/bubble_data.h"

#include "features/chat/bubble_parts.h"
#include "l10n/format.h"

#include <QJsonDocument>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

// The accuracy key is left out when unknown, so a view can tell that from an accuracy of 0.
QVariantMap placeMap(const Place& p)
{
  QVariantMap m{{u"lat"_s, p.lat}, {u"lng"_s, p.lng}};
  if (p.accuracy)
    m.insert(u"accuracy"_s, *p.accuracy);
  return m;
}

QVariantMap metaMap(const MessageMeta& meta)
{
  QVariantMap out;
  // Serves the optional values that convert through toVariantMap(); the others are inserted by
  // hand below. Absent values leave no key, so a lookup by key also tells whether the value is
  // there.
  const auto put = [&out](const QString& key, const auto& value) {
    if (value)
      out.insert(key, value->toVariantMap());
  };
  put(u"forwarded_from"_s, meta.forwardedFrom);
  if (meta.poll)
    out.insert(u"poll"_s, *meta.poll);
  if (meta.location)
    out.insert(u"location"_s, placeMap(*meta.location));
  put(u"sticker"_s, meta.sticker);
  put(u"via_bot"_s, meta.viaBot);
  put(u"story"_s, meta.story);
  put(u"game"_s, meta.game);
  put(u"contact"_s, meta.contact);
  put(u"link"_s, meta.link);
  if (meta.application)
    out.insert(u"application"_s, *meta.application);
  put(u"quote"_s, meta.quote);
  if (meta.gameScores)
    out.insert(u"game_scores"_s, meta.gameScores->toVariantList());
  if (meta.tgEntities && meta.tgText) {
    out.insert(u"tg_entities"_s, meta.tgEntities->toVariantList());
    out.insert(u"tg_text"_s, *meta.tgText);
  }
  return out;
}

int emojiSizeFor(int count)
{
  if (count == 1)
    return 48;
  if (count <= 3)
    return 38;
  return 30;
}

// Reads deleted, isSticker and bigEmoji from the half-filled bubble, so these must be set before
// the call. A poll or location whose meta is missing falls through to the later cases and shows
// its body as text, if it has one. Location stands before Sealed so that a place with a sealed
// label keeps its map, and Sealed before Text so that ciphertext does not count as text.
BodyCase bodyCaseOf(const db::Message& m, const MessageMeta& meta, const BubbleData& b)
{
  if (b.deleted)
    return BodyCase::Deleted;
  if (b.isSticker)
    return BodyCase::Sticker;
  if (m.kind == u"poll" && meta.poll)
    return BodyCase::Poll;
  if (m.kind == u"location" && meta.location)
    return BodyCase::Location;
  if (b.bigEmoji)
    return BodyCase::BigEmoji;
  if (isSealedBody(m.body))
    return BodyCase::Sealed;
  if (meta.game)
    return BodyCase::Game;
  if (meta.contact)
    return BodyCase::Contact;
  if (!m.body.isEmpty())
    return BodyCase::Text;
  return BodyCase::None;
}

QVariantList maps(const QList<QJsonObject>& objects)
{
  QVariantList out;
  out.reserve(objects.size());
  for (const QJsonObject& o : objects)
    out.append(o.toVariantMap());
  return out;
}

} // namespace

double bubbleWidthLimit(double windowWidth)
{
  // A window of 1200 gives (1200 - 340) * 0.45 = 387. One of 1100 still takes the other branch:
  // 935, cut to 640. One of 200 gives 170, raised to 220.
  const double w = windowWidth > 1100 ? (windowWidth - 340) * 0.45 : 0.85 * windowWidth;
  return std::clamp(w, 220.0, 640.0);
}

// Both ties must list the same fields in the same order. A field missing here would let two
// unversioned bubbles that differ in it compare equal, and a view could then keep the old value.
// The version is left out because operator== has dealt with it before.
bool BubbleData::sameValues(const BubbleData& o) const
{
  return std::tie(system, ownColours, local, failed, deleted, bare, framed, bigEmoji, emojiCount,
                  emojiSize, isSticker, allPictures, name, avatarUrl, radiusTopLeft, radiusTopRight,
                  radiusBottomLeft, radiusBottomRight, sections, leadSections, body, bodyCase,
                  bodyText, bodySealed, oneTextBlock, replySealed, meta, album, attachments,
                  localFiles, reactions, plain, hosted, createdAt, deliveryState, starred, pinned,
                  edited) == std::tie(o.system, o.ownColours, o.local, o.failed, o.deleted, o.bare,
                                      o.framed, o.bigEmoji, o.emojiCount, o.emojiSize, o.isSticker,
                                      o.allPictures, o.name, o.avatarUrl, o.radiusTopLeft,
                                      o.radiusTopRight, o.radiusBottomLeft, o.radiusBottomRight,
                                      o.sections, o.leadSections, o.body, o.bodyCase, o.bodyText,
                                      o.bodySealed, o.oneTextBlock, o.replySealed, o.meta, o.album,
                                      o.attachments, o.localFiles, o.reactions, o.plain, o.hosted,
                                      o.createdAt, o.deliveryState, o.starred, o.pinned, o.edited);
}

QString bodyCaseName(BodyCase c)
{
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a case is added.
  switch (c) {
  case BodyCase::Deleted:
    return u"deleted"_s;
  case BodyCase::Sticker:
    return u"sticker"_s;
  case BodyCase::Poll:
    return u"poll"_s;
  case BodyCase::Location:
    return u"location"_s;
  case BodyCase::BigEmoji:
    return u"bigEmoji"_s;
  case BodyCase::Sealed:
    return u"sealed"_s;
  case BodyCase::Game:
    return u"game"_s;
  case BodyCase::Contact:
    return u"contact"_s;
  case BodyCase::Text:
    return u"text"_s;
  case BodyCase::None:
    break;
  }
  return u"none"_s;
}

bool isSealedBody(const QString& body)
{
  return body.startsWith(u"e2e1:");
}

BubbleData deriveBubble(const db::Message& m, const BubbleInputs& in)
{
  BubbleData b;
  b.name = in.author ? in.author->displayName : m.authorName;
  b.avatarUrl = in.author ? in.author->avatarUrl.value_or(QString()) : QString();
  // Name and avatar are already filled at this point; the sections stay empty and the flags keep
  // their defaults.
  if (m.kind == u"system") {
    b.system = true;
    b.body = bodyCaseName(BodyCase::None);
    return b;
  }

  b.ownColours = in.mine && !in.compact;
  b.local = m.seq < 0;
  b.failed = m.state == 2;
  b.deleted = m.deleted;
  b.createdAt = m.createdAt;
  b.deliveryState = int(m.state);
  b.starred = m.starred;
  b.pinned = m.pinnedAt.has_value();
  b.edited = m.editedAt.has_value();

  // Parsed from the stored JSON here, once; the steps below use the parsed values, except for the
  // keyboard check and the test for empty meta, which read the raw string.
  const MessageMeta meta = readMeta(m.meta, m.kind, m.deleted);
  const QList<QJsonObject> attachments = parseAttachments(m.attachments);
  // Local files count only while the message is local; on a row with a server seq they are ignored
  // even if the column still holds some.
  const QList<QJsonObject> localFiles =
      b.local ? parseAttachments(m.localFiles) : QList<QJsonObject>();
  const QList<Reaction> reactions = parseReactions(m.reactions);

  // Emoji alone are drawn big, but only on a message that carries nothing else.
  const bool plain = !b.deleted && attachments.isEmpty() && localFiles.isEmpty() && !m.parentSeq &&
                     m.meta.isEmpty();
  // The count stays 0 for a message that carries anything else, which also rules out big emoji.
  // One emoji gives size 48, two or three 38, four to six 30; seven or more are drawn as ordinary
  // text.
  b.emojiCount = plain ? emojiOnlyCount(m.body) : 0;
  b.bigEmoji = b.emojiCount >= 1 && b.emojiCount <= 6;
  b.emojiSize = b.bigEmoji ? emojiSizeFor(b.emojiCount) : 0;
  b.isSticker = m.kind == u"sticker" && !b.deleted;
  // The emptiness check is needed because all_of is true for an empty list, which would make a
  // plain text count as pictures.
  b.allPictures = !attachments.isEmpty() &&
                  std::all_of(attachments.begin(), attachments.end(), [](const QJsonObject& a) {
                    return isImageMime(a.value("mime"_L1).toString());
                  });
  // Any body text brings the frame back, so a captioned picture is framed. Local files need not be
  // pictures to go bare, but only when there are no stored attachments beside them.
  b.bare = b.bigEmoji || b.isSticker ||
           (m.body.isEmpty() && !b.deleted &&
            (b.allPictures || (attachments.isEmpty() && !localFiles.isEmpty())));
  b.framed = !b.bare && !in.compact;

  // The small corner marks the first message of a run: on the start side of the reading
  // direction for others' messages, on the end side for own ones.
  if (in.firstInGroup) {
    // For an own message read left to right, true == false gives false, and the top right corner
    // shrinks; for someone else's, false == false gives true, and it is the top left.
    const bool left = in.mine == in.rightToLeft;
    (left ? b.radiusTopLeft : b.radiusTopRight) = BubbleData::kSmallRadius;
  }

  // Must follow the flags above, which the choice of case depends on.
  b.bodyCase = bodyCaseOf(m, meta, b);
  b.body = bodyCaseName(b.bodyCase);
  b.bodySealed = isSealedBody(m.body);
  if (b.bodyCase == BodyCase::BigEmoji)
    b.bodyText = m.body.trimmed();
  else if (!b.bodySealed)
    b.bodyText = m.body;
  b.replySealed = in.parent && isSealedBody(in.parent->body);
  // Filled before oneTextBlock and hosted, which look for the entities key in it.
  b.meta = metaMap(meta);
  // Only a code fence or a bridged text's entities make more than one block of a text.
  b.oneTextBlock = b.bodyCase == BodyCase::Text && !b.meta.contains(u"tg_entities"_s) &&
                   !b.bodyText.contains(u"```"_s);

  const QList<QJsonObject> album = albumOf(attachments);
  // A single album item makes no album: the loop below then leaves it among the attachments, so no
  // file is dropped or drawn twice.
  const bool hasAlbum = album.size() >= 2;
  if (hasAlbum)
    b.album = maps(album);
  for (const QJsonObject& a : attachments)
    if (!hasAlbum || !isAlbumItem(a))
      b.attachments.append(a.toVariantMap());
  b.localFiles = maps(localFiles);
  for (const Reaction& r : reactions)
    b.reactions.append(QVariantMap{
        {u"emoji"_s, r.emoji}, {u"count"_s, r.count()}, {u"mine"_s, r.chosenBy(in.myId)}});

  QStringList& s = b.sections;
  // Bare stickers and pictures go without the name; big emoji, though bare, keep it.
  if (!in.compact && !in.mine && (!b.bare || b.bigEmoji))
    s << u"senderName"_s;
  if (meta.viaBot)
    s << u"viaBot"_s;
  if (meta.story)
    s << u"story"_s;
  if (meta.application)
    s << u"application"_s;
  if (meta.forwardedFrom)
    s << u"forwarded"_s;
  if (meta.quote)
    s << u"quote"_s;
  // The seq alone is enough, so the section is there even when the answered message is not loaded.
  if (in.parent || m.parentSeq)
    s << u"reply"_s;
  if (hasAlbum)
    s << u"album"_s;
  if (!b.attachments.isEmpty())
    s << u"attachments"_s;
  if (!b.localFiles.isEmpty())
    s << u"localFiles"_s;
  // Must run before the body is added, as it counts what is in the list so far and discounts a
  // leading name. A name alone gives 1 > 1, false; a name and a reply 2 > 1, true; a reply without
  // a name 1 > 0, true.
  b.leadSections = s.size() > (s.isEmpty() || s.first() != u"senderName" ? 0 : 1);
  if (b.bodyCase != BodyCase::None)
    s << u"body"_s;
  if (meta.link && !b.deleted && !m.body.isEmpty())
    s << u"link"_s;
  if (!b.bare && !in.compact)
    s << u"spacer"_s;
  if (in.compact && !reactions.isEmpty())
    s << u"compactReactions"_s;
  if (!in.compact)
    s << u"footer"_s;
  // This section is in neither of the lists below, so a failed message is neither plain nor
  // hosted; the same goes for stories, applications, quotes, local files and compact reactions.
  if (b.failed)
    s << u"failure"_s;

  // The common case, drawn by one item: nothing but the name, the via-bot and forwarded lines,
  // the answered message's preview, a text of one block (or the deleted line, or big emoji),
  // the reactions and the footer; a photo avatar, a sealed answered message and a bot's
  // keyboard need the sections.
  static const QStringList plainSections{u"senderName"_s, u"viaBot"_s, u"forwarded"_s, u"reply"_s,
                                         u"body"_s,       u"spacer"_s, u"footer"_s};
  // Big emoji are bare and so cannot pass the framed test; they are checked against the compact
  // style on their own.
  const bool plainBody = (b.framed && ((b.bodyCase == BodyCase::Text && b.oneTextBlock) ||
                                       b.bodyCase == BodyCase::Deleted)) ||
                         (b.bodyCase == BodyCase::BigEmoji && !in.compact);
  const bool commonRow = !b.replySealed && !mayHaveKeyboard(m.meta, m.deleted);
  // The avatar test concerns only others' messages that open a run. A photo there rules out plain,
  // yet the message can still be hosted below.
  b.plain = plainBody &&
            std::all_of(s.begin(), s.end(),
                        [](const QString& section) { return plainSections.contains(section); }) &&
            !(in.firstInGroup && !in.mine && !b.avatarUrl.isEmpty()) && commonRow;

  // The same item also holds the common cards as views of their own: a sticker, a poll or a
  // place (its label a text of one block, not sealed) for a body, the pictures and files
  // before it and the link preview after it, and a photo in the avatar's place; a deleted
  // message keeps its files to the sections.
  static const QStringList hostedSections{
      u"senderName"_s,  u"viaBot"_s, u"forwarded"_s, u"reply"_s,  u"album"_s,
      u"attachments"_s, u"body"_s,   u"link"_s,      u"spacer"_s, u"footer"_s};
  const bool hostedBody = (b.bodyCase == BodyCase::Text && b.oneTextBlock) ||
                          b.bodyCase == BodyCase::Sticker || b.bodyCase == BodyCase::Poll ||
                          b.bodyCase == BodyCase::None ||
                          (b.bodyCase == BodyCase::Location && !b.bodySealed &&
                           !b.meta.contains(u"tg_entities"_s) && !b.bodyText.contains(u"```"_s));
  // Plain is accepted first because deleted lines and big emoji are not among the hosted bodies. A
  // new section name must be added to these lists, or messages that have it go to the sections.
  b.hosted =
      b.plain ||
      (!in.compact && hostedBody &&
       std::all_of(s.begin(), s.end(),
                   [](const QString& section) { return hostedSections.contains(section); }) &&
       commonRow);
  return b;
}

} // namespace quorel::chat
