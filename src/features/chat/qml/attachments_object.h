#pragma once

// The attachment views' window services for QML, as the singleton `Attachments` (module
// Quorel.Features.Chat): the choice of view with its values, a story answer's card and the tap
// that opens the media viewer (an album's grid is AlbumGrid's). The rules live in
// features/chat/attachment_view.h; this object adds the account's repository (absolute
// addresses), the window's language and preview cache.
//
//   readonly property var choice: Attachments.view(attachment, roomId, seq, authorName,
//                                                  ownColours, S.localeName)
//   Attachments.open(choice.attachment, choice.url, roomId, seq, authorName, view)
//
// Room ids and seqs are numbers, or undefined when absent. The language's name is passed only
// so that a binding is evaluated again when it changes.

#include "base/scope.h"
#include "features/chat/attachment_view.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("audio/track_queue_source.h")

class QQmlEngine;
class QJSEngine;

namespace quorel {

class TrackQueueSource;

/// The account's absolute addresses for the attachment views (ChatRepository::absolute); null
/// while signed out.
chat::AbsoluteAddress attachmentAddresses(Scope& scope);

class AttachmentsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Attachments)
  QML_SINGLETON

public:
  explicit AttachmentsObject(Scope& scope, QObject* parent = nullptr);
  static AttachmentsObject* create(QQmlEngine* engine, QJSEngine*);

  /// The view of one attachment (see chooseAttachmentView).
  Q_INVOKABLE quorel::chat::AttachmentChoice view(const QVariantMap& attachment,
                                                  const QVariant& roomId, const QVariant& seq,
                                                  const QString& authorName, bool ownColours,
                                                  const QString& localeName = {}) const;
  /// A story answer's card: {thumb, video, caption}.
  Q_INVOKABLE QVariantMap story(const QVariantMap& story) const;
  /// The play queue of a voice card of the message `seq` in `roomId` (the audio run around
  /// it), owned by `card`.
  Q_INVOKABLE quorel::TrackQueueSource* audioRun(const QVariant& roomId, const QVariant& seq,
                                                 QObject* card) const;
  /// A picture, video or album tile was tapped: the media viewer opens on it, paging through
  /// the room's pictures and videos; `caller` is the view tapped (nothing opens once it is gone).
  Q_INVOKABLE void open(const QVariantMap& attachment, const QString& url, const QVariant& roomId,
                        const QVariant& seq, const QString& authorName,
                        QObject* caller = nullptr) const;

private:
  chat::AbsoluteAddress absolute() const;

  Scope& scope_;
};

} // namespace quorel
