#pragma once

// Facts about this build of the application.

#include <QString>

namespace quorel {

/// The application's version, "26.7.0" in this release.
QString appVersion();

/// The server address the build was configured with (the CMake setting
/// QUOREL_DEFAULT_SERVER), as written there: may be empty, or ":port" for a loopback server.
QString configuredDefaultServer();

/// The host of the service's public web site (the CMake setting QUOREL_SITE_HOST); the web
/// app lives on its "app." sub-domain.
QString siteHost();
QString webAppHost();

} // namespace quorel
