/*
 * Turns one post into the values, pills and actions that a full-screen explore page binds to. The
 * getters cache nothing: they derive their values from the current post on each read, so passing
 * on the post's change signal is enough to refresh the page. The cover's mime decides the kind,
 * and the getters for media, caption and attachments test that kind first. Taps go through press
 * or openComments to the shared post operations, which report back to the viewer's feed through a
 * callback. Language, server address and navigation need attach to have run; before it they fall
 * back to English, empty strings or no action.
 */
#include "features/explore/qml/explore_post_page_model.h"

#include "base/log.h"
#include "chat/api/post_records.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_pager.h"
#include "features/explore/explore_tiles.h"
#include "features/explore/qml/explore_viewer_model.h"
#include "features/feed/post_ops.h"
#include "features/feed/show_comments.h"
#include "kit/router.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "media/images/image_address.h"
#include "text/message_markup.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// A field that is missing or is not a JSON string counts as "", the same as having no cover, so
// callers need only one test for emptiness.
QString explorePageCoverText(const std::optional<QJsonObject>& cover, QLatin1StringView name)
{
  if (!cover)
    return {};
  const QJsonValue value = cover->value(name);
  return value.isString() ? value.toString() : QString();
}

QString explorePageMime(const Post& post)
{
  return explorePageCoverText(post.cover(), "mime"_L1);
}

/// `colour` mixed 35 % towards black.
QColor explorePageDarkened(const QColor& colour)
{
  // Scaling each channel by 0.65 is the mix towards black: a red of 200 becomes 130. Alpha is
  // carried over unchanged.
  return QColor::fromRgbF(colour.redF() * 0.65f, colour.greenF() * 0.65f, colour.blueF() * 0.65f,
                          colour.alphaF());
}

QVariantMap explorePagePill(const QString& key, const QString& icon, const QString& tooltip,
                            std::optional<qint64> count, QRgb colour, bool fa)
{
  return {{u"key"_s, key},
          {u"icon"_s, icon},
          {u"tooltip"_s, tooltip},
          {u"countText"_s, count && *count >= 1 ? compactCount(*count, fa) : QString()},
          {u"colour"_s, QColor::fromRgba(colour)}};
}

/// The comments of a viewer's page, with the window's flag set while their sheet is open.
QCoro::Task<> exploreOpenComments(Scope& scope, QPointer<QObject> context,
                                  QSharedPointer<Post> post, QPointer<ExploreNotifier> feed,
                                  QPointer<CommentsSheetFull> full, bool caption)
{
  // The feed is held weakly because the viewer can be destroyed while the coroutine waits on the
  // sheet.
  const PostChanged changed = [feed] {
    if (feed)
      feed->changed();
  };
  if (post->isGroup()) {
    // A group's post has no thread: its chat opens at the message.
    co_await commentPost(scope, context, post, changed);
    co_return;
  }
  // Held weakly across the co_await below and tested again before the flag is cleared, as the
  // flag's owner may go first.
  const QPointer<ExploreCommentsOpen> open(&scope.read(exploreCommentsOpenProvider));
  // With comments off and a count of 0 the flag stays down, unless a caption was asked for. A post
  // with comments off but 3 existing ones still raises it.
  if (caption || post->commentsEnabled() || post->comments() > 0)
    open->set(true);
  try {
    // The barrier stays clear: the shrunk viewer shows above the sheet. The sheet tells the
    // viewer while it stands at full height. The options are a named value: a braced temporary
    // holding a QPointer inside a co_await is destroyed twice by this compiler.
    const CommentOptions options{
        .caption = caption, .write = false, .full = full, .barrierColor = Qt::transparent};
    co_await commentPost(scope, context, post, changed, options);
  } catch (const std::exception& error) {
    // Nothing above the page would take the failure: it ends here, logged.
    logFailure(u"explore comments: "_s, QString::fromUtf8(error.what()));
  }
  // Reached after a normal close and after a caught exception alike. Returning from the catch
  // instead would leave the flag set with no sheet open.
  if (open)
    open->set(false);
}

} // namespace

ExplorePostPageModel::ExplorePostPageModel(QObject* parent)
    : ScreenModel(parent)
{}

ExplorePostPageModel::~ExplorePostPageModel() = default;

void ExplorePostPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The flag comes from the scope and is not owned here, so pages of the same scope see one value.
  // Its signal is passed on to make QML read commentsOpen again.
  commentsOpen_ = &scope.read(exploreCommentsOpenProvider);
  connect(commentsOpen_, &ExploreCommentsOpen::changed, this, &ScreenModel::changed);
  // Anything read before the scope arrived was built without a language or a server address, so
  // the bindings are read once more.
  emit changed();
}

QVariant ExplorePostPageModel::post() const
{
  return QVariant::fromValue(post_);
}

void ExplorePostPageModel::setPost(const QVariant& post)
{
  // A variant that holds no shared Post converts to a null pointer, which clears the page.
  setPost(post.value<QSharedPointer<Post>>());
}

void ExplorePostPageModel::setPost(QSharedPointer<Post> post)
{
  // Compares the pointers, not the contents: setting the same object again emits nothing.
  if (post == post_)
    return;
  // Other owners may keep the old post alive. Without this disconnect its later changes would go
  // on refreshing a page that shows another post.
  if (post_)
    disconnect(post_.get(), nullptr, this, nullptr);
  post_ = std::move(post);
  if (post_)
    connect(post_.get(), &Post::changed, this, &ScreenModel::changed);
  // Both signals are needed: postChanged is the notify signal of the post property, changed that
  // of the values derived from it.
  emit postChanged();
  emit changed();
}

void ExplorePostPageModel::setViewer(ExploreViewerModel* viewer)
{
  if (viewer == viewer_)
    return;
  viewer_ = viewer;
  emit postChanged();
}

ExploreNotifier* ExplorePostPageModel::feed() const
{
  // Without a viewer there is no feed: follow() then does nothing, while a like or repost still
  // runs and its callback simply reaches nobody.
  return viewer_ ? viewer_->notifier() : nullptr;
}

QString ExplorePostPageModel::absolute(const QString& link) const
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  if (link.isEmpty() || !account || !account->get())
    return {};
  return account->get()->absolute(link);
}

bool ExplorePostPageModel::fa() const
{
  const Language* language = scope_.read(languageProvider);
  return language && language->isFa();
}

QString ExplorePostPageModel::kind() const
{
  if (!post_)
    return u"text"_s;
  // Matched by prefix: "video/mp4" gives "video" and "image/png" gives "picture", while
  // "audio/ogg", an empty mime or no cover at all ends as "text".
  const QString mime = explorePageMime(*post_);
  if (mime.startsWith(u"video/"_s))
    return u"video"_s;
  if (mime.startsWith(u"image/"_s))
    return u"picture"_s;
  return u"text"_s;
}

QString ExplorePostPageModel::address() const
{
  if (!post_ || kind() == u"text"_s)
    return {};
  return absolute(explorePageCoverText(post_->cover(), "url"_L1));
}

QString ExplorePostPageModel::preview() const
{
  if (!post_ || kind() == u"text"_s)
    return {};
  return explorePageCoverText(post_->cover(), "preview"_L1);
}

QString ExplorePostPageModel::poster() const
{
  if (!post_ || kind() != u"video"_s)
    return {};
  // The cover holds a value here, because kind() answers "video" only when a mime was read from
  // it.
  const std::optional<QJsonObject> cover = post_->cover();
  const QString link = address();
  // Compared with a JSON true, so a missing field, the number 1 or the string "true" gives no
  // poster.
  if (link.isEmpty() || cover->value("cover"_L1) != QJsonValue(true))
    return {};
  return sizedFileUrl(link, u"l"_s);
}

QString ExplorePostPageModel::videoKey() const
{
  if (!post_ || kind() != u"video"_s)
    return {};
  // A numeric id is printed as an integer and a string id is taken as it is: post key "k" with
  // cover id 7 gives "explore-video-k-7".
  const QJsonValue id = post_->cover()->value("id"_L1);
  return u"explore-video-"_s + post_->key() + u'-' +
         (id.isDouble() ? QString::number(id.toInteger()) : id.toString());
}

QColor ExplorePostPageModel::tintFirst() const
{
  return post_ ? explorePageDarkened(exploreTintOf(*post_).first) : QColor();
}

QColor ExplorePostPageModel::tintSecond() const
{
  return post_ ? explorePageDarkened(exploreTintOf(*post_).second) : QColor();
}

QVariantList ExplorePostPageModel::attachments() const
{
  QVariantList out;
  if (!post_ || kind() != u"text"_s)
    return out;
  for (const QJsonObject& attachment : post_->attachments())
    out.append(attachment.toVariantMap());
  return out;
}

QString ExplorePostPageModel::body() const
{
  return post_ ? post_->body() : QString();
}

int ExplorePostPageModel::bodySize() const
{
  // attachments() is also empty on video and picture pages, so they report 20 as well.
  return attachments().isEmpty() ? 20 : 16;
}

QString ExplorePostPageModel::roomName() const
{
  return post_ ? post_->roomName() : QString();
}

qint64 ExplorePostPageModel::roomId() const
{
  return post_ ? post_->roomId() : 0;
}

qint64 ExplorePostPageModel::seq() const
{
  return post_ ? post_->seq() : 0;
}

QString ExplorePostPageModel::avatarUrl() const
{
  return post_ ? absolute(post_->avatarUrl()) : QString();
}

QString ExplorePostPageModel::verified() const
{
  return post_ ? post_->verified() : QString();
}

QString ExplorePostPageModel::subLine() const
{
  if (!post_)
    return {};
  if (post_->isCommunity())
    return post_->authorName();
  // The test keeps a lone "@" from showing for a room without a handle.
  return post_->roomUsername().isEmpty() ? QString() : u"@"_s + post_->roomUsername();
}

QString ExplorePostPageModel::followText() const
{
  // follow() uses this text as its own condition too, so whatever hides the button also blocks the
  // action.
  if (!post_ || post_->following() || post_->homeId() <= 0)
    return {};
  if (post_->isCommunity())
    return fa() ? u"پیوستن"_s : u"Join"_s;
  return fa() ? u"دنبال کردن"_s : u"Follow"_s;
}

QString ExplorePostPageModel::caption() const
{
  if (!post_ || kind() == u"text"_s)
    return {};
  // Markup goes first, then line feeds become spaces, so "a\nb" reads "a b". Trimming comes last
  // to drop the spaces that leading or trailing line feeds have turned into.
  QString plain = text::plainText(post_->body());
  plain.replace(u'\n', u' ');
  return plain.trimmed();
}

bool ExplorePostPageModel::captionRightToLeft() const
{
  // Taken from the caption and not from the raw body, so the direction follows the text that is
  // shown.
  return text::directionOf(caption()) == Qt::RightToLeft;
}

QVariantList ExplorePostPageModel::pills() const
{
  QVariantList out;
  if (!post_)
    return out;
  const bool persian = fa();
  const auto t = [persian](const QString& en, const QString& faText) {
    return persian ? faText : en;
  };
  // The top byte is the alpha that explorePagePill keeps through fromRgba, so a colour here must
  // begin with 0xFF to be opaque.
  constexpr QRgb white = 0xFFFFFFFF;
  out << explorePagePill(u"explore-comments"_s, u"chat_bubble_outline"_s,
                         t(u"Comments"_s, u"نظرها"_s), post_->comments(), white, persian);
  // A post that stays() gets the comments and like pills only, two instead of five. press()
  // refuses the same three keys, and the two lists must be kept in step.
  if (!post_->stays())
    out << explorePagePill(u"explore-repost"_s, u"repeat"_s, t(u"Repost"_s, u"بازنشر"_s),
                           post_->reposts(), post_->reposted() ? 0xFF00BA7C : white, persian);
  out << explorePagePill(u"explore-like"_s, post_->liked() ? u"favorite"_s : u"favorite_border"_s,
                         t(u"Like"_s, u"پسندیدن"_s), post_->likes(),
                         post_->liked() ? 0xFFF91880 : white, persian);
  if (!post_->stays()) {
    out << explorePagePill(u"explore-save"_s, post_->saved() ? u"bookmark"_s : u"bookmark_border"_s,
                           t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s),
                           std::nullopt, white, persian);
    out << explorePagePill(u"explore-forward"_s, u"ios_share"_s, t(u"Forward"_s, u"بازارسال"_s),
                           std::nullopt, white, persian);
  }
  return out;
}

bool ExplorePostPageModel::commentsOpen() const
{
  return commentsOpen_ && commentsOpen_->value();
}

void ExplorePostPageModel::press(const QString& key)
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  // Repeats the rule of pills(), because QML can call press with any key, shown or not.
  if (post_->stays() &&
      (key == u"explore-repost"_s || key == u"explore-save"_s || key == u"explore-forward"_s))
    return;
  const QPointer<QObject> context(this);
  // The operations below are started without being awaited and may end after the viewer is gone,
  // so the callback tests this weak pointer when it runs.
  const QPointer<ExploreNotifier> source(feed());
  const PostChanged changed = [source] {
    if (source)
      source->changed();
  };
  if (key == u"explore-comments"_s)
    openComments(false);
  else if (key == u"explore-repost"_s)
    (void)repostPost(*scope, context, post_, changed);
  else if (key == u"explore-like"_s)
    (void)likePost(*scope, context, post_, changed);
  else if (key == u"explore-save"_s)
    (void)savePost(*scope, context, post_, changed);
  else if (key == u"explore-forward"_s)
    (void)sharePost(*scope, context, post_);
}

void ExplorePostPageModel::doubleTap()
{
  // This test is what makes the double tap one-way: an already liked post never reaches likePost
  // from here.
  if (post_ && !post_->liked())
    press(u"explore-like"_s);
}

void ExplorePostPageModel::follow()
{
  ExploreNotifier* source = feed();
  if (source && post_ && !followText().isEmpty())
    (void)source->follow(post_);
}

void ExplorePostPageModel::openHome()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  appGo(*scope, postHome(*scope, *post_));
}

void ExplorePostPageModel::openComments(bool caption)
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  // Stays null without a viewer. The coroutine also gets its own shared reference to the post, so
  // the sheet keeps its post even if the page is given another one meanwhile.
  QPointer<CommentsSheetFull> full;
  if (viewer_)
    full = viewer_->commentsSheet();
  (void)exploreOpenComments(*scope, QPointer<QObject>(this), post_, feed(), full, caption);
}

} // namespace quorel
