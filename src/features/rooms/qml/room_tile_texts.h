#pragma once

// The text column of a chats-list row as one drawn item: the name line (the secret chat's lock
// or the room type's icon, the name cut with an ellipsis, the verified mark, room for the
// business badge, the lock and muted marks; at the end side the pin, the ticks and the time)
// and, unless condensed, the preview line (the draft's label, the preview cut with an
// ellipsis, the mention mark and the unread badge). It draws what RoomTile's texts and icons
// drew, with the same fonts, sizes, gaps and colours, mirrored in a right-to-left interface;
// a list of rooms then makes one item per row for them instead of a few dozen.
//
//   RoomTileTexts { name: tile.name; stamp: tile.stamp; previewText: tile.previewText ... }
//
// The business badge carries a tooltip, so the row makes it as an item of its own and places
// it at businessSlot. The font, colours and digits are the window's (its theme and S).

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ThemeObject;
class SObject;

class RoomTileTexts : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  /// The room's type ("secret" draws the lock and the green name).
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  /// "bot", "group", "channel", "community" or "" (no icon).
  Q_PROPERTY(QString iconKind READ iconKind WRITE setIconKind NOTIFY changed)
  Q_PROPERTY(QString verified READ verified WRITE setVerified NOTIFY changed)
  /// A business badge's code: its place is kept free (businessSlot).
  Q_PROPERTY(QString business READ business WRITE setBusiness NOTIFY changed)
  Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY changed)
  Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY changed)
  Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY changed)
  /// 0 none, 1 single, 2 double (read).
  Q_PROPERTY(int ticks READ ticks WRITE setTicks NOTIFY changed)
  Q_PROPERTY(QString stamp READ stamp WRITE setStamp NOTIFY changed)
  Q_PROPERTY(bool unread READ unread WRITE setUnread NOTIFY changed)
  Q_PROPERTY(QString previewKind READ previewKind WRITE setPreviewKind NOTIFY changed)
  Q_PROPERTY(QString previewLabel READ previewLabel WRITE setPreviewLabel NOTIFY changed)
  Q_PROPERTY(QString previewText READ previewText WRITE setPreviewText NOTIFY changed)
  /// The preview line reads right to left (its pieces stand where the interface puts them).
  Q_PROPERTY(bool previewRtl READ previewRtl WRITE setPreviewRtl NOTIFY changed)
  Q_PROPERTY(bool mentions READ mentions WRITE setMentions NOTIFY changed)
  /// The unread count (0: no badge).
  Q_PROPERTY(int badge READ badge WRITE setBadge NOTIFY changed)
  /// One line only: no preview line.
  Q_PROPERTY(bool condensed READ condensed WRITE setCondensed NOTIFY changed)
  /// The row is filled with the accent colour: everything is drawn in white.
  Q_PROPERTY(bool accentFill READ accentFill WRITE setAccentFill NOTIFY changed)
  /// Where the business badge goes (item coordinates; empty without one).
  Q_PROPERTY(QRectF businessSlot READ businessSlot NOTIFY laidOut)

public:
  /// What is drawn, one entry per text, icon or disc; tests read them by name (pieceRect).
  struct Piece
  {
    enum class Kind
    {
      text,
      icon,
      disc,
    };
    Kind kind = Kind::text;
    /// "name", "stamp", "ticks", "pin", "typeIcon", "secretLock", "verified", "lock", "muted",
    /// "draftLabel", "preview", "mention", "badge" and, inside the discs, "mentionText" and
    /// "badgeText".
    QString id;
    QRectF rect;
    QColor color;
    /// The glyphs, placed as in a layout at `origin` (relative to the rectangle's corner).
    QList<QGlyphRun> glyphs;
    QPointF origin;
    /// The text drawn (after the ellipsis; the icon's name for an icon).
    QString text;
    qreal rotation = 0;
  };

  explicit RoomTileTexts(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& v) { set(name_, v); }
  QString kind() const { return kind_; }
  void setKind(const QString& v) { set(kind_, v); }
  QString iconKind() const { return iconKind_; }
  void setIconKind(const QString& v) { set(iconKind_, v); }
  QString verified() const { return verified_; }
  void setVerified(const QString& v) { set(verified_, v); }
  QString business() const { return business_; }
  void setBusiness(const QString& v) { set(business_, v); }
  bool locked() const { return locked_; }
  void setLocked(bool v) { set(locked_, v); }
  bool muted() const { return muted_; }
  void setMuted(bool v) { set(muted_, v); }
  bool pinned() const { return pinned_; }
  void setPinned(bool v) { set(pinned_, v); }
  int ticks() const { return ticks_; }
  void setTicks(int v) { set(ticks_, v); }
  QString stamp() const { return stamp_; }
  void setStamp(const QString& v) { set(stamp_, v); }
  bool unread() const { return unread_; }
  void setUnread(bool v) { set(unread_, v); }
  QString previewKind() const { return previewKind_; }
  void setPreviewKind(const QString& v) { set(previewKind_, v); }
  QString previewLabel() const { return previewLabel_; }
  void setPreviewLabel(const QString& v) { set(previewLabel_, v); }
  QString previewText() const { return previewText_; }
  void setPreviewText(const QString& v) { set(previewText_, v); }
  bool previewRtl() const { return previewRtl_; }
  void setPreviewRtl(bool v) { set(previewRtl_, v); }
  bool mentions() const { return mentions_; }
  void setMentions(bool v) { set(mentions_, v); }
  int badge() const { return badge_; }
  void setBadge(int v) { set(badge_, v); }
  bool condensed() const { return condensed_; }
  void setCondensed(bool v) { set(condensed_, v); }
  bool accentFill() const { return accentFill_; }
  void setAccentFill(bool v) { set(accentFill_, v); }
  QRectF businessSlot() const { return businessSlot_; }

  /// Where piece `id` is drawn (item coordinates), an empty rectangle when it is not.
  Q_INVOKABLE QRectF pieceRect(const QString& id) const;
  /// The text piece `id` draws ("" when none): the name or preview after its ellipsis, the
  /// time, the badge's count.
  Q_INVOKABLE QString pieceText(const QString& id) const;
  /// Piece `id`'s colour (invalid when it is not drawn).
  Q_INVOKABLE QColor pieceColor(const QString& id) const;
  /// The ids of the pieces drawn, in drawing order.
  Q_INVOKABLE QStringList pieceIds() const;
  /// Lays the pieces out now (they are otherwise laid out before the next frame).
  Q_INVOKABLE void layOut();

  void paint(QPainter* painter) override;

signals:
  void changed();
  void laidOut();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
  template <typename T> void set(T& field, const T& value)
  {
    if (field == value)
      return;
    field = value;
    dirty_ = true;
    polish();
    emit changed();
  }
  void attach();
  const Piece* piece(const QString& id) const;

  QString name_;
  QString kind_;
  QString iconKind_;
  QString verified_;
  QString business_;
  bool locked_ = false;
  bool muted_ = false;
  bool pinned_ = false;
  int ticks_ = 0;
  QString stamp_;
  bool unread_ = false;
  QString previewKind_;
  QString previewLabel_;
  QString previewText_;
  bool previewRtl_ = false;
  bool mentions_ = false;
  int badge_ = 0;
  bool condensed_ = false;
  bool accentFill_ = false;

  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  bool dirty_ = true;
  QList<Piece> pieces_;
  QRectF businessSlot_;
};

} // namespace quorel
