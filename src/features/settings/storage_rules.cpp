/*
 * Turns raw quota numbers into a clamped share and finished strings, so the view is left with no
 * arithmetic.
 */
#include "features/settings/storage_rules.h"

#include "l10n/format.h"
#include "l10n/s.h"

#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::settings {

namespace {

QString storageUnlimited(const S& s)
{
  return s.t(u"Unlimited"_s, u"نامحدود"_s);
}

} // namespace

QString deviceSize(qint64 bytes, const S& s)
{
  return formatSize(std::max<qint64>(0, bytes), s.isFa());
}

UsageView usageView(const Usage& usage, const S& s)
{
  const qint64 used = std::max<qint64>(0, usage.storageUsed);
  UsageView view;
  // 95 of 100 gives 0.95 and danger; 250 of 100 is clamped to 1.0. Without a limit the share stays
  // 0, so danger is false.
  if (usage.storageLimit >= 1)
    view.fraction = std::clamp(double(used) / double(usage.storageLimit), 0.0, 1.0);
  view.danger = view.fraction > 0.9;
  view.used = deviceSize(used, s);
  view.limit = usage.storageLimit >= 1 ? s.t(u"of "_s, u"از "_s) + deviceSize(usage.storageLimit, s)
                                       : storageUnlimited(s);
  view.largestFile = deviceSize(usage.uploadLimit, s);
  view.members = usage.groupMembersLimit >= 1 ? digits(s.isFa(), usage.groupMembersLimit)
                                              : storageUnlimited(s);
  // 3 rooms under a limit of 10 read "3 / 10"; with limit 0, just "3".
  const QString made = digits(s.isFa(), std::max<qint64>(0, usage.roomsCreated));
  view.rooms = usage.roomsLimit >= 1 ? made + u" / "_s + digits(s.isFa(), usage.roomsLimit) : made;
  return view;
}

} // namespace quorel::settings
