/*
 * Exposes the window's language to QML by forwarding to the l10n formatting functions with the
 * current Persian flag. The language is read again on each call, so nothing here is cached and a
 * switch takes effect at the next one.
 */
#include "ui/qml/s_object.h"

#include "base/qml_scope.h"
#include "l10n/format.h"
#include "l10n/text_direction.h"
#include "ui/networks.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quorel {

SObject::SObject(Language& language, QObject* parent)
    : QObject(parent)
    , language_(language)
{
  // This one signal notifies every property, so bindings to any of them are evaluated again after
  // a language change.
  connect(&language_, &Language::changed, this, &SObject::changed);
}

SObject* SObject::create(QQmlEngine* engine, QJSEngine*)
{
  return scopeSingleton(engine, sObjectProvider);
}

QString SObject::digits(const QVariant& value) const
{
  // Without the namespace the name would find this member instead of the free function; the same
  // holds for the methods below that share a name with theirs.
  return quorel::digits(isFa(), value);
}

QString SObject::networkName(const QString& id) const
{
  return quorel::networkName(s(), id);
}

QString SObject::digitsOf(const QString& text) const
{
  return quorel::digitsOf(isFa(), text);
}

QString SObject::compactCount(qint64 value) const
{
  return quorel::compactCount(value, isFa());
}

QString SObject::formatSize(qint64 bytes) const
{
  return quorel::formatSize(bytes, isFa());
}

QString SObject::formatDuration(qint64 milliseconds) const
{
  return quorel::formatDuration(std::chrono::milliseconds(milliseconds), isFa());
}

QString SObject::formatRial(qint64 rials) const
{
  return drawnRial(isFa(), rials);
}

QString SObject::ltrIsolate(const QString& text) const
{
  return quorel::ltrIsolate(text);
}

QString SObject::isolate(const QString& text) const
{
  return quorel::isolate(text);
}

QString SObject::isolateHandles(const QString& text) const
{
  return quorel::isolateHandles(text);
}

const Provider<SObject> sObjectProvider{
    [](Scope& scope) { return std::make_unique<SObject>(scope.read(languageProvider)); },
    "sObject"};

} // namespace quorel
