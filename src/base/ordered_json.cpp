/*
 * Converts between JSON bytes, Qt's JSON types and a tree of nodes that keeps object members in
 * order. An object is held as two parallel sequences, keys_ and items_: an index found in one is
 * used in the other, so adding or removing a member must change both. toJson() starts the
 * recursive write(), which appends to one buffer. parse() runs a recursive-descent parser whose
 * methods advance one cursor, p_, and return false on the first error, which unwinds the whole
 * parse.
 */
#include "base/ordered_json.h"

#include <QCborValue>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace quorel {

namespace {

// at() and value() return references, so a failed lookup needs an object that outlives the call.
// All misses share this one.
const OrderedJson& nullValue()
{
  static const OrderedJson null{};
  return null;
}

char hexDigit(uint value)
{
  return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void writeEscapedUnit(QByteArray& out, uint unit)
{
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += hexDigit((unit >> shift) & 0xf);
}

// Copies text that needs no escape in whole UTF-8 runs. For a"b the quote at index 1 flushes a,
// adds \" and restarts the run at 2; the last flush adds b.
void writeString(QByteArray& out, const QString& text)
{
  out += '"';
  const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype size = text.size();
  qsizetype runStart = 0; // start of the run copied as UTF-8
  auto flush = [&](qsizetype end) {
    if (end > runStart)
      out += QStringView(data + runStart, end - runStart).toUtf8();
  };
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = data[i];
    const char* escape = nullptr;
    switch (c) {
    case u'"':
      escape = "\\\"";
      break;
    case u'\\':
      escape = "\\\\";
      break;
    case u'\b':
      escape = "\\b";
      break;
    case u'\f':
      escape = "\\f";
      break;
    case u'\n':
      escape = "\\n";
      break;
    case u'\r':
      escape = "\\r";
      break;
    case u'\t':
      escape = "\\t";
      break;
    default:
      break;
    }
    const bool control = c < 0x20;
    bool loneSurrogate = false;
    // UTF-8 can encode only a complete surrogate pair. A half on its own would be lost in
    // toUtf8(), so it is written as an escape, which parseString() turns back into the same unit.
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < size && QChar::isLowSurrogate(data[i + 1])) {
        ++i; // a valid pair: part of the UTF-8 run
        continue;
      }
      loneSurrogate = true;
    } else if (QChar::isLowSurrogate(c)) {
      loneSurrogate = true;
    }
    if (!escape && !control && !loneSurrogate)
      continue;
    flush(i);
    if (escape)
      out += escape;
    else
      writeEscapedUnit(out, c);
    runStart = i + 1;
  }
  flush(size);
  out += '"';
}

// JSON has no NaN or infinity. Negative zero also equals 0 and loses its sign here; a parsed -0
// keeps it because write() uses its spelling_ instead.
void writeDouble(QByteArray& out, double value)
{
  if (!std::isfinite(value))
    out += "null";
  else if (value == 0)
    out += '0';
  else
    out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void newline(QByteArray& out, int depth)
{
  out += '\n';
  out += QByteArray(depth * 4, ' ');
}

} // namespace

OrderedJson::OrderedJson(const char* value)
    : type_(Type::String)
    , string_(QString::fromUtf8(value))
{}

OrderedJson::OrderedJson(const char16_t* value)
    : type_(Type::String)
    , string_(QString::fromUtf16(value))
{}

// Null and Undefined leave the default Null type. Arrays and objects go through their own
// constructors, which call this one for each element, so the whole tree is copied recursively.
OrderedJson::OrderedJson(const QJsonValue& value)
{
  switch (value.type()) {
  case QJsonValue::Null:
  case QJsonValue::Undefined:
    break;
  case QJsonValue::Bool:
    type_ = Type::Bool;
    scalar_.boolean = value.toBool();
    break;
  case QJsonValue::Double: {
    // QJsonValue keeps integers exactly; QCborValue tells them apart from doubles.
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
      type_ = Type::Integer;
      scalar_.integer = cbor.toInteger();
    } else {
      type_ = Type::Double;
      scalar_.number = value.toDouble();
    }
    break;
  }
  case QJsonValue::String:
    type_ = Type::String;
    string_ = value.toString();
    break;
  case QJsonValue::Array:
    *this = OrderedJson(value.toArray());
    break;
  case QJsonValue::Object:
    *this = OrderedJson(value.toObject());
    break;
  }
}

OrderedJson::OrderedJson(const QJsonObject& value)
    : type_(Type::Object)
{
  for (auto it = value.begin(); it != value.end(); ++it) {
    keys_.append(it.key());
    items_.emplace_back(it.value());
  }
}

OrderedJson::OrderedJson(const QJsonArray& value)
    : type_(Type::Array)
{
  for (const QJsonValue& item : value)
    items_.emplace_back(item);
}

// The key search is linear. On a wrong type the assertion stops a debug build; without assertions
// the node stays as it was and the new member is dropped.
OrderedJson& OrderedJson::insert(const QString& key, OrderedJson value)
{
  if (type_ == Type::Null)
    type_ = Type::Object;
  Q_ASSERT_X(type_ == Type::Object, "OrderedJson::insert", "not an object");
  if (type_ != Type::Object)
    return *this;
  const qsizetype existing = keys_.indexOf(key);
  if (existing >= 0) {
    // The whole node is replaced, spelling_ included, so a changed number is not written with its
    // old text.
    items_[size_t(existing)] = std::move(value);
  } else {
    keys_.append(key);
    items_.push_back(std::move(value));
  }
  return *this;
}

OrderedJson& OrderedJson::append(OrderedJson value)
{
  if (type_ == Type::Null)
    type_ = Type::Array;
  Q_ASSERT_X(type_ == Type::Array, "OrderedJson::append", "not an array");
  if (type_ == Type::Array)
    items_.push_back(std::move(value));
  return *this;
}

// Erases at the same index in both sequences, so later members move up together. An absent key or
// a non-object changes nothing.
OrderedJson& OrderedJson::remove(const QString& key)
{
  const qsizetype existing = type_ == Type::Object ? keys_.indexOf(key) : -1;
  if (existing >= 0) {
    keys_.removeAt(existing);
    items_.erase(items_.begin() + existing);
  }
  return *this;
}

bool OrderedJson::toBool(bool fallback) const
{
  return type_ == Type::Bool ? scalar_.boolean : fallback;
}

// 3.0 gives 3, while 3.5, NaN and 1e19 give the fallback. The range test must come before the
// cast, since casting a double outside qint64 is undefined.
qint64 OrderedJson::toInteger(qint64 fallback) const
{
  if (type_ == Type::Integer)
    return scalar_.integer;
  if (type_ == Type::Double) {
    const double d = scalar_.number;
    // 2^63 itself is out of range; every double below it with no fraction fits.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
        d < 9223372036854775808.0)
      return qint64(d);
  }
  return fallback;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.0.
double OrderedJson::toDouble(double fallback) const
{
  if (type_ == Type::Integer)
    return double(scalar_.integer);
  return type_ == Type::Double ? scalar_.number : fallback;
}

QString OrderedJson::toString(const QString& fallback) const
{
  return type_ == Type::String ? string_ : fallback;
}

const OrderedJson& OrderedJson::at(qsizetype i) const
{
  return i >= 0 && i < size() ? items_[size_t(i)] : nullValue();
}

// A hit refers into items_, so a later insert() or remove() on this object can invalidate the
// reference.
const OrderedJson& OrderedJson::value(const QString& key) const
{
  const qsizetype i = type_ == Type::Object ? keys_.indexOf(key) : -1;
  return i >= 0 ? items_[size_t(i)] : nullValue();
}

// Numbers are settled before the type check, so 1 equals 1.0. spelling_ takes no part: a parsed
// 1.50 equals 1.5.
bool OrderedJson::operator==(const OrderedJson& other) const
{
  if (isNumber() && other.isNumber()) {
    // Compared as doubles, 9007199254740993 and 9007199254740992 would be equal, so two integers
    // are compared exactly.
    if (isInteger() && other.isInteger())
      return scalar_.integer == other.scalar_.integer;
    return toDouble() == other.toDouble();
  }
  if (type_ != other.type_)
    return false;
  switch (type_) {
  case Type::Null:
    return true;
  case Type::Bool:
    return scalar_.boolean == other.scalar_.boolean;
  case Type::String:
    return string_ == other.string_;
  case Type::Array:
  case Type::Object:
    return keys_ == other.keys_ && items_ == other.items_;
  case Type::Integer:
  case Type::Double:
    break;
  }
  return false;
}

// Rebuilds the tree by recursion. Numbers carry only their value across, so spelling_ is lost as
// well as member order.
QJsonValue OrderedJson::toJsonValue() const
{
  switch (type_) {
  case Type::Null:
    return QJsonValue(QJsonValue::Null);
  case Type::Bool:
    return scalar_.boolean;
  case Type::Integer:
    return scalar_.integer;
  case Type::Double:
    return scalar_.number;
  case Type::String:
    return string_;
  case Type::Array: {
    QJsonArray array;
    for (const OrderedJson& item : items_)
      array.append(item.toJsonValue());
    return array;
  }
  case Type::Object: {
    QJsonObject object;
    for (size_t i = 0; i < items_.size(); ++i)
      object.insert(keys_[qsizetype(i)], items_[i].toJsonValue());
    return object;
  }
  }
  return {};
}

QByteArray OrderedJson::toJson(bool indented) const
{
  QByteArray out;
  write(out, indented, 0);
  if (indented)
    out += '\n';
  return out;
}

void OrderedJson::write(QByteArray& out, bool indented, int depth) const
{
  switch (type_) {
  case Type::Null:
    out += "null";
    return;
  case Type::Bool:
    out += scalar_.boolean ? "true" : "false";
    return;
  case Type::Integer:
    out += QByteArray::number(scalar_.integer);
    return;
  case Type::Double:
    // parseNumber() sets spelling_ on what it stores as a double, so 1.50 or 1e3 goes out as it
    // came in. Doubles built in code have none and get the shortest form.
    if (!spelling_.isEmpty())
      out += spelling_;
    else
      writeDouble(out, scalar_.number);
    return;
  case Type::String:
    writeString(out, string_);
    return;
  case Type::Array:
  case Type::Object:
    break;
  }

  const bool isObj = type_ == Type::Object;
  out += isObj ? '{' : '[';
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i > 0)
      out += ',';
    if (indented)
      newline(out, depth + 1);
    if (isObj) {
      writeString(out, keys_[qsizetype(i)]);
      out += indented ? ": " : ":";
    }
    items_[i].write(out, indented, depth + 1);
  }
  // An empty container gets this line break too, so its brackets stand on separate lines in
  // indented output.
  if (indented)
    newline(out, depth);
  out += isObj ? '}' : ']';
}

// ---- parsing ----

class OrderedJsonParser
{
public:
  // Keeps pointers into json without copying it, so the array must outlive the parser and stay
  // unchanged.
  explicit OrderedJsonParser(const QByteArray& json)
      : p_(json.constData())
      , begin_(p_)
      , end_(p_ + json.size())
  {}

  // Only white space may surround the value: for "1 2" the cursor stops at offset 2 and parsing
  // fails.
  bool parseDocument(OrderedJson& result)
  {
    skipSpace();
    if (!parseValue(result, 0))
      return false;
    skipSpace();
    if (p_ != end_)
      return fail("garbage after the value");
    return true;
  }

  QString error() const { return error_; }

private:
  // Returns false so that callers can return fail(...) directly. Only the first message is kept,
  // with the offset where p_ stands now; a caller that wants to point elsewhere moves p_ first.
  bool fail(const char* what)
  {
    if (error_.isEmpty())
      error_ = QStringLiteral("%1 at offset %2").arg(QLatin1String(what)).arg(p_ - begin_);
    return false;
  }

  void skipSpace()
  {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
      ++p_;
  }

  // The remaining length is checked first, so the comparison stays inside the input. What follows
  // the word is left to the caller: in nullx the x is rejected there.
  bool literal(const char* word)
  {
    const qsizetype length = qsizetype(qstrlen(word));
    if (end_ - p_ < length || qstrncmp(p_, word, size_t(length)) != 0)
      return fail("invalid literal");
    p_ += length;
    return true;
  }

  // Picks the kind of value by its first byte, so p_ must already be past white space. out may be
  // set before the text proves valid and counts only when this returns true. depth is the number
  // of containers around the value.
  bool parseValue(OrderedJson& out, int depth)
  {
    if (p_ == end_)
      return fail("unexpected end");
    switch (*p_) {
    case 'n':
      out = OrderedJson();
      return literal("null");
    case 't':
      out = OrderedJson(true);
      return literal("true");
    case 'f':
      out = OrderedJson(false);
      return literal("false");
    case '"': {
      QString text;
      if (!parseString(text))
        return false;
      out = OrderedJson(text);
      return true;
    }
    case '[':
      return parseArray(out, depth + 1);
    case '{':
      return parseObject(out, depth + 1);
    default:
      return parseNumber(out);
    }
  }

  // The outermost container arrives with depth 1, so 256 levels pass and the 257th fails.
  bool parseArray(OrderedJson& out, int depth)
  {
    if (depth > OrderedJson::maxDepth)
      return fail("nested too deeply");
    ++p_; // [
    out = OrderedJson::array();
    skipSpace();
    // The empty array is handled before the loop, so inside it a value must follow each comma:
    // [1,] fails because parseValue() meets the bracket.
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      OrderedJson item;
      if (!parseValue(item, depth))
        return false;
      out.items_.push_back(std::move(item));
      skipSpace();
      if (p_ == end_)
        return fail("unterminated array");
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',')
        return fail("expected ',' or ']'");
      ++p_;
    }
  }

  bool parseObject(OrderedJson& out, int depth)
  {
    if (depth > OrderedJson::maxDepth)
      return fail("nested too deeply");
    ++p_; // {
    out = OrderedJson::object();
    // Finds a repeated name without scanning keys_, which would take quadratic time in a large
    // object. For {"a":1,"b":2,"a":3} the second a overwrites index 0, giving a as 3, then b as 2.
    QHash<QString, size_t> positions;
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"')
        return fail("expected a member name");
      QString key;
      if (!parseString(key))
        return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':')
        return fail("expected ':'");
      ++p_;
      skipSpace();
      OrderedJson item;
      if (!parseValue(item, depth))
        return false;
      const auto known = positions.constFind(key);
      if (known != positions.cend()) {
        out.items_[*known] = std::move(item);
      } else {
        positions.insert(key, out.items_.size());
        out.keys_.append(key);
        out.items_.push_back(std::move(item));
      }
      skipSpace();
      if (p_ == end_)
        return fail("unterminated object");
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',')
        return fail("expected ',' or '}'");
      ++p_;
    }
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  /// Whether a valid number that a double cannot hold is too small rather than too large:
  /// its first significant digit sits below the decimal point (1e-400, 0.001e-330).
  static bool tooSmall(const QByteArray& number)
  {
    const qsizetype e = std::max(number.indexOf('e'), number.indexOf('E'));
    const QByteArray mantissa = e < 0 ? number : number.left(e);
    const qsizetype point = mantissa.indexOf('.');
    qsizetype first = 0;
    while (first < mantissa.size() && (mantissa[first] < '1' || mantissa[first] > '9'))
      ++first;
    if (first == mantissa.size())
      return true; // zero
    // Position of the first significant digit relative to the units digit.
    const qsizetype units = (point < 0 ? mantissa.size() : point) - 1;
    // For 0.001e-330, units is 0, first is 4 and the point adds 1, which gives -3, and the
    // exponent makes it -333. For 123e400 it is 2 + 400. A leading minus shifts units and first
    // alike and cancels out.
    qint64 magnitude = units - first + (point >= 0 && first > point ? 1 : 0);
    if (e >= 0) {
      const QByteArray exponent = number.mid(e + 1);
      bool ok = false;
      const qint64 value = exponent.toLongLong(&ok);
      if (!ok) // more digits than any qint64: only the sign matters
        return exponent.startsWith('-');
      magnitude += value;
    }
    return magnitude < 0;
  }

  // Checks the JSON grammar by hand, since the conversion functions accept other forms too. Whole
  // numbers that fit qint64 become Integer, whose digits already reproduce the input; the rest
  // become Double and keep their spelling.
  bool parseNumber(OrderedJson& out)
  {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-')
      ++p_;
    if (p_ == end_ || !isDigit(*p_))
      return fail("invalid value");
    // A leading zero stands alone: in 01 the 1 is left over and the caller rejects it.
    if (*p_ == '0')
      ++p_;
    else
      while (p_ != end_ && isDigit(*p_))
        ++p_;
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !isDigit(*p_))
        return fail("invalid number");
      while (p_ != end_ && isDigit(*p_))
        ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
        ++p_;
      if (p_ == end_ || !isDigit(*p_))
        return fail("invalid number");
      while (p_ != end_ && isDigit(*p_))
        ++p_;
    }
    const QByteArray spelling(start, p_ - start);
    // qint64 has no negative zero, so -0 goes on as a double. So does a whole number that is too
    // large, such as 9223372036854775808, when the conversion fails.
    if (integral && spelling != "-0") {
      bool ok = false;
      const qint64 integer = spelling.toLongLong(&ok);
      if (ok) {
        out = OrderedJson(integer);
        return true;
      }
    }
    double number = 0;
    const auto [end, ec] = std::from_chars(spelling.cbegin(), spelling.cend(), number);
    // from_chars() reports overflow and underflow with the same code and leaves number untouched,
    // so the spelling has to tell them apart: 1e400 is an error, 1e-400 is not.
    if (ec == std::errc::result_out_of_range && tooSmall(spelling)) {
      // Too small for a double (1e-400): the nearest one is zero, with the number's sign.
      number = start[0] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != spelling.cend()) {
      p_ = start;
      return fail("number out of range");
    }
    out = OrderedJson(number);
    out.spelling_ = spelling;
    return true;
  }

  // Takes four digits of either case, shifting each into the low four bits: 00e9 ends as 0xe9.
  bool parseHex4(char16_t& unit)
  {
    if (end_ - p_ < 4)
      return fail("invalid \\u escape");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      unit <<= 4;
      if (isDigit(c))
        unit |= char16_t(c - '0');
      else if (c >= 'a' && c <= 'f')
        unit |= char16_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        unit |= char16_t(c - 'A' + 10);
      else
        return fail("invalid \\u escape");
    }
    return true;
  }

  // Expects p_ on the opening quote and leaves it after the closing one. Runs between escapes are
  // decoded whole; they end at a quote or backslash, bytes that never occur inside a multi-byte
  // UTF-8 sequence, so no valid character is cut.
  bool parseString(QString& out)
  {
    ++p_; // opening quote
    const char* runStart = p_;
    auto flush = [&](const char* runEnd) {
      if (runEnd > runStart) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out += decoder(QByteArrayView(runStart, runEnd - runStart));
        return !decoder.hasError();
      }
      return true;
    };
    while (p_ != end_) {
      // With a signed char, bytes from 0x80 up would be negative and be taken for control
      // characters.
      const uchar c = uchar(*p_);
      if (c == '"') {
        if (!flush(p_))
          return fail("invalid UTF-8 in string");
        ++p_;
        return true;
      }
      if (c < 0x20)
        return fail("control character in string");
      if (c != '\\') {
        ++p_;
        continue;
      }
      if (!flush(p_))
        return fail("invalid UTF-8 in string");
      ++p_;
      if (p_ == end_)
        break;
      const char escape = *p_++;
      switch (escape) {
      case '"':
        out += u'"';
        break;
      case '\\':
        out += u'\\';
        break;
      case '/':
        out += u'/';
        break;
      case 'b':
        out += u'\b';
        break;
      case 'f':
        out += u'\f';
        break;
      case 'n':
        out += u'\n';
        break;
      case 'r':
        out += u'\r';
        break;
      case 't':
        out += u'\t';
        break;
      case 'u': {
        char16_t unit = 0;
        if (!parseHex4(unit))
          return false;
        out += QChar(unit);
        break;
      }
      default:
        // p_ is already past the escape letter; stepping back puts the error offset on it.
        --p_;
        return fail("invalid escape");
      }
      runStart = p_;
    }
    // Also reached when the input ends right after a backslash.
    return fail("unterminated string");
  }

  const char* p_;
  const char* begin_;
  const char* end_;
  QString error_;
};

OrderedJson OrderedJson::parse(const QByteArray& json, QString* error)
{
  OrderedJsonParser parser(json);
  OrderedJson result;
  const bool ok = parser.parseDocument(result);
  if (error)
    *error = ok ? QString() : parser.error();
  return ok ? result : OrderedJson();
}

} // namespace quorel
