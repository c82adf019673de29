#pragma once

// One row of the chats list as one item: the avatar, the name line (type icon, name, badges,
// pin, ticks, time) and, in the expanded mode, the preview line with the mention mark and the
// unread badge. Everything shown is worked out by RoomsModel; the row only lays it out. It draws
// its own surface (the selection, the hover tint, the accent fill of the open room in a wide
// window) and the hairline under its texts, and makes in C++ what it shows: the two lines
// (RoomTileTexts), the initials (InitialsDisc, only while no photo shows) and the places of the
// rare parts (RoomTileParts). Rows are made as the list scrolls, so each costs little: no
// bindings, no handlers, no objects of QML of its own.
//
//   RoomTileItem { condensed: rooms.condensed; onTapped: rooms.open(roomId) }
//
// The row's properties of a room are required (the roles of RoomsModel). A left tap asks to open
// the room, a long one (narrow windows only) its peek, a right tap its menu at the tap.

#include "ui/qml/colour_fade.h"
#include "ui/qml/tap_press.h"
#include "ui/qml/tokens.h"
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>

#include <QtQml/qqmlregistration.h>

namespace quorel {

class FlatRect;
class InitialsDisc;
class RoomTileParts;
class RoomTileTexts;
class SObject;
class ThemeObject;

class RoomTileItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged REQUIRED)
  Q_PROPERTY(QVariant roomId READ roomId WRITE setRoomId NOTIFY changed REQUIRED)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed REQUIRED)
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed REQUIRED)
  Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY changed REQUIRED)
  /// The peer's presence: rows show no presence dot; kept for the rows of global search.
  Q_PROPERTY(QString presence READ presence WRITE setPresence NOTIFY changed REQUIRED)
  Q_PROPERTY(bool inCall READ inCall WRITE setInCall NOTIFY changed REQUIRED)
  Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY changed REQUIRED)
  Q_PROPERTY(bool unread READ unread WRITE setUnread NOTIFY changed REQUIRED)
  Q_PROPERTY(QVariant badge READ badge WRITE setBadge NOTIFY changed REQUIRED)
  Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY changed REQUIRED)
  Q_PROPERTY(int ticks READ ticks WRITE setTicks NOTIFY changed REQUIRED)
  Q_PROPERTY(QString stamp READ stamp WRITE setStamp NOTIFY changed REQUIRED)
  Q_PROPERTY(bool mentions READ mentions WRITE setMentions NOTIFY changed REQUIRED)
  Q_PROPERTY(QString verified READ verified WRITE setVerified NOTIFY changed REQUIRED)
  Q_PROPERTY(QString business READ business WRITE setBusiness NOTIFY changed REQUIRED)
  /// A bridged room's outside network ("" for none; lists without the role leave it out).
  Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY changed)
  Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY changed REQUIRED)
  Q_PROPERTY(QString iconKind READ iconKind WRITE setIconKind NOTIFY changed REQUIRED)
  Q_PROPERTY(QString previewKind READ previewKind WRITE setPreviewKind NOTIFY changed REQUIRED)
  Q_PROPERTY(QString previewLabel READ previewLabel WRITE setPreviewLabel NOTIFY changed REQUIRED)
  Q_PROPERTY(QString previewText READ previewText WRITE setPreviewText NOTIFY changed REQUIRED)
  /// The preview line reads right to left.
  Q_PROPERTY(bool previewRtl READ previewRtl WRITE setPreviewRtl NOTIFY changed REQUIRED)
  Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed REQUIRED)

  /// One line, 60 high (70 with the preview line).
  Q_PROPERTY(bool condensed READ condensed WRITE setCondensed NOTIFY changed)
  Q_PROPERTY(bool showAvatars READ showAvatars WRITE setShowAvatars NOTIFY changed)
  /// The list's last row: no hairline under it.
  Q_PROPERTY(bool last READ last WRITE setLast NOTIFY changed)
  /// A wide window: the row is a rounded card inset from the sides; no peek on a long press.
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
  /// The open room in a wide window: filled with the accent colour, drawn in white.
  Q_PROPERTY(bool accentFill READ accentFill NOTIFY changed)
  Q_PROPERTY(qreal avatarSize READ avatarSize NOTIFY changed)
  /// What the row reads out as: its name and its preview.
  Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
  explicit RoomTileItem(QQuickItem* parent = nullptr);
  ~RoomTileItem() override;

  int index() const { return index_; }
  void setIndex(int v);
  QVariant roomId() const { return roomId_; }
  void setRoomId(const QVariant& v);
  QString name() const { return name_; }
  void setName(const QString& v) { set(name_, v); }
  QString kind() const { return kind_; }
  void setKind(const QString& v) { set(kind_, v); }
  QString avatarUrl() const { return avatarUrl_; }
  void setAvatarUrl(const QString& v) { set(avatarUrl_, v); }
  QString presence() const { return presence_; }
  void setPresence(const QString& v) { set(presence_, v); }
  bool inCall() const { return inCall_; }
  void setInCall(bool v) { set(inCall_, v); }
  bool muted() const { return muted_; }
  void setMuted(bool v) { set(muted_, v); }
  bool unread() const { return unread_; }
  void setUnread(bool v) { set(unread_, v); }
  QVariant badge() const { return badge_; }
  void setBadge(const QVariant& v);
  bool pinned() const { return pinned_; }
  void setPinned(bool v) { set(pinned_, v); }
  int ticks() const { return ticks_; }
  void setTicks(int v) { set(ticks_, v); }
  QString stamp() const { return stamp_; }
  void setStamp(const QString& v) { set(stamp_, v); }
  bool mentions() const { return mentions_; }
  void setMentions(bool v) { set(mentions_, v); }
  QString verified() const { return verified_; }
  void setVerified(const QString& v) { set(verified_, v); }
  QString business() const { return business_; }
  void setBusiness(const QString& v) { set(business_, v); }
  QString network() const { return network_; }
  void setNetwork(const QString& v) { set(network_, v); }
  bool locked() const { return locked_; }
  void setLocked(bool v) { set(locked_, v); }
  QString iconKind() const { return iconKind_; }
  void setIconKind(const QString& v) { set(iconKind_, v); }
  QString previewKind() const { return previewKind_; }
  void setPreviewKind(const QString& v) { set(previewKind_, v); }
  QString previewLabel() const { return previewLabel_; }
  void setPreviewLabel(const QString& v) { set(previewLabel_, v); }
  QString previewText() const { return previewText_; }
  void setPreviewText(const QString& v) { set(previewText_, v); }
  bool previewRtl() const { return previewRtl_; }
  void setPreviewRtl(bool v) { set(previewRtl_, v); }
  bool selected() const { return selected_; }
  void setSelected(bool v) { set(selected_, v); }
  bool condensed() const { return condensed_; }
  void setCondensed(bool v) { set(condensed_, v); }
  bool showAvatars() const { return showAvatars_; }
  void setShowAvatars(bool v) { set(showAvatars_, v); }
  bool last() const { return last_; }
  void setLast(bool v) { set(last_, v); }
  bool wide() const { return wide_; }
  void setWide(bool v) { set(wide_, v); }
  bool accentFill() const { return selected_ && wide_; }
  qreal avatarSize() const { return condensed_ ? 42 : 52; }
  QString accessibleName() const;

  void paint(QPainter* painter) override;

signals:
  void changed();
  void indexChanged();
  void tapped();
  /// A secondary click: the room menu at `at` (window coordinates).
  void menuAsked(QPointF at);
  /// A long press in a narrow window: the room peek.
  void peekAsked();

protected:
  void classBegin() override;
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void timerEvent(QTimerEvent* event) override;

private:
  template <typename T> void set(T& field, const T& value)
  {
    if (field == value)
      return;
    field = value;
    apply();
    emit changed();
  }
  /// Hands the row's properties to its parts and lays them out (once complete).
  void apply();
  void layOut();
  void attach();
  /// The surface's colour for the row's state; faded to when it changes on screen.
  void refreshSurface(bool fade);
  QColor surfaceFor() const;
  const Tokens& tokens() const;
  /// The surface in item coordinates (inset in a wide window).
  QRectF surface() const;
  void followPhoto();
  Q_SLOT void photoStateChanged();

  int index_ = -1;
  QVariant roomId_;
  QString name_;
  QString kind_;
  QString avatarUrl_;
  QString presence_;
  bool inCall_ = false;
  bool muted_ = false;
  bool unread_ = false;
  QVariant badge_;
  bool pinned_ = false;
  int ticks_ = 0;
  QString stamp_;
  bool mentions_ = false;
  QString verified_;
  QString business_;
  QString network_;
  bool locked_ = false;
  QString iconKind_;
  QString previewKind_;
  QString previewLabel_;
  QString previewText_;
  bool previewRtl_ = false;
  bool selected_ = false;
  bool condensed_ = false;
  bool showAvatars_ = true;
  bool last_ = false;
  bool wide_ = false;

  bool complete_ = false;
  bool applied_ = false;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  QQuickItem* lead_ = nullptr;
  QQuickItem* trail_ = nullptr;
  RoomTileTexts* texts_ = nullptr;
  InitialsDisc* initials_ = nullptr;
  RoomTileParts* parts_ = nullptr;
  QPointer<QQuickItem> photo_;

  bool hovered_ = false;
  /// The surface's colour, fading in 200 ms.
  ColourFade surface_{200, [this] { update(); }};
  /// The line under the texts.
  FlatRect* hairline_ = nullptr;

  TapPress press_;
};

} // namespace quorel
