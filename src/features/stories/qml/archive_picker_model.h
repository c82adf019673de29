#pragma once

// The story archive picker (StoryArchivePicker.qml): the signed-in user's archived stories,
// page after page of 60 from the newest, as a grid of tiles to choose several from, in order.
//
//   StoryArchivePickerModel picker;          // QML: title, exclude, max from the route
//   picker.attach(scope);                    // the first page is asked at once
//   picker.setRemaining(420);                // the view: distance left to the grid's end
//   picker.toggle(storyId);                  // chosen, or out of the choice (the rest renumbered)
//   Nav.close(page, picker.result())         // "Done": an ArchivePick in the order chosen
//
// A page is asked when the view reports less than 600 px left below what it shows, and also
// after a page lands while the grid does not reach that far (most of it excluded): a grid that
// does not fill its view never shows "No stories yet" while older pages may exist. An empty
// page ends the paging; a failed page shows its text only while no tile is shown, and the next
// report asks again. Excluded stories never show, in any page.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/api/stories_api.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

/// What a StoryThumb draws of a story: {"thumbUrl", "preview", "style", "caption", "video"}.
QVariantMap storyThumbOf(const StoryItem& story);

/// One tile of the archive grid: the story and its place in the choice (0: not chosen).
struct ArchiveTile
{
  StoryItem story;
  int place = 0;
  bool operator==(const ArchiveTile& other) const
  {
    return story.id == other.story.id && place == other.place;
  }
};

/// The archive's visible stories, keyed by story id; pages come in through appendRows.
class ArchiveModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the archive picker's tiles")

public:
  enum Role
  {
    StoryIdRole = Qt::UserRole + 1,
    ThumbRole,
    CreatedRole,
    PlaceRole
  };
  explicit ArchiveModel(QObject* parent = nullptr);
  ~ArchiveModel() override;

  void appendPage(QList<ArchiveTile> tiles) { rows_.appendRows(std::move(tiles)); }
  /// Gives each tile its place in `chosen` (ids in the order chosen).
  void setPlaces(const QList<qint64>& chosen);
  const QList<ArchiveTile>& tiles() const { return rows_.rows(); }
  qsizetype size() const { return rows_.size(); }

private:
  KeyedRows<ArchiveTile, qint64> rows_;
};

class StoryArchivePickerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList exclude READ excludeList WRITE setExcludeList NOTIFY inputsChanged)
  Q_PROPERTY(int max READ max WRITE setMax NOTIFY inputsChanged)
  Q_PROPERTY(quorel::ArchiveModel* tiles READ tiles CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool ended READ ended NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(int chosenCount READ chosenCount NOTIFY changed)
  /// "Done", then " (n)" once something is chosen.
  Q_PROPERTY(QString doneText READ doneText NOTIFY changed)
  /// What the body shows: "grid", "loading" (nothing visible yet) or "empty" (emptyText).
  Q_PROPERTY(QString body READ body NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
  /// Less than this left below the view asks the next page.
  static constexpr qreal nearEnd = 600;

  explicit StoryArchivePickerModel(QObject* parent = nullptr);
  ~StoryArchivePickerModel() override;

  void attach(Scope& scope) override;

  void setExclude(QSet<qint64> ids);
  QVariantList excludeList() const;
  void setExcludeList(const QVariantList& ids);
  int max() const { return max_; }
  void setMax(int max);
  ArchiveModel* tiles() { return &tiles_; }
  bool loading() const { return loading_; }
  bool ended() const { return ended_; }
  bool failed() const { return failed_; }
  int chosenCount() const { return int(chosen_.size()); }
  QString doneText() const;
  QString body() const;
  QString emptyText() const;
  /// The stories chosen, in the order chosen.
  QList<StoryItem> chosen() const;

  /// The distance left to the end of the grid's content (never below 0), on every movement and
  /// after the grid laid out new tiles; near the end the next page is asked.
  Q_INVOKABLE void setRemaining(qreal remaining);
  /// Asks the next page unless one is loading, the end was reached or there is no account.
  Q_INVOKABLE void more();
  /// Chooses the story or takes it out of the choice; past the maximum it toasts.
  Q_INVOKABLE void toggle(double storyId);
  /// What "Done" closes the page with: an ArchivePick of the choice; invalid without one.
  Q_INVOKABLE QVariant result() const;

signals:
  void inputsChanged();

private:
  void landed(QList<StoryItem> page);

  ArchiveModel tiles_;
  QSet<qint64> exclude_;
  int max_ = 100;
  QList<StoryItem> loaded_;
  QList<qint64> chosen_;
  qreal remaining_ = 0;
  bool loading_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

} // namespace quorel
