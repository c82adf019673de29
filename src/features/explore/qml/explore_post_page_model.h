#pragma once

// One page of the explore viewer: the post's video, picture or text full-bleed on black, and
// its overlay (the author, the follow button, the caption and the action pills).
//
//   ExplorePostPageModel { id: page; post: model.post; viewer: viewerModel }
//   PreviewedImage { visible: page.kind === "picture"; url: page.address; preview: page.preview }
//   Repeater { model: page.pills }   // [{key, icon, tooltip, countText, colour}]
//
// The cover (Post::cover) decides the kind by its mime: "video" (its poster or inline preview
// until the player comes), "picture", or "text" for anything else (the text and its files on
// the post's tint, darkened). Every action tells the viewer's feed (ExploreNotifier::changed),
// so each page and tile shows the new counts at once. The comments keep the window's flag
// (`exploreCommentsOpenProvider`) set while their sheet is open.

#include "base/screen_model.h"
#include "features/explore/qml/explore_viewer_model.h"

#include <QColor>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ExploreCommentsOpen;
class ExploreNotifier;
class Post;

class ExplorePostPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY postChanged)
  /// The viewer the page belongs to (its feed).
  Q_PROPERTY(quorel::ExploreViewerModel* viewer READ viewer WRITE setViewer NOTIFY postChanged)
  /// "video", "picture" or "text".
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  /// The cover's address made absolute; "" without one (or without a server client).
  Q_PROPERTY(QString address READ address NOTIFY changed)
  /// The cover's inline preview ("" for none).
  Q_PROPERTY(QString preview READ preview NOTIFY changed)
  /// A video's poster (its server cover asked in size "l"); "" without one.
  Q_PROPERTY(QString poster READ poster NOTIFY changed)
  /// A video's player key: another cover of the same post gets a fresh player.
  Q_PROPERTY(QString videoKey READ videoKey NOTIFY changed)
  /// The text page's tint, each colour mixed 35 % towards black.
  Q_PROPERTY(QColor tintFirst READ tintFirst NOTIFY changed)
  Q_PROPERTY(QColor tintSecond READ tintSecond NOTIFY changed)
  /// The text page's attachments, as a chat message has them.
  Q_PROPERTY(QVariantList attachments READ attachments NOTIFY changed)
  Q_PROPERTY(QString body READ body NOTIFY changed)
  /// The text page's body size: 16 px beside attachments, else 20.
  Q_PROPERTY(int bodySize READ bodySize NOTIFY changed)
  Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
  Q_PROPERTY(QVariant roomId READ roomIdValue NOTIFY changed)
  Q_PROPERTY(QVariant seq READ seqValue NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QString verified READ verified NOTIFY changed)
  /// Under the name: a community post's author, else "@" and the room's handle; may be "".
  Q_PROPERTY(QString subLine READ subLine NOTIFY changed)
  /// "Join" or "Follow"; "" when the button does not show (followed, or no home room).
  Q_PROPERTY(QString followText READ followText NOTIFY changed)
  /// A video or picture page's caption: the plain body on one line; "" for none.
  Q_PROPERTY(QString caption READ caption NOTIFY changed)
  Q_PROPERTY(bool captionRightToLeft READ captionRightToLeft NOTIFY changed)
  /// The action pills: [{key, icon, tooltip, countText, colour}].
  Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
  /// The comments of a viewer's page are open (the window's flag).
  Q_PROPERTY(bool commentsOpen READ commentsOpen NOTIFY changed)

public:
  explicit ExplorePostPageModel(QObject* parent = nullptr);
  ~ExplorePostPageModel() override;

  void attach(Scope& scope) override;

  QVariant post() const;
  void setPost(const QVariant& post);
  void setPost(QSharedPointer<Post> post);
  ExploreViewerModel* viewer() const { return viewer_; }
  void setViewer(ExploreViewerModel* viewer);

  QString kind() const;
  QString address() const;
  QString preview() const;
  QString poster() const;
  QString videoKey() const;
  QColor tintFirst() const;
  QColor tintSecond() const;
  QVariantList attachments() const;
  QString body() const;
  int bodySize() const;
  QString roomName() const;
  qint64 roomId() const;
  qint64 seq() const;
  QVariant roomIdValue() const { return roomId(); }
  QVariant seqValue() const { return seq(); }
  QString avatarUrl() const;
  QString verified() const;
  QString subLine() const;
  QString followText() const;
  QString caption() const;
  bool captionRightToLeft() const;
  QVariantList pills() const;
  bool commentsOpen() const;

  /// A pill was tapped: "explore-comments", "explore-repost", "explore-like", "explore-save",
  /// "explore-forward".
  Q_INVOKABLE void press(const QString& key);
  /// A double tap: a like, never taking one back.
  Q_INVOKABLE void doubleTap();
  /// The follow button.
  Q_INVOKABLE void follow();
  /// The avatar or the names: the post's home.
  Q_INVOKABLE void openHome();
  /// The comments; with `caption` the post itself shows above them (and opens them even when
  /// they are off).
  Q_INVOKABLE void openComments(bool caption = false);

signals:
  void postChanged();

private:
  ExploreNotifier* feed() const;
  QString absolute(const QString& link) const;
  bool fa() const;

  QSharedPointer<Post> post_;
  QPointer<ExploreViewerModel> viewer_;
  QPointer<ExploreCommentsOpen> commentsOpen_;
};

} // namespace quorel
