/*
 * Gives QML the window's state according to its role. A room window gets a router of its own,
 * which supplies the room, the jump and the title changes sent to the host; the main window
 * follows the connection and the session instead. Members a role does not use stay null, and the
 * getters turn that into 0 or false. The scope is held by reference, and connection reads go
 * through the event loop, so connecting() stays false until a state has been set.
 */
#include "shell/qml/shell_object.h"

#include "account/session_notifier.h"
#include "base/qml_scope.h"
#include "chat/repository_provider.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "shell/windows/window_calls.h"

#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

ShellObject::ShellObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , role_(scope.read(windowRoleProvider))
    , language_(scope.read(languageProvider))
{
  if (role_.isRoomWindow()) {
    roomRouter_ = std::make_unique<RoomWindowRouter>(scope.read(routerProvider),
                                                     scope.read(routeFactsProvider), role_.roomId);
    connect(roomRouter_.get(), &RoomWindowRouter::roomChanged, this, &ShellObject::roomChanged);
  }
  // The main window writes the Saved Messages title in its language; a room window keeps its
  // own copy the same way, so its title rule reads the same text.
  updateSavedMessagesTitle();
  connect(&language_, &Language::changed, this, &ShellObject::updateSavedMessagesTitle);
  if (role_.isMain()) {
    followConnection();
    // The notifier lives as long as the scope, which outlives this singleton.
    session_ = &scope.read(sessionProvider);
    connect(session_, &SessionNotifier::rememberedChanged, this,
            &ShellObject::signInUnsavedChanged);
  }
}

ShellObject::~ShellObject() = default;

ShellObject* ShellObject::create(QQmlEngine* engine, QJSEngine*)
{
  return scopeSingleton(engine, shellObjectProvider);
}

qint64 ShellObject::roomId() const
{
  return roomRouter_ ? roomRouter_->room() : 0;
}

qint64 ShellObject::jump() const
{
  return roomRouter_ ? roomRouter_->jump() : 0;
}

bool ShellObject::connecting() const
{
  return connection_ && connection_->connecting();
}

bool ShellObject::signInUnsaved() const
{
  return session_ && !session_->remembered();
}

void ShellObject::retrySignInSave()
{
  if (!session_ || retrying_)
    return;
  // Raised before the coroutine starts, since it runs at once up to its first suspension and a
  // second press must already find the flag set.
  retrying_ = true;
  emit retryingSignInSaveChanged();
  // The pointers are parameters, not captures: parameters are copied into the coroutine frame,
  // while captures would die with this temporary lambda at the first suspension.
  [](QPointer<ShellObject> self, SessionNotifier* session) -> QCoro::Task<> {
    co_await session->retryRemember();
    // The view may have closed meanwhile.
    if (!self)
      co_return;
    self->retrying_ = false;
    emit self->retryingSignInSaveChanged();
  }(this, session_);
}

void ShellObject::setConnection(ConnectionState* state)
{
  // Without this, a replaced state that is still alive would go on signalling the banner.
  if (connection_)
    disconnect(connection_, nullptr, this, nullptr);
  connection_ = state;
  if (state)
    connect(state, &ConnectionState::deliveredChanged, this, &ShellObject::connectingChanged);
  emit connectingChanged();
}

void ShellObject::followConnection()
{
  // Read on the next turn of the event loop: never inside the QML load or inside the change
  // (a sign-in or sign-out) that rebuilt the account.
  const auto read = [this] {
    // The scope may have been disposed between queuing this call and running it.
    if (!scope_.isDisposed())
      setConnection(&scope_.read(connectionProvider));
  };
  connect(&scope_, &Scope::invalidated, this, [this, read](const ProviderBase* provider) {
    if (provider != &connectionProvider)
      return;
    // Dropped at once, so the banner reads as not connecting until the queued read finds the
    // rebuilt state.
    setConnection(nullptr);
    QTimer::singleShot(0, this, read);
  });
  QTimer::singleShot(0, this, read);
}

void ShellObject::closeKeyboardOutside(QQuickItem* focused, const QPointF& scenePoint)
{
  // Only text inputs and text edits give up focus; other focused items keep it.
  if (!focused || !(focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit")))
    return;
  // contains() expects the item's own coordinates, so the scene point is mapped first. A press
  // inside the field keeps its focus.
  if (focused->contains(focused->mapFromScene(scenePoint)))
    return;
  focused->setFocus(false);
}

void ShellObject::showRoomTitle(const QString& type, const QString& name, const QString& peerName)
{
  if (!roomRouter_)
    return;
  const QString title = roomWindowTitle(type, name, peerName, savedMessagesTitle_);
  // An unchanged title yields no value, so repeated calls from QML do not reach the host.
  if (const std::optional<QString> change = roomRouter_->titleChange(title))
    scope_.read(windowCallsProvider).setOwnWindowTitle(*change);
}

void ShellObject::updateSavedMessagesTitle()
{
  const QString title = language_.s().t(u"Saved Messages"_s, u"پیام\u200Cهای ذخیره\u200Cشده"_s);
  if (title == savedMessagesTitle_)
    return;
  savedMessagesTitle_ = title;
  emit savedMessagesTitleChanged();
}

const Provider<ShellObject> shellObjectProvider{
    [](Scope& scope) { return std::make_unique<ShellObject>(scope); }, "shell"};

} // namespace quorel
