#pragma once

// Links from outside the application: links of its own "quorel" scheme (hosts "resolve" and
// "join") and the service's web addresses, turned into in-app paths for the router.
//
//   appPathForLink(u"quorel://resolve?domain=@shopbot&appname=store&startapp=x1"_s)
//       // "/@shopbot/store?startapp=x1"
//   appPathForLink(u"https://quorel.app/+Xy12ab"_s)   // "/invite/Xy12ab"
//   appPathForLink(u"https://example.com/"_s)         // none
//
// siteLink and webAppLink build the service's own public web addresses.

#include <QString>
#include <QUrlQuery>

#include <optional>

namespace quorel {

inline const QString kAppScheme = QStringLiteral("quorel");

/// The in-app path a link names, or none (malformed, foreign, or failing a pattern).
std::optional<QString> appPathForLink(const QString& link);

/// "/@name", then "/" and `app` when not empty; with the kept query keys of `query` (in
/// their fixed order), form-encoded.
QString handlePath(const QString& name, const QString& app, const QUrlQuery& query);

/// Whole-text checks of a public name, an invitation key and a post's public code.
bool isHandle(const QString& text);
bool isInviteKey(const QString& text);
bool isPostCode(const QString& text);

/// True when `host` (any case) is the site host, "www." + it, or the web-app host.
bool isServiceHost(const QString& host);

/// The public site's address followed by `path` (which begins with "/").
QString siteLink(const QString& path);
/// The web app's address followed by an in-app path.
QString webAppLink(const QString& path);

} // namespace quorel
