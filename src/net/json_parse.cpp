#include "net/json_parse.h"

#include "base/pool_crew.h"

#include <QJsonArray>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorel::json {

namespace {

bool isSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Where the top-level elements of an array body may be cut: the offsets of the commas
/// between them (inside the brackets, outside every string and nested value), and of the
/// closing bracket last. Empty when the body is not one array followed by nothing but space,
/// as far as brackets and strings tell.
std::vector<qsizetype> elementBounds(QByteArrayView body, qsizetype open)
{
  std::vector<qsizetype> bounds;
  int depth = 0;
  bool inString = false;
  const char* data = body.data();
  const char* end = data + body.size();
  for (qsizetype i = open + 1; i < body.size(); ++i) {
    if (inString) {
      // To the closing quote, unless an escape comes first: its character is skipped.
      const auto* quote =
          static_cast<const char*>(std::memchr(data + i, '"', size_t(end - data - i)));
      if (!quote)
        return {};
      if (const auto* escape =
              static_cast<const char*>(std::memchr(data + i, '\\', size_t(quote - data - i)))) {
        i = escape - data + 1;
        continue;
      }
      i = quote - data;
      inString = false;
      continue;
    }
    const char c = data[i];
    switch (c) {
    case '"':
      inString = true;
      break;
    case '[':
    case '{':
      ++depth;
      break;
    case ']':
    case '}':
      if (depth == 0) {
        if (c != ']')
          return {};
        for (qsizetype j = i + 1; j < body.size(); ++j) {
          if (!isSpace(data[j]))
            return {};
        }
        bounds.push_back(i);
        return bounds;
      }
      --depth;
      break;
    case ',':
      if (depth == 0)
        bounds.push_back(i);
      break;
    default:
      break;
    }
  }
  return {}; // never closed
}

} // namespace

QJsonDocument parseDocument(const QByteArray& body, QJsonParseError* error, qsizetype splitFrom,
                            int splitCores)
{
  const auto whole = [&] { return QJsonDocument::fromJson(body, error); };
  const int cores = QThread::idealThreadCount();
  if (body.size() < splitFrom || cores < std::max(splitCores, 2))
    return whole();
  qsizetype open = 0;
  while (open < body.size() && isSpace(body[open]))
    ++open;
  if (open == body.size() || body[open] != '[')
    return whole();
  const std::vector<qsizetype> bounds = elementBounds(body, open);
  if (bounds.size() < 2)
    return whole();

  // Pieces of about equal size, each a run of whole elements cut at commas: "[" piece "]".
  const int count = int(std::min<size_t>(size_t(cores), bounds.size()));
  const qsizetype target = (bounds.back() - open) / count;
  struct Piece
  {
    qsizetype from, to; // the elements' text, without the commas around it
    QJsonArray parsed;
    bool ok = false;
  };
  std::vector<Piece> pieces;
  qsizetype from = open + 1;
  for (size_t b = 0; b < bounds.size(); ++b) {
    const bool last = b + 1 == bounds.size();
    if (last || bounds[b] - from >= target) {
      pieces.push_back(Piece{from, bounds[b], {}, false});
      from = bounds[b] + 1;
    }
  }

  {
    PoolCrew crew(count - 1);
    for (Piece& piece : pieces) {
      crew.submit([&body, &piece] {
        QByteArray text;
        text.reserve(piece.to - piece.from + 2);
        text.append('[').append(body.constData() + piece.from, piece.to - piece.from).append(']');
        QJsonParseError pieceError;
        const QJsonDocument doc = QJsonDocument::fromJson(text, &pieceError);
        // A piece with no element means two commas in a row (or a comma at an end).
        piece.ok =
            pieceError.error == QJsonParseError::NoError && doc.isArray() && !doc.array().isEmpty();
        if (piece.ok)
          piece.parsed = doc.array();
      });
    }
    crew.finish();
  }
  QJsonArray all;
  for (const Piece& piece : pieces) {
    if (!piece.ok)
      return whole(); // the whole parse says what is wrong, and where
  }
  for (const Piece& piece : pieces) {
    for (const QJsonValue v : piece.parsed)
      all.append(v);
  }
  if (error)
    *error = QJsonParseError{0, QJsonParseError::NoError};
  return QJsonDocument(all);
}

} // namespace quorel::json
