/*
 * Turns a mini app launch into its JSON wire text and back, and hands it to the mini-app window.
 * One table pairs each origin with a wire name and a log name, so writing, reading and logging
 * agree. Reading gives no launch at all when a member has the wrong type, except for the origin,
 * which falls back to the inline button. openMiniApp() serialises the launch, passes it to
 * WindowsIo and turns a thrown std::exception into a logged false.
 */
#include "shell/windows/mini_app_launch.h"

#include "base/log.h"
#include "base/ordered_json.h"
#include "shell/windows/windows_io.h"

#include <QJsonDocument>

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

struct FromName
{
  MiniAppFrom from;
  QLatin1StringView wire;
  QLatin1StringView name;
};

// A new MiniAppFrom value needs a row here: without one, nameOf() falls back to the first row and
// the value goes out as "inline_button". The order matters for that row alone.
constexpr std::array kFromNames{
    FromName{MiniAppFrom::inlineButton, "inline_button"_L1, "inlineButton"_L1},
    FromName{MiniAppFrom::keyboard, "keyboard"_L1, "keyboard"_L1},
    FromName{MiniAppFrom::menu, "menu"_L1, "menu"_L1},
    FromName{MiniAppFrom::link, "link"_L1, "link"_L1},
    FromName{MiniAppFrom::inline_, "inline"_L1, "inline"_L1},
    FromName{MiniAppFrom::attach, "attach"_L1, "attach"_L1},
    FromName{MiniAppFrom::sideMenu, "side_menu"_L1, "sideMenu"_L1},
    FromName{MiniAppFrom::tab, "tab"_L1, "tab"_L1},
};

const FromName& nameOf(MiniAppFrom from)
{
  for (const FromName& n : kFromNames) {
    if (n.from == from)
      return n;
  }
  return kFromNames.front();
}

/// An integer member: a JSON number holding a whole value in the 64-bit range.
std::optional<qint64> integerOf(const QJsonValue& value)
{
  if (!value.isDouble())
    return std::nullopt;
  // A parsed integer is kept exactly; toInteger() gives the fallback for 1.5 or 1e300.
  constexpr qint64 kNone = std::numeric_limits<qint64>::min();
  // The lowest 64-bit value doubles as the mark for "not whole", so a hit is checked against the
  // double. For 1.5 the result is kNone but 1.5 is not -2^63, hence none; a real
  // -9223372036854775808 passes.
  const qint64 whole = value.toInteger(kNone);
  if (whole == kNone && value.toDouble() != double(kNone))
    return std::nullopt;
  return whole;
}

/// A text member that may be missing or null (empty then); none for another type.
std::optional<QString> optionalText(const QJsonObject& object, QLatin1StringView key)
{
  // The optional tells whether the type was acceptable, and the text inside may still be empty.
  // Callers must therefore test the optional, not the text.
  const QJsonValue value = object.value(key);
  if (value.isUndefined() || value.isNull())
    return QString();
  if (!value.isString())
    return std::nullopt;
  return value.toString();
}

} // namespace

QString miniAppFromWire(MiniAppFrom from)
{
  return nameOf(from).wire;
}

MiniAppFrom miniAppFromOfWire(QStringView wire)
{
  for (const FromName& n : kFromNames) {
    if (wire == n.wire)
      return n.from;
  }
  return MiniAppFrom::inlineButton;
}

QString miniAppFromText(MiniAppFrom from)
{
  return u"MiniAppFrom."_s + nameOf(from).name;
}

QByteArray MiniAppLaunch::toJson() const
{
  return OrderedJson::object()
      .insert(u"bot_id"_s, botId)
      .insert(u"url"_s, url)
      .insert(u"bot_name"_s, botName)
      .insert(u"room_id"_s, roomId ? OrderedJson(*roomId) : OrderedJson(nullptr))
      .insert(u"from"_s, miniAppFromWire(from))
      .insert(u"start_param"_s, startParam)
      .insert(u"button_text"_s, buttonText)
      .toJson();
}

std::optional<MiniAppLaunch> MiniAppLaunch::fromJson(const QJsonObject& object)
{
  const std::optional<qint64> bot = integerOf(object.value("bot_id"_L1));
  const QJsonValue url = object.value("url"_L1);
  if (!bot || !url.isString())
    return std::nullopt;
  MiniAppLaunch launch{.botId = *bot, .url = url.toString(), .botName = {}, .roomId = {}};
  const std::optional<QString> name = optionalText(object, "bot_name"_L1);
  if (!name)
    return std::nullopt;
  launch.botName = *name;
  const QJsonValue room = object.value("room_id"_L1);
  // Only a missing or null room means "no chat". A room_id of "12" (a text) or 1.5 rejects the
  // whole launch instead of opening it without its room.
  if (!room.isUndefined() && !room.isNull()) {
    launch.roomId = integerOf(room);
    if (!launch.roomId)
      return std::nullopt;
  }
  const QJsonValue from = object.value("from"_L1);
  launch.from = from.isString() ? miniAppFromOfWire(from.toString()) : MiniAppFrom::inlineButton;
  const std::optional<QString> start = optionalText(object, "start_param"_L1);
  const std::optional<QString> button = optionalText(object, "button_text"_L1);
  if (!start || !button)
    return std::nullopt;
  launch.startParam = *start;
  launch.buttonText = *button;
  return launch;
}

std::optional<MiniAppLaunch> MiniAppLaunch::fromJson(const QByteArray& text)
{
  const QJsonDocument json = QJsonDocument::fromJson(text);
  if (!json.isObject())
    return std::nullopt;
  return fromJson(json.object());
}

QCoro::Task<bool> openMiniApp(Scope& scope, MiniAppLaunch launch)
{
  try {
    // Reading the provider and building the text sit inside the try as well, so a throw there ends
    // in false just like one from the await. The scope is used only before the first suspension.
    auto opening =
        scope.read(windowsIoProvider).openMiniAppWindow(QString::fromUtf8(launch.toJson()));
    co_return co_await opening;
  } catch (const std::exception& e) {
    logFailure(u"mini app window: ", QString::fromUtf8(e.what()));
  }
  co_return false;
}

} // namespace quorel
