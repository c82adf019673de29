#pragma once

// What a post's header line, action bar, time line and author avatar show, and what their taps
// do. The post is the one shared object of its list (QSharedPointer<Post>, passed in QML as a
// var); every view of it reads it again when it changes.
//
//   PostViewModel { id: model; post: root.post; details: root.details; home: root.home
//                   onEdited: root.changed(); onGone: reason => root.gone(reason) }
//   text: model.header.name;  Repeater { model: model.buttons }  onClicked: model.press(key)
//
// The actions are the feed's post operations (features/feed/post_ops.h), run on the window's
// scope with this model as the asking item: a view closed before an answer lands gets no toast
// and no callback. `edited` is the change callback of those operations (the owner rebuilds),
// `gone` tells why the post leaves its list ("deleted" or "hidden").

#include "base/screen_model.h"

#include <QDateTime>
#include <QSharedPointer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class Post;
template <typename T> class Watched;
namespace db {
struct User;
}

class PostViewModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The post (a QSharedPointer<Post> in a variant); anything else reads as no post.
  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY postChanged)
  /// The post page's and comments sheet's header: larger names and no age.
  Q_PROPERTY(bool details READ details WRITE setDetails NOTIFY postChanged)
  /// The post stands inside its own community's page.
  Q_PROPERTY(bool home READ home WRITE setHome NOTIFY postChanged)
  Q_PROPERTY(bool hasPost READ hasPost NOTIFY changed)
  /// {communityLine, name, verified, label, labelLeftToRight, authorLine, authorName,
  /// authorProminent, authorTappable, age, nameSize, ageText}
  Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
  /// [{key, icon, tooltip, counted, countText, tone ("secondary", "reposted", "liked",
  /// "accent"), tappable, shared}] in the bar's order.
  Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
  /// The time line: the time and the date ("14:05 · 30 Dec 2026").
  Q_PROPERTY(QString stamp READ stamp NOTIFY changed)
  /// compactCount of the views, "" when there are none.
  Q_PROPERTY(QString viewsText READ viewsText NOTIFY changed)
  /// The author's avatar: {name, imageUrl, seed, tappable}.
  Q_PROPERTY(QVariantMap author READ author NOTIFY changed)

public:
  explicit PostViewModel(QObject* parent = nullptr);
  ~PostViewModel() override;

  void attach(Scope& scope) override;

  QVariant post() const;
  void setPost(const QVariant& post);
  /// The post itself (C++ owners and tests).
  void setPost(QSharedPointer<Post> post);
  bool details() const { return details_; }
  void setDetails(bool details);
  bool home() const { return home_; }
  void setHome(bool home);

  bool hasPost() const { return post_ != nullptr; }
  QVariantMap header() const;
  QVariantList buttons() const;
  QString stamp() const;
  QString viewsText() const;
  QVariantMap author() const;

  /// A tap on the bar's button `key` ("post-comment", "post-repost", "post-like", "post-save",
  /// "post-share"); a button that takes no tap does nothing.
  Q_INVOKABLE void press(const QString& key);
  /// "More": the post menu.
  Q_INVOKABLE void more();
  /// The room's name: the place the post belongs to.
  Q_INVOKABLE void openHome();
  /// The author's name or avatar: the author's profile (nothing without an author).
  Q_INVOKABLE void openAuthor();

signals:
  void postChanged();
  /// The post was written by an action: the owner draws it again.
  void edited();
  /// The post leaves its list: "deleted" or "hidden".
  void gone(const QString& reason);

private:
  void followAuthor();
  void emitEdited();

  QSharedPointer<Post> post_;
  bool details_ = false;
  bool home_ = false;
  qint64 authorId_ = 0;
  std::shared_ptr<Watched<std::optional<db::User>>> authorRow_;
  QString authorName_;
  QString authorAvatar_;
};

} // namespace quorel
