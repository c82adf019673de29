/*
 * Lays out and paints one chats-list row. Once the row is complete, a changed property other than
 * the index runs apply(), which hands the values to texts_ and parts_, decides whether the
 * initials show, and ends in layOut() and refreshSurface(). Two things flow back from parts_: its
 * trailing width, which lays the row out again, and its photo, which followPhoto() watches for
 * failure. Mouse events pass through press_, whose verdict becomes tapped, menuAsked or peekAsked.
 */
#include "features/rooms/qml/room_tile_item.h"

#include "features/rooms/qml/room_tile_parts.h"
#include "features/rooms/qml/room_tile_texts.h"
#include "ui/qml/colour_fade.h"
#include "ui/qml/colours.h"
#include "ui/qml/flat_rect.h"
#include "ui/qml/initials_disc.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/s_object.h"
#include "ui/qml/theme_object.h"

#include <QMouseEvent>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kWideInset = 6;   // a wide window's card, from the row's sides
constexpr qreal kWideRadius = 14; // and its corners
constexpr qreal kLeadStart = 12;  // the avatar from the start side
constexpr qreal kTextsGap = 12;   // between the avatar and the texts
constexpr qreal kTrailEnd = 14;   // the trailing parts from the end side
constexpr qreal kTrailGap = 8;    // between the texts and the trailing parts
constexpr qreal kTrailHeight = 22;
constexpr qreal kHairline = 0.5;
constexpr qreal kHairlineOpacity = 0.55;

} // namespace

RoomTileItem::RoomTileItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setSize(QSizeF(360, 70));
  lead_ = new QQuickItem(this);
  texts_ = new RoomTileTexts(this);
  trail_ = new QQuickItem(this);
  hairline_ = new FlatRect(this);
  hairline_->setObjectName(u"hairline"_s);
  parts_ = new RoomTileParts(this);
}

RoomTileItem::~RoomTileItem() = default;

void RoomTileItem::setIndex(int v)
{
  if (index_ == v)
    return;
  index_ = v;
  emit indexChanged();
}

void RoomTileItem::setRoomId(const QVariant& v)
{
  if (roomId_ == v)
    return;
  roomId_ = v;
  setObjectName(u"roomTile:"_s + v.toString());
  apply();
  emit changed();
}

void RoomTileItem::setBadge(const QVariant& v)
{
  if (badge_ == v)
    return;
  badge_ = v;
  apply();
  emit changed();
}

// The label is read out for drafts only and joined with nothing between: name "Ann", label "Draft:
// " and text "hi" give "Ann, Draft: hi".
QString RoomTileItem::accessibleName() const
{
  if (previewText_.isEmpty())
    return name_;
  return name_ + u", "_s + (previewKind_ == u"draft" ? previewLabel_ : QString()) + previewText_;
}

void RoomTileItem::classBegin()
{
  QQuickPaintedItem::classBegin();
  // The parts live in the row's context: they find the theme there, and the files of the parts
  // made from QML. Given it before the row goes into its list's window, where they look it up.
  if (QQmlContext* context = qmlContext(this)) {
    for (QObject* part : std::initializer_list<QObject*>{lead_, texts_, trail_, parts_})
      QQmlEngine::setContextForObject(part, context);
  }
}

// parts_ completes last: until then its setters only store, so the parts are made once, from the
// full set of values. The signals are connected before that, since making the parts can already
// report a photo or a trailing width. complete_ is set before apply(), which returns at once
// without it.
void RoomTileItem::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  parts_->setLead(lead_);
  parts_->setTexts(texts_);
  parts_->setTrail(trail_);
  connect(parts_, &RoomTileParts::trailWidthChanged, this, &RoomTileItem::layOut);
  connect(parts_, &RoomTileParts::photoChanged, this, &RoomTileItem::followPhoto);
  complete_ = true;
  attach();
  apply();
  parts_->componentComplete();
}

void RoomTileItem::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  // A row completed outside a window may have found no theme; it looks again on entering one,
  // until theme_ is set.
  if (change == ItemSceneChange && value.window && !theme_ && complete_) {
    attach();
    refreshSurface(false);
    layOut();
  }
}

void RoomTileItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size())
    layOut();
}

void RoomTileItem::attach()
{
  // theme_ and language_ are set only here. While they are null, tokens() gives default tokens and
  // layOut() works left to right.
  followLook(this, theme_, language_, [this] {
    refreshSurface(false);
    layOut();
  });
}

void RoomTileItem::apply()
{
  if (!complete_)
    return;
  setHeight(condensed_ ? 60 : 70);
  RoomTileTexts& t = *texts_;
  t.setName(name_);
  t.setKind(kind_);
  t.setIconKind(iconKind_);
  t.setVerified(verified_);
  t.setBusiness(business_);
  t.setLocked(locked_);
  t.setMuted(muted_);
  t.setPinned(pinned_);
  t.setTicks(ticks_);
  t.setStamp(stamp_);
  t.setUnread(unread_);
  t.setPreviewKind(previewKind_);
  t.setPreviewLabel(previewLabel_);
  t.setPreviewText(previewText_);
  t.setPreviewRtl(previewRtl_);
  t.setMentions(mentions_);
  t.setBadge(badge_.toInt());
  t.setCondensed(condensed_);
  t.setAccentFill(accentFill());

  RoomTileParts& p = *parts_;
  p.setRoomId(roomId_);
  p.setKind(kind_);
  p.setAvatarUrl(avatarUrl_);
  p.setShowAvatars(showAvatars_);
  p.setAvatarSize(avatarSize());
  p.setInCall(inCall_);
  p.setBusiness(business_);
  p.setNetwork(network_);
  p.setIconKind(iconKind_);
  p.setCondensed(condensed_);
  p.setBadge(badge_.toInt());
  p.setMuted(muted_);

  // The initials on the name's gradient, unless a photo shows.
  const bool avatarShown = showAvatars_ && kind_ != u"saved";
  // With a picture address set, the initials stay hidden while the photo loads and appear only if
  // it fails.
  const bool initials =
      avatarShown && (avatarUrl_.isEmpty() || (photo_ && photo_->property("failed").toBool()));
  // Made at the first need, then kept and only hidden, so showing them again costs no new item.
  if (initials && !initials_) {
    initials_ = new InitialsDisc();
    if (QQmlContext* context = qmlContext(this))
      QQmlEngine::setContextForObject(initials_, context);
    initials_->setParent(lead_);
    initials_->setParentItem(lead_);
    // Named in full because InitialsDisc has a setSize of its own, taking one number, which hides
    // the item's.
    initials_->QQuickItem::setSize(lead_->size());
  }
  if (initials_) {
    initials_->setVisible(initials);
    initials_->setName(name_);
    initials_->setSize(avatarSize());
  }
  layOut();
  // The first look is taken at once; later changes fade in.
  refreshSurface(applied_);
  applied_ = true;
}

void RoomTileItem::followPhoto()
{
  if (photo_)
    disconnect(photo_, nullptr, this, nullptr);
  // The photo is known only as a QQuickItem, so its failed property and failedChanged signal are
  // reached by name; photoStateChanged() must stay a slot for that.
  photo_ = parts_->photo();
  // A photo that fails shows the initials again.
  if (photo_)
    connect(photo_, SIGNAL(failedChanged()), this, SLOT(photoStateChanged()));
  // Runs also when the photo is gone, so that the initials can come back.
  apply();
}

void RoomTileItem::photoStateChanged()
{
  apply();
}

QRectF RoomTileItem::surface() const
{
  if (!wide_)
    return QRectF(0, 0, width(), height());
  // A wide row of 360 by 70 has its card at (6, 1), 348 by 68.
  return QRectF(kWideInset, 1, width() - 2 * kWideInset, height() - 2);
}

void RoomTileItem::layOut()
{
  if (!complete_)
    return;
  const QRectF s = surface();
  const bool rtl = language_ && language_->rtl();
  // Laid out from the left, then mirrored in a right-to-left interface.
  const auto place = [&](QQuickItem* item, qreal x, qreal w, qreal h) {
    // In a card 348 wide, an avatar 52 wide at x 12 is mirrored to 348 - 12 - 52 = 284.
    const qreal at = rtl ? s.width() - x - w : x;
    item->setPosition(QPointF(s.left() + at, s.top() + (s.height() - h) / 2));
    item->setSize(QSizeF(w, h));
  };
  // Without avatars the lead is 24 wide for the type mark, but 0 for "dm", which has no mark; the
  // gap after it then goes too.
  const qreal leadWidth = showAvatars_ ? avatarSize() : kind_ == u"dm" ? 0 : 24;
  const qreal leadHeight = showAvatars_ ? avatarSize() : 24;
  place(lead_, kLeadStart, leadWidth, leadHeight);
  if (initials_)
    initials_->QQuickItem::setSize(lead_->size());
  // This sums the parts' own widths, not that of trail_, so sizing trail_ below does not feed back
  // into it.
  const qreal trailWidth = parts_->trailWidth();
  const qreal trailX = s.width() - kTrailEnd - trailWidth;
  place(trail_, trailX, trailWidth, kTrailHeight);
  const qreal textsX = kLeadStart + leadWidth + (leadWidth > 0 ? kTextsGap : 0);
  // In a narrow row 360 wide, with an avatar of 52 and 30 of trailing parts, the texts run from 76
  // to 308; with no trailing parts they reach 346.
  const qreal textsRight = trailX - (trailWidth > 0 ? kTrailGap : 0);
  place(texts_, textsX, std::max<qreal>(0, textsRight - textsX), condensed_ ? 22 : 48);

  const bool line = !last_ && !accentFill();
  hairline_->setVisible(line);
  if (line) {
    const qreal right = s.width() - (condensed_ ? trailWidth + kTrailEnd : 0);
    const qreal w = std::max<qreal>(0, right - textsX);
    // One pixel of the screen (half a point on a double density one), on the screen's pixels
    // as a Rectangle there is drawn: under the surface's bottom.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1;
    const qreal thick = std::max(kHairline, 1 / scale);
    // In a narrow row 70 high the line's top is ceil(69.5) = 70 at scale 1 and ceil(139) / 2 =
    // 69.5 at scale 2.
    hairline_->setPosition(QPointF(s.left() + (rtl ? s.width() - textsX - w : textsX),
                                   std::ceil((s.bottom() - kHairline) * scale) / scale));
    hairline_->setSize(QSizeF(w, thick));
    hairline_->setColor(withAlpha(tokens().separator(), kHairlineOpacity));
  }
}

const Tokens& RoomTileItem::tokens() const
{
  static const Tokens fallback;
  return theme_ ? theme_->tokens() : fallback;
}

QColor RoomTileItem::surfaceFor() const
{
  // The first match wins: an accent-filled row is also selected, so it is asked first, and
  // hovering does not tint a selected row.
  if (accentFill())
    return tokens().accent();
  if (selected_)
    return tokens().selection();
  if (hovered_)
    return tokens().hover();
  return QColor(Qt::transparent);
}

void RoomTileItem::refreshSurface(bool fade)
{
  surface_.set(surfaceFor(), fade && isVisible() && window());
}

QSGNode* RoomTileItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  // When paintedStraight() returns true the base class is skipped, and with it paint(); otherwise
  // the row is painted as usual.
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void RoomTileItem::paint(QPainter* painter)
{
  painter->save();
  if (surface_.now().alpha() > 0) {
    const QRectF s = surface();
    painter->setPen(Qt::NoPen);
    painter->setBrush(surface_.now());
    if (wide_) {
      painter->setRenderHint(QPainter::Antialiasing, true);
      painter->drawRoundedRect(s, kWideRadius, kWideRadius);
    } else {
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->drawRect(s);
    }
  }
  painter->restore();
}

void RoomTileItem::hoverEnterEvent(QHoverEvent* event)
{
  hovered_ = true;
  refreshSurface(true);
  event->ignore();
}

void RoomTileItem::hoverLeaveEvent(QHoverEvent* event)
{
  hovered_ = false;
  refreshSurface(true);
  event->ignore();
}

void RoomTileItem::mousePressEvent(QMouseEvent* event)
{
  // Only the surface takes presses (a wide window's card is inset).
  if (!surface().contains(event->position())) {
    // An ignored press goes on to what lies beneath, and press_ never starts.
    event->ignore();
    return;
  }
  press_.press(event, this);
}

void RoomTileItem::mouseMoveEvent(QMouseEvent* event)
{
  press_.move(event);
}

void RoomTileItem::mouseReleaseEvent(QMouseEvent* event)
{
  switch (press_.release(event, surface().contains(event->position()))) {
  case TapPress::Tap::primary:
    emit tapped();
    break;
  case TapPress::Tap::secondary:
    emit menuAsked(event->scenePosition());
    break;
  case TapPress::Tap::none:
    break;
  }
}

void RoomTileItem::mouseUngrabEvent()
{
  // Another item has taken the mouse, such as the list on starting a flick, so the press must end
  // without a tap.
  press_.cancel();
}

void RoomTileItem::timerEvent(QTimerEvent* event)
{
  // Timers that are not the press's go to the base class. A long press in a wide window ends here
  // and asks for nothing.
  if (!press_.held(event)) {
    QQuickPaintedItem::timerEvent(event);
    return;
  }
  if (!wide_)
    emit peekAsked();
}

} // namespace quorel
