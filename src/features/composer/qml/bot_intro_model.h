#pragma once

// The card "What can this bot do?" of a bot's empty direct chat: the bot's bio and description
// picture from its profile (profileProvider), following every new profile the window fetches.
//
//   BotIntroModel { id: intro; botId: aids.botId }
//   BotIntroCard { visible: intro.shown; bio: intro.bio; picture: intro.picture }

#include "base/screen_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class UserProfile;

class BotIntroModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The bot's user id; 0 for none.
  Q_PROPERTY(double botId READ botIdValue WRITE setBotIdValue NOTIFY botIdChanged)
  /// There is a bio or a picture to show.
  Q_PROPERTY(bool shown READ shown NOTIFY introChanged)
  Q_PROPERTY(QString bio READ bio NOTIFY introChanged)
  /// The picture's absolute address; "" for none.
  Q_PROPERTY(QString picture READ picture NOTIFY introChanged)

public:
  explicit BotIntroModel(QObject* parent = nullptr);
  ~BotIntroModel() override;

  void attach(Scope& scope) override;

  double botIdValue() const { return double(botId_); }
  void setBotIdValue(double id);
  bool shown() const { return shown_; }
  QString bio() const { return bio_; }
  QString picture() const { return picture_; }

signals:
  void botIdChanged();
  void introChanged();

private:
  void follow();
  void read();

  qint64 botId_ = 0;
  std::shared_ptr<UserProfile> profile_;
  bool shown_ = false;
  QString bio_;
  QString picture_;
};

} // namespace quorel
