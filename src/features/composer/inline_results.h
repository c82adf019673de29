#pragma once

// The rows of an inline bot's results as the panel lists them: the title, the subtitle, the
// thumbnail made absolute and the icon of the result's type, read from the controller's list
// when the view asks (only the rows on screen are read). Rows are keyed by their place: results
// are only ever replaced or appended (an id given twice keeps both rows), and a page appended
// adds rows without touching the earlier ones.
//
//   InlineResultsModel rows;
//   rows.show(&controller.results(), absolute);   // a new answer: every row anew
//   rows.appended();                              // a page came: the rows after the last one
//   rows.show(nullptr, {});                       // before the list goes away

#include "base/keyed_list_model.h"
#include "features/composer/inline_bot.h"

#include <QString>

#include <functional>

namespace quorel {

class InlineResultsModel : public quorel::KeyedListModel
{
  Q_OBJECT
public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    TitleRole,
    SubtitleRole,
    ThumbRole,
    IconRole
  };
  using Absolute = std::function<QString(const QString&)>;

  explicit InlineResultsModel(QObject* parent = nullptr);

  /// Shows the rows of `results` (none for null), thumbnails made absolute with `absolute`.
  /// The list must outlive the rows or be replaced first.
  void show(const QList<InlineResult>* results, Absolute absolute);
  /// Adds the rows of the results appended to the list since.
  void appended();

  /// The icon of a result type.
  static QString iconOf(const QString& type);

private:
  /// A row is its place in the list.
  using Row = qsizetype;
  const InlineResult& at(Row row) const { return results_->at(row); }

  KeyedRows<Row, qsizetype> rows_;
  const QList<InlineResult>* results_ = nullptr;
  Absolute absolute_;
};

} // namespace quorel
