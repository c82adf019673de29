// The main window shares content from outside through the chat picker once an account is
// signed in; bots' keyboard buttons pick chats through it in every window.

#include "account/session_notifier.h"
#include "features/chatpicker/qml/pick_chats.h"
#include "features/chatpicker/qml/share_offer.h"
#include "features/chatpicker/share_in.h"
#include "shell/qml/feature_list.h"

using namespace Qt::StringLiterals;

namespace quorel {

void addChatPickerToShell(ShellRegistry& shell)
{
  offerPickerToKeyboards();
  shell.addMainWindowService(u"shareIn"_s, [](Scope& scope) -> std::shared_ptr<void> {
    ShareIn& share = scope.read(shareInProvider);
    offerSharesThroughPicker(scope);
    SessionNotifier& session = scope.read(sessionProvider);
    share.setReady(session.signedIn());
    QObject::connect(&session, &SessionNotifier::changed, &share,
                     [&share, &session] { share.setReady(session.signedIn()); });
    return nullptr;
  });
}

} // namespace quorel
