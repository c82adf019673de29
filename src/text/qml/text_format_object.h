#pragma once

// Text helpers for QML, the singleton `TextFormat` of module Quorel.Text:
//
//   Text { text: TextFormat.plainText(message.body); textFormat: Text.PlainText }
//   Text { text: TextFormat.hashtagLabel(tag) }
//   Text { horizontalAlignment: TextFormat.isRightToLeft(quote) ? Text.AlignRight : ... }

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class TextFormatObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(TextFormat)
  QML_SINGLETON

public:
  explicit TextFormatObject(QObject* parent = nullptr);

  /// The text of message markup on one line, without its marks.
  Q_INVOKABLE QString plainText(const QString& body) const;
  /// Whether `text` reads right to left (see directionOf).
  Q_INVOKABLE bool isRightToLeft(const QString& text) const;
  /// A hashtag for display, isolated when left to right.
  Q_INVOKABLE QString hashtagLabel(const QString& tag) const;
  /// The in-app address of a hashtag's page.
  Q_INVOKABLE QString tagPath(const QString& tag) const;
};

} // namespace quorel
