/*
 * Computes what a post's views show at each read, from the shared Post, the language, the calendar
 * and the author's stored user row; only the author's name and avatar path are kept here. Post,
 * language, calendar and user row each report a change through changed, on which QML reads the
 * values again. Post and scope may arrive in either order, so setPost() and attach() both call
 * followAuthor(), which acts once it has both. Taps do nothing until scope and post are there;
 * their results come back as edited or gone.
 */
#include "features/feed/qml/post_view_model.h"

#include "base/clock.h"
#include "chat/api/post_records.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/feed/post_bar.h"
#include "features/feed/post_menu.h"
#include "features/feed/post_ops.h"
#include "kit/router.h"
#include "l10n/app_calendar.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"
#include "store/records.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString postToneName(PostBarButton::Tone tone)
{
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a tone is added. Secondary leaves the switch and takes the return below it.
  switch (tone) {
  case PostBarButton::Tone::Reposted:
    return u"reposted"_s;
  case PostBarButton::Tone::Liked:
    return u"liked"_s;
  case PostBarButton::Tone::Accent:
    return u"accent"_s;
  case PostBarButton::Tone::Secondary:
    break;
  }
  return u"secondary"_s;
}

} // namespace

PostViewModel::PostViewModel(QObject* parent)
    : ScreenModel(parent)
{}

PostViewModel::~PostViewModel() = default;

void PostViewModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Names, ages and counts follow the language and the calendar.
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
  connect(&scope.read(calendarProvider), &CalendarState::changed, this, &ScreenModel::changed);
  // A post set before the scope was there has no watch on its author yet; this call starts it.
  followAuthor();
  emit changed();
}

QVariant PostViewModel::post() const
{
  return post_ ? QVariant::fromValue(post_) : QVariant();
}

void PostViewModel::setPost(const QVariant& post)
{
  // value() gives a null pointer for a variant of another type, so such input clears the post.
  setPost(post.value<QSharedPointer<Post>>());
}

void PostViewModel::setPost(QSharedPointer<Post> post)
{
  // Pointers are compared, not contents: an edit of the same Post arrives through Post::changed
  // instead.
  if (post == post_)
    return;
  // The old post can live on in its list, and without this it would go on redrawing this view. The
  // null signal and slot drop every connection from that post to this model.
  if (post_)
    disconnect(post_.get(), nullptr, this, nullptr);
  post_ = std::move(post);
  if (post_)
    connect(post_.get(), &Post::changed, this, &ScreenModel::changed);
  // Runs before the signals, so a binding that reads author() in answer to them no longer finds
  // the previous author's name.
  followAuthor();
  emit postChanged();
  emit changed();
}

void PostViewModel::setDetails(bool details)
{
  if (details == details_)
    return;
  details_ = details;
  // postChanged notifies the property itself, changed the header that is computed from it.
  emit postChanged();
  emit changed();
}

void PostViewModel::setHome(bool home)
{
  if (home == home_)
    return;
  home_ = home;
  emit postChanged();
  emit changed();
}

QVariantMap PostViewModel::header() const
{
  if (!post_)
    return {};
  const PostHeaderParts h = postHeaderParts(*post_, details_, home_);
  QString ageText;
  // ageText stays "" when the header parts ask for no age, or while language, calendar or clock
  // cannot be read.
  if (h.age) {
    const Language* language = scope_.read(languageProvider);
    const CalendarState* calendar = scope_.read(calendarProvider);
    const Clock* clock = scope_.read(clockProvider);
    if (language && calendar && clock)
      ageText = postAge(post_->at(), clock->now(), calendar->value(), language->isFa());
  }
  return {{u"communityLine"_s, h.communityLine},
          {u"name"_s, h.name},
          {u"verified"_s, h.verified},
          {u"label"_s, h.label},
          {u"labelLeftToRight"_s, h.labelLeftToRight},
          {u"authorLine"_s, h.authorLine},
          {u"authorName"_s, h.authorName},
          {u"authorProminent"_s, h.authorProminent},
          {u"authorTappable"_s, h.authorTappable},
          {u"age"_s, h.age},
          {u"nameSize"_s, h.nameSize},
          {u"ageText"_s, ageText}};
}

QVariantList PostViewModel::buttons() const
{
  const Language* language = scope_.read(languageProvider);
  if (!post_ || !language)
    return {};
  QVariantList out;
  for (const PostBarButton& b : postBarButtons(*post_, language->s()))
    out << QVariantMap{{u"key"_s, b.key},
                       {u"icon"_s, b.icon},
                       {u"tooltip"_s, b.tooltip},
                       {u"counted"_s, b.counted},
                       {u"countText"_s, b.countText},
                       {u"tone"_s, postToneName(b.tone)},
                       {u"tappable"_s, b.tappable},
                       {u"shared"_s, b.shared}};
  return out;
}

QString PostViewModel::stamp() const
{
  const CalendarState* calendar = scope_.read(calendarProvider);
  if (!post_ || !calendar)
    return {};
  const QDateTime at = post_->at();
  return calendar->value().time(at) + u" · "_s + calendar->value().date(at);
}

QString PostViewModel::viewsText() const
{
  const Language* language = scope_.read(languageProvider);
  // A count of 0 gives no text at all rather than "0".
  if (!post_ || !language || post_->views() < 1)
    return {};
  return compactCount(post_->views(), language->isFa());
}

QVariantMap PostViewModel::author() const
{
  if (!post_)
    return {};
  // The stored user row wins over the name that came with the post. Until that row arrives, or
  // when its name is empty, the post's own name fills in.
  QString name = authorName_.isEmpty() ? post_->authorName() : authorName_;
  QString image;
  if (!authorAvatar_.isEmpty()) {
    // The stored avatar path needs the repository to become absolute; with no repository it is
    // passed on as stored.
    const AccountRepository* accounts = scope_.read(repositoryProvider);
    const ChatRepository* repo = accounts ? accounts->get() : nullptr;
    image = repo ? repo->absolute(authorAvatar_) : authorAvatar_;
  }
  // The id goes to QML as a double, the number type there, which is exact up to 2^53. Without an
  // author the seed is an invalid variant and the avatar takes no tap.
  const std::optional<qint64> id = post_->authorId();
  return {{u"name"_s, name},
          {u"imageUrl"_s, image},
          {u"seed"_s, id ? QVariant(double(*id)) : QVariant()},
          {u"tappable"_s, id.has_value()}};
}

void PostViewModel::press(const QString& key)
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  const Language* language = scope_.read(languageProvider);
  // The bar is computed again at the tap, because the post may have changed since the button was
  // drawn. A key that matches no button leaves tappable false and stops here too.
  bool tappable = false;
  for (const PostBarButton& b : postBarButtons(*post_, language->s()))
    tappable = tappable || (b.key == key && b.tappable);
  if (!tappable)
    return;
  // The operation may end after this model is destroyed. The QPointer then reads null,
  // qobject_cast passes the null on and the callback does nothing; a captured this would dangle.
  const QPointer<QObject> context(this);
  const PostChanged changed = [context] {
    if (auto* self = qobject_cast<PostViewModel*>(context.data()))
      self->emitEdited();
  };
  // Each tap runs on its own; its work ends on the window's scope.
  if (key == u"post-comment"_s)
    (void)commentPost(*scope, context, post_, changed);
  else if (key == u"post-repost"_s)
    (void)repostPost(*scope, context, post_, changed);
  else if (key == u"post-like"_s)
    (void)likePost(*scope, context, post_, changed);
  else if (key == u"post-save"_s)
    (void)savePost(*scope, context, post_, changed);
  else if (key == u"post-share"_s)
    (void)sharePost(*scope, context, post_);
}

void PostViewModel::more()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  const QPointer<QObject> context(this);
  const PostChanged changed = [context] {
    if (auto* self = qobject_cast<PostViewModel*>(context.data()))
      self->emitEdited();
  };
  // Every reason other than Deleted is reported as "hidden", so a new PostGone value would be too
  // until it gets its own case.
  const PostGoneCallback gone = [context](PostGone why) {
    if (auto* self = qobject_cast<PostViewModel*>(context.data()))
      emit self->gone(why == PostGone::Deleted ? u"deleted"_s : u"hidden"_s);
  };
  (void)showPostMenu(*scope, context, post_, changed, gone);
}

void PostViewModel::openHome()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  scope->read(routerProvider).go(postHome(*scope, *post_));
}

void PostViewModel::openAuthor()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  if (const std::optional<qint64> id = post_->authorId())
    scope->read(routerProvider).go(scope->read(routeFactsProvider).userPath(*id));
}

void PostViewModel::followAuthor()
{
  Scope* scope = scope_.get();
  // 0 stands for no author. Without a scope the method returns before authorId_ is written;
  // otherwise attach() would later find the id unchanged and never start the watch. The same test
  // keeps a running watch when the next post has the same author.
  const qint64 id = post_ && post_->authorId() ? *post_->authorId() : 0;
  if (!scope || id == authorId_)
    return;
  authorId_ = id;
  // Going from a post by user 7 to one by user 9 must not show 7's name while 9's row is awaited.
  // With these fields empty, author() uses the name in the post.
  authorRow_.reset();
  authorName_.clear();
  authorAvatar_.clear();
  if (id == 0)
    return;
  authorRow_ = scope->read(userProvider, id);
  if (db::Watch<std::optional<db::User>>* w = authorRow_->watch()) {
    w->subscribe(this, [this, id](const std::optional<db::User>& user) {
      // A delivery for user 7 that comes after the switch to user 9 finds authorId_ at 9 and is
      // dropped.
      if (id != authorId_)
        return;
      // A missing user row empties the name, which brings author() back to the post's own.
      authorName_ = user ? user->displayName : QString();
      authorAvatar_ = user && user->avatarUrl ? *user->avatarUrl : QString();
      emit changed();
    });
  }
}

void PostViewModel::emitEdited()
{
  // This view's bindings are told first, then the owner, whose handler may rebuild the list around
  // it.
  emit changed();
  emit edited();
}

} // namespace quorel
