/*
 * Carries out what a tap on a post asks for: like, repost, save, share, comment, copy the link,
 * pin, hide, delete and report. showPostMenu gathers the entries, waits for a choice and hands it
 * to one of the other coroutines, which can also be called directly and therefore check the
 * session or the post themselves. Like, repost and save share runPostAction for their errors; the
 * rest handle their own. The Post is shared between views, so results are written into it and
 * `changed` asks the caller to redraw. After a wait, the view or scope is checked before it is
 * used again.
 */
#include "features/feed/post_ops.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/api/comments_api.h"
#include "chat/api/explore_api.h"
#include "chat/api/messages_api.h"
#include "chat/api/post_records.h"
#include "features/channel/my_channel.h"
#include "features/chatpicker/qml/forward_sheet.h"
#include "features/explore/explore_posts.h"
#include "features/feed/post_menu.h"
#include "features/feed/qml/post_composer_open.h"
#include "features/feed/show_comments.h"
#include "features/resolve/deep_links.h"
#include "kit/asker.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "net/http_types.h"
#include "shell/route_facts.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonObject>
#include <QUrl>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A tap's work, which may also say that it failed or go somewhere once it is done.
struct PostAsker : Asker
{
  using Asker::Asker;

  void somethingWrong() const
  {
    if (live())
      toast(s().t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
  }
  void go(const QString& location) const
  {
    if (live())
      scope->read(routerProvider).go(location);
  }
};

// Liveness is tested first, so a scope that has ended is not read.
bool postSignedIn(Scope& scope)
{
  return scope.isLive() && scope.read(sessionProvider).session().has_value();
}

std::optional<qint64> postViewer(Scope& scope)
{
  const std::optional<Session>& session = scope.read(sessionProvider).session();
  if (!session)
    return std::nullopt;
  return session->profile.id;
}

// Room 12 and seq 34 give "/rooms/12?jump=34".
QString postChatPath(const Post& post)
{
  return u"/rooms/"_s + QString::number(post.roomId()) + u"?jump="_s + QString::number(post.seq());
}

/// A route pushed on the window's navigator; its answer, or an invalid one when it could not
/// open.
QCoro::Task<QVariant> postRouteAnswer(Scope& scope, NavRoute::Kind kind, QString url,
                                      QVariantMap properties, QVariantMap options = {})
{
  // The arguments are taken by value because the coroutine outlives the call that started it;
  // references to a caller's temporaries would dangle once it suspends.
  NavRoute* route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(kind, QUrl(url), std::move(properties), std::move(options)));
  if (!route)
    co_return QVariant();
  auto closing = routeAnswer(route);
  co_return co_await closing;
}

// Only plain data crosses into QML. An entry's onTap stays behind, and the sheet answers with the
// key by which the entry is found again.
QVariantList postOptionMaps(const QList<ActionOption>& entries)
{
  QVariantList out;
  for (const ActionOption& e : entries)
    out << QVariantMap{{u"key"_s, e.key()},
                       {u"label"_s, e.label},
                       {u"icon"_s, e.icon},
                       {u"danger"_s, e.danger},
                       {u"submenu"_s, e.submenu}};
  return out;
}

/// Shows `entries` as a bottom sheet; the chosen entry's key, or "".
QCoro::Task<QString> askPostActions(Scope& scope, QList<ActionOption> entries)
{
  QVariantMap properties;
  properties.insert(u"options"_s, postOptionMaps(entries));
  const QVariant chosen = co_await postRouteAnswer(
      scope, NavRoute::Kind::Sheet, u"qrc:/Quorel/Kit/ActionSheet.qml"_s, std::move(properties));
  // A sheet closed without a choice and a route that could not open both end as "", so callers
  // need a single test for no choice.
  co_return chosen.isValid() && !chosen.isNull() ? chosen.toString() : QString();
}

/// A yes or no in the danger style; true only for the confirm button.
QCoro::Task<bool> askPostConfirm(Scope& scope, QString message, QString confirmText)
{
  QVariantMap properties;
  properties.insert(u"message"_s, message);
  properties.insert(u"title"_s, QString());
  properties.insert(u"confirmText"_s, confirmText);
  properties.insert(u"danger"_s, true);
  const QVariant answer = co_await postRouteAnswer(
      scope, NavRoute::Kind::Dialog, u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s, std::move(properties));
  // The type is checked before the value, because QVariant would also convert other types, such as
  // a non-empty string, to true. No answer counts as no.
  co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

void postToClipboard(const QString& text)
{
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(text);
}

} // namespace

// Accepts both shapes of an error body: {"error": "no_channel"} and {"error": {"code":
// "no_channel"}} give "no_channel". Any other body, even one that is not an object, gives "".
QString postErrorCode(const QJsonValue& body)
{
  const QJsonValue error = body.toObject().value("error"_L1);
  if (error.isString())
    return error.toString();
  if (error.isObject()) {
    const QJsonValue code = error.toObject().value("code"_L1);
    if (code.isString())
      return code.toString();
  }
  return {};
}

// Awaits an action that was already created by the caller, whose exceptions surface at the
// co_await. Success and an HTTP refusal both end in `changed`; a cancelled request ends silently,
// and failures of other kinds are logged without a toast.
QCoro::Task<> runPostAction(Scope& scope, QPointer<QObject> context, QCoro::Task<> action,
                            PostChanged changed)
{
  const PostAsker ask(scope, context);
  // C++ allows no co_await inside a catch handler, so the refusal is only noted there and dealt
  // with after the try block, where ensureMyChannel can be awaited.
  bool refused = false;
  QString code;
  try {
    co_await std::move(action);
  } catch (const ApiError& error) {
    if (error.isCancelled())
      co_return;
    if (!error.isHttpError()) {
      // A reply of the wrong shape: nobody to tell at a tap, but the view shows what the post
      // holds now (a like put back).
      logFailure(u"post action: "_s, error.message());
      if (ask.live() && changed)
        changed();
      co_return;
    }
    refused = true;
    code = postErrorCode(error.body());
  } catch (const std::exception& error) {
    logFailure(u"post action: "_s, QString::fromUtf8(error.what()));
    co_return;
  }
  if (!ask.live())
    co_return;
  // Compared only after a refusal. The code is "" when the body held none, and that takes the
  // general toast below.
  if (refused && code == u"no_channel"_s) {
    // The user has no personal channel yet: make one; the action is not repeated.
    co_await ensureMyChannel(*ask.scope, context);
    if (!ask.live())
      co_return;
  } else if (refused) {
    ask.somethingWrong();
  }
  if (changed)
    changed();
}

// Shows the result before the server answers: an unliked post with 10 likes turns to liked with 11
// at once and returns to unliked with 10 if the request throws. `changed` therefore runs once here
// and, as a rule, again from runPostAction.
QCoro::Task<> likePost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                       PostChanged changed)
{
  if (!postSignedIn(scope) || !post)
    co_return;
  // Both old values are kept before the post is altered; the handler below restores exactly these.
  const bool wasLiked = post->liked();
  const qint64 wasLikes = post->likes();
  post->setLiked(!wasLiked);
  post->setLikes(wasLikes + (wasLiked ? -1 : 1));
  if (changed)
    changed();
  ExploreApi& explore = scope.read(exploreApiProvider);
  // The lambda captures nothing and takes parameters instead: a coroutine copies its parameters
  // into its own frame, while captures stay in the closure object and end with it.
  co_await runPostAction(
      scope, context,
      [](ExploreApi& explore, QSharedPointer<Post> post, bool wasLiked,
         qint64 wasLikes) -> QCoro::Task<> {
        try {
          co_await explore.like(post);
        } catch (...) {
          // Put back before the rethrow, so that by the time runPostAction calls `changed` the
          // post already holds its old state.
          post->setLiked(wasLiked);
          post->setLikes(wasLikes);
          throw;
        }
      }(explore, post, wasLiked, wasLikes),
      changed);
}

// Unlike a like, nothing is altered ahead of the answer. The toast follows the state the server
// call returned, not the one the post had at the tap.
QCoro::Task<> repostNow(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                        PostChanged changed)
{
  if (!postSignedIn(scope) || !post)
    co_return;
  const PostAsker ask(scope, context);
  ExploreApi& explore = scope.read(exploreApiProvider);
  co_await runPostAction(
      scope, context,
      [](ExploreApi& explore, QSharedPointer<Post> post, PostAsker ask) -> QCoro::Task<> {
        const bool on = co_await explore.repost(post);
        if (ask.live())
          ask.toast(on ? ask.s().t(u"Reposted to your profile"_s, u"در پروفایل شما بازنشر شد"_s)
                       : ask.s().t(u"Repost removed from your profile"_s,
                                   u"بازنشر از پروفایل شما برداشته شد"_s));
      }(explore, post, ask),
      changed);
}

// Asks between repost and quote first. The session is not checked here, since repostNow does so
// itself; a closed sheet matches neither id and nothing happens.
QCoro::Task<> repostPost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                         PostChanged changed)
{
  if (!post)
    co_return;
  const PostAsker ask(scope, context);
  const S& s = ask.s();
  QList<ActionOption> choices;
  ActionOption repost;
  repost.id = u"repost"_s;
  repost.label =
      post->reposted() ? s.t(u"Undo repost"_s, u"لغو بازنشر"_s) : s.t(u"Repost"_s, u"بازنشر"_s);
  repost.icon = u"repeat"_s;
  ActionOption quote;
  quote.id = u"quote"_s;
  quote.label = s.t(u"Quote"_s, u"نقل‌قول"_s);
  quote.icon = u"format_quote"_s;
  choices << repost << quote;
  const QString chosen = co_await askPostActions(scope, choices);
  if (!ask.live())
    co_return;
  if (chosen == u"repost"_s)
    co_await repostNow(*ask.scope, context, post, changed);
  else if (chosen == u"quote"_s)
    co_await openComposer(*ask.scope, context, post);
}

// A toggle like repostNow: the returned flag tells whether the post is now kept or was removed.
// The toast is skipped when the view has gone, but the request still completes.
QCoro::Task<> savePost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                       PostChanged changed)
{
  if (!postSignedIn(scope) || !post)
    co_return;
  const PostAsker ask(scope, context);
  ExploreApi& explore = scope.read(exploreApiProvider);
  co_await runPostAction(
      scope, context,
      [](ExploreApi& explore, QSharedPointer<Post> post, PostAsker ask) -> QCoro::Task<> {
        const bool on = co_await explore.save(post);
        if (ask.live())
          ask.toast(
              on ? ask.s().t(u"Kept in Saved Messages"_s,
                             u"در پیام‌های ذخیره‌شده نگه داشته شد"_s)
                 : ask.s().t(u"Removed from Saved Messages"_s,
                             u"از پیام‌های ذخیره‌شده برداشته شد"_s));
      }(explore, post, ask),
      changed);
}

QCoro::Task<> sharePost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post)
{
  Q_UNUSED(context);
  if (!post)
    co_return;
  QList<qint64> seqs;
  seqs << post->seq();
  co_await showForwardSheet(scope, post->roomId(), std::move(seqs));
}

QCoro::Task<> commentPost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                          PostChanged changed, CommentOptions options)
{
  if (!post)
    co_return;
  const PostAsker ask(scope, context);
  if (post->isGroup()) {
    // A group's posts have no thread: the chat opens at the message.
    ask.go(postChatPath(*post));
    co_return;
  }
  // Closed comments stop the tap only when there is nothing to see: with 3 comments already
  // written, or with a caption to show, the sheet still opens.
  if (!post->commentsEnabled() && !options.caption && post->comments() == 0) {
    ask.toast(
        ask.s().t(u"Comments are off for this channel"_s, u"نظر دادن در این کانال بسته است"_s));
    co_return;
  }
  ShowCommentsOptions sheet;
  sheet.write = options.write;
  sheet.full = options.full;
  sheet.barrierColor = options.barrierColor;
  if (options.caption)
    sheet.caption = post;
  const std::optional<qint64> count =
      co_await showComments(scope, post->roomId(), post->seq(), post->comments(), sheet);
  // The post is shared by every list that shows it; the caller redraws while it is there.
  if (!count || *count == post->comments())
    co_return;
  post->setComments(*count);
  if (changed && ask.live())
    changed();
}

// Starts from the web-app link and replaces it when a signed-in user's lookup finds a public one.
// Signed out, no request is made. If the view goes during the lookup, the clipboard is left as it
// was.
QCoro::Task<> copyPostLink(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post)
{
  if (!post)
    co_return;
  const PostAsker ask(scope, context);
  QString link = webAppLink(scope.read(routeFactsProvider).postPath(post->roomId(), post->seq()));
  if (postSignedIn(scope)) {
    try {
      const PostPublicLink found =
          co_await scope.read(exploreApiProvider).publicLink(post->roomId(), post->seq());
      // Both come from outside: each stays one segment of the address.
      link = siteLink(u"/"_s + pathSegment(found.name) + u"/post/"_s + pathSegment(found.code));
    } catch (const std::exception&) {
      // No public link: the web-app link stands.
    }
  }
  if (!ask.live())
    co_return;
  postToClipboard(link);
  ask.toast(ask.s().t(u"Link copied"_s, u"لینک کپی شد"_s));
}

// A homeId below 1 counts as no home: the author's page is used then, or the post's room when no
// author is named.
QString postHome(Scope& scope, const Post& post)
{
  const RouteFacts& facts = scope.read(routeFactsProvider);
  if (post.homeId() < 1) {
    if (const std::optional<qint64> author = post.authorId())
      return facts.userPath(*author);
    return facts.roomPath(post.roomId());
  }
  return facts.roomPath(post.homeId());
}

// Waits for the server before touching the post, so a failure needs no undo, only the toast.
QCoro::Task<> togglePostPin(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post)
{
  if (!postSignedIn(scope) || !post)
    co_return;
  const PostAsker ask(scope, context);
  const bool pin = !post->pinned();
  try {
    co_await scope.read(messagesApiProvider).setPinned(post->roomId(), post->seq(), pin);
  } catch (const std::exception&) {
    ask.somethingWrong();
    co_return;
  }
  // The pin time is this device's clock, written as ISO text with milliseconds; JSON null marks
  // the post as not pinned.
  post->setPinnedAt(pin ? QJsonValue(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                        : QJsonValue(QJsonValue::Null));
  // Only the scope has to be alive here, not the view: other listeners should hear of the change
  // even when the menu's view has closed.
  if (!ask.scope || !ask.scope->isLive())
    co_return;
  ask.scope->read(exploreChangesProvider).fire();
  if (pin)
    ask.toast(ask.s().t(u"Pinned to your profile"_s, u"به بالای پروفایل شما سنجاق شد"_s));
}

QCoro::Task<> toggleReplyHidden(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                                PostChanged changed, PostGoneCallback gone)
{
  if (!postSignedIn(scope) || !post || !post->replyTo())
    co_return;
  const PostAsker ask(scope, context);
  const bool hide = !post->replyTo()->hidden;
  // Only hiding asks first; showing a reply again goes straight to the request.
  if (hide) {
    const S& s = ask.s();
    const bool yes = co_await askPostConfirm(
        scope,
        s.t(u"This reply and the replies under it will no longer be shown to anyone under this "
            u"post. Hide it?"_s,
            u"این پاسخ و پاسخ‌هایی که زیر آن "
            u"نوشته شده‌اند، دیگر زیر این پست "
            u"به هیچ‌کس نشان داده نمی‌شوند. "
            u"این پاسخ پنهان شود؟"_s),
        s.t(u"Hide reply"_s, u"پنهان کردن پاسخ"_s));
    if (!yes || !ask.live())
      co_return;
  }
  // A copy, because the post is shared and its reply record could change while the request waits.
  const ReplyTo reply = *post->replyTo();
  try {
    co_await ask.scope->read(exploreApiProvider).hideReply(reply.rootRoom, reply.id, hide);
  } catch (const std::exception&) {
    ask.somethingWrong();
    co_return;
  }
  // Written before the liveness check, so other holders of the shared post see the new state even
  // if this view has closed.
  post->setReplyHidden(hide);
  if (!ask.live())
    co_return;
  // `gone` comes before `changed` and runs only for hiding; a reply shown again just needs the
  // redraw.
  if (hide && gone)
    gone(PostGone::Hidden);
  if (changed)
    changed();
  ask.toast(hide ? ask.s().t(u"Reply hidden"_s, u"پاسخ پنهان شد"_s)
                 : ask.s().t(u"The reply is shown again"_s,
                             u"پاسخ دوباره نمایش داده می‌شود"_s));
}

// Always asks first, then removes the reply by its root room and id. A failed request leaves the
// post alone and calls no callback.
QCoro::Task<> deleteReply(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                          PostGoneCallback gone)
{
  if (!postSignedIn(scope) || !post || !post->replyTo())
    co_return;
  const PostAsker ask(scope, context);
  const S& s = ask.s();
  const bool yes = co_await askPostConfirm(
      scope,
      s.t(u"This reply is deleted for good. Delete it?"_s,
          u"این پاسخ برای همیشه حذف می‌شود. حذف شود؟"_s),
      s.t(u"Delete"_s, u"حذف"_s));
  if (!yes || !ask.live())
    co_return;
  const ReplyTo reply = *post->replyTo();
  try {
    co_await ask.scope->read(commentsApiProvider).remove(reply.rootRoom, reply.id);
  } catch (const std::exception&) {
    ask.somethingWrong();
    co_return;
  }
  if (!ask.scope || !ask.scope->isLive())
    co_return;
  // Fired as long as the scope lives, while `gone` below also needs the view that asked.
  ask.scope->read(exploreChangesProvider).fire();
  if (ask.live() && gone)
    gone(PostGone::Deleted);
}

QCoro::Task<> reportPost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                         PostChanged changed)
{
  if (!postSignedIn(scope) || !post || !post->authorId())
    co_return;
  const PostAsker ask(scope, context);
  const S& s = ask.s();
  const QString title = post->replyTo() ? s.t(u"Report reply"_s, u"گزارش پاسخ"_s)
                                        : s.t(u"Report post"_s, u"گزارش پست"_s);
  QVariantMap properties;
  properties.insert(u"title"_s, title);
  // Passed as double, the number type of QML's JavaScript, which holds whole numbers exactly up to
  // 2^53.
  properties.insert(u"userId"_s, double(*post->authorId()));
  properties.insert(u"roomId"_s, double(post->roomId()));
  properties.insert(u"seq"_s, double(post->seq()));
  QVariantMap options;
  options.insert(u"maxWidth"_s, 560);
  const QVariant result = co_await postRouteAnswer(scope, NavRoute::Kind::Sheet,
                                                   u"qrc:/Quorel/Features/Report/ReportSheet.qml"_s,
                                                   std::move(properties), std::move(options));
  // Anything but a plain true from the sheet, including closing it, leaves the post unmarked and
  // shows no toast.
  if (result.typeId() != QMetaType::Bool || !result.toBool() || !ask.live())
    co_return;
  ask.toast(ask.s().t(
      u"Your report was sent. The admins will look at it."_s,
      u"گزارش شما ثبت شد و مدیران آن را بررسی می‌کنند."_s));
  post->setReported(true);
  if (changed)
    changed();
}

QCoro::Task<> showPostMenu(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                           PostChanged changed, PostGoneCallback gone, QList<ActionOption> extra,
                           bool inList)
{
  if (!post)
    co_return;
  const PostAsker ask(scope, context);
  // Built even when signed out, with no viewer id; the operations that need a session return early
  // by themselves.
  const QList<ActionOption> own =
      postMenuEntries(postMenuFacts(*post, postViewer(scope), inList), ask.s());
  QList<ActionOption> entries = extra;
  entries << own;
  const QString chosen = co_await askPostActions(scope, entries);
  if (chosen.isEmpty() || !ask.live())
    co_return;
  const int at = indexOfKey(entries, chosen);
  if (at < 0)
    co_return;
  // The caller's entries come first in the joined list, so the index tells whose entry it is: with
  // 2 extras, 0 and 1 run their own onTap, and 2 is the first entry of postMenuEntries.
  if (at < extra.size()) {
    if (extra[at].onTap)
      extra[at].onTap();
    co_return;
  }
  Scope& live = *ask.scope;
  // These strings must match the ids given in postMenuEntries; an id without a branch here would
  // close the menu and do nothing.
  if (chosen == u"open-reply"_s) {
    // Stored before the route changes, so the post is already in place when the new page is built.
    live.read(explorePostsProvider).put(post);
    ask.go(live.read(routeFactsProvider).postPath(post->roomId(), post->seq()));
  } else if (chosen == u"repost"_s) {
    co_await repostNow(live, context, post, changed);
  } else if (chosen == u"quote"_s) {
    co_await openComposer(live, context, post);
  } else if (chosen == u"save"_s) {
    co_await savePost(live, context, post, changed);
  } else if (chosen == u"forward"_s) {
    co_await sharePost(live, context, post);
  } else if (chosen == u"pin"_s) {
    co_await togglePostPin(live, context, post);
  } else if (chosen == u"open-home"_s) {
    ask.go(postHome(live, *post));
  } else if (chosen == u"open-chat"_s) {
    ask.go(postChatPath(*post));
  } else if (chosen == u"copy-link"_s) {
    co_await copyPostLink(live, context, post);
  } else if (chosen == u"copy-text"_s) {
    postToClipboard(post->body());
    ask.toast(ask.s().t(u"Copied to clipboard"_s, u"کپی شد"_s));
  } else if (chosen == u"hide"_s) {
    co_await toggleReplyHidden(live, context, post, changed, gone);
  } else if (chosen == u"report"_s) {
    co_await reportPost(live, context, post, changed);
  } else if (chosen == u"delete"_s) {
    co_await deleteReply(live, context, post, gone);
  }
}

} // namespace quorel
