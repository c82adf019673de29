#pragma once

// The window's theme for QML: the singleton `Theme` of module Quorel.Ui.
//
//   import Quorel.Ui
//   Rectangle {
//       color: Theme.tokens.card
//       Text { font: Theme.ts(14, 600); color: Theme.tokens.text; text: S.t("Hi", "سلام") }
//   }
//
// It follows the window's preferences (theme choice and accent) and, under "system", the
// platform's appearance. `tokens` is the set in force, `theme` the application theme built
// from it.

#include "base/preferences.h"
#include "base/scope.h"
#include "platform/system_appearance.h"
#include "ui/qml/theme.h"
#include "ui/qml/tokens.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class ThemeObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON
  Q_PROPERTY(quorel::Tokens tokens READ tokens NOTIFY changed)
  Q_PROPERTY(quorel::AppTheme theme READ theme NOTIFY changed)
  Q_PROPERTY(bool dark READ dark NOTIFY changed)
  Q_PROPERTY(bool isBlack READ isBlack NOTIFY changed)
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
  /// The effective text scale: the system's factor times the preference.
  Q_PROPERTY(qreal textScale READ textScale NOTIFY changed)

public:
  ThemeObject(PreferencesNotifier& preferences, SystemAppearance& system,
              QObject* parent = nullptr);

  static ThemeObject* create(QQmlEngine* engine, QJSEngine*);

  const Tokens& tokens() const { return tokens_; }
  const AppTheme& theme() const { return theme_; }
  bool dark() const { return tokens_.isDark(); }
  bool isBlack() const { return tokens_.isBlack(); }
  QString fontFamily() const;
  QString monoFamily() const;
  qreal textScale() const { return textScale_; }
  /// The system's text scale factor (1 when the system gives none).
  void setSystemTextScale(qreal factor);
  /// Whether the text-size preference applies (true at first; the mini-app window keeps the
  /// system's scale).
  void setFollowsTextSize(bool follows);

  /// The text style's font (see ts in text_style.h): size * 0.97, weight on the axis.
  Q_INVOKABLE QFont ts(qreal size, int weight = 400) const;
  /// The monospaced font at size * 0.97.
  Q_INVOKABLE QFont mono(qreal size) const;
  /// The wide layout: a window at least 750 logical pixels wide (false for a width that is
  /// not a number). Views pass their window's width: `Theme.isWide(Window.width)`.
  Q_INVOKABLE bool isWide(qreal windowWidth) const { return quorel::isWide(windowWidth); }
  /// A plain style (not ts): exactly `size` pixels, the weight's nearest instance.
  Q_INVOKABLE QFont plain(qreal size, int weight = 400) const;
  /// A colour the server wrote as text ("#RRGGBB" or "#AARRGGBB"), else `fallback`.
  Q_INVOKABLE QColor colorOr(const QString& text, const QColor& fallback) const;
  /// The icon font family of "filled", "outlined" or "round" (see Icon).
  Q_INVOKABLE QString iconFamily(const QString& variant) const;

signals:
  void changed();

private:
  void refresh();

  PreferencesNotifier& preferences_;
  SystemAppearance& system_;
  Tokens tokens_;
  AppTheme theme_;
  qreal systemTextScale_ = 1;
  qreal textScale_ = 1;
  bool followsTextSize_ = true;
};

extern const Provider<ThemeObject> themeProvider;

} // namespace quorel
