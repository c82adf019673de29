#pragma once

// Reading the members of a JSON object straight from its UTF-8 bytes, for records read many
// at a time (the room list) where building a QJsonObject per record costs more than the
// record. Names are compared as bytes and a text is decoded only when it is asked for.
//
//   json::ByteMembers members;
//   const bool understood = json::readMembers(recordText, [&](QByteArrayView name,
//                                                             const json::ByteValue& value) {
//     return keep(name, value); // false stops the walk and the read fails
//   });
//   const std::optional<QString> name = json::textOf(value);
//
// The reader is strict and small: whatever it does not understand for sure (a name written
// with an escape, a lone surrogate, a number that is not a plain integer when one is asked
// for, bytes that are not UTF-8, nesting deeper than 64) makes it answer "not understood", so
// that the caller reads the record the general way instead and nothing it gives can differ
// from what QJsonDocument gives for the same text. Any input is safe to hand it.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorel::json {

/// One value as written: its kind and its bytes (a text's quotes included; all of an object
/// or array).
struct ByteValue
{
  enum class Kind : quint8
  {
    Absent, // not in the object
    Null,
    False,
    True,
    Number,
    Text,
    Object,
    Array,
  };
  Kind kind = Kind::Absent;
  /// A text of ASCII characters without an escape: its bytes are its characters.
  bool plain = false;
  QByteArrayView bytes;

  /// Absent or null: what the readers of json_read.h treat as a missing member.
  bool missing() const { return kind == Kind::Absent || kind == Kind::Null; }
};

namespace detail {
/// The value at `i` of `data` (no space before it) into `out`; where it ends, or -1 when it
/// is not one this reader understands.
qsizetype scanValue(const char* data, qsizetype i, qsizetype end, ByteValue& out);
qsizetype skipSpace(const char* data, qsizetype i, qsizetype end);
} // namespace detail

/// Walks the members of the object whose opening brace is at `i` of `data` (no space before
/// it, `end` the end of the text), in the order written, in one pass: `visit(name, at)` gets
/// the name's bytes between its quotes and where the member's value starts, and answers where
/// that value ends (having scanned it with detail::scanValue, or read an object value member
/// by member with readObjectAt in turn), or -1 to stop. Returns just past the closing brace;
/// -1 when the object is not one this reader understands or a visit answered -1.
template <typename Visit>
qsizetype readObjectAt(const char* data, qsizetype i, qsizetype end, Visit&& visit)
{
  using detail::skipSpace;
  if (i >= end || data[i] != '{')
    return -1;
  i = skipSpace(data, i + 1, end);
  if (i < end && data[i] == '}')
    return i + 1;
  while (i < end) {
    ByteValue name;
    const qsizetype nameEnd = detail::scanValue(data, i, end, name);
    // A name with an escape could spell a known name differently: not understood.
    if (nameEnd < 0 || name.kind != ByteValue::Kind::Text ||
        (!name.plain && name.bytes.contains('\\')))
      return -1;
    i = skipSpace(data, nameEnd, end);
    if (i >= end || data[i] != ':')
      return -1;
    i = skipSpace(data, i + 1, end);
    const qsizetype valueEnd = visit(name.bytes.sliced(1, name.bytes.size() - 2), i);
    if (valueEnd < 0)
      return -1;
    i = skipSpace(data, valueEnd, end);
    if (i < end && data[i] == ',') {
      i = skipSpace(data, i + 1, end);
      continue;
    }
    if (i < end && data[i] == '}')
      return i + 1;
    return -1;
  }
  return -1;
}

/// Calls `visit(name, value)` for every member of the object `text` (space around it
/// allowed), in the order written, with the name's bytes between its quotes. False when the
/// text is not an object this reader understands or `visit` answered false.
template <typename Visit> bool readMembers(QByteArrayView text, Visit&& visit)
{
  using detail::skipSpace;
  const char* data = text.data();
  const qsizetype end = text.size();
  const qsizetype to =
      readObjectAt(data, skipSpace(data, 0, end), end, [&](QByteArrayView name, qsizetype at) {
        ByteValue value;
        const qsizetype valueEnd = detail::scanValue(data, at, end, value);
        return valueEnd >= 0 && visit(name, value) ? valueEnd : -1;
      });
  return to >= 0 && skipSpace(data, to, end) == end;
}

/// The elements of an array, one after the other, as the bytes of each (no space around).
///
///   json::ByteElements elements(listText);
///   while (const std::optional<QByteArrayView> element = elements.next())
///     read(*element);
class ByteElements
{
public:
  explicit ByteElements(QByteArrayView text);
  /// The next element; none after the last one, and from the first place on where the text
  /// is not an array this reader understands.
  std::optional<QByteArrayView> next();
  /// True once next() has answered none at the array's closing bracket with nothing but
  /// space after it: the elements given are all of the array's. (Only an element's extent is
  /// found, not its insides checked: a text that is not JSON may still close.)
  bool closed() const { return closed_; }

private:
  QByteArrayView text_;
  qsizetype at_ = -1;       // where the next element starts; -1: no more
  bool afterComma_ = false; // at_ follows a comma: a bracket there does not close the list
  bool closed_ = false;
};

/// The text a Text value holds, decoded; none for any other value and for a text this reader
/// does not decode for sure (a lone surrogate escape, bytes that are not UTF-8).
std::optional<QString> textOf(const ByteValue& value);

/// The number a Number value holds when it is written as a plain integer of at most 18 digits
/// (what QJsonDocument keeps exactly); none for anything else (4.0, 1e3, "4", ...).
std::optional<qint64> plainIntegerOf(const ByteValue& value);

/// True for an Array value without elements.
bool isEmptyArray(const ByteValue& value);

} // namespace quorel::json
