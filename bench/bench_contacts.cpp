// The contacts list: one keystroke's rebuild of 5,000 contacts with headings (letter, rank and
// lower-cased name per contact, sort, headings, index) against a plain sort of their names.

#include "bench_common.h"
#include "features/contacts/contact_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// 5,000 contacts: Persian and Latin names, some with accounts, a few with only a number.
QList<QJsonObject> someContacts(int count)
{
  // The names mix scripts, letter case, an accent, Persian digits and Arabic forms of kaf and yeh,
  // so headings and sorting meet varied first letters.
  const QStringList first{u"Ali"_s, u"Sara"_s, u"Reza"_s, u"مریم"_s, u"احمد"_s,  u"ژاله"_s,
                          u"آرش"_s, u"zoe"_s,  u"كمال"_s, u"يوسف"_s, u"Émile"_s, u"۱۲۳"_s};
  QRandomGenerator random(7);
  QList<QJsonObject> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    QJsonObject c{{u"phone"_s, u"+98912"_s + QString::number(1'000'000 + i)}};
    // Every fiftieth contact has no name, which makes 100 of 5,000.
    if (i % 50 != 0)
      c.insert(u"name"_s, first.at(random.bounded(int(first.size()))) + u" "_s +
                              QString::number(random.bounded(100'000)));
    // Every seventh contact has an account, nameless ones included: contact 350 has an account but
    // no name, while contact 50 has only its number. Ids start at 1.
    if (i % 7 == 0)
      c.insert(u"user"_s, QJsonObject{{u"id"_s, i + 1},
                                      {u"display_name"_s, u"x"_s},
                                      {u"username"_s, u"user"_s + QString::number(i)}});
    list.append(c);
  }
  return list;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const QList<QJsonObject> list = someContacts(5'000);
  std::vector<double> builds;
  std::vector<double> sorts;
  qsizetype rows = 0;
  for (int round = 0; round < 21; ++round) {
    QElapsedTimer timer;
    timer.start();
    const contacts::ContactList built = contacts::buildContactList(list, {});
    builds.push_back(double(timer.nsecsElapsed()));
    // Summing the rows uses each built list, and the total shows after the loop whether anything
    // was built.
    rows += built.rows.size();

    // The names are collected anew each round because the sort leaves them ordered, and sorting an
    // ordered list would not be the same work. The timer restarts only afterwards, so collecting
    // them is not counted. Nameless contacts add empty strings, which keeps the count at 5,000.
    QStringList names;
    names.reserve(list.size());
    for (const QJsonObject& c : list)
      names.append(c.value(u"name").toString());
    timer.restart();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    sorts.push_back(double(timer.nsecsElapsed()));
  }
  if (rows == 0)
    std::fprintf(stderr, "no rows built\n");
  // The figures are in nanoseconds, so 3,000,000 prints as 3.00 ms; the ratio below needs no
  // conversion as the units cancel.
  std::printf("BENCH contacts.build_ms %.2f\n", bench::median(builds) / 1e6);
  std::printf("BENCH contacts.build_ratio %.2f\n", bench::median(builds) / bench::median(sorts));
  return 0;
}
