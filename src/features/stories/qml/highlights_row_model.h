#pragma once

// The row of a person's highlights on their profile (HighlightsRow.qml): one circle per
// highlight in the owner's order ("highlight-<id>"), then, for the owner, "New"
// ("highlight-new"). It follows the session and the person's highlightsProvider entry: until a
// list arrived the row counts as empty, and a reload in flight or failed keeps the last list.
//
//   HighlightsRowModel row;       // QML: userId; C++ owners call attach(scope)
//   row.tap(u"highlight-3"_s);    // plays it; "highlight-new" makes one
//   row.manage(u"highlight-3"_s); // the owner's sheet; manageAt(key, point) the menu there
//
// Someone else's row without highlights is not shown at all.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/api/highlights_api.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class HighlightsEntry;

/// One circle of the row.
struct HighlightCircle
{
  QString key;
  QString label;
  /// The cover as HighlightCover reads it; empty for "New".
  QVariantMap cover;
  bool ring = false;
  bool operator==(const HighlightCircle&) const = default;
};

/// The cover of `h` as HighlightCover reads it: {"title", "coverUrl", "coverPreview",
/// "coverStyle"}.
QVariantMap highlightCoverOf(const StoryHighlight& h);

class HighlightCirclesModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the highlights row's circles")

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    LabelRole,
    CoverRole,
    RingRole
  };
  explicit HighlightCirclesModel(QObject* parent = nullptr);
  ~HighlightCirclesModel() override;

  void setCircles(const QList<HighlightCircle>& circles) { rows_.setRows(circles); }
  const QList<HighlightCircle>& circles() const { return rows_.rows(); }

private:
  KeyedRows<HighlightCircle, QString> rows_;
};

class HighlightsRowModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double userId READ userIdValue WRITE setUserIdValue NOTIFY userIdChanged)
  /// The row is the signed-in user's own.
  Q_PROPERTY(bool owner READ owner NOTIFY changed)
  /// False for someone else without highlights: the row takes no room.
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(quorel::HighlightCirclesModel* circles READ circles CONSTANT)

public:
  explicit HighlightsRowModel(QObject* parent = nullptr);
  ~HighlightsRowModel() override;

  void attach(Scope& scope) override;

  double userIdValue() const { return double(userId_); }
  void setUserIdValue(double id);
  void setUserId(qint64 id) { setUserIdValue(double(id)); }
  bool owner() const { return owner_; }
  bool shown() const { return owner_ || !list_.isEmpty(); }
  HighlightCirclesModel* circles() { return &circles_; }
  /// The highlights shown, in order.
  const QList<StoryHighlight>& highlights() const { return list_; }

  /// A highlight plays; "highlight-new" makes one (the owner's).
  Q_INVOKABLE void tap(const QString& key);
  /// The owner's menu for a circle, as a bottom sheet (a long press).
  Q_INVOKABLE void manage(const QString& key);
  /// The same as a menu at `at`, in window coordinates (a secondary click).
  Q_INVOKABLE void manageAt(const QString& key, QPointF at);

signals:
  void userIdChanged();

private:
  void follow();
  void rebuild();
  void manageWith(const QString& key, std::optional<QPointF> at);
  std::optional<StoryHighlight> highlightOf(const QString& key) const;

  qint64 userId_ = 0;
  std::shared_ptr<HighlightsEntry> entry_;
  QMetaObject::Connection entryChanged_;
  QList<StoryHighlight> list_;
  bool owner_ = false;
  HighlightCirclesModel circles_;
};

} // namespace quorel
