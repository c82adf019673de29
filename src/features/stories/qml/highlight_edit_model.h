#pragma once

// The page on which the owner changes one highlight (HighlightEditPage.qml): its title, its
// stories and their order, and its cover. Everything stays on the page until "Save", which
// sends it in one PATCH; only a cover from the gallery is uploaded at once (and stays on the
// server when the page is left unsaved: there is no request to withdraw it).
//
//   HighlightEditModel edit;         // QML: highlightId; C++ owners call attach(scope)
//   edit.setTitle(u"Trips"_s);       // false past 40 code points: the text is refused whole
//   edit.move(2, 0); edit.remove(5); // the working list (HighlightStoriesModel)
//   edit.useFirstStory();            // cover_id 0: the automatic cover of the first story
//   edit.save();                     // closeRequested() once saved
//
// The cover id: none keeps the cover, 0 returns to the first story's, a positive one is an
// attachment (one of its photos, or a picture uploaded for it).

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/api/highlights_api.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

struct PreparedPicture;

/// One row of the working list: the story and the title it shows.
struct HighlightStoryRow
{
  StoryItem story;
  QString title;
  bool operator==(const HighlightStoryRow& other) const
  {
    return story.id == other.story.id && title == other.title;
  }
};

class HighlightStoriesModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the highlight's working stories")

public:
  enum Role
  {
    StoryIdRole = Qt::UserRole + 1,
    ThumbRole,
    TitleRole,
    CreatedRole
  };
  explicit HighlightStoriesModel(QObject* parent = nullptr);
  ~HighlightStoriesModel() override;

  void setStories(const QList<HighlightStoryRow>& rows) { rows_.setRows(rows); }
  const QList<HighlightStoryRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<HighlightStoryRow, qint64> rows_;
};

/// The most code points a highlight's title takes.
inline constexpr int highlightTitleMax = 40;

class HighlightEditModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(
      double highlightId READ highlightIdValue WRITE setHighlightIdValue NOTIFY inputsChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(quorel::HighlightStoriesModel* stories READ stories CONSTANT)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
  /// "n of 100 stories", in the interface's digits.
  Q_PROPERTY(QString countText READ countText NOTIFY changed)
  /// A picture chosen on this page for the cover; "" when none.
  Q_PROPERTY(QString coverPicture READ coverPicture NOTIFY changed)
  /// The cover otherwise, as HighlightCover reads it.
  Q_PROPERTY(QVariantMap cover READ cover NOTIFY changed)
  /// The photos of the highlight that can be its cover: {"storyId", "thumb"} each.
  Q_PROPERTY(QVariantList coverCandidates READ coverCandidates NOTIFY changed)

public:
  explicit HighlightEditModel(QObject* parent = nullptr);
  ~HighlightEditModel() override;

  void attach(Scope& scope) override;

  double highlightIdValue() const { return double(id_); }
  void setHighlightIdValue(double id);
  bool loaded() const { return loaded_.has_value(); }
  bool failed() const { return failed_; }
  QString title() const { return title_; }
  HighlightStoriesModel* stories() { return &stories_; }
  bool canSave() const;
  bool canAdd() const { return loaded() && working_.size() < 100; }
  QString countText() const;
  QString coverPicture() const { return coverPicture_.value_or(QString()); }
  QVariantMap cover() const;
  QVariantList coverCandidates() const;
  std::optional<qint64> coverId() const { return coverId_; }
  const QList<StoryItem>& working() const { return working_; }

  /// Takes the title field's text; past 40 code points it is refused whole (false).
  Q_INVOKABLE bool setTitle(const QString& text);
  Q_INVOKABLE void remove(double storyId);
  /// Moves the row at `from` to `to` (the drag handle's drop).
  Q_INVOKABLE void move(int from, int to);
  /// The archive picker for more stories ("Add stories"), appended in the order chosen.
  Q_INVOKABLE void add();
  /// The cover's sheet: the gallery, one of its photos, the first story.
  Q_INVOKABLE void changeCover();
  /// Back to the automatic cover of the first story.
  Q_INVOKABLE void useFirstStory();
  /// One of its photos as the cover.
  Q_INVOKABLE void chooseCoverStory(double storyId);
  /// A picture from the gallery, uploaded at once, as the cover.
  Q_INVOKABLE void coverFromGallery();
  /// Uploads `picture` and makes it the cover; "Upload failed" when that fails.
  void uploadCover(PreparedPicture picture);
  Q_INVOKABLE void save();

signals:
  void inputsChanged();
  /// Saved (or the highlight is gone): the page leaves.
  void closeRequested();

private:
  void load();
  void showWorking();
  void toast(const QString& en, const QString& fa) const;
  void coverFromStories();

  qint64 id_ = 0;
  std::optional<StoryHighlight> loaded_;
  bool failed_ = false;
  QString title_;
  QList<StoryItem> working_;
  std::optional<qint64> coverId_;
  std::optional<QString> coverPicture_;
  HighlightStoriesModel stories_;
};

} // namespace quorel
