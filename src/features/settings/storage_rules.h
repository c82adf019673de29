#pragma once

// What the storage page shows of the account's server quota: the ring's share and colour, the
// sizes in its centre and the limits, each in the interface's language and digits.
//
//   const settings::UsageView view = settings::usageView(usage, s);
//   ring.fraction = view.fraction; ring.danger = view.danger;   // "of 100 MB" under "95.0 MB"
//
// Figures below 0 count as 0; a limit of 0 is no limit.

#include "chat/api/account_api.h"

#include <QString>

namespace quorel {

class S;

namespace settings {

struct UsageView
{
  /// Used ÷ limit within 0..1; 0 without a limit.
  double fraction = 0;
  /// Above 0.9: the ring is drawn in the danger colour.
  bool danger = false;
  /// The used size.
  QString used;
  /// "of " and the limit's size, or "Unlimited".
  QString limit;
  /// "Largest file": the upload limit's size.
  QString largestFile;
  /// "Members in a group": the count, or "Unlimited".
  QString members;
  /// "Groups and channels you made": "made / limit", or the count alone without a limit.
  QString rooms;
};

UsageView usageView(const Usage& usage, const S& s);

/// A size on this device ("12.5 MB") in the interface's digits.
QString deviceSize(qint64 bytes, const S& s);

} // namespace settings
} // namespace quorel
