/*
 * Builds the circles from three sources, the session, the language and one person's highlights
 * entry, and turns a circle's key back into its highlight. A new scope or user id goes through
 * follow(), which moves the subscription to the right entry; later changes of a source land
 * directly in rebuild(). That refreshes list_ and owner_, and the tap and menu handlers decide
 * from these two, so they act on what the row last showed.
 */
#include "features/stories/qml/highlights_row_model.h"

#include "account/session_notifier.h"
#include "features/stories/highlight_flows.h"
#include "features/stories/highlights.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

QVariantMap highlightCoverOf(const StoryHighlight& h)
{
  return {{u"title"_s, h.title},
          {u"coverUrl"_s, h.coverUrl.value_or(QString())},
          {u"coverPreview"_s, h.coverPreview.value_or(QString())},
          {u"coverStyle"_s, h.coverStyle.value_or(QJsonObject())}};
}

HighlightCirclesModel::HighlightCirclesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &HighlightCircle::key,
            {{KeyRole, "key", [](const HighlightCircle& c) { return QVariant(c.key); }},
             {LabelRole, "label", [](const HighlightCircle& c) { return QVariant(c.label); }},
             {CoverRole, "cover", [](const HighlightCircle& c) { return QVariant(c.cover); }},
             {RingRole, "ring", [](const HighlightCircle& c) { return QVariant(c.ring); }}})
{}

HighlightCirclesModel::~HighlightCirclesModel() = default;

HighlightsRowModel::HighlightsRowModel(QObject* parent)
    : ScreenModel(parent)
{}

HighlightsRowModel::~HighlightsRowModel()
{
  // QObject would cut this connection only in its own destructor, after list_ and circles_ are
  // gone; cutting it here keeps a late change from reaching rebuild() on a half-destroyed model.
  QObject::disconnect(entryChanged_);
}

void HighlightsRowModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &HighlightsRowModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &HighlightsRowModel::rebuild);
  follow();
}

void HighlightsRowModel::setUserIdValue(double id)
{
  // Compared as integers, so 7.0 and 7.9 count as the same id; an unchanged id keeps the current
  // list and subscription.
  if (qint64(id) == userId_)
    return;
  userId_ = qint64(id);
  emit userIdChanged();
  follow();
}

void HighlightsRowModel::follow()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  QObject::disconnect(entryChanged_);
  // rebuild() keeps list_ while the new entry has no value, so without this the previous person's
  // circles would stay under the new id.
  list_.clear();
  // An id of 0 or below gets no entry, and rebuild() then leaves the list empty.
  entry_ = userId_ > 0 ? scope->read(highlightsProvider, userId_) : nullptr;
  if (entry_)
    entryChanged_ =
        connect(entry_.get(), &HighlightsEntry::changed, this, &HighlightsRowModel::rebuild);
  rebuild();
}

void HighlightsRowModel::rebuild()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s)
    return;
  const std::optional<Session>& session = scope->read(sessionProvider).session();
  owner_ = session && userId_ > 0 && session->profile.id == userId_;
  // The last list received stays while a reload runs or after one failed.
  if (entry_ && entry_->value())
    list_ = *entry_->value();
  QList<HighlightCircle> circles;
  for (const StoryHighlight& h : std::as_const(list_))
    circles << HighlightCircle{u"highlight-"_s + QString::number(h.id), highlightLabel(*s, h.title),
                               highlightCoverOf(h), true};
  if (owner_)
    circles << HighlightCircle{u"highlight-new"_s, s->t(u"New"_s, u"جدید"_s), {}, false};
  circles_.setCircles(circles);
  emit changed();
}

std::optional<StoryHighlight> HighlightsRowModel::highlightOf(const QString& key) const
{
  // Whole keys are compared: "highlight-3" finds id 3 but not 31, and "highlight-new" finds
  // nothing.
  for (const StoryHighlight& h : list_)
    if (key == u"highlight-"_s + QString::number(h.id))
      return h;
  return std::nullopt;
}

void HighlightsRowModel::tap(const QString& key)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  if (key == u"highlight-new") {
    if (owner_)
      createHighlightFlow(*scope, this);
    return;
  }
  // A key that is no longer in list_ finds nothing, and the tap is dropped.
  if (const std::optional<StoryHighlight> h = highlightOf(key))
    openHighlight(*scope, this, *h);
}

void HighlightsRowModel::manage(const QString& key)
{
  manageWith(key, std::nullopt);
}

void HighlightsRowModel::manageAt(const QString& key, QPointF at)
{
  manageWith(key, at);
}

void HighlightsRowModel::manageWith(const QString& key, std::optional<QPointF> at)
{
  Scope* scope = scope_.get();
  if (!scope || !owner_)
    return;
  if (const std::optional<StoryHighlight> h = highlightOf(key))
    manageHighlight(*scope, this, *h, list_, at);
}

} // namespace quorel
