/*
 * Works on JSON as it was received, without building a document of the whole: a ReceivedText is a
 * range (from_, size_) of bytes_, and member() and elements() find narrower ranges inside it. They
 * rest on stringEnd and valueEnd, which find where a token ends and check little of what it holds.
 * compact() walks the tokens instead and writes them without the space between, keeping the member
 * order. A scan that finds no end gives an empty result, not an exception.
 */
#include "net/json_text.h"

#include "base/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace quorel::json {

namespace {

bool isSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const char* data, qsizetype i, qsizetype end)
{
  while (i < end && isSpace(data[i]))
    ++i;
  return i;
}

/// The end of the string whose opening quote is at `i` (just past its closing quote), or -1.
/// `plain` tells whether it holds neither an escape nor a control character.
qsizetype stringEnd(const char* data, qsizetype i, qsizetype end, bool* plain = nullptr)
{
  bool simple = true;
  for (++i; i < end; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c == '"') {
      if (plain)
        *plain = simple;
      return i + 1;
    }
    if (c == '\\') {
      simple = false;
      ++i; // the escaped character
    } else if (c < 0x20) {
      simple = false;
    }
  }
  return -1;
}

/// The end of the value that starts at `i` (no space before it), or -1.
qsizetype valueEnd(const char* data, qsizetype i, qsizetype end)
{
  if (i >= end)
    return -1;
  const char first = data[i];
  if (first == '"')
    return stringEnd(data, i, end);
  if (first == '{' || first == '[') {
    // One counter serves both kinds of bracket: the extent is found, the pairing is not checked.
    // Strings are stepped over whole, so the brace inside {"a":"}"} does not count.
    int depth = 0;
    while (i < end) {
      const char c = data[i];
      if (c == '"') {
        i = stringEnd(data, i, end);
        if (i < 0)
          return -1;
        continue;
      }
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (--depth == 0)
          return i + 1;
      }
      ++i;
    }
    return -1;
  }
  // A number or a literal: up to the next delimiter.
  while (i < end && !isSpace(data[i]) && data[i] != ',' && data[i] != ']' && data[i] != '}')
    ++i;
  return i;
}

/// The text of a string token (quotes included) as the string it stands for.
QString decodeString(QByteArrayView token)
{
  // The brackets make the token a one-element array document. If the parse fails, at(0) is
  // undefined and the result is an empty QString.
  QByteArray array;
  array.reserve(token.size() + 2);
  array.append('[').append(token.data(), token.size()).append(']');
  return QJsonDocument::fromJson(array).array().at(0).toString();
}

bool keyIs(QByteArrayView token, QLatin1StringView key)
{
  const QByteArrayView inner = token.sliced(1, token.size() - 2);
  if (!inner.contains('\\'))
    return inner == QByteArrayView(key.data(), key.size());
  return decodeString(token) == key;
}

void appendNumber(QByteArray& out, QByteArrayView token)
{
  // An integer that fits stays exact; anything else is a double, as QJsonDocument reads it.
  bool integral = !token.isEmpty();
  // A minus counts only in first place. 4.0 and 1e3 hold other characters, and an integer past the
  // qint64 range fails toLongLong; all of these are written as doubles.
  for (qsizetype i = 0; i < token.size() && integral; ++i)
    integral = (token[i] >= '0' && token[i] <= '9') || (i == 0 && token[i] == '-');
  if (integral) {
    bool ok = false;
    const qint64 value = token.toLongLong(&ok);
    if (ok) {
      out += QByteArray::number(value);
      return;
    }
  }
  out += OrderedJson(token.toDouble()).toJson();
}

} // namespace

ReceivedText::ReceivedText(QByteArray text)
    : bytes_(std::move(text))
{
  // Trimming here puts the value's first character at from_, where member() and elements() look
  // for the opening bracket. A text of nothing but space gets size_ 0.
  const char* data = bytes_.constData();
  qsizetype from = skipSpace(data, 0, bytes_.size());
  qsizetype to = bytes_.size();
  while (to > from && isSpace(data[to - 1]))
    --to;
  from_ = from;
  size_ = to - from;
}

ReceivedText ReceivedText::member(QLatin1StringView key) const
{
  const char* data = bytes_.constData();
  const qsizetype end = from_ + size_;
  if (size_ < 2 || data[from_] != '{')
    return {};
  qsizetype found = -1, foundEnd = -1;
  qsizetype i = skipSpace(data, from_ + 1, end);
  while (i < end && data[i] == '"') {
    const qsizetype keyEnd = stringEnd(data, i, end);
    if (keyEnd < 0)
      return {};
    const bool match = keyIs(QByteArrayView(data + i, keyEnd - i), key);
    i = skipSpace(data, keyEnd, end);
    if (i >= end || data[i] != ':')
      return {};
    i = skipSpace(data, i + 1, end);
    const qsizetype valueTo = valueEnd(data, i, end);
    if (valueTo < 0)
      return {};
    // The scan goes on after a match, so the last of repeated names wins: {"a":1,"a":2} gives 2. A
    // later value without an end therefore empties the result even when a match was found.
    if (match) {
      found = i;
      foundEnd = valueTo;
    }
    i = skipSpace(data, valueTo, end);
    if (i < end && data[i] == ',')
      i = skipSpace(data, i + 1, end);
  }
  if (found < 0)
    return {};
  // The offsets count from the start of bytes_, not from this range.
  return ReceivedText(bytes_, found, foundEnd - found);
}

QList<ReceivedText> ReceivedText::elements() const
{
  const char* data = bytes_.constData();
  const qsizetype end = from_ + size_;
  QList<ReceivedText> out;
  if (size_ < 2 || data[from_] != '[')
    return out;
  qsizetype i = skipSpace(data, from_ + 1, end);
  while (i < end && data[i] != ']') {
    const qsizetype valueTo = valueEnd(data, i, end);
    // An element without an end also discards those already found, so no partial list comes from
    // it.
    if (valueTo < 0)
      return {};
    out.append(ReceivedText(bytes_, i, valueTo - i));
    i = skipSpace(data, valueTo, end);
    if (i < end && data[i] == ',')
      i = skipSpace(data, i + 1, end);
  }
  return out;
}

QString ReceivedText::compact() const
{
  const char* data = bytes_.constData();
  const qsizetype end = from_ + size_;
  QByteArray out;
  out.reserve(size_);
  qsizetype i = from_;
  while (i < end) {
    const char c = data[i];
    if (isSpace(c)) {
      ++i;
    } else if (c == '"') {
      bool plain = true;
      const qsizetype to = stringEnd(data, i, end, &plain);
      if (to < 0)
        return {};
      const QByteArrayView token(data + i, to - i);
      // A string with an escape or a control character is decoded and written anew, so its escapes
      // are spelled OrderedJson's way, not the sender's.
      if (plain)
        out += token;
      else
        out += OrderedJson(decodeString(token)).toJson();
      i = to;
    } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':') {
      out += c;
      ++i;
    } else {
      const qsizetype to = valueEnd(data, i, end);
      if (to <= i)
        return {};
      const QByteArrayView token(data + i, to - i);
      // Literals are told by their first letter alone and copied; anything else is taken for a
      // number.
      if (c == 't' || c == 'f' || c == 'n')
        out += token;
      else
        appendNumber(out, token);
      i = to;
    }
  }
  return QString::fromUtf8(out);
}

// Looks for an object with two or more members at any depth. QJsonObject sorts members by name, so
// only there can a written order have been lost; arrays keep theirs and count only for what they
// hold. [{"b":1}] gives false, [{"b":1,"c":2}] true.
bool hasMemberOrder(const QJsonValue& value)
{
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    if (object.size() > 1)
      return true;
    for (const QJsonValue member : object) {
      if (hasMemberOrder(member))
        return true;
    }
  } else if (value.isArray()) {
    for (const QJsonValue element : value.toArray()) {
      if (hasMemberOrder(element))
        return true;
    }
  }
  return false;
}

} // namespace quorel::json
