#pragma once

// What a post card shows and what its taps do, over the shared post (QSharedPointer<Post> in a
// var, as PostViewModel takes it): the lines above it, the room's avatar, the reply line, the
// body, the extras (media cells, poll, place, quote) and the fold of a held or reported post.
//
//   PostCardModel { id: card; post: root.post; reposterName: root.reposterName }
//   Repeater { model: card.media }        // [{video, picture, sizeLetter, preview, ...}]
//   onTapped: card.openPost()
//
// Taps go through the window's router; a mention is looked up first (mentionUnresolved tells
// the view to hand it to the text kit's own opener). `seen()` reports the post once per card.

#include "base/screen_model.h"

#include <QSharedPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class Post;

class PostCardModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY postChanged)
  /// Who reposted it into the list ("" for nobody).
  Q_PROPERTY(QString reposterName READ reposterName WRITE setReposterName NOTIFY postChanged)
  /// The row is pinned at the top of a profile.
  Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY postChanged)
  Q_PROPERTY(bool hasPost READ hasPost NOTIFY changed)
  /// The lines above the body row: [{icon, text}].
  Q_PROPERTY(QVariantList above READ above NOTIFY changed)
  /// The room's avatar: {name, imageUrl}.
  Q_PROPERTY(QVariantMap roomAvatar READ roomAvatar NOTIFY changed)
  /// {text, tappable}; empty for a post that is no reply.
  Q_PROPERTY(QVariantMap replyLine READ replyLine NOTIFY changed)
  Q_PROPERTY(QString body READ body NOTIFY changed)
  /// {media, poll (0 for none), place ({lat, lng} or null), quote (a map or null)}.
  Q_PROPERTY(QVariantMap extras READ extras NOTIFY changed)
  /// The pictures and videos: [{video, picture, sizeLetter, preview, playBadge, ratio}].
  Q_PROPERTY(QVariantList media READ media NOTIFY changed)
  /// Held for the admins, or reported by the user.
  Q_PROPERTY(bool held READ held NOTIFY changed)
  Q_PROPERTY(bool reported READ reported NOTIFY changed)
  /// The fold's message ("" when nothing folds it).
  Q_PROPERTY(QString foldText READ foldText NOTIFY changed)

public:
  explicit PostCardModel(QObject* parent = nullptr);
  ~PostCardModel() override;

  void attach(Scope& scope) override;

  QVariant post() const;
  void setPost(const QVariant& post);
  void setPost(QSharedPointer<Post> post);
  QString reposterName() const { return reposterName_; }
  void setReposterName(const QString& name);
  bool pinned() const { return pinned_; }
  void setPinned(bool pinned);

  bool hasPost() const { return post_ != nullptr; }
  QVariantList above() const;
  QVariantMap roomAvatar() const;
  QVariantMap replyLine() const;
  QString body() const;
  QVariantMap extras() const;
  QVariantList media() const;
  bool held() const;
  bool reported() const;
  QString foldText() const;

  /// The post's page (the post handed to it first).
  Q_INVOKABLE void openPost();
  /// The place the post belongs to.
  Q_INVOKABLE void openPostHome();
  /// The post the reply answers (nothing when it is deleted).
  Q_INVOKABLE void openReplied();
  /// The media cell `index`: a picture in the media viewer with the post's media as its
  /// gallery, a video in the viewer as well.
  Q_INVOKABLE void openMedia(int index);
  /// A tapped mention: a person's profile, else mentionUnresolved(name).
  Q_INVOKABLE void mention(const QString& name);
  /// The card showed its first frame: the post is reported as seen, once per card.
  Q_INVOKABLE void seen();

signals:
  void postChanged();
  /// The mention named no person: the view opens it as any other.
  void mentionUnresolved(const QString& name);
  /// A video closed: the counts may have moved.
  void edited();

private:
  QString absolute(const QString& link) const;

  QSharedPointer<Post> post_;
  QString reposterName_;
  bool pinned_ = false;
  bool seen_ = false;
};

} // namespace quorel
