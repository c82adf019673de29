#pragma once

// The post composer's state: the text, the media items with their uploads, the poll, the place,
// the quoted post and the target, when Post may be pressed, and publishing.
//
//   PostComposerModel { id: composer; targetInput: route.value("target"); quote: ... }
//   TextEdit { onTextChanged: composer.text = text }
//   Button { enabled: composer.ready; onClicked: composer.post() }
//   Connections { target: composer; function onCloseRequested() { route.close() } }
//
// Without a target the first of the server's list becomes it once it comes (a failure leaves
// none: the target button spins and Post stays off until the user picks one). Picked files
// upload at once and side by side, each with its progress; a failed one waits for its retry.
// Closing the composer (the model going) cancels the uploads still running; a publish already
// sent completes and its outcome is dropped. Once the post went out, what follows (reading the
// room row, marking it seen) is logged when it fails and skipped: the toast, closing and going
// to the target's page go on, so the post is never sent twice.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/api/post_records.h"
#include "chat/upload.h"
#include "features/places/place.h"

#include <QSharedPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class PostPollDraft;

/// The composer's media strip: one row per item in the order added. Roles: key, name, video,
/// picture (a data address of an in-memory picture; "" shows an icon), progress (0 to 1),
/// uploading (no attachment id yet and not failed), failed.
class PostMediaList : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  struct Item
  {
    QString key;
    Upload upload;
    std::optional<qint64> attachmentId;
    double progress = 0;
    bool failed = false;
    QString picture;
    bool operator==(const Item& o) const
    {
      return key == o.key && attachmentId == o.attachmentId && progress == o.progress &&
             failed == o.failed && picture == o.picture;
    }
  };

  explicit PostMediaList(QObject* parent = nullptr);
  ~PostMediaList() override;

  KeyedRows<Item, QString> rows;
};

class PostComposerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The target the composer opens with, as the server writes one ({"kind", "room_id", ...});
  /// empty for none (the composer chooses).
  Q_PROPERTY(QVariantMap targetInput READ targetInput WRITE setTargetInput NOTIFY changed)
  /// The quoted post (the shared post), or null.
  Q_PROPERTY(QVariant quote READ quoteValue WRITE setQuoteValue NOTIFY changed)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  /// The text's own direction: -1 while it is blank (the surrounding one), 0 left to right,
  /// 1 right to left.
  Q_PROPERTY(int textDirection READ textDirection NOTIFY changed)

  Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY changed)
  /// {kind, name, avatarUrl (absolute)} for the target button; null while there is none.
  Q_PROPERTY(QVariant target READ targetView NOTIFY changed)
  /// The target as the server writes one, for the picker's selection; empty for none.
  Q_PROPERTY(QVariantMap targetJson READ targetJson NOTIFY changed)
  Q_PROPERTY(bool community READ community NOTIFY changed)
  Q_PROPERTY(QString rules READ rules NOTIFY changed)
  Q_PROPERTY(bool quoting READ quoting NOTIFY changed)
  /// The quote card's map: {room_name, body, media (the first attachment, when any)}.
  Q_PROPERTY(QVariantMap quoteCard READ quoteCard NOTIFY changed)
  Q_PROPERTY(quorel::PostMediaList* media READ media CONSTANT)
  Q_PROPERTY(int mediaCount READ mediaCount NOTIFY changed)
  Q_PROPERTY(quorel::PostPollDraft* poll READ poll CONSTANT)
  Q_PROPERTY(bool hasPoll READ hasPoll NOTIFY changed)
  Q_PROPERTY(bool hasPlace READ hasPlace NOTIFY changed)
  /// {lat, lng, accuracy} of the place; empty for none.
  Q_PROPERTY(QVariantMap place READ placeMap NOTIFY changed)
  /// The target picker is shown instead of the editor.
  Q_PROPERTY(bool picking READ picking NOTIFY changed)
  /// A publish is running.
  Q_PROPERTY(bool posting READ posting NOTIFY changed)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(int length READ length NOTIFY changed)
  Q_PROPERTY(int limit READ limit NOTIFY changed)
  Q_PROPERTY(bool over READ over NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool canMedia READ canMedia NOTIFY changed)
  Q_PROPERTY(bool canPoll READ canPoll NOTIFY changed)
  Q_PROPERTY(bool canPlace READ canPlace NOTIFY changed)
  /// The user's display name and avatar (absolute) beside the text.
  Q_PROPERTY(QString myName READ myName NOTIFY changed)
  Q_PROPERTY(QString myAvatar READ myAvatar NOTIFY changed)

public:
  explicit PostComposerModel(QObject* parent = nullptr);
  ~PostComposerModel() override;

  void attach(Scope& scope) override;

  QVariantMap targetInput() const { return targetInput_; }
  void setTargetInput(const QVariantMap& target);
  /// For C++ owners and tests.
  void setTarget(std::optional<PostTarget> target);
  const std::optional<PostTarget>& currentTarget() const { return target_; }
  QVariant quoteValue() const;
  void setQuoteValue(const QVariant& quote);
  void setQuote(QSharedPointer<Post> quote);
  QString text() const { return text_; }
  void setText(const QString& text);

  int textDirection() const;
  bool hasTarget() const { return target_.has_value(); }
  QVariant targetView() const;
  QVariantMap targetJson() const;
  bool community() const { return target_ && target_->isCommunity(); }
  QString rules() const { return community() ? target_->rules : QString(); }
  bool quoting() const { return !quote_.isNull(); }
  QVariantMap quoteCard() const;
  PostMediaList* media() const { return media_; }
  int mediaCount() const { return int(media_->rows.size()); }
  PostPollDraft* poll() const { return poll_; }
  bool hasPoll() const;
  bool hasPlace() const { return place_.has_value(); }
  QVariantMap placeMap() const;
  const std::optional<Place>& currentPlace() const { return place_; }
  bool picking() const { return picking_; }
  bool posting() const { return posting_; }
  bool ready() const;
  int length() const;
  int limit() const;
  bool over() const { return length() > limit(); }
  QString hint() const;
  QString title() const;
  bool canMedia() const;
  bool canPoll() const;
  bool canPlace() const;
  QString myName() const;
  QString myAvatar() const;

  /// Opens the window's file dialog for photos and videos (several at once) and adds what was
  /// chosen.
  Q_INVOKABLE void pickMedia();
  /// Adds picked files (the first ones up to ten items in all) and starts their uploads; a
  /// file that cannot be read ends the adding with "Upload failed".
  Q_INVOKABLE void addFiles(const QList<QUrl>& files);
  /// Uploads a failed item again.
  Q_INVOKABLE void retry(const QString& key);
  /// Takes an item off the strip; an upload still running goes on and its outcome is dropped.
  Q_INVOKABLE void remove(const QString& key);
  Q_INVOKABLE void addPoll();
  Q_INVOKABLE void removePoll();
  /// The location sheet in pick mode; a chosen place is kept.
  Q_INVOKABLE void addPlace();
  void setPlace(std::optional<Place> place);
  Q_INVOKABLE void clearPlace() { setPlace(std::nullopt); }
  /// The target picker instead of the editor, and back.
  Q_INVOKABLE void choose();
  Q_INVOKABLE void endPicking();
  /// A close request (Escape, Back): while picking it ends picking and is refused (false).
  Q_INVOKABLE bool allowClose();
  /// The picker's row `index` of `targets` (a PostTargetsModel) becomes the target.
  Q_INVOKABLE void pickTarget(QObject* targets, int index);
  /// Publishes when ready.
  Q_INVOKABLE void post();

  /// The ids of the items uploaded so far, in the strip's order.
  QList<qint64> attachmentIds() const;

signals:
  /// Published: the view closes its dialog or page.
  void closeRequested();

private:
  QCoro::Task<> loadTargets();
  QCoro::Task<> pickAndAdd();
  QCoro::Task<> choosePlace();
  QCoro::Task<> upload(QString key);
  QCoro::Task<> publish();
  void updateItem(const QString& key, const std::function<void(PostMediaList::Item&)>& change);
  void toast(const QString& message) const;

  QVariantMap targetInput_;
  std::optional<PostTarget> target_;
  QSharedPointer<Post> quote_;
  QString text_;
  PostMediaList* media_ = nullptr;
  PostPollDraft* poll_ = nullptr;
  std::optional<Place> place_;
  bool picking_ = false;
  bool posting_ = false;
  /// Published: the composer is leaving and publishes nothing more.
  bool published_ = false;
  int nextItem_ = 1;
  bool targetsAsked_ = false;
  /// Holds the uploads' requests: deleting it with the model cancels them.
  std::unique_ptr<QObject> uploads_;
};

} // namespace quorel
