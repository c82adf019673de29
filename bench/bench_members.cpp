// The members page with 500 members, each figure a ratio of two things measured in the same
// run; medians over rounds.
//
//   members.list_ratio    the server's reply of 500 members to the first frame of the members
//                         page that shows them (parsed, read into rows, laid out), over parsing
//                         the same JSON plus the first frame of a bare ListView of the names;
//                         target <= 3
//   members.filter_ratio  one keystroke in the search: the model narrowed (or widened) to the
//                         new text, over a bare scan that lower-cases every name and tests it;
//                         target <= 2
//
// Every folder the program might write to points into a temporary one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "chat/api/members_api.h"
#include "features/members/qml/members_model.h"
#include "net/json_read.h"
#include "shell/qml/app_main.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kMembers = 500;
constexpr int kRounds = 15;

/// The reply of GET /rooms/<id>/members: 500 people with names of a few kinds.
QByteArray reply()
{
  static const QStringList first{u"Sara"_s, u"Ali"_s,  u"Maryam"_s, u"Reza"_s,
                                 u"Nika"_s, u"Omid"_s, u"Bahar"_s,  u"Kian"_s,
                                 u"Dara"_s, u"مریم"_s, u"علی"_s,    u"سارا"_s};
  static const QStringList last{u"Karimi"_s, u"Rad"_s,   u"Ahmadi"_s, u"Moradi"_s,
                                u"Kazemi"_s, u"رضایی"_s, u"احمدی"_s};
  QJsonArray list;
  for (int i = 0; i < kMembers; ++i) {
    QJsonObject m{{"user_id", 1000 + i},
                  {"role", i == 0 ? "owner" : (i < 12 ? "admin" : "member")},
                  {"display_name", first.at(i % first.size()) + u' ' + last.at(i % last.size()) +
                                       u' ' + QString::number(i)},
                  {"username", u"user_%1"_s.arg(i)},
                  {"is_bot", i % 50 == 7},
                  {"presence", "online"}};
    if (i % 9 == 0)
      m.insert("verified", "blue");
    list.append(m);
  }
  return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

/// The reply read as the members API reads it.
QList<MemberRecord> records(const QByteArray& bytes)
{
  QList<MemberRecord> out;
  const QJsonArray list = QJsonDocument::fromJson(bytes).array();
  out.reserve(list.size());
  for (const QJsonValue entry : list) {
    const QJsonObject o = entry.toObject();
    if (const std::optional<qint64> id = json::exactInteger(o.value(u"user_id")))
      out.append({.userId = *id, .record = o});
  }
  return out;
}

const char* kPageQml = "import QtQuick\n"
                       "import Quorel.Features.Members\n"
                       "MembersPage { width: 400; height: 760 }\n";
const char* kBareQml = "import QtQuick\n"
                       "ListView {\n"
                       "  width: 400; height: 760\n"
                       "  delegate: Text {\n"
                       "    required property string display\n"
                       "    width: 400; height: 64; text: display\n"
                       "  }\n"
                       "}\n";

std::unique_ptr<QQuickItem> make(QQmlEngine& engine, QQuickWindow& window, const char* qml)
{
  QQmlComponent component(&engine);
  component.setData(qml, QUrl());
  std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
  if (!item) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    std::exit(1);
  }
  item->setParentItem(window.contentItem());
  return item;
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
  const QByteArray bytes = reply();
  {
    QQmlEngine engine;
    attachScope(&engine, &scope);
    engine.addImportPath(u"qrc:/"_s);
    QQuickWindow window;
    window.resize(400, 760);
    window.show();
    spinUntil([&] { return window.isExposed(); });

    std::vector<double> pages, bares, listRatios;
    for (int round = 0; round < kRounds; ++round) {
      // The page is up, waiting for its list; the reply arrives.
      auto page = make(engine, window, kPageQml);
      auto* model = page->findChild<MembersModel*>();
      (void)window.grabWindow();
      QElapsedTimer t;
      t.start();
      model->showRecords(records(bytes));
      (void)window.grabWindow();
      pages.push_back(t.nsecsElapsed() / 1e9);
      page.reset();

      t.start();
      {
        QStringList names;
        for (const QJsonValue v : QJsonDocument::fromJson(bytes).array())
          names << v.toObject().value(u"display_name").toString();
        QStringListModel list(names);
        auto view = make(engine, window, kBareQml);
        view->setProperty("model", QVariant::fromValue(&list));
        (void)window.grabWindow();
        bares.push_back(t.nsecsElapsed() / 1e9);
      }
      listRatios.push_back(pages.back() / bares.back());
    }
    std::printf("BENCH members.list_ms %.2f\n", median(pages) * 1e3);
    std::printf("BENCH members.list_bare_ms %.2f\n", median(bares) * 1e3);
    std::printf("BENCH members.list_ratio %.2f\n", median(listRatios));
  }

  // Keystrokes in the search of a loaded model, typing and deleting.
  MembersModel model;
  model.showRecords(records(bytes));
  QStringList names;
  for (const members::Member& m : model.members())
    names << m.displayName;
  const QStringList keystrokes{u"s"_s, u"sa"_s, u"sar"_s, u"sara"_s, u"sar"_s, u"sa"_s,
                               u"s"_s, u""_s,   u"a"_s,   u"ah"_s,   u"ahm"_s, u"ah"_s,
                               u"a"_s, u""_s,   u"م"_s,   u"مر"_s,   u"م"_s,   u""_s,
                               u"1"_s, u"12"_s, u"1"_s,   u""_s};
  std::vector<double> filters, scans, filterRatios;
  qsizetype sink = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (const QString& text : keystrokes) {
      QElapsedTimer t;
      t.start();
      model.setSearch(text);
      const double filter = t.nsecsElapsed() / 1e9;
      t.start();
      const QString needle = text.toLower();
      qsizetype hits = 0;
      for (const QString& name : std::as_const(names))
        hits += name.toLower().contains(needle) ? 1 : 0;
      const double scan = t.nsecsElapsed() / 1e9;
      sink += hits + model.rows()->rowCount();
      filters.push_back(filter);
      scans.push_back(scan);
      filterRatios.push_back(filter / scan);
    }
  }
  std::printf("BENCH members.filter_us %.1f\n", median(filters) * 1e6);
  std::printf("BENCH members.filter_bare_us %.1f\n", median(scans) * 1e6);
  std::printf("BENCH members.filter_ratio %.2f\n", median(filterRatios));
  return sink < 0 ? 1 : 0;
}
