#pragma once

// What a user does with a post: like it, repost or quote it, keep it in Saved Messages,
// forward it, open its comments, copy its link, and the post menu behind "More" with its pin,
// hide, report and delete.
//
//   co_await likePost(scope, QPointer(card), post, [card] { card->rebuild(); });
//   co_await showPostMenu(scope, QPointer(card), post, changed, gone);   // the sheet, then the
//   work const QString home = postHome(scope, *post);                          // "/room/12",
//   "/user/4"
//
// The post is shared with every view that shows it and written in place; `changed` tells the
// view that asked to draw it again, `gone` that the post leaves its list (PostGone). Toasts,
// navigation and the change callback after an answer happen only while `context` (the item
// that asked) is still there; without one (a test, the window itself) while the window lives.
// Server actions share one error handling (runPostAction): a refusal by the server shows
// "Something went wrong", "no_channel" leads to making the user's personal channel instead.
// Nothing guards against repeated taps: each tap sends its own request and the last answer
// wins.

#include "base/scope.h"
#include "kit/action_option.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace quorel {

class CommentsSheetFull;
class Post;

/// Why a post leaves the list that shows it.
enum class PostGone
{
  /// The reply was deleted: the card hides itself.
  Deleted,
  /// The reply was hidden under its post: the comments list drops it, the card stays.
  Hidden,
};

using PostChanged = std::function<void()>;
using PostGoneCallback = std::function<void(PostGone)>;

/// The error code of a refused post action: the body's "error" as text, or its "code" when
/// "error" is an object; empty otherwise.
QString postErrorCode(const QJsonValue& body);

/// Awaits `action`: on success `changed`. A refusal by the server (an HTTP failure): "no_channel"
/// runs ensureMyChannel (the action is not repeated), any other code the toast "Something went
/// wrong", then `changed`. A reply of the wrong shape is logged and `changed` runs, no toast.
/// Cancelled requests end quietly. Never throws.
QCoro::Task<> runPostAction(Scope& scope, QPointer<QObject> context, QCoro::Task<> action,
                            PostChanged changed);

/// Flips the like at once (the count by one), `changed`, then asks the server; a failure puts
/// back the state of this tap. Signed out nothing happens.
QCoro::Task<> likePost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                       PostChanged changed);
/// The two repost choices as a sheet: "Repost" / "Undo repost" (repostNow) and "Quote".
QCoro::Task<> repostPost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                         PostChanged changed);
/// Turns the repost on the server, then toasts by its answer.
QCoro::Task<> repostNow(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                        PostChanged changed);
/// Turns Saved Messages on the server, then toasts by its answer.
QCoro::Task<> savePost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                       PostChanged changed);
/// Forwards the post's message to chats picked in the forward sheet.
QCoro::Task<> sharePost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post);

struct CommentOptions
{
  /// The post shows as the sheet's caption block (comments off then still open it).
  bool caption = false;
  /// Writing is allowed (when the room's comments are on too).
  bool write = true;
  /// Kept told whether the sheet stands at full height (false once it has closed), or none.
  QPointer<CommentsSheetFull> full;
  /// The sheet's barrier colour; the theme's sheet barrier when not valid.
  QColor barrierColor;
};

/// A group post opens its chat at the message; comments off with none written toasts;
/// otherwise the comments of the post open.
QCoro::Task<> commentPost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                          PostChanged changed, CommentOptions options = {});
/// The post's public link on the clipboard ("Link copied"); the web-app link of the post when
/// the server has none.
QCoro::Task<> copyPostLink(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post);
/// The app path of the place the post belongs to: its home room, else its author's profile,
/// else its own room.
QString postHome(Scope& scope, const Post& post);

/// Pins the post to the user's profile or unpins it; the lists reload.
QCoro::Task<> togglePostPin(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post);
/// Hides a reply under its post (after a yes) or shows it again.
QCoro::Task<> toggleReplyHidden(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                                PostChanged changed, PostGoneCallback gone);
/// Deletes the user's own reply, or one the user manages (after a yes).
QCoro::Task<> deleteReply(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                          PostGoneCallback gone);
/// The report sheet for the post's author; a sent report marks the post reported.
QCoro::Task<> reportPost(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                         PostChanged changed);

/// The post menu as a bottom sheet: `extra` first, then the post's own entries; the chosen
/// entry's work runs after the sheet closed.
QCoro::Task<> showPostMenu(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> post,
                           PostChanged changed, PostGoneCallback gone,
                           QList<ActionOption> extra = {}, bool inList = false);

} // namespace quorel
