/*
 * Builds the scope that sign-in tests run in and, at the end, removes the session they stored.
 * Both ends call service(), whose random name is made once per process, so the destructor opens
 * the very entry that the scope's store used.
 */
#include "login_fixture.h"

#include "account/stored_session.h"
#include "await.h"

#include <QCoreApplication>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace quorel::test {

namespace {

QString service()
{
  static const QString name = u"Quorel login test %1 %2"_s.arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate());
  return name;
}

} // namespace

LoginWindow::LoginWindow(const QString& language)
    : prefs(PrefsStore::open(dir.filePath(u"preferences.json"_s)))
{
  prefs->set(u"language"_s, language);
  scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
  clock = &scope.override(clockProvider, std::make_unique<FakeClock>());
  scope.override(secureStoreProvider, std::make_unique<SecureStore>(prefs, service()));
}

LoginWindow::~LoginWindow()
{
  SecureStore store(prefs, service());
  // Nothing may escape a destructor, so a removal that fails is passed over.
  try {
    await(store.remove(storedSessionKey()));
  } catch (...) {
  }
}

} // namespace quorel::test
