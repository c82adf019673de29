/*
 * Decides which optional parts a row shows, then makes, updates, places and drops them. A changed
 * property runs update(), which asks wanted() for each part's file and host() for the item it goes
 * into, and compares the answer with the slot in parts_. A different file means drop() and make();
 * the same file only gets its values() again. place() then positions the parts, and placeTrail()
 * reports the width by which the row lays out its texts. Nothing is made before
 * componentComplete().
 */
#include "features/rooms/qml/room_tile_parts.h"

#include "features/rooms/qml/room_tile_texts.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace quorel {

namespace {

using namespace Qt::StringLiterals;

/// The parts' files, compiled once for every row of an engine.
QQmlComponent* component(QQmlEngine* engine, const QUrl& url)
{
  static QHash<QPair<QQmlEngine*, QUrl>, QPointer<QQmlComponent>> made;
  // The table has no lock, so calls must come from one thread. A component that failed to compile
  // stays in its slot, so its error is logged once and not for every row.
  QPointer<QQmlComponent>& slot = made[{engine, url}];
  if (!slot) {
    // Parented to the engine: gone with it (a later engine at the same address makes anew).
    slot = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, engine);
    if (slot->isError())
      qWarning().noquote() << slot->errorString();
  }
  return slot;
}

} // namespace

RoomTileParts::RoomTileParts(QObject* parent)
    : QObject(parent)
{}

RoomTileParts::~RoomTileParts() = default;

void RoomTileParts::setLead(QQuickItem* v)
{
  if (lead_ == v)
    return;
  lead_ = v;
  if (v) {
    connect(v, &QQuickItem::widthChanged, this, &RoomTileParts::place);
    connect(v, &QQuickItem::heightChanged, this, &RoomTileParts::place);
  }
  update();
  emit changed();
}

void RoomTileParts::setTexts(QQuickItem* v)
{
  if (texts_ == v)
    return;
  texts_ = v;
  if (auto* texts = qobject_cast<RoomTileTexts*>(v))
    connect(texts, &RoomTileTexts::laidOut, this, &RoomTileParts::place);
  update();
  emit changed();
}

void RoomTileParts::setTrail(QQuickItem* v)
{
  if (trail_ == v)
    return;
  trail_ = v;
  if (v) {
    connect(v, &QQuickItem::widthChanged, this, &RoomTileParts::place);
    connect(v, &QQuickItem::heightChanged, this, &RoomTileParts::place);
  }
  update();
  emit changed();
}

void RoomTileParts::setRoomId(const QVariant& v)
{
  if (roomId_ == v)
    return;
  roomId_ = v;
  update();
  emit changed();
}

QQuickItem* RoomTileParts::photo() const
{
  return parts_[photoPart].item;
}

void RoomTileParts::componentComplete()
{
  complete_ = true;
  update();
}

QUrl RoomTileParts::wanted(Part part) const
{
  // An empty address means the part is not shown. "saved" counts as having no avatar, since it
  // gets a mark of its own instead.
  const bool avatarShown = showAvatars_ && kind_ != u"saved"_s;
  switch (part) {
  case photoPart:
    return avatarShown && !avatarUrl_.isEmpty() ? QUrl(u"qrc:/Quorel/Ui/AvatarPhoto.qml"_s)
                                                : QUrl();
  case callPart:
    return avatarShown && inCall_ && kind_ != u"secret"_s && kind_ != u"bridged"_s
               ? QUrl(u"qrc:/Quorel/Ui/AvatarCallBadge.qml"_s)
               : QUrl();
  // Without avatars, going from one kind other than "dm" to another keeps the same file, so
  // update() only sets the new kind; going to "dm" drops the mark.
  case markPart:
    if (!showAvatars_)
      return kind_ != u"dm"_s ? QUrl(u"qrc:/Quorel/Features/Rooms/RoomTypeMark.qml"_s) : QUrl();
    if (kind_ == u"saved"_s)
      return QUrl(u"qrc:/Quorel/Features/Rooms/RoomSavedMark.qml"_s);
    if (kind_ == u"secret"_s)
      return QUrl(u"qrc:/Quorel/Features/Rooms/RoomLockMark.qml"_s);
    return {};
  case networkPart:
    return avatarShown && kind_ == u"bridged"_s && !network_.isEmpty()
               ? QUrl(u"qrc:/Quorel/Features/Rooms/RoomNetworkMark.qml"_s)
               : QUrl();
  case businessPart:
    return business_.isEmpty() ? QUrl() : QUrl(u"qrc:/Quorel/Ui/BusinessBadgeIcon.qml"_s);
  case badgePart:
    return condensed_ && badge_ > 0 ? QUrl(u"qrc:/Quorel/Kit/UnreadBadge.qml"_s) : QUrl();
  case botPart:
    return iconKind_ == u"bot"_s ? QUrl(u"qrc:/Quorel/Features/Rooms/RoomBotAppButton.qml"_s)
                                 : QUrl();
  case partCount:
    break;
  }
  return {};
}

// The keys must be property names of the parts' files: setProperty() on a name the object lacks
// gives no error, only a new dynamic property. The branches for the mark must match those in
// wanted().
QVariantMap RoomTileParts::values(Part part) const
{
  switch (part) {
  case photoPart:
    return {{u"url"_s, avatarUrl_}, {u"size"_s, avatarSize_}};
  case markPart:
    if (!showAvatars_)
      return {{u"kind"_s, kind_}};
    if (kind_ == u"saved"_s)
      return {{u"avatarSize"_s, avatarSize_}};
    return {};
  case networkPart:
    return {{u"network"_s, network_}};
  case businessPart:
    return {{u"code"_s, business_}, {u"size"_s, 16}};
  case badgePart:
    return {{u"count"_s, badge_}, {u"muted"_s, muted_}};
  case botPart:
    return {{u"roomId"_s, roomId_}};
  case callPart:
  case partCount:
    break;
  }
  return {};
}

QQuickItem* RoomTileParts::host(Part part) const
{
  switch (part) {
  case photoPart:
  case callPart:
  case markPart:
  case networkPart:
    return lead_;
  case businessPart:
    return texts_;
  case badgePart:
  case botPart:
    return trail_;
  case partCount:
    break;
  }
  return nullptr;
}

void RoomTileParts::update()
{
  if (!complete_)
    return;
  bool made = false;
  for (int i = 0; i < partCount; ++i) {
    const auto part = Part(i);
    const QUrl url = host(part) ? wanted(part) : QUrl();
    Made& slot = parts_[i];
    // The second test catches an item destroyed from outside. A failed make() leaves the slot
    // empty, so it is tried again at each later update while the part is wanted.
    if (url != slot.url || (!url.isEmpty() && !slot.item)) {
      drop(part);
      if (!url.isEmpty())
        make(part, url);
      // Set for a drop too: a condensed row's badge going from 3 to 0 must give its width back to
      // the texts.
      made = true;
      continue;
    }
    if (slot.item) {
      const QVariantMap now = values(part);
      for (auto it = now.cbegin(); it != now.cend(); ++it)
        slot.item->setProperty(it.key().toUtf8().constData(), it.value());
    }
  }
  if (made)
    place();
}

void RoomTileParts::make(Part part, const QUrl& url)
{
  QQmlContext* context = qmlContext(this);
  QQuickItem* into = host(part);
  if (!context || !into)
    return;
  QQmlComponent* file = component(context->engine(), url);
  if (!file || !file->isReady())
    return;
  // The object stays unfinished until completeCreate(), so that its values, z and parents are in
  // place before its completion handlers run.
  QObject* object = file->beginCreate(context);
  auto* item = qobject_cast<QQuickItem*>(object);
  if (!item) {
    delete object;
    return;
  }
  if (part == businessPart)
    item->setObjectName(u"businessBadge"_s);
  const QVariantMap now = values(part);
  for (auto it = now.cbegin(); it != now.cend(); ++it)
    item->setProperty(it.key().toUtf8().constData(), it.value());
  // Above the initials, in the order the lead's parts overlap: the photo, the call disc, the
  // mark, the network's badge.
  item->setZ(part == photoPart     ? 1
             : part == callPart    ? 2
             : part == markPart    ? 3
             : part == networkPart ? 4
                                   : 0);
  item->setParent(into);
  item->setParentItem(into);
  file->completeCreate();
  parts_[part] = {url, item};
  // A part may change size by itself; placing again keeps the trailing width right.
  connect(item, &QQuickItem::widthChanged, this, &RoomTileParts::place);
  connect(item, &QQuickItem::heightChanged, this, &RoomTileParts::place);
  // Emitted last, since listeners read photo() at once, from the slot filled above.
  if (part == photoPart)
    emit photoChanged();
}

void RoomTileParts::drop(Part part)
{
  Made& slot = parts_[part];
  slot.url = QUrl();
  if (QQuickItem* item = slot.item) {
    // Cleared before the signal, so that photo() is already null for its listeners.
    slot.item = nullptr;
    disconnect(item, nullptr, this, nullptr);
    item->setParentItem(nullptr);
    item->setParent(nullptr);
    // A drop can happen while a signal of this very item is being handled, so it leaves the scene
    // now and is deleted from the event loop.
    item->deleteLater();
    if (part == photoPart)
      emit photoChanged();
  }
}

void RoomTileParts::place()
{
  if (lead_) {
    const qreal w = lead_->width(), h = lead_->height();
    for (Part part : {photoPart, markPart, networkPart}) {
      if (QQuickItem* item = parts_[part].item) {
        item->setPosition({0, 0});
        item->setSize({w, h});
      }
    }
    // The call disc at the bottom end corner, a little below the picture.
    if (QQuickItem* item = parts_[callPart].item)
      item->setPosition({w - item->width(), h + 3 - item->height()});
  }
  if (auto* texts = qobject_cast<RoomTileTexts*>(texts_.data())) {
    if (QQuickItem* item = parts_[businessPart].item)
      item->setPosition(texts->businessSlot().topLeft());
  }
  placeTrail();
}

void RoomTileParts::placeTrail()
{
  QQuickItem* badge = parts_[badgePart].item;
  QQuickItem* bot = parts_[botPart].item;
  // A badge 20 wide and an "Open" 60 wide give 80; once the row has made trail_ that wide, "Open"
  // sits at 80 - 60 = 20, right after the badge.
  const qreal width = (badge ? badge->width() : 0) + (bot ? bot->width() : 0);
  if (trail_) {
    if (badge)
      badge->setPosition({0, 0});
    // "Open" at the end, centred across.
    if (bot)
      bot->setPosition(
          {trail_->width() - bot->width(), qreal(qRound((trail_->height() - bot->height()) / 2))});
  }
  // The row answers the signal by resizing trail_, which leads back here through place(). The
  // width is then the same as the stored one, which ends the round.
  if (width != trailWidth_) {
    trailWidth_ = width;
    emit trailWidthChanged();
  }
}

} // namespace quorel
