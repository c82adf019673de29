/*
 * Keeps one draft post, made of target, text, quote, media, poll and place, and publishes it.
 * Edits emit changed, after which QML rereads the limits, the can-flags and ready. Picked files
 * upload at once under a row key, and publishing sends only the ids they received. post() checks
 * and locks the draft, then publish() copies it, prepares the target room, sends, and opens the
 * target's page. The coroutines hold the model by QPointer, since it may be destroyed while they
 * wait.
 */
#include "features/feed/qml/post_composer_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/qml_scope.h"
#include "chat/api/explore_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/channel/my_channel.h"
#include "features/explore/explore_seen.h"
#include "features/feed/post_composer.h"
#include "features/feed/post_poll_draft.h"
#include "features/feed/qml/post_targets_model.h"
#include "features/places/qml/location_sheets.h"
#include "kit/file_picker.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "shell/route_facts.h"
#include "store/app_db.h"
#include "text/message_markup.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QQmlEngine>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The attachment id of an upload's answer: an integer "id", else none.
std::optional<qint64> composerAttachmentId(const QJsonObject& reply)
{
  const QJsonValue id = reply.value("id"_L1);
  if (!id.isDouble())
    return std::nullopt;
  const double value = id.toDouble();
  // The id arrives as a double: 12 passes, while 12.5, 0 and -3 give none, which marks the upload
  // as failed.
  if (!std::isfinite(value) || std::floor(value) != value || value < 1)
    return std::nullopt;
  return qint64(value);
}

QVariantMap composerTargetJson(const PostTarget& t)
{
  // The keys are snake_case and the avatar link stays as it came, unlike targetView, which makes
  // it absolute for drawing.
  return {{u"kind"_s, t.kind},
          {u"room_id"_s, double(t.roomId)},
          {u"name"_s, t.name},
          {u"username"_s, t.username},
          {u"avatar_url"_s, t.avatarUrl},
          {u"members"_s, double(t.members)},
          {u"posts"_s, double(t.posts)},
          {u"member"_s, t.member},
          {u"rules"_s, t.rules}};
}

} // namespace

// An item's state comes from two fields: with an id it is done, with `failed` it offers a retry,
// and with neither it counts as uploading, even when no request could start. Rows are found by
// key, as their positions shift when one is removed.
PostMediaList::PostMediaList(QObject* parent)
    : KeyedListModel(parent)
    , rows(this, &Item::key,
           {{Qt::UserRole + 1, "key", &Item::key},
            {Qt::UserRole + 2, "name", [](const Item& i) { return i.upload.name; }},
            {Qt::UserRole + 3, "video",
             [](const Item& i) {
               return i.upload.mime.value_or(QString()).startsWith(u"video/"_s);
             }},
            {Qt::UserRole + 4, "picture", &Item::picture},
            {Qt::UserRole + 5, "progress", &Item::progress},
            {Qt::UserRole + 6, "uploading",
             [](const Item& i) { return !i.attachmentId && !i.failed; }},
            {Qt::UserRole + 7, "failed", &Item::failed}})
{}

PostMediaList::~PostMediaList() = default;

PostComposerModel::PostComposerModel(QObject* parent)
    : ScreenModel(parent)
    , media_(new PostMediaList(this))
    , poll_(new PostPollDraft(this))
    , uploads_(std::make_unique<QObject>())
{
  // The poll's edits count as the draft's own, because the limit, the hint and ready depend on
  // them.
  connect(poll_, &PostPollDraft::changed, this, &ScreenModel::changed);
}

// Deleting `uploads_` first cancels the uploads still running; their coroutines find the
// model gone and touch nothing.
PostComposerModel::~PostComposerModel() = default;

void PostComposerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The targets are asked for once at most, and not at all when the view has already given one; a
  // repeated attach must not start a second request.
  if (!target_ && !targetsAsked_) {
    targetsAsked_ = true;
    loadTargets();
  }
  emit changed();
}

void PostComposerModel::setTargetInput(const QVariantMap& target)
{
  if (targetInput_ == target)
    return;
  targetInput_ = target;
  // An empty map changes only the stored input; a target already chosen stays.
  if (!target.isEmpty()) {
    try {
      target_ = PostTarget::fromJson(QJsonObject::fromVariantMap(target));
    } catch (const std::exception&) {
      // A map that is no target gives none: the composer chooses one itself.
    }
  }
  emit changed();
}

void PostComposerModel::setTarget(std::optional<PostTarget> target)
{
  target_ = std::move(target);
  emit changed();
}

QVariant PostComposerModel::quoteValue() const
{
  return quote_ ? QVariant::fromValue(quote_) : QVariant();
}

void PostComposerModel::setQuoteValue(const QVariant& quote)
{
  setQuote(quote.value<QSharedPointer<Post>>());
}

void PostComposerModel::setQuote(QSharedPointer<Post> quote)
{
  if (quote_ == quote)
    return;
  quote_ = std::move(quote);
  emit changed();
}

void PostComposerModel::setText(const QString& text)
{
  if (text_ == text)
    return;
  text_ = text;
  emit changed();
}

int PostComposerModel::textDirection() const
{
  // Blank text has no direction of its own and gives -1; otherwise 1 means right to left and 0
  // left to right.
  if (text_.trimmed().isEmpty())
    return -1;
  return text::directionOf(text_) == Qt::RightToLeft ? 1 : 0;
}

QVariant PostComposerModel::targetView() const
{
  if (!target_)
    return QVariant();
  QString avatar = target_->avatarUrl;
  if (!avatar.isEmpty())
    if (const AccountRepository* account = scope_.read(repositoryProvider))
      if (ChatRepository* repo = account->get())
        avatar = repo->absolute(avatar);
  return QVariantMap{{u"kind"_s, target_->kind},
                     {u"roomId"_s, double(target_->roomId)},
                     {u"name"_s, target_->name},
                     {u"avatarUrl"_s, avatar}};
}

QVariantMap PostComposerModel::targetJson() const
{
  return target_ ? composerTargetJson(*target_) : QVariantMap();
}

QVariantMap PostComposerModel::quoteCard() const
{
  if (!quote_)
    return {};
  // Uses the keys that FeedObject::quote reads, so the composer's card can be drawn like any
  // quoted post. Only the first attachment is passed, as the card has room for one.
  QVariantMap out{{u"room_name"_s, quote_->roomName()}, {u"body"_s, quote_->body()}};
  const QList<QJsonObject> attachments = quote_->attachments();
  if (!attachments.isEmpty())
    out.insert(u"media"_s, attachments.first().toVariantMap());
  return out;
}

bool PostComposerModel::hasPoll() const
{
  return poll_->active();
}

QVariantMap PostComposerModel::placeMap() const
{
  if (!place_)
    return {};
  QVariantMap out{{u"lat"_s, place_->lat}, {u"lng"_s, place_->lng}};
  // The key is left out when the accuracy is unknown, so QML can tell that from an accuracy of 0.
  if (place_->accuracy)
    out.insert(u"accuracy"_s, *place_->accuracy);
  return out;
}

int PostComposerModel::length() const
{
  return composerLength(text_);
}

int PostComposerModel::limit() const
{
  return composerLimit(hasPoll());
}

bool PostComposerModel::ready() const
{
  // `busy` also covers a post already published, which keeps a second press from sending it again
  // while the composer closes. Media and uploaded ids are counted apart: with three files and two
  // ids, one is still running or has failed, and Post has to wait.
  ComposerFacts facts{.busy = posting_ || published_,
                      .hasTarget = target_.has_value(),
                      .poll = hasPoll(),
                      .pollReady = hasPoll() && poll_->ready(text_),
                      .length = length(),
                      .blank = text_.trimmed().isEmpty(),
                      .media = mediaCount(),
                      .uploaded = int(attachmentIds().size()),
                      .place = hasPlace(),
                      .quote = quoting()};
  return composerReady(facts);
}

QString PostComposerModel::hint() const
{
  const S* s = language();
  return s ? composerHint(quoting(), hasPoll(), community(), *s) : QString();
}

QString PostComposerModel::title() const
{
  const S* s = language();
  if (!s)
    return {};
  return quoting() ? s->t(u"Quote"_s, u"نقل‌قول"_s) : s->t(u"New post"_s, u"پست جدید"_s);
}

bool PostComposerModel::canMedia() const
{
  // Media may go with a quote, but not with a poll or a place.
  return !hasPoll() && !hasPlace() && mediaCount() < composer::kMaxMedia;
}

bool PostComposerModel::canPoll() const
{
  // A poll or a place needs a draft without media or quote, because publish() sends just one kind:
  // a poll goes out without the rest, and a place without media or quote. Files attached beside
  // them would be dropped without a word.
  return !hasPoll() && !hasPlace() && mediaCount() == 0 && !quoting();
}

bool PostComposerModel::canPlace() const
{
  return canPoll();
}

QString PostComposerModel::myName() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? session->session()->profile.displayName : QString();
}

QString PostComposerModel::myAvatar() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session())
    return {};
  const QString url = session->session()->profile.avatarUrl;
  if (url.isEmpty())
    return {};
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  return repo ? repo->absolute(url) : url;
}

QList<qint64> PostComposerModel::attachmentIds() const
{
  // The ids follow the rows and not the order in which uploads finish: if the second file is done
  // first, its id still comes second in the post.
  QList<qint64> out;
  for (const PostMediaList::Item& item : media_->rows.rows())
    if (item.attachmentId)
      out << *item.attachmentId;
  return out;
}

void PostComposerModel::toast(const QString& message) const
{
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(message);
}

void PostComposerModel::updateItem(const QString& key,
                                   const std::function<void(PostMediaList::Item&)>& change)
{
  // Uploads report by key because rows can be removed meanwhile. An unknown key is ignored, which
  // is how late news of a removed item ends.
  const qsizetype at = media_->rows.indexOf(key);
  if (at < 0)
    return;
  // The change is made on a copy and put back through replaceRow, so the list model can tell its
  // views about it.
  PostMediaList::Item item = media_->rows.at(at);
  change(item);
  media_->rows.replaceRow(at, std::move(item));
  emit changed();
}

// ---- the target ----

QCoro::Task<> PostComposerModel::loadTargets()
{
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  const AccountRepository& account = scope->read(repositoryProvider);
  if (!account.get())
    co_return;
  QPointer<PostComposerModel> self(this);
  ExploreApi& explore = scope->read(exploreApiProvider);
  QList<PostTarget> targets;
  try {
    const QString everything;
    targets = co_await explore.postTargets(everything, uploads_.get());
  } catch (const std::exception& e) {
    // The target button keeps its spinner; the picker still offers every target.
    if (self)
      logFailure(u"post targets: "_s, QString::fromUtf8(e.what()));
    co_return;
  }
  // The user may have picked a target while the answer was on its way; that choice wins over the
  // default, which is the first target in the list.
  if (!self || self->target_ || targets.isEmpty())
    co_return;
  self->target_ = targets.first();
  emit self->changed();
}

void PostComposerModel::choose()
{
  // While quoting, the picker does not open.
  if (quoting() || picking_)
    return;
  picking_ = true;
  emit changed();
}

void PostComposerModel::endPicking()
{
  if (!picking_)
    return;
  picking_ = false;
  emit changed();
}

bool PostComposerModel::allowClose()
{
  // The first attempt to close only leaves the target picker and is refused with false; the next
  // one closes the composer.
  if (!picking_)
    return true;
  endPicking();
  return false;
}

void PostComposerModel::pickTarget(QObject* targets, int index)
{
  auto* list = qobject_cast<PostTargetsModel*>(targets);
  // Both arguments come from QML: another kind of object casts to null, and an index outside the
  // list is ignored.
  if (!list || index < 0 || index >= list->rowCount())
    return;
  target_ = list->target(index);
  picking_ = false;
  emit changed();
}

// ---- media ----

void PostComposerModel::pickMedia()
{
  if (canMedia())
    pickAndAdd();
}

QCoro::Task<> PostComposerModel::pickAndAdd()
{
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  // The picker can stay open longer than the composer, so after the wait the model is reached only
  // through self.
  QPointer<PostComposerModel> self(this);
  std::optional<QList<QUrl>> files;
  try {
    files = co_await scope->read(filePickerProvider).pickFiles(true);
  } catch (const std::exception& e) {
    if (!self)
      co_return;
    logFailure(u"file picker: "_s, QString::fromUtf8(e.what()));
    if (const S* s = self->language())
      self->toast(s->t(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s));
    co_return;
  }
  if (self && files && !files->isEmpty())
    self->addFiles(*files);
}

void PostComposerModel::addFiles(const QList<QUrl>& files)
{
  // Asked again although pickMedia checked, since a poll or a place may have been added while the
  // picker was open.
  if (hasPoll() || hasPlace())
    return;
  // The count is read once, before the loop adds rows, so keptPicks judges the whole pick against
  // the draft as it was.
  for (const QUrl& url : keptPicks(mediaCount(), files)) {
    PostMediaList::Item item;
    try {
      item.upload = pickedUpload(url);
    } catch (const std::exception&) {
      if (const S* s = language())
        toast(s->t(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s));
      // One bad file ends the batch: if the second of three fails, the first stays and uploads,
      // the third is not added, and one message is shown.
      break;
    }
    // The counter only goes up, so a late answer for a removed item cannot land on a newer one.
    item.key = u"m"_s + QString::number(nextItem_++);
    if (item.upload.bytes && item.upload.mime.value_or(QString()).startsWith(u"image/"_s))
      item.picture = u"data:"_s + *item.upload.mime + u";base64,"_s +
                     QString::fromLatin1(item.upload.bytes->toBase64());
    // Copied first, because the item is moved into the list on the next line. The row has to be
    // there before upload() runs, as that looks the file up by key.
    const QString key = item.key;
    media_->rows.appendRows({std::move(item)});
    emit changed();
    upload(key);
  }
}

void PostComposerModel::retry(const QString& key)
{
  const qsizetype at = media_->rows.indexOf(key);
  // Only a failed item may start again; a running one would otherwise be uploaded twice.
  if (at < 0 || !media_->rows.at(at).failed)
    return;
  updateItem(key, [](PostMediaList::Item& item) {
    item.failed = false;
    item.progress = 0;
  });
  upload(key);
}

void PostComposerModel::remove(const QString& key)
{
  const qsizetype at = media_->rows.indexOf(key);
  if (at < 0)
    return;
  // The request itself is not stopped here; its progress and answer find no row and are dropped.
  media_->rows.removeRows(at, 1);
  emit changed();
}

QCoro::Task<> PostComposerModel::upload(QString key)
{
  Scope* scope = scope_.get();
  const qsizetype at = media_->rows.indexOf(key);
  if (!scope || at < 0)
    co_return;
  ChatRepository* repo = scope->read(repositoryProvider).get();
  if (!repo)
    co_return; // signed out: the item stays pending and Post off
  QPointer<PostComposerModel> self(this);
  // A copy, since the row may be replaced or removed while the request runs.
  const Upload file = media_->rows.at(at).upload;
  // Stays empty on each failure that does not return early, and the common end below then marks
  // the item as failed.
  std::optional<qint64> id;
  try {
    // A local file gone since it was picked fails at once: the item offers its retry.
    if (file.path && !QFileInfo(*file.path).isReadable())
      throw UploadFailed("the picked file is gone");
    // Every argument is a named value: GCC 12 destroys a temporary inside a co_await
    // expression twice.
    std::function<void(double)> onProgress = [self, key](double sent) {
      // Progress is a share of the whole, held between 0 and 1: a report of 1.02 is stored as 1.
      if (self)
        self->updateItem(
            key, [sent](PostMediaList::Item& item) { item.progress = std::clamp(sent, 0.0, 1.0); });
    };
    QPointer<QObject> owner(uploads_.get());
    const QJsonObject reply =
        co_await repo->uploadAttachment(file, std::move(onProgress), std::move(owner));
    id = composerAttachmentId(reply);
    if (!id && self)
      logFailure(u"post media: "_s, u"an upload answer without an integer id"_s);
  } catch (const ApiError& e) {
    // A cancelled upload leaves its row alone. Other API errors go on with no id, so the item
    // offers its retry.
    if (e.isCancelled())
      co_return; // the composer closed
  } catch (const std::exception& e) {
    if (self)
      logFailure(u"post media: "_s, QString::fromUtf8(e.what()));
  }
  if (!self)
    co_return;
  self->updateItem(key, [id](PostMediaList::Item& item) {
    // The id and `failed` are set together, so an answered item no longer counts as uploading. The
    // bar is filled even if the last progress report fell short of 1.
    item.attachmentId = id;
    item.failed = !id;
    if (id)
      item.progress = 1;
  });
}

// ---- poll and place ----

void PostComposerModel::addPoll()
{
  if (canPoll())
    poll_->start();
}

void PostComposerModel::removePoll()
{
  poll_->stop();
}

void PostComposerModel::addPlace()
{
  if (canPlace())
    choosePlace();
}

QCoro::Task<> PostComposerModel::choosePlace()
{
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  QPointer<PostComposerModel> self(this);
  const std::optional<Place> place = co_await pickPlace(*scope);
  // Without a place the draft stays as it was.
  if (self && place)
    self->setPlace(place);
}

void PostComposerModel::setPlace(std::optional<Place> place)
{
  place_ = std::move(place);
  emit changed();
}

// ---- publishing ----

void PostComposerModel::post()
{
  Scope* scope = scope_.get();
  if (!scope || !scope->read(repositoryProvider).get() || !ready())
    return;
  // Set before publish() starts, so ready() is already false when a second press arrives.
  posting_ = true;
  emit changed();
  publish();
}

QCoro::Task<> PostComposerModel::publish()
{
  QPointer<Scope> scope(scope_.get());
  QPointer<PostComposerModel> self(this);
  // A copy that gains its room id and membership below. target_ is dereferenced unchecked, so
  // publish() may be called only with a target set, which ready() takes into account.
  PostTarget target = *target_;
  // What is published is read now: the model may go while the request runs.
  const bool poll = hasPoll();
  const QStringList options = poll_->options();
  const std::optional<std::chrono::seconds> pollLength = poll_->length();
  const bool multiple = poll_->multiple();
  const std::optional<Place> place = place_;
  const QList<qint64> ids = attachmentIds();
  const QString body = text_.trimmed();
  const QSharedPointer<Post> quoted = quote_;
  // Unlocks the draft and keeps all its parts, so the user can press Post again. With the composer
  // gone there is nobody to tell, and it does nothing.
  const auto failed = [&self](const QString& what) {
    if (!self)
      return;
    logFailure(u"publishing a post: "_s, what);
    self->posting_ = false;
    if (const S* s = self->language())
      self->toast(s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
    emit self->changed();
  };
  try {
    // A profile target with room id 0 has no channel yet, so one is obtained before anything is
    // sent.
    if (target.isProfile() && target.roomId == 0) {
      QPointer<QObject> asking(this);
      const std::optional<qint64> room = co_await ensureMyChannel(*scope, asking);
      if (!room) {
        // ensureMyChannel told the user what failed (or the handle dialog was cancelled).
        if (self) {
          self->posting_ = false;
          emit self->changed();
        }
        co_return;
      }
      target.roomId = *room;
      // Kept in the model too, so a retry after a failed send does not ask for the channel again.
      // The kind is checked because the target may have been changed during the wait.
      if (self && self->target_ && self->target_->isProfile())
        self->target_->roomId = *room;
    }
    // Only the loss of the scope stops the send; a composer closed meanwhile does not, as
    // everything needed was copied above.
    if (!scope)
      co_return;
    ExploreApi& explore = scope->read(exploreApiProvider);
    // A community is joined before posting to it. If that fails, the exception skips the send, and
    // nothing is published.
    if (target.isCommunity() && !target.member) {
      co_await explore.follow(target.roomId);
      target.member = true;
      // Remembered so that a retry does not follow again, but only if the model still points at
      // the same room.
      if (self && self->target_ && self->target_->roomId == target.roomId)
        self->target_->member = true;
    }
    if (!scope)
      co_return;
    if (poll) {
      // Stays empty for a poll without a set length; otherwise seconds widen to milliseconds, so
      // 3600 s becomes 3600000 ms.
      std::optional<std::chrono::milliseconds> duration;
      if (pollLength)
        duration = *pollLength;
      co_await explore.publishPoll(target.roomId, duration, multiple, options, body);
    } else if (place) {
      co_await explore.publishPlace(target.roomId, place->accuracy, body, place->lat, place->lng);
    } else {
      co_await explore.publish(target.roomId, ids, body, quoted);
    }
  } catch (const std::exception& e) {
    failed(QString::fromUtf8(e.what()));
    co_return;
  }

  // The post went out: from here on a failure is logged and skipped, so pressing Post again
  // never sends it twice.
  if (!self || !scope)
    co_return;
  if (const S* s = self->language())
    self->toast(postedToast(target, *s));
  try {
    if (ChatRepository* repo = scope->read(repositoryProvider).get()) {
      const std::optional<db::Room> row = co_await repo->db().room(target.roomId);
      // The user's own post should not count as unseen. It is taken to follow the last one in the
      // local row: with lastSeq 41, the room is marked seen up to 42.
      if (row && scope)
        scope->read(exploreSeenProvider).see(target.roomId, row->lastSeq + 1);
    }
  } catch (const std::exception& e) {
    logFailure(u"marking a new post seen: "_s, QString::fromUtf8(e.what()));
  }
  if (!self || !scope)
    co_return;
  const SessionNotifier& session = scope->read(sessionProvider);
  const RouteFacts& facts = scope->read(routeFactsProvider);
  // Worked out before the composer closes, while the session and the facts are at hand. A profile
  // post leads to the user's page, or to the room's page when the session has ended.
  const QString path = target.isProfile() && session.session()
                           ? facts.userPath(session.session()->profile.id)
                           : facts.roomPath(target.roomId);
  // `published_` takes over as `posting_` ends, so ready() stays false.
  self->posting_ = false;
  self->published_ = true;
  // The view may destroy the model in answer to this signal, so after it only the local scope and
  // path are used.
  emit self->closeRequested();
  if (scope)
    scope->read(routerProvider).go(path);
}

} // namespace quorel
