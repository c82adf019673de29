/*
 * Translates call events to and from the names the media page uses for them. Both directions scan
 * the same table, so a name written by one is read back by the other.
 */
#include "features/phone/sip_user_agent.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// An event left out of this table gets an empty name and is not recognised when the page reports
// it.
constexpr std::array<std::pair<SipCallEvent, const char*>, 13> sipEventNames{{
    {SipCallEvent::newCall, "newCall"},
    {SipCallEvent::connecting, "connecting"},
    {SipCallEvent::progress, "progress"},
    {SipCallEvent::accepted, "accepted"},
    {SipCallEvent::confirmed, "confirmed"},
    {SipCallEvent::ended, "ended"},
    {SipCallEvent::failed, "failed"},
    {SipCallEvent::hold, "hold"},
    {SipCallEvent::unhold, "unhold"},
    {SipCallEvent::muted, "muted"},
    {SipCallEvent::unmuted, "unmuted"},
    {SipCallEvent::transferRequest, "transferRequest"},
    {SipCallEvent::remoteStream, "remoteStream"},
}};

} // namespace

QString sipCallEventName(SipCallEvent event)
{
  for (const auto& [e, name] : sipEventNames) {
    if (e == event)
      return QString::fromLatin1(name);
  }
  return {};
}

std::optional<SipCallEvent> sipCallEventNamed(const QString& name)
{
  for (const auto& [e, n] : sipEventNames) {
    // The match is exact and case-sensitive: "Hold" gives none.
    if (name == QLatin1StringView(n))
      return e;
  }
  return std::nullopt;
}

} // namespace quorel
