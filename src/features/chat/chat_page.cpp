/*
 * Decides from plain facts what the bottom of a chat page holds, and prepares the lists and rows
 * the page works with. bottomArea builds on secretText and canPost, and the order of its tests
 * settles which case wins when several apply. Most functions depend on their arguments alone;
 * PageHeights::shared hands out mutable state, and loadMembers waits for the network and writes to
 * the database.
 */
#include "features/chat/chat_page.h"

#include "chat/api/members_api.h"
#include "chat/chat_repository.h"
#include "l10n/format.h"
#include "net/json_read.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

bool isManager(const QString& role)
{
  return role == u"owner"_s || role == u"admin"_s;
}

bool canPost(const BottomFacts& f)
{
  // With readOnly set, an "admin" may post and a role outside isManager may not; without a row
  // nobody may, whatever the role says.
  return f.hasRow && (!f.readOnly || isManager(f.role));
}

QString bottomKind(const BottomFacts& f)
{
  if (!f.hasRow)
    return {};
  // Being read-only outranks being secret, so a secret chat the user cannot post in is
  // "read-only". Blocking and selecting play no part in the kind.
  if (!canPost(f))
    return u"read-only"_s;
  return f.type == u"secret"_s ? u"secret"_s : u"composer"_s;
}

SecretText secretText(const BottomFacts& f)
{
  // A secret chat that is active with its key here also gives None, which lets bottomArea go on to
  // the composer.
  if (f.type != u"secret"_s || (f.keyHere && f.secretState == u"active"_s))
    return SecretText::None;
  if (f.secretState == u"closed"_s)
    return SecretText::Ended;
  // What passes this test is an active chat on an account with a store but without the key here,
  // hence OtherDevice.
  if (f.keyHere || f.secretState != u"active"_s || !f.secretStore)
    return SecretText::Waiting;
  return SecretText::OtherDevice;
}

BottomArea bottomArea(const BottomFacts& f)
{
  // Tested before hasRow, so a blocked peer shows even while the room has no row.
  if (f.blocked)
    return f.peerIsBot ? BottomArea::BotStopped : BottomArea::Blocked;
  // Without loaded, onlySystem says nothing yet about the room's messages, so Start waits for the
  // query.
  if (f.hasRow && f.peerIsBot && f.loaded && f.onlySystem)
    return BottomArea::Start;
  if (secretText(f) != SecretText::None)
    return BottomArea::Secret;
  // Returns before selecting is looked at, so Selection is reached only by users who cannot post.
  if (canPost(f))
    return BottomArea::Composer;
  if (!f.hasRow)
    return BottomArea::None;
  if (f.selecting)
    return BottomArea::Selection;
  if (f.type == u"channel"_s)
    return BottomArea::Mute;
  return BottomArea::AdminsOnly;
}

PageHeights& PageHeights::shared()
{
  // Built on the first call and then shared by reference: a height written by one caller is seen
  // by the next.
  static PageHeights heights;
  return heights;
}

QList<qint64> deleteOrder(const QList<qint64>& selected)
{
  return selected;
}

QList<qint64> forwardOrder(const QList<qint64>& selected)
{
  QList<qint64> out = selected;
  // Sorts a copy: a selection of 7, 3, 5 is forwarded as 3, 5, 7, while deleteOrder leaves it 7,
  // 3, 5.
  std::sort(out.begin(), out.end());
  return out;
}

QList<Upload> droppedFiles(const QList<QUrl>& urls)
{
  QList<Upload> out;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile())
      continue;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (info.isDir() || !info.exists())
      continue;
    Upload upload;
    // Without a "/" lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
    upload.name = path.mid(path.lastIndexOf(u'/') + 1);
    upload.path = path;
    upload.mime = mimeFromName(upload.name);
    out.append(std::move(upload));
  }
  return out;
}

QList<ServerListRow> serverListRows(const QList<QJsonObject>& elements, bool showRoom)
{
  QList<ServerListRow> rows;
  rows.reserve(elements.size());
  for (const QJsonObject& element : elements) {
    ServerListRow row;
    // Only an object marks a wrapper. A plain message whose own "message" is a text stays the
    // row's message itself.
    const QJsonValue inner = element.value("message"_L1);
    row.wrapped = inner.isObject();
    row.message = row.wrapped ? inner.toObject() : element;
    if (row.wrapped && showRoom)
      row.roomName = element.value("room_name"_L1).toString();
    rows.append(std::move(row));
  }
  return rows;
}

db::UsersCompanion memberRow(const MemberRecord& member, const ChatRepository& repo)
{
  const QJsonObject& r = member.record;
  return db::UsersCompanion{
      .id = member.userId,
      .username = json::optText(r, "username"_L1),
      .displayName = json::optText(r, "display_name"_L1),
      .statusText = json::optText(r, "status_text"_L1),
      .presence = json::optText(r, "presence"_L1, u"online"_s),
      .avatarUrl = repo.link(r.value("avatar_url"_L1)),
      .isBot = r.value("is_bot"_L1).toBool(false),
      .online = repo.onlineUsers().contains(member.userId),
  };
}

QCoro::Task<> loadMembers(ChatRepository* repo, MembersApi* api, qint64 roomId, QObject* owner)
{
  if (!repo || !api)
    co_return;
  // The repository can be destroyed while the coroutine is suspended; the QPointer then turns null
  // where the raw pointer would dangle.
  const QPointer<ChatRepository> guard(repo);
  try {
    auto request = api->members(roomId, owner);
    const QList<MemberRecord> members = co_await request;
    for (const MemberRecord& member : members) {
      // Checked again for each member, since every awaited write is another point where the
      // repository may go away.
      if (!guard || guard->isDisposed())
        co_return;
      auto write = guard->db().upsertUser(memberRow(member, *guard));
      co_await write;
    }
  } catch (const std::exception&) {
    // The load ends here; members already written stay.
  }
}

} // namespace quorel
