#pragma once

// Rules of the room-editing page that hold without a screen: the form a room's row starts,
// which rows show for which kind of room, the body a save sends and the sentence a refused save
// shows. The ID field's input is the kit's @ID rule (handleEdit, kit/widget_rules.h).
//
//   RoomForm form = roomedit::formOf(row);          // a snapshot of the row
//   const roomedit::Layout shown = roomedit::layoutOf(form);
//   if (const auto problem = roomedit::saveProblem(form, s)) toast(*problem);
//   else co_await repo->updateRoom(id, roomedit::saveBody(form));
//   ...catch (const ApiError& e) { toast(roomedit::saveErrorText(e, s)); }

#include "base/ordered_json.h"

#include <QString>

#include <exception>
#include <optional>

namespace quorel {

class S;

namespace db {
struct Room;
}

namespace roomedit {

/// What the page edits: a snapshot of the room's row, then the user's changes.
struct RoomForm
{
  QString type = {};
  QString name = {};
  QString description = {};
  QString rules = {};
  QString handle = {};
  bool readOnly = false;
  bool comments = false;
  bool isPublic = false;
  /// The room's topic in Explore; none (no row, nothing sent) until the server told it, and
  /// always for a channel.
  std::optional<QString> category = {};

  bool community() const { return type == u"community"; }
  bool channel() const { return type == u"channel"; }
};

/// The form of a room's row: public when its privacy is "public" or it has an ID.
RoomForm formOf(const db::Room& room);

/// Whether the page asks the server for the room's topic (groups and communities).
bool asksCategory(const QString& type);

/// Which rows the page shows.
struct Layout
{
  bool rules = false;
  bool readOnly = false;
  bool comments = false;
  bool topic = false;
  bool publicSwitch = false;
  bool handle = false;

  bool operator==(const Layout&) const = default;
};

Layout layoutOf(const RoomForm& form);

/// Why the form cannot be saved ("Enter a name", "A public room needs an ID"); none when it can.
std::optional<QString> saveProblem(const RoomForm& form, const S& s);

/// The body of PATCH /rooms/<id>: name, description, read_only (not for a community),
/// comments_enabled (channels), category (when known), rules (communities), username (the
/// trimmed ID when public or a community, else "": a private room drops its ID). No privacy.
OrderedJson saveBody(const RoomForm& form);

/// The sentence of a refused save: an ID reserved or taken (409), an ID of the wrong form (400),
/// else "Something went wrong".
QString saveErrorText(const std::exception& error, const S& s);

/// "Something went wrong" in the window's language.
QString somethingWentWrong(const S& s);

} // namespace roomedit

} // namespace quorel
