#pragma once

#include <QString>

namespace quorel::host {

/// The application's desktop entry (app.quorel.Quorel.desktop), its icon's name and the
/// Wayland application id.
inline const QString kDesktopId = QStringLiteral("app.quorel.Quorel");

} // namespace quorel::host
