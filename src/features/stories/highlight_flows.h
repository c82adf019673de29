#pragma once

// What the owner and the visitors of a profile do with its highlights: play one, make one from
// the archive, add a story from the viewer, move one to the start of the row, delete one, and
// the story archive picker they choose stories in.
//
//   co_await openHighlight(scope, item, highlight);          // the viewer; the row reloads after
//   co_await createHighlightFlow(scope, item);               // the picker, the name, the request
//   co_await createHighlightFlow(scope, item, {{storyId}});  // only the name
//   co_await addToHighlight(scope, item, storyId);           // the sheet of one's highlights
//   std::optional<QList<StoryItem>> chosen =
//       co_await pickArchiveStories(scope, title, exclude, 97); // none unless "Done"
//
// Every flow checks after each wait that the window and the item that started it are still
// there, and otherwise stops or drops its toast. Every flow that changes a user's highlights
// invalidates that user's highlightsProvider entry. Failures toast; nothing is retried.

#include "base/scope.h"
#include "chat/api/highlights_api.h"
#include "chat/api/stories_api.h"
#include "kit/action_option.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace quorel {

class S;

/// The most stories a highlight holds (the server's limit too).
inline constexpr int highlightMaxStories = 100;

/// What the archive picker closes with when "Done" is pressed: the stories in the order chosen.
struct ArchivePick
{
  QList<StoryItem> stories;
};

/// The text for a failed create, add or save: "limit_reached" names the 100 stories, anything
/// else is "Something went wrong".
QString highlightErrorText(const S& s, const std::exception& error);

/// The ids for "Move to the start": `id` first, then the others of `row` in their order.
QList<qint64> highlightOrderWithFirst(const QList<StoryHighlight>& row, qint64 id);

/// The label under a circle and on a menu entry: the title, or "Highlight" when it is empty.
QString highlightLabel(const S& s, const QString& title);

/// Opens the story archive picker as a full-screen page on the window's navigator: the chosen
/// stories in the order of choosing when "Done" is pressed, none when it is left otherwise.
/// `exclude` never shows; at most `max` may be chosen.
QCoro::Task<std::optional<QList<StoryItem>>> pickArchiveStories(Scope& scope, QString title,
                                                                QSet<qint64> exclude = {},
                                                                int max = highlightMaxStories);

/// Loads the highlight afresh and plays it in the story viewer; its owner's row reloads once the
/// viewer has closed. A failure, or a highlight without stories the viewer may see, toasts.
QCoro::Task<> openHighlight(Scope& scope, QPointer<QObject> context, StoryHighlight highlight);

/// Without `stories` the archive picker ("New") chooses them first; then the name is asked and
/// the highlight made with the name trimmed. Leaving the picker or the name ends it.
QCoro::Task<> createHighlightFlow(Scope& scope, QPointer<QObject> context,
                                  std::optional<QList<qint64>> stories = std::nullopt);

/// The sheet "Add to highlight": "New" (createHighlightFlow with this story), then each of the
/// signed-in user's highlights (entries "h<id>", so equal titles stay apart). Completes once the
/// sheet closed and the chosen action started; the action goes on by itself.
QCoro::Task<> addToHighlight(Scope& scope, QPointer<QObject> context, qint64 storyId);

/// Asks, then deletes the highlight.
QCoro::Task<> deleteHighlightFlow(Scope& scope, QPointer<QObject> context,
                                  StoryHighlight highlight);

/// The owner's menu for one circle of `row`: "Edit highlight", "Move to the start" (not for the
/// first), "Delete highlight"; a popup menu at `at` (window coordinates) when given, else a
/// bottom sheet.
QCoro::Task<> manageHighlight(Scope& scope, QPointer<QObject> context, StoryHighlight highlight,
                              QList<StoryHighlight> row, std::optional<QPointF> at = std::nullopt);

/// The entries as a bottom sheet under `heading`, or as a menu at `at` (window coordinates);
/// once it closed while `live` holds, the chosen entry's work runs. Its key, or "".
QCoro::Task<QString> showHighlightActions(QPointer<Scope> scope, QList<ActionOption> entries,
                                          std::function<bool()> live,
                                          std::optional<QPointF> at = std::nullopt,
                                          QString heading = {});

/// Pushes the edit page of highlight `id` as an ordinary page on the window's navigator.
void openHighlightEditPage(Scope& scope, qint64 id);

} // namespace quorel

Q_DECLARE_METATYPE(quorel::ArchivePick)
