#pragma once

// The emoji table, generated at build time from Unicode's emoji-test.txt (Emoji 15.0, the
// version Debian's Noto Color Emoji draws) by scripts/make-emoji-table.py. Read it through
// emoji.h.

namespace quorel {

struct EmojiEntry
{
  const char16_t* text;
  /// Unicode's English name.
  const char* name;
  /// English and Persian search words (CLDR annotations), " | " between them; UTF-8.
  const char* words;
  /// 1 smileys and people ... 8 flags (EmojiCategory).
  int category;
  /// The five skin-tone forms, light to dark; null when the emoji has none.
  const char16_t* tones[5];
};

extern const EmojiEntry kEmojiEntries[];
extern const int kEmojiEntryCount;
/// The Emoji version of the table ("15.0").
extern const char kEmojiVersion[];

} // namespace quorel
