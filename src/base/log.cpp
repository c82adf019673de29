#include "base/log.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

Q_LOGGING_CATEGORY(lcQuorel, "quorel")

namespace {

const QString kMask = QStringLiteral("***");
constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// ---- which names hold secrets ----

/// Splits a field name into lower-case words at '_', '-', '.' and camel-case humps:
/// "X-Api-Key" -> x api key, "refreshToken" -> refresh token.
QStringList wordsOf(QStringView name)
{
  QStringList words;
  QString word;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == u'_' || c == u'-' || c == u'.' || c == u'[' || c == u']') {
      if (!word.isEmpty())
        words.append(std::exchange(word, {}));
      continue;
    }
    if (c.isUpper() && i > 0 && (name[i - 1].isLower() || name[i - 1].isDigit()) && !word.isEmpty())
      words.append(std::exchange(word, {}));
    word += c.toLower();
  }
  if (!word.isEmpty())
    words.append(word);
  return words;
}

/// A value of a field named just "code" that is an error code of the API ("rate_limited")
/// rather than a one-time code: lower-case letters and underscores.
bool looksLikeErrorCode(QStringView value)
{
  static const QRegularExpression pattern(QStringLiteral(R"re(^[a-z][a-z_]*[a-z]$)re"));
  return value.size() >= 3 && pattern.match(value.toString()).hasMatch();
}

/// True when a field called `name` carries a secret: tokens, passwords, pins, one-time codes,
/// tickets, cookies, keys and invite keys, in snake, kebab or camel case. `jsonString` is the
/// field's value when it is a JSON string: there a field called just "code" may be the API's
/// error code, which is no secret.
bool isSecretField(QStringView name, QStringView jsonString = {})
{
  static const QSet<QString> lastWords = {
      u"token"_s,   u"tokens"_s, u"password"_s, u"passwd"_s,      u"passcode"_s, u"secret"_s,
      u"secrets"_s, u"key"_s,    u"keys"_s,     u"ticket"_s,      u"cookie"_s,   u"cookies"_s,
      u"otp"_s,     u"totp"_s,   u"jwt"_s,      u"credentials"_s,
  };
  // Words before "code" that make it a one-time or access code (status_code is not one).
  static const QSet<QString> codeKinds = {
      u"dev"_s,    u"otp"_s,    u"totp"_s,     u"sms"_s,   u"pin"_s,          u"login"_s,
      u"verify"_s, u"auth"_s,   u"confirm"_s,  u"claim"_s, u"verification"_s, u"reset"_s,
      u"access"_s, u"backup"_s, u"recovery"_s, u"time"_s,  u"confirmation"_s, u"secret"_s,
  };
  // Words before "pin" that make it the user's pin (can_pin, is_pin are flags).
  static const QSet<QString> pinKinds = {u"current"_s, u"old"_s,  u"new"_s,
                                         u"lock"_s,    u"chat"_s, u"screen"_s};
  static const QSet<QString> hashOf = {u"password"_s, u"passcode"_s, u"pin"_s};

  const QStringList words = wordsOf(name.left(name.indexOf(u'['))); // codes[] is codes
  if (words.isEmpty())
    return false;
  const QString& last = words.constLast();
  const QString prev = words.size() > 1 ? words[words.size() - 2] : QString();
  if (words.size() == 1 && (last == u"invite" || last == u"pin"))
    return true;
  if (lastWords.contains(last))
    return true;
  if (last == u"code" || last == u"codes") {
    if (words.size() == 1)
      return !looksLikeErrorCode(jsonString);
    return codeKinds.contains(prev);
  }
  if (last == u"pin")
    return pinKinds.contains(prev);
  if (last == u"hash")
    return hashOf.contains(prev);
  return false;
}

// ---- rewriting matches ----

/// What replaces the text from a match's start up to `end` (at or after the match's end).
struct Replacement
{
  QString text;
  qsizetype end;
};

/// Walks the matches of `re` through `text`: `fn(match)` returns a replacement, or nothing to
/// leave the match as it is. The walk goes on after the match, or after the replaced text.
template <typename Fn> QString rewrite(const QString& text, const QRegularExpression& re, Fn fn)
{
  QString out;
  bool replaced = false;
  qsizetype pos = 0;
  qsizetype copied = 0;
  for (;;) {
    const QRegularExpressionMatch m = re.match(text, pos);
    if (!m.hasMatch())
      break;
    pos = std::max(m.capturedEnd(), m.capturedStart() + 1);
    const std::optional<Replacement> r = fn(m);
    if (!r)
      continue;
    out += QStringView(text).mid(copied, m.capturedStart() - copied);
    out += r->text;
    pos = copied = r->end;
    replaced = true;
  }
  if (!replaced)
    return text;
  out += QStringView(text).mid(copied);
  return out;
}

/// The match with capture `group` replaced by `with`.
Replacement replaceGroup(const QRegularExpressionMatch& m, int group, const QString& with = kMask)
{
  const QString whole = m.captured(0);
  const qsizetype at = m.capturedStart(group) - m.capturedStart(0);
  return {whole.left(at) + with + whole.mid(at + m.capturedLength(group)), m.capturedEnd()};
}

// A JSON member name, plain ("name") or inside escaped JSON (\"name\"): groups 1 (the
// escape, if any) and 2 (the name).
QRegularExpression jsonMember(const char* valuePattern)
{
  return QRegularExpression(QStringLiteral(R"re((\\?)"([A-Za-z0-9_.\-]{1,64})\\?"\s*:\s*)re") +
                            QLatin1String(valuePattern));
}

/// "name": "value", and \"name\": \"value\" inside a JSON text held in a JSON string.
QString maskJsonStrings(const QString& text)
{
  static const QRegularExpression plain = jsonMember(R"re("((?:[^"\\]|\\.)*)")re");
  static const QRegularExpression escaped = jsonMember(R"re(\\"((?:[^"\\]|\\[^"])*)\\")re");
  const auto fn = [](const QRegularExpressionMatch& m) -> std::optional<Replacement> {
    if (!isSecretField(m.capturedView(2), m.capturedView(3)))
      return {};
    return replaceGroup(m, 3);
  };
  return rewrite(rewrite(text, plain, fn), escaped, fn);
}

/// "name": 123456 (numbers and other bare values; true, false and null say nothing).
QString maskJsonScalars(const QString& text)
{
  static const QRegularExpression re = jsonMember(R"re(([^\s",}\]{\[\\][^\s,}\]]*))re");
  return rewrite(text, re, [](const QRegularExpressionMatch& m) -> std::optional<Replacement> {
    const QStringView value = m.capturedView(3);
    if (value == u"true" || value == u"false" || value == u"null" ||
        !isSecretField(m.capturedView(2)))
      return {};
    return replaceGroup(m, 3);
  });
}

/// The body of a JSON array from `from` (just after its '[') to its end, every string and
/// number in it masked, appended to `out`; returns where the array ends.
qsizetype maskArrayBody(const QString& text, qsizetype from, bool escapedQuotes, QString& out)
{
  static const QRegularExpression scalar(QStringLiteral(R"re([-+0-9A-Za-z_.]+)re"));
  const auto quoteAt = [&](qsizetype i) {
    return escapedQuotes ? (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'"')
                         : text[i] == u'"';
  };
  int depth = 1;
  qsizetype i = from;
  while (i < text.size() && depth > 0) {
    const QChar c = text[i];
    if (quoteAt(i)) {
      // A string: skip to its end and write it masked.
      const qsizetype open = escapedQuotes ? 2 : 1;
      qsizetype j = i + open;
      while (j < text.size() && !quoteAt(j))
        j += (!escapedQuotes && text[j] == u'\\') ? 2 : 1;
      const QStringView delimiter = QStringView(text).mid(i, open);
      out += delimiter;
      out += kMask;
      out += delimiter;
      i = std::min(j + open, text.size());
      continue;
    }
    if (c == u'[' || c == u'{')
      ++depth;
    else if (c == u']' || c == u'}')
      --depth;
    const QRegularExpressionMatch word =
        c.isLetterOrNumber() || c == u'-'
            ? scalar.match(text, i, QRegularExpression::NormalMatch,
                           QRegularExpression::AnchorAtOffsetMatchOption)
            : QRegularExpressionMatch();
    if (word.hasMatch()) {
      const QStringView value = word.capturedView(0);
      out += (value == u"true" || value == u"false" || value == u"null") ? value.toString() : kMask;
      i = word.capturedEnd();
      continue;
    }
    out += c;
    ++i;
  }
  return i;
}

/// "name": [ ... ]: every string and number inside the array is masked.
QString maskJsonArrays(const QString& text)
{
  static const QRegularExpression re = jsonMember(R"re(\[)re");
  return rewrite(text, re, [&](const QRegularExpressionMatch& m) -> std::optional<Replacement> {
    if (!isSecretField(m.capturedView(2)))
      return {};
    QString masked = m.captured(0);
    const qsizetype end =
        maskArrayBody(text, m.capturedEnd(), !m.capturedView(1).isEmpty(), masked);
    return Replacement{masked, end};
  });
}

/// Fixed patterns whose matched group is masked.
struct Pattern
{
  QRegularExpression re;
  int group;
};

const std::vector<Pattern>& fixedPatterns()
{
  static const std::vector<Pattern> all = {
      // Cookie: a=b; c=d and Set-Cookie: sid=x; Path=/; HttpOnly
      {QRegularExpression(
           QStringLiteral(
               R"re((?<![\w-])(?:set-)?cookie\s*:\s*([^\s;,"']+(?:;\s*[^\s;,"'=]+(?:=[^\s;,"']*)?)*))re"),
           kCaseless),
       1},
      // Bearer credentials, in a header or anywhere else.
      {QRegularExpression(QStringLiteral(R"re(\bBearer\s+([A-Za-z0-9\-._~+/]+=*))re"), kCaseless),
       1},
      // Any other Authorization value: "Authorization: Basic abc" -> "... Basic ***".
      {QRegularExpression(
           QStringLiteral(
               R"re(\bAuthorization"?\s*:\s*"?(?!Bearer\b)(?:[A-Za-z]+\s+)?([^\s,;"']+))re"),
           kCaseless),
       1},
      // Header pairs as Qt's debug output writes them: ("Cookie", "sid=abc").
      {QRegularExpression(
           QStringLiteral(
               R"re("(?:proxy-)?(?:authorization|cookie|set-cookie|x-api-key)"\s*,\s*"((?:[^"\\]|\\.)*)")re"),
           kCaseless),
       1},
      // A JWT anywhere: three base64url parts, the first a JSON header.
      {QRegularExpression(QStringLiteral(R"re((?<![\w-])(eyJ[\w-]{4,}\.[\w-]{4,}\.[\w-]*))re")), 1},
      // Invite links: /invite/<key>, /invites/<key>/join, /+<key>.
      {QRegularExpression(QStringLiteral(R"re(/invites?/([^/\s?#"'&<>]+))re")), 1},
      {QRegularExpression(QStringLiteral(R"re(/\+([\w-]+))re")), 1},
      // A password in a URL: scheme://user:password@host.
      {QRegularExpression(QStringLiteral(R"re(\b[a-z][a-z0-9+.\-]*://[^/\s:@"']*:([^/\s@"']+)@)re"),
                          kCaseless),
       1},
  };
  return all;
}

/// name=value, name: value (query and form fields, headers, log pairs), the value quoted or
/// not; a name may carry an index (codes[]=1, tokens[0]=x). Qt's debug form of a variant
/// map member, ("password", QVariant(QString, "x")), too.
QString maskPairs(const QString& text)
{
  // Only the name and its separator are matched first, so that a pair whose value is not
  // a secret does not swallow the pairs inside it (https://host/?code=1).
  static const QRegularExpression name(
      QStringLiteral(R"re((?<![\w\-\\"])([A-Za-z][\w\-]{0,63}(?:\[\w*\])?)\s*[:=]\s*)re"));
  static const QRegularExpression value(
      QStringLiteral(R"re("[^"]*"|'[^']*'|[^\s&#,;"'<>(){}\[\]]+)re"));
  static const QRegularExpression variant(QStringLiteral(
      R"re("([A-Za-z][\w\-]{0,63})"\s*,\s*QVariant\(\w+,\s*("(?:[^"\\]|\\.)*"|[^)]*)\))re"));
  const auto unquoted = [](QStringView v) {
    const bool quoted = v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'');
    return quoted ? v.mid(1, v.size() - 2) : v;
  };
  // The value masked, its quotes kept.
  const auto masked = [&](QStringView v) {
    return v.size() == unquoted(v).size() ? kMask : v.front() + kMask + v.back();
  };
  const auto pair = [&](const QRegularExpressionMatch& m) -> std::optional<Replacement> {
    const QRegularExpressionMatch v =
        value.match(text, m.capturedEnd(), QRegularExpression::NormalMatch,
                    QRegularExpression::AnchorAtOffsetMatchOption);
    if (!v.hasMatch() || unquoted(v.capturedView()) == kMask || !isSecretField(m.capturedView(1)))
      return {}; // the walk goes on right after the name
    return Replacement{m.captured(0) + masked(v.capturedView()), v.capturedEnd()};
  };
  const QString pairsMasked = rewrite(text, name, pair);
  return rewrite(pairsMasked, variant,
                 [&](const QRegularExpressionMatch& m) -> std::optional<Replacement> {
                   if (unquoted(m.capturedView(2)) == kMask || !isSecretField(m.capturedView(1)))
                     return {};
                   return replaceGroup(m, 2, masked(m.capturedView(2)));
                 });
}

} // namespace

QString redactSecrets(QString text)
{
  text = maskJsonArrays(maskJsonScalars(maskJsonStrings(text)));
  for (const Pattern& p : fixedPatterns())
    text = rewrite(text, p.re, [&](const QRegularExpressionMatch& m) {
      return std::optional<Replacement>(replaceGroup(m, p.group));
    });
  return maskPairs(text);
}

void logFailure(QStringView areaPrefix, const QString& error)
{
  static const QRegularExpression breaks(
      QStringLiteral(R"re(\s*[\x00-\x1f\x7f\x{2028}\x{2029}]+\s*)re"));
  QString line = areaPrefix.toString() + error;
  line.replace(breaks, QStringLiteral(" "));
  qCWarning(lcQuorel).noquote() << redactSecrets(line.trimmed());
}

} // namespace quorel
