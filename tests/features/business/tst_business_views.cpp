// Businesses on screen: the stars' filled layers (from the right in Persian), the rating line
// with and without ratings and its absence, money as drawn in Persian, the week sheet as a
// dialog on wide windows and a bottom sheet on narrow ones (today first, no line under the
// last day), and the type picker's two menus through the kit's action sheets, dismissed, chosen
// and with the asking view gone. Sheets of the stars, lines and amounts and of the week sheet
// in English and Persian, light, dark and black, kept to look at.

#include "base/clock.h"
#include "base/preferences.h"
#include "kit/navigator.h"
#include "support/zone_guard.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Tuesday 4 June 2024, 13:30 in Tehran.
const QDateTime kTuesday(QDate(2024, 6, 4), QTime(10, 0), Qt::UTC);

const char* kHours = R"([
    {"day": 3, "shifts": [{"from": "09:00", "to": "13:00"}, {"from": "16:00", "to": "20:00"}]},
    {"day": 4, "shifts": [{"from": "09:00", "to": "17:00"}]},
    {"day": 5, "shifts": [{"from": "00:00", "to": "23:59"}]},
    {"day": 0, "shifts": [{"from": "10:00", "to": "14:00"}]},
    {"day": 6, "shifts": []}])";

QVariant hoursList()
{
  return QJsonDocument::fromJson(kHours).array().toVariantList();
}

QVariant guildList()
{
  return QJsonDocument::fromJson(R"([{"id": 1, "parent_id": null, "name": "Food"},
      {"id": 3, "parent_id": 1, "name": "Café"}, {"id": 2, "parent_id": null, "name": "Books"},
      {"id": 4, "parent_id": 1, "name": "Bakery"}])")
      .array()
      .toVariantList();
}

std::unique_ptr<ViewHost> host(const QString& language, ThemeChoice theme = ThemeChoice::light,
                               QSize size = {1200, 760})
{
  auto shown = showView(QFINDTESTDATA("BusinessHost.qml"), theme, language, [](Scope& scope) {
    scope.override(clockProvider, std::make_unique<FakeClock>(kTuesday));
  });
  if (shown) {
    shown->window->resize(size);
    shown->item()->setSize(QSizeF(size));
  }
  return shown;
}

QStringList keysOf(const NavRoute* route)
{
  QStringList keys;
  for (const QVariant& option : route->properties().value(u"options"_s).toList())
    keys << option.toMap().value(u"key"_s).toString() +
                (option.toMap().value(u"submenu"_s).toBool() ? u">"_s : u""_s);
  return keys;
}

QStringList labelsOf(const NavRoute* route)
{
  QStringList labels;
  for (const QVariant& option : route->properties().value(u"options"_s).toList())
    labels << option.toMap().value(u"label"_s).toString();
  return labels;
}

} // namespace

class TestBusinessViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Each star's amber layer covers its share of the star, from the left in English and from
  // the right in Persian, where the first star is the rightmost.
  void starFills_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("rating");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("widths");
    QTest::newRow("2.25 en") << u"en"_s << 2.25 << QList<double>{0, 0, 0, 0, 0}
                             << QList<double>{16, 16, 4, 0, 0};
    QTest::newRow("2.25 fa") << u"fa"_s << 2.25 << QList<double>{0, 0, 12, 16, 16}
                             << QList<double>{16, 16, 4, 0, 0};
    QTest::newRow("-1") << u"en"_s << -1.0 << QList<double>{0, 0, 0, 0, 0}
                        << QList<double>{0, 0, 0, 0, 0};
    QTest::newRow("7 fa") << u"fa"_s << 7.0 << QList<double>{0, 0, 0, 0, 0}
                          << QList<double>{16, 16, 16, 16, 16};
  }
  void starFills()
  {
    QFETCH(QString, language);
    QFETCH(double, rating);
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, widths);
    auto shown = showView(QFINDTESTDATA("BusinessSample.qml"), ThemeChoice::light, language);
    QVERIFY(shown);
    QQuickItem* stars = itemNamed(shown->item(), u"stars-12.5"_s);
    QVERIFY(stars);
    stars->setProperty("size", 16);
    stars->setProperty("rating", rating);
    QList<QQuickItem*> fills = itemsNamed(stars, u"starFill"_s);
    QCOMPARE(fills.size(), 5);
    QList<double> gotX, gotWidth;
    for (QQuickItem* fill : fills)
      gotX << fill->x(), gotWidth << fill->width();
    QCOMPARE(gotX, xs);
    QCOMPARE(gotWidth, widths);
    // The first star sits at the start edge.
    const qreal first = fills[0]->parentItem()->mapToScene({0, 0}).x();
    const qreal last = fills[4]->parentItem()->mapToScene({0, 0}).x();
    QCOMPARE(first > last, language == u"fa"_s);
  }

  // 0 ratings and 3 reviews: only the bracketed count; 5 ratings: star (5 larger than the
  // text), average and count; neither: nothing, and no room taken.
  void ratingLines_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void ratingLines()
  {
    QFETCH(QString, language);
    const bool fa = language == u"fa"_s;
    auto shown = showView(QFINDTESTDATA("BusinessSample.qml"), ThemeChoice::light, language);
    QVERIFY(shown);
    QQuickItem* row = itemNamed(shown->item(), u"stars-14"_s)->parentItem();
    QList<QQuickItem*> lines;
    for (QQuickItem* child : row->childItems())
      if (child->property("reviews").isValid())
        lines << child;
    QCOMPARE(lines.size(), 3);
    const auto part = [](QQuickItem* line, const char* name) {
      return itemNamed(line, QString::fromLatin1(name));
    };
    // 5 ratings.
    QVERIFY(part(lines[0], "ratingStar")->isVisible());
    QCOMPARE(part(lines[0], "ratingStar")->property("size").toReal(), 19.0);
    QCOMPARE(part(lines[0], "ratingAverage")->property("text").toString(),
             fa ? u"۴٫۳"_s : u"4.3"_s);
    QCOMPARE(part(lines[0], "ratingCount")->property("text").toString(),
             fa ? u"(۵ نفر)"_s : u"(5 ratings)"_s);
    // 0 ratings, 3 reviews.
    QVERIFY(lines[1]->isVisible());
    QVERIFY(!part(lines[1], "ratingStar")->isVisible());
    QVERIFY(!part(lines[1], "ratingAverage")->isVisible());
    QCOMPARE(part(lines[1], "ratingCount")->property("text").toString(),
             fa ? u"(۳ نظر)"_s : u"(3 reviews)"_s);
    // Neither.
    QVERIFY(!lines[2]->isVisible());
    QCOMPARE(lines[2]->implicitWidth(), 0.0);
    // A negative amount in Persian: sign and digits one left-to-right run.
    QCOMPARE(itemNamed(shown->item(), u"negative"_s)->property("text").toString(),
             fa ? u"موجودی: \u2066-۱٬۵۰۰\u2069 ریال"_s : u"Balance: -1,500 IRR"_s);
  }

  void sampleShots()
  {
    QList<QImage> shots;
    for (const auto& [theme, language] :
         {std::pair{ThemeChoice::light, u"en"_s}, std::pair{ThemeChoice::light, u"fa"_s},
          std::pair{ThemeChoice::dark, u"en"_s}, std::pair{ThemeChoice::dark, u"fa"_s},
          std::pair{ThemeChoice::black, u"en"_s}, std::pair{ThemeChoice::black, u"fa"_s}}) {
      const QImage shot = shootView(QFINDTESTDATA("BusinessSample.qml"), theme, language);
      QVERIFY(!shot.isNull());
      shots << shot;
    }
    keepSheet(shots, 2, u"business_ratings_money"_s);
  }

  // On a Tuesday: Tuesday (Today) first, then the week round to Monday, Monday without a line
  // under it; a dialog at most 420 wide on a wide window, a bottom sheet on a narrow one.
  void weekSheet_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<int>("width");
    for (const int width : {1200, 700})
      for (const auto& [name, language, theme] :
           {std::tuple{"en light", u"en"_s, ThemeChoice::light},
            std::tuple{"fa light", u"fa"_s, ThemeChoice::light},
            std::tuple{"en dark", u"en"_s, ThemeChoice::dark},
            std::tuple{"fa dark", u"fa"_s, ThemeChoice::dark},
            std::tuple{"en black", u"en"_s, ThemeChoice::black},
            std::tuple{"fa black", u"fa"_s, ThemeChoice::black}})
        QTest::addRow("%s %d", name, width) << language << theme << width;
  }
  void weekSheet()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(int, width);
    const bool fa = language == u"fa"_s;
    const ZoneGuard zone("Asia/Tehran");
    auto shown = host(language, theme, {width, 760});
    QVERIFY(shown);
    QMetaObject::invokeMethod(shown->item(), "openHours", Q_ARG(QVariant, hoursList()));
    Navigator& nav = shown->scope.read(rootNavigatorProvider);
    QVERIFY(nav.top());
    QCOMPARE(nav.top()->kind(), width >= 750 ? NavRoute::Kind::Dialog : NavRoute::Kind::Sheet);
    QTest::qWait(700); // it comes in
    QQuickItem* sheet = itemNamed(shown->window->contentItem(), u"hours-sheet"_s);
    QVERIFY(sheet);
    if (width >= 750) {
      QQuickItem* dialog = sheet->parentItem();
      while (dialog && !dialog->property("contentProperties").isValid())
        dialog = dialog->parentItem();
      QVERIFY(dialog);
      QVERIFY(dialog->width() <= 420);
      QCOMPARE(dialog->property("radius").toReal(), 20.0);
    }
    QStringList days;
    for (QQuickItem* day : itemsNamed(sheet, u"hours-day"_s))
      days << day->property("text").toString();
    const QStringList week =
        fa ? QStringList{u"سه‌شنبه (امروز)"_s,
                         u"چهارشنبه"_s,
                         u"پنج‌شنبه"_s,
                         u"جمعه"_s,
                         u"شنبه"_s,
                         u"یک‌شنبه"_s,
                         u"دوشنبه"_s}
           : QStringList{u"Tuesday (Today)"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s,
                         u"Saturday"_s,        u"Sunday"_s,    u"Monday"_s};
    QCOMPARE(days, week);
    QStringList lines;
    for (QQuickItem* line : itemsNamed(sheet, u"hours-separator"_s))
      lines << (line->isVisible() ? u"line"_s : u"-"_s);
    QCOMPARE(lines, (QStringList{6, u"line"_s} << u"-"_s));
    // Tuesday 13:30: between the two shifts.
    QCOMPARE(itemNamed(sheet, u"hours-status-text"_s)->property("text").toString(),
             fa ? u"بسته تا \u2066۱۶:۰۰\u2069"_s : u"Closed until \u206616:00\u2069"_s);
    const QImage shot = shown->window->grabWindow();
    const QString themeName = theme == ThemeChoice::black  ? u"black"_s
                              : theme == ThemeChoice::dark ? u"dark"_s
                                                           : u"light"_s;
    keepScreenshot(shot, u"business_week_%1_%2_%3"_s.arg(language, themeName).arg(width));
    // A tap outside closes it.
    QTest::mouseClick(shown->window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(shown->item()->property("answer").toString(), u"closed"_s);
  }

  void pickGuild_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("steps"); // keys to close the menus with; "" dismisses
    QTest::addColumn<bool>("dropAfterFirst");
    QTest::addColumn<QVariant>("answer");
    QTest::newRow("first dismissed")
        << u"en"_s << QStringList{u""_s} << false << QVariant(u"nothing"_s);
    QTest::newRow("a group without kinds")
        << u"en"_s << QStringList{u"2"_s} << false
        << QVariant(QVariantMap{{u"id"_s, 2}, {u"name"_s, u"Books"_s}});
    QTest::newRow("second dismissed")
        << u"en"_s << QStringList{u"1"_s, u""_s} << false << QVariant(u"nothing"_s);
    QTest::newRow("all of a group") << u"fa"_s << QStringList{u"1"_s, u"1"_s} << false
                                    << QVariant(QVariantMap{{u"id"_s, 1}, {u"name"_s, u"Food"_s}});
    QTest::newRow("a kind") << u"en"_s << QStringList{u"1"_s, u"3"_s} << false
                            << QVariant(
                                   QVariantMap{{u"id"_s, 3}, {u"name"_s, u"Food \u203A Café"_s}});
    QTest::newRow("the view gone meanwhile")
        << u"en"_s << QStringList{u"1"_s} << true << QVariant(u"nothing"_s);
  }
  void pickGuild()
  {
    QFETCH(QString, language);
    QFETCH(QStringList, steps);
    QFETCH(bool, dropAfterFirst);
    QFETCH(QVariant, answer);
    auto shown = host(language);
    QVERIFY(shown);
    Navigator& nav = shown->scope.read(rootNavigatorProvider);
    const int below = nav.depth();
    QMetaObject::invokeMethod(shown->item(), "pick", Q_ARG(QVariant, guildList()));
    QCOMPARE(nav.depth(), below + 1);
    QCOMPARE(nav.top()->kind(), NavRoute::Kind::Sheet);
    QCOMPARE(keysOf(nav.top()), (QStringList{u"1>"_s, u"2"_s}));
    QCOMPARE(labelsOf(nav.top()), (QStringList{u"Food"_s, u"Books"_s}));
    // The menus are kept to look at where a kind or the whole group is chosen (once per language).
    const bool keep = steps.size() == 2 && !steps[1].isEmpty();
    if (keep)
      keepScreenshot((QTest::qWait(350), shown->window->grabWindow()),
                     u"business_guild_groups_"_s + language);
    if (dropAfterFirst) {
      QMetaObject::invokeMethod(shown->item(), "dropAsker");
      QTest::qWait(20);
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
      NavRoute* menu = nav.top();
      QVERIFY(menu && menu->kind() == NavRoute::Kind::Sheet);
      if (steps[i].isEmpty())
        menu->dismiss();
      else
        menu->close(steps[i]);
      if (i == 0 && steps.size() > 1) {
        // The kinds, then the whole group under its own id.
        QCOMPARE(nav.depth(), below + 1);
        QCOMPARE(keysOf(nav.top()), (QStringList{u"3"_s, u"4"_s, u"1"_s}));
        QCOMPARE(labelsOf(nav.top()),
                 (QStringList{u"Café"_s, u"Bakery"_s,
                              language == u"fa"_s ? u"همه‌ی Food"_s : u"All of Food"_s}));
        if (keep)
          keepScreenshot((QTest::qWait(350), shown->window->grabWindow()),
                         u"business_guild_kinds_"_s + language);
      }
    }
    QTRY_COMPARE(shown->item()->property("answer").toString() == u"none"_s, false);
    QVariant got = shown->item()->property("answer");
    if (got.metaType() == QMetaType::fromType<QJSValue>())
      got = got.value<QJSValue>().toVariant();
    if (answer.typeId() == QMetaType::QVariantMap) {
      const QVariantMap map = got.toMap();
      QCOMPARE(map.value(u"id"_s).toLongLong(), answer.toMap().value(u"id"_s).toLongLong());
      QCOMPARE(map.value(u"name"_s).toString(), answer.toMap().value(u"name"_s).toString());
    } else {
      QCOMPARE(got.toString(), answer.toString());
    }
    // No menu is left open.
    QCOMPARE(nav.depth(), below);
  }
};

QUOREL_VIEW_TEST_MAIN(TestBusinessViews)
#include "tst_business_views.moc"
