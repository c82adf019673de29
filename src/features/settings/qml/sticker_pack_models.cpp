/*
 * Fills the pack pages from the sticker API and sends their changes back to it. One model splits
 * the user's catalogue into added and other packs, one lists the packs for operators, and one
 * edits a single pack. Each loads on attach(), and apart from deleting a pack, a change that
 * succeeds is followed by a fresh load() instead of an edit to the rows in place. Requests go
 * through run(), with callbacks for success and failure and a lane number. Adding a picture takes
 * two calls from the view that share picked_: addPicture() fills it, then addPicked() or
 * dropPicked() empties it.
 */
#include "features/settings/qml/sticker_pack_models.h"

#include "chat/api/sticker_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/settings/sticker_rules.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "media/pick_image.h"
#include "net/api_error.h"
#include "pickers/my_stickers.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// The load never shows as busy; the pack page's actions do, in a lane of their own; picking a
// picture waits on the file dialog in a third.
constexpr int kPacksLoadLane = 0;
constexpr int kPacksActionLane = 1;
constexpr int kPacksPickLane = 2;
constexpr int kPacksPreviewLane = 3;
constexpr int kPacksDeleteLane = 4;

// The message is dropped when there is no toast service or no language yet, so failure handlers
// can call this without checking either.
void packsToast(const ScopeLink& scope, const S* s, const QString& en, const QString& fa)
{
  if (Toasts* toasts = scope.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

/// The composer's sticker panel reads the user's packs again.
void reloadMyStickers(const ScopeLink& scope)
{
  if (MyStickers* mine = scope.read(myStickersProvider))
    mine->reload();
}

/// The window's language, English before the model has a window.
const S& packsLanguage(const S* s)
{
  // A reference is returned, so the fallback has to outlive the call; without static it would
  // dangle.
  static const SEn english;
  return s ? *s : english;
}

} // namespace

// ---- rows ----

StickerPackRowsModel::StickerPackRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const Row& r) { return std::pair(r.id, r.copy); },
            {{PackIdRole, "packId", [](const Row& r) { return double(r.id); }},
             {NameRole, "name", &Row::name},
             {CountTextRole, "countText", &Row::countText},
             {SubtitleRole, "subtitle", &Row::subtitle},
             {GifRole, "gif", &Row::gif},
             {CoverUrlRole, "coverUrl", &Row::coverUrl},
             {CoverMimeRole, "coverMime", &Row::coverMime},
             {DefaultRole, "isDefault", &Row::isDefault},
             {AddedRole, "added", &Row::added}})
{}

void StickerPackRowsModel::setPacks(const QList<StickerPack>& packs, const S& s, bool markDefault)
{
  // Numbers the repeats of an id. For packs 7, 9, 7 the two 7s get different copy numbers, so
  // their (id, copy) keys stay distinct.
  KeyOccurrences<qint64> copies;
  QList<Row> rows;
  rows.reserve(packs.size());
  for (const StickerPack& pack : packs) {
    // A pack without a cover still gets its row, with the url and mime of a default Sticker.
    const Sticker cover = settings::packCover(pack).value_or(Sticker{});
    const QString count = settings::packCountText(pack, s);
    // The subtitle starts as the count and may grow; countText stays the bare count.
    QString subtitle = count;
    if (markDefault && pack.isDefault)
      subtitle +=
          u" · "_s + s.t(u"Everyone has it by default"_s, u"پیش‌فرض برای همه"_s);
    rows.append({.id = pack.id,
                 .copy = copies.next(pack.id),
                 .name = pack.name,
                 .countText = count,
                 .subtitle = subtitle,
                 .gif = pack.isGif(),
                 .coverUrl = cover.url,
                 .coverMime = cover.mime,
                 .isDefault = pack.isDefault,
                 .added = pack.added});
  }
  rows_.setRows(std::move(rows));
}

// ---- the user's packs ----

StickerPacksPageModel::StickerPacksPageModel(QObject* parent)
    : ScreenModel(parent)
{}

void StickerPacksPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  load();
}

void StickerPacksPageModel::toast(const QString& en, const QString& fa)
{
  packsToast(scope_, language(), en, fa);
}

void StickerPacksPageModel::load()
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api)
    return;
  run([api, owner = QPointer<QObject>(this)] { return api->allStickerPacks(false, owner); },
      [this](QList<StickerPack> packs) {
        // Stored before show(), which builds both lists from packs_. A failure stores an empty
        // list, not nullopt, so loaded() turns true and the page can leave its loading state. A
        // failed reload therefore also replaces packs that were already listed.
        packs_ = std::move(packs);
        show();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             // The empty state, not an error.
             packs_ = QList<StickerPack>{};
             show();
           },
       .lane = kPacksLoadLane});
}

// Splits packs_ by its added flag and keeps the order within each half: A added, B not, C added
// gives A, C in mine_ and B in others_.
void StickerPacksPageModel::show()
{
  QList<StickerPack> mine;
  QList<StickerPack> others;
  for (const StickerPack& pack : packs_.value_or(QList<StickerPack>{}))
    (pack.added ? mine : others).append(pack);
  const S& s = packsLanguage(language());
  mine_.setPacks(mine, s);
  others_.setPacks(others, s);
}

QString StickerPacksPageModel::previewCount() const
{
  return settings::packCountText(preview_, packsLanguage(language()));
}

void StickerPacksPageModel::preview(double packId, bool added)
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api)
    return;
  const qint64 id = qint64(packId);
  // The fallback for a failed read, copied before the request starts so that a reload of packs_ in
  // the meantime cannot change it. For an id that is not in the list it holds nothing but the id.
  StickerPack row;
  row.id = id;
  for (const StickerPack& pack : packs_.value_or(QList<StickerPack>{})) {
    if (pack.id == id) {
      row = pack;
      break;
    }
  }
  // Success and failure both end here, so the sheet opens either way. The fields are set before
  // the signal because previewReady is what makes the view read the preview properties again.
  const auto open = [this, added](const StickerPack& pack) {
    preview_ = pack;
    // Taken from the tapped row, not from the pack that was read.
    previewAdded_ = added;
    previewStickers_.setStickers(pack.stickers);
    emit previewReady();
  };
  run([api, id, owner = QPointer<QObject>(this)] { return api->stickerPack(id, owner); }, open,
      {.busy = false,
       .failed = [open, row](const std::exception&) { open(row); },
       .lane = kPacksPreviewLane});
}

// The row does not move between the lists until the server has accepted the change and load()
// brings the new flags. A refusal toasts and leaves both lists as they were.
void StickerPacksPageModel::setAdded(double packId, bool added)
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api)
    return;
  run([api, id = qint64(packId), added,
       owner = QPointer<QObject>(this)] { return api->setStickerPackAdded(id, added, owner); },
      [this](const QJsonValue&) {
        reloadMyStickers(scope_);
        load();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); },
       .lane = kPacksActionLane});
}

// ---- the operators' list ----

AdminStickerPacksModel::AdminStickerPacksModel(QObject* parent)
    : ScreenModel(parent)
{}

void AdminStickerPacksModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  load();
}

void AdminStickerPacksModel::load()
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api)
    return;
  // Used for a failure too, with an empty list. This model keeps no packs besides its rows, so
  // loaded_ records that an answer came, even an empty one.
  const auto show = [this](const QList<StickerPack>& packs) {
    loaded_ = true;
    packs_.setPacks(packs, packsLanguage(language()), true);
  };
  run([api, owner = QPointer<QObject>(this)] { return api->allStickerPacks(true, owner); }, show,
      {.busy = false,
       .failed = [show](const std::exception&) { show({}); },
       .lane = kPacksLoadLane});
}

void AdminStickerPacksModel::create(const QString& name, const QString& kind, bool isDefault)
{
  StickerApi* api = scope_.read(stickerApiProvider);
  const QString trimmed = name.trimmed();
  if (!api || trimmed.isEmpty())
    return;
  // Only the exact text "gif" makes a GIF pack; anything else, "GIF" included, becomes "sticker".
  const QString packKind = kind == u"gif" ? u"gif"_s : u"sticker"_s;
  run(
      [api, trimmed, packKind, isDefault, owner = QPointer<QObject>(this)] {
        return api->createStickerPack(trimmed, packKind, isDefault, owner);
      },
      [this](const StickerPack& pack) {
        // The editor does not depend on the refreshed list: openPack carries the id from the
        // server's reply.
        load();
        emit openPack(double(pack.id));
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             packsToast(scope_, language(), u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
           },
       .lane = kPacksActionLane});
}

// Reloads whether or not the editor changed anything, since the closing page does not report what
// it did.
void AdminStickerPacksModel::packClosed()
{
  reloadMyStickers(scope_);
  load();
}

// ---- one pack ----

AdminStickerPackModel::AdminStickerPackModel(QObject* parent)
    : ScreenModel(parent)
{}

void AdminStickerPackModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  load();
}

// The id may be set before or after attach(). Before, there is no scope and attach() does the
// loading; after, the load starts here. Setting the same id again sends no request.
void AdminStickerPackModel::setPackId(double id)
{
  if (qint64(id) == packId_)
    return;
  packId_ = qint64(id);
  emit changed();
  if (scope_)
    load();
}

QString AdminStickerPackModel::countText() const
{
  return pack_ ? settings::packCountText(*pack_, packsLanguage(language())) : QString();
}

void AdminStickerPackModel::toast(const QString& en, const QString& fa)
{
  packsToast(scope_, language(), en, fa);
}

void AdminStickerPackModel::load()
{
  // No pack is numbered 0: the page has not been given its pack yet.
  if (packId_ == 0)
    return;
  StickerApi* api = scope_.read(stickerApiProvider);
  Scope* scope = scope_.get();
  // The page's actions need the account's repository: without one the page has nothing to do.
  if (!api || !scope || !scope->read(repositoryProvider).get()) {
    emit closeAsked();
    return;
  }
  run([api, id = packId_, owner = QPointer<QObject>(this)] { return api->stickerPack(id, owner); },
      [this](StickerPack pack) {
        // Has to come before the move below, which leaves pack.stickers unusable.
        stickers_.setStickers(pack.stickers);
        pack_ = std::move(pack);
      },
      {.busy = false,
       .failed = [this](const std::exception&) { emit closeAsked(); },
       .lane = kPacksLoadLane});
}

// The shared path for edits to the open pack. The success handler ignores its arguments, so jobs
// with different result types fit. A failure reloads as well, which puts the page back to what the
// server holds.
template <class Job> void AdminStickerPackModel::act(Job job)
{
  run(std::move(job), [this](auto&&...) { load(); },
      {.failed =
           [this](const std::exception&) {
             toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
             load();
           },
       .lane = kPacksActionLane});
}

void AdminStickerPackModel::rename(const QString& text)
{
  StickerApi* api = scope_.read(stickerApiProvider);
  const QString name = text.trimmed();
  if (name.isEmpty())
    return;
  if (!api) {
    toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    return;
  }
  act([api, id = packId_, name, owner = QPointer<QObject>(this)] {
    // Only the name is filled in here and only the flag in setDefault(), so neither action sends a
    // stale value for the other's field.
    return api->updateStickerPack(id, {.name = name, .isDefault = std::nullopt}, owner);
  });
}

void AdminStickerPackModel::setDefault(bool on)
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api) {
    toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    return;
  }
  act([api, id = packId_, on, owner = QPointer<QObject>(this)] {
    return api->updateStickerPack(id, {.name = std::nullopt, .isDefault = on}, owner);
  });
}

void AdminStickerPackModel::deleteSticker(double stickerId)
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api) {
    toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    return;
  }
  act([api, id = qint64(stickerId), owner = QPointer<QObject>(this)] {
    return api->deleteSticker(id, owner);
  });
}

void AdminStickerPackModel::addPicture()
{
  Scope* scope = scope_.get();
  // No new picture is picked while an action such as an upload still runs.
  if (!scope || busy())
    return;
  run(
      [scope = QPointer<Scope>(scope)]() -> QCoro::Task<std::optional<Upload>> {
        if (!scope)
          co_return std::nullopt;
        auto picking = pickImage(*scope);
        co_return co_await std::move(picking);
      },
      [this](std::optional<Upload> picture) {
        // No picture came back from the dialog: the flow ends quietly, with no emoji question and
        // no toast.
        if (!picture)
          return;
        // Set before the signal, because a view that answers at once calls addPicked(), which does
        // nothing while picked_ is empty.
        picked_ = std::move(picture);
        emit emojiAsked();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); },
       .lane = kPacksPickLane});
}

void AdminStickerPackModel::dropPicked()
{
  picked_.reset();
}

void AdminStickerPackModel::addPicked(const QString& emoji)
{
  if (!picked_)
    return;
  // A picked picture is used once. Moving the value out leaves the optional engaged, so it needs
  // the reset too; otherwise a second call would send an emptied Upload. If a later step fails,
  // the user has to pick again.
  Upload picture = std::move(*picked_);
  picked_.reset();
  Scope* scope = scope_.get();
  QPointer<ChatRepository> repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  if (!repo) {
    toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    return;
  }
  // Uploads first, then adds the attachment to the pack. The pack id is captured now, so a later
  // setPackId() cannot send the picture to another pack.
  act([scope = QPointer<Scope>(scope), repo, picture = std::move(picture), id = packId_,
       emoji = emoji.trimmed(), owner = QPointer<QObject>(this)]() -> QCoro::Task<QJsonValue> {
    const QJsonObject attachment = co_await repo->uploadAttachment(picture);
    // The window (and its sticker client) may have gone while the picture went up.
    if (!scope || !owner)
      throw ApiError::cancelled();
    const QJsonValue attachmentId = attachment.value(u"id"_s);
    // Adding the sticker needs a numeric id. Throwing sends an unusable reply down act()'s failure
    // path, with its toast and reload.
    if (!attachmentId.isDouble())
      throw ApiError::format(u"the attachment has no id"_s);
    co_return co_await scope->read(stickerApiProvider)
        .addSticker(id, attachmentId.toInteger(), emoji, owner);
  });
}

// Does not go through act(), whose reload after success would ask for the pack just deleted.
// Success asks the page to close instead.
void AdminStickerPackModel::deletePack()
{
  StickerApi* api = scope_.read(stickerApiProvider);
  if (!api)
    return;
  // A refusal says nothing: the page and its pack stay, so nothing looks deleted.
  run([api, id = packId_,
       owner = QPointer<QObject>(this)] { return api->deleteStickerPack(id, owner); },
      [this](const QJsonValue&) { emit closeAsked(); },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kPacksDeleteLane});
}

} // namespace quorel
