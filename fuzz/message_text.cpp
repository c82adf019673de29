// Message text: the inline markup of bodies (full, preview, plain, direction) and bridged text
// with its entity list. An input is a body, or a body, a zero byte and the entity list's JSON.

#include "fuzz_support.h"
#include "net/json_text.h"
#include "text/entity_text.h"
#include "text/message_markup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace quorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const auto [body, entities] = fuzz::cut(fuzz::bytes(data, size), '\0');
  const QString text = QString::fromUtf8(body);
  const QSet<QString> names{QStringLiteral("sara"), QStringLiteral("me")};
  (void)text::formatMessage(text, names, false);
  (void)text::formatMessage(text, names, true);
  (void)text::plainText(text);
  (void)text::directionOf(text);
  int spoiler = 0;
  (void)text::formatInline(text, names, &spoiler);
  if (!entities.isEmpty()) {
    const QJsonDocument document = QJsonDocument::fromJson(entities.toByteArray());
    const QJsonValue meta =
        document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (const auto list = text::entitiesFromMeta(meta))
      (void)text::formatEntities(text, *list, names);
  }
  return 0;
}
