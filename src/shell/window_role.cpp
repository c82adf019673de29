/*
 * Works out a window's role from its launch arguments. A room argument is looked for first, then a
 * mini-app argument, whose text is decoded, parsed as JSON and read as a launch; with neither, the
 * default role of main window stands.
 */
#include "shell/window_role.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {
const QString kMiniAppPrefix = u"--quorel-miniapp="_s;
} // namespace

WindowRole WindowRole::fromArguments(const QStringList& arguments, QString* error)
{
  WindowRole role;
  const QStringList own = windowArgs(arguments);
  if (const std::optional<qint64> room = roomWindowArg(own)) {
    role.kind = Kind::Room;
    role.roomId = *room;
    return role;
  }
  // The prefix is tested apart from the decoding, so that an argument that fails to decode still
  // makes a mini-app window, without a launch, and not a main window.
  const bool hasMiniApp = std::any_of(own.cbegin(), own.cend(), [](const QString& argument) {
    return argument.startsWith(kMiniAppPrefix);
  });
  if (!hasMiniApp)
    return role;
  role.kind = Kind::MiniApp;
  const std::optional<QString> text = miniAppWindowArg(own);
  if (!text) {
    if (error)
      *error = u"the launch argument does not decode"_s;
    return role;
  }
  const QJsonDocument json = QJsonDocument::fromJson(text->toUtf8());
  if (!json.isObject()) {
    if (error)
      *error = u"the launch is not a JSON object"_s;
    return role;
  }
  role.miniAppLaunch = MiniAppLaunch::fromJson(json.object());
  if (!role.miniAppLaunch && error)
    *error = u"the launch has a member of the wrong type"_s;
  return role;
}

const Provider<WindowRole> windowRoleProvider{[](Scope&) { return std::make_unique<WindowRole>(); },
                                              "windowRole"};

} // namespace quorel
