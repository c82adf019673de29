#pragma once

// Facts about this build of the application.

#include <QString>

namespace quorel {

/// The application's version, "26.7.0" in this release.
QString appVersion();

/// The server address the build was configured with (the CMake setting
/// QUOREL_DEFAULT_SERVER), as written there: may be empty, or ":port" for a loopback server.
QString configuredDefaultServer();

} // namespace quorel
