/*
 * Shows the account's sticker packs and the stickers of the selected one. MyStickers supplies the
 * packs and StickerPickerMemory remembers the last pack and tab. A change in MyStickers or a call
 * of selectPack() leads to refresh(), which fills the list of packs, then the stickers, and then
 * emits changed(). What is selected is worked out by selected() on each read, so a pack that
 * disappears needs no separate handling. PickerMemory gives QML the remembered tab from the same
 * memory object.
 */
#include "pickers/qml/sticker_panel_model.h"

#include "base/qml_scope.h"
#include "base/scope.h"
#include "pickers/my_stickers.h"

#include <QQmlEngine>

namespace quorel {

// The key joins the pack's id with a copy number, so that a pack listed twice still gives two
// distinct rows.
StickerPacksModel::StickerPacksModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const Row& r) { return std::pair(r.id, r.copy); },
            {{PackIdRole, "packId", &Row::id},
             {NameRole, "name", &Row::name},
             {GifRole, "gif", &Row::gif},
             {CoverUrlRole, "coverUrl", &Row::coverUrl},
             {CoverMimeRole, "coverMime", &Row::coverMime}})
{}

void StickerPacksModel::setPacks(const QList<StickerPack>& packs)
{
  KeyOccurrences<qint64> copies;
  QList<Row> rows;
  rows.reserve(packs.size());
  for (const StickerPack& pack : packs) {
    // A pack without a cover shows its first sticker; with no stickers either, value(0) gives a
    // default Sticker instead of reading past the end.
    const Sticker cover = pack.cover.value_or(pack.stickers.value(0));
    rows.append({pack.id, copies.next(pack.id), pack.name, pack.isGif(), cover.url, cover.mime});
  }
  rows_.setRows(std::move(rows));
}

// Stickers are keyed by address and copy number, not by id. The id goes to QML as a double, the
// number type of JavaScript.
StickersModel::StickersModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const Row& r) { return std::pair(r.sticker.url, r.copy); },
            {{UrlRole, "url", [](const Row& r) { return r.sticker.url; }},
             {MimeRole, "mime", [](const Row& r) { return r.sticker.mime; }},
             {EmojiRole, "emoji", [](const Row& r) { return r.sticker.emoji; }},
             {IdRole, "stickerId", [](const Row& r) { return double(r.sticker.id); }}})
{}

void StickersModel::setStickers(const QList<Sticker>& stickers)
{
  KeyOccurrences<QString> copies;
  QList<Row> rows;
  rows.reserve(stickers.size());
  for (const Sticker& sticker : stickers)
    rows.append({sticker, copies.next(sticker.url)});
  rows_.setRows(std::move(rows));
}

StickerPanelModel::StickerPanelModel(QObject* parent)
    : QObject(parent)
{}

StickerPanelModel::StickerPanelModel(MyStickers* mine, StickerPickerMemory* memory, QObject* parent)
    : QObject(parent)
{
  attach(mine, memory);
}

void StickerPanelModel::componentComplete()
{
  // A model that was given its packs in the constructor keeps them.
  if (mine_)
    return;
  if (QQmlEngine* engine = qmlEngine(this)) {
    if (Scope* scope = maybeScopeOf(engine)) {
      attach(&scope->read(myStickersProvider), &scope->read(stickerPickerMemoryProvider));
      // The memory belongs to the scope; without this, selectPack() would write through a dangling
      // pointer after the scope is gone.
      connect(scope, &Scope::disposing, this, [this] { memory_ = nullptr; });
    }
  }
}

void StickerPanelModel::attach(MyStickers* mine, StickerPickerMemory* memory)
{
  mine_ = mine;
  memory_ = memory;
  // The remembered pack is taken before refresh(), so the first fill already shows its stickers.
  // Without a memory the id is 0, and selected() falls back to the first pack unless one has that
  // id.
  selectedId_ = memory ? memory->lastPack : 0;
  if (mine)
    connect(mine, &MyStickers::changed, this, &StickerPanelModel::refresh);
  refresh();
}

QString StickerPanelModel::state() const
{
  // Before attach() there is nothing to ask, and the panel counts as loading rather than empty or
  // failed.
  if (!mine_)
    return QStringLiteral("loading");
  switch (mine_->state()) {
  case MyStickers::State::loading:
    return QStringLiteral("loading");
  case MyStickers::State::failed:
    return QStringLiteral("failed");
  case MyStickers::State::loaded:
    break;
  }
  return QStringLiteral("loaded");
}

// The result points into the list held by MyStickers, so use it at once and do not keep it across
// a reload. It is null only when there are no packs.
const StickerPack* StickerPanelModel::selected() const
{
  if (!mine_ || mine_->packs().isEmpty())
    return nullptr;
  for (const StickerPack& pack : mine_->packs()) {
    if (pack.id == selectedId_)
      return &pack;
  }
  // A remembered pack that is gone: the first one.
  return &mine_->packs().first();
}

// Gives the pack really shown, which may differ from the stored id: with 7 stored and packs 3 and
// 5 loaded, this is 3. The stored 7 stays, so that pack is selected again if a later load brings
// it back.
qint64 StickerPanelModel::selectedId() const
{
  const StickerPack* pack = selected();
  return pack ? pack->id : 0;
}

QString StickerPanelModel::selectedName() const
{
  const StickerPack* pack = selected();
  return pack ? pack->name : QString();
}

bool StickerPanelModel::selectedGif() const
{
  const StickerPack* pack = selected();
  return pack && pack->isGif();
}

bool StickerPanelModel::empty() const
{
  // Holds only after a successful load, so that loading and failure are not shown as having no
  // packs.
  return state() == u"loaded" && (!mine_ || mine_->packs().isEmpty());
}

void StickerPanelModel::selectPack(qint64 id)
{
  // The id is not checked against the packs here; selected() deals with an unknown one at each
  // read.
  selectedId_ = id;
  if (memory_)
    memory_->lastPack = id;
  refresh();
}

void StickerPanelModel::retry()
{
  if (mine_)
    mine_->reload();
}

void StickerPanelModel::refresh()
{
  // Both lists are filled before changed() goes out, so its handlers see packs and stickers that
  // belong together.
  packs_.setPacks(mine_ ? mine_->packs() : QList<StickerPack>());
  const StickerPack* pack = selected();
  stickers_.setStickers(pack ? pack->stickers : QList<Sticker>());
  emit changed();
}

void PickerMemory::setLastTab(int tab)
{
  // Without a memory the tab is not stored at all, and setting the same tab again emits nothing,
  // which keeps two-way bindings from looping.
  if (!memory_ || memory_->lastTab == tab)
    return;
  memory_->lastTab = tab;
  emit lastTabChanged();
}

void PickerMemory::componentComplete()
{
  if (QQmlEngine* engine = qmlEngine(this)) {
    if (Scope* scope = maybeScopeOf(engine)) {
      memory_ = &scope->read(stickerPickerMemoryProvider);
      connect(scope, &Scope::disposing, this, [this] { memory_ = nullptr; });
      // Bindings evaluated before completion had no memory to read from; this makes them read the
      // remembered tab.
      emit lastTabChanged();
    }
  }
}

} // namespace quorel
