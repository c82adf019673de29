#pragma once

// The @username input's state: the filtered text, the server's verdict on it and a suggestion.
//
//   UsernameFieldModel { id: handle; onReported: (name, ok) => form.usernameOk = ok }
//   TextInput { onTextEdited: text = handle.edit(text) }
//   Text { text: handle.statusText; color: handle.state === "available" ? success : danger }
//
// Only A-Z, a-z, 0-9 and "_" are kept, at most 32 of them. A name other than the account's
// own is checked with the server 350 ms after the last change (GET /handles/<name>); a
// check that comes back for a name no longer in the field is dropped.
//
// A room's public ID (`roomHandle`) has no own name: every name is checked, the state is
// "checking" while a check waits or runs, and an empty field or a failed check leaves no state.

#include "base/clock.h"
#include "base/screen_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class Language;
class SessionNotifier;

class UsernameFieldModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text NOTIFY changed)
  /// "", "available", "taken", "reserved", "invalid", "empty", "failed", "checking" (or
  /// another reason the server gave).
  Q_PROPERTY(QString state READ state NOTIFY changed)
  /// The field holds a room's public ID (see above).
  Q_PROPERTY(bool roomHandle READ roomHandle WRITE setRoomHandle NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(bool ok READ ok NOTIFY changed)
  Q_PROPERTY(bool suggesting READ suggesting NOTIFY changed)

public:
  static constexpr int kCheckDelayMs = 350;

  explicit UsernameFieldModel(QObject* parent = nullptr);
  ~UsernameFieldModel() override;

  /// The field starts with the account's own username.
  void attach(Scope& scope) override;

  QString text() const { return text_; }
  QString state() const { return state_; }
  bool roomHandle() const { return roomHandle_; }
  void setRoomHandle(bool roomHandle);
  QString statusText() const;
  /// The name can be used: the server said "available", or it is the account's own.
  bool ok() const;
  /// A suggestion is asked for (the one call that shows as busy).
  bool suggesting() const { return busy(); }

  /// Only the allowed characters of `text`, at most 32 (the kit's @ID rule).
  static QString filter(const QString& text);

  /// Takes the field's new text; gives back the text to show.
  Q_INVOKABLE QString edit(const QString& text);
  /// Puts a name the server suggests into the field.
  Q_INVOKABLE void suggest();
  /// Checks the name in the field again, as after an edit (a room made public).
  Q_INVOKABLE void recheck();

signals:
  /// After every change of state: the trimmed name and whether it can be used.
  void reported(const QString& name, bool ok);

private:
  QString ownName() const;
  void setState(const QString& state);
  /// Drops the check under way or waiting: the text changed.
  void dropCheck();
  void check(const QString& name);
  void suggestionFailed();

  /// The server's checks of the typed name; a suggestion runs in the main lane.
  static constexpr int kCheckLane = 1;

  std::unique_ptr<ClockTimer> timer_;
  QString text_;
  QString state_;
  bool roomHandle_ = false;
};

} // namespace quorel
