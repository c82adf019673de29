#pragma once

// The rules the kit's small widgets show, for QML: the singleton `Widgets` of module
// Quorel.Kit.
//
//   UnreadBadge { count: unread }                  // Widgets.badgeText(count, S.isFa)
//   IconTile { icon: "lock" }                      // Widgets.tileColor("lock")
//   CodeField { length: 6 }                        // Widgets.codeText(text, length)
//   ThousandsFormatter { field: amount }           // Widgets.groupThousands(text)

#include <QColor>
#include <QHash>
#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class WidgetsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Widgets)
  QML_SINGLETON

public:
  using QObject::QObject;

  Q_INVOKABLE QString badgeText(qint64 count, bool fa) const;
  Q_INVOKABLE QString codeText(const QString& input, int length) const;
  /// "@" and the trimmed handle (any value; null and undefined are blank), or empty.
  Q_INVOKABLE QString handleText(const QVariant& handle) const;
  Q_INVOKABLE QString groupThousands(const QString& text) const;
  /// The tile colour of an icon drawn without one: picked by the icon's code point in the
  /// icon font of `variant`.
  Q_INVOKABLE QColor tileColor(const QString& icon,
                               const QString& variant = QStringLiteral("round"));
  /// The top of a tile's gradient for `color`.
  Q_INVOKABLE QColor tileTop(const QColor& color) const;
  /// The code point the icon font of `variant` gives the icon named `icon`; 0 when it has none.
  Q_INVOKABLE int iconCodePoint(const QString& icon,
                                const QString& variant = QStringLiteral("round"));
  /// Folders before files in the file dialog of `item`'s window (own_file_dialogs.h).
  Q_INVOKABLE void listFoldersFirst(QQuickItem* item) const;

private:
  /// Per variant: glyph index -> private-use code point.
  QHash<QString, QHash<quint32, char32_t>> codePoints_;
};

} // namespace quorel
