/*
 * Reads a Markdown changelog line by line into one record per release and picks ranges of versions
 * from the result. parseChangelog() collects the current release in local variables and stores it
 * when the next "## " heading or the end of the text arrives. Item texts pass through plainItem()
 * on the way in.
 */
#include "features/update/release_notes.h"

#include "features/update/versions.h"

#include <QRegularExpression>

namespace quorel {

namespace {

QString trimmedRight(const QString& line)
{
  qsizetype end = line.size();
  while (end > 0 && line.at(end - 1).isSpace())
    --end;
  return line.left(end);
}

} // namespace

QString plainItem(const QString& text)
{
  static const QRegularExpression code(QStringLiteral("`([^`]*)`"));
  static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]+\\)"));
  static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
  QString out = text;
  // Code spans go first, so bold marks inside one are removed too: `**x**` in backticks ends as x.
  out.replace(code, QStringLiteral("\\1"));
  out.replace(link, QStringLiteral("\\1"));
  out.replace(bold, QStringLiteral("\\1"));
  return out;
}

QList<ReleaseNotes> parseChangelog(const QString& changelog)
{
  static const QRegularExpression heading(QStringLiteral(
      "^##\\s*\\[([0-9]+\\.[0-9]+\\.[0-9]+)\\]\\s*(?:-\\s*([0-9]{4}-[0-9]{2}-[0-9]{2}))?"));

  QList<ReleaseNotes> out;
  std::optional<QString> version;
  std::optional<QDate> date;
  QList<ReleaseSection> sections;

  const auto finish = [&] {
    if (!version)
      return;
    ReleaseNotes notes{*version, date, {}};
    for (const ReleaseSection& s : sections) {
      if (!s.items.isEmpty())
        notes.sections.append(s);
    }
    out.append(notes);
  };

  for (const QString& raw : changelog.split(QLatin1Char('\n'))) {
    const QString line = trimmedRight(raw);
    if (line.startsWith(QLatin1String("## "))) {
      // The release read so far has to be stored before its variables are cleared for the next
      // one.
      finish();
      version.reset();
      date.reset();
      sections.clear();
      const QRegularExpressionMatch m = heading.match(line);
      // A heading such as "## [Unreleased]" does not match; version then stays empty and the lines
      // below it are skipped until the next release heading.
      if (m.hasMatch()) {
        version = m.captured(1);
        if (m.hasCaptured(2)) {
          const QDate d = QDate::fromString(m.captured(2), QStringLiteral("yyyy-MM-dd"));
          if (d.isValid())
            date = d;
        }
      }
      continue;
    }
    if (!version)
      continue;
    if (line.startsWith(QLatin1String("### "))) {
      sections.append(ReleaseSection{line.mid(4).trimmed(), {}});
    } else if (line.startsWith(QLatin1String("- "))) {
      // Items that come before the first "### " heading get a section with an empty title.
      if (sections.isEmpty())
        sections.append(ReleaseSection{});
      sections.last().items.append(plainItem(line.mid(2).trimmed()));
    } else if (line.startsWith(QLatin1String("  "))) {
      if (!sections.isEmpty() && !sections.last().items.isEmpty()) {
        QString& last = sections.last().items.last();
        last = last + QLatin1Char(' ') + plainItem(line.trimmed());
      }
    }
  }
  // No heading follows the last release, so it is stored here.
  finish();
  return out;
}

QList<ReleaseNotes> notesBetween(const QList<ReleaseNotes>& notes, const QString& from,
                                 const QString& to)
{
  QList<ReleaseNotes> out;
  for (const ReleaseNotes& n : notes) {
    // From 1.2.0 to 1.4.0 this leaves out 1.2.0 and keeps 1.3.0 and 1.4.0.
    if (compareVersions(n.version, from) > 0 && compareVersions(n.version, to) <= 0)
      out.append(n);
  }
  return out;
}

} // namespace quorel
