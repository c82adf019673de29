/*
 * Backs the post page with two models: one finds the post a route names, the other derives what
 * the page shows around it. The route model waits until it has a scope, a room and a seq, then
 * looks in the handed-over posts before asking the server. The page model reads its values from
 * the shared post on demand and forwards that post's change signal as its own. Each model makes
 * its one request behind a flag, from whichever of attach or a setter completes the inputs last.
 */
#include "features/feed/qml/post_page_model.h"

#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_paths.h"
#include "features/explore/explore_posts.h"
#include "features/feed/post_ops.h"
#include "features/feed/post_page.h"
#include "kit/router.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

Q_LOGGING_CATEGORY(lcPostPage, "quorel.feed.postpage")

bool postPageSignedIn(Scope& scope)
{
  return scope.read(repositoryProvider).get() != nullptr;
}

} // namespace

// ---- PostRouteModel ----

PostRouteModel::PostRouteModel(QObject* parent)
    : ScreenModel(parent)
{}

PostRouteModel::~PostRouteModel() = default;

// The setters and attach may come in any order, since each of them ends in take, which does
// nothing until all the inputs are there.
void PostRouteModel::setRoomId(int roomId)
{
  if (roomId == roomId_)
    return;
  roomId_ = roomId;
  emit inputsChanged();
  take();
}

void PostRouteModel::setSeq(int seq)
{
  if (seq == seq_)
    return;
  seq_ = seq;
  emit inputsChanged();
  take();
}

QVariant PostRouteModel::post() const
{
  return post_ ? QVariant::fromValue(post_) : QVariant();
}

void PostRouteModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  take();
}

void PostRouteModel::take()
{
  // The post is taken once, as soon as the route has its window and names one: a later room or
  // seq given to the same route loads nothing.
  Scope* window = scope_.get();
  // Both ids start at 0, so an unset one stops here. With room 12 set and seq still 0 this
  // returns; setting seq to 340 gets through and looks up "12/340".
  if (taken_ || !window || roomId_ < 1 || seq_ < 1)
    return;
  Scope& scope = *window;
  // Set before the lookup and the sign-in check, so neither a failed load nor a signed-out start
  // is tried again by this model.
  taken_ = true;
  post_ = scope.read(explorePostsProvider)
              .find(QString::number(roomId_) + u'/' + QString::number(seq_));
  if (post_) {
    emit changed();
    return;
  }
  // Signed out there is no one to ask: the spinner stays.
  if (!postPageSignedIn(scope))
    return;
  ExploreApi* api = &scope.read(exploreApiProvider);
  run([api, room = qint64(roomId_), seq = qint64(seq_),
       owner = QPointer<QObject>(this)]() { return api->one(room, seq, owner.data()); },
      [this](const QSharedPointer<Post>& post) {
        post_ = post;
        emit changed();
      },
      {.failed = [this](const std::exception& e) {
        qCInfo(lcPostPage) << "the post did not load:" << e.what();
        failed_ = true;
        emit changed();
      }});
}

// ---- PostPageModel ----

PostPageModel::PostPageModel(QObject* parent)
    : ScreenModel(parent)
{}

PostPageModel::~PostPageModel() = default;

void PostPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  loadAbove();
  emit changed();
}

QVariant PostPageModel::post() const
{
  return post_ ? QVariant::fromValue(post_) : QVariant();
}

void PostPageModel::setPost(const QVariant& post)
{
  setPost(post.value<QSharedPointer<Post>>());
}

// Posts are compared by pointer: a different object for the same post counts as a new one and is
// connected afresh.
void PostPageModel::setPost(QSharedPointer<Post> post)
{
  if (post == post_)
    return;
  // The old post is shared and can outlive its use here; left connected, its changes would keep
  // refreshing a page that shows another post.
  if (post_)
    disconnect(post_.get(), nullptr, this, nullptr);
  post_ = std::move(post);
  if (post_)
    connect(post_.get(), &Post::changed, this, &ScreenModel::changed);
  emit postChanged();
  emit changed();
  // Before attach there is no scope to load with, and attach makes this call itself.
  if (scope_.get())
    loadAbove();
}

int PostPageModel::roomId() const
{
  return post_ ? int(post_->roomId()) : 0;
}

int PostPageModel::seq() const
{
  return post_ ? int(post_->seq()) : 0;
}

int PostPageModel::count() const
{
  return post_ ? int(post_->comments()) : 0;
}

bool PostPageModel::reply() const
{
  return post_ && post_->replyTo().has_value();
}

bool PostPageModel::replyHidden() const
{
  // The reply check comes first because replyTo is empty for a post that answers nothing.
  return reply() && post_->replyTo()->hidden;
}

bool PostPageModel::home() const
{
  // A reply stands inside its home's posts, so a community's reply shows its author.
  return reply() && post_->isCommunity();
}

QString PostPageModel::action() const
{
  if (!post_)
    return {};
  switch (postPageAction(*post_)) {
  case PostPageAction::openCommunity:
    return u"community"_s;
  case PostPageAction::openChat:
    return u"chat"_s;
  case PostPageAction::none:
    break;
  }
  return {};
}

// The result is empty only without a post; any answer other than the two notes falls through to
// "comments".
QString PostPageModel::comments() const
{
  if (!post_)
    return {};
  switch (postPageComments(*post_)) {
  case PostPageComments::groupNote:
    return u"group"_s;
  case PostPageComments::offNote:
    return u"off"_s;
  case PostPageComments::comments:
    break;
  }
  return u"comments"_s;
}

void PostPageModel::loadAbove()
{
  // Asked for once, when the page is made, and for a reply only.
  Scope* scope = scope_.get();
  if (asked_ || !scope || !post_ || !post_->replyTo())
    return;
  // Set only once a reply is at hand, so a page first given a plain post can still load for a
  // reply set later. Being signed out uses up the one attempt.
  asked_ = true;
  if (!postPageSignedIn(*scope))
    return;
  ExploreApi* api = &scope->read(exploreApiProvider);
  // The lambda holds its own shared pointer, so the post it passes by reference stays alive even
  // when setPost swaps the page's post.
  run([api, post = post_,
       owner = QPointer<QObject>(this)]() { return api->ancestors(*post, owner.data()); },
      [this](const QList<QSharedPointer<Post>>& posts) {
        QVariantList above;
        for (qsizetype i = 0; i < posts.size(); ++i) {
          const QSharedPointer<Post>& p = posts[i];
          // A missing post has no key of its own, so its position stands in to keep the rows
          // distinct. With three posts and the middle one gone, the second row gets
          // "above-gone-1", a null post and home false; only the first row has first true.
          above << QVariantMap{
              {u"post"_s, p ? QVariant::fromValue(p) : QVariant()},
              {u"key"_s, p ? u"above-"_s + p->key() : u"above-gone-"_s + QString::number(i)},
              {u"first"_s, i == 0},
              // Every later post stands inside its own home's posts.
              {u"home"_s, i > 0 && p && p->isCommunity()}};
        }
        above_ = std::move(above);
        // The list is announced before the arrival, so bindings to it are told of the new rows
        // before the view is asked to measure them.
        emit aboveChanged();
        emit aboveArrived();
      },
      {.busy = false, .failed = [](const std::exception& e) {
         // The page shows the post alone.
         qCInfo(lcPostPage) << "the posts above did not load:" << e.what();
       }});
}

// Decides through the same function as action(), so the button's label and its effect agree. For
// room 12 and seq 340 the chat path is "/rooms/12?jump=340".
void PostPageModel::runAction()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  switch (postPageAction(*post_)) {
  case PostPageAction::openCommunity:
    scope->read(routerProvider).go(postHome(*scope, *post_));
    break;
  case PostPageAction::openChat:
    scope->read(routerProvider)
        .go(u"/rooms/"_s + QString::number(post_->roomId()) + u"?jump="_s +
            QString::number(post_->seq()));
    break;
  case PostPageAction::none:
    break;
  }
}

// Any reason other than "deleted" leaves the page where it is.
void PostPageModel::gone(const QString& reason)
{
  Scope* scope = scope_.get();
  if (scope && reason == u"deleted"_s)
    exploreBack(*scope);
}

// A count equal to the post's own is not written back, so a value that came from the post and is
// handed in again ends here.
void PostPageModel::setCount(int count)
{
  if (post_ && post_->comments() != count)
    post_->setComments(count);
}

// QML gets a plain number, so an empty result becomes -1.
qreal PostPageModel::jumpFor(qreal offset, qreal height, qreal maxExtent) const
{
  return ancestorsJump(offset, height, maxExtent).value_or(-1);
}

} // namespace quorel
