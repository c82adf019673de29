// The settings list's first frame, a ratio of two things measured in the same run; medians over
// rounds, the two taken in turns.
//
//   settings.tab_frame_ratio  the settings list made and drawn (its model, the user's card and
//                             every row of an operator's list) over a bare Column of the same
//                             texts as plain Text items made and drawn; target <= 2.5
//
// Every folder the program might write to points into a temporary one.

#include "account/session_notifier.h"
#include "base/app_info.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/settings/settings_rules.h"
#include "l10n/s.h"
#include "shell/qml/app_main.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kRounds = 25;
constexpr int kWarmUp = 3;

const char* kTabQml = "import QtQuick\n"
                      "import Quorel.Features.Settings\n"
                      "SettingsTab { width: 400; height: 1600 }\n";
const char* kBareQml = "import QtQuick\n"
                       "Column {\n"
                       "  width: 400; height: 1600\n"
                       "  property var texts: []\n"
                       "  Repeater {\n"
                       "    model: parent.texts\n"
                       "    Text { required property string modelData; width: 400; height: 48;"
                       " text: modelData }\n"
                       "  }\n"
                       "}\n";

/// An operator with a phone number and a username.
Session operatorSession()
{
  Session s;
  s.server = u"https://chat.example"_s;
  s.info.url = s.server;
  s.profile.id = 7;
  s.profile.displayName = u"Sara Rahimi"_s;
  s.profile.username = u"sara"_s;
  s.profile.phone = u"+989120000042"_s;
  s.profile.isAdmin = true;
  s.accessToken = u"a"_s;
  s.refreshToken = u"r"_s;
  s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
  return s;
}

/// The texts the list shows: its title, the card's lines, the captions and the rows.
QStringList shownTexts(const Session& session)
{
  QStringList texts{u"Settings"_s, session.profile.displayName, session.profile.phone,
                    u"@"_s + session.profile.username};
  for (const settings::Section& section : settings::listSections(true, appVersion(), SEn())) {
    if (!section.header.isEmpty())
      texts << section.header;
    for (const settings::Row& row : section.rows)
      texts << row.title;
  }
  return texts;
}

/// Makes `component` in `window` and draws it; the seconds it took.
double firstFrame(QQmlComponent& component, QQuickWindow& window, const QStringList& texts)
{
  QElapsedTimer t;
  t.start();
  std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
  if (!item) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    std::exit(1);
  }
  if (!texts.isEmpty())
    item->setProperty("texts", texts);
  item->setParentItem(window.contentItem());
  (void)window.grabWindow();
  const double seconds = t.nsecsElapsed() / 1e9;
  item->setParentItem(nullptr);
  return seconds;
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  Scope scope;
  scope.override(sharedPrefsProvider,
                 std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
  scope.read(preferencesProvider).patch([](Preferences p) {
    p.language = u"en"_s;
    return p;
  });
  const Session session = operatorSession();
  scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(session));
  const QStringList texts = shownTexts(session);

  QQmlEngine engine;
  attachScope(&engine, &scope);
  engine.addImportPath(u"qrc:/"_s);
  QQuickWindow window;
  window.resize(400, 1600);
  window.show();
  spinUntil([&] { return window.isExposed(); });
  QQmlComponent tab(&engine);
  tab.setData(kTabQml, QUrl());
  QQmlComponent bare(&engine);
  bare.setData(kBareQml, QUrl());

  std::vector<double> tabs, bares, ratios;
  for (int round = 0; round < kWarmUp + kRounds; ++round) {
    double tabTime = 0;
    double bareTime = 0;
    // In turns: neither always goes first.
    if (round % 2 == 0) {
      tabTime = firstFrame(tab, window, {});
      bareTime = firstFrame(bare, window, texts);
    } else {
      bareTime = firstFrame(bare, window, texts);
      tabTime = firstFrame(tab, window, {});
    }
    if (round < kWarmUp)
      continue;
    tabs.push_back(tabTime);
    bares.push_back(bareTime);
    ratios.push_back(tabTime / bareTime);
  }
  std::printf("BENCH settings.tab_frame_ms %.2f\n", median(tabs) * 1e3);
  std::printf("BENCH settings.tab_frame_bare_ms %.2f\n", median(bares) * 1e3);
  std::printf("BENCH settings.tab_frame_ratio %.2f\n", median(ratios));
  return 0;
}
