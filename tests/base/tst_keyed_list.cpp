// The keyed list model: lists diffed into removes, moves, inserts and changes (never a reset),
// checked by replaying what the model announces on a shadow list, under
// QAbstractItemModelTester; repeated keys, composite keys, the append path and the role table.
#include "base/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

struct Item
{
  QString id;
  QString text;
  bool operator==(const Item&) const = default;
};

class ItemModel : public KeyedListModel
{
public:
  enum Role
  {
    IdRole = Qt::UserRole + 1,
    TextRole,
    LengthRole,
  };

  ItemModel()
      : rows(this, &Item::id,
             {{IdRole, "id", &Item::id},
              {TextRole, "text", &Item::text},
              {LengthRole, "length", [](const Item& i) { return int(i.text.size()); }}})
  {}

  KeyedRows<Item, QString> rows;
};

/// "a b:x c" → a, b (text "x"), c; an item's text is its id unless given.
QList<Item> items(const QString& text)
{
  QList<Item> list;
  for (const QString& token : text.split(u' ', Qt::SkipEmptyParts)) {
    const qsizetype colon = token.indexOf(u':');
    list.append(colon < 0 ? Item{token, token} : Item{token.left(colon), token.mid(colon + 1)});
  }
  return list;
}

const QList<int> kRoles{ItemModel::IdRole, ItemModel::TextRole, ItemModel::LengthRole};

QString roleName(int role)
{
  switch (role) {
  case ItemModel::IdRole:
    return u"id"_s;
  case ItemModel::TextRole:
    return u"text"_s;
  case ItemModel::LengthRole:
    return u"length"_s;
  default:
    return QString::number(role);
  }
}

/// Replays the model's announcements on a list of its own: rows inserted are read when they
/// arrive, rows changed are read again for the roles named, rows removed and moved are moved
/// here too. A change the model forgot to announce leaves this list behind.
class Shadow : public QObject
{
public:
  explicit Shadow(QAbstractItemModel& model)
      : model_(model)
  {
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
              for (int row = first; row <= last; ++row)
                rows.insert(row, read(row));
              events << u"insert %1..%2"_s.arg(first).arg(last);
            });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
              rows.remove(first, last - first + 1);
              events << u"remove %1..%2"_s.arg(first).arg(last);
            });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int before) {
              const QList<QVariantList> block = rows.mid(first, last - first + 1);
              rows.remove(first, block.size());
              const int at = before > last ? before - int(block.size()) : before;
              for (int i = 0; i < block.size(); ++i)
                rows.insert(at + i, block[i]);
              events << u"move %1..%2 to %3"_s.arg(first).arg(last).arg(before);
            });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
              QStringList names;
              for (int role : roles)
                names << roleName(role);
              for (int row = from.row(); row <= to.row(); ++row) {
                const QVariantList now = read(row);
                for (int c = 0; c < kRoles.size(); ++c)
                  if (roles.isEmpty() || roles.contains(kRoles[c]))
                    rows[row][c] = now[c];
              }
              events << u"change %1..%2 %3"_s.arg(from.row()).arg(to.row()).arg(names.join(u','));
            });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { events << u"reset"_s; });
    for (int row = 0; row < model.rowCount(); ++row)
      rows.append(read(row));
  }

  QVariantList read(int row) const
  {
    QVariantList values;
    for (int role : kRoles)
      values << model_.index(row, 0).data(role);
    return values;
  }

  /// Whether the replayed rows hold what the model holds.
  bool matches() const
  {
    if (rows.size() != model_.rowCount())
      return false;
    for (int row = 0; row < rows.size(); ++row)
      if (rows[row] != read(row))
        return false;
    return true;
  }

  QList<QVariantList> rows;
  QStringList events;

private:
  QAbstractItemModel& model_;
};

QList<Item> held(const ItemModel& model)
{
  return model.rows.rows();
}

} // namespace

class TestKeyedList : public QObject
{
  Q_OBJECT

private slots:
  void diff_data()
  {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("empty to empty") << u""_s << u""_s << QStringList();
    QTest::newRow("first rows") << u""_s << u"a b c"_s << QStringList{u"insert 0..2"_s};
    QTest::newRow("to empty") << u"a b c"_s << u""_s << QStringList{u"remove 0..2"_s};
    QTest::newRow("same rows") << u"a b c"_s << u"a b c"_s << QStringList();
    QTest::newRow("appended") << u"a b"_s << u"a b c d"_s << QStringList{u"insert 2..3"_s};
    QTest::newRow("inserted inside") << u"a d"_s << u"a b c d"_s << QStringList{u"insert 1..2"_s};
    QTest::newRow("inserted at both ends")
        << u"b"_s << u"a b c"_s << QStringList{u"insert 0..0"_s, u"insert 2..2"_s};
    QTest::newRow("removed inside") << u"a b c d"_s << u"a d"_s << QStringList{u"remove 1..2"_s};
    QTest::newRow("removed apart")
        << u"a b c d e"_s << u"b d"_s
        << QStringList{u"remove 4..4"_s, u"remove 2..2"_s, u"remove 0..0"_s};
    QTest::newRow("one changed") << u"a b c"_s << u"a b:x c"_s
                                 << QStringList{u"change 1..1 text"_s};
    QTest::newRow("neighbours changed alike")
        << u"a b c"_s << u"a:x b:y c"_s
        << QStringList{u"change 0..0 text"_s, u"change 1..1 text"_s};
    QTest::newRow("neighbours changed differently")
        << u"a b"_s << u"a:x b:yy"_s
        << QStringList{u"change 0..0 text"_s, u"change 1..1 text,length"_s};
    QTest::newRow("last to first") << u"a b c"_s << u"c a b"_s << QStringList{u"move 2..2 to 0"_s};
    QTest::newRow("first to last") << u"a b c"_s << u"b c a"_s << QStringList{u"move 0..0 to 3"_s};
    QTest::newRow("swap") << u"a b"_s << u"b a"_s << QStringList{u"move 0..0 to 2"_s};
    QTest::newRow("one lifted from the middle")
        << u"a b c d e"_s << u"d a b c e"_s << QStringList{u"move 3..3 to 0"_s};
    QTest::newRow("one lifted and changed")
        << u"a b c d"_s << u"c:x a b d"_s
        << QStringList{u"move 2..2 to 0"_s, u"change 0..0 text"_s};
    QTest::newRow("one sunk") << u"a b c d"_s << u"a c d b"_s << QStringList{u"move 1..1 to 4"_s};
    // Two lifted: each of them moves to its place.
    QTest::newRow("two lifted") << u"a b c d e"_s << u"d e a b c"_s
                                << QStringList{u"move 3..3 to 0"_s, u"move 4..4 to 1"_s};
    QTest::newRow("reversed") << u"a b c d"_s << u"d c b a"_s
                              << QStringList{u"move 2..2 to 4"_s, u"move 1..1 to 4"_s,
                                             u"move 0..0 to 4"_s};
    QTest::newRow("full replacement")
        << u"a b"_s << u"c d"_s << QStringList{u"remove 0..1"_s, u"insert 0..1"_s};
    QTest::newRow("everything at once")
        << u"a b c d e"_s << u"e a:x f c"_s
        << QStringList{u"remove 3..3"_s, u"remove 1..1"_s, u"move 2..2 to 0"_s, u"insert 2..2"_s,
                       u"change 1..1 text"_s};
  }

  void diff()
  {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, events);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(items(before));
    Shadow shadow(model);
    // Every row that stays keeps its persistent index.
    QList<QPersistentModelIndex> kept;
    for (int row = 0; row < model.rowCount(); ++row)
      kept << QPersistentModelIndex(model.index(row));

    model.rows.setRows(items(after));

    QCOMPARE(shadow.events, events);
    QCOMPARE(held(model), items(after));
    QVERIFY(shadow.matches());
    const QList<Item> now = items(after);
    for (int i = 0; i < kept.size(); ++i) {
      const QString id = items(before)[i].id;
      const auto at =
          std::find_if(now.begin(), now.end(), [&](const Item& x) { return x.id == id; });
      if (at == now.end()) {
        QVERIFY(!kept[i].isValid());
      } else {
        QCOMPARE(kept[i].row(), int(at - now.begin()));
        QCOMPARE(kept[i].data(ItemModel::IdRole).toString(), id);
      }
    }
  }

  void repeatedKeyKeepsTheFirst_data()
  {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("into an empty list")
        << u""_s << u"a:x b a:y"_s << u"a:x b"_s << QStringList{u"insert 0..1"_s};
    QTest::newRow("a held key repeated")
        << u"a b"_s << u"a b a:x c"_s << u"a b c"_s << QStringList{u"insert 2..2"_s};
    QTest::newRow("repeat changes nothing held")
        << u"a b"_s << u"b:x a b:y"_s << u"b:x a"_s
        << QStringList{u"move 0..0 to 2"_s, u"change 0..0 text"_s};
  }

  void repeatedKeyKeepsTheFirst()
  {
    QFETCH(QString, before);
    QFETCH(QString, given);
    QFETCH(QString, held);
    QFETCH(QStringList, events);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(items(before));
    Shadow shadow(model);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"dropped"_s));
    model.rows.setRows(items(given));
    QCOMPARE(model.rows.rows(), items(held));
    QCOMPARE(shadow.events, events);
    QVERIFY(shadow.matches());
  }

  void refreshKeepsTheKeys_data()
  {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("same keys, new values")
        << u"a b c"_s << u"a:x b c:y"_s << true << QStringList{u"change 0..2 "_s};
    QTest::newRow("another order") << u"a b c"_s << u"b a c"_s << false << QStringList();
    QTest::newRow("a key more") << u"a b"_s << u"a b c"_s << false << QStringList();
    QTest::newRow("nothing held, nothing given") << u""_s << u""_s << true << QStringList();
  }

  // A list that completes its rows in place goes out as one change of every row; any other
  // list is refused and nothing changes.
  void refreshKeepsTheKeys()
  {
    QFETCH(QString, before);
    QFETCH(QString, given);
    QFETCH(bool, taken);
    QFETCH(QStringList, events);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(items(before));
    Shadow shadow(model);
    QCOMPARE(model.rows.refreshRows(items(given)), taken);
    QCOMPARE(held(model), items(taken ? given : before));
    QCOMPARE(shadow.events, events);
    QVERIFY(shadow.matches());
  }

  void compositeKeys()
  {
    // A list that may carry one id twice: the key is the id and its occurrence.
    struct Entry
    {
      QString id;
      int copy = 0;
      QString text;
      bool operator==(const Entry&) const = default;
    };
    class EntryModel : public KeyedListModel
    {
    public:
      EntryModel()
          : rows(this, [](const Entry& e) { return std::pair(e.id, e.copy); },
                 {{ItemModel::IdRole, "id", &Entry::id},
                  {ItemModel::TextRole, "text", &Entry::text},
                  {ItemModel::LengthRole, "length", [](const Entry& e) { return e.copy; }}})
      {}
      KeyedRows<Entry, std::pair<QString, int>> rows;
    };
    const auto entries = [](const QStringList& ids) {
      KeyOccurrences<QString> copies;
      QList<Entry> list;
      for (const QString& id : ids)
        list.append({id, copies.next(id), id});
      return list;
    };

    EntryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(entries({u"u1"_s, u"u2"_s, u"u1"_s}));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.rows.indexOf({u"u1"_s, 1}), 2);
    Shadow shadow(model);
    const QPersistentModelIndex second(model.index(2));

    model.rows.setRows(entries({u"u1"_s, u"u1"_s, u"u3"_s}));
    QCOMPARE(shadow.events, (QStringList{u"remove 1..1"_s, u"insert 2..2"_s}));
    QVERIFY(shadow.matches());
    QCOMPARE(second.row(), 1);
    QCOMPARE(model.rows.keyAt(2), std::pair(u"u3"_s, 0));
  }

  void appendAddsAPage_data()
  {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("repeated");
    QTest::newRow("to an empty list")
        << u""_s << u"a b"_s << u"a b"_s << QStringList{u"insert 0..1"_s} << false;
    QTest::newRow("after the rows held")
        << u"a b"_s << u"c d"_s << u"a b c d"_s << QStringList{u"insert 2..3"_s} << false;
    QTest::newRow("an empty page") << u"a b"_s << u""_s << u"a b"_s << QStringList() << false;
    QTest::newRow("held keys in the page stay as held")
        << u"a b"_s << u"c a:x d c:y"_s << u"a b c d"_s << QStringList{u"insert 2..3"_s} << true;
    QTest::newRow("only held keys") << u"a b"_s << u"b:x"_s << u"a b"_s << QStringList() << true;
  }

  void appendAddsAPage()
  {
    QFETCH(QString, before);
    QFETCH(QString, page);
    QFETCH(QString, held);
    QFETCH(QStringList, events);
    QFETCH(bool, repeated);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(items(before));
    Shadow shadow(model);
    if (repeated)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"dropped"_s));
    model.rows.appendRows(items(page));
    QCOMPARE(model.rows.rows(), items(held));
    QCOMPARE(shadow.events, events);
    QVERIFY(shadow.matches());
    // The keys of the page are held from now on: a later diff keeps those rows.
    shadow.events.clear();
    model.rows.setRows(items(held));
    QCOMPARE(shadow.events, QStringList());
  }

  void editsInPlace_data()
  {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>(
        "edit"); // "insert <at> <items>", "remove <at> <count>", "replace <i> <item>"
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("insert first") << u"a b"_s << u"insert 0 x y"_s << true << u"x y a b"_s
                                  << QStringList{u"insert 0..1"_s};
    QTest::newRow("insert inside")
        << u"a b"_s << u"insert 1 x"_s << true << u"a x b"_s << QStringList{u"insert 1..1"_s};
    QTest::newRow("insert a held key")
        << u"a b"_s << u"insert 0 x b"_s << false << u"a b"_s << QStringList();
    QTest::newRow("insert a key twice")
        << u"a b"_s << u"insert 0 x x"_s << false << u"a b"_s << QStringList();
    QTest::newRow("remove the last")
        << u"a b c"_s << u"remove 2 1"_s << true << u"a b"_s << QStringList{u"remove 2..2"_s};
    QTest::newRow("remove none") << u"a b c"_s << u"remove 1 0"_s << true << u"a b c"_s
                                 << QStringList();
    QTest::newRow("replace, text changed")
        << u"a b"_s << u"replace 1 b:longer"_s << true << u"a b:longer"_s
        << QStringList{u"change 1..1 text,length"_s};
    QTest::newRow("replace, nothing changed")
        << u"a b"_s << u"replace 1 b"_s << true << u"a b"_s << QStringList();
    QTest::newRow("replace under another key")
        << u"a b"_s << u"replace 1 c"_s << false << u"a b"_s << QStringList();
  }

  void editsInPlace()
  {
    QFETCH(QString, before);
    QFETCH(QString, edit);
    QFETCH(bool, done);
    QFETCH(QString, held);
    QFETCH(QStringList, events);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(items(before));
    Shadow shadow(model);
    const QStringList words = edit.split(u' ');
    const qsizetype at = words.at(1).toLongLong();
    const QString rest = words.mid(2).join(u' ');
    bool answer = true;
    if (words.first() == u"insert")
      answer = model.rows.insertRows(at, items(rest));
    else if (words.first() == u"remove")
      model.rows.removeRows(at, rest.toLongLong());
    else
      answer = model.rows.replaceRow(at, items(rest).first());
    QCOMPARE(answer, done);
    QCOMPARE(model.rows.rows(), items(held));
    QCOMPARE(shadow.events, events);
    QVERIFY(shadow.matches());
    // The keys held are those of the rows: a diff to the same rows announces nothing, and each
    // row is found by its key.
    for (qsizetype i = 0; i < model.rows.size(); ++i)
      QCOMPARE(model.rows.indexOf(model.rows.at(i).id), i);
    shadow.events.clear();
    model.rows.setRows(items(held));
    QCOMPARE(shadow.events, QStringList());
  }

  void roleTable()
  {
    class Model : public KeyedListModel
    {
    public:
      Model()
          : rows(this, &Item::id,
                 {{Qt::DisplayRole, {}, &Item::text}, {ItemModel::TextRole, "text", &Item::text}})
      {}
      KeyedRows<Item, QString> rows;
    };
    Model model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rows.setRows(items(u"a:x"_s));
    // An unnamed role is answered but not shown to QML; a role outside the table is empty.
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{ItemModel::TextRole, "text"}}));
    QCOMPARE(model.index(0).data(Qt::DisplayRole).toString(), u"x"_s);
    QCOMPARE(model.index(0).data(ItemModel::TextRole).toString(), u"x"_s);
    QVERIFY(!model.index(0).data(ItemModel::LengthRole).isValid());
    QVERIFY(!model.index(1).data(ItemModel::TextRole).isValid());
    QCOMPARE(model.rows.indexOf(u"a"_s), 0);
    QCOMPARE(model.rows.indexOf(u"b"_s), -1);
  }

  void changeNoRoleSees()
  {
    // A row that differs only where no role looks is still replaced, announced for every role.
    struct Hidden
    {
      QString id;
      int unseen = 0;
      bool operator==(const Hidden&) const = default;
    };
    class Model : public KeyedListModel
    {
    public:
      Model()
          : rows(this, &Hidden::id, {{ItemModel::IdRole, "id", &Hidden::id}})
      {}
      KeyedRows<Hidden, QString> rows;
    };
    Model model;
    model.rows.setRows({{u"a"_s, 1}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.rows.setRows({{u"a"_s, 2}});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>());
    QCOMPARE(model.rows.at(0).unseen, 2);
  }

  void randomDiffs()
  {
    // Random edits of a list (removes, inserts, changes, moves, shuffles, pages appended) with
    // a fixed seed: the shadow replaying the signals must match the model after each one, and
    // every persistent index must follow its row or go invalid with it.
    QRandomGenerator random(20240611);
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Shadow shadow(model);
    int nextId = 0;
    const auto fresh = [&] {
      const QString id = u"k"_s + QString::number(nextId++);
      return Item{id, id};
    };
    QList<Item> list;
    for (int round = 0; round < 300; ++round) {
      QList<Item> next = list;
      const int edits = random.bounded(1, 8);
      for (int e = 0; e < edits; ++e) {
        const int size = int(next.size());
        switch (random.bounded(6)) {
        case 0: // remove a run
          if (size > 0) {
            const int at = random.bounded(size);
            next.remove(at, std::min(size - at, random.bounded(1, 4)));
          }
          break;
        case 1: // insert a run
        {
          const int at = random.bounded(size + 1);
          for (int n = random.bounded(1, 5); n > 0; --n)
            next.insert(at, fresh());
          break;
        }
        case 2: // change a row
          if (size > 0) {
            Item& item = next[random.bounded(size)];
            item.text = QString(random.bounded(1, 4), QChar(u'a' + random.bounded(26)));
          }
          break;
        case 3: // move a row
          if (size > 1)
            next.move(random.bounded(size), random.bounded(size));
          break;
        case 4: // occasionally shuffle everything
          if (random.bounded(10) == 0)
            std::shuffle(next.begin(), next.end(), random);
          break;
        case 5: // occasionally start over
          if (random.bounded(20) == 0)
            next.clear();
          break;
        }
      }
      QList<QPersistentModelIndex> indexes;
      QStringList ids;
      for (int row = 0; row < model.rowCount(); ++row) {
        indexes << QPersistentModelIndex(model.index(row));
        ids << model.rows.keyAt(row);
      }
      if (random.bounded(5) == 0) {
        // A page after the rows held.
        QList<Item> page;
        for (int n = random.bounded(0, 6); n > 0; --n)
          page.append(fresh());
        list.append(page);
        model.rows.appendRows(page);
      } else {
        list = next;
        model.rows.setRows(next);
      }
      QVERIFY2(shadow.matches(), qPrintable(u"round %1"_s.arg(round)));
      QCOMPARE(held(model), list);
      QVERIFY(!shadow.events.contains(u"reset"_s));
      for (int i = 0; i < indexes.size(); ++i) {
        const qsizetype row = model.rows.indexOf(ids[i]);
        if (row < 0) {
          QVERIFY(!indexes[i].isValid());
        } else {
          QCOMPARE(indexes[i].row(), int(row));
        }
      }
    }
  }
};

QTEST_GUILESS_MAIN(TestKeyedList)
#include "tst_keyed_list.moc"
