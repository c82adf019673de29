#pragma once

// The public ID a personal channel is made under: the typed text, trimmed and without its
// first "@", of 5 to 32 characters (English letters, digits and "_"), starting with a letter
// and ending with a letter or a digit; case-sensitive as typed.
//
//   const QString name = channel::idOf(field.text);    // " @MyName " -> "MyName"
//   if (!channel::validId(name)) showError(channel::ruleError(s));

#include <QString>

namespace quorel {

class S;

namespace channel {

/// The name a field's text stands for: trimmed, its first "@" removed.
QString idOf(const QString& text);

/// Whether `name` follows the rule.
bool validId(const QString& name);

/// The error under the field for a name that breaks the rule.
QString ruleError(const S& s);
/// The error for a name the server has given to someone else.
QString takenError(const S& s);

} // namespace channel
} // namespace quorel
