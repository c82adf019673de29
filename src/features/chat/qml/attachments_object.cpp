/*
 * Gives QML the attachment rules together with the account's repository, the window's language and
 * the preview cache. Nothing read from the scope is kept: each call reads it again, so a changed
 * language or account counts from the next call on. Functions handed out hold the repository
 * through a QPointer and may outlive it. Numbers from QML pass through wholeNumber() first.
 */
#include "features/chat/qml/attachments_object.h"

#include "base/qml_scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/audio_run.h"
#include "features/media/media_viewer.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "media/preview_bytes.h"
#include "store/app_db.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A whole number given from QML; absent for undefined, null or anything else.
std::optional<qint64> wholeNumber(const QVariant& v)
{
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QString || !ok || !std::isfinite(d) ||
      std::trunc(d) != d)
    return std::nullopt;
  return qint64(d);
}

} // namespace

AttachmentsObject::AttachmentsObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

AttachmentsObject* AttachmentsObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine is the parent and deletes the object; the scope is held by reference and must
  // outlive it.
  return new AttachmentsObject(scopeOf(engine), engine);
}

chat::AbsoluteAddress attachmentAddresses(Scope& scope)
{
  ChatRepository* repo = scope.read(repositoryProvider).get();
  if (!repo)
    return nullptr;
  const QPointer<ChatRepository> guard(repo);
  // Bound to the repository of this moment: once that is gone the function answers with an empty
  // string and does not switch to a newer one, so callers fetch it afresh.
  return [guard](const QString& url) { return guard ? guard->absolute(url) : QString(); };
}

chat::AbsoluteAddress AttachmentsObject::absolute() const
{
  return attachmentAddresses(scope_);
}

chat::AttachmentChoice AttachmentsObject::view(const QVariantMap& attachment,
                                               const QVariant& roomId, const QVariant& seq,
                                               const QString& authorName, bool ownColours,
                                               const QString&) const
{
  const chat::AttachmentPlace at{.roomId = wholeNumber(roomId),
                                 .seq = wholeNumber(seq),
                                 .authorName = authorName,
                                 .ownColours = ownColours};
  return chat::chooseAttachmentView(attachment, at, absolute(), scope_.read(languageProvider).s(),
                                    &scope_.read(previewCacheProvider));
}

QVariantMap AttachmentsObject::story(const QVariantMap& story) const
{
  const chat::StoryRef ref = chat::storyRefOf(story, &scope_.read(previewCacheProvider));
  return {{u"thumb"_s, ref.thumb}, {u"video"_s, ref.video}, {u"caption"_s, ref.caption}};
}

TrackQueueSource* AttachmentsObject::audioRun(const QVariant& roomId, const QVariant& seq,
                                              QObject* card) const
{
  const std::optional<qint64> room = wholeNumber(roomId);
  const std::optional<qint64> at = wholeNumber(seq);
  // Tests presence, not value, so room 0 passes. Without a card the new source would have no
  // owner, so none is made.
  if (!room || !at || !card)
    return nullptr;
  ChatRepository* repo = scope_.read(repositoryProvider).get();
  const QPointer<ChatRepository> guard(repo);
  // Signed out, the source is still made, with a null database. Its address function then returns
  // the url unchanged, unlike attachmentAddresses(), whose function returns an empty string.
  return new AudioRunSource(
      repo ? &repo->db() : nullptr,
      [guard](const QString& url) { return guard ? guard->absolute(url) : url; },
      scope_.read(languageProvider).s(), *room, *at, card);
}

// An absent or unusable room id is passed on as 0, while an absent seq stays absent. The caller is
// held weakly, so it may be destroyed before the viewer uses it.
void AttachmentsObject::open(const QVariantMap& attachment, const QString& url,
                             const QVariant& roomId, const QVariant& seq, const QString& authorName,
                             QObject* caller) const
{
  // Pages through the pictures and videos of the message's room.
  openMediaViewer(scope_, QPointer<QObject>(caller),
                  MediaItem{.attachment = attachment,
                            .url = url,
                            .roomId = wholeNumber(roomId).value_or(0),
                            .seq = wholeNumber(seq),
                            .authorName = authorName});
}

} // namespace quorel
