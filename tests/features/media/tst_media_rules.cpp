// The media viewer's rules: the room's list of pictures and videos, where the viewer starts,
// paging and its keys in both reading directions, boxes, zoom, Forward, and the pager's items.

#include "features/media/media_rules.h"
#include "features/media/media_viewer.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace quorel::media;
using namespace Qt::StringLiterals;

namespace {

/// JSON written with single quotes.
QList<QJsonObject> entries(const char* json)
{
  QList<QJsonObject> list;
  // The replace swaps all apostrophes for double quotes, so a text value in these tests cannot
  // hold an apostrophe. Broken JSON gives a null document and so an empty list, which means a typo
  // in a row looks like "no entries" and not like an error.
  for (const QJsonValue v : QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).array())
    list << v.toObject();
  return list;
}

// The link resolver handed to roomMediaOf. An empty link would come out as the bare host, so the
// "no address stays empty" check in roomListFields also shows that a missing url does not end up
// with this prefix.
QString absolute(const QString& link)
{
  return link.startsWith(u"http") ? link : u"https://chat.example"_s + link;
}

// Leaves seq, authorName and createdAt unset. Tests that need them set them afterwards, as topBar
// does.
MediaItem item(const QString& id, const QString& mime = u"image/jpeg"_s)
{
  return MediaItem{.attachment = {{u"id"_s, id}, {u"mime"_s, mime}}, .url = u"https://f/"_s + id};
}

QStringList ids(const QList<MediaItem>& items)
{
  QStringList out;
  for (const MediaItem& i : items)
    out << i.id();
  return out;
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. A new case is
// therefore usually just a new row, with its values in the order of the addColumn calls.
class TstMediaRules : public QObject
{
  Q_OBJECT

private slots:
  void roomList_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("ids");
    // The entries come in as seq 3, then seq 5, and go out with 5 first, but inside one entry the
    // attachments keep their order: 5, then 1 and 3. Id 2 is dropped as SVG, 4 as a PDF and 6
    // because it has no mime. The ids are numbers in the JSON and texts in the result.
    QTest::newRow("newest first, pictures and videos in order, SVG and files out")
        << QByteArray("["
                      "             {'seq': 3, 'attachments': [{'id': 1, 'mime': 'image/png', "
                      "'url': '/a'},"
                      "                                        {'id': 2, 'mime': 'image/svg+xml', "
                      "'url': '/b'},"
                      "                                        {'id': 3, 'mime': 'video/mp4', "
                      "'url': '/c'}]},"
                      "             {'seq': 5, 'attachments': [{'id': 4, 'mime': "
                      "'application/pdf', 'url': '/d'},"
                      "                                        {'id': 5, 'mime': 'image/jpeg', "
                      "'url': '/e'},"
                      "                                        {'id': 6, 'url': '/f'}]}]")
        << QStringList{u"5"_s, u"1"_s, u"3"_s};
    // A missing list and a null one both mean "nothing attached". Other types in that place are
    // errors, see roomListWrongShape_data.
    QTest::newRow("no attachments")
        << QByteArray("[{'seq': 1}, {'seq': 2, 'attachments': null}]") << QStringList{};
    QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
  }
  void roomList()
  {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, ids);
    const auto items = roomMediaOf(entries(json.constData()), 9, absolute);
    // Must come before the dereferences below: QVERIFY leaves the function when the optional is
    // empty.
    QVERIFY(items);
    // The fetched column is a local variable called ids and hides the helper, hence the leading
    // colons.
    QCOMPARE(::ids(*items), ids);
    for (const MediaItem& i : *items)
      QCOMPARE(i.roomId, 9);
  }

  void roomListFields()
  {
    const auto items = roomMediaOf(
        entries(
            "[{'seq': 7, 'author_name': 'Sara', 'created_at': '2024-05-02T10:00:00Z',"
            "                     'attachments': [{'id': 1, 'mime': 'image/png', 'url': "
            "'/media/a.png'},"
            "                                     {'id': 2, 'mime': 'image/png', 'url': "
            "'https://cdn/b.png'},"
            "                                     {'id': 3, 'mime': 'image/png'}]},"
            "                    {'created_at': 'not a time',"
            "                     'attachments': [{'id': 4, 'mime': 'video/webm', 'url': '/v'}]}]"),
        9, absolute);
    QVERIFY(items);
    QCOMPARE(items->size(), 4);
    // The entry given last comes first although it has no seq, so the order is that of the input
    // turned round and does not need a seq to work.
    const MediaItem& video = items->at(0);
    QCOMPARE(video.seq, std::nullopt);
    QCOMPARE(video.authorName, QString());
    // A time that cannot be read only leaves this field empty. A value of the wrong JSON type
    // makes the whole list fail instead.
    QCOMPARE(video.createdAt, std::nullopt);
    const MediaItem& a = items->at(1);
    QCOMPARE(a.url, u"https://chat.example/media/a.png"_s);
    QCOMPARE(a.seq, std::optional<qint64>(7));
    QCOMPARE(a.authorName, u"Sara"_s);
    QVERIFY(a.createdAt);
    // The time is converted for display, so the test checks the kind of time first and then the
    // moment itself in UTC. That way it passes in whatever time zone it runs.
    QCOMPARE(a.createdAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(a.createdAt->toUTC(), QDateTime(QDate(2024, 5, 2), QTime(10, 0), Qt::UTC));
    // Only the item's own url is made absolute; the attachment record keeps the link as it was
    // received.
    QCOMPARE(a.attachment.value(u"url"_s).toString(), u"/media/a.png"_s);
    QCOMPARE(items->at(2).url, u"https://cdn/b.png"_s);
    QCOMPARE(items->at(3).url, QString()); // no address stays empty
  }

  void roomListWrongShape_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("attachments not a list") << QByteArray("[{'attachments': {'id': 1}}]");
    QTest::newRow("attachment not a record") << QByteArray("[{'attachments': [5]}]");
    // The attachments are empty here, so the row fails on seq alone: an entry's fields are checked
    // even when it adds no item to the list.
    QTest::newRow("seq a text") << QByteArray("[{'seq': '3', 'attachments': []}]");
    QTest::newRow("author a number") << QByteArray("[{'author_name': 3}]");
    QTest::newRow("mime a number") << QByteArray("[{'attachments': [{'mime': 4}]}]");
    // The mime is a valid picture type, so the row depends on the url and not on the item being
    // filtered out first.
    QTest::newRow("url a list") << QByteArray(
        "[{'attachments': [{'mime': 'image/png', 'url': []}]}]");
  }
  void roomListWrongShape()
  {
    QFETCH(QByteArray, json);
    // One bad value rejects the whole list. The result is nullopt, which a caller can tell from
    // the empty list of a room without media.
    QCOMPARE(roomMediaOf(entries(json.constData()), 9, absolute), std::nullopt);
  }

  void start_data()
  {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("gallery");
    QTest::addColumn<bool>("rtlInterface");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("initial");
    QTest::addColumn<bool>("rtl");
    const QStringList abc{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("gallery") << abc << u"b"_s << true << false << abc << 1 << false;
    // The items keep their order in a right-to-left gallery as well. Only the rtl flag changes,
    // and Pager turns it into steps.
    QTest::newRow("gallery, Persian") << abc << u"c"_s << true << true << abc << 2 << true;
    QTest::newRow("room, Persian: never reversed")
        << abc << u"a"_s << false << true << abc << 0 << false;
    // An opened item that is missing from the list replaces the list, so the viewer shows what was
    // asked for and not some other picture.
    QTest::newRow("not found: alone")
        << abc << u"x"_s << false << false << QStringList{u"x"_s} << 0 << false;
    // Repeated ids are kept, and the start is the first match: index 1, not 2.
    QTest::newRow("first of a repeated id")
        << QStringList{u"a"_s, u"b"_s, u"b"_s} << u"b"_s << true << false
        << QStringList{u"a"_s, u"b"_s, u"b"_s} << 1 << false;
  }
  void start()
  {
    QFETCH(QStringList, list);
    QFETCH(QString, opened);
    QFETCH(bool, gallery);
    QFETCH(bool, rtlInterface);
    QList<MediaItem> items;
    for (const QString& id : list)
      items << item(id);
    // The opened item is built anew here, so it has to be found by its content and not by being
    // the same object.
    const ViewerStart s = viewerStart(items, item(opened), gallery, rtlInterface);
    QTEST(ids(s.items), "items");
    QTEST(s.initial, "initial");
    QTEST(s.rtl, "rtl");
  }

  // The arrows and the arrow keys: which step each side takes and whether it is offered.
  void paging_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("rtl");
    // In the two target columns -1 means that there is no page on that side.
    QTest::addColumn<int>("leftTarget");
    QTest::addColumn<int>("rightTarget");
    QTest::newRow("ltr first") << 3 << 0 << false << -1 << 1;
    QTest::newRow("ltr middle") << 3 << 1 << false << 0 << 2;
    QTest::newRow("ltr last") << 3 << 2 << false << 1 << -1;
    // Reading right to left, left() is +1 and right() is -1. From index 0 the left side leads to
    // 1, and the right side would lead to -1, which is outside the list.
    QTest::newRow("rtl first: next is to the left") << 3 << 0 << true << 1 << -1;
    QTest::newRow("rtl last") << 3 << 2 << true << -1 << 1;
    QTest::newRow("one item") << 1 << 0 << false << -1 << -1;
    QTest::newRow("one item rtl") << 1 << 0 << true << -1 << -1;
  }
  void paging()
  {
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(bool, rtl);
    const Pager p{.count = count, .index = index, .rtl = rtl};
    // A real target is an index from 0 up, so -1 cannot be mistaken for one.
    QTEST(p.target(p.left()).value_or(-1), "leftTarget");
    QTEST(p.target(p.right()).value_or(-1), "rightTarget");
    QCOMPARE(p.right(), rtl ? -1 : 1);
  }

  void keys_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("full");
    QTest::addColumn<ViewerKey>("action");
    QTest::newRow("escape") << int(Qt::Key_Escape) << false << false << ViewerKey::close;
    QTest::newRow("escape in full mode")
        << int(Qt::Key_Escape) << false << true << ViewerKey::leaveFull;
    // The arrow keys map to a side, not to next or previous. The reading direction comes in later,
    // through Pager::left() and right().
    QTest::newRow("right") << int(Qt::Key_Right) << false << false << ViewerKey::pageRight;
    // Paging works in full mode too; among these rows only Escape changes its meaning there.
    QTest::newRow("left") << int(Qt::Key_Left) << false << true << ViewerKey::pageLeft;
    QTest::newRow("space") << int(Qt::Key_Space) << false << false << ViewerKey::space;
    QTest::newRow("held right") << int(Qt::Key_Right) << true << false << ViewerKey::none;
    QTest::newRow("other") << int(Qt::Key_A) << false << false << ViewerKey::none;
  }
  void keys()
  {
    QFETCH(int, key);
    QFETCH(bool, repeat);
    QFETCH(bool, full);
    QTEST(viewerKey(key, repeat, full), "action");
  }

  void boxes_data()
  {
    QTest::addColumn<QVariantMap>("attachment");
    QTest::addColumn<double>("picture");
    QTest::addColumn<double>("video");
    QTest::newRow("sizes") << QVariantMap{{u"width"_s, 400}, {u"height"_s, 200}} << 2.0 << 2.0;
    QTest::newRow("doubles") << QVariantMap{{u"width"_s, 300.0}, {u"height"_s, 400.0}} << 0.75
                             << 0.75;
    // Sizes sent as text are not converted. They count as missing, and the fallback is a square
    // for a picture and 16:9 for a video.
    QTest::newRow("texts: not numbers")
        << QVariantMap{{u"width"_s, u"640"_s}, {u"height"_s, u"480"_s}} << 1.0 << 16.0 / 9.0;
    // A height of 0 takes the same fallback, since width divided by height has no usable value.
    QTest::newRow("height 0") << QVariantMap{{u"width"_s, 640}, {u"height"_s, 0}} << 1.0
                              << 16.0 / 9.0;
    QTest::newRow("none") << QVariantMap{} << 1.0 << 16.0 / 9.0;
  }
  void boxes()
  {
    QFETCH(QVariantMap, attachment);
    QFETCH(double, picture);
    QFETCH(double, video);
    QCOMPARE(pictureRatio(attachment), picture);
    // A player ratio of 0 is not used even when the player is ready; the attachment's size
    // decides, then 16:9.
    QCOMPARE(videoRatio(0, true, attachment), video);
    // The player's own ratio counts once it is ready.
    QCOMPARE(videoRatio(1.5, true, attachment), 1.5);
    // The same 1.5 is ignored while the player is not ready.
    QCOMPARE(videoRatio(1.5, false, attachment), video);
  }

  void zoom_data()
  {
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("expected");
    QTest::newRow("in") << 0.5 << 1.5 << 0.75;
    // The base is 0.5 in all rows, see zoom(). 0.5 / 1.5 would be about 0.33 and is raised to 0.5.
    QTest::newRow("not below the base") << 0.5 << 1 / 1.5 << 0.5;
    // 3.8 * 1.5 is 5.7, which is cut to 8 * 0.5 = 4.
    QTest::newRow("not above 8 times the base") << 3.8 << 1.5 << 4.0;
  }
  void zoom()
  {
    QFETCH(double, scale);
    QFETCH(double, factor);
    QFETCH(double, expected);
    QCOMPARE(zoomBy(scale, 0.5, factor).value(), expected);
  }

  void zoomRules()
  {
    // Without a current scale or a base there is nothing to zoom from, so the result is empty and
    // not a guess.
    QCOMPARE(zoomBy(std::nullopt, 0.5, 1.5), std::nullopt);
    QCOMPARE(zoomBy(0.5, std::nullopt, 1.5), std::nullopt);
    const QSizeF picture(4000, 3000), page(800, 800);
    // Fit takes the smaller of 800 / 4000 = 0.2 and 800 / 3000 = 0.267, so the whole picture is
    // visible. Cover takes the larger, so the page is filled.
    QCOMPARE(fitScale(picture, page), 0.2);
    QCOMPARE(coverScale(picture, page), 800.0 / 3000);
    // The limit for gestures is 8 times the cover scale, about 2.13 here, and not 8 times the
    // fitted one, which would be 1.6.
    QCOMPARE(gestureMaximum(picture, page), 8 * 800.0 / 3000);
    QCOMPARE(nextScaleState(ScaleState::fit), ScaleState::cover);
    QCOMPARE(nextScaleState(ScaleState::cover), ScaleState::actual);
    QCOMPARE(nextScaleState(ScaleState::actual), ScaleState::fit);
    // A scale reached by free zooming is not part of the fit, cover, actual cycle; the next step
    // from it goes back to fit.
    QCOMPARE(nextScaleState(ScaleState::free), ScaleState::fit);
    QCOMPARE(percentText(1.0), u"100%"_s);
    QCOMPARE(percentText(0.2345), u"23%"_s);
    QCOMPARE(percentText(std::nullopt), QString());
  }

  void topBar()
  {
    // The same item gains its fields one by one below, so the order of these checks matters.
    MediaItem i = item(u"1"_s);
    QVERIFY(!canForward(i, false)); // no seq
    i.seq = 4;
    QVERIFY(canForward(i, false));
    QVERIFY(!canForward(i, true)); // a secret room
    QCOMPARE(titleOf(i), QString());
    // The title may stay empty, but a download needs a name, so it falls back to "file".
    QCOMPARE(downloadName(i), u"file"_s);
    i.attachment.insert(u"name"_s, u"a.jpg"_s);
    QCOMPARE(titleOf(i), u"a.jpg"_s);
    QCOMPARE(downloadName(i), u"a.jpg"_s);
    i.authorName = u"Sara"_s;
    // The author's name wins over the file name in the title once both are set.
    QCOMPARE(titleOf(i), u"Sara"_s);
  }

  void addresses_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("kept");
    QTest::newRow("https") << u"https://a.example/x.jpg"_s << true;
    QTest::newRow("http") << u"http://127.0.0.1:80/x"_s << true;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    // A relative link has no scheme and is refused, so links have to be made absolute before they
    // get here.
    QTest::newRow("relative") << u"/media/x.jpg"_s << false;
    QTest::newRow("data") << u"data:image/png;base64,AAAA"_s << false;
  }
  void addresses()
  {
    QFETCH(QString, address);
    QFETCH(bool, kept);
    // A refused address becomes an empty string, not an error.
    QCOMPARE(webAddress(address), kept ? address : QString());
  }

  void avatar()
  {
    const MediaItem a = avatarItem(u"Sara"_s, u"https://x/a.png"_s);
    QCOMPARE(a.id(), u"avatar-https://x/a.png"_s);
    // The type and the .jpg in the name are fixed; the .png at the end of the address does not
    // change them.
    QCOMPARE(a.mime(), u"image/jpeg"_s);
    QCOMPARE(a.attachment.value(u"name"_s).toString(), u"Sara.jpg"_s);
    QCOMPARE(a.authorName, u"Sara"_s);
    QCOMPARE(a.roomId, 0);
    // With no seq, canForward refuses the avatar, as topBar shows for other items.
    QCOMPARE(a.seq, std::nullopt);
  }

  void itemsModel()
  {
    MediaItemsModel model;
    // The tester listens to the model from here on, so the setItems calls below are also checked
    // for consistent rows and signals, and a breach fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<MediaItem> items{item(u"a"_s), item(u"v"_s, u"video/mp4"_s), item(u"a"_s)};
    // Not a web address: the row stays in the model, but its UrlRole reads empty.
    items[0].url = u"file:///x"_s;
    model.setItems(items);
    QCOMPARE(model.rowCount(), 3);
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, MediaItemsModel::UrlRole).toString(), QString());
    QCOMPARE(model.data(model.index(1), MediaItemsModel::VideoRole).toBool(), true);
    // Two rows share the id "a", so an id does not identify a row; the index does.
    QCOMPARE(model.data(model.index(2), MediaItemsModel::IdRole).toString(), u"a"_s);
    // Going from three rows to one and then to none covers shrinking and clearing as well as the
    // first fill.
    model.setItems({item(u"v"_s, u"video/mp4"_s)});
    QCOMPARE(model.rowCount(), 1);
    model.setItems({});
    QCOMPARE(model.rowCount(), 0);
  }
};

QTEST_GUILESS_MAIN(TstMediaRules)
#include "tst_media_rules.moc"
