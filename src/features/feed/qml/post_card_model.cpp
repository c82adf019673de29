/*
 * Turns a shared post into the maps a card draws, built anew on each read, and turns its taps into
 * navigation through the window's scope. The post's own changed signal is passed on, so an edit
 * anywhere refreshes the card. The media list and openMedia both filter with postMedia, which lets
 * a cell's index name the same attachment in both. The mention lookup and the media viewer run as
 * coroutines that go on after the tap returns, so they hold the model by a guarded pointer.
 */
#include "features/feed/qml/post_card_model.h"

#include "chat/api/links_api.h"
#include "chat/api/post_records.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_posts.h"
#include "features/explore/explore_video.h"
#include "features/feed/post_card.h"
#include "features/feed/post_ops.h"
#include "features/feed/post_seen_reports.h"
#include "features/media/media_viewer.h"
#include "features/places/place.h"
#include "features/roominfo/info_actions.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/json_read.h"
#include "shell/route_facts.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The viewer's items of a post's pictures and videos: each its attachment and address.
QList<MediaItem> cardViewerItems(const QList<QJsonObject>& kept,
                                 const std::function<QString(const QString&)>& absolute)
{
  QList<MediaItem> items;
  for (const QJsonObject& a : kept) {
    const QJsonValue url = a.value("url"_L1);
    // An attachment without a usable url still gets an item, with an empty address, so item
    // positions match those of `kept`.
    MediaItem item;
    item.attachment = a.toVariantMap();
    item.url = url.isString() && !url.toString().isEmpty() ? absolute(url.toString()) : QString();
    item.roomId = 0;
    items << item;
  }
  return items;
}

/// Looks `name` up; a person (not a bot) with a positive id opens their profile, anything else
/// goes back to the view.
QCoro::Task<> cardMention(QPointer<Scope> scope, QPointer<PostCardModel> model, QString name)
{
  std::optional<QJsonObject> found;
  // Without a repository the lookup is skipped and the name goes straight back to the view as
  // unresolved.
  if (scope->read(repositoryProvider).get()) {
    auto lookup = scope->read(linksApiProvider).resolveName(name, model.data());
    found = co_await std::move(lookup);
  }
  // The card or its window may have gone while the name was looked up.
  if (!model || !scope || !scope->isLive())
    co_return;
  if (found && found->value("type"_L1) == QJsonValue(u"user"_s)) {
    const QJsonObject user = found->value("user"_L1).toObject();
    const std::optional<qint64> id = json::exactInteger(user.value("id"_L1));
    if (user.value("is_bot"_L1) != QJsonValue(true) && id && *id > 0) {
      openPersonProfile(*scope, *id);
      co_return;
    }
  }
  emit model->mentionUnresolved(name);
}

// The item and the gallery are taken by value because openMedia drops the task and returns while
// the viewer is still open; the coroutine's frame keeps them alive. The model may be gone by the
// time the viewer ends, hence the check before the signal.
QCoro::Task<> cardOpenMedia(Scope& scope, QPointer<PostCardModel> model, MediaItem item,
                            QList<MediaItem> gallery)
{
  // The options are a named value: GCC 12 destroys a braced temporary of a co_await expression
  // twice, which freed the gallery's list while the viewer still held it.
  MediaViewerOptions options{.gallery = std::move(gallery)};
  co_await openMediaViewer(scope, model.data(), std::move(item), std::move(options));
  if (model)
    emit model->edited();
}

} // namespace

PostCardModel::PostCardModel(QObject* parent)
    : ScreenModel(parent)
{}

PostCardModel::~PostCardModel() = default;

void PostCardModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
  emit changed();
}

QVariant PostCardModel::post() const
{
  return post_ ? QVariant::fromValue(post_) : QVariant();
}

void PostCardModel::setPost(const QVariant& post)
{
  setPost(post.value<QSharedPointer<Post>>());
}

void PostCardModel::setPost(QSharedPointer<Post> post)
{
  if (post == post_)
    return;
  // Other holders can keep the old post alive, and without this its changes would go on refreshing
  // a card that shows another post.
  if (post_)
    disconnect(post_.get(), nullptr, this, nullptr);
  post_ = std::move(post);
  // A card reused for another post reports that one too. Setting the same pointer returns above
  // and keeps the flag.
  seen_ = false;
  if (post_)
    connect(post_.get(), &Post::changed, this, &ScreenModel::changed);
  emit postChanged();
  emit changed();
}

void PostCardModel::setReposterName(const QString& name)
{
  if (name == reposterName_)
    return;
  reposterName_ = name;
  // Two signals, because the input property notifies with postChanged while the lines drawn from
  // it notify with changed.
  emit postChanged();
  emit changed();
}

void PostCardModel::setPinned(bool pinned)
{
  if (pinned == pinned_)
    return;
  pinned_ = pinned;
  emit postChanged();
  emit changed();
}

QString PostCardModel::absolute(const QString& link) const
{
  // Two things can be missing: the account holder, and the repository inside it. In either case
  // the link is returned as it came.
  const AccountRepository* accounts = scope_.read(repositoryProvider);
  const ChatRepository* repo = accounts ? accounts->get() : nullptr;
  return repo ? repo->absolute(link) : link;
}

QVariantList PostCardModel::above() const
{
  const Language* language = scope_.read(languageProvider);
  if (!post_ || !language)
    return {};
  const S& s = language->s();
  QVariantList out;
  // The order is fixed: a post both pinned and reposted shows the pin line first.
  if (pinned_)
    out << QVariantMap{{u"icon"_s, u"push_pin"_s},
                       {u"text"_s, s.t(u"Pinned"_s, u"سنجاق‌شده"_s)}};
  if (!reposterName_.isEmpty())
    out << QVariantMap{{u"icon"_s, u"repeat"_s},
                       {u"text"_s, reposterName_ + s.t(u" reposted"_s, u" بازنشر کرد"_s)}};
  return out;
}

QVariantMap PostCardModel::roomAvatar() const
{
  if (!post_)
    return {};
  // An empty link skips absolute and stays empty, so the view can tell that there is no picture.
  return {{u"name"_s, post_->roomName()},
          {u"imageUrl"_s, post_->avatarUrl().isEmpty() ? QString() : absolute(post_->avatarUrl())}};
}

QVariantMap PostCardModel::replyLine() const
{
  const Language* language = scope_.read(languageProvider);
  if (!post_ || !language)
    return {};
  const std::optional<ReplyLineParts> line = replyLineParts(*post_, language->s());
  if (!line)
    return {};
  return {{u"text"_s, line->text}, {u"tappable"_s, line->tappable}};
}

QString PostCardModel::body() const
{
  return post_ ? post_->body() : QString();
}

QVariantMap PostCardModel::extras() const
{
  if (!post_)
    return {};
  const PostExtrasParts parts = postExtrasParts(*post_);
  QVariant place;
  // p is read without a check, so postExtrasParts may set `place` only for a meta that
  // Place::fromMeta can read.
  if (parts.place) {
    const std::optional<Place> p = Place::fromMeta(post_->meta());
    place = QVariantMap{{u"lat"_s, p->lat}, {u"lng"_s, p->lng}};
  }
  return {{u"media"_s, parts.media},
          {u"poll"_s, parts.poll ? double(*parts.poll) : 0.0},
          {u"place"_s, place},
          {u"quote"_s, parts.quote ? QVariant(parts.quote->toVariantMap()) : QVariant()}};
}

QVariantList PostCardModel::media() const
{
  if (!post_)
    return {};
  const QList<QJsonObject> kept = postMedia(post_->attachments());
  // The lambda hides the method of the same name, so its body has to go through this->.
  const auto absolute = [this](const QString& link) { return this->absolute(link); };
  QVariantList out;
  for (const QJsonObject& a : kept) {
    // Each cell is told how many there are, and the ratio whether it stands alone: one picture
    // passes true, each of two passes false.
    const MediaCell cell = mediaCell(a, kept.size(), absolute);
    out << QVariantMap{
        {u"video"_s, cell.video},           {u"picture"_s, cell.picture},
        {u"sizeLetter"_s, cell.sizeLetter}, {u"preview"_s, cell.preview},
        {u"playBadge"_s, cell.playBadge},   {u"ratio"_s, mediaRatio(a, kept.size() == 1)}};
  }
  return out;
}

bool PostCardModel::held() const
{
  return post_ && post_->held();
}

bool PostCardModel::reported() const
{
  return post_ && post_->reported();
}

QString PostCardModel::foldText() const
{
  const Language* language = scope_.read(languageProvider);
  if (!post_ || !language)
    return {};
  return heldFoldText(*post_, language->s());
}

void PostCardModel::openPost()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  // The post is stored before navigating, so the page can find it as soon as it opens.
  scope->read(explorePostsProvider).put(post_);
  scope->read(routerProvider)
      .go(scope->read(routeFactsProvider).postPath(post_->roomId(), post_->seq()));
}

void PostCardModel::openPostHome()
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  scope->read(routerProvider).go(postHome(*scope, *post_));
}

void PostCardModel::openReplied()
{
  Scope* scope = scope_.get();
  // The checks run left to right: replyTo is tested before it is dereferenced here and below.
  if (!scope || !post_ || !post_->replyTo() || post_->replyTo()->deleted)
    return;
  const ReplyTo& reply = *post_->replyTo();
  scope->read(routerProvider).go(scope->read(routeFactsProvider).postPath(reply.roomId, reply.seq));
}

void PostCardModel::openMedia(int index)
{
  Scope* scope = scope_.get();
  if (!scope || !post_)
    return;
  const QList<QJsonObject> kept = postMedia(post_->attachments());
  // The index comes from QML and the attachments are read afresh, so it is checked against the
  // present list.
  if (index < 0 || index >= kept.size())
    return;
  // A video plays in the explore viewer, the post first and the explore feed after it.
  if (kept[index].value("mime"_L1).toString().startsWith(u"video/"_s)) {
    openPostVideo(*scope, post_, kept[index]);
    return;
  }
  // Videos stay in the gallery, which keeps the index valid: for picture, video, picture, a tap on
  // cell 2 opens items[2] in a gallery of three.
  const QList<MediaItem> items =
      cardViewerItems(kept, [this](const QString& link) { return absolute(link); });
  (void)cardOpenMedia(*scope, this, items[index], items);
}

void PostCardModel::mention(const QString& name)
{
  Scope* scope = scope_.get();
  if (!scope || name.isEmpty())
    return;
  (void)cardMention(QPointer<Scope>(scope), this, name);
}

void PostCardModel::seen()
{
  Scope* scope = scope_.get();
  // A call without a scope or a post returns before the flag is set, so a later call can still
  // report the post.
  if (!scope || !post_ || seen_)
    return;
  seen_ = true;
  scope->read(postSeenReportsProvider).seen(*post_);
}

} // namespace quorel
