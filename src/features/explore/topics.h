#pragma once

// The explore topics: the thirteen keys the server files communities and posts under, in their
// fixed order, and their labels. The empty key stands for no topic.
//
//   for (const QString& key : topicKeys()) chips << topicLabel(s, key);
//   topicBarKeys({"music", "art"})        // "", "music", "art", "sports", "technology", ...
//   topicOrder({"other", "art", "zzz"})   // "art", "other": the fixed order, unknown keys out

#include <QString>
#include <QStringList>

namespace quorel {

class S;

/// The thirteen topic keys in their fixed order ("sports" … "other").
const QStringList& topicKeys();
/// Whether `key` is one of topicKeys().
bool isTopicKey(const QString& key);
/// A key's label; any other text, the empty key included, is "All".
QString topicLabel(const S& s, const QString& key);
/// The keys of the topic bar: the empty key, the interests in their own order (unknown keys
/// kept where they are, repeats dropped), then the topic keys not among them in the fixed order.
QStringList topicBarKeys(const QStringList& interests);
/// The topic keys among `keys`, in the fixed order; anything else is left out.
QStringList topicOrder(const QStringList& keys);

} // namespace quorel
