/*
 * Builds a message's menu from plain facts and carries out the chosen entry. entries() looks the
 * message up by seq, factsOf() gathers its state and actionEntries() turns that into options; the
 * chosen id returns through choose(), which looks the message up again and either acts or hands
 * the id back. Server work runs in coroutines nobody awaits, so each catches its own exceptions
 * and reaches this object through a QPointer. The room's type and manager flag, the lookup and the
 * forwarder are shared state, to be set before the menu is used.
 */
#include "features/chat/message_actions.h"

#include "account/session.h"
#include "audio/speech.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "chat/secret/secret.h"
#include "features/chat/message_meta.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "text/message_markup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace chat {

// The heart is two code points: U+FE0F asks for the emoji form of U+2764, which may otherwise be
// drawn as a plain text symbol.
QStringList quickReactions()
{
  return {u"👍"_s, u"\u2764\uFE0F"_s, u"😂"_s, u"😮"_s, u"🙏"_s};
}

namespace {

ActionOption entry(const QString& id, const QString& label, const QString& icon,
                   bool danger = false)
{
  ActionOption option;
  option.id = id;
  option.label = label;
  option.icon = icon;
  option.danger = danger;
  return option;
}

} // namespace

// A pure function of the facts and the language. The order of the appends is the order of the
// menu, and the ids must match those choose() compares against.
QList<ActionOption> actionEntries(const ActionFacts& f, const S& s)
{
  // react() and remove() turn away a seq of 0 or below in the same way.
  const bool stored = f.seq > 0;
  const bool hasBody = !f.body.isEmpty();
  // A sealed body this device has not opened offers none of its text.
  const bool text = !f.sealed;
  QList<ActionOption> out;
  out << entry(u"reply"_s, s.t(u"Reply"_s, u"پاسخ"_s), u"reply"_s);
  // More than an empty list: someone reacted.
  if (f.mine && stored && f.reactions.size() > 2)
    out << entry(u"reactions"_s, s.t(u"Reactions"_s, u"واکنش‌ها"_s), u"add_reaction"_s);
  if (text && hasBody)
    out << entry(u"copy"_s, s.t(u"Copy"_s, u"کپی"_s), u"content_copy"_s);
  // Stricter than copying: a body of blanks alone can be copied but leaves nothing to speak.
  if (text && !f.body.trimmed().isEmpty() && f.kind == u"text"_s && !f.deleted && stored)
    out << entry(u"speak"_s, s.t(u"Read aloud"_s, u"خواندن متن"_s), u"record_voice_over"_s);
  if (f.attachments > 0 && !f.deleted)
    out << entry(u"download"_s, s.t(u"Download"_s, u"دانلود"_s), u"file_download"_s);
  // A secret chat's messages never leave it.
  if (f.roomType != u"secret"_s)
    out << entry(u"forward"_s, s.t(u"Forward"_s, u"بازارسال"_s), u"forward"_s);
  if (f.roomType != u"saved"_s && f.roomType != u"secret"_s && !f.deleted && stored)
    out << entry(u"save"_s, s.t(u"Save message"_s, u"ذخیره پیام"_s), u"bookmark_add"_s);
  if (f.starred)
    out << entry(u"star"_s, s.t(u"Unstar"_s, u"لغو منتخب"_s), u"star"_s);
  // In a dm either side may pin; elsewhere only a manager. Both labels share the id "pin", since
  // pin() works out the direction from the message itself.
  if (f.roomType == u"dm"_s || f.manager) {
    out << (f.pinned ? entry(u"pin"_s, s.t(u"Unpin"_s, u"برداشتن سنجاق"_s), u"push_pin"_s)
                     : entry(u"pin"_s, s.t(u"Pin"_s, u"سنجاق کردن"_s), u"push_pin"_s));
  }
  // One id, three labels: body "hi" without attachments gives "Edit", two attachments without a
  // body give "Add caption", and attachments with a body give "Edit caption". A sealed body is
  // excluded, because hasBody is false for it and the label would wrongly promise an empty
  // caption.
  if (text && f.mine && !f.deleted && f.kind != u"poll"_s && (hasBody || f.attachments > 0)) {
    if (f.attachments == 0)
      out << entry(u"edit"_s, s.t(u"Edit"_s, u"ویرایش"_s), u"edit"_s);
    else if (!hasBody)
      out << entry(u"edit"_s, s.t(u"Add caption"_s, u"افزودن توضیح"_s), u"edit_note"_s);
    else
      out << entry(u"edit"_s, s.t(u"Edit caption"_s, u"ویرایش توضیح"_s), u"edit_note"_s);
  }
  out << entry(u"select"_s, s.t(u"Select"_s, u"انتخاب"_s), u"check_circle_outline"_s);
  // Channels show viewers to managers only, a dm only to the message's author, and every other
  // room type to everyone.
  const bool seen = f.roomType == u"channel"_s ? f.manager : f.roomType == u"dm"_s ? f.mine : true;
  if (seen)
    out << entry(u"seen"_s, s.t(u"Viewers"_s, u"مشاهده‌کنندگان"_s), u"visibility"_s);
  if (!f.mine && !f.deleted && stored && (f.roomType == u"group"_s || f.roomType == u"channel"_s))
    out << entry(u"report"_s, s.t(u"Report"_s, u"گزارش"_s), u"outlined_flag"_s, true);
  if (f.mine || f.manager)
    out << entry(u"delete"_s, s.t(u"Delete"_s, u"حذف"_s), u"delete_outline"_s, true);
  return out;
}

QVariantList actionEntryMaps(const QList<ActionOption>& entries)
{
  QVariantList out;
  for (const ActionOption& e : entries)
    out.append(QVariantMap{
        {u"id"_s, e.key()}, {u"label"_s, e.label}, {u"icon"_s, e.icon}, {u"danger"_s, e.danger}});
  return out;
}

// "react:👍" gives "👍". A bare "react" lacks the colon and gives none, so choose() can hand it back
// to the page; "react:" alone gives an empty emoji, which react() ignores.
std::optional<QString> reactionOf(const QString& choice)
{
  static const QString prefix = u"react:"_s;
  if (!choice.startsWith(prefix))
    return std::nullopt;
  return choice.mid(prefix.size());
}

QString copiedText(const QString& selected, const QString& body)
{
  const QString trimmed = selected.trimmed();
  // The selection may come from another message, so it counts only when this body contains it.
  // With the body "hello world", " world " copies "world", while "xyz" copies the whole body.
  if (!trimmed.isEmpty() && body.contains(trimmed))
    return trimmed;
  return body;
}

QList<DownloadItem> downloadItems(const QList<QJsonObject>& attachments, const QString& server)
{
  QList<DownloadItem> out;
  for (const QJsonObject& a : attachments) {
    const QJsonValue url = a.value("url"_L1);
    if (!url.isString() || url.toString().isEmpty())
      continue;
    DownloadItem item;
    const QString id = attachmentIdText(a);
    // The key falls back to the address as written in the attachment, before it is made absolute.
    item.key = id.isEmpty() ? url.toString() : id;
    item.url = absoluteAddress(server, url.toString());
    const QJsonValue name = a.value("name"_L1);
    item.name = name.isString() && !name.toString().isEmpty() ? name.toString() : u"file"_s;
    // A missing or non-text mime reads as "", so the item counts as no image.
    item.isImage = a.value("mime"_L1).toString().startsWith("image/"_L1);
    out.append(item);
  }
  return out;
}

QList<QJsonObject> viewersOf(const QList<QJsonObject>& seen, qint64 me)
{
  QList<QJsonObject> out;
  for (const QJsonObject& entry : seen) {
    const QJsonValue id = entry.value("user_id"_L1);
    const double value = id.toDouble();
    if (!id.isDouble() || value != double(qint64(value)) || qint64(value) == me)
      continue;
    out.append(entry);
  }
  return out;
}

} // namespace chat

MessageActions::MessageActions(Scope& scope, qint64 roomId, QObject* parent)
    : QObject(parent)
    , scope_(&scope)
    , roomId_(roomId)
{}

// Call before entries() and forward(): the menu rules and the secret-room stop both compare
// against this type string.
void MessageActions::setRoom(const QString& type, bool manager)
{
  roomType_ = type;
  manager_ = manager;
}

// Null once the scope is destroyed, because scope_ is a QPointer. toast() then shows nothing, so
// late replies can report without checking the scope themselves.
const S* MessageActions::language() const
{
  return scope_ ? &scope_->read(languageProvider).s() : nullptr;
}

void MessageActions::toast(const QString& en, const QString& fa)
{
  if (const S* s = language())
    scope_->read(toastsProvider).show(s->t(en, fa));
}

void MessageActions::failed()
{
  toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

// No value means sealed, which differs from a value holding an empty text; callers must keep the
// two apart.
std::optional<QString> MessageActions::textOf(const db::Message& message) const
{
  ChatRepository* repo = scope_ ? scope_->read(repositoryProvider).get() : nullptr;
  return openedBody(repo ? repo->secrets() : nullptr, roomId_, message.body);
}

chat::ActionFacts MessageActions::factsOf(const db::Message& m) const
{
  ChatRepository* repo = scope_ ? scope_->read(repositoryProvider).get() : nullptr;
  const std::optional<QString> text = textOf(m);
  chat::ActionFacts f;
  // Without a repository there is no user id to compare with, so nothing counts as the user's own.
  f.mine = repo && m.authorId == repo->myId();
  f.seq = m.seq;
  f.kind = m.kind;
  f.deleted = m.deleted;
  f.roomType = roomType_;
  f.manager = manager_;
  f.body = text.value_or(QString());
  // body is empty both for a sealed message and for one without text; this flag is what tells them
  // apart.
  f.sealed = !text.has_value();
  f.attachments = int(chat::parseAttachments(m.attachments).size());
  f.reactions = m.reactions;
  f.starred = m.starred;
  f.pinned = m.pinnedAt.has_value();
  return f;
}

// The list is also empty when no lookup has been set or the scope is gone.
QVariantList MessageActions::entries(qint64 seq) const
{
  const std::optional<db::Message> m = lookup_ ? lookup_(seq) : std::nullopt;
  const S* s = language();
  if (!m || !s)
    return {};
  return chat::actionEntryMaps(chat::actionEntries(factsOf(*m), *s));
}

QString MessageActions::choose(qint64 seq, const QString& id, const QString& selectedText)
{
  // Reactions come before the lookup because they need only the seq, so they still work when the
  // page no longer holds the message.
  if (const std::optional<QString> emoji = chat::reactionOf(id)) {
    react(seq, *emoji);
    return {};
  }
  // Looked up afresh rather than kept from entries(), so star() and pin() invert the state the
  // message has now. When it has gone, even ids meant for the page answer "".
  const std::optional<db::Message> m = lookup_ ? lookup_(seq) : std::nullopt;
  if (!m || !scope_)
    return {};
  if (id == u"download"_s)
    download(*m);
  else if (id == u"copy"_s)
    copy(*m, selectedText);
  else if (id == u"save"_s)
    save(seq);
  else if (id == u"star"_s)
    star(*m);
  else if (id == u"pin"_s)
    pin(*m);
  else if (id == u"forward"_s)
    forward(seq);
  else if (id == u"seen"_s)
    showSeenBy(seq);
  else if (id == u"speak"_s)
    readAloud(*m);
  else
    return id; // "react", "delete", "reactions", "reply", "edit", "select", "report": the page's
  return {};
}

void MessageActions::react(qint64 seq, const QString& emoji)
{
  // The values go in as parameters, not captures: a coroutine copies its parameters into its
  // frame, while captures stay in the lambda object, which is destroyed at the end of this
  // statement, possibly before the reply arrives.
  MessagesApi* api = scope_ ? &scope_->read(messagesApiProvider) : nullptr;
  if (!api || seq <= 0 || emoji.isEmpty())
    return;
  // The change reaches the row through the server's events.
  [](MessagesApi* api, QPointer<MessageActions> self, qint64 room, qint64 seq,
     QString emoji) -> QCoro::Task<> {
    try {
      co_await api->react(room, seq, emoji, self);
    } catch (const std::exception&) {
      if (self)
        self->failed();
    }
  }(api, QPointer(this), roomId_, seq, emoji);
}

void MessageActions::remove(qint64 seq)
{
  MessagesApi* api = scope_ ? &scope_->read(messagesApiProvider) : nullptr;
  if (!api || seq <= 0)
    return;
  [](MessagesApi* api, QPointer<MessageActions> self, qint64 room, qint64 seq) -> QCoro::Task<> {
    try {
      co_await api->remove(room, seq, self);
    } catch (const std::exception&) {
      if (self)
        self->failed();
    }
  }(api, QPointer(this), roomId_, seq);
}

// Needs a live scope_, as do the other choices that read from it directly; choose() checks that
// before calling them.
void MessageActions::download(const db::Message& message)
{
  toast(u"Downloading…"_s, u"در حال دریافت…"_s);
  ChatRepository* repo = scope_->read(repositoryProvider).get();
  const QList<DownloadItem> items = chat::downloadItems(chat::parseAttachments(message.attachments),
                                                        repo ? repo->server() : QString());
  if (!items.isEmpty())
    scope_->read(downloadsProvider).startMany(items);
}

void MessageActions::copy(const db::Message& message, const QString& selectedText)
{
  // A sealed body never reaches the clipboard: only the text opened here does.
  const std::optional<QString> body = textOf(message);
  if (!body)
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(chat::copiedText(selectedText, *body));
  toast(u"Copied to clipboard"_s, u"کپی شد"_s);
}

void MessageActions::save(qint64 seq)
{
  ChatRepository* repo = scope_->read(repositoryProvider).get();
  MessagesApi* api = &scope_->read(messagesApiProvider);
  if (!repo || !api)
    return;
  [](QPointer<ChatRepository> repo, MessagesApi* api, QPointer<MessageActions> self, qint64 room,
     qint64 seq) -> QCoro::Task<> {
    try {
      const qint64 saved = co_await repo->savedRoom();
      // The page may have gone while the saved room was being found; then nothing is forwarded.
      if (!self)
        co_return;
      // Lists made outside the await: GCC cannot keep a braced list in a coroutine frame.
      const QList<qint64> seqs{seq};
      const QList<qint64> rooms{saved};
      co_await api->forward(room, seqs, rooms, self);
      if (self)
        self->toast(u"Saved to Saved Messages"_s,
                    u"در پیام‌های ذخیره‌شده ذخیره شد"_s);
    } catch (const std::exception&) {
      if (self)
        self->failed();
    }
  }(QPointer(repo), api, QPointer(this), roomId_, seq);
}

// Sends the opposite of the flag in the message passed in, so a stale record would ask for the
// state the row already has.
void MessageActions::star(const db::Message& message)
{
  ChatRepository* repo = scope_->read(repositoryProvider).get();
  if (!repo)
    return;
  // The repository marks the row at once and puts the old value back when refused.
  [](QPointer<ChatRepository> repo, QPointer<MessageActions> self, qint64 room, qint64 seq,
     bool starred) -> QCoro::Task<> {
    try {
      co_await repo->setStarred(room, seq, starred);
    } catch (const std::exception&) {
      if (self)
        self->failed();
    }
  }(QPointer(repo), QPointer(this), roomId_, message.seq, !message.starred);
}

// A message counts as pinned when pinnedAt holds a value, so a pinned one sends false and an
// unpinned one true.
void MessageActions::pin(const db::Message& message)
{
  MessagesApi* api = &scope_->read(messagesApiProvider);
  if (!api)
    return;
  [](MessagesApi* api, QPointer<MessageActions> self, qint64 room, qint64 seq,
     bool pinned) -> QCoro::Task<> {
    try {
      co_await api->setPinned(room, seq, pinned, self);
    } catch (const std::exception&) {
      if (self)
        self->failed();
    }
  }(api, QPointer(this), roomId_, message.seq, !message.pinnedAt.has_value());
}

void MessageActions::forward(qint64 seq)
{
  // A secret chat's messages are not forwarded (the menu does not offer it).
  if (roomType_ == u"secret"_s)
    return;
  // The forward sheet tells of its own outcome.
  if (forwarder_)
    forwarder_(seq);
}

void MessageActions::showSeenBy(qint64 seq)
{
  MessagesApi* api = &scope_->read(messagesApiProvider);
  ChatRepository* repo = scope_->read(repositoryProvider).get();
  if (!api || !repo)
    return;
  // The user's id is read before the coroutine starts, so the repository need not outlive the
  // request.
  [](MessagesApi* api, QPointer<MessageActions> self, qint64 room, qint64 seq,
     qint64 me) -> QCoro::Task<> {
    try {
      const QList<QJsonObject> seen = co_await api->seenBy(room, seq, self);
      // The signal is emitted through self, so it must be checked again after the await.
      if (!self)
        co_return;
      QVariantList viewers;
      for (const QJsonObject& v : chat::viewersOf(seen, me))
        viewers.append(v.toVariantMap());
      emit self->viewersReady(seq, viewers);
    } catch (const std::exception&) {
      if (self)
        self->failed();
    }
  }(api, QPointer(this), roomId_, seq, repo->myId());
}

void MessageActions::readAloud(const db::Message& message)
{
  const std::optional<QString> body = textOf(message);
  if (!body)
    return;
  Speech& speech = scope_->read(speechProvider);
  [](QPointer<Speech> speech, QPointer<MessageActions> self, QString text) -> QCoro::Task<> {
    bool spoke = false;
    try {
      if (speech)
        spoke = co_await speech->speakNative(text);
    } catch (const std::exception&) {
      if (self)
        self->failed();
      // Leaves here so that a failure shows one toast, not also the one about a missing voice.
      co_return;
    }
    if (!spoke && self)
      self->toast(u"This device has no voice for this language."_s,
                  u"این دستگاه صدایی برای خواندن این زبان ندارد."_s);
  }(QPointer(&speech), QPointer(this), text::plainText(*body));
}

// A double is the number type of JavaScript, which calls this; whole ids stay exact up to 2^53. An
// unset lookup answers 0 too.
double MessageActions::authorOf(qint64 seq) const
{
  const std::optional<db::Message> m = lookup_ ? lookup_(seq) : std::nullopt;
  return m ? double(m->authorId) : 0;
}

} // namespace quorel
