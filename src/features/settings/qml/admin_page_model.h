#pragma once

// The operators' server settings page ("Organisation administration") and the SMS page, over
// GET and PUT /admin/settings.
//
//   AdminPageModel { id: vm }
//   ListSwitch { checked: vm.internalPush; onToggled: vm.toggle("internal_push_channel", checked) }
//   Nav.promptText(...).then(text => { if (text !== undefined) vm.setIosUrl(text) })
//
// The record is read once when the page attaches; a failed read keeps `loaded` false. A switch
// moves at once and moves back when the server refuses; turning the explore grid on or off reads
// the server's information again afterwards, whatever the answer, so the window's own explore
// tab follows. A new link shows at once; a refused one brings the previous link back and says
// "Something went wrong".
//
//   SmsSettingsModel { id: sms }
//   KitTextField { echoMode: TextInput.Password; onTextEdited: sms.token = text }
//   KitButton { enabled: !sms.saving; onClicked: sms.save() }
//
// The SMS page sends the three members (the key, the sender number and the pattern code,
// trimmed, in that order) in one PUT. The stored key is never read back: `tokenSet` says only
// that one is there; the key field starts empty and is emptied after a save.

#include "base/screen_model.h"

#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class AdminPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The settings have arrived.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool internalPush READ internalPush NOTIFY changed)
  Q_PROPERTY(bool exploreClassic READ exploreClassic NOTIFY changed)
  /// `ios_app_url`, "" when absent or not a text.
  Q_PROPERTY(QString iosUrl READ iosUrl NOTIFY changed)

public:
  explicit AdminPageModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return loaded_; }
  bool internalPush() const { return flag(QStringLiteral("internal_push_channel")); }
  bool exploreClassic() const { return flag(QStringLiteral("explore_classic")); }
  QString iosUrl() const;
  /// The settings as the page holds them.
  QJsonObject settings() const { return settings_; }

  /// `key` is "internal_push_channel" or "explore_classic"; anything else is ignored.
  Q_INVOKABLE void toggle(const QString& key, bool on);
  /// The link dialog's text, confirmed: trimmed, shown and sent.
  Q_INVOKABLE void setIosUrl(const QString& text);

private:
  bool flag(const QString& key) const;
  void toast(const QString& en, const QString& fa);

  QJsonObject settings_;
  bool loaded_ = false;
};

class SmsSettingsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  /// A key is stored on the server.
  Q_PROPERTY(bool tokenSet READ tokenSet NOTIFY changed)
  /// The key field (never filled from the server).
  Q_PROPERTY(QString token READ token WRITE setToken NOTIFY changed)
  Q_PROPERTY(QString fromNumber READ fromNumber WRITE setFromNumber NOTIFY changed)
  Q_PROPERTY(QString patternCode READ patternCode WRITE setPatternCode NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
  explicit SmsSettingsModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return loaded_; }
  bool tokenSet() const { return tokenSet_; }
  QString token() const { return token_; }
  void setToken(const QString& token);
  QString fromNumber() const { return fromNumber_; }
  void setFromNumber(const QString& number);
  QString patternCode() const { return patternCode_; }
  void setPatternCode(const QString& code);
  bool saving() const { return busy(); }

  /// PUT /admin/settings {sms_ippanel_token, sms_from_number, sms_pattern_code}.
  Q_INVOKABLE void save();

private:
  void toast(const QString& en, const QString& fa);

  bool loaded_ = false;
  bool tokenSet_ = false;
  QString token_;
  QString fromNumber_;
  QString patternCode_;
};

} // namespace quorel
