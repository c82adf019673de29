#pragma once

// Text bridged from another network, kept with its source's entity list (message meta keys
// "tg_text" and "tg_entities"), read into runs and blocks.
//
// Entities are objects with a string "type" and integer "offset" and "length" in UTF-16 code
// units; "url" (text_link), "user"."username" (text_mention) and "language" (pre) are read
// where they apply. Blocks ("pre", "blockquote", "expandable_blockquote") split the text;
// the other kinds style and make tappable the text they cover, overlapping freely.

#include "text/text_run.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QString>

namespace quorel::text {

/// The entity list of a message's meta value: the objects of a non-empty array that have a
/// string "type" and integer "offset" and "length"; nullopt when none is left.
std::optional<QJsonArray> entitiesFromMeta(const QJsonValue& value);

/// `text` with its `entities` (as entitiesFromMeta keeps them) read into blocks. `ownNames`
/// holds the reader's own lower-case names: mentions of them take the danger ink. All spoilers
/// share one id and reveal together.
FormattedText formatEntities(const QString& text, const QJsonArray& entities,
                             const QSet<QString>& ownNames = {});

} // namespace quorel::text
