#pragma once

// The six-digit keypad of the screen lock: what has been typed, the title it stands at, its
// error and its wait. Create mode asks for a new passcode twice and hands it over (`created`);
// unlock mode checks six digits with the program's ScreenLock, which lifts the cover when they
// are right.
//
//   PasscodePad pad;                       // create mode
//   connect(&pad, &PasscodePad::created, page, &SecurityPageModel::turnOn);
//   pad.digit(u"1"_s); ...
//
// A seventh digit is ignored; backspace on nothing does nothing and keeps the error, which the
// next digit clears. While a check runs the six digits stay (more are ignored; a backspace
// shortens them and a failing check clears them anyway). While the lock waits after wrong
// passcodes every key is ignored. The digits are kept as ASCII whatever the keys showed.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace quorel {

class ClockTimer;
class ScreenLock;

class PasscodePad : public QObject
{
  Q_OBJECT
  Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY changed)
  /// Digits typed so far (the filled dots).
  Q_PROPERTY(int entered READ entered NOTIFY changed)
  /// Create mode: the first entry is held and the second asked for.
  Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
  Q_PROPERTY(Error error READ error NOTIFY changed)
  /// Unlock mode: whole seconds the keypad still waits after wrong passcodes (0: it takes keys).
  Q_PROPERTY(int waitSeconds READ waitSeconds NOTIFY changed)
  /// Unlock mode: six digits are being checked.
  Q_PROPERTY(bool checking READ checking NOTIFY changed)

public:
  enum class Mode
  {
    Unlock,
    Create,
  };
  Q_ENUM(Mode)
  enum class Error
  {
    None,
    /// "Wrong passcode"
    Wrong,
    /// "The passcodes do not match"
    Mismatch,
  };
  Q_ENUM(Error)

  explicit PasscodePad(QObject* parent = nullptr);
  ~PasscodePad() override;

  Mode mode() const { return mode_; }
  void setMode(Mode mode);
  /// The lock unlock mode checks with.
  void setLock(ScreenLock* lock);

  int entered() const { return int(digits_.size()); }
  bool confirming() const { return !first_.isEmpty(); }
  Error error() const { return error_; }
  int waitSeconds() const;
  bool checking() const;

  /// A digit key (its digit in any script).
  Q_INVOKABLE void digit(const QString& key);
  Q_INVOKABLE void backspace();
  /// Back to empty: no digits, no first entry, no error.
  Q_INVOKABLE void reset();

signals:
  void changed();
  /// Create mode: both entries matched.
  void created(const QString& passcode);

private:
  void lockChanged();

  Mode mode_ = Mode::Create;
  QPointer<ScreenLock> lock_;
  std::unique_ptr<ClockTimer> tick_;
  QString digits_;
  QString first_;
  Error error_ = Error::None;
  quint64 checkRound_ = 0;
};

} // namespace quorel
