/*
 * Receives links and shared files from the platform's channel and passes them to callbacks. The
 * constructor subscribes, then asks for the link and the files the application was started with,
 * so both arrivals take the same way. Links become paths in openLink(). OutsideLinks remembers
 * which names came with an action from outside, until take() asks for them.
 */
#include "features/resolve/link_listener.h"

#include "features/chatpicker/share_in.h"
#include "features/resolve/deep_links.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "shell/app_router.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

void OutsideLinks::note(const QString& path)
{
  if (!path.startsWith(u"/@"))
    return;
  const QUrl url(path);
  // Strips "/@" and splits the rest: "/@shopbot/store?startapp=x1" gives "shopbot" and "store",
  // and "shopbot" is noted. A plain "/@shopbot" carries no action and is not.
  const QStringList parts = url.path().mid(2).split(u'/');
  const QUrlQuery query(url);
  // A second segment is a mini app; these keys send "/start" or open an app.
  const bool acts = (parts.size() >= 2 && !parts[1].isEmpty()) || query.hasQueryItem(u"start"_s) ||
                    query.hasQueryItem(u"startapp"_s) || query.hasQueryItem(u"startattach"_s);
  if (acts && !parts.isEmpty())
    names_.insert(parts.first().toLower());
}

bool OutsideLinks::take(const QString& name)
{
  // Removes the name as it answers, so one noted link is good for one true. Lower case on both
  // sides makes the match ignore case.
  return names_.remove(name.toLower());
}

LinkListener::LinkListener(MethodChannel& channel, Open open, OutsideLinks* outside, Share share,
                           Invalid invalid, QObject* parent)
    : QObject(parent)
    , open_(std::move(open))
    , share_(std::move(share))
    , invalid_(std::move(invalid))
    , outside_(outside)
{
  connect(&channel, &MethodChannel::received, this,
          [this](const QString& method, const QVariant& argument) {
            if (method == u"link")
              openLink(argument);
            else if (method == u"share" && share_ && !argument.toStringList().isEmpty())
              share_(argument.toStringList());
          });
  // Runs inside the constructor, so the callbacks must be ready to work before the listener is
  // handed out. The link comes before the files.
  const MethodResult initial = channel.invoke(u"initial"_s);
  if (initial.implemented)
    openLink(initial.value);
  if (share_) {
    const QStringList files = channel.invoke(u"initialShare"_s).value.toStringList();
    if (!files.isEmpty())
      share_(files);
  }
}

void LinkListener::openLink(const QVariant& link)
{
  // A start without a link gives no string and is passed over silently, not reported as invalid.
  if (link.typeId() != QMetaType::QString)
    return;
  const std::optional<QString> path = appPathForLink(link.toString());
  if (!path) {
    if (invalid_)
      invalid_(link.toString());
    return;
  }
  // Noted before opening, so whatever open_ starts already finds the name.
  if (outside_)
    outside_->note(*path);
  open_(*path);
}

const Provider<LinkListener> linkListenerProvider{
    [](Scope& scope) {
      MethodChannel& channel = scope.read(methodChannelsProvider).channel(channel_names::links);
      // The callbacks look up their services when called and hold the scope by reference, so it
      // must outlive the listener.
      return std::make_unique<LinkListener>(
          channel, [&scope](const QString& path) { scope.read(appRouterProvider).openLink(path); },
          &scope.read(outsideLinksProvider),
          [&scope](const QStringList& files) {
            scope.read(shareInProvider).receive({QString(), files});
          },
          [&scope](const QString&) {
            const S& s = scope.read(languageProvider).s();
            scope.read(toastsProvider)
                .show(s.t(u"This link is not valid"_s, u"این لینک معتبر نیست"_s));
          });
    },
    "linkListener"};

// A provider of its own, so the noted names can be read from the scope without creating the
// listener.
const Provider<OutsideLinks> outsideLinksProvider{
    [](Scope&) { return std::make_unique<OutsideLinks>(); }, "outsideLinks"};

} // namespace quorel
