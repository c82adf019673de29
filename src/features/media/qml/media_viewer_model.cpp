/*
 * Holds the open viewer's state for QML: the items, the page shown, the reading direction and full
 * mode. Setters update it and emit signals, after which the getters derive title, date, counter,
 * steps and forwardability afresh from the current item. Properties may be set before attach()
 * provides the scope, so work that needs the scope is done there for items already set. Whether a
 * room is secret is looked up asynchronously, once per room, and kept in secret_.
 */
#include "features/media/qml/media_viewer_model.h"

#include "chat/repository_provider.h"
#include "features/chatpicker/qml/forward_sheet.h"
#include "features/media/media_rules.h"
#include "features/media/space_toggle.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "media/downloads/downloads.h"
#include "store/app_db.h"

#include <QJSValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

MediaViewerModel::MediaViewerModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(this, &ScreenModel::changed, this, &MediaViewerModel::stateChanged);
}

void MediaViewerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The date line follows the calendar and the language.
  connect(&scope.read(calendarProvider), &CalendarState::changed, this,
          &MediaViewerModel::stateChanged);
  // Items set before the scope was there had their rooms left out by setItems, so they are looked
  // up now.
  for (const MediaItem& item : std::as_const(items_))
    learnRoom(item.roomId);
  // What was read before the scope was there.
  emit stateChanged();
}

void MediaViewerModel::setItems(const QVariant& items)
{
  // Through a QML property the list comes wrapped in a script value.
  const QVariant list = items.metaType() == QMetaType::fromType<QJSValue>()
                            ? items.value<QJSValue>().toVariant()
                            : items;
  items_.clear();
  if (list.metaType() == QMetaType::fromType<QVariantList>()) {
    // A script array of the items.
    for (const QVariant& entry : list.toList()) {
      const QVariant value = entry.metaType() == QMetaType::fromType<QJSValue>()
                                 ? entry.value<QJSValue>().toVariant()
                                 : entry;
      // Entries that are no MediaItem are skipped, so later ones move up and `initial` counts
      // among those kept.
      if (value.canConvert<MediaItem>())
        items_.append(value.value<MediaItem>());
    }
  } else {
    items_ = list.value<QList<MediaItem>>();
  }
  model_.setItems(items_);
  // Items and initial may be set in either order, so both setters recompute the index from
  // initial_. With initial 2 set first, the index is 0 while the list is empty and becomes 2 once
  // three items arrive. The inner max keeps the upper bound at 0 for an empty list, as std::clamp
  // needs.
  index_ = std::clamp(initial_, 0, std::max(0, count() - 1));
  if (scope_)
    for (const MediaItem& item : std::as_const(items_))
      learnRoom(item.roomId);
  emit itemsChanged();
  emit stateChanged();
}

void MediaViewerModel::setInitial(int initial)
{
  initial_ = std::max(0, initial);
  index_ = std::clamp(initial_, 0, std::max(0, count() - 1));
  emit itemsChanged();
  emit stateChanged();
}

void MediaViewerModel::setRtl(bool rtl)
{
  if (rtl_ == rtl)
    return;
  rtl_ = rtl;
  emit itemsChanged();
  emit stateChanged();
}

void MediaViewerModel::setIndex(int index)
{
  if (index_ == index || index < 0)
    return;
  // There is no upper limit here; current() and counter() clamp the index when they read it.
  index_ = index;
  emit stateChanged();
}

// The pointer leads into items_ and holds only until the list is next changed, so callers fetch it
// anew instead of storing it.
const MediaItem* MediaViewerModel::current() const
{
  if (items_.isEmpty())
    return nullptr;
  return &items_.at(std::clamp(index_, 0, count() - 1));
}

QString MediaViewerModel::title() const
{
  const MediaItem* item = current();
  return item ? media::titleOf(*item) : QString();
}

QString MediaViewerModel::dateLine() const
{
  const MediaItem* item = current();
  CalendarState* calendar = scope_.read(calendarProvider);
  if (!item || !item->createdAt || !calendar)
    return {};
  const AppCalendar& c = calendar->value();
  return c.shortDate(*item->createdAt, QDateTime::currentDateTime()) + u' ' +
         c.time(*item->createdAt);
}

// A single item needs no counter. Index 0 of 3 gives "1 / 3", in the digits of the interface's
// language.
QString MediaViewerModel::counter() const
{
  if (count() < 2)
    return {};
  const Language* language = scope_.read(languageProvider);
  const bool fa = language && language->s().isFa();
  return digits(fa, std::clamp(index_, 0, count() - 1) + 1) + u" / "_s + digits(fa, count());
}

bool MediaViewerModel::forwardable() const
{
  const MediaItem* item = current();
  if (!item || !item->seq)
    return false;
  if (item->roomId == 0)
    return media::canForward(*item, false);
  // A room that has not been looked up yet counts as not forwardable.
  const auto known = secret_.constFind(item->roomId);
  return known != secret_.cend() && media::canForward(*item, *known);
}

int MediaViewerModel::leftStep() const
{
  return media::Pager{.count = count(), .index = index_, .rtl = rtl_}.left();
}

int MediaViewerModel::rightStep() const
{
  return media::Pager{.count = count(), .index = index_, .rtl = rtl_}.right();
}

// In a right-to-left gallery of 3 at index 0, leftStep() is 1 and target gives 1, so there is a
// page on the left; rightStep() is -1 and leads nowhere.
bool MediaViewerModel::hasLeft() const
{
  return target(leftStep()) >= 0;
}

bool MediaViewerModel::hasRight() const
{
  return target(rightStep()) >= 0;
}

QString MediaViewerModel::leftTooltip() const
{
  const Language* language = scope_.read(languageProvider);
  if (!language)
    return {};
  const S& s = language->s();
  // The wording follows the paging direction, not the language: a room's list in a Persian
  // interface has rtl_ false, so its left button still says "previous".
  return rtl_ ? s.t(u"Next"_s, u"بعدی"_s) : s.t(u"Previous"_s, u"قبلی"_s);
}

QString MediaViewerModel::rightTooltip() const
{
  const Language* language = scope_.read(languageProvider);
  if (!language)
    return {};
  const S& s = language->s();
  return rtl_ ? s.t(u"Previous"_s, u"قبلی"_s) : s.t(u"Next"_s, u"بعدی"_s);
}

int MediaViewerModel::target(int step) const
{
  // Page indexes start at 0, which leaves -1 free to mean that there is no such page.
  return media::Pager{.count = count(), .index = index_, .rtl = rtl_}.target(step).value_or(-1);
}

// The result tells the view what to do: 0 or more is the page to go to, -1 means no paging, and -2
// asks it to close. Full mode and the space action are carried out here.
int MediaViewerModel::key(int key, bool autoRepeat)
{
  switch (media::viewerKey(key, autoRepeat, full_)) {
  case media::ViewerKey::leaveFull:
    toggleFull();
    return -1;
  case media::ViewerKey::close:
    return -2;
  case media::ViewerKey::pageRight:
    return target(rightStep());
  case media::ViewerKey::pageLeft:
    return target(leftStep());
  case media::ViewerKey::space:
    if (SpaceToggle* space = scope_.read(spaceToggleProvider))
      space->run();
    return -1;
  case media::ViewerKey::none:
    return -1;
  }
  return -1;
}

void MediaViewerModel::toggleFull()
{
  full_ = !full_;
  emit stateChanged();
}

void MediaViewerModel::download()
{
  const MediaItem* item = current();
  Scope* scope = scope_.get();
  if (!item || !scope)
    return;
  const S& s = scope->read(languageProvider).s();
  scope->read(toastsProvider).show(s.t(u"Downloading…"_s, u"در حال دریافت…"_s));
  scope->read(downloadsProvider).start(item->id(), item->url, media::downloadName(*item));
}

void MediaViewerModel::forward()
{
  const MediaItem* item = current();
  Scope* scope = scope_.get();
  // forwardable() also ensures that the item has a seq, which is dereferenced below.
  if (!item || !scope || !forwardable())
    return;
  showForwardSheet(*scope, item->roomId, {*item->seq});
}

void MediaViewerModel::learnRoom(qint64 roomId)
{
  // An entry is made before the query starts, so many items of one room cost a single lookup.
  if (roomId == 0 || secret_.contains(roomId))
    return;
  ChatRepository* repo =
      scope_.read(repositoryProvider) ? scope_.read(repositoryProvider)->get() : nullptr;
  if (!repo) {
    secret_.insert(roomId, false);
    return;
  }
  secret_.insert(roomId, true); // until the row says otherwise
  const QPointer<MediaViewerModel> self(this);
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine's frame. Captures would live in the lambda object, which is destroyed at the end of
  // this statement while the query may still be running.
  [](QPointer<MediaViewerModel> self, db::AppDb* db, qint64 roomId) -> QCoro::Task<> {
    std::optional<db::Room> row;
    try {
      row = co_await db->room(roomId);
    } catch (...) {
      row.reset();
    }
    // The viewer may have closed during the query, and the model with it.
    if (!self)
      co_return;
    self->secret_.insert(roomId, row && row->type == u"secret");
    // Makes the view read forwardable() again, now with the room's real type.
    emit self->stateChanged();
  }(self, &repo->db(), roomId);
}

} // namespace quorel
