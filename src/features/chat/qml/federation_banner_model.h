#pragma once

// The federation banner of a chat shared with another organisation's server: what the room's
// federation state says (federationLine), read at once and again every 15 seconds on the
// window's clock for as long as the banner lives, and the answer to a first message from a
// person of another organisation.
//
//   FederationBannerModel { id: fed; roomId: view.roomId }
//   visible: fed.shown; text: fed.text; enabled: !fed.busy; onClicked: fed.accept()
//
// A read that fails keeps what was shown; a tick while a read is still out is skipped. Another
// room clears the state and reads the new room's. Accept and Block post the answer, refresh the
// room's row, toast the outcome and read the state again; Block is asked first by the view.

#include "base/screen_model.h"
#include "features/chat/federation.h"

#include <QColor>
#include <QJsonObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class ClockTimer;

class FederationBannerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  /// The banner shows a line.
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  /// "ended", "unreachable", "request", "shared" or "" (nothing shown).
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  /// "muted", "warning" or "body".
  Q_PROPERTY(QString tone READ tone NOTIFY changed)
  Q_PROPERTY(QString icon READ icon NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QStringList names READ names NOTIFY changed)
  Q_PROPERTY(QStringList unreachable READ unreachable NOTIFY changed)
  /// Accept and Block show.
  Q_PROPERTY(bool buttons READ buttons NOTIFY changed)
  /// The warning line's ink and fill.
  Q_PROPERTY(QColor warningInk READ warningInk CONSTANT)
  Q_PROPERTY(QColor warningFill READ warningFill CONSTANT)

public:
  /// The state is read again this often while the banner lives.
  static constexpr int kRereadMs = 15'000;

  explicit FederationBannerModel(QObject* parent = nullptr);
  ~FederationBannerModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);

  /// The state last read; none before the first successful read of this room.
  const std::optional<QJsonObject>& info() const { return info_; }
  /// A read is out.
  bool reading() const { return reading_; }

  bool shown() const { return line().kind != chat::FederationLine::Kind::None; }
  QString kind() const;
  QString tone() const;
  QString icon() const { return line().icon; }
  QString text() const { return line().text; }
  QStringList names() const { return line().names; }
  QStringList unreachable() const { return line().unreachable; }
  bool buttons() const { return line().buttons; }
  QColor warningInk() const { return chat::warningInk; }
  QColor warningFill() const { return chat::warningFill; }

  /// Reads the room's state (unless a read is out already).
  Q_INVOKABLE void load();
  /// The question Block asks before it blocks.
  Q_INVOKABLE QString blockQuestion() const;
  Q_INVOKABLE void accept();
  /// After the question was answered yes.
  Q_INVOKABLE void block();

signals:
  void roomIdChanged();

private:
  chat::FederationLine line() const;
  void act(bool accept);
  void toast(const QString& en, const QString& fa);

  qint64 roomId_ = 0;
  std::optional<QJsonObject> info_;
  bool reading_ = false;
  std::unique_ptr<ClockTimer> timer_;
};

} // namespace quorel
