/*
 * Builds each colour set on its first request, hands out references to that one shared instance,
 * and picks a colour from it by ink role.
 */
#include "text/qml/code_palette.h"

namespace quorel {

const CodePalette& CodePalette::light()
{
  // Values go to the members by position, in declaration order: the fifth is keyword and the last
  // is tag, so reordering the members would shift the colours.
  static const CodePalette p{QColor(0xFFF6F8FA), QColor(0xFFEAEEF2), QColor(0xFFD0D7DE),
                             QColor(0xFF1F2328), QColor(0xFFCF222E), QColor(0xFF0A3069),
                             QColor(0xFF6E7781), QColor(0xFF0550AE), QColor(0xFF8250DF),
                             QColor(0xFF953800), QColor(0xFF116329), QColor(0xFF116329)};
  return p;
}

const CodePalette& CodePalette::dark()
{
  static const CodePalette p{QColor(0xFF0D1117), QColor(0xFF161B22), QColor(0xFF30363D),
                             QColor(0xFFE6EDF3), QColor(0xFFFF7B72), QColor(0xFFA5D6FF),
                             QColor(0xFF8B949E), QColor(0xFF79C0FF), QColor(0xFFD2A8FF),
                             QColor(0xFFFFA657), QColor(0xFF7EE787), QColor(0xFF7EE787)};
  return p;
}

QColor CodePalette::ink(text::Ink ink) const
{
  switch (ink) {
  // The member `text` does not hide the namespace here, as lookup before `::` skips variables.
  case text::Ink::Keyword:
    return keyword;
  case text::Ink::String:
    return string;
  case text::Ink::Comment:
    return comment;
  case text::Ink::Number:
    return number;
  case text::Ink::Function:
    return function;
  case text::Ink::Variable:
    return variable;
  case text::Ink::Type:
    return type;
  case text::Ink::Tag:
    return tag;
  default:
    return text;
  }
}

} // namespace quorel
