#include "core/log.h"

#include <QRegularExpression>

#include <vector>

namespace quorel {

Q_LOGGING_CATEGORY(lcQuorel, "quorel")

namespace {

struct Rule
{
  QRegularExpression pattern;
  QString replacement;
};

const std::vector<Rule>& rules()
{
  static const std::vector<Rule> all = [] {
    // A field name that holds a secret: the listed names, or a compound ending in one of the
    // longer ones (new_password, X-Api-Key). `code` and `otp` only alone: status_code is not.
    const QString secretName = QStringLiteral(
        R"((?<![\w-])(?:(?:[A-Za-z0-9]+[_-])*(?:access_token|refresh_token|token|password|passcode|secret|key)|code|otp)(?![\w-]))");
    const auto options = QRegularExpression::CaseInsensitiveOption;
    std::vector<Rule> list;
    // JSON member with a string value: "password":"hunter2" -> "password":"***".
    list.push_back(
        {QRegularExpression(QStringLiteral(R"(("%1"\s*:\s*")(?:[^"\\]|\\.)*("))").arg(secretName),
                            options),
         QStringLiteral(R"(\1***\2)")});
    // The same inside escaped JSON: {\"password\":\"hunter2\"}.
    list.push_back(
        {QRegularExpression(
             QStringLiteral(R"((\\"%1\\"\s*:\s*\\")(?:[^"\\]|\\[^"])*(\\"))").arg(secretName),
             options),
         QStringLiteral(R"(\1***\2)")});
    // JSON member with another scalar: "code": 123456 -> "code": ***.
    list.push_back({QRegularExpression(
                        QStringLiteral(R"(((?:\\)?"%1(?:\\)?"\s*:\s*)[^\s",}\]{\[\\][^\s,}\]]*)")
                            .arg(secretName),
                        options),
                    QStringLiteral(R"(\1***)")});
    // Bearer credentials, in a header or anywhere else.
    list.push_back(
        {QRegularExpression(QStringLiteral(R"(\b(Bearer\s+)[A-Za-z0-9\-._~+/]+=*)"), options),
         QStringLiteral(R"(\1***)")});
    // Any other Authorization header value: "Authorization: Basic abc" -> "... Basic ***".
    list.push_back(
        {QRegularExpression(
             QStringLiteral(R"(\b(Authorization"?\s*:\s*"?)(?!Bearer\b)([A-Za-z]+\s+)?[^\s,;"']+)"),
             options),
         QStringLiteral(R"(\1\2***)")});
    // name=value, name: value, with the value quoted or not.
    list.push_back(
        {QRegularExpression(
             QStringLiteral(R"((%1\s*[:=]\s*)(?:"[^"]*"|'[^']*'|[^\s&#,;"'<>(){}\[\]]+))")
                 .arg(secretName),
             options),
         QStringLiteral(R"(\1***)")});
    return list;
  }();
  return all;
}

} // namespace

QString redactSecrets(QString text)
{
  for (const Rule& rule : rules())
    text.replace(rule.pattern, rule.replacement);
  return text;
}

void logFailure(QStringView areaPrefix, const QString& error)
{
  static const QRegularExpression breaks(
      QStringLiteral(R"(\s*[\x00-\x1f\x7f\x{2028}\x{2029}]+\s*)"));
  QString line = areaPrefix.toString() + error;
  line.replace(breaks, QStringLiteral(" "));
  qCWarning(lcQuorel).noquote() << redactSecrets(line.trimmed());
}

} // namespace quorel
