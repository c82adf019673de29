#pragma once

// MiniAppBridge: the one object a mini app's page sees over its web channel ("quorelMiniApp").
//
// The page side (assets/miniapp/miniapps.js, injected before the page's own scripts) calls
// post(key, document, arguments) for every event the page posts: `key` is the view's secret
// that only the script of the view's main frame holds, `document` the name the script gave the
// document it runs in, `arguments` the list the page gave its poster (the type, then the data
// as JSON text or as an object). The bridge hands both to its
// receiver, which checks the key and the page before anything counts; miniAppEventOf() turns
// the list into the event.
//
// It has no properties, signals or other methods: events into the page go as scripts of the
// view's main frame, never over the channel, where every frame of the page could hear them.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace quorel {

/// An event a page posted: its type and its data object.
struct MiniAppEvent
{
  QString type;
  QJsonObject data;

  bool operator==(const MiniAppEvent&) const = default;
};

/// The event of a poster's arguments: the type is the text form of the first (empty when
/// there is none); the data is the second ("{}" when there are fewer than two), decoded when
/// it is a text; an object is the data, anything else (a list, a number, null, text that is no
/// JSON) an empty object.
MiniAppEvent miniAppEventOf(const QJsonArray& arguments);

class MiniAppBridge : public QObject
{
  Q_OBJECT
public:
  /// The name the bridge has on the page's channel.
  static constexpr const char* channelName = "quorelMiniApp";

  using Receiver =
      std::function<void(const QString& key, const QString& document, const QJsonValue& arguments)>;

  explicit MiniAppBridge(Receiver receiver, QObject* parent = nullptr);

  /// An event of the page: the key it holds, its document's name and its poster's arguments (a
  /// list; anything else counts as no arguments).
  Q_INVOKABLE void post(const QString& key, const QString& document, const QJsonValue& arguments);

private:
  Receiver receiver_;
};

} // namespace quorel
