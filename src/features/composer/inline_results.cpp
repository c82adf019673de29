/*
 * Presents a borrowed result list as rows that hold only an index; the role functions look up the
 * result through at() when a value is requested. show() drops the old rows, switches the list and
 * lets appended() add rows for it, and appended() alone extends them after a further page.
 */
#include "features/composer/inline_results.h"

using namespace Qt::StringLiterals;

namespace quorel {

InlineResultsModel::InlineResultsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const Row& r) { return r; },
            {{KeyRole, "key", [this](const Row& r) { return QVariant(u"inline-"_s + at(r).id); }},
             {TitleRole, "title", [this](const Row& r) { return QVariant(at(r).title); }},
             {SubtitleRole, "subtitle", [this](const Row& r) { return QVariant(at(r).subtitle); }},
             {ThumbRole, "thumb",
              [this](const Row& r) {
                // An empty address stays empty instead of being made absolute, and without a
                // conversion function the address is passed on as sent.
                const QString& thumb = at(r).thumb;
                return QVariant(thumb.isEmpty() || !absolute_ ? thumb : absolute_(thumb));
              }},
             {IconRole, "icon", [this](const Row& r) { return QVariant(iconOf(at(r).type)); }}})
{}

QString InlineResultsModel::iconOf(const QString& type)
{
  static const QHash<QString, QString> icons{{u"article"_s, u"article"_s},
                                             {u"audio"_s, u"music_note"_s},
                                             {u"voice"_s, u"mic"_s},
                                             {u"video"_s, u"play_circle"_s},
                                             {u"document"_s, u"description"_s},
                                             {u"location"_s, u"place"_s},
                                             {u"venue"_s, u"place"_s},
                                             {u"contact"_s, u"person"_s},
                                             {u"game"_s, u"sports_esports"_s}};
  // Types not in the table, such as photo, gif and sticker, get the general picture icon.
  return icons.value(type, u"image"_s);
}

void InlineResultsModel::show(const QList<InlineResult>* results, Absolute absolute)
{
  // Rows are places: a new answer replaces them all, so no row keeps an old result's roles.
  rows_.clear();
  results_ = results;
  absolute_ = std::move(absolute);
  appended();
}

void InlineResultsModel::appended()
{
  // Only the missing indexes are added: with 20 rows and 30 results, rows 20 to 29. A null list or
  // an unchanged size adds nothing.
  if (!results_ || results_->size() <= rows_.size())
    return;
  QList<Row> page;
  page.reserve(results_->size() - rows_.size());
  for (qsizetype i = rows_.size(); i < results_->size(); ++i)
    page.append(i);
  rows_.appendRows(std::move(page));
}

} // namespace quorel
