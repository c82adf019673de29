#pragma once

// Small pieces of the repository's requests: id lists of bodies and queries of user text.

#include "base/ordered_json.h"
#include "net/http_types.h"

#include <QList>
#include <QUrlQuery>

namespace quorel::requests {

/// A JSON array of ids, in order.
inline OrderedJson idList(const QList<qint64>& ids)
{
  OrderedJson list = OrderedJson::array();
  for (const qint64 id : ids)
    list.append(id);
  return list;
}

/// Adds `text` under `key`, encoded here so that "&", "+" or "%" in it stay text.
inline void addText(QUrlQuery& query, const QString& key, const QString& text)
{
  query.addQueryItem(key, pathSegment(text));
}

} // namespace quorel::requests
