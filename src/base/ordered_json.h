#pragma once

// A JSON value whose objects keep their members in insertion order.
//
// QJsonObject sorts its keys. Where a stored or wire format fixes the order of members (a
// launch record, a style blob, some request bodies), build the value with OrderedJson
// instead:
//
//   const QByteArray body = OrderedJson::object()
//                               .insert("type", "story")
//                               .insert("id", storyId)
//                               .insert("style", OrderedJson::object().insert("bg", "#000"))
//                               .toJson();
//
// parse() keeps the order it reads, so a stored document can be read, changed and written
// back with its layout intact: compact input that is written back unchanged gives the same
// bytes (numbers included: a parsed number is written back as it was spelt).
//
// The compact output matches QJsonDocument's: `"` and `\` escaped, \b \f \n \r \t, other
// control characters as \u00XX, unpaired surrogates as \uXXXX, everything else as raw UTF-8;
// integers exact over the whole qint64 range; doubles in their shortest round-trip form;
// NaN and infinities as null.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <concepts>
#include <limits>
#include <vector>

namespace quorel {

/// Integer types an OrderedJson is built from (bool is a JSON boolean, not a number).
template <class I>
concept JsonInteger = std::integral<I> && !std::same_as<I, bool>;

class OrderedJson
{
public:
  enum class Type
  {
    Null,
    Bool,
    Integer,
    Double,
    String,
    Array,
    Object
  };

  OrderedJson() = default;
  OrderedJson(std::nullptr_t) {}
  /// Exactly a bool: a pointer never turns into one (insert("k", u"text") is a string).
  template <std::same_as<bool> B>
  OrderedJson(B value)
      : type_(Type::Bool)
  {
    scalar_.boolean = value;
  }
  template <JsonInteger I> OrderedJson(I value)
  {
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(qint64)) {
      if (value > quint64(std::numeric_limits<qint64>::max())) {
        type_ = Type::Double;
        scalar_.number = double(value);
        return;
      }
    }
    type_ = Type::Integer;
    scalar_.integer = qint64(value);
  }
  OrderedJson(double value)
      : type_(Type::Double)
  {
    scalar_.number = value;
  }
  OrderedJson(const QString& value)
      : type_(Type::String)
      , string_(value)
  {}
  /// UTF-8 text.
  OrderedJson(const char* value);
  /// UTF-16 text (u"...").
  OrderedJson(const char16_t* value);
  /// Objects inside come out with QJsonObject's (sorted) order.
  OrderedJson(const QJsonValue& value);
  OrderedJson(const QJsonObject& value);
  OrderedJson(const QJsonArray& value);

  static OrderedJson object() { return OrderedJson(Type::Object); }
  static OrderedJson array() { return OrderedJson(Type::Array); }

  /// Object: sets `key`. An existing key keeps its position and gets the new value. A null
  /// value turns into an empty object first.
  OrderedJson& insert(const QString& key, OrderedJson value);
  /// Array: appends `value`. A null value turns into an empty array first.
  OrderedJson& append(OrderedJson value);
  /// Object: removes `key` if present.
  OrderedJson& remove(const QString& key);

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isInteger() const { return type_ == Type::Integer; }
  bool isDouble() const { return type_ == Type::Double; }
  /// Integer or double.
  bool isNumber() const { return isInteger() || isDouble(); }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }

  bool toBool(bool fallback = false) const;
  /// Integers, and doubles that hold an integer exactly; `fallback` otherwise.
  qint64 toInteger(qint64 fallback = 0) const;
  /// Integers and doubles; `fallback` otherwise.
  double toDouble(double fallback = 0) const;
  QString toString(const QString& fallback = {}) const;

  /// Number of array elements or object members; 0 for anything else.
  qsizetype size() const { return qsizetype(items_.size()); }
  /// Array element or object member value at `i` (in order); null when out of range.
  const OrderedJson& at(qsizetype i) const;
  /// Object member names, in order.
  const QStringList& keys() const { return keys_; }
  bool contains(const QString& key) const { return keys_.contains(key); }
  /// Object member `key`; null when absent.
  const OrderedJson& value(const QString& key) const;
  const OrderedJson& operator[](const QString& key) const { return value(key); }

  /// Same type and value; objects must also have the same member order. Integers and
  /// doubles compare as numbers.
  bool operator==(const OrderedJson& other) const;

  /// The value as Qt JSON (objects lose their order).
  QJsonValue toJsonValue() const;

  /// Compact by default; indented output uses QJsonDocument's layout (4 spaces, final
  /// newline).
  QByteArray toJson(bool indented = false) const;

  /// Arrays and objects nested deeper than this are refused by parse(), so that parsing,
  /// writing, comparing and destroying a parsed value stay well inside a thread's stack.
  static constexpr int maxDepth = 256;

  /// Parses RFC 8259 JSON (any value at the top level). On failure returns null and, if
  /// `error` is given, sets it to a message with the byte offset; on success clears it.
  /// A repeated member name keeps its first position and its last value.
  static OrderedJson parse(const QByteArray& json, QString* error = nullptr);

private:
  friend class OrderedJsonParser;
  explicit OrderedJson(Type type)
      : type_(type)
  {}
  void write(QByteArray& out, bool indented, int depth) const;

  Type type_ = Type::Null;
  union {
    bool boolean;
    qint64 integer;
    double number = 0;
  } scalar_;
  QString string_;
  QByteArray spelling_;            // a parsed number as it was written
  QStringList keys_;               // object member names, parallel to items_
  std::vector<OrderedJson> items_; // array elements or object member values
};

} // namespace quorel
