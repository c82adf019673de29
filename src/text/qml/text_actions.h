#pragma once

// What taps on formatted text do, per window: open a link with the system, open a public
// name, open a hashtag, copy code.
//
//   TextActions.openLink("https://example.com")
//   TextActions.copy(code, S.t("Copied to clipboard", "کپی شد"))
//
// Links open only when isOpenableLink() allows them (http, https, mailto, tel and our own
// scheme); anything else is ignored. Navigation and toasts leave through the `navigate` and
// `toast` signals, which the window's router and toast layer take up. A name is resolved with
// the resolver the signed-in account installs (setNameResolver); without one every name is
// "not found".

#include "base/scope.h"
#include "l10n/language.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace quorel {

class TextActions : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(TextActions)
  QML_SINGLETON

public:
  /// Hands a URL to the system; returns whether it was taken.
  using UrlOpener = std::function<bool(const QUrl&)>;
  /// The record of a public name, or nullopt when it is unknown or the lookup failed.
  using NameResolver = std::function<QCoro::Task<std::optional<QJsonObject>>(QString name)>;

  explicit TextActions(Language& language, QObject* parent = nullptr);
  static TextActions* create(QQmlEngine* engine, QJSEngine*);
  /// The TextActions of the window `item` is shown in, or null outside a window's engine.
  static TextActions* of(const QObject* item);

  void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
  void setNameResolver(NameResolver resolver) { resolver_ = std::move(resolver); }
  /// Opens `address` in the system's handler when it parses and its scheme is allowed.
  Q_INVOKABLE void openLink(const QString& address);
  /// Resolves `name` (without "@") and goes to its page, replacing the current address; shows
  /// "Not found" when it cannot be resolved. Nothing happens once `from` is gone.
  Q_INVOKABLE void openMention(QQuickItem* from, const QString& name);
  /// The nearest HashtagTap above `from` takes the tag (without "#"); without one, goes to
  /// the tag's page.
  Q_INVOKABLE void openHashtag(QQuickItem* from, const QString& tag);
  /// Puts `text` on the clipboard as plain text and shows `toastText`.
  Q_INVOKABLE void copy(const QString& text, const QString& toastText);

signals:
  /// Go to an in-app address; `replace` replaces the current one instead of pushing.
  void navigate(const QString& path, bool replace);
  void toast(const QString& text);

private:
  QCoro::Task<> resolveMention(QPointer<QQuickItem> from, QString name);

  Language& language_;
  UrlOpener opener_;
  NameResolver resolver_;
};

extern const Provider<TextActions> textActionsProvider;

} // namespace quorel
