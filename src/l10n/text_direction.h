#pragma once

// Keeping mixed Persian and Latin text readable, and the keys that send a message.

#include "base/preferences.h"

#include <QString>
#include <Qt>

namespace quorel {

/// `text` wrapped in U+2066 (left-to-right isolate) and U+2069; an empty text unchanged.
QString ltrIsolate(const QString& text);

/// `text` wrapped in U+2068 (first-strong isolate) and U+2069: a name or a message's text kept
/// whole, in its own direction, inside a line that reads in another; an empty text unchanged.
QString isolate(const QString& text);

/// Every handle ("@" then a Latin letter, then Latin letters, digits, "_" and ".") wrapped in
/// a left-to-right isolate; the rest unchanged.
QString isolateHandles(const QString& text);

/// Whether a key press sends the message being composed in `mode`. Only a first press (no
/// auto-repeat) of Enter or the keypad's Enter can send.
bool sendsMessage(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, SendKey mode);

} // namespace quorel
