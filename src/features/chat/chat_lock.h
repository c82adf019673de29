#pragma once

// Chat locks on screen: the texts of the server's lock error codes, the numeric pad every lock
// page uses, the page of several code steps (set, change, remove), the gate shown in place of
// a locked chat, and the two ways in (setting a lock, the options of a locked chat).
//
// The server keeps every code; this side only passes the digits typed on the pad to the
// repository's lock calls and forgets them. Codes never reach a log line or a file.
//
//   PinPadModel pad;  pad.setChecker(&gate);      // the gate checks each 4-digit code
//   pad.digit(u"1"_s) ... pad.digit(u"4"_s);      // the fourth digit sends it
//
//   setChatLock(scope, roomId, context);          // the code page, then "Chat locked. ..."
//   showChatLockOptions(scope, roomId, at, context);
//
// The pad, the page and the gate are view models (Quorel.Features.Chat makes them in QML as
// PinPadModel, PinFlowModel and ChatLockGateModel).

#include "base/screen_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class AppCalendar;
class S;
class Scope;
template <typename T> class Watched;
namespace db {
struct Room;
}

/// The text of a lock error code: "wait:<seconds>" (60 when the seconds are not a number),
/// "wrong_pin", "not_locked"; anything else is "Something went wrong".
QString lockError(const S& s, const QString& code);

/// The gate's subtitle while a removal is pending: the removal time as the calendar writes
/// its date and time.
QString lockRemovalText(const S& s, const AppCalendar& calendar, const QDateTime& removesAt);

/// The gate's title: the room's name, the other person's in a direct chat, "Chat lock" before
/// the row has loaded.
QString lockGateTitle(const S& s, const std::optional<db::Room>& room);

/// Checks a 4-digit code for a pad: none when it was taken, else the text to show under the
/// dots. Implemented by view models that are QObjects; the pad holds them by QObject.
class PinChecker
{
public:
  virtual ~PinChecker() = default;
  /// Runs past the checker's own life when its view closes first: implementations guard
  /// themselves after every await.
  virtual QCoro::Task<std::optional<QString>> check(QString code) = 0;
};

/// The pad's state: the digits typed so far, the error under the dots and whether a code is
/// being checked. Only the on-screen keys type.
class PinPadModel : public QObject
{
  Q_OBJECT
  /// The line above the dots; a new title empties the digits and keeps the error.
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
  /// What checks a full code (an object that implements PinChecker).
  Q_PROPERTY(QObject* checker READ checker WRITE setChecker NOTIFY checkerChanged)
  /// How many digits are typed (0 to 4).
  Q_PROPERTY(int filled READ filled NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
  static constexpr int kLength = 4;

  explicit PinPadModel(QObject* parent = nullptr);
  ~PinPadModel() override;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  QObject* checker() const { return checker_; }
  void setChecker(QObject* checker);
  int filled() const { return int(code_.size()); }
  QString error() const { return error_; }
  bool busy() const { return busy_; }

  /// A digit key (a Latin digit): nothing while busy or with 4 digits typed; the fourth digit
  /// sends the code to the checker and empties the pad once it answered.
  Q_INVOKABLE void digit(const QString& digit);
  /// The backspace key: the last digit goes, also while busy.
  Q_INVOKABLE void backspace();
  /// The pad left the screen: the digits typed are forgotten.
  Q_INVOKABLE void forget();

signals:
  void titleChanged();
  void checkerChanged();
  void changed();

private:
  QCoro::Task<> send(QString code);

  QString title_;
  QPointer<QObject> checker_;
  QString code_;
  QString error_;
  bool busy_ = false;
};

/// What the last step of a code page answers: none for success, else the error to show and
/// the step to go back to.
struct PinFlowError
{
  QString text;
  int step = 0;
};
using PinFlowFinish = std::function<QCoro::Task<std::optional<PinFlowError>>(QStringList codes)>;

/// The page that asks one 4-digit code per step. The step shown is the number of codes given;
/// the last one sends them all. `kind` chooses the steps and what they do for `room`:
/// "set" (new code, again), "change" (current, new, again) or "remove" (current).
class PinFlowModel : public quorel::ScreenModel, public PinChecker
{
  Q_OBJECT
  Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY flowChanged)
  Q_PROPERTY(double room READ roomValue WRITE setRoomValue NOTIFY flowChanged)
  Q_PROPERTY(QStringList titles READ titles NOTIFY flowChanged)
  Q_PROPERTY(int step READ step NOTIFY flowChanged)
  /// The title of the step shown.
  Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY flowChanged)

public:
  explicit PinFlowModel(QObject* parent = nullptr);
  ~PinFlowModel() override;

  void attach(Scope& scope) override;

  QString kind() const { return kind_; }
  void setKind(const QString& kind);
  double roomValue() const { return double(room_); }
  void setRoomValue(double v) { setRoom(qint64(v)); }
  qint64 room() const { return room_; }
  void setRoom(qint64 room);
  QStringList titles() const;
  int step() const { return int(codes_.size()); }
  QString stepTitle() const;

  /// Steps and a last action of one's own instead of `kind`'s (titles in both languages are
  /// the caller's).
  void setFlow(QStringList titles, PinFlowFinish finish);

  QCoro::Task<std::optional<QString>> check(QString code) override;

signals:
  void flowChanged();
  /// The last step succeeded: the page closes with true.
  void finished();

private:
  PinFlowFinish finishFor() const;

  QString kind_;
  qint64 room_ = 0;
  QStringList codes_;
  std::optional<QStringList> ownTitles_;
  PinFlowFinish ownFinish_;
};

/// The gate in place of a locked chat: its title, the pending removal, the code check and the
/// "Forgot the code?" request.
class ChatLockGateModel : public quorel::ScreenModel, public PinChecker
{
  Q_OBJECT
  Q_PROPERTY(double room READ roomValue WRITE setRoomValue NOTIFY gateChanged)
  Q_PROPERTY(QString title READ title NOTIFY gateChanged)
  /// The removal text while the lock's removal is pending, else "".
  Q_PROPERTY(QString removal READ removal NOTIFY gateChanged)
  /// The "Forgot the code?" button shows (no removal pending).
  Q_PROPERTY(bool canForget READ canForget NOTIFY gateChanged)

public:
  explicit ChatLockGateModel(QObject* parent = nullptr);
  ~ChatLockGateModel() override;

  void attach(Scope& scope) override;

  double roomValue() const { return double(room_); }
  void setRoomValue(double v) { setRoom(qint64(v)); }
  void setRoom(qint64 room);
  QString title() const { return title_; }
  QString removal() const { return removal_; }
  bool canForget() const { return removal_.isEmpty(); }

  QCoro::Task<std::optional<QString>> check(QString code) override;
  /// Asks to confirm, then requests the lock's removal; a toast tells how it went.
  Q_INVOKABLE void forgot();

signals:
  void gateChanged();

private:
  void begin(Scope& scope);
  void rebuild();
  QCoro::Task<> requestRemoval();

  qint64 room_ = 0;
  bool started_ = false;
  std::shared_ptr<Watched<std::optional<db::Room>>> row_;
  QString title_;
  QString removal_;
};

/// Sets a lock on a room without one: the code page with a new code asked twice; a toast once
/// the lock is set and `context` is still there. Nothing signed out.
QCoro::Task<> setChatLock(Scope& scope, qint64 room, QPointer<QObject> context = {});

/// The options of a locked room, a menu at `at` (window coordinates) or a sheet without it:
/// change the code, or remove the lock. The chosen page runs on its own; its toast follows
/// once it closed with success and `context` is still there. Nothing signed out.
QCoro::Task<> showChatLockOptions(Scope& scope, qint64 room, std::optional<QPointF> at = {},
                                  QPointer<QObject> context = {});

/// What a room menu offers: the options of a locked room, else setting a lock.
QCoro::Task<> offerChatLock(Scope& scope, qint64 room, std::optional<QPointF> at = {},
                            QPointer<QObject> context = {});

} // namespace quorel
