/*
 * Reduces the session to one boolean, read once at construction and recomputed whenever the
 * notifier reports a change, with both paths going through `of`.
 */
#include "features/feed/explore_classic.h"

#include "account/session.h"
#include "account/session_notifier.h"

#include <QJsonValue>

namespace quorel {

ExploreClassic::ExploreClassic(SessionNotifier& session, QObject* parent)
    : QObject(parent)
    , value_(of(session.session()))
{
  connect(&session, &SessionNotifier::changed, this, [this, &session] {
    const bool value = of(session.session());
    // The session may change without touching this flag, so an equal value ends here and listeners
    // hear only real flips.
    if (value == value_)
      return;
    value_ = value;
    emit changed();
  });
}

bool ExploreClassic::of(const std::optional<Session>& session)
{
  if (!session)
    return false;
  const QJsonValue flag = session->info.features.value(QLatin1String("explore_classic"));
  return flag.isBool() && flag.toBool();
}

const Provider<ExploreClassic> exploreClassicProvider{
    [](Scope& s) { return std::make_unique<ExploreClassic>(s.read(sessionProvider)); },
    "exploreClassic"};

} // namespace quorel
