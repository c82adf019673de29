// The viewer's bottom bar and the actions on the story shown: a reply or a quick reaction to
// someone else's story (a message in the direct chat with its author), and the viewers, the
// deletion and the removal from a highlight of one's own.

#include "l10n/s.h"
#include "account/session_notifier.h"
#include "chat/api/highlights_api.h"
#include "chat/api/stories_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/stories/highlight_flows.h"
#include "features/stories/highlights.h"
#include "features/stories/qml/story_viewer_model.h"
#include "features/stories/qml/story_viewers_model.h"
#include "features/stories/stories.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/toasts.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "media/image_compress.h"
#include "media/images/image_loader.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace sv = story_viewer;

namespace {

/// What a reply needs of the story it answers, copied: the viewer may close while it goes.
struct StoryReplyJob
{
  QPointer<Scope> scope;
  QPointer<ChatRepository> repo;
  qint64 authorId = 0;
  qint64 storyId = 0;
  /// The picture to make the thumbnail of (none for videos and text stories).
  std::optional<QString> pictureUrl;
  std::optional<QString> preview;
  bool video = false;
  QString caption;
  QString text;
  QString reaction;
};

/// The 120-pixel JPEG of the story's picture as a data address, through the window's image
/// loader (which sends the account's token only to the account's own server); none when it
/// cannot be had.
QCoro::Task<std::optional<QString>> storyReplyThumb(QPointer<Scope> scope, QString url)
{
  if (!scope)
    co_return std::nullopt;
  auto loading = scope->read(imageLoaderProvider).image(url, 240);
  const QImage picture = co_await loading;
  if (picture.isNull())
    co_return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG"))
    co_return std::nullopt;
  co_return co_await thumbDataUri(png);
}

/// The view with its reaction (when one is given), the direct chat, the thumbnail and the
/// message. False when the view, the chat or the message failed.
QCoro::Task<bool> deliverStoryReply(StoryReplyJob job)
{
  try {
    if (!job.reaction.isEmpty()) {
      if (!job.scope)
        co_return false;
      auto viewing = job.scope->read(storiesApiProvider).view(job.storyId, job.reaction);
      co_await viewing;
    }
    if (!job.repo)
      co_return false;
    auto opening = job.repo->openDirect(job.authorId);
    const qint64 room = co_await opening;
    std::optional<QString> thumb;
    if (job.pictureUrl)
      thumb = co_await storyReplyThumb(job.scope, *job.pictureUrl);
    if (!thumb)
      thumb = job.preview;
    if (!job.repo)
      co_return false;
    auto sending = job.repo->sendStoryReply(
        room, job.text,
        StoryRef{.id = job.storyId, .thumb = thumb, .video = job.video, .caption = job.caption});
    co_await sending;
    co_return true;
  } catch (const std::exception&) {
  }
  co_return false;
}

/// Asks under `title` whether to go on; false when the dialog went without an answer.
QCoro::Task<bool> askStoryAction(QPointer<Scope> scope, QString title, QString question,
                                 QString confirmText)
{
  if (!scope)
    co_return false;
  NavRoute* route =
      scope->read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s),
                               {{u"title"_s, title},
                                {u"message"_s, question},
                                {u"confirmText"_s, confirmText},
                                {u"danger"_s, true}}));
  if (!route)
    co_return false;
  route->setName(u"storyConfirm"_s);
  auto closing = routeAnswer(route);
  const QVariant answer = co_await closing;
  co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

void storyToast(const QPointer<Scope>& scope, const QString& en, const QString& fa)
{
  if (scope && scope->isLive())
    scope->read(toastsProvider).show(scope->read(languageProvider).s().t(en, fa));
}

QCoro::Task<> runStoryReply(QPointer<StoryViewerModel> self, StoryReplyJob job, bool restore)
{
  const QPointer<Scope> scope = job.scope;
  const QString text = job.text;
  const bool ok = co_await deliverStoryReply(std::move(job));
  if (!self || self->closed())
    co_return;
  if (ok) {
    storyToast(scope, u"Sent"_s, u"فرستاده شد"_s);
  } else {
    storyToast(scope, u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    // What was typed is not lost: it comes back unless something new was typed meanwhile.
    if (restore && self->replyText().isEmpty())
      self->setReplyText(text);
  }
  self->setSending(false);
}

QCoro::Task<> runStoryReaction(QPointer<StoryViewerModel> self, QString emoji)
{
  auto sending = self->sendReply(emoji, emoji);
  co_await sending;
  if (self && !self->closed()) {
    self->setTyping(false);
    emit self->typingEndRequested();
  }
}

QCoro::Task<> runShowViewers(QPointer<StoryViewerModel> self, QPointer<Scope> scope, qint64 storyId)
{
  QList<QJsonObject> entries;
  try {
    auto fetching = scope->read(storiesApiProvider).viewers(storyId);
    entries = co_await fetching;
  } catch (const std::exception&) {
    entries.clear();
  }
  if (!self || self->closed() || !scope || !scope->isLive())
    co_return;
  const S& s = scope->read(languageProvider).s();
  ChatRepository* repo = scope->read(repositoryProvider).get();
  auto route = NavRoute::make(
      NavRoute::Kind::Sheet, QUrl(u"qrc:/Quorel/Features/Stories/StoryViewersSheet.qml"_s),
      {{u"heading"_s,
        digitsOf(s.isFa(), QString::number(entries.size())) + s.t(u" views"_s, u" بازدید"_s)},
       {u"emptyText"_s, s.t(u"Nobody has seen it yet"_s, u"هنوز کسی ندیده"_s)}});
  // The list lives as long as the sheet shows it.
  auto* list = new StoryViewersModel(route.get());
  list->setEntries(entries, [repo = QPointer<ChatRepository>(repo)](const QString& link) {
    return repo ? repo->absolute(link) : link;
  });
  QVariantMap properties = route->properties();
  properties.insert(u"entries"_s, QVariant::fromValue<QObject*>(list));
  route->setProperties(properties);
  route->setName(u"storyViewers"_s);
  QPointer<NavRoute> shown = scope->read(rootNavigatorProvider).push(std::move(route));
  if (shown) {
    auto closing = routeAnswer(shown);
    co_await closing;
  }
  if (self && !self->closed())
    self->pause(false);
}

QCoro::Task<> runDeleteStory(QPointer<StoryViewerModel> self, QPointer<Scope> scope, qint64 storyId)
{
  const S& s = scope->read(languageProvider).s();
  auto asking = askStoryAction(scope, s.t(u"Delete story"_s, u"حذف استوری"_s),
                               s.t(u"Delete this story?"_s, u"این استوری حذف شود؟"_s),
                               s.t(u"Delete"_s, u"حذف"_s));
  const bool yes = co_await asking;
  if (!self || self->closed() || !scope || !scope->isLive())
    co_return;
  if (!yes) {
    self->pause(false);
    co_return;
  }
  bool ok = false;
  try {
    auto removing = scope->read(storiesApiProvider).remove(storyId);
    co_await removing;
    ok = true;
    if (scope && scope->isLive() && scope->has(storiesProvider)) {
      auto reload = scope->read(storiesProvider).refresh();
      co_await reload;
    }
  } catch (const std::exception&) {
  }
  // A deletion that failed says so, and the viewer closes all the same.
  if (!ok)
    storyToast(scope, u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  if (self)
    self->close();
}

QCoro::Task<> runRemoveFromHighlight(QPointer<StoryViewerModel> self, QPointer<Scope> scope,
                                     StoryHighlight highlight, qint64 storyId)
{
  const S& s = scope->read(languageProvider).s();
  auto asking = askStoryAction(
      scope, s.t(u"Remove from highlight"_s, u"حذف از هایلایت"_s),
      s.t(u"Remove this story from the highlight? It stays in your archive."_s,
          u"این استوری از هایلایت برداشته شود؟ در آرشیو شما می‌ماند."_s),
      s.t(u"Remove"_s, u"حذف"_s));
  const bool yes = co_await asking;
  if (!self || self->closed() || !scope || !scope->isLive())
    co_return;
  if (!yes) {
    self->pause(false);
    co_return;
  }
  try {
    auto removing = scope->read(highlightsApiProvider).removeHighlightStory(highlight.id, storyId);
    co_await removing;
    if (scope && scope->isLive())
      invalidateHighlights(*scope, highlight.userId);
  } catch (const std::exception&) {
    storyToast(scope, u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  }
  if (self)
    self->close();
}

} // namespace

void StoryViewerModel::setReplyText(const QString& text)
{
  if (replyText_ == text)
    return;
  replyText_ = text;
  emit replyTextChanged();
}

bool StoryViewerModel::ended() const
{
  const StoryItem* shown = story();
  return shown && shown->ended;
}

QString StoryViewerModel::viewsText() const
{
  const StoryItem* shown = story();
  const S* s = language();
  if (!shown || !s)
    return {};
  return digitsOf(s->isFa(), QString::number(shown->views)) + s->t(u" views"_s, u" بازدید"_s);
}

QStringList StoryViewerModel::reactions()
{
  return {u"❤️"_s, u"🔥"_s, u"😂"_s, u"😮"_s, u"😢"_s, u"👏"_s};
}

void StoryViewerModel::submitReply()
{
  const QString text = replyText_;
  if (text.trimmed().isEmpty())
    return;
  setReplyText(QString());
  setTyping(false);
  emit typingEndRequested();
  sendReplyAs(text, QString(), true);
}

void StoryViewerModel::react(const QString& emoji)
{
  if (sending_ || emoji.isEmpty())
    return;
  runStoryReaction(this, emoji);
}

QCoro::Task<> StoryViewerModel::sendReply(QString text, QString reaction)
{
  return sendReplyTask(std::move(text), std::move(reaction), false);
}

QCoro::Task<> StoryViewerModel::sendReplyTask(QString text, QString reaction, bool restore)
{
  const StoryItem* shown = story();
  ChatRepository* repo = scope_ ? scope_.read(repositoryProvider)->get() : nullptr;
  const bool signedIn = scope_ && scope_.read(sessionProvider)->session().has_value();
  if (!shown || !repo || !signedIn || text.trimmed().isEmpty() || sending_ || closed_)
    co_return;
  StoryReplyJob job{.scope = scope_.get(),
                    .repo = repo,
                    .authorId = groups_.at(group_).userId,
                    .storyId = shown->id,
                    .pictureUrl = std::nullopt,
                    .preview = shown->preview,
                    .video = shown->isVideo(),
                    .caption = shown->caption,
                    .text = text,
                    .reaction = reaction};
  if (!job.video && shown->url)
    job.pictureUrl = sv::playableUrl(*shown);
  setSending(true);
  // `this` is not read past this point but through the guard: the viewer may close meanwhile.
  QPointer<StoryViewerModel> self(this);
  auto running = runStoryReply(self, std::move(job), restore);
  co_await running;
}

void StoryViewerModel::sendReplyAs(QString text, QString reaction, bool restore)
{
  sendReplyTask(std::move(text), std::move(reaction), restore);
}

void StoryViewerModel::showViewers()
{
  const StoryItem* shown = story();
  if (!shown || !mine() || !scope_ || closed_)
    return;
  pause(true);
  runShowViewers(this, scope_.get(), shown->id);
}

void StoryViewerModel::deleteStory()
{
  const StoryItem* shown = story();
  if (!shown || !mine() || !scope_ || closed_)
    return;
  pause(true);
  runDeleteStory(this, scope_.get(), shown->id);
}

void StoryViewerModel::addToHighlight()
{
  const StoryItem* shown = story();
  if (!shown || !mine() || highlight_ || !scope_ || closed_)
    return;
  // Paused while the sheet is open; the chosen action goes on by itself after it.
  pause(true);
  [](QPointer<StoryViewerModel> self, QPointer<Scope> scope, qint64 storyId) -> QCoro::Task<> {
    auto choosing = quorel::addToHighlight(*scope, QPointer<QObject>(self.data()), storyId);
    co_await choosing;
    if (self)
      self->pause(false);
  }(this, scope_.get(), shown->id);
}

void StoryViewerModel::removeFromHighlight()
{
  const StoryItem* shown = story();
  if (!shown || !mine() || !highlight_ || !scope_ || closed_)
    return;
  pause(true);
  runRemoveFromHighlight(this, scope_.get(), *highlight_, shown->id);
}

} // namespace quorel
