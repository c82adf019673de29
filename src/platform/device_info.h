#pragma once

// What the application tells the server about the computer it runs on, at every sign-in and
// token refresh: the model name and the operating system with its version.
//
// On Linux the operating system is the distribution as /etc/os-release names it, with the
// point release where the distribution records one ("Debian GNU/Linux", "Debian GNU/Linux
// 12.11"); the model is the firmware's product name when it gives a real one.

#include <QList>
#include <QPair>
#include <QString>

namespace quorel {

/// What the platform says about the computer. Empty fields are unknown.
struct NativeDeviceInfo
{
  QString model;     // the computer's model name
  QString osName;    // "Debian GNU/Linux", "macOS"
  QString osVersion; // "12.11", "14.2.1"
};

/// Device fields in the order they are sent.
using DeviceFields = QList<QPair<QString, QString>>;

/// The operating system's name ("Debian GNU/Linux" on Debian, "macOS" on a Mac).
QString operatingSystemName();

/// The platform, as the server's list of devices names it: "Linux", "macOS" or "Windows"
/// (the `os` of every sign-in and refresh).
QString platformName();

/// Asks the platform (files under /etc and /sys on Linux). Never fails; unknown parts stay
/// empty.
NativeDeviceInfo readNativeDeviceInfo();

/// `device_name` (the model) and `system` (name, major and minor version, and the patch
/// version when it is not 0: "Debian GNU/Linux 12.11", "macOS 14.2"); values trimmed, empty
/// ones left out.
DeviceFields deviceDetailsFrom(const NativeDeviceInfo& info);

/// deviceDetailsFrom(readNativeDeviceInfo()), computed once per process.
const DeviceFields& deviceDetails();

/// The NAME and VERSION_ID of an os-release file's text.
NativeDeviceInfo parseOsRelease(const QByteArray& text);

} // namespace quorel
