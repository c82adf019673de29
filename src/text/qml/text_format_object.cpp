/*
 * Forwards calls from QML to the text functions and keeps no state of its own; direction is
 * reduced to a yes or no, where anything but right to left gives false.
 */
#include "text/qml/text_format_object.h"

#include "text/link_target.h"
#include "text/message_markup.h"

namespace quorel {

TextFormatObject::TextFormatObject(QObject* parent)
    : QObject(parent)
{}

QString TextFormatObject::plainText(const QString& body) const
{
  return text::plainText(body);
}

bool TextFormatObject::isRightToLeft(const QString& text) const
{
  return text::directionOf(text) == Qt::RightToLeft;
}

QString TextFormatObject::hashtagLabel(const QString& tag) const
{
  return text::hashtagLabel(tag);
}

QString TextFormatObject::tagPath(const QString& tag) const
{
  return text::tagPath(tag);
}

} // namespace quorel
