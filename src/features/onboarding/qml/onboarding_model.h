#pragma once

// First-run setup of /setup: the username (the suggested one already filled in), first and
// last name with an optional photo, then the welcome page whose Start opens "/".
//
//   OnboardingModel { id: setup }
//   UsernameField { model: setup.usernameField }
//   KitButton { enabled: setup.canSaveUsername; onClicked: setup.saveUsername() }
//
// Pages move forward only on success; "Back" on the name page is the only way back.

#include "base/screen_model.h"
#include "features/onboarding/qml/username_field_model.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class Language;
class SessionNotifier;
struct Session;

class OnboardingModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Page page READ page NOTIFY changed)
  Q_PROPERTY(quorel::UsernameFieldModel* usernameField READ usernameField CONSTANT)
  Q_PROPERTY(bool canSaveUsername READ canSaveUsername NOTIFY changed)
  Q_PROPERTY(QString first READ first WRITE setFirst NOTIFY changed)
  Q_PROPERTY(QString last READ last WRITE setLast NOTIFY changed)
  Q_PROPERTY(bool canSaveName READ canSaveName NOTIFY changed)
  /// The profile's photo as a full address, or "".
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
  Q_PROPERTY(double userId READ userIdValue NOTIFY changed)
  Q_PROPERTY(QString welcomeTitle READ welcomeTitle NOTIFY changed)
  Q_PROPERTY(bool uploading READ uploading NOTIFY changed)

public:
  enum Page
  {
    UsernamePage,
    NamePage,
    WelcomePage
  };
  Q_ENUM(Page)

  explicit OnboardingModel(QObject* parent = nullptr);
  ~OnboardingModel() override;

  void attach(Scope& scope) override;

  Page page() const;
  UsernameFieldModel* usernameField() { return &usernameField_; }
  bool usernameOk() const { return usernameOk_; }
  bool canSaveUsername() const { return !busy() && usernameOk_; }
  QString first() const { return first_; }
  void setFirst(const QString& first);
  QString last() const { return last_; }
  void setLast(const QString& last);
  bool canSaveName() const { return !busy() && !first_.trimmed().isEmpty(); }
  QString avatarUrl() const;
  QString displayName() const;
  qint64 userId() const;
  double userIdValue() const { return double(userId()); }
  QString welcomeTitle() const;
  bool uploading() const { return uploading_; }

  /// Saves the username (no request when it is the account's own) and moves to the name page.
  Q_INVOKABLE void saveUsername();
  /// Saves first and last name and shows the welcome page.
  Q_INVOKABLE void save();
  /// "Back" on the name page.
  Q_INVOKABLE void backToUsername();
  /// Uploads the picture at `file` (a local file URL) as the profile photo.
  Q_INVOKABLE void setPhoto(const QUrl& file);
  /// Lets the user choose the photo (the window's file picker: the desktop's chooser, or its
  /// own dialog in the window's language), then uploads it.
  Q_INVOKABLE void pickPhoto();
  /// "Start" on the welcome page: the home address.
  Q_INVOKABLE void start();

private:
  void toastFailure(const QString& en, const QString& fa);
  /// The window's session; none without one (or without the scope).
  const Session* session() const;

  /// The photo's upload runs beside the pages' saves.
  static constexpr int kPhotoLane = 1;

  UsernameFieldModel usernameField_;
  bool usernameOk_ = false;
  bool namePage_ = false;
  bool done_ = false;
  bool uploading_ = false;
  QString first_;
  QString last_;
};

} // namespace quorel
