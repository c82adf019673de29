#pragma once

// Where taps on links, mentions and hashtags lead.

#include <QString>
#include <QUrl>

namespace quorel::text {

/// The application's own URL scheme.
inline constexpr QStringView appScheme = u"quorel";

/// `address` parsed leniently; an invalid QUrl when it does not parse.
QUrl parseLink(const QString& address);

/// Whether a tapped address may be handed to the system: it parses and its scheme is http or
/// https (with a host), mailto or tel (with something after the colon), or the application's
/// own. Any other scheme (file, javascript, data, custom handlers, ...) is shown, not opened.
bool isOpenableLink(const QString& address);

/// The in-app address of a hashtag's page: "/tag/" and the tag encoded as a URI component.
QString tagPath(const QString& tag);

/// The in-app address of a public name: "/@" and the name encoded as a URI component.
QString namePath(const QString& name);

/// `component` encoded as JavaScript's encodeURIComponent does.
QString encodeUriComponent(const QString& component);

/// A hashtag for display: a left-to-right tag is isolated (U+2066 "#tag" U+2069) so that its
/// "#" stays on its left inside right-to-left text; a right-to-left tag is "#tag".
QString hashtagLabel(const QString& tag);

} // namespace quorel::text
