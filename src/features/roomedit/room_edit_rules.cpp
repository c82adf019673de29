/*
 * Turns a room's row into a form and the form into a request body, with the page layout, the check
 * before saving and the error texts in between. The functions keep no state and take all they need
 * as arguments. The layout, the check and the body share one condition: a community is handled as
 * public whatever isPublic says.
 */
#include "features/roomedit/room_edit_rules.h"

#include "l10n/s.h"
#include "net/api_error.h"
#include "store/records.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel::roomedit {

// A room that has an ID counts as public even if its privacy says otherwise: privacy "private"
// with the username "tea" gives isPublic true. The topic is not taken from the row, so it starts
// unknown.
RoomForm formOf(const db::Room& room)
{
  return {.type = room.type,
          .name = room.name,
          .description = room.description,
          .rules = room.rules,
          .handle = room.username,
          .readOnly = room.readOnly,
          .comments = room.commentsEnabled,
          .isPublic = room.privacy == u"public" || !room.username.isEmpty(),
          .category = std::nullopt};
}

bool asksCategory(const QString& type)
{
  return type == u"group" || type == u"community";
}

// A private group shows the read-only and public switches but no ID field; turning public on adds
// the field. A community has no public switch and always shows its ID and rules. The topic row
// depends on category having a value, not on the type.
Layout layoutOf(const RoomForm& form)
{
  const bool community = form.community();
  return {.rules = community,
          .readOnly = !community,
          .comments = form.channel(),
          .topic = form.category.has_value(),
          .publicSwitch = !community,
          .handle = form.isPublic || community};
}

// Only the first problem is reported, the name before the ID. Both are trimmed first, so a name of
// spaces counts as empty. The ID is required in the same cases in which saveBody() sends it.
std::optional<QString> saveProblem(const RoomForm& form, const S& s)
{
  if (form.name.trimmed().isEmpty())
    return s.t(u"Enter a name"_s, u"نام را وارد کنید"_s);
  if ((form.isPublic || form.community()) && form.handle.trimmed().isEmpty())
    return s.t(u"A public room needs an ID"_s, u"گروه یا کانال عمومی شناسه لازم دارد"_s);
  return std::nullopt;
}

OrderedJson saveBody(const RoomForm& form)
{
  OrderedJson body = OrderedJson::object()
                         .insert("name", form.name.trimmed())
                         .insert("description", form.description.trimmed());
  if (!form.community())
    body.insert("read_only", form.readOnly);
  if (form.channel())
    body.insert("comments_enabled", form.comments);
  // An unknown topic leaves the key out, while a known but empty one is sent as "".
  if (form.category)
    body.insert("category", *form.category);
  if (form.community())
    body.insert("rules", form.rules.trimmed());
  // The condition covers both tests: public or community sends the ID, anything else sends "". The
  // key itself is always present.
  body.insert("username", form.isPublic || form.community() ? form.handle.trimmed() : QString());
  return body;
}

QString saveErrorText(const std::exception& error, const S& s)
{
  // Errors of another type give null here and end in the general sentence.
  const auto* api = dynamic_cast<const ApiError*>(&error);
  if (api && api->kind() == ApiError::Kind::BadResponse) {
    if (api->status() == 409) {
      // If "error" is not an object or carries another code, the 409 is reported as a taken ID.
      const QJsonValue inner = api->body().toObject().value(u"error");
      if (inner.isObject() && inner.toObject().value(u"code") == u"reserved"_s)
        return s.t(
            u"This ID is reserved"_s,
            u"این نام رزرو شده است و نمی‌شود آن را برداشت"_s);
      return s.t(u"This ID is taken"_s, u"قبلاً گرفته شده است"_s);
    }
    if (api->status() == 400)
      return s.t(u"5–32 letters, digits or _, starting with a letter"_s,
                 u"۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف"_s);
  }
  return somethingWentWrong(s);
}

QString somethingWentWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

} // namespace quorel::roomedit
