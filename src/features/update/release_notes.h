#pragma once

// Release notes: the server's changelog (Markdown, one "## [x.y.z] - yyyy-mm-dd" heading per
// release, "### Title" sections, "- " items, two-space continuation lines) read into records.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

struct ReleaseSection
{
  QString title; // may be empty
  QStringList items;

  bool operator==(const ReleaseSection&) const = default;
};

struct ReleaseNotes
{
  QString version;
  std::optional<QDate> date;
  QList<ReleaseSection> sections; // each with at least one item

  bool operator==(const ReleaseNotes&) const = default;
};

/// Every release of `changelog`, in text order.
QList<ReleaseNotes> parseChangelog(const QString& changelog);

/// The entries newer than `from` and not newer than `to`, in the list's order.
QList<ReleaseNotes> notesBetween(const QList<ReleaseNotes>& notes, const QString& from,
                                 const QString& to);

/// An item's inline Markdown made plain: code spans, links and bold lose their marks.
QString plainItem(const QString& text);

} // namespace quorel
