#pragma once

// Named method channels between the application and the host program.
//
// Each window has its own set of channels (`methodChannelsProvider`, a member of the window's
// scope). The host installs a handler on a channel before the window's view loads; the
// application then calls it by name:
//
//   MethodChannel& window = scope.read(methodChannelsProvider).channel(u"quorel/window"_s);
//   window.invoke(u"setTitle"_s, u"Saved Messages"_s);
//
// A call carries a method name (compared exactly, case included) and one argument: null,
// bool, integer, string, byte array, list or string-keyed map. It gets exactly one answer: a
// value (null meaning "done") or "not implemented". A channel without a handler, or a method
// its handler does not serve, answers "not implemented". Handlers never answer with an error:
// a missing or mistyped argument falls back to the method's default.
//
// The host calls the application the other way with `send`: the channel emits `received`,
// which the application connects to. No answer is expected or read.

#include "base/scope.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace quorel {

/// The answer to one call.
struct MethodResult
{
  /// False when the channel does not serve the method.
  bool implemented = true;
  /// The answer; a null QVariant means "done".
  QVariant value;

  static MethodResult done(QVariant value = {}) { return {true, std::move(value)}; }
  static MethodResult notImplemented() { return {false, {}}; }
};

/// The host's handler of one channel: method name and argument in, one answer out.
using MethodHandler = std::function<MethodResult(const QString& method, const QVariant& argument)>;

class MethodChannel : public QObject
{
  Q_OBJECT
public:
  explicit MethodChannel(QString name, QObject* parent = nullptr);

  const QString& name() const { return name_; }

  /// Host side: serves the application's calls (an empty handler removes it).
  void setHandler(MethodHandler handler);
  bool hasHandler() const { return bool(handler_); }

  /// Application side: calls the host. Answered synchronously on the window's thread.
  MethodResult invoke(const QString& method, const QVariant& argument = {});

  /// Host side: calls the application (emits `received`). No answer.
  void send(const QString& method, const QVariant& argument = {});

Q_SIGNALS:
  /// A call of the host; the application's handler of this channel connects here.
  void received(const QString& method, const QVariant& argument);

private:
  QString name_;
  MethodHandler handler_;
};

/// The channels of one window, created on first use by name.
class MethodChannels : public QObject
{
  Q_OBJECT
public:
  explicit MethodChannels(QObject* parent = nullptr);
  ~MethodChannels() override;

  /// The channel called `name`; the same object on every call.
  MethodChannel& channel(const QString& name);
  /// The channel called `name`, or null when nobody asked for it yet.
  MethodChannel* find(const QString& name) const;

private:
  QHash<QString, MethodChannel*> channels_;
};

/// The names of the host's channels.
namespace channel_names {
inline const QString window = QStringLiteral("quorel/window");
inline const QString clipboard = QStringLiteral("quorel/clipboard");
inline const QString tray = QStringLiteral("quorel/tray");
inline const QString links = QStringLiteral("quorel/links");
inline const QString multiWindow = QStringLiteral("quorel/multi_window");
} // namespace channel_names

extern const Provider<MethodChannels> methodChannelsProvider;

} // namespace quorel
