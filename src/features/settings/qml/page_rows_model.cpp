/*
 * Exposes a list of PageRow values to QML, one role per field, with KeyedRows matching the rows by
 * their key.
 */
#include "features/settings/qml/page_rows_model.h"

namespace quorel {

PageRowsModel::PageRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &PageRow::key,
            {{KeyRole, "key", &PageRow::key},
             {TitleRole, "title", &PageRow::title},
             {SubtitleRole, "subtitle", &PageRow::subtitle},
             {IconRole, "icon", &PageRow::icon},
             {ColorRole, "color", &PageRow::color},
             {AvatarRole, "avatar", &PageRow::avatar},
             {TrailingRole, "trailing", &PageRow::trailing}})
{}

void PageRowsModel::setRows(const QList<PageRow>& rows)
{
  // Compared so that countChanged() stays quiet when, say, three rows replace three others.
  const int before = count();
  rows_.setRows(rows);
  if (count() != before)
    emit countChanged();
}

} // namespace quorel
