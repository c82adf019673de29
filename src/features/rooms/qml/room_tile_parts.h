#pragma once

// The rare parts of a chats-list row, made only for the rows that show them: the photo, the
// call disc, the lead mark (the Saved Messages disc, a secret chat's lock badge or, without
// avatars, the room type's icon), a bridged room's network badge, the business badge, the condensed
// mode's unread badge and a bot's "Open". One object per row tells from the row's properties which
// it needs and makes those from files shared by every row; a row then makes no item at all for the
// parts it does not show (a Loader per part made one each).
//
//   RoomTileParts { lead: lead; texts: texts; trail: trail; kind: tile.kind ... }
//
// The parts go into `lead` (filling it; the call disc at its bottom end corner), into `texts`
// at its businessSlot and into `trail` (the badge at its start, "Open" at its end).

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class RoomTileTexts;

class RoomTileParts : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QQuickItem* lead READ lead WRITE setLead NOTIFY changed)
  Q_PROPERTY(QQuickItem* texts READ texts WRITE setTexts NOTIFY changed)
  Q_PROPERTY(QQuickItem* trail READ trail WRITE setTrail NOTIFY changed)
  Q_PROPERTY(QVariant roomId READ roomId WRITE setRoomId NOTIFY changed)
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY changed)
  Q_PROPERTY(bool showAvatars READ showAvatars WRITE setShowAvatars NOTIFY changed)
  Q_PROPERTY(qreal avatarSize READ avatarSize WRITE setAvatarSize NOTIFY changed)
  Q_PROPERTY(bool inCall READ inCall WRITE setInCall NOTIFY changed)
  Q_PROPERTY(QString business READ business WRITE setBusiness NOTIFY changed)
  /// A bridged room's outside network.
  Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY changed)
  Q_PROPERTY(QString iconKind READ iconKind WRITE setIconKind NOTIFY changed)
  Q_PROPERTY(bool condensed READ condensed WRITE setCondensed NOTIFY changed)
  Q_PROPERTY(int badge READ badge WRITE setBadge NOTIFY changed)
  Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY changed)
  /// The photo while one is made (an AvatarPhoto), else null.
  Q_PROPERTY(QQuickItem* photo READ photo NOTIFY photoChanged)
  /// The width the trailing parts take (the badge's and "Open"'s).
  Q_PROPERTY(qreal trailWidth READ trailWidth NOTIFY trailWidthChanged)

public:
  explicit RoomTileParts(QObject* parent = nullptr);
  ~RoomTileParts() override;

  QQuickItem* lead() const { return lead_; }
  void setLead(QQuickItem* v);
  QQuickItem* texts() const { return texts_; }
  void setTexts(QQuickItem* v);
  QQuickItem* trail() const { return trail_; }
  void setTrail(QQuickItem* v);
  QVariant roomId() const { return roomId_; }
  void setRoomId(const QVariant& v);
  QString kind() const { return kind_; }
  void setKind(const QString& v) { set(kind_, v); }
  QString avatarUrl() const { return avatarUrl_; }
  void setAvatarUrl(const QString& v) { set(avatarUrl_, v); }
  bool showAvatars() const { return showAvatars_; }
  void setShowAvatars(bool v) { set(showAvatars_, v); }
  qreal avatarSize() const { return avatarSize_; }
  void setAvatarSize(qreal v) { set(avatarSize_, v); }
  bool inCall() const { return inCall_; }
  void setInCall(bool v) { set(inCall_, v); }
  QString business() const { return business_; }
  void setBusiness(const QString& v) { set(business_, v); }
  QString network() const { return network_; }
  void setNetwork(const QString& v) { set(network_, v); }
  QString iconKind() const { return iconKind_; }
  void setIconKind(const QString& v) { set(iconKind_, v); }
  bool condensed() const { return condensed_; }
  void setCondensed(bool v) { set(condensed_, v); }
  int badge() const { return badge_; }
  void setBadge(int v) { set(badge_, v); }
  bool muted() const { return muted_; }
  void setMuted(bool v) { set(muted_, v); }
  QQuickItem* photo() const;
  qreal trailWidth() const { return trailWidth_; }

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();
  void photoChanged();
  void trailWidthChanged();

private:
  enum Part
  {
    photoPart,
    callPart,
    markPart,
    networkPart,
    businessPart,
    badgePart,
    botPart,
    partCount,
  };
  struct Made
  {
    QUrl url;
    QPointer<QQuickItem> item;
  };

  template <typename T> void set(T& field, const T& value)
  {
    if (field == value)
      return;
    field = value;
    update();
    emit changed();
  }
  /// Makes, drops and updates the parts for the row's properties as they are now.
  void update();
  QUrl wanted(Part part) const;
  QVariantMap values(Part part) const;
  QQuickItem* host(Part part) const;
  void make(Part part, const QUrl& url);
  void drop(Part part);
  void place();
  void placeTrail();

  QPointer<QQuickItem> lead_;
  QPointer<QQuickItem> texts_;
  QPointer<QQuickItem> trail_;
  QVariant roomId_;
  QString kind_;
  QString avatarUrl_;
  bool showAvatars_ = true;
  qreal avatarSize_ = 52;
  bool inCall_ = false;
  QString business_;
  QString network_;
  QString iconKind_;
  bool condensed_ = false;
  int badge_ = 0;
  bool muted_ = false;

  bool complete_ = false;
  Made parts_[partCount];
  qreal trailWidth_ = 0;
};

} // namespace quorel
