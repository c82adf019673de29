#pragma once

// The room-creation page's state: a new group, channel or community with its name,
// description, picture, public ID (checked as it is typed, see UsernameFieldModel), a
// community's topic and rules, and first members; `create()` makes it and opens it.
//
//   CreateRoomModel { id: room; type: "channel" }
//   KitTextField { maximumLength: 64; onTextEdited: room.name = text }
//   KitTextField { onTextEdited: { const t = room.handle.edit(text); if (t !== text) { text = t;
//   cursorPosition = t.length } } } HeaderAction { busy: room.creating; onPressed: room.create() }
//   // shown enabled while room.valid
//
// Creating: POST /rooms (members in the order chosen; a community's ID, topic and rules in the
// body), then for a public group or channel PATCH of its ID (a refusal says so, the room stays
// without it), then the picture (failures ignored), the people not added in a dialog, and the
// new room opens with the navigator cleared to its first page. A failure of the creation says
// why in a toast and keeps the page filled in.

#include "base/screen_model.h"
#include "chat/upload.h"
#include "features/onboarding/qml/username_field_model.h"

#include <QList>
#include <QPair>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class ChatRepository;

class CreateRoomModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "group", "channel" or "community", fixed when the page opens.
  Q_PROPERTY(QString type READ type WRITE setType NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
  Q_PROPERTY(QString rules READ rules WRITE setRules NOTIFY changed)
  /// The community's explore topic; "" for none.
  Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
  /// Found by its ID; always true for a community.
  Q_PROPERTY(bool isPublic READ isPublic WRITE setPublic NOTIFY changed)
  Q_PROPERTY(quorel::UsernameFieldModel* handle READ handle CONSTANT)
  /// [{userId, name}] in the order chosen.
  Q_PROPERTY(QVariantList members READ members WRITE setMembers NOTIFY changed)
  /// The members' names joined by "، "; "" for none.
  Q_PROPERTY(QString membersText READ membersText NOTIFY changed)
  Q_PROPERTY(bool valid READ valid NOTIFY changed)
  Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY changed)
  /// A creation is running ("Create" shows its spinner and takes no press).
  Q_PROPERTY(bool creating READ creating NOTIFY changed)

public:
  explicit CreateRoomModel(QObject* parent = nullptr);
  ~CreateRoomModel() override;

  void attach(Scope& scope) override;

  QString type() const { return type_; }
  void setType(const QString& type);
  QString name() const { return name_; }
  /// At most 64 characters are kept.
  void setName(const QString& name);
  QString description() const { return description_; }
  void setDescription(const QString& description);
  QString rules() const { return rules_; }
  void setRules(const QString& rules);
  QString category() const { return category_; }
  void setCategory(const QString& category);
  bool isPublic() const { return community() || public_.value_or(false); }
  /// Made public with an ID typed: the ID is checked again.
  void setPublic(bool isPublic);
  UsernameFieldModel* handle() const { return handle_; }
  QVariantList members() const;
  /// Replaces the whole choice.
  void setMembers(const QVariantList& members);
  QString membersText() const;
  bool valid() const;
  bool hasPhoto() const { return photo_.has_value(); }
  bool creating() const { return creating_; }
  bool community() const { return type_ == u"community"; }
  bool channel() const { return type_ == u"channel"; }

  /// The room's picture.
  Q_INVOKABLE void pickPhoto();
  void setPhoto(std::optional<Upload> photo);
  Q_INVOKABLE void create();

private:
  static QCoro::Task<> createFlow(QPointer<CreateRoomModel> self);
  /// POST /rooms; the new id, or none after a failure (said in a toast).
  static QCoro::Task<std::optional<qint64>> post(QPointer<CreateRoomModel> self,
                                                 QPointer<ChatRepository> repo);
  void toast(const QString& en, const QString& fa);
  QCoro::Task<> choosePhoto();

  QString type_ = QStringLiteral("group");
  QString name_;
  QString description_;
  QString rules_;
  QString category_;
  std::optional<bool> public_;
  UsernameFieldModel* handle_;
  QList<QPair<qint64, QString>> members_;
  std::optional<Upload> photo_;
  /// The people the new room could not take.
  QStringList notAdded_;
  bool creating_ = false;
};

} // namespace quorel
