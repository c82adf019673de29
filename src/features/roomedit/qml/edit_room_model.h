#pragma once

// The room-editing page's state: a snapshot of the room's row taken when the page opens (later
// changes of the row do not reach it), the fields the user changes, and the save.
//
//   EditRoomModel { id: edit; roomId: page.roomId; onSaved: Nav.pop(page) }
//   KitTextField { text: edit.name; onTextEdited: edit.name = text }
//   KitTextField { onTextEdited: { const t = edit.editHandle(text); if (t !== text) { text = t;
//                  cursorPosition = t.length } } }
//   KitButton { enabled: !edit.busy; onClicked: edit.save() }
//
// A group or community asks the server for its topic in Explore when the page opens (a failure
// shows the row as without a topic); other rooms have no topic row. Saving sends the whole
// form (PATCH /rooms/<id>, then the row is read again); the outcome is a toast, and `saved`
// tells the page to close. A second save waits until the first is over (`busy`).

#include "base/screen_model.h"
#include "features/roomedit/room_edit_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

template <typename T> class Watched;
namespace db {
struct Room;
}

class EditRoomModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The room's id (a JavaScript number in QML).
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  /// The snapshot of the row is there.
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(QString type READ type NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
  Q_PROPERTY(QString rules READ rules WRITE setRules NOTIFY changed)
  Q_PROPERTY(QString handle READ handle NOTIFY changed)
  Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY changed)
  Q_PROPERTY(bool comments READ comments WRITE setComments NOTIFY changed)
  Q_PROPERTY(bool isPublic READ isPublic WRITE setPublic NOTIFY changed)
  /// The topic key in Explore; "" for none (also while the row is hidden).
  Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
  /// The topic row's subtitle.
  Q_PROPERTY(QString topicText READ topicText NOTIFY changed)
  // Which rows show.
  Q_PROPERTY(bool showRules READ showRules NOTIFY changed)
  Q_PROPERTY(bool showReadOnly READ showReadOnly NOTIFY changed)
  Q_PROPERTY(bool showComments READ showComments NOTIFY changed)
  Q_PROPERTY(bool showTopic READ showTopic NOTIFY changed)
  Q_PROPERTY(bool showPublic READ showPublic NOTIFY changed)
  Q_PROPERTY(bool showHandle READ showHandle NOTIFY changed)

public:
  explicit EditRoomModel(QObject* parent = nullptr);
  ~EditRoomModel() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId) { setRoomId(qint64(roomId)); }
  void setRoomId(qint64 roomId);
  bool ready() const { return ready_; }
  QString type() const { return form_.type; }
  QString name() const { return form_.name; }
  void setName(const QString& name);
  QString description() const { return form_.description; }
  void setDescription(const QString& description);
  QString rules() const { return form_.rules; }
  void setRules(const QString& rules);
  QString handle() const { return form_.handle; }
  bool readOnly() const { return form_.readOnly; }
  void setReadOnly(bool readOnly);
  bool comments() const { return form_.comments; }
  void setComments(bool comments);
  bool isPublic() const { return form_.isPublic; }
  /// Off hides the ID field; its text stays.
  void setPublic(bool isPublic);
  QString category() const { return form_.category.value_or(QString()); }
  /// Only while the topic row shows.
  void setCategory(const QString& category);
  QString topicText() const;

  bool showRules() const { return ready_ && roomedit::layoutOf(form_).rules; }
  bool showReadOnly() const { return ready_ && roomedit::layoutOf(form_).readOnly; }
  bool showComments() const { return ready_ && roomedit::layoutOf(form_).comments; }
  bool showTopic() const { return ready_ && roomedit::layoutOf(form_).topic; }
  bool showPublic() const { return ready_ && roomedit::layoutOf(form_).publicSwitch; }
  bool showHandle() const { return ready_ && roomedit::layoutOf(form_).handle; }

  const roomedit::RoomForm& form() const { return form_; }

  /// Takes the ID field's new text; gives back the text to show (the kit's handleEdit).
  Q_INVOKABLE QString editHandle(const QString& typed);
  Q_INVOKABLE void save();

signals:
  /// The room took the changes: the page closes.
  void saved();

private:
  void start();
  void takeSnapshot(const db::Room& room);
  void loadCategory();
  void toast(const QString& text);

  /// The topic request runs beside a save.
  static constexpr int kCategoryLane = 1;

  qint64 roomId_ = 0;
  bool ready_ = false;
  roomedit::RoomForm form_;
  std::shared_ptr<Watched<std::optional<db::Room>>> row_;
  QMetaObject::Connection rowConnection_;
};

} // namespace quorel
