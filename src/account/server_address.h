#pragma once

// Server addresses as the user types them and as the build configures them.

#include "base/scope.h"

#include <QString>

namespace quorel {

/// The address a user typed, made usable: blanks trimmed, trailing "/" removed; an address
/// with "://" kept as it is; one starting with "localhost", "127.", "10." or "192.168." gets
/// "http://" in front, any other "https://". An empty text stays empty.
QString normalizeServer(const QString& typed);

/// The server of this build: the configured address, or "http://127.0.0.1" followed by it
/// when it is a port only (":8787"). May be empty.
QString defaultServer();
/// The same rule applied to `configured`.
QString defaultServerFrom(const QString& configured);

/// The window's default server (defaultServer() unless a test or the host says otherwise): the
/// phone sign-in's server and the server of guest joins.
extern const Provider<QString> defaultServerProvider;

} // namespace quorel
