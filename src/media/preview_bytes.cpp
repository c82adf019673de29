/*
 * Decodes inline picture addresses and keeps the results in a list ordered by use, with a hash
 * from address to list node for lookup. One mutex guards both, since they must change together.
 * Misses are decoded under that lock.
 */
#include "media/preview_bytes.h"

namespace quorel {

PreviewCache::PreviewCache(int capacity)
    : capacity_(capacity)
{}

std::optional<QByteArray> PreviewCache::bytes(const QVariant& value)
{
  if (value.typeId() != QMetaType::QString)
    return std::nullopt;
  const QString text = value.toString();
  std::lock_guard lock(mutex_);
  if (const auto it = index_.constFind(text); it != index_.constEnd()) {
    // Splicing moves the node without invalidating its iterator, so the index needs no update.
    order_.splice(order_.end(), order_, *it);
    return (*it)->bytes;
  }
  const qsizetype comma = text.indexOf(u',');
  if (!text.startsWith(u"data:image/") || comma < 0)
    return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(QStringView(text).mid(comma + 1).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
  // Latin-1 turns characters outside it into "?", which the strict decoding refuses.
  if (!decoded)
    return std::nullopt;
  order_.push_back(Entry{text, *decoded});
  index_.insert(text, std::prev(order_.end()));
  // The new entry sits at the back, so the oldest goes first. Its key is removed from the index
  // before the node that holds it is destroyed.
  while (int(order_.size()) > capacity_) {
    index_.remove(order_.front().key);
    order_.pop_front();
  }
  return *decoded;
}

int PreviewCache::size() const
{
  std::lock_guard lock(mutex_);
  return int(order_.size());
}

bool PreviewCache::contains(const QString& text) const
{
  std::lock_guard lock(mutex_);
  return index_.contains(text);
}

const Provider<PreviewCache> previewCacheProvider{
    [](Scope&) { return std::make_unique<PreviewCache>(); }, "previewCache"};

} // namespace quorel
