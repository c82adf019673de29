#include "net/json_bytes.h"

#include <QVarLengthArray>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorel::json {

namespace {

constexpr int kMaxDepth = 64;

bool isSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
  return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

/// The four hex digits at `p` (bounds checked by the caller) as a number; -1 when they are not.
int hex4(const char* p)
{
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    const int d = hexDigit(p[k]);
    if (d < 0)
      return -1;
    n = n * 16 + d;
  }
  return n;
}

// Finding the next byte of a kind, sixteen bytes at a time where the processor allows: texts
// make up most of a reply, and most of their bytes need no look of their own.

/// Which bytes a search stops at.
enum class Stop
{
  Structural,    // '"', '{', '}', '[', ']'
  TextEnd,       // '"', '\\', a control character
  TextEndOrWide, // the same, or a byte of a character beyond ASCII
};

template <Stop stop> bool stopsAt(unsigned char c)
{
  if constexpr (stop == Stop::Structural)
    return c == '"' || c == '{' || c == '}' || c == '[' || c == ']';
  else if constexpr (stop == Stop::TextEnd)
    return c == '"' || c == '\\' || c < 0x20;
  else
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

/// The first place from `i` on (before `end`) whose byte `stop` names; `end` when none.
template <Stop stop> qsizetype nextStop(const char* data, qsizetype i, qsizetype end)
{
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  for (; end - i >= 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hit;
    if constexpr (stop == Stop::Structural) {
      // '[' and ']' differ from '{' and '}' only in the bit 0x20.
      const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
      hit = _mm_or_si128(_mm_cmpeq_epi8(v, quote),
                         _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                      _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
    } else {
      const __m128i marks =
          _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
      // Signed, bytes from 0x80 on are below 0x20 too; unsigned, only control characters are
      // at most 0x1f.
      const __m128i low =
          stop == Stop::TextEndOrWide
              ? _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))
              : _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x1f)), _mm_set1_epi8(0x1f));
      hit = _mm_or_si128(marks, low);
    }
    if (const int mask = _mm_movemask_epi8(hit))
      return i + __builtin_ctz(unsigned(mask));
  }
#endif
  while (i < end && !stopsAt<stop>(static_cast<unsigned char>(data[i])))
    ++i;
  return i;
}

/// The end of the text whose opening quote is at `i` (just past its closing quote), or -1.
/// Escapes are checked for their form; `plain` tells whether it holds only ASCII without one.
qsizetype textEnd(const char* data, qsizetype i, qsizetype end, bool& plain)
{
  plain = true;
  for (++i; i < end; ++i) {
    // Up to the next byte that needs a look; past the first one beyond ASCII, those no longer do.
    i = plain ? nextStop<Stop::TextEndOrWide>(data, i, end) : nextStop<Stop::TextEnd>(data, i, end);
    if (i >= end)
      return -1;
    const auto c = static_cast<unsigned char>(data[i]);
    if (c == '"')
      return i + 1;
    if (c < 0x20)
      return -1;
    if (c >= 0x80) {
      plain = false;
    } else if (c == '\\') {
      plain = false;
      if (++i >= end)
        return -1;
      switch (data[i]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        break;
      case 'u':
        if (end - i < 5 || hex4(data + i + 1) < 0)
          return -1;
        i += 4;
        break;
      default:
        return -1;
      }
    }
  }
  return -1;
}

/// The end of the number at `i` in JSON's grammar, or -1.
qsizetype numberEnd(const char* data, qsizetype i, qsizetype end)
{
  if (i < end && data[i] == '-')
    ++i;
  if (i >= end || !isDigit(data[i]))
    return -1;
  if (data[i] == '0') {
    ++i;
  } else {
    while (i < end && isDigit(data[i]))
      ++i;
  }
  if (i < end && data[i] == '.') {
    if (++i >= end || !isDigit(data[i]))
      return -1;
    while (i < end && isDigit(data[i]))
      ++i;
  }
  if (i < end && (data[i] == 'e' || data[i] == 'E')) {
    ++i;
    if (i < end && (data[i] == '+' || data[i] == '-'))
      ++i;
    if (i >= end || !isDigit(data[i]))
      return -1;
    while (i < end && isDigit(data[i]))
      ++i;
  }
  return i;
}

qsizetype literalEnd(const char* data, qsizetype i, qsizetype end, QByteArrayView word)
{
  if (end - i < word.size() || QByteArrayView(data + i, word.size()) != word)
    return -1;
  return i + word.size();
}

/// Just past the closing quote of the text whose opening quote is at `i`, found without
/// reading it (a backslash escapes the byte after it), or -1.
qsizetype skipText(const char* data, qsizetype i, qsizetype end)
{
  for (i = i + 1; i < end;) {
    i = nextStop<Stop::TextEnd>(data, i, end);
    if (i >= end)
      return -1;
    if (data[i] == '"')
      return i + 1;
    i += data[i] == '\\' ? 2 : 1; // an escape's byte, or a control character passed over
  }
  return -1;
}

/// The end of the object or array at `i`: brackets matched, texts skipped as texts. Only its
/// extent is wanted (its content is never read), so neither the texts nor the scalars inside
/// are checked.
qsizetype nestedEnd(const char* data, qsizetype i, qsizetype end)
{
  QVarLengthArray<char, kMaxDepth> closers;
  while (i < end) {
    i = nextStop<Stop::Structural>(data, i, end);
    if (i >= end)
      return -1;
    const char c = data[i];
    if (c == '"') {
      i = skipText(data, i, end);
      if (i < 0)
        return -1;
      continue;
    }
    if (c == '{' || c == '[') {
      if (closers.size() >= kMaxDepth)
        return -1;
      closers.append(c == '{' ? '}' : ']');
    } else if (c == '}' || c == ']') {
      if (closers.isEmpty() || closers.back() != c)
        return -1;
      closers.removeLast();
      if (closers.isEmpty())
        return i + 1;
    }
    ++i;
  }
  return -1;
}

/// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
/// U+10FFFF).
bool isUtf8(QByteArrayView bytes)
{
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  const auto continues = [&](qsizetype at, unsigned char low = 0x80, unsigned char high = 0xbf) {
    return at < n && p[at] >= low && p[at] <= high;
  };
  for (qsizetype i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
    } else if (c >= 0xc2 && c <= 0xdf) {
      if (!continues(i + 1))
        return false;
      i += 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      const unsigned char low = c == 0xe0 ? 0xa0 : 0x80;
      const unsigned char high = c == 0xed ? 0x9f : 0xbf;
      if (!continues(i + 1, low, high) || !continues(i + 2))
        return false;
      i += 3;
    } else if (c >= 0xf0 && c <= 0xf4) {
      const unsigned char low = c == 0xf0 ? 0x90 : 0x80;
      const unsigned char high = c == 0xf4 ? 0x8f : 0xbf;
      if (!continues(i + 1, low, high) || !continues(i + 2) || !continues(i + 3))
        return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

/// Appends the UTF-8 `bytes` to `out`; false when they are not well-formed.
bool appendUtf8(QString& out, QByteArrayView bytes)
{
  if (bytes.isEmpty())
    return true;
  if (!isUtf8(bytes))
    return false;
  out += QString::fromUtf8(bytes);
  return true;
}

} // namespace

namespace detail {

qsizetype skipSpace(const char* data, qsizetype i, qsizetype end)
{
  while (i < end && isSpace(data[i]))
    ++i;
  return i;
}

qsizetype scanValue(const char* data, qsizetype i, qsizetype end, ByteValue& out)
{
  if (i >= end)
    return -1;
  qsizetype to = -1;
  using Kind = ByteValue::Kind;
  switch (data[i]) {
  case '"':
    out.kind = Kind::Text;
    to = textEnd(data, i, end, out.plain);
    break;
  case '{':
    out.kind = Kind::Object;
    to = nestedEnd(data, i, end);
    break;
  case '[':
    out.kind = Kind::Array;
    to = nestedEnd(data, i, end);
    break;
  case 't':
    out.kind = Kind::True;
    to = literalEnd(data, i, end, "true");
    break;
  case 'f':
    out.kind = Kind::False;
    to = literalEnd(data, i, end, "false");
    break;
  case 'n':
    out.kind = Kind::Null;
    to = literalEnd(data, i, end, "null");
    break;
  default:
    out.kind = Kind::Number;
    to = numberEnd(data, i, end);
    break;
  }
  if (to < 0)
    return -1;
  out.bytes = QByteArrayView(data + i, to - i);
  return to;
}

} // namespace detail

ByteElements::ByteElements(QByteArrayView text)
    : text_(text)
{
  const qsizetype i = detail::skipSpace(text.data(), 0, text.size());
  if (i < text.size() && text[i] == '[')
    at_ = detail::skipSpace(text.data(), i + 1, text.size());
}

std::optional<QByteArrayView> ByteElements::next()
{
  const char* data = text_.data();
  const qsizetype end = text_.size();
  if (at_ >= 0 && at_ < end && data[at_] == ']')
    closed_ = !afterComma_ && detail::skipSpace(data, at_ + 1, end) == end;
  if (at_ < 0 || at_ >= end || data[at_] == ']') {
    at_ = -1;
    return std::nullopt;
  }
  ByteValue value;
  const qsizetype to = detail::scanValue(data, at_, end, value);
  if (to < 0) {
    at_ = -1;
    return std::nullopt;
  }
  qsizetype i = detail::skipSpace(data, to, end);
  afterComma_ = i < end && data[i] == ',';
  if (afterComma_) {
    at_ = detail::skipSpace(data, i + 1, end);
  } else if (i < end && data[i] == ']') {
    at_ = i;
  } else {
    at_ = -1;
    return std::nullopt;
  }
  return value.bytes;
}

std::optional<QString> textOf(const ByteValue& value)
{
  if (value.kind != ByteValue::Kind::Text || value.bytes.size() < 2)
    return std::nullopt;
  const QByteArrayView inner = value.bytes.sliced(1, value.bytes.size() - 2);
  if (value.plain)
    return QString::fromLatin1(inner);
  QString out;
  out.reserve(inner.size());
  const char* data = inner.data();
  const qsizetype n = inner.size();
  qsizetype run = 0; // where the bytes not yet appended start
  for (qsizetype i = 0; i < n;) {
    if (data[i] != '\\') {
      ++i;
      continue;
    }
    if (!appendUtf8(out, QByteArrayView(data + run, i - run)))
      return std::nullopt;
    if (i + 1 >= n)
      return std::nullopt;
    const char e = data[i + 1];
    i += 2;
    switch (e) {
    case '"':
    case '\\':
    case '/':
      out += QChar(QLatin1Char(e));
      break;
    case 'b':
      out += QChar(u'\b');
      break;
    case 'f':
      out += QChar(u'\f');
      break;
    case 'n':
      out += QChar(u'\n');
      break;
    case 'r':
      out += QChar(u'\r');
      break;
    case 't':
      out += QChar(u'\t');
      break;
    case 'u': {
      const int unit = n - i >= 4 ? hex4(data + i) : -1;
      if (unit < 0)
        return std::nullopt;
      i += 4;
      if (unit >= 0xdc00 && unit <= 0xdfff)
        return std::nullopt; // a low surrogate first
      if (unit >= 0xd800 && unit <= 0xdbff) {
        // Only a pair written as two escapes is decoded here.
        const int low =
            n - i >= 6 && data[i] == '\\' && data[i + 1] == 'u' ? hex4(data + i + 2) : -1;
        if (low < 0xdc00 || low > 0xdfff)
          return std::nullopt;
        i += 6;
        out += QChar(char16_t(unit));
        out += QChar(char16_t(low));
      } else {
        out += QChar(char16_t(unit));
      }
      break;
    }
    default:
      return std::nullopt;
    }
    run = i;
  }
  if (!appendUtf8(out, QByteArrayView(data + run, n - run)))
    return std::nullopt;
  return out;
}

std::optional<qint64> plainIntegerOf(const ByteValue& value)
{
  if (value.kind != ByteValue::Kind::Number)
    return std::nullopt;
  const char* p = value.bytes.data();
  qsizetype n = value.bytes.size();
  const bool negative = n > 0 && p[0] == '-';
  if (negative) {
    ++p;
    --n;
  }
  // At most 15 digits: exact whether the parser keeps the number as an integer or a double.
  // "-0" is left to the general reader.
  if (n < 1 || n > 15 || (negative && p[0] == '0'))
    return std::nullopt;
  qint64 v = 0;
  for (qsizetype k = 0; k < n; ++k) {
    if (!isDigit(p[k]))
      return std::nullopt;
    v = v * 10 + (p[k] - '0');
  }
  return negative ? -v : v;
}

bool isEmptyArray(const ByteValue& value)
{
  if (value.kind != ByteValue::Kind::Array)
    return false;
  const char* data = value.bytes.data();
  const qsizetype end = value.bytes.size();
  const qsizetype i = detail::skipSpace(data, 1, end);
  return i < end && data[i] == ']';
}

} // namespace quorel::json
