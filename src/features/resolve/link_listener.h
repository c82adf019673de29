#pragma once

// Links the host hands the main window over "quorel/links": "link" calls as they come, and
// the link the program was started with, asked once with "initial". Each is mapped with
// appPathForLink and the path handed to `open` (the router's). A link that gives no path
// (malformed, foreign, or failing its pattern) is handed to `invalid`, which tells the user.
// The main window's listener shows "This link is not valid" for it.
//
//   LinkListener links(channels.channel(channel_names::links),
//                      [&](const QString& path) { router.openLink(path); });
//
// OutsideLinks remembers the public names that outside links asked to start a bot or open a
// mini app with, so that the resolve screen asks the user before it acts on them.

#include "base/method_channel.h"
#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

namespace quorel {

class OutsideLinks
{
public:
  /// Notes `path` (an app path from appPathForLink) when it starts a bot or opens an app.
  void note(const QString& path);
  /// True once for a name noted before (any case): the next resolve of it came from outside.
  bool take(const QString& name);

private:
  QSet<QString> names_;
};

extern const Provider<OutsideLinks> outsideLinksProvider;

class LinkListener : public QObject
{
  Q_OBJECT
public:
  using Open = std::function<void(const QString& path)>;
  /// Files shared into the application (absolute paths).
  using Share = std::function<void(const QStringList& files)>;
  /// A link that names nothing this application opens.
  using Invalid = std::function<void(const QString& link)>;

  /// Listens on `channel` and asks it for the initial link at once (and, with `share`, the
  /// files a start was given). `outside` (may be null) notes every path opened.
  LinkListener(MethodChannel& channel, Open open, OutsideLinks* outside = nullptr, Share share = {},
               Invalid invalid = {}, QObject* parent = nullptr);

private:
  void openLink(const QVariant& link);

  Open open_;
  Share share_;
  Invalid invalid_;
  OutsideLinks* outside_;
};

/// The main window's listener on its links channel, made with the main window's router: paths
/// go to `AppRouter::openLink`.
extern const Provider<LinkListener> linkListenerProvider;

} // namespace quorel
