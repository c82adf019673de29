/*
 * Picks the page for a room's address from one snapshot of facts, the first matching rule winning,
 * and builds the path a redirect follows.
 */
#include "features/chat/chat_entry.h"

#include "shell/route_facts.h"

using namespace Qt::StringLiterals;

namespace quorel {

std::optional<qint64> personalOwner(const QString& kind)
{
  static const QString prefix = u"personal:"_s;
  if (!kind.startsWith(prefix))
    return std::nullopt;
  bool ok = false;
  const qint64 owner = QStringView(kind).mid(prefix.size()).toLongLong(&ok);
  if (!ok)
    return std::nullopt;
  return owner;
}

namespace {

ChatEntry outcome(ChatEntry::Kind kind, std::optional<qint64> post = {}, qint64 owner = 0)
{
  ChatEntry entry;
  entry.kind = kind;
  entry.post = post;
  entry.owner = owner;
  return entry;
}

} // namespace

ChatEntry decideChatEntry(const ChatEntryFacts& f)
{
  using Kind = ChatEntry::Kind;
  if (!f.rowKnown)
    return {};
  if (!f.hasRow && f.kindLoading)
    return {};
  const std::optional<QString> kind = f.hasRow ? std::optional<QString>(f.rowType) : f.fetchedKind;
  if (kind == u"community"_s) {
    // Posts count from 1: a jump of 0 opens the community's own page, a jump of 7 its post 7.
    if (!f.jump || *f.jump < 1)
      return outcome(Kind::Redirect);
    return outcome(Kind::Redirect, *f.jump);
  }
  std::optional<qint64> owner = f.hasRow ? f.personalOf : std::nullopt;
  // A stored row carries its owner in `personalOf`; only a fetched kind such as "personal:42" has
  // to be parsed, here to 42.
  if (!f.hasRow && kind)
    owner = personalOwner(*kind);
  if (owner)
    return outcome(Kind::Profile, std::nullopt, *owner);
  // Tested after the redirect and the profile, so a lock holds back only what would open as a
  // chat.
  if (f.hasRepository && f.locked)
    return outcome(Kind::LockGate);
  return outcome(Kind::Chat);
}

QString entryPath(const ChatEntry& entry, qint64 roomId, const RouteFacts& facts)
{
  if (entry.post)
    return facts.postPath(roomId, *entry.post);
  return facts.roomPath(roomId);
}

} // namespace quorel
