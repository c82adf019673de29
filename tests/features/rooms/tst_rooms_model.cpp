// The chats list's model: rows diff by room id (a new message moves one row, nothing resets),
// pinned rooms first except in Archive, folders and their counts, the fling between folders
// and opening a room.

#include "features/rooms/qml/folder_editor_model.h"
#include "features/rooms/qml/rooms_model.h"

#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

// The name goes to peerName for a dm and to name for other types, so a test that compares shown
// names also covers the choice between the two fields. Rooms differ in age by the day of March
// 2026 alone, with noon UTC fixed, so a higher day means a more recent room. The day has to be a
// valid one for March, or the date is invalid.
db::Room room(qint64 id, const QString& type, const QString& name, int day)
{
  db::Room r;
  r.id = id;
  r.type = type;
  if (type == u"dm")
    r.peerName = name;
  else
    r.name = name;
  r.lastMessageAt = QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC);
  return r;
}

// Reads the ids back through data(), row by row, so the result is the order a view would see after
// the model has sorted and filtered, not the order handed to setRooms.
QList<qint64> shownIds(const RoomsModel& model)
{
  QList<qint64> ids;
  for (int i = 0; i < model.rowCount(); ++i)
    ids.append(model.data(model.index(i), RoomsModel::RoomIdRole).toLongLong());
  return ids;
}

// One room for each rule under test. Room 4 is pinned but the oldest, so it leads only because of
// the pin. Room 5 is the newest and also pinned, so if archiving did not hide it, it would show
// near the top of "all". Room 2 alone has unread messages. Tests index into this list by position:
// rooms[1] is Sara (id 2) and rooms[5] is Ali (id 6).
QList<db::Room> sample()
{
  db::Room pinned = room(4, u"group"_s, u"Pinned"_s, 1);
  pinned.favorite = true;
  db::Room archived = room(5, u"channel"_s, u"Old news"_s, 9);
  archived.archived = true;
  archived.favorite = true;
  db::Room unread = room(2, u"dm"_s, u"Sara"_s, 5);
  unread.unread = 3;
  return {room(1, u"group"_s, u"Team"_s, 3),
          unread,
          room(3, u"channel"_s, u"News"_s, 7),
          pinned,
          archived,
          room(6, u"dm"_s, u"Ali"_s, 2)};
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, once per row. Each test builds its own models, so none depends on what another left
// behind or on the order they run in.
class TestRoomsModel : public QObject
{
  Q_OBJECT

private slots:
  void folders_data();
  void folders();
  void newMessageMovesOneRow();
  void readMarkChangesOneRow();
  void flingAndOpen();
  void selectedRow();
  void firstStepOfALongList_data();
  void firstStepOfALongList();
  void editorNames_data();
  void editorNames();
  void editorNewFromRoomMenu();
  void editorEditsAndDeletes();
};

void TestRoomsModel::folders_data()
{
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QList<qint64>>("ids");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<bool>("empty");

  // Room 4 comes first by its pin, then the rest by last message: room 3 (day 7), 2 (day 5), 1
  // (day 3) and 6 (day 2). Archived room 5 is left out despite its day 9.
  QTest::newRow("all: pinned first")
      << u"all"_s << QList<qint64>{4, 3, 2, 1, 6} << QString() << false;
  QTest::newRow("archive keeps order") << u"archive"_s << QList<qint64>{5} << u"explain"_s << false;
  QTest::newRow("personal") << u"personal"_s << QList<qint64>{2, 6} << QString() << false;
  QTest::newRow("unread") << u"unread"_s << QList<qint64>{2} << QString() << false;
  // The account has rooms, but this folder lists none of them, so emptyFolder is true while
  // hasRooms stays true.
  QTest::newRow("calls shows no rooms") << u"calls"_s << QList<qint64>{} << QString() << true;
  QTest::newRow("hidden folder falls back to all")
      << u"bots"_s << QList<qint64>{4, 3, 2, 1, 6} << QString() << false;
}

void TestRoomsModel::folders()
{
  QFETCH(QString, folder);
  QFETCH(QList<qint64>, ids);
  QFETCH(QString, hint);
  QFETCH(bool, empty);
  RoomsModel model;
  // The tester follows the model's signals and checks that row counts and indexes agree with them.
  // In QtTest mode a broken rule fails the running test, so it has to exist before the first
  // change to the model.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  // Before the first setRooms the model reports loading, which lets a view tell "not read yet"
  // from "no rooms".
  QVERIFY(model.loading());
  model.setRooms(sample());
  QVERIFY(!model.loading());
  QVERIFY(model.hasRooms());
  model.selectFolder(folder);
  QCOMPARE(shownIds(model), ids);
  QCOMPARE(model.archiveHint(), hint);
  QCOMPARE(model.emptyFolder(), empty);
  // An id missing from folderIds is not kept as the current folder: selecting "bots" leaves "all"
  // selected, and the rows match that.
  QCOMPARE(model.currentFolder(), folder == u"bots" ? u"all"_s : folder);
  QCOMPARE(model.folderIds(), (QStringList{u"all"_s, u"calls"_s, u"unread"_s, u"personal"_s,
                                           u"groups"_s, u"channels"_s, u"archive"_s}));
  // Unread counts on the chips.
  QHash<QString, qint64> counts;
  for (const QVariant& f : model.folders())
    counts.insert(f.toMap().value(u"id"_s).toString(), f.toMap().value(u"count"_s).toLongLong());
  // The count is of rooms with unread messages, not of messages: Sara's room has 3 unread and adds
  // 1 to "all" and 1 to "personal".
  QCOMPARE(counts.value(u"all"_s), 1);
  QCOMPARE(counts.value(u"personal"_s), 1);
  QCOMPARE(counts.value(u"groups"_s), 0);
}

void TestRoomsModel::newMessageMovesOneRow()
{
  RoomsModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QList<db::Room> rooms = sample();
  model.setRooms(rooms);
  QCOMPARE(shownIds(model), (QList<qint64>{4, 3, 2, 1, 6}));
  // The spies are attached after the first fill, so its own insert signals are not counted below.
  QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // The same rooms again, in another order and as new copies: nothing to announce.
  QList<db::Room> reversed(rooms.crbegin(), rooms.crend());
  // All dates in the sample differ, so sorting gives one possible order whatever the input order,
  // and the rows compare equal by value.
  model.setRooms(reversed);
  QCOMPARE(shownIds(model), (QList<qint64>{4, 3, 2, 1, 6}));
  QCOMPARE(moved.size() + inserted.size() + removed.size() + reset.size() + changed.size(), 0);
  // Ali writes: his room goes to the top of the unpinned rooms.
  db::Room& ali = rooms[5];
  // QList detaches on non-const access, so these edits stay in this list, and a copy that shared
  // its data keeps the old values.
  ali.lastMessageAt = QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC);
  ali.preview = u"hi"_s;
  ali.previewAuthor = 6;
  ali.previewAuthorName = u"Ali"_s;
  ali.unread = 1;
  model.setRooms(rooms);
  QCOMPARE(shownIds(model), (QList<qint64>{4, 6, 3, 2, 1}));
  // Ali goes from row 4 to row 1. That has to be announced as one move of his row, not as a shift
  // of the three rows he passes, nor as a removal and an insert, which would cost a view its
  // delegate.
  QCOMPARE(moved.size(), 1);
  QCOMPARE(inserted.size(), 0);
  QCOMPARE(removed.size(), 0);
  QCOMPARE(reset.size(), 0);
  // Preview, author and unread count changed together, yet they arrive in a single dataChanged for
  // the one row.
  QCOMPARE(changed.size(), 1);
  const QModelIndex top = model.index(1);
  QCOMPARE(model.data(top, RoomsModel::PreviewTextRole).toString(), u"hi"_s);
  QCOMPARE(model.data(top, RoomsModel::BadgeRole).toLongLong(), 1);
}

void TestRoomsModel::readMarkChangesOneRow()
{
  RoomsModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QList<db::Room> rooms = sample();
  model.setRooms(rooms);
  QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Only the unread count changes, and it plays no part in the order by activity, so no row may
  // move.
  rooms[1].unread = 0;
  model.setRooms(rooms);
  QCOMPARE(moved.size(), 0);
  QCOMPARE(changed.size(), 1);
  const QList<QVariant> args = changed.first();
  // Shown order is 4, 3, 2, 1, 6, so Sara's room 2 sits at row 2, although it is at position 1 in
  // the input list.
  QCOMPARE(args.at(0).toModelIndex().row(), 2);
  // The third argument of dataChanged is the list of changed roles. Qt reads an empty list as "all
  // roles", so the model has to name them for views to skip bindings such as the name.
  const auto roles = args.at(2).value<QList<int>>();
  QVERIFY(roles.contains(RoomsModel::BadgeRole));
  QVERIFY(roles.contains(RoomsModel::UnreadRole));
  QVERIFY(!roles.contains(RoomsModel::NameRole));
}

void TestRoomsModel::flingAndOpen()
{
  RoomsModel model;
  model.setRooms(sample());
  // A fling has to reach 300 to switch: 299 stays on "all", 300 moves on by one folder to "calls".
  // The sign gives the direction and the flag mirrors it, so +300 with true also goes forward,
  // from "calls" to "unread".
  model.fling(-299, false);
  QCOMPARE(model.currentFolder(), u"all"_s);
  model.fling(-300, false);
  QCOMPARE(model.currentFolder(), u"calls"_s);
  model.fling(300, true);
  QCOMPARE(model.currentFolder(), u"unread"_s);
  QSignalSpy navigate(&model, &RoomsModel::navigate);
  // Room 42 is not in the sample: open builds the route from the id without needing a row for it.
  model.open(42);
  QCOMPARE(navigate.size(), 1);
  QCOMPARE(navigate.first().first().toString(), u"/rooms/42"_s);
}

void TestRoomsModel::selectedRow()
{
  RoomsModel model;
  model.setRooms(sample());
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setOpenRoomId(3);
  QVERIFY(model.data(model.index(1), RoomsModel::SelectedRole).toBool());
  model.setOpenRoomId(1);
  QVERIFY(!model.data(model.index(1), RoomsModel::SelectedRole).toBool());
  QVERIFY(model.data(model.index(3), RoomsModel::SelectedRole).toBool());
  // The first selection changes one row. The second changes two, the old row 1 losing the mark and
  // row 3 gaining it, which makes three signals.
  QCOMPARE(changed.size(), 3);
}

void TestRoomsModel::firstStepOfALongList_data()
{
  QTest::addColumn<bool>("byName");
  QTest::addColumn<qint64>("partialOnTop"); // a room on top left partial (0: none)
  QTest::addColumn<bool>("shows");
  QTest::newRow("by activity") << false << qint64(0) << true;
  // Room 180 is at row 21 here, after pinned room 7 and rooms 200 to 181, so a row near the top
  // would lack its preview.
  QTest::newRow("a partial room among the first rows") << false << qint64(180) << false;
  QTest::newRow("by name") << true << qint64(0) << false;
}

// A long list's first step (every room with what orders, filters and counts it, the first
// rooms whole) shows once the rows on top are whole; the whole list then completes its rows in
// one change, nothing moved, put in or taken out. Ordered by name, or with a partial room on
// top, the first step waits for the whole list.
void TestRoomsModel::firstStepOfALongList()
{
  QFETCH(bool, byName);
  QFETCH(qint64, partialOnTop);
  QFETCH(bool, shows);
  // Declared before the scope and so destroyed after it: the directory is still there while the
  // scope and the store it holds are torn down.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  Scope scope;
  scope.override(sharedPrefsProvider,
                 std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
  // The sort order is set before either model attaches, so both the reference and the tested model
  // start with it.
  scope.read(preferencesProvider).patch([&](Preferences p) {
    p.sortBy = byName ? SortBy::name : SortBy::activity;
    return p;
  });
  QList<db::Room> whole;
  for (qint64 id = 1; id <= 200; ++id) {
    // 1000 - id stays at three digits, from 999 down to 800, so names compare as text in the same
    // order as their numbers. Odd ids are groups and even ids dms, which puts every unread room
    // (10, 20 up to 200) among the dms.
    db::Room r = room(id, id % 2 ? u"group"_s : u"dm"_s, u"Room %1"_s.arg(1000 - id), 1);
    // Each room is a minute later than the one before, so no two tie and room 200 is the latest.
    r.lastMessageAt = r.lastMessageAt->addSecs(id * 60);
    r.preview = u"Preview %1"_s.arg(id);
    r.unread = id % 10 == 0 ? 1 : 0;
    r.favorite = id == 7;
    whole.append(r);
  }
  QList<db::Room> first;
  for (const db::Room& r : std::as_const(whole)) {
    // The pinned room and the 96 latest whole, as the store gives them.
    const bool leading = (r.favorite || r.id > 200 - 96) && r.id != partialOnTop;
    // A trailing room keeps only the columns that order, filter and count it. Rooms 105 to 200 and
    // pinned room 7 stay whole, 97 in all, or 96 when room 180 is made partial.
    db::Room f = leading ? r : db::onlyColumns(r, db::roomListOrderColumns());
    f.partial = !leading;
    first.append(f);
  }
  // The reference gets the whole list in one go and serves as the expected result, so the test
  // does not spell out the sort rules itself.
  RoomsModel reference;
  reference.attach(scope);
  reference.setRooms(whole);

  RoomsModel model;
  model.attach(scope);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  model.setRooms(first);
  QCOMPARE(model.loading(), !shows);
  QCOMPARE(model.rowCount(), shows ? 200 : 0);
  if (shows) {
    QCOMPARE(shownIds(model), shownIds(reference));
    QCOMPARE(model.folders(), reference.folders());
    // Row 0 is room 7 and rows 1 to 63 are rooms 200 down to 138, all whole, so their previews
    // have to be right already in the first step.
    for (int i = 0; i < 64; ++i)
      QCOMPARE(model.data(model.index(i), RoomsModel::PreviewTextRole),
               reference.data(reference.index(i), RoomsModel::PreviewTextRole));
  }
  QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setRooms(whole);
  QVERIFY(!model.loading());
  QCOMPARE(shownIds(model), shownIds(reference));
  QCOMPARE(moved.size() + removed.size() + reset.size(), 0);
  // When the first step was held back the model was empty, so the whole list comes in as one
  // inserted range. When it was shown, the rows exist already and one dataChanged fills them in.
  QCOMPARE(inserted.size(), shows ? 0 : 1);
  QCOMPARE(changed.size(), shows ? 1 : 0);
  for (int i = 0; i < model.rowCount(); ++i) {
    QCOMPARE(model.data(model.index(i), RoomsModel::NameRole),
             reference.data(reference.index(i), RoomsModel::NameRole));
    QCOMPARE(model.data(model.index(i), RoomsModel::PreviewTextRole),
             reference.data(reference.index(i), RoomsModel::PreviewTextRole));
  }
}

void TestRoomsModel::editorNames_data()
{
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("held");
  QTest::addColumn<bool>("canSave");
  QTest::addColumn<QString>("stored");
  // The field holds what was typed, spaces included, up to 24 characters. Whether it can be saved
  // depends on the trimmed text, so three spaces are held but refused.
  QTest::newRow("plain") << u"Work"_s << u"Work"_s << true << u"Work"_s;
  QTest::newRow("trimmed") << u"  Work  "_s << u"  Work  "_s << true << u"Work"_s;
  QTest::newRow("spaces only") << u"   "_s << u"   "_s << false << QString();
  QTest::newRow("24 kept") << u"abcdefghijklmnopqrstuvwx"_s << u"abcdefghijklmnopqrstuvwx"_s << true
                           << u"abcdefghijklmnopqrstuvwx"_s;
  QTest::newRow("25th dropped") << u"abcdefghijklmnopqrstuvwxy"_s << u"abcdefghijklmnopqrstuvwx"_s
                                << true << u"abcdefghijklmnopqrstuvwx"_s;
}

void TestRoomsModel::editorNames()
{
  QFETCH(QString, typed);
  QFETCH(QString, held);
  QFETCH(bool, canSave);
  QFETCH(QString, stored);
  FolderEditorModel editor;
  QVERIFY(editor.isNew());
  editor.setName(typed);
  QCOMPARE(editor.name(), held);
  QCOMPARE(editor.canSave(), canSave);
  QCOMPARE(editor.save(), canSave);
  // A successful save gives the editor an id, so it stops being new; a refused one leaves it new
  // and ready for another try.
  QCOMPARE(editor.isNew(), !canSave);
  if (canSave) {
    QVERIFY(editor.folderId().startsWith(u'f'));
    bool number = false;
    // toLongLong sets the flag while the left side is evaluated, and && evaluates that side first,
    // so the flag is read only after it is set.
    QVERIFY(editor.folderId().mid(1).toLongLong(&number) > 0 && number);
  }
}

void TestRoomsModel::editorNewFromRoomMenu()
{
  FolderEditorModel editor;
  // The preset is given before the rooms arrive, and the choice has to survive the list being
  // filled afterwards.
  editor.setPresetRooms({3});
  editor.setRooms(sample() + QList{room(9, u"saved"_s, QString(), 1)});
  QVERIFY(editor.isNew());
  // Every room but Saved Messages, in the cache's order, archived ones included.
  QList<qint64> ids;
  for (int i = 0; i < editor.rowCount(); ++i)
    ids.append(editor.data(editor.index(i), FolderEditorModel::RoomIdRole).toLongLong());
  QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 5, 6}));
  QVERIFY(editor.data(editor.index(2), FolderEditorModel::ChosenRole).toBool());
  QVERIFY(!editor.data(editor.index(0), FolderEditorModel::ChosenRole).toBool());
  QSignalSpy changed(&editor, &QAbstractItemModel::dataChanged);
  // Row 4 is room 5, the archived one: it can be chosen like the others, and only its row is
  // announced.
  editor.toggleRoom(5);
  QCOMPARE(changed.size(), 1);
  QVERIFY(editor.data(editor.index(4), FolderEditorModel::ChosenRole).toBool());
  // A second toggle of the same kind takes it out again, so "groups" cancels itself and "bots"
  // remains.
  editor.toggleKind(u"groups"_s);
  editor.toggleKind(u"bots"_s);
  editor.toggleKind(u"groups"_s);
  QCOMPARE(editor.kinds(), QStringList{u"bots"_s});
}

void TestRoomsModel::editorEditsAndDeletes()
{
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
  Scope scope;
  scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(store));
  // These references point at the scope's own objects, so the checks below see what each editor
  // wrote. Every editor lives in its own block and is gone by then, which shows that the result is
  // held in the scope and not in the editor.
  auto& folders = scope.read(rooms::foldersProvider);
  folders.put({u"f1"_s, u"One"_s, {u"groups"_s}, {}, false});
  folders.put({u"f2"_s, u"Two"_s, {}, {6}, false});
  auto& selected = scope.read(rooms::selectedFolderProvider);
  selected.select(u"f2"_s);
  {
    FolderEditorModel editor;
    editor.attach(scope);
    editor.setFolderId(u"f1"_s);
    QVERIFY(!editor.isNew());
    QCOMPARE(editor.name(), u"One"_s);
    editor.setName(u"First"_s);
    QVERIFY(editor.save());
  }
  // Edited: moved to the end, same id.
  QCOMPARE(folders.folders().size(), 2);
  QCOMPARE(folders.folders().at(1).id, u"f1"_s);
  QCOMPARE(folders.folders().at(1).name, u"First"_s);
  QCOMPARE(folders.folders().at(1).kinds, QStringList{u"groups"_s});
  {
    FolderEditorModel editor;
    editor.attach(scope);
    editor.setFolderId(u"f1"_s);
    editor.remove();
  }
  QCOMPARE(selected.id(), u"f2"_s); // another folder deleted: the selection stays
  {
    FolderEditorModel editor;
    editor.attach(scope);
    editor.setFolderId(u"f2"_s);
    editor.remove();
  }
  // Deleting the selected folder has to reset the selection to "all", or it would keep the id of a
  // folder that no longer exists.
  QCOMPARE(selected.id(), u"all"_s);
  QVERIFY(folders.folders().isEmpty());
}

// The guiless main creates a QCoreApplication, which is enough because the models are tested
// without a window.
QTEST_GUILESS_MAIN(TestRoomsModel)
#include "tst_rooms_model.moc"
