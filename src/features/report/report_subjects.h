#pragma once

// What a report can be about, and the details as they are sent.
//
//   for (const report::Subject& subject : report::subjects(s))
//     row(subject.icon, subject.variant, subject.label);       // in the sheet's order
//   users.report(userId, key, report::reason(typed), room, seq);
//
// A subject's key is what the server takes; its label is in the interface language; its icon
// is a name of the Material icon font with the font's style ("outlined" or "round").

#include <QList>
#include <QString>

namespace quorel {

class S;

namespace report {

struct Subject
{
  QString key;
  QString label;
  QString icon;
  QString variant;
};

/// The subjects in the order the sheet lists them; a fresh list on every call.
QList<Subject> subjects(const S& s);

/// The subject of `key`; none (an empty key) for a key that is not one.
Subject subject(const QString& key, const S& s);

/// The longest details a report carries.
constexpr int kMaxDetails = 500;

/// The details as sent: trimmed and cut to kMaxDetails characters (never inside a surrogate
/// pair); the empty text for none or white space only.
QString reason(const QString& details);

} // namespace report
} // namespace quorel
