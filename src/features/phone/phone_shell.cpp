// The desk phone runs in the main window only: a main-window service keeps the window's phone
// built, and builds it again each time the account changes (the phone is made anew then).

#include "features/phone/phone_controller.h"
#include "shell/qml/feature_list.h"

#include <QObject>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

class PhoneKeeper final : public QObject
{
public:
  explicit PhoneKeeper(Scope& scope)
      : scope_(scope)
  {
    connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
      // Built again once the change that disposed it is over.
      if (provider == &phoneProvider)
        buildLater();
    });
    // Not from within the making of the window's services: what the phone is built on (the
    // account) must not become theirs.
    buildLater();
  }

private:
  void buildLater()
  {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (scope_.isLive())
            scope_.read(phoneProvider);
        },
        Qt::QueuedConnection);
  }

  Scope& scope_;
};

} // namespace

void addPhoneToShell(ShellRegistry& shell)
{
  shell.addMainWindowService(u"phone"_s, [](Scope& scope) -> std::shared_ptr<void> {
    return std::make_shared<PhoneKeeper>(scope);
  });
}

} // namespace quorel
