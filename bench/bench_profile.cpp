// A person's profile page: the bio's two-line short form, a ratio of two things measured in the
// same run; the median over rounds.
//
//   profile.bio_ratio  the short form of a 2,000-character bio (the whole text laid out once,
//                      then the binary search over at most 120 characters, each trial stopped
//                      at its third line) over one two-line layout of that bio; target <= 10

#include "bench_common.h"
#include "features/explore/bio_shortener.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr int kBioRounds = 41;
constexpr int kBioRepeats = 50;

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(15);
  QFont link = font;
  link.setWeight(QFont::DemiBold);
  // 2,000 characters of ordinary words, without line breaks.
  const QString bio = bench::words(2000, 3).left(2000);
  const profile::BioLayout layout(font, link, 360, Qt::LeftToRight, u"more"_s);

  std::vector<double> shorts;
  std::vector<double> singles;
  std::vector<double> ratios;
  int trials = 0;
  for (int round = 0; round < kBioRounds; ++round) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kBioRepeats; ++i) {
      const int before = layout.layouts();
      const std::optional<QString> cut = profile::bioShortForm(
          bio, [&](const QString& text, bool more) { return layout.fits(text, more); });
      trials = layout.layouts() - before;
      if (!cut)
        return 1;
    }
    const double shortTime = double(t.nsecsElapsed()) / kBioRepeats;
    t.restart();
    for (int i = 0; i < kBioRepeats; ++i)
      (void)layout.fits(bio, false);
    const double singleTime = double(t.nsecsElapsed()) / kBioRepeats;
    shorts.push_back(shortTime);
    singles.push_back(singleTime);
    ratios.push_back(shortTime / singleTime);
  }
  std::printf("BENCH profile.bio_short_us %.2f\n", median(shorts) / 1e3);
  std::printf("BENCH profile.bio_layout_us %.2f\n", median(singles) / 1e3);
  std::printf("BENCH profile.bio_trials %d\n", trials);
  std::printf("BENCH profile.bio_ratio %.2f\n", median(ratios));
  return 0;
}
