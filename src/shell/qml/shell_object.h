#pragma once

// The window's shell for QML: the singleton `Shell` of module Quorel.Shell.
//
//   import Quorel.Shell
//   Text { text: Shell.savedMessagesTitle }
//   ConnectionBanner {}                       // follows Shell.connecting
//   KeyringBanner {}                          // follows Shell.signInUnsaved
//   Shell.closeKeyboardOutside(Window.activeFocusItem, point)
//
// It holds the window's role (main, room or mini-app window), the room window's router and
// title, the connection banner's state and the Saved Messages title. In the main window the
// banner follows the account's realtime link (connectionProvider), across sign-ins and
// sign-outs; the keyring banner follows whether the credential store keeps the sign-in
// (SessionNotifier::remembered), and its Retry asks the store again.

#include "base/scope.h"
#include "net/realtime/connection_state.h"
#include "shell/room_window.h"
#include "shell/window_role.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Language;
class SessionNotifier;

class ShellObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Shell)
  QML_SINGLETON
  Q_PROPERTY(bool isRoomWindow READ isRoomWindow CONSTANT)
  Q_PROPERTY(bool isMiniAppWindow READ isMiniAppWindow CONSTANT)
  Q_PROPERTY(QString miniAppLaunch READ miniAppLaunch CONSTANT)
  Q_PROPERTY(int roomId READ roomIdValue NOTIFY roomChanged)
  Q_PROPERTY(int jump READ jumpValue NOTIFY roomChanged)
  Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
  Q_PROPERTY(QString savedMessagesTitle READ savedMessagesTitle NOTIFY savedMessagesTitleChanged)
  Q_PROPERTY(bool signInUnsaved READ signInUnsaved NOTIFY signInUnsavedChanged)
  Q_PROPERTY(bool retryingSignInSave READ retryingSignInSave NOTIFY retryingSignInSaveChanged)

public:
  ShellObject(Scope& scope, QObject* parent = nullptr);
  ~ShellObject() override;
  static ShellObject* create(QQmlEngine* engine, QJSEngine*);

  bool isRoomWindow() const { return role_.isRoomWindow(); }
  bool isMiniAppWindow() const { return role_.kind == WindowRole::Kind::MiniApp; }
  /// The launch's JSON text; empty outside the mini-app window.
  QString miniAppLaunch() const
  {
    return role_.miniAppLaunch ? QString::fromUtf8(role_.miniAppLaunch->toJson()) : QString();
  }
  qint64 roomId() const;
  qint64 jump() const;
  int roomIdValue() const { return int(roomId()); }
  int jumpValue() const { return int(jump()); }
  bool connecting() const;
  QString savedMessagesTitle() const { return savedMessagesTitle_; }
  /// The main window's sign-in is not in the credential store (locked or missing): not stored
  /// after a sign-in, or not readable at start.
  bool signInUnsaved() const;
  bool retryingSignInSave() const { return retrying_; }

  /// Asks the credential store again (stores the sign-in, or reads it when signed out). Does
  /// nothing while a retry runs.
  Q_INVOKABLE void retrySignInSave();

  /// The connection banner follows `state` (none: no account, nothing shown).
  void setConnection(ConnectionState* state);

  /// A press outside the focused text field takes the focus from it.
  Q_INVOKABLE void closeKeyboardOutside(QQuickItem* focused, const QPointF& scenePoint);
  /// A room window's title from its room (type, name, peer's name): set on the host's window
  /// when it changed.
  Q_INVOKABLE void showRoomTitle(const QString& type, const QString& name, const QString& peerName);

signals:
  void roomChanged();
  void connectingChanged();
  void savedMessagesTitleChanged();
  void signInUnsavedChanged();
  void retryingSignInSaveChanged();

private:
  void updateSavedMessagesTitle();
  /// The banner follows connectionProvider: now (on the next turn) and after every rebuild.
  void followConnection();

  Scope& scope_;
  WindowRole role_;
  Language& language_;
  std::unique_ptr<RoomWindowRouter> roomRouter_;
  QPointer<ConnectionState> connection_;
  SessionNotifier* session_ = nullptr; // the main window's
  bool retrying_ = false;
  QString savedMessagesTitle_;
};

extern const Provider<ShellObject> shellObjectProvider;

} // namespace quorel
