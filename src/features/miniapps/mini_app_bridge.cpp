/*
 * Turns a page's argument list into a typed event and passes posts on to the receiver given at
 * construction. Malformed input raises no error: it gives an event with an empty type or empty
 * data.
 */
#include "features/miniapps/mini_app_bridge.h"

#include <QJsonDocument>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// What a page's String(value) gives for a plain value; lists and objects as JSON text.
QString textOf(const QJsonValue& value)
{
  switch (value.type()) {
  case QJsonValue::String:
    return value.toString();
  case QJsonValue::Double: {
    const double d = value.toDouble();
    // toInteger answers 0 for a fraction, so 2.5 fails the comparison and prints in its shortest
    // exact form, while 3.0 prints as "3".
    const qint64 whole = value.toInteger();
    return double(whole) == d ? QString::number(whole)
                              : QString::number(d, 'g', QLocale::FloatingPointShortest);
  }
  case QJsonValue::Bool:
    return value.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Null:
    return u"null"_s;
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  case QJsonValue::Undefined:
    break;
  }
  return {};
}

} // namespace

MiniAppEvent miniAppEventOf(const QJsonArray& arguments)
{
  MiniAppEvent event;
  if (arguments.isEmpty())
    return event;
  event.type = textOf(arguments.at(0));
  // Data may come as an object or as JSON text, and both end up the same. Text that doesn't parse
  // to an object leaves the event's data empty.
  QJsonValue data = arguments.size() < 2 ? QJsonValue(u"{}"_s) : arguments.at(1);
  if (data.isString()) {
    const QJsonDocument decoded = QJsonDocument::fromJson(data.toString().toUtf8());
    data = decoded.isObject() ? QJsonValue(decoded.object()) : QJsonValue();
  }
  if (data.isObject())
    event.data = data.toObject();
  return event;
}

MiniAppBridge::MiniAppBridge(Receiver receiver, QObject* parent)
    : QObject(parent)
    , receiver_(std::move(receiver))
{}

void MiniAppBridge::post(const QString& key, const QString& document, const QJsonValue& arguments)
{
  // An empty receiver can't be called, so the post is dropped.
  if (receiver_)
    receiver_(key, document, arguments);
}

} // namespace quorel
