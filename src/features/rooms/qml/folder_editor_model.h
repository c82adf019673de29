#pragma once

// The folder editor's view model: the name, the kinds and the chosen rooms of one user folder,
// a new one or an existing one. The rows are the account's rooms (archived ones included, Saved
// Messages left out) in the order the cache gives them, each with its tick.
//
//   FolderEditorModel { id: editor; folderId: page.folderId }   // "" or unknown: a new folder
//   KitTextField { text: editor.name; onTextEdited: editor.name = text }
//   HeaderAction { enabled: editor.canSave; onPressed: if (editor.save()) Nav.close(page) }
//   ListView { model: editor; delegate: ... onClicked: editor.toggleRoom(roomId) }
//
// Roles: roomId, name, kind, avatarUrl, chosen.

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "features/rooms/folders.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class ChatRepository;
class S;

class FolderEditorModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString folderId READ folderId WRITE setFolderId NOTIFY folderChanged)
  /// Rooms ticked at the start of a new folder (the room menu's "add to a new folder").
  Q_PROPERTY(QVariantList presetRooms READ presetRooms WRITE setPresetRooms NOTIFY folderChanged)
  Q_PROPERTY(bool isNew READ isNew NOTIFY folderChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)
  Q_PROPERTY(QStringList kinds READ kinds NOTIFY kindsChanged)

public:
  /// The longest name, in characters (text::codePoints).
  static constexpr int kMaxName = 24;

  enum Role
  {
    RoomIdRole = Qt::UserRole + 1,
    NameRole,
    KindRole,
    AvatarUrlRole,
    ChosenRole,
  };

  explicit FolderEditorModel(QObject* parent = nullptr);
  ~FolderEditorModel() override;

  void attach(Scope& scope);
  void setRooms(const QList<db::Room>& rooms);

  QString folderId() const { return folderId_; }
  void setFolderId(const QString& id);
  QVariantList presetRooms() const;
  void setPresetRooms(const QVariantList& rooms);
  bool isNew() const { return !existing_; }
  QString name() const { return name_; }
  void setName(const QString& name);
  bool canSave() const { return !name_.trimmed().isEmpty(); }
  QStringList kinds() const { return kinds_; }

  Q_INVOKABLE void toggleKind(const QString& kind);
  Q_INVOKABLE void toggleRoom(qint64 roomId);
  /// Stores the folder (a new one gets the id "f" and the time in milliseconds); false when the
  /// name is blank.
  Q_INVOKABLE bool save();
  /// Deletes the folder; the selection goes back to "all" when it was this one.
  Q_INVOKABLE void remove();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void folderChanged();
  void nameChanged();
  void kindsChanged();

private:
  struct Row
  {
    qint64 id = 0;
    QString name;
    QString kind;
    QString avatar;
    bool operator==(const Row&) const = default;
  };
  void load();
  void rebuild();
  rooms::FoldersNotifier* folders() const;
  rooms::SelectedFolder* selection() const;

  ScopeLink scope_;
  QPointer<ChatRepository> repo_;
  QPointer<rooms::FoldersNotifier> folders_;
  QPointer<rooms::SelectedFolder> selected_;
  std::unique_ptr<rooms::FoldersNotifier> ownFolders_;
  std::unique_ptr<rooms::SelectedFolder> ownSelected_;
  QList<db::Room> rooms_;
  KeyedRows<Row, qint64> rows_;
  QString folderId_;
  QList<qint64> preset_;
  std::optional<rooms::ChatFolder> existing_;
  QString name_;
  QStringList kinds_;
  QList<qint64> chosen_;
  std::unique_ptr<QObject> subscription_;
};

/// The user's folders for the settings page "Chat folders": maps of id and name, in order.
class FoldersListModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QVariantList folders READ folders NOTIFY changed)

public:
  using QObject::QObject;
  void attach(Scope& scope);
  QVariantList folders() const;

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  ScopeLink scope_;
  QPointer<rooms::FoldersNotifier> folders_;
};

} // namespace quorel
