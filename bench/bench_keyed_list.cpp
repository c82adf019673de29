// The keyed list model's diff: a list of 10,000 rows given again with 1% of them changed (every
// hundredth row's preview and unread count), as a chats list refreshes. The median of 31 diffs.
//
//   keyed_list.diff_10k_ms   milliseconds per setRows of the changed list

#include "base/keyed_list_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

struct ChatRow
{
  qint64 id = 0;
  QString title;
  QString preview;
  qint64 timeMs = 0;
  int unread = 0;
  bool operator==(const ChatRow&) const = default;
};

class ChatRows : public KeyedListModel
{
public:
  enum Role
  {
    IdRole = Qt::UserRole + 1,
    TitleRole,
    PreviewRole,
    TimeRole,
    UnreadRole,
  };

  ChatRows()
      : rows(this, &ChatRow::id,
             {{IdRole, "roomId", &ChatRow::id},
              {TitleRole, "title", &ChatRow::title},
              {PreviewRole, "preview", &ChatRow::preview},
              {TimeRole, "time", &ChatRow::timeMs},
              {UnreadRole, "unread", &ChatRow::unread}})
  {}

  KeyedRows<ChatRow, qint64> rows;
};

// Odd rounds alter rows 0, 100, 200 and so on, while ids, titles, times and order stay the same in
// every round. Row 200 reads "new message 200" with one unread in round 1, and "last message 200"
// with none in round 0.
QList<ChatRow> chats(int count, int round)
{
  QList<ChatRow> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    const bool changed = i % 100 == 0 && round % 2 == 1;
    list.append({1000 + i, u"Chat "_s + QString::number(i),
                 (changed ? u"new message "_s : u"last message "_s) + QString::number(i),
                 1'700'000'000'000 + i, changed ? 1 : 0});
  }
  return list;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  constexpr int kRows = 10'000;
  const QList<ChatRow> even = chats(kRows, 0);
  const QList<ChatRow> odd = chats(kRows, 1);
  ChatRows model;
  int changes = 0;
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
  model.rows.setRows(even);
  QList<double> times;
  for (int round = 1; round <= 31; ++round) {
    // The model holds the even list after the first fill, so starting with odd and alternating
    // makes every round differ from the held rows in 100 places. Setting the same list twice
    // running would leave nothing to change.
    const QList<ChatRow> next = round % 2 ? odd : even;
    QElapsedTimer timer;
    timer.start();
    model.rows.setRows(next);
    times.append(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  // The expected total is 31 * 10,000 / 100 = 3,100, one dataChanged per changed row and none from
  // the first fill. A mismatch is only reported on stderr; the figure is still printed.
  if (changes != 31 * kRows / 100)
    std::fprintf(stderr, "unexpected number of changes: %d\n", changes);
  // With 31 sorted times, index 15 is the exact middle.
  std::printf("BENCH keyed_list.diff_10k_ms %.2f\n", times[times.size() / 2]);
  return 0;
}
