#pragma once

// A bio's two-line short form: the longest start of the text (at most 120 characters, never past
// its second line break) that fits two lines followed by "… " and the "more" word, cut back to
// a word's end when one lies beyond 0.6 of it; none when the whole text fits as it is.
//
//   BioLayout layout(font, linkFont, width, Qt::RightToLeft, u"ادامه"_s);
//   std::optional<QString> cut = bioShortForm(bio, [&](const QString& t, bool more) {
//     return layout.fits(t, more);
//   });
//
// The search lays out the whole text at most once and then about seven starts, each stopped at
// its third line.

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace quorel::profile {

/// The bio's short form, or none when it is shown whole. `fits(text, withMore)`: the text (and,
/// with `withMore`, "… " and the link word after it) takes at most two lines.
std::optional<QString> bioShortForm(const QString& text,
                                    const std::function<bool(const QString&, bool)>& fits);

/// Two-line fitting with QTextLayout in the fonts, width and direction of the text that shows
/// the bio.
class BioLayout
{
public:
  BioLayout(QFont font, QFont linkFont, double width, Qt::LayoutDirection direction,
            QString moreWord);

  bool fits(const QString& text, bool withMore) const;
  /// How many layouts fits() made (the benchmark's count).
  int layouts() const { return layouts_; }

private:
  QFont font_;
  QFont linkFont_;
  double width_;
  Qt::LayoutDirection direction_;
  QString more_;
  mutable int layouts_ = 0;
};

} // namespace quorel::profile
