// The composer's bot aids, each figure a ratio of two things measured in the same run so it
// survives a noisy machine (medians over 31 rounds):
//
//   keyboard.read_ratio   reading a bot's reply keyboard of 2,000 keys from a message's meta,
//                         over the bare JSON parse of the same meta (goal: at most 2)
//   inline.page_ratio     a 50-result inline page taken after 1,000 results (its JSON parsed,
//                         the results read, appended to the list and to the panel's rows), over
//                         the bare JSON parse of the page (goal: at most 3)

#include "bench_common.h"
#include "chat/reply_keyboard.h"
#include "features/composer/inline_bot.h"
#include "features/composer/inline_results.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 31;

QByteArray keyboardMeta()
{
  QJsonArray rows;
  for (int r = 0; r < 250; ++r) {
    QJsonArray row;
    for (int k = 0; k < 8; ++k) {
      if (k == 3)
        row.append(QJsonObject{{"text", u"Where %1"_s.arg(r)}, {"request_location", true}});
      else
        row.append(u"Option %1.%2"_s.arg(r).arg(k));
    }
    rows.append(row);
  }
  const QJsonObject meta{
      {"reply_markup", QJsonObject{{"keyboard", rows}, {"resize_keyboard", true}}}};
  return QJsonDocument(meta).toJson(QJsonDocument::Compact);
}

QJsonArray resultsFrom(int first, int count)
{
  QJsonArray out;
  for (int i = first; i < first + count; ++i)
    out.append(
        QJsonObject{{"id", u"r%1"_s.arg(i)},
                    {"type", "article"},
                    {"title", u"Result number %1 of the query"_s.arg(i)},
                    {"description", u"A line that describes result %1 at some length."_s.arg(i)},
                    {"thumb_url", u"/thumbs/%1.jpg"_s.arg(i)}});
  return out;
}

double ms(const QElapsedTimer& t)
{
  return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);

  // keyboard.read_ratio
  {
    const QByteArray bytes = keyboardMeta();
    const QString meta = QString::fromUtf8(bytes);
    std::vector<double> ratios;
    std::size_t keys = 0;
    for (int round = 0; round < kRounds; ++round) {
      QElapsedTimer t;
      t.start();
      const QJsonDocument bare = QJsonDocument::fromJson(meta.toUtf8());
      const double parse = ms(t);
      t.restart();
      const std::optional<ReplyKeyboard> keyboard = ReplyKeyboard::fromMeta(7, meta);
      const double read = ms(t);
      keys += bare.isObject() && keyboard ? keyboard->rows.size() : 0;
      ratios.push_back(read / parse);
    }
    std::printf("BENCH keyboard.read_ratio %.2f\n", bench::median(ratios));
    if (keys == 0)
      return 1;
  }

  // inline.page_ratio
  {
    // The 1,000 results are taken page by page, as the panel takes them while the user scrolls.
    QList<QJsonArray> pages;
    for (int first = 0; first < 1000; first += 50)
      pages.append(resultsFrom(first, 50));
    const QByteArray page =
        QJsonDocument(
            QJsonObject{{"id", "q"}, {"results", resultsFrom(1000, 50)}, {"next_offset", "1050"}})
            .toJson(QJsonDocument::Compact);
    const auto absolute = [](const QString& link) { return u"https://chat.example"_s + link; };
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
      QList<InlineResult> results;
      InlineResultsModel rows;
      rows.show(&results, absolute);
      for (const QJsonArray& earlier : std::as_const(pages)) {
        results.append(inlineResultsFromJson(earlier));
        rows.appended();
      }

      QElapsedTimer t;
      t.start();
      const QJsonDocument bare = QJsonDocument::fromJson(page);
      const double parse = ms(t);
      t.restart();
      const QJsonDocument answer = QJsonDocument::fromJson(page);
      results.append(inlineResultsFromJson(answer.object().value("results"_L1)));
      rows.appended();
      const double taken = ms(t);
      if (!bare.isObject() || rows.rowCount() != 1050 ||
          rows.index(1049).data(InlineResultsModel::ThumbRole).toString() !=
              u"https://chat.example/thumbs/1049.jpg")
        return 1;
      ratios.push_back(taken / parse);
    }
    std::printf("BENCH inline.page_ratio %.2f\n", bench::median(ratios));
  }
  return 0;
}
