/*
 * Carries out what a tap asks for: links and copied text go straight to the system, while page
 * changes and messages leave as signals. QML's create() and the C++ lookup of() both go through
 * textActionsProvider. A mention runs as a coroutine, so its outcome may come after openMention()
 * has returned.
 */
#include "text/qml/text_actions.h"

#include "base/qml_scope.h"
#include "text/link_target.h"
#include "text/qml/hashtag_tap.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quorel {

TextActions::TextActions(Language& language, QObject* parent)
    : QObject(parent)
    , language_(language)
    , opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{}

TextActions* TextActions::create(QQmlEngine* engine, QJSEngine*)
{
  return scopeSingleton(engine, textActionsProvider);
}

TextActions* TextActions::of(const QObject* item)
{
  const QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
  Scope* scope = engine ? maybeScopeOf(engine) : nullptr;
  return scope ? &scope->read(textActionsProvider) : nullptr;
}

void TextActions::openLink(const QString& address)
{
  if (!text::isOpenableLink(address))
    return;
  opener_(text::parseLink(address));
}

void TextActions::openMention(QQuickItem* from, const QString& name)
{
  resolveMention(from, name);
}

QCoro::Task<> TextActions::resolveMention(QPointer<QQuickItem> from, QString name)
{
  // The lookup can outlast this object and the tapped item, so both are held weakly and tested
  // after the wait, before any member is touched.
  QPointer<TextActions> self(this);
  std::optional<QJsonObject> found;
  if (resolver_) {
    try {
      QCoro::Task<std::optional<QJsonObject>> lookup = resolver_(name);
      found = co_await std::move(lookup);
    } catch (...) {
      found.reset(); // any failure counts as not found
    }
  }
  if (!self || !from)
    co_return;
  // A record whose type is absent or null counts as not found, so {"type": null} ends in the
  // toast.
  if (found && found->contains(u"type"_s) && !found->value(u"type"_s).isNull())
    emit navigate(text::namePath(name), true);
  else
    emit toast(language_.s().t(u"Not found"_s, u"پیدا نشد"_s));
}

void TextActions::openHashtag(QQuickItem* from, const QString& tag)
{
  // The search begins at `from` itself and stops at the first match, so an inner HashtagTap wins
  // over an outer one. A null `from` skips the loop.
  for (QQuickItem* item = from; item; item = item->parentItem()) {
    if (auto* tap = qobject_cast<HashtagTap*>(item)) {
      emit tap->tag(tag);
      return;
    }
  }
  emit navigate(text::tagPath(tag), false);
}

void TextActions::copy(const QString& text, const QString& toastText)
{
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(text);
  emit toast(toastText);
}

const Provider<TextActions> textActionsProvider{
    [](Scope& scope) { return std::make_unique<TextActions>(scope.read(languageProvider)); },
    "textActions"};

} // namespace quorel
