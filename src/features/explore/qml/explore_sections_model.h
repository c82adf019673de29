#pragma once

// The view models of the Explore tab (module Quorel.Features.Explore):
//
//   ExploreMenuModel { address: home.explore }      // rows [{key, label, icon, variant,
//                                                   //   selected, dividerAfter}], tap(key)
//   ExploreSectionModel { address: ...; phone: true; bottomInset: 0 }
//                                                   // the section's keys, paddings and moves
//   CommunityStripModel { topic: "art" }            // at most 12 communities, loaded once
//
// Both section and menu read the address with the window's route facts. A section model
// stores the section path of every feed section it is given as the window's remembered
// explore address. The strip loads once, when it joins its window: a new topic is a new strip.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/explore/explore_location.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

/// The signed-in user's own page (nothing signed out).
void openMyProfile(Scope& scope);

class ExploreMenuModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The explore address shown beside the menu ("" reads as For you).
  Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
  /// [{key, label, icon, variant, selected, dividerAfter}] in the menu's order.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)

public:
  explicit ExploreMenuModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString address() const { return address_; }
  void setAddress(const QString& address);
  QVariantList rows() const;
  QString title() const;

  /// The row's tap. "menu-topics-mine" asks the view (`chooseTopics`): the chooser is a dialog.
  Q_INVOKABLE void tap(const QString& key);
  /// The user's Saved Messages: "/rooms/<id>" once the repository has it (while the menu is
  /// shown); a failure is logged and toasted "Saved Messages could not be opened"; signed out
  /// nothing.
  Q_INVOKABLE void openSaved();
  Q_INVOKABLE void openMyProfile();

signals:
  void chooseTopics();

private:
  ExploreLocation location() const;
  std::optional<qint64> me() const;

  QString address_;
};

class ExploreSectionModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
  /// The narrow layout (the timeline carries the explore header).
  Q_PROPERTY(bool phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(qreal bottomInset READ bottomInset WRITE setBottomInset NOTIFY changed)

  /// The location's view ("forYou", "following", "communities", "user", ...) and topic.
  Q_PROPERTY(QString view READ view NOTIFY changed)
  Q_PROPERTY(QString topic READ topic NOTIFY changed)
  Q_PROPERTY(bool following READ following NOTIFY changed)
  /// "communities", "timeline" or "page".
  Q_PROPERTY(QString content READ content NOTIFY changed)
  /// "section-ExploreView.<view>-<topic>".
  Q_PROPERTY(QString paneKey READ paneKey NOTIFY changed)
  /// "following", "foryou-<topic>" or, on Communities, "communities-<topic>".
  Q_PROPERTY(QString listKey READ listKey NOTIFY changed)
  Q_PROPERTY(qreal topPadding READ topPadding NOTIFY changed)
  Q_PROPERTY(qreal bottomPadding READ bottomPadding NOTIFY changed)
  /// For you without a topic heads its list with the interests card.
  Q_PROPERTY(bool interestsCard READ interestsCard NOTIFY changed)
  Q_PROPERTY(int groupsCardAfter READ groupsCardAfter CONSTANT)
  Q_PROPERTY(QString groupsLine READ groupsLine NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  /// The place page: "user", "room", "post", "browse", "tag", "businesses", "reels", "ads",
  /// "ad", or "" for a feed section; and what keeps it.
  Q_PROPERTY(QString pagePlace READ pagePlace NOTIFY changed)
  Q_PROPERTY(QString pageIdentity READ pageIdentity NOTIFY changed)
  /// The place's fields (id and seq 0 for none).
  Q_PROPERTY(double placeId READ placeId NOTIFY changed)
  Q_PROPERTY(double placeSeq READ placeSeq NOTIFY changed)
  Q_PROPERTY(QString placeTag READ placeTag NOTIFY changed)
  Q_PROPERTY(QString placeTab READ placeTab NOTIFY changed)
  Q_PROPERTY(bool placeReview READ placeReview NOTIFY changed)
  Q_PROPERTY(bool placeApply READ placeApply NOTIFY changed)
  Q_PROPERTY(QString placeCode READ placeCode NOTIFY changed)

public:
  explicit ExploreSectionModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString address() const { return address_; }
  void setAddress(const QString& address);
  bool phone() const { return phone_; }
  void setPhone(bool phone);
  qreal bottomInset() const { return bottomInset_; }
  void setBottomInset(qreal inset);

  const ExploreLocation& location() const { return at_; }
  QString view() const;
  QString topic() const { return at_.topic; }
  bool following() const { return at_.view == ExploreView::following; }
  QString content() const;
  QString paneKey() const;
  QString listKey() const;
  qreal topPadding() const;
  qreal bottomPadding() const;
  bool interestsCard() const;
  int groupsCardAfter() const;
  QString groupsLine() const;
  QString emptyText() const;
  QString pagePlace() const;
  QString pageIdentity() const;
  double placeId() const { return at_.id ? double(*at_.id) : 0; }
  double placeSeq() const { return at_.seq ? double(*at_.seq) : 0; }
  QString placeTag() const { return at_.tag; }
  QString placeTab() const { return at_.tab; }
  bool placeReview() const { return at_.review; }
  bool placeApply() const { return at_.apply; }
  QString placeCode() const { return at_.code; }

  /// The tabs: Following, or For you of the location's topic.
  Q_INVOKABLE void showFollowing(bool following);
  /// A chip of For you: the For-you path of `key`.
  Q_INVOKABLE void pickTopic(const QString& key);
  /// A chip of Communities: the communities path of `key`.
  Q_INVOKABLE void pickCommunityTopic(const QString& key);
  /// A topic of the page of all communities: the browse path of `key`.
  Q_INVOKABLE void pickBrowseTopic(const QString& key);
  /// The communities path of the location's topic ("Find communities", the groups card).
  Q_INVOKABLE void findCommunities();
  /// The page of all communities of the location's topic.
  Q_INVOKABLE void browse();
  /// A community's page.
  Q_INVOKABLE void openRoom(double id);
  /// The wide timeline's Back: the chats tab with fewer than two entries in the trail, else
  /// one address back.
  Q_INVOKABLE void back();
  /// A section pane's close and the narrow Communities' Back: one address back, else "/explore".
  Q_INVOKABLE void close();
  /// A place page's Back: one address back, else the remembered section.
  Q_INVOKABLE void pageBack();

private:
  void read();
  void go(const QString& path);

  QString address_;
  bool phone_ = false;
  qreal bottomInset_ = 0;
  ExploreLocation at_;
};

/// A community of the strip.
struct StripRoom
{
  qint64 id = 0;
  QString name;
  QString avatarUrl;

  bool operator==(const StripRoom&) const = default;
};

class StripRoomsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  enum Role
  {
    IdRole = Qt::UserRole + 1,
    NameRole,
    AvatarRole,
  };
  explicit StripRoomsModel(QObject* parent = nullptr);
  void setRooms(const QList<StripRoom>& rooms) { rows_.setRows(rooms); }
  const QList<StripRoom>& rooms() const { return rows_.rows(); }

private:
  KeyedRows<StripRoom, qint64> rows_;
};

class CommunityStripModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The topic whose communities the strip lists; read once, when the strip joins its window.
  Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY changed)
  Q_PROPERTY(quorel::StripRoomsModel* rooms READ rooms CONSTANT)
  /// Some communities came: the strip shows (else its 4-pixel gap).
  Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
  explicit CommunityStripModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString topic() const { return topic_; }
  void setTopic(const QString& topic);
  StripRoomsModel* rooms() { return &rooms_; }
  bool shown() const { return !rooms_.rooms().isEmpty(); }

  Q_INVOKABLE void open(double id);
  /// "All": the page of all communities of the topic.
  Q_INVOKABLE void all();

private:
  QString topic_;
  StripRoomsModel rooms_;
};

} // namespace quorel
