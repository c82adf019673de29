#pragma once

// The view models of the privacy pages: the people of an exception list or of the blocked
// users (PrivacyPeopleModel), the rule pages of calls, adds and stories (PrivacyRuleModel),
// the last-activity page (LastSeenPrivacyModel) and the number and message pages
// (PhonePrivacyModel).
//
//   PrivacyRuleModel { id: vm; rule: "calls" }
//   ListRadio { value: "nobody"; groupValue: vm.mode; onChanged: v => vm.choose(v) }
//   NewChat.pickUsers(page, { exclude: vm.allowIds }).then(chosen => vm.add("allow", chosen))
//
// Each page reads the privacy record when it is attached (with no repository nothing is
// read) and keeps its spinner when that read fails. Every choice shows at once and saves; only
// the newest save's answer is applied, so a late one never undoes a choice. A failed save says
// "Something went wrong" and keeps what the user chose.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/settings/privacy_rules.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class AccountApi;

/// People keyed by user id: `userId`, `name`, `avatarUrl` (absolute) and `username`.
class PrivacyPeopleModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the privacy pages")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role
  {
    UserIdRole = Qt::UserRole + 1,
    NameRole,
    AvatarRole,
    UsernameRole
  };

  explicit PrivacyPeopleModel(QObject* parent = nullptr);
  ~PrivacyPeopleModel() override;

  int count() const { return int(rows_.size()); }
  const QList<settings::PrivacyPerson>& people() const { return rows_.rows(); }
  void setPeople(const QList<settings::PrivacyPerson>& people);

signals:
  void countChanged();

private:
  KeyedRows<settings::PrivacyPerson, qint64> rows_;
};

/// What the privacy pages share: the record's read, the people's avatars and the failure toast.
class PrivacyPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  /// The page's state came from the server: the spinner gives way to the page.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

public:
  using ScreenModel::ScreenModel;

  void attach(Scope& scope) override;
  bool loaded() const { return loaded_; }

protected:
  /// The saves' lane: a newer save drops an older one's answer.
  static constexpr int kSaveLane = 1;

  /// Takes the record: the first read's and each newest save's.
  virtual void apply(const QJsonObject&) {}
  /// The account's API while a repository exists; null otherwise.
  AccountApi* account() const;
  /// `people` with their avatars made absolute with the server address.
  QList<settings::PrivacyPerson> shownPeople(QList<settings::PrivacyPerson> people) const;
  /// Saves through `job` (a Task<QJsonObject>), applying the answer when `applyAnswer`.
  template <class Job> void save(Job job, bool applyAnswer);
  void toastFailure();

  bool loaded_ = false;
};

/// The page of one rule with exceptions: who may call, add or see the stories of the user.
class PrivacyRuleModel : public quorel::PrivacyPageModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "calls", "adds" or "stories"; set before the page is attached.
  Q_PROPERTY(QString rule READ rule WRITE setRule NOTIFY changed)
  /// "everyone", "contacts" or "nobody" (as the server gave it); "" until loaded.
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString question READ question NOTIFY changed)
  Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
  /// "Always allowed" shows unless the mode is everyone; "Never allowed" unless it is nobody.
  Q_PROPERTY(bool allowShown READ allowShown NOTIFY changed)
  Q_PROPERTY(bool denyShown READ denyShown NOTIFY changed)
  Q_PROPERTY(quorel::PrivacyPeopleModel* allowed READ allowed CONSTANT)
  Q_PROPERTY(quorel::PrivacyPeopleModel* denied READ denied CONSTANT)
  Q_PROPERTY(QVariantList allowIds READ allowIds NOTIFY changed)
  Q_PROPERTY(QVariantList denyIds READ denyIds NOTIFY changed)

public:
  explicit PrivacyRuleModel(QObject* parent = nullptr);
  ~PrivacyRuleModel() override;

  void attach(Scope& scope) override;

  QString rule() const { return rule_; }
  void setRule(const QString& rule);
  QString mode() const { return mode_; }
  QString title() const;
  QString question() const;
  QString explanation() const;
  bool allowShown() const { return loaded_ && mode_ != u"everyone"; }
  bool denyShown() const { return loaded_ && mode_ != u"nobody"; }
  PrivacyPeopleModel* allowed() { return &allowed_; }
  PrivacyPeopleModel* denied() { return &denied_; }
  QVariantList allowIds() const;
  QVariantList denyIds() const;

  /// Shows `mode` and saves it; the mode already shown does nothing.
  Q_INVOKABLE void choose(const QString& mode);
  /// Takes the person off `list` ("allow" or "deny") and saves.
  Q_INVOKABLE void remove(const QString& list, double userId);
  /// The picker's choice ([{userId, name}]) joins `list` and leaves the other one; saves.
  /// Nothing for an empty choice; a person already in `list` stays once.
  Q_INVOKABLE void add(const QString& list, const QVariant& chosen);

protected:
  void apply(const QJsonObject& record) override;

private:
  void saveRule();
  std::optional<settings::PrivacyWhat> what() const { return settings::privacyWhatOf(rule_); }

  QString rule_;
  QString mode_;
  PrivacyPeopleModel allowed_;
  PrivacyPeopleModel denied_;
};

/// Who sees the last activity: "Everyone" with the people it is hidden from, or any other mode
/// with the people it is shown to. Both lists go with every save.
class LastSeenPrivacyModel : public quorel::PrivacyPageModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "everyone" until loaded; a "contacts" from the server selects neither radio.
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  /// The list shown is "Hide from" (mode everyone), else "Show to".
  Q_PROPERTY(bool hideFromShown READ hideFromShown NOTIFY changed)
  Q_PROPERTY(quorel::PrivacyPeopleModel* people READ people CONSTANT)
  Q_PROPERTY(QVariantList shownIds READ shownIds NOTIFY changed)

public:
  explicit LastSeenPrivacyModel(QObject* parent = nullptr);
  ~LastSeenPrivacyModel() override;

  void attach(Scope& scope) override;

  QString mode() const { return mode_; }
  bool hideFromShown() const { return mode_ == u"everyone"; }
  PrivacyPeopleModel* people() { return &people_; }
  QVariantList shownIds() const;
  const QList<settings::PrivacyPerson>& hideFrom() const { return hideFrom_; }
  const QList<settings::PrivacyPerson>& showTo() const { return showTo_; }

  Q_INVOKABLE void choose(const QString& mode);
  /// Takes the person off the list shown and saves.
  Q_INVOKABLE void remove(double userId);
  /// The picker's choice ([{userId, name}]) joins the list shown (the other is left as it is).
  Q_INVOKABLE void add(const QVariant& chosen);

protected:
  void apply(const QJsonObject& record) override;

private:
  QList<settings::PrivacyPerson>& shownList() { return hideFromShown() ? hideFrom_ : showTo_; }
  void redraw();
  void saveLastSeen();

  QString mode_ = QStringLiteral("everyone");
  QList<settings::PrivacyPerson> hideFrom_;
  QList<settings::PrivacyPerson> showTo_;
  PrivacyPeopleModel people_;
};

/// Who sees the number (`phone`, default "contacts") or may start a private chat
/// (`messages`, default "everyone"). A choice sends that one member; the answer is not read.
class PhonePrivacyModel : public quorel::PrivacyPageModel
{
  Q_OBJECT
  QML_ELEMENT
  /// Set before the page is attached.
  Q_PROPERTY(bool forMessages READ forMessages WRITE setForMessages NOTIFY changed)
  /// "" until loaded.
  Q_PROPERTY(QString mode READ mode NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString question READ question NOTIFY changed)
  Q_PROPERTY(QString note READ note NOTIFY changed)

public:
  explicit PhonePrivacyModel(QObject* parent = nullptr);
  ~PhonePrivacyModel() override;

  void attach(Scope& scope) override;

  bool forMessages() const { return forMessages_; }
  void setForMessages(bool forMessages);
  QString mode() const { return mode_; }
  QString title() const;
  QString question() const;
  QString note() const;
  /// "messages" or "phone".
  QString member() const;

  Q_INVOKABLE void choose(const QString& mode);

protected:
  void apply(const QJsonObject& record) override;

private:
  bool forMessages_ = false;
  QString mode_;
};

/// The blocked people with Unblock. A list that cannot be read says so, with "Try again".
class BlockedUsersModel : public quorel::PrivacyPageModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(quorel::PrivacyPeopleModel* people READ people CONSTANT)
  /// "Something went wrong" after a failed read; "" otherwise.
  Q_PROPERTY(QString failure READ failure NOTIFY changed)

public:
  explicit BlockedUsersModel(QObject* parent = nullptr);
  ~BlockedUsersModel() override;

  void attach(Scope& scope) override;

  bool failed() const { return failed_; }
  QString failure() const;
  PrivacyPeopleModel* people() { return &people_; }

  /// Reads the list again ("Try again"); the list shown stays until the answer.
  Q_INVOKABLE void reload();
  /// Unblocks the person, has their open profiles read them again and reads the list again.
  Q_INVOKABLE void unblock(double userId);

private:
  bool failed_ = false;
  PrivacyPeopleModel people_;
};

} // namespace quorel
