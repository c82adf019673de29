/*
 * Puts the prompts of upload preparation on the root navigator. The preparing card and the
 * progress dialog are pushed without waiting and remembered in QPointers, so that their close
 * methods or the destructor can take them down. askQuality instead suspends until its sheet
 * answers. The scope is read through a ScopeLink at each call, and a method that gets no navigator
 * shows nothing.
 */
#include "features/composer/qml/upload_prompts.h"

#include "features/composer/quality_sheet.h"
#include "kit/layout_rules.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"

#include <QQuickWindow>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

NavUploadPrompts::NavUploadPrompts(Scope& scope, QQuickItem* asking)
    : asking_(asking)
{
  scope_.attach(scope);
}

NavUploadPrompts::~NavUploadPrompts()
{
  closePreparing();
  if (progress_)
    progress_->close();
}

// Visibility counts too: an item that still exists in a window but is hidden is not present.
bool NavUploadPrompts::present() const
{
  return scope_.get() && asking_ && asking_->window() && asking_->isVisible();
}

bool NavUploadPrompts::wide() const
{
  return asking_ && asking_->window() && isWide(asking_->window()->width());
}

void NavUploadPrompts::openPreparing()
{
  Navigator* nav = scope_.read(rootNavigatorProvider);
  // While one card is up a further call does nothing, so a single closePreparing undoes repeated
  // opens.
  if (!nav || preparing_)
    return;
  auto route = NavRoute::make(NavRoute::Kind::Overlay,
                              QUrl(u"qrc:/Quorel/Features/Composer/PreparingCard.qml"_s), {},
                              {{u"barrier"_s, QColor::fromRgbF(0, 0, 0, 0.18f)}});
  route->setName(u"preparing"_s);
  route->setDismissible(false);
  route->setBlocked(true); // Back does not close it
  preparing_ = nav->push(std::move(route));
}

void NavUploadPrompts::closePreparing()
{
  if (preparing_)
    preparing_->close();
  // Cleared at once, since the route object may outlive close() and would then keep the next
  // openPreparing from showing a card.
  preparing_ = nullptr;
}

QCoro::Task<std::optional<QualityChoice>> NavUploadPrompts::askQuality(UploadMeasure measure)
{
  Navigator* nav = scope_.read(rootNavigatorProvider);
  Language* language = scope_.read(languageProvider);
  if (!nav || !language)
    co_return std::nullopt;
  // Owned by this coroutine's frame while the sheet holds a bare pointer to it; it must not be
  // released before the answer has arrived.
  auto state = std::make_unique<QualitySheetState>(measure, language->s());
  const bool dialog = wide();
  auto route = NavRoute::make(
      dialog ? NavRoute::Kind::Dialog : NavRoute::Kind::Sheet,
      QUrl(u"qrc:/Quorel/Features/Composer/QualitySheet.qml"_s),
      {{u"state"_s, QVariant::fromValue<QObject*>(state.get())}, {u"dialog"_s, dialog}},
      {{u"maxWidth"_s, 420}});
  route->setName(u"quality"_s);
  QPointer<NavRoute> pushed = nav->push(std::move(route));
  if (!pushed)
    co_return std::nullopt;
  auto answering = routeAnswer(pushed);
  const QVariant answer = co_await answering;
  co_return QualitySheetState::fromAnswer(answer);
}

void NavUploadPrompts::openProgress(CompressionProgress* progress)
{
  Navigator* nav = scope_.read(rootNavigatorProvider);
  if (!nav)
    return;
  auto route = NavRoute::make(NavRoute::Kind::Dialog,
                              QUrl(u"qrc:/Quorel/Features/Composer/CompressionDialog.qml"_s),
                              {{u"progress"_s, QVariant::fromValue<QObject*>(progress)}});
  route->setName(u"compressing"_s);
  route->setDismissible(false);
  route->setBlocked(true);
  // The lambda below gets its own copy of this pointer, so Cancel still reaches this dialog after
  // closeProgress has cleared the member. With progress as the context object, the connection ends
  // when progress is destroyed.
  progress_ = nav->push(std::move(route));
  // Cancel closes the dialog at once; the loop stops before the next item.
  QObject::connect(progress, &CompressionProgress::cancelRequested, progress, [route = progress_] {
    if (route)
      route->close();
  });
}

QCoro::Task<> NavUploadPrompts::closeProgress()
{
  // The member is cleared before the wait, so a second call made meanwhile finds no route and
  // returns at once.
  QPointer<NavRoute> route = progress_;
  progress_ = nullptr;
  // Cancel may have closed the dialog already; a route that is gone or inactive is not waited for.
  if (!route || !route->active())
    co_return;
  // Listening starts before close(), so that an answer given during the close is not missed.
  auto answering = routeAnswer(route);
  route->close();
  co_await answering;
}

} // namespace quorel
