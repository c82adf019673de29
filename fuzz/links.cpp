// Links: tapped addresses (parsed leniently, checked before they are handed to the system),
// links from outside into in-app paths, and the in-app paths made of tags and names.

#include "features/resolve/deep_links.h"
#include "fuzz_support.h"
#include "text/link_target.h"

#include <QUrlQuery>

using namespace quorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString link = QString::fromUtf8(fuzz::bytes(data, size));
  (void)text::parseLink(link);
  (void)text::isOpenableLink(link);
  (void)text::tagPath(link);
  (void)text::namePath(link);
  (void)text::encodeUriComponent(link);
  (void)text::hashtagLabel(link);
  (void)appPathForLink(link);
  (void)isHandle(link);
  (void)isInviteKey(link);
  (void)isPostCode(link);
  (void)isServiceHost(link);
  const auto [name, rest] = fuzz::cut(fuzz::bytes(data, size), '/');
  const auto [app, query] = fuzz::cut(rest, '?');
  (void)handlePath(QString::fromUtf8(name), QString::fromUtf8(app),
                   QUrlQuery(QString::fromUtf8(query)));
  return 0;
}
