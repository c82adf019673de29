/*
 * Works out each answer afresh from the current properties. Labels, first index and scroll test
 * all start from keys(), so they agree on one list and order.
 */
#include "features/explore/qml/posts_tabs_model.h"

#include "features/explore/person_profile.h"
#include "l10n/s.h"

namespace quorel {

QStringList PostsTabsModel::keys() const
{
  return profile::postsTabs(showReplies_, hideReposts_);
}

QStringList PostsTabsModel::labels() const
{
  // The chosen reference points at one of these locals, so it must not leave this call.
  const SFa fa;
  const SEn en;
  const S& s = fa_ ? static_cast<const S&>(fa) : static_cast<const S&>(en);
  QStringList out;
  for (const QString& key : keys())
    out.append(profile::postsTabLabel(key, s));
  return out;
}

int PostsTabsModel::initialIndex() const
{
  return profile::initialTab(keys(), initialTab_);
}

bool PostsTabsModel::scrolls() const
{
  return profile::tabBarScrolls(windowWidth_, int(keys().size()));
}

} // namespace quorel
