#pragma once

// The profile page: the account's names, email and "About me", its personal details (birth
// date, gender) and its photo.
//
//   ProfilePageModel { id: profile; onClosed: Nav.pop(page) }
//   KitTextField { text: profile.first; onTextEdited: profile.first = text }
//   HeaderAction { enabled: profile.canSave; onClicked: profile.save() }
//
// The fields start from the profile as it was when the page attached, and keep what is typed
// while the session changes; the photo, the name line and the contact rows follow the session.
// Save sends PATCH /me (first_name, last_name, email, bio, trimmed) when they differ from the
// session's profile then, and PUT /me/personal with the whole edited record when it differs
// from the one loaded or last saved; a PATCH that went through stays saved when the PUT fails.
// The personal details are read once as the page attaches; until they come (or when they do
// not) their rows are off and count as unchanged. The page closes when the account signs out.
//
// The photo: editPhoto() asks the window's picker for one picture, then `pendingPhoto` (a
// preview) waits for confirmPhoto() or cancelPhoto(); removePhoto() removes it at once. A
// dismissed pick, an unreadable or undecodable picture and a refused upload or removal change
// nothing and say nothing: the old photo stays.

#include "base/screen_model.h"
#include "chat/upload.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

struct Profile;

class ProfilePageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString first READ first WRITE setFirst NOTIFY changed)
  Q_PROPERTY(QString last READ last WRITE setLast NOTIFY changed)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(QString bio READ bio WRITE setBio NOTIFY changed)
  /// The session's profile now: the name, the photo's address (absolute, "" without one), the
  /// line under the name and the titles of the @ID and mobile rows.
  Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(bool hasPhoto READ hasPhoto NOTIFY changed)
  Q_PROPERTY(QString contactLine READ contactLine NOTIFY changed)
  Q_PROPERTY(QString usernameTitle READ usernameTitle NOTIFY changed)
  Q_PROPERTY(QString phoneTitle READ phoneTitle NOTIFY changed)
  /// The personal details came: their rows can be used.
  Q_PROPERTY(bool personalLoaded READ personalLoaded NOTIFY changed)
  Q_PROPERTY(QString birthDate READ birthDate NOTIFY changed)
  Q_PROPERTY(QString gender READ gender NOTIFY changed)
  /// Something differs from what is stored and no save runs.
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  /// The photo menu's entries: "edit", and "remove" when there is a photo.
  Q_PROPERTY(QStringList photoMenu READ photoMenu NOTIFY changed)
  /// The picked picture as a data address while it waits to be confirmed; "" otherwise.
  Q_PROPERTY(QString pendingPhoto READ pendingPhoto NOTIFY changed)

public:
  /// The longest preview of a picked picture, in pixels.
  static constexpr int kPreviewWidth = 360;

  explicit ProfilePageModel(QObject* parent = nullptr);
  ~ProfilePageModel() override;

  void attach(Scope& scope) override;

  QString first() const { return first_; }
  QString last() const { return last_; }
  QString email() const { return email_; }
  QString bio() const { return bio_; }
  void setFirst(const QString& v) { setText(first_, v); }
  void setLast(const QString& v) { setText(last_, v); }
  void setEmail(const QString& v) { setText(email_, v); }
  void setBio(const QString& v) { setText(bio_, v); }

  QString displayName() const;
  QString avatarUrl() const;
  bool hasPhoto() const;
  QString contactLine() const;
  QString usernameTitle() const;
  QString phoneTitle() const;

  bool personalLoaded() const { return edited_.has_value(); }
  QString birthDate() const { return personalText(QStringLiteral("birth_date")); }
  QString gender() const { return personalText(QStringLiteral("gender")); }
  /// The personal details as edited; none until they came.
  std::optional<QJsonObject> personal() const { return edited_; }

  /// The four values differ from the session's profile now.
  bool profileChanged() const;
  /// The edited personal details differ from those loaded or last saved.
  bool personalChanged() const { return edited_ != saved_; }
  bool canSave() const { return !saving() && (profileChanged() || personalChanged()); }
  bool saving() const { return busy(); }
  QStringList photoMenu() const;
  QString pendingPhoto() const { return pendingPreview_; }

  /// Reads the personal details (done once as the page attaches).
  Q_INVOKABLE void loadPersonal();
  /// Sets one member of the personal details (the rows' change); nothing before they came.
  Q_INVOKABLE void setPersonalText(const QString& key, const QString& value);
  Q_INVOKABLE void save();
  /// Enter in a one-line field: saves only when Save could be pressed.
  Q_INVOKABLE void submit();

  Q_INVOKABLE void editPhoto();
  Q_INVOKABLE void confirmPhoto();
  Q_INVOKABLE void cancelPhoto();
  Q_INVOKABLE void removePhoto();

signals:
  /// The account signed out: the page has nothing to show.
  void closed();
  /// A picked picture waits in `pendingPhoto` to be confirmed.
  void photoPicked();

private:
  void setText(QString& field, const QString& value);
  QString personalText(const QString& key) const;
  std::optional<Profile> current() const;
  void toast(const QString& en, const QString& fa);
  void showPreview(Upload picture, QByteArray encoded);
  void sendPhoto(std::optional<Upload> picture);
  void sessionChanged();

  static constexpr int kPersonalLane = 1;
  static constexpr int kPhotoLane = 2;

  bool seeded_ = false;
  QString first_;
  QString last_;
  QString email_;
  QString bio_;
  std::optional<QJsonObject> edited_;
  std::optional<QJsonObject> saved_;
  std::optional<Upload> pending_;
  QString pendingPreview_;
};

} // namespace quorel
