/*
 * Edits a working copy of one highlight and sends it to the server only on save(). load() fills
 * title_ and working_ and keeps the reply in loaded_, with which save() compares the title.
 * remove(), move() and add() change working_ and then call showWorking(), which rebuilds the
 * visible rows and announces the change. coverId_ has three states: empty while the cover is
 * untouched, 0 for the automatic one, otherwise the attachment id of a picked picture. Steps that
 * wait for a page, a sheet or the gallery hold the model through a QPointer, as it may be gone
 * when they resume.
 */
#include "features/stories/qml/highlight_edit_model.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/upload.h"
#include "features/stories/highlight_flows.h"
#include "features/stories/highlights.h"
#include "features/stories/qml/archive_picker_model.h"
#include "features/stories/qml/highlights_row_model.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/toasts.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "media/pick_image.h"
#include "net/json_read.h"

#include <QPointer>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

HighlightStoriesModel::HighlightStoriesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const HighlightStoryRow& r) { return r.story.id; },
            {{StoryIdRole, "storyId",
              [](const HighlightStoryRow& r) { return QVariant(double(r.story.id)); }},
             {ThumbRole, "thumb",
              [](const HighlightStoryRow& r) { return QVariant(storyThumbOf(r.story)); }},
             {TitleRole, "title", [](const HighlightStoryRow& r) { return QVariant(r.title); }},
             {CreatedRole, "created",
              [](const HighlightStoryRow& r) { return QVariant(r.story.createdAt); }}})
{}

HighlightStoriesModel::~HighlightStoriesModel() = default;

HighlightEditModel::HighlightEditModel(QObject* parent)
    : ScreenModel(parent)
{}

HighlightEditModel::~HighlightEditModel() = default;

void HighlightEditModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // A story without a caption is titled with a translated word, so a language change has to build
  // the rows again.
  connect(&scope.read(languageProvider), &Language::changed, this,
          &HighlightEditModel::showWorking);
  load();
}

void HighlightEditModel::setHighlightIdValue(double id)
{
  if (qint64(id) == id_)
    return;
  id_ = qint64(id);
  emit inputsChanged();
  load();
}

void HighlightEditModel::load()
{
  // Both attach() and setHighlightIdValue() call this. Whichever comes second finds the scope and
  // the id in place and sends the request, so their order does not matter.
  if (!scope_ || id_ <= 0)
    return;
  // Until the reply is there, cover() is empty and changeCover() does nothing.
  loaded_.reset();
  failed_ = false;
  if (!scope_.read(repositoryProvider)->get()) {
    failed_ = true;
    emit changed();
    return;
  }
  HighlightsApi* api = scope_.read(highlightsApiProvider);
  run([api, id = id_, owner = QPointer(this)] { return api->highlight(id, owner); },
      [this](StoryHighlight h) {
        // The title and the stories are copied out before `h` is moved into loaded_.
        title_ = h.title;
        working_ = h.stories;
        loaded_ = std::move(h);
        showWorking();
      },
      {.busy = false, .failed = [this](const std::exception&) {
         failed_ = true;
         emit changed();
       }});
  emit changed();
}

void HighlightEditModel::showWorking()
{
  const S* s = language();
  if (!s)
    return;
  QList<HighlightStoryRow> rows;
  for (const StoryItem& story : std::as_const(working_)) {
    QString title = story.caption;
    if (title.isEmpty())
      title = story.isVideo() ? s->t(u"Video"_s, u"ویدیو"_s) : s->t(u"Photo"_s, u"عکس"_s);
    rows << HighlightStoryRow{story, title};
  }
  stories_.setStories(rows);
  // Goes out for more than the rows: canSave(), countText() and cover() read working_ as well.
  emit changed();
}

bool HighlightEditModel::canSave() const
{
  // An emptied list cannot be saved. save() may still report a deletion, when the update comes
  // back without a highlight.
  return loaded() && !busy() && !working_.isEmpty();
}

QString HighlightEditModel::countText() const
{
  const S* s = language();
  if (!s)
    return {};
  const bool fa = s->isFa();
  // With 12 stories the English text is "12 of 100 stories".
  return digits(fa, QVariant(int(working_.size()))) + s->t(u" of "_s, u" از "_s) +
         digits(fa, QVariant(highlightMaxStories)) + s->t(u" stories"_s, u" استوری"_s);
}

QVariantMap HighlightEditModel::cover() const
{
  if (!loaded_)
    return {};
  // Computed from working_ on each call, so removing or moving the first story changes this
  // preview at once. An empty list gives a default StoryItem.
  if (coverId_ && *coverId_ == 0) {
    // What the automatic cover will be: the first story's picture, preview or style.
    const StoryItem first = working_.isEmpty() ? StoryItem() : working_.first();
    return {{u"title"_s, title_},
            {u"coverUrl"_s, first.thumbUrl.value_or(QString())},
            {u"coverPreview"_s, first.preview.value_or(QString())},
            {u"coverStyle"_s, first.style}};
  }
  // Also the answer after a picture was picked: that picture is kept apart, in coverPicture_.
  return highlightCoverOf(*loaded_);
}

QVariantList HighlightEditModel::coverCandidates() const
{
  QVariantList out;
  // A cover is stored as an attachment id, so a story without an attachment cannot supply one;
  // videos fail the image test.
  for (const StoryItem& story : working_)
    if (story.mime.startsWith(u"image/"_s) && story.attachmentId)
      out << QVariantMap{{u"storyId"_s, double(story.id)}, {u"thumb"_s, storyThumbOf(story)}};
  return out;
}

bool HighlightEditModel::setTitle(const QString& text)
{
  // Code points, not UTF-16 units: an emoji is one, and nothing is cut inside a character.
  if (text.toUcs4().size() > highlightTitleMax) {
    // title_ keeps its old value, but the signal still goes out so that whatever is bound to it
    // can read the kept title again.
    emit changed();
    return false;
  }
  if (text != title_) {
    title_ = text;
    emit changed();
  }
  return true;
}

void HighlightEditModel::remove(double storyId)
{
  const qsizetype before = working_.size();
  working_.removeIf([id = qint64(storyId)](const StoryItem& s) { return s.id == id; });
  // An id that is not in the list leaves the size as it was, and the rows are not rebuilt.
  if (working_.size() != before)
    showWorking();
}

void HighlightEditModel::move(int from, int to)
{
  // QList::move() needs both indexes in range. move(0, 2) turns A, B, C into B, C, A.
  if (from < 0 || to < 0 || from >= working_.size() || to >= working_.size() || from == to)
    return;
  working_.move(from, to);
  showWorking();
}

void HighlightEditModel::toast(const QString& en, const QString& fa) const
{
  if (const S* s = language())
    scope_.read(toastsProvider)->show(s->t(en, fa));
}

void HighlightEditModel::add()
{
  Scope* scope = scope_.get();
  if (!scope || !canAdd())
    return;
  // Only the working copy is excluded, so a story removed a moment ago can be chosen again before
  // saving.
  QSet<qint64> exclude;
  for (const StoryItem& story : std::as_const(working_))
    exclude.insert(story.id);
  // With 97 stories in the list the picker lets 3 more be chosen.
  const int room = highlightMaxStories - int(working_.size());
  const S* s = language();
  // The lambda captures nothing and takes what it needs as parameters: these are copied into the
  // coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement, before the picker has answered. add() itself does not wait.
  [](QPointer<HighlightEditModel> self, QPointer<Scope> scope, QString title, QSet<qint64> exclude,
     int room) -> QCoro::Task<> {
    auto picking = pickArchiveStories(*scope, title, std::move(exclude), room);
    const std::optional<QList<StoryItem>> chosen = co_await picking;
    if (!self || !chosen || chosen->isEmpty())
      co_return;
    // The room was worked out before the wait, so the limit is tested again for each story; those
    // beyond it are dropped.
    for (const StoryItem& story : *chosen)
      if (self->working_.size() < highlightMaxStories)
        self->working_ << story;
    self->showWorking();
  }(this, scope, s->t(u"Add stories"_s, u"افزودن استوری"_s), std::move(exclude), room);
}

void HighlightEditModel::changeCover()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s || !loaded_)
    return;
  QPointer<HighlightEditModel> self(this);
  QList<ActionOption> entries;
  entries << ActionOption{.label = s->t(u"Choose from the gallery"_s, u"انتخاب از گالری"_s),
                          .icon = u"photo_library"_s,
                          .onTap =
                              [self] {
                                if (self)
                                  self->coverFromGallery();
                              },
                          .id = u"gallery"_s};
  // Offered only if a story qualifies, as the sheet would otherwise have nothing to choose from.
  if (!coverCandidates().isEmpty())
    entries << ActionOption{.label =
                                s->t(u"One of its photos"_s, u"یکی از عکس‌هایش"_s),
                            .icon = u"collections"_s,
                            .onTap =
                                [self] {
                                  if (self)
                                    self->coverFromStories();
                                },
                            .id = u"photos"_s};
  // Going back to the automatic cover is offered when the highlight was loaded with a custom one
  // or a picture has been picked since.
  if (loaded_->customCover || (coverId_ && *coverId_ >= 1))
    entries << ActionOption{.label = s->t(u"Use the first story"_s, u"استوری اول"_s),
                            .icon = u"restart_alt"_s,
                            .onTap =
                                [self] {
                                  if (self)
                                    self->useFirstStory();
                                },
                            .id = u"first"_s};
  showHighlightActions(scope, entries, [self] { return !self.isNull(); });
}

void HighlightEditModel::useFirstStory()
{
  // 0 is not the same as empty: it asks for the automatic cover, where an empty coverId_ means
  // that no cover choice was made.
  coverId_ = 0;
  coverPicture_.reset();
  emit changed();
}

void HighlightEditModel::chooseCoverStory(double storyIdValue)
{
  for (const StoryItem& story : std::as_const(working_)) {
    // The same two conditions as in coverCandidates(), tested again because the list may have
    // changed while the sheet was open. If no story matches, the cover stays.
    if (story.id != qint64(storyIdValue) || !story.attachmentId ||
        !story.mime.startsWith(u"image/"_s))
      continue;
    // The attachment's id, not the story's.
    coverId_ = *story.attachmentId;
    coverPicture_ = story.thumbUrl.value_or(QString());
    emit changed();
    return;
  }
}

void HighlightEditModel::coverFromStories()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s)
    return;
  [](QPointer<HighlightEditModel> self, QPointer<Scope> scope, QVariantMap properties)
      -> QCoro::Task<> {
    NavRoute* route =
        scope->read(rootNavigatorProvider)
            .push(NavRoute::make(NavRoute::Kind::Sheet,
                                 QUrl(u"qrc:/Quorel/Features/Stories/HighlightCoverSheet.qml"_s),
                                 std::move(properties)));
    if (!route)
      co_return;
    auto closing = routeAnswer(route);
    const QVariant chosen = co_await closing;
    // A sheet closed without a choice answers with an invalid or null value, and the cover stays
    // as it is.
    if (self && chosen.isValid() && !chosen.isNull())
      self->chooseCoverStory(chosen.toDouble());
  }(this, scope,
      {{u"heading"_s, s->t(u"One of its photos"_s, u"یکی از عکس‌هایش"_s)},
       {u"candidates"_s, coverCandidates()}});
}

void HighlightEditModel::coverFromGallery()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  [](QPointer<HighlightEditModel> self, QPointer<Scope> scope) -> QCoro::Task<> {
    std::optional<PreparedPicture> picture;
    try {
      auto picking = pickPicture(*scope, 1080);
      // Leaving the gallery gives no picture and ends this without a word; only an exception
      // brings the toast.
      picture = co_await picking;
    } catch (const std::exception&) {
      if (self)
        self->toast(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s);
      co_return;
    }
    if (self && picture)
      self->uploadCover(std::move(*picture));
  }(this, scope);
}

void HighlightEditModel::uploadCover(PreparedPicture picture)
{
  ChatRepository* repo = scope_ ? scope_.read(repositoryProvider)->get() : nullptr;
  if (!repo) {
    toast(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s);
    return;
  }
  // Keeps what follows the last slash: "a/b/c.jpg" becomes "c.jpg", and a name without a slash
  // stays whole.
  Upload upload{.name = picture.name.section(u'/', -1),
                .bytes = picture.bytes,
                .mime = picture.mime.isEmpty() ? u"image/jpeg"_s : picture.mime};
  // The account can change before or during the upload and take the repository along, so both
  // callbacks test this pointer before using it.
  QPointer<ChatRepository> repository(repo);
  run(
      [repository, upload, owner = QPointer<QObject>(this)]() -> QCoro::Task<QJsonObject> {
        if (!repository)
          throw ApiError::format(u"the account went"_s);
        return repository->uploadAttachment(upload, {}, owner);
      },
      [this, repository](const QJsonObject& reply) {
        const QJsonValue id = reply.value("id"_L1);
        // Accepts whole numbers only: toInteger() gives 0 for 12.5, which then differs from the
        // value itself, while 12 passes.
        if (!id.isDouble() || id.toDouble() != double(id.toInteger()) || !repository) {
          toast(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s);
          return;
        }
        // Set only now that the upload is complete, so a failed one leaves the previous cover
        // choice in place.
        coverId_ = id.toInteger();
        const QJsonValue url = reply.value("url"_L1);
        // A reply without a usable url still counts: the id is kept and the picture is an empty
        // string.
        coverPicture_ = url.isString() && !url.toString().isEmpty()
                            ? repository->absolute(url.toString())
                            : QString();
        emit changed();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) { toast(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s); },
       .lane = 1});
}

void HighlightEditModel::save()
{
  Scope* scope = scope_.get();
  if (!scope || !canSave())
    return;
  const QString trimmed = title_.trimmed();
  std::optional<QString> title;
  // Compared after trimming, so "Trip " against a loaded "Trip" passes no title at all.
  if (trimmed != loaded_->title)
    title = trimmed;
  // The complete list in its present order, which carries additions, removals and moves in one
  // request.
  QList<qint64> ids;
  for (const StoryItem& story : std::as_const(working_))
    ids << story.id;
  HighlightsApi* api = scope_.read(highlightsApiProvider);
  // Captures values instead of `this`, because the request may outlast the page; the owner's id is
  // needed for the reload afterwards.
  run(
      [api, scope = QPointer<Scope>(scope), id = loaded_->id, owner = loaded_->userId, title,
       coverId = coverId_, ids]() -> QCoro::Task<bool> {
        auto saving = api->updateHighlight(id, title, coverId, ids);
        // If this throws, the reload below is skipped and the failure handler takes over.
        const std::optional<StoryHighlight> left = co_await saving;
        // The owner's row reloads also when the page went meanwhile.
        if (scope && scope->isLive())
          invalidateHighlights(*scope, owner);
        co_return !left.has_value();
      },
      [this](bool deleted) {
        if (deleted)
          toast(u"The highlight had no stories left and was deleted."_s,
                u"هایلایت دیگر استوری‌ای نداشت و حذف شد."_s);
        emit closeRequested();
      },
      {.failed = [this](const std::exception& e) {
        // The page stays open with title_, working_ and coverId_ untouched, so the user can save
        // again.
        if (const S* s = language())
          scope_.read(toastsProvider)->show(highlightErrorText(*s, e));
        emit changed();
      }});
  // canSave() depends on busy(), so its readers are told to ask again once the request has been
  // started.
  emit changed();
}

} // namespace quorel
