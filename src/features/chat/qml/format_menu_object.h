#pragma once

// The composer's format menu for QML, as the singleton `FormatMenu` (module
// Quorel.Features.Chat): its entries for a selection, their labels in the window's language,
// the wrapping of a selection and the link dialog's answer. The rules live in
// features/chat/format_menu.h; ComposerMenu.qml puts them on the field's text menu.
//
//   FormatMenu.entries(field.text, field.selectionStart, field.selectionEnd)
//       // [{key, label, icon, mark, group}]: group 1 the six marks, group 2 the link
//   const w = FormatMenu.wrap(field.text, start, end, "**", "**")   // {text, start, end} or {}
//   const address = FormatMenu.linkAddress(answer)                    // "" when refused

#include "base/scope.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class FormatMenuObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(FormatMenu)
  QML_SINGLETON

public:
  explicit FormatMenuObject(Scope& scope, QObject* parent = nullptr);
  static FormatMenuObject* create(QQmlEngine* engine, QJSEngine*);

  /// The formatting entries a selection gets (none without a selection; no link for a
  /// selection holding "]" or a line break).
  Q_INVOKABLE QVariantList entries(const QString& text, int start, int end) const;
  /// The label of a key ("bold" ... "link", "url", "ok", "cancel") in the window's language.
  Q_INVOKABLE QString label(const QString& key) const;
  Q_INVOKABLE QVariantMap wrap(const QString& text, int start, int end, const QString& before,
                               const QString& after) const;
  Q_INVOKABLE QString linkAddress(const QVariant& answer) const;
  Q_INVOKABLE QString linkAfter(const QString& address) const;

private:
  bool fa() const;

  Scope& scope_;
};

} // namespace quorel
