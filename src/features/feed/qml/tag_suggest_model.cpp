/*
 * Turns the word at a field's caret into a list of completions and writes the chosen one back.
 * Notify signals of the field lead to changed(), which finds the word and restarts a timer; the
 * timer runs fetch(), whose reply passes through setHits() into the rows. pick() and Escape end
 * the word by clearing the anchor and then the rows. Since being open depends on both anchor and
 * rows, setAnchor() and setHits() each compare open() with wasOpen_ and signal a difference.
 * Without an attached scope there is no timer, so nothing is fetched.
 */
#include "features/feed/qml/tag_suggest_model.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "chat/api/explore_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "l10n/language.h"

#include <QCoro/QCoroTask>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// The sigil is part of the key, so the hashtag cats (#cats) and the account cats (@cats) stay two
// rows.
QString tagHitKey(const TagHit& hit)
{
  return (hit.tag ? u"#"_s : u"@"_s) + hit.name;
}

} // namespace

TagSuggestModel::TagSuggestModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &tagHitKey,
            {{Qt::DisplayRole, {}, &TagHit::name},
             {TagRole, "tag", &TagHit::tag},
             {NameRole, "name", &TagHit::name},
             {TitleRole, "title", &TagHit::title},
             {SubtitleRole, "subtitle", &TagHit::subtitle},
             {PictureRole, "picture", &TagHit::picture},
             // The highlight lives beside the rows; setHighlighted() announces it.
             {HighlightedRole, "highlighted", [this](const TagHit& hit) {
                // The range check covers an empty list, where highlighted_ is 0 but no row exists.
                return highlighted_ >= 0 && highlighted_ < rows_.rows().size() &&
                       tagHitKey(rows_.rows().at(highlighted_)) == tagHitKey(hit);
              }}})
{}

TagSuggestModel::~TagSuggestModel()
{
  if (field_)
    field_->removeEventFilter(this);
}

void TagSuggestModel::componentComplete()
{
  // A scope already given through attach() is kept.
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void TagSuggestModel::attach(Scope& scope)
{
  scope_.attach(scope);
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, &TagSuggestModel::fetch);
  // The timer runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { timer_.reset(); });
}

void TagSuggestModel::setField(QQuickItem* field)
{
  if (field_ == field)
    return;
  if (field_)
    field_->removeEventFilter(this);
  // Replacing the link destroys the previous one, and its destroyed handler, set up below,
  // disconnects the previous field from this model.
  fieldLink_ = std::make_unique<QObject>();
  field_ = field;
  if (field_) {
    // The keys reach the filter before the field takes them.
    field_->installEventFilter(this);
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("changed()"));
    const QMetaObject* meta = field_->metaObject();
    for (const char* name : {"text", "cursorPosition", "selectionStart", "selectionEnd",
                             "activeFocus", "preeditText"}) {
      // A property the field lacks gives an invalid QMetaProperty and is skipped.
      const QMetaProperty p = meta->property(meta->indexOfProperty(name));
      if (p.isValid() && p.hasNotifySignal())
        connect(field_.data(), p.notifySignal(), this, slot);
    }
    // Those connections end with the field or with the next field.
    connect(fieldLink_.get(), &QObject::destroyed, this, [this, f = QPointer<QQuickItem>(field_)] {
      if (f)
        disconnect(f.data(), nullptr, this, nullptr);
    });
  }
  changed();
  emit fieldChanged();
}

QString TagSuggestModel::text() const
{
  return field_ ? field_->property("text").toString() : QString();
}

// In "hi #ca" with the caret at 6, the word has anchor 3, sigil # and query ca.
void TagSuggestModel::changed()
{
  std::optional<TagWord> word;
  if (field_ && field_->hasActiveFocus()) {
    const int start = field_->property("selectionStart").toInt();
    const int end = field_->property("selectionEnd").toInt();
    // A range selected is no place to complete a word.
    if (start == end)
      word = tagWordAt(text(), field_->property("cursorPosition").toInt());
  }
  // After Escape at anchor 3, typing on keeps the anchor at 3 and the popup closed; a word at
  // another anchor passes and clears dismissed_.
  if (!word || (dismissed_ && *dismissed_ == word->anchor)) {
    setAnchor(std::nullopt);
    close();
    return;
  }
  dismissed_.reset();
  // One keystroke can notify several properties; the repeats find the same word and must not
  // restart the delay.
  if (anchor_ == word->anchor && sigil_ == word->sigil && query_ == word->query)
    return;
  setAnchor(word->anchor);
  sigil_ = word->sigil;
  query_ = word->query;
  if (timer_) {
    timer_->stop();
    timer_->start(kFetchDelayMs);
  }
}

void TagSuggestModel::fetch()
{
  Scope* scope = scope_.get();
  if (!scope || !scope->read(repositoryProvider).get() || !anchor_)
    return;
  // What the coroutine needs is passed as parameters, which live in its frame, while captures
  // would die with the lambda object at the end of this statement. sigil and query are copies, to
  // be compared with the model's after the wait.
  [](QPointer<TagSuggestModel> self, ExploreApi& explore, QString sigil,
     QString query) -> QCoro::Task<> {
    QList<QJsonObject> mentions;
    QList<TagUse> tags;
    try {
      if (sigil == u"@")
        mentions = co_await explore.mentions(query, self);
      else
        tags = co_await explore.hashtags(query, self);
    } catch (...) {
      // A failed search leaves the popup as it was.
      co_return;
    }
    // Only the answer to the word still at the caret is shown, in a window still there.
    if (!self || !self->anchor_ || self->sigil_ != sigil || self->query_ != query)
      co_return;
    Scope* scope = self->scope_.get();
    ChatRepository* repo = scope ? scope->read(repositoryProvider).get() : nullptr;
    if (!repo)
      co_return;
    const S& s = scope->read(languageProvider).s();
    QList<TagHit> hits;
    for (const QJsonObject& m : std::as_const(mentions))
      hits.append(mentionHit(m, [repo](const QString& url) { return repo->absolute(url); }));
    for (const TagUse& use : std::as_const(tags))
      hits.append(hashtagHit(use, s));
    self->setHits(hits);
  }(this, scope->read(exploreApiProvider), sigil_, query_);
}

void TagSuggestModel::setHits(const QList<TagHit>& hits)
{
  QList<TagHit> rows;
  QSet<QString> keys;
  for (const TagHit& hit : hits) {
    // The same completion twice (a person and a room of one handle) is one row.
    if (!keys.contains(tagHitKey(hit))) {
      keys.insert(tagHitKey(hit));
      rows.append(hit);
    }
  }
  // Reset before the rows change, so the highlight role is not read against the old index during
  // the update.
  highlighted_ = 0;
  rows_.setRows(rows);
  if (rowCount() > 0)
    emit dataChanged(index(0), index(rowCount() - 1), {HighlightedRole});
  emit highlightedChanged();
  if (open() != wasOpen_) {
    wasOpen_ = open();
    emit openChanged();
  }
}

void TagSuggestModel::setHighlighted(int index)
{
  if (highlighted_ == index)
    return;
  highlighted_ = index;
  if (rowCount() > 0)
    emit dataChanged(this->index(0), this->index(rowCount() - 1), {HighlightedRole});
  emit highlightedChanged();
}

void TagSuggestModel::setAnchor(std::optional<qsizetype> anchor)
{
  if (anchor_ == anchor)
    return;
  anchor_ = anchor;
  emit anchorChanged();
  // When the anchor goes while hits remain, openChanged is sent here; the close() that follows
  // then finds wasOpen_ up to date and does not send it again.
  if (open() != wasOpen_) {
    wasOpen_ = open();
    emit openChanged();
  }
}

void TagSuggestModel::close()
{
  // Stops a fetch not yet sent; a reply already on its way is dropped in fetch() because the
  // callers clear the anchor first.
  if (timer_)
    timer_->stop();
  if (!rows_.rows().isEmpty())
    setHits({});
}

void TagSuggestModel::pick(int index)
{
  if (!anchor_ || !field_ || index < 0 || index >= rows_.rows().size())
    return;
  // A copy, because close() empties the rows.
  const TagHit hit = rows_.rows().at(index);
  const qsizetype anchor = *anchor_;
  const int caret = field_->property("cursorPosition").toInt();
  const TagPick done = pickTag(text(), anchor, caret, hit);
  setAnchor(std::nullopt);
  close();
  // The word is replaced in place, so the field's undo keeps it as one edit.
  QPointer<QQuickItem> field = field_;
  // For "hi #ca" with the caret at 6 and the hit #cats, remove(3, 6) leaves "hi " and insert(3,
  // "#cats ") gives "hi #cats " with the caret at 9. Handlers of the field's signals may run in
  // between, hence the QPointer tests.
  QMetaObject::invokeMethod(field, "remove", Q_ARG(int, int(anchor)),
                            Q_ARG(int, std::max(caret, int(anchor))));
  if (field)
    QMetaObject::invokeMethod(field, "insert", Q_ARG(int, int(anchor)),
                              Q_ARG(QString, done.text.mid(anchor, done.caret - anchor)));
  if (field) {
    field->setProperty("cursorPosition", int(done.caret));
    field->forceActiveFocus();
  }
}

QRectF TagSuggestModel::placement(const QRectF& caret, qreal overlayWidth, qreal overlayHeight,
                                  qreal bottomInset, bool rtl) const
{
  return popupPlacement(caret, {overlayWidth, overlayHeight}, bottomInset, int(rows_.rows().size()),
                        rtl);
}

bool TagSuggestModel::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != field_ || event->type() != QEvent::KeyPress || !open())
    return KeyedListModel::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int n = int(rows_.rows().size());
  switch (key->key()) {
  case Qt::Key_Down:
    // open() ensures that n is at least 1. With 3 rows, Down from 2 gives 3 % 3 = 0 and Up from 0
    // gives 2 % 3 = 2.
    setHighlighted((highlighted_ + 1) % n);
    return true;
  case Qt::Key_Up:
    setHighlighted((highlighted_ - 1 + n) % n);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Tab:
    pick(highlighted_);
    return true;
  case Qt::Key_Escape:
    // Saved before setAnchor() clears it.
    dismissed_ = anchor_;
    setAnchor(std::nullopt);
    close();
    return true;
  default:
    return KeyedListModel::eventFilter(watched, event);
  }
}

} // namespace quorel
