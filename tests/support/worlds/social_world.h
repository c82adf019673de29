#pragma once

// SocialWorld: what a chat server keeps of the account's social side that no other world
// serves: the story feed and its stories, public names, and the administrators' lists, actions
// and promotions. (/me/channel is PublicWorld's, /users/<id>/channel ChatWorld's, /me/usage
// UploadWorld's.)
//
//   TestServer server;
//   SocialWorld social(server);
//   social.addGroup({{"user_id", 46}, {"name", "Leila"}}, {{{"id", 1}, {"url", "/m/a.jpg"}}});
//   social.addName("leila", {{"type", "user"}, {"user", QJsonObject{{"id", 46}}}});
//   social.admin = false;                     // the administrators' routes answer 403
//
// Routes (under /api/v1):
//   GET    /stories                   the groups in the order added, each with its stories in
//                                     order; a story viewed is "seen"
//   POST   /stories/<id>/view         {"reaction"}: kept (views()), the story seen
//   GET    /stories/<id>/viewers      the viewers set for the story
//   DELETE /stories/<id>              the story leaves its group
//   POST   /stories                   a story of the account (`myId`) in its own group: {"id"};
//                                     the bodies are kept as they came (created()); the next
//                                     of `createRefusals` answers instead when there is one
//   GET    /me/stories/archive        the archive newest first (by id): "limit" of them (50 when
//                                     not given) below the id "before" when given
//   GET    /users/<id>/highlights     the user's highlights in their order, each with its stories
//   GET    /highlights/<id>           one highlight
//   POST   /highlights                {"title", "story_ids"}: a highlight of the account, 201;
//                                     past 100 stories 400 "limit_reached"
//   POST   /highlights/<id>/stories   {"story_ids"}: those not there yet appended; past 100
//                                     stories 400 "limit_reached"
//   DELETE /highlights/<id>/stories/<story>  the story out; the last one out deletes the
//                                     highlight: {"deleted": true}
//   PATCH  /highlights/<id>           {"title"?, "cover_id"?, "story_ids"}: changed (a positive
//                                     cover_id is the custom cover at /media/attachments/<id>,
//                                     0 the first story's); no stories left deletes it:
//                                     {"deleted": true}; past 100 stories 400 "limit_reached"
//   DELETE /highlights/<id>           the highlight removed, 204
//   PUT    /me/highlights/order       {"ids"}: the account's highlights in that order
//   (each highlight route answers `setHighlightsReply`'s value instead when one is set)
//   GET    /resolve/<name>            the record of the name (any case), unless `names` is off
//   GET    /admin/stats               `stats`
//   GET    /admin/users               {"total", "items"}: the users whose display_name or
//                                     username holds "q" (any case), of the kind "filter" names
//                                     ("" every user, "bots", "admins"), "limit" of them from
//                                     "offset"
//   GET    /admin/rooms               the same for rooms ("name" or "username"; "type": "" every
//                                     room, else rooms of that type)
//   GET    /admin/reports             every report with "open" 0, else the open ones
//   POST   /admin/reports/<id>/resolve {"remove"}: the report closed, kept (resolved())
//   PATCH  /admin/users/<id>          the members given merged into the user (patches())
//   PUT    /admin/verify              {"kind", "id", "badge"}: the user's or room's "verified"
//   DELETE /admin/bots/<id>, /admin/rooms/<id>  the user (a bot) or room removed
//   GET    /admin/promos              the promotions
//   POST   /admin/promos              a new promotion with the next id: {"id"}
//   PUT    /admin/promos/<id>         the promotion replaced (its id kept); DELETE removes it
// Unknown ids and names answer 404 "not_found"; the administrators' routes answer 403
// "forbidden" while `admin` is false; with `authorized` set, requests it refuses get 401.
// Every request is in the server's log as well. The routes leave the server with the world.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace quorel::test {

class TestServer;
struct TestRequest;

struct SocialWorldOptions
{
  /// Admits requests (all when not given).
  std::function<bool(const TestRequest&)> authorized = {};
  /// The signed-in user: the author of the stories posted.
  qint64 myId = 1;
  /// Serves GET /resolve/<name> (the demo workspace has its own).
  bool names = true;
};

class SocialWorld : public QObject
{
  Q_OBJECT

public:
  using Options = SocialWorldOptions;

  explicit SocialWorld(TestServer& server, Options options = {}, QObject* parent = nullptr);
  ~SocialWorld() override;

  // ---- stories ----
  /// An author's group of the feed ("user_id" required) with its stories ("id" required;
  /// "user_id" is the group's unless given). A group of the same author is replaced.
  void addGroup(QJsonObject group, const QList<QJsonObject>& stories);
  /// What GET /stories answers instead of the groups, as it is (a reply of the wrong shape).
  void setFeedReply(const QJsonValue& reply);
  void setViewers(qint64 storyId, const QList<QJsonObject>& viewers)
  {
    viewers_[storyId] = viewers;
  }
  bool hasStory(qint64 storyId) const;
  bool isSeen(qint64 storyId) const;

  struct View
  {
    qint64 storyId = 0;
    QString reaction;
  };
  QList<View> views() const { return views_; }
  /// The bodies of POST /stories, byte for byte (refused ones too).
  QList<QByteArray> created() const { return created_; }
  /// An answer of POST /stories that creates nothing: the status and the error code (none:
  /// a body without a code).
  struct Refusal
  {
    int status = 400;
    std::optional<QString> code;
  };
  /// Taken one per POST /stories, in order.
  QList<Refusal> createRefusals;
  /// The attachment a story was created with, as messages carry it (its "url" and "mime" go
  /// into the story); none when not given.
  std::function<QJsonObject(qint64)> attachmentRecord;

  // ---- highlights ----
  /// A story of the account's archive ("id" required; "user_id" `myId` unless given).
  void addArchived(QJsonObject story);
  /// A highlight ("id" required; "user_id" `myId` unless given) of archived stories, in order;
  /// a highlight with the same id is replaced.
  void addHighlight(QJsonObject highlight, const QList<qint64>& storyIds);
  /// What every highlight route answers with 200 instead, as it is (a reply of the wrong
  /// shape); an undefined value for the normal answers again.
  void setHighlightsReply(const QJsonValue& reply) { highlightsReply_ = reply; }
  bool hasHighlight(qint64 id) const { return highlights_.contains(id); }
  /// The record the routes send for the highlight (empty when there is none).
  QJsonObject highlightRecord(qint64 id) const;
  /// The highlights of `userId` in their order.
  QList<qint64> highlightOrder(qint64 userId) const;

  // ---- names ----
  void addName(const QString& name, const QJsonObject& record) { names_[name.toLower()] = record; }

  // ---- administration ----
  /// The account may use the administrators' routes.
  bool admin = true;
  QJsonObject stats;
  void addUser(const QJsonObject& user);
  QJsonObject user(qint64 id) const { return users_.value(id); }
  bool hasUser(qint64 id) const { return users_.contains(id); }
  void addRoom(const QJsonObject& room);
  QJsonObject room(qint64 id) const { return rooms_.value(id); }
  bool hasRoom(qint64 id) const { return rooms_.contains(id); }
  /// A report ("id" required; "resolved" false unless given).
  void addReport(const QJsonObject& report);

  struct Resolved
  {
    qint64 reportId = 0;
    bool remove = false;
  };
  QList<Resolved> resolved() const { return resolved_; }
  /// The bodies of PATCH /admin/users/<id>: (user id, body).
  QList<QPair<qint64, QJsonObject>> patches() const { return patches_; }

  void addPromo(const QJsonObject& promo);
  QList<QJsonObject> promos() const;

private:
  void installRoutes();
  QJsonObject groupRecord(qint64 userId) const;

  TestServer& server_;
  // Gone while the server deletes its children (a world it owns): nothing to take off then.
  QPointer<QObject> serverAlive_;
  Options options_;
  QList<int> routes_;

  QList<qint64> groupOrder_;
  QHash<qint64, QJsonObject> groups_;         // user id -> the group's own members
  QHash<qint64, QList<QJsonObject>> stories_; // user id -> its stories in order
  QHash<qint64, QList<QJsonObject>> viewers_;
  QJsonValue feedReply_ = QJsonValue(QJsonValue::Undefined);
  QList<View> views_;
  QList<QByteArray> created_;
  qint64 nextStory_ = 9000;

  QList<QJsonObject> archive_;
  QList<qint64> highlightOrder_;          // every highlight, in order (per user as filtered)
  QHash<qint64, QJsonObject> highlights_; // id -> its own members
  QHash<qint64, QList<qint64>> highlightStories_;
  QJsonValue highlightsReply_ = QJsonValue(QJsonValue::Undefined);
  qint64 nextHighlight_ = 700;

  QHash<QString, QJsonObject> names_;

  QList<qint64> userOrder_;
  QHash<qint64, QJsonObject> users_;
  QList<qint64> roomOrder_;
  QHash<qint64, QJsonObject> rooms_;
  QList<QJsonObject> reports_;
  QList<Resolved> resolved_;
  QList<QPair<qint64, QJsonObject>> patches_;
  QList<QJsonObject> promos_;
  qint64 nextPromo_ = 100;
};

} // namespace quorel::test
