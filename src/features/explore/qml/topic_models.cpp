/*
 * Feeds a bar of topic chips, the list of a topic's rooms with joining, and a chooser of
 * interests. Each model keeps plain state and has one step, rebuild() or show(), that turns it
 * into rows for its list model; language changes run the same step, so texts are renewed without a
 * request. Room rows are made from loaded_, so a join marks the stored room first and then shows
 * the list again.
 */
#include "features/explore/qml/topic_models.h"

#include "account/session_notifier.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "chat/repository_provider.h"
#include "features/explore/interests.h"
#include "features/explore/topics.h"
#include "kit/toasts.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString somethingWentWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

} // namespace

TopicChipsModel::TopicChipsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &TopicChip::key,
            {{KeyRole, "key", [](const TopicChip& c) { return QVariant(c.key); }},
             {LabelRole, "label", [](const TopicChip& c) { return QVariant(c.label); }},
             {SelectedRole, "selected", [](const TopicChip& c) { return QVariant(c.selected); }}})
{}

// ---- the topic bar ----

TopicBarModel::TopicBarModel(QObject* parent)
    : ScreenModel(parent)
{}

void TopicBarModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(interestsProvider), &Interests::changed, this, &TopicBarModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &TopicBarModel::rebuild);
  rebuild();
}

void TopicBarModel::setSelected(const QString& key)
{
  if (key == selected_)
    return;
  // Stored before rebuild(), which then compares the old and new chips using the same key. If the
  // key's place has not moved, rebuild() stays silent and selectedChanged is emitted once, below,
  // when the chips are already marked.
  selected_ = key;
  rebuild();
  emit selectedChanged();
}

void TopicBarModel::setFirstLabel(const QString& label)
{
  if (label == firstLabel_)
    return;
  firstLabel_ = label;
  rebuild();
}

int TopicBarModel::selectedIndex() const
{
  // Searches the chips now in the list, not the ones being built; -1 means that the selected key
  // has no chip.
  const QList<TopicChip>& chips = chips_.chips();
  for (qsizetype i = 0; i < chips.size(); ++i) {
    if (chips.at(i).key == selected_)
      return int(i);
  }
  return -1;
}

void TopicBarModel::rebuild()
{
  const S* s = language();
  const Interests* interests = scope_.read(interestsProvider);
  // Before attach() nothing can be built; the setters still keep their values, and attach()
  // rebuilds with them.
  if (!s || !interests)
    return;
  QList<TopicChip> chips;
  for (const QString& key : topicBarKeys(interests->value())) {
    // The empty key is the chip that stands for no topic. It takes firstLabel_, or the word for
    // "Picked" when that is empty; other keys take their topic's label.
    const QString label = !key.isEmpty()          ? topicLabel(*s, key)
                          : firstLabel_.isEmpty() ? s->t(u"Picked"_s, u"منتخب"_s)
                                                  : firstLabel_;
    chips.append({key, label, key == selected_});
  }
  // Taken while the old chips are still in place. If new interests move the selected topic from
  // position 3 to 1, selected_ is unchanged but the index is not, so listeners must be told.
  const int before = selectedIndex();
  chips_.setChips(chips);
  emit chipsChanged();
  if (selectedIndex() != before)
    emit selectedChanged();
}

// ---- the communities of a topic ----

TopicRoomRowsModel::TopicRoomRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &TopicRoomRow::id,
            {{IdRole, "roomId", [](const TopicRoomRow& r) { return QVariant(r.id); }},
             {NameRole, "name", [](const TopicRoomRow& r) { return QVariant(r.name); }},
             {DescriptionRole, "description",
              [](const TopicRoomRow& r) { return QVariant(r.description); }},
             {AvatarRole, "avatarUrl", [](const TopicRoomRow& r) { return QVariant(r.avatarUrl); }},
             {VerifiedRole, "verified", [](const TopicRoomRow& r) { return QVariant(r.verified); }},
             {CountsRole, "counts", [](const TopicRoomRow& r) { return QVariant(r.counts); }},
             {MemberRole, "member", [](const TopicRoomRow& r) { return QVariant(r.member); }}})
{}

TopicRoomsModel::TopicRoomsModel(QObject* parent)
    : ScreenModel(parent)
{}

void TopicRoomsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &TopicRoomsModel::show);
  // Until this is set, setTopic() only stores the topic, so a topic given before attach() is
  // loaded once, by the call below.
  started_ = true;
  load();
}

void TopicRoomsModel::setTopic(const QString& topic)
{
  if (topic == topic_)
    return;
  topic_ = topic;
  emit topicChanged();
  if (started_)
    load();
}

QString TopicRoomsModel::countsLine(const S& s, const TopicRoom& room)
{
  // Members are listed even at 0, the other two only above 0: in English, 12 members, 3 online and
  // nothing today read "12 members · 3 online".
  QStringList parts{compactCount(room.memberCount, s.isFa()) + s.t(u" members"_s, u" عضو"_s)};
  if (room.online > 0)
    parts.append(compactCount(room.online, s.isFa()) + s.t(u" online"_s, u" آنلاین"_s));
  if (room.today > 0)
    parts.append(compactCount(room.today, s.isFa()) + s.t(u" posts today"_s, u" پست امروز"_s));
  // A Persian line starts with a right-to-left mark: the count's Latin "K" would otherwise set
  // the line's direction.
  return (s.isFa() ? u"\u200f"_s : QString()) + parts.join(u" · "_s);
}

void TopicRoomsModel::load()
{
  // Emptied and shown before the request, so the last topic's rooms do not stand under the new one
  // while it loads.
  loaded_.clear();
  loading_ = true;
  show();
  const SessionNotifier* session = scope_.read(sessionProvider);
  ExploreApi* api = scope_.read(exploreApiProvider);
  // supersede(0) drops an answer still on its way, which would otherwise fill the list that was
  // just emptied.
  if (!session || !api || AccountRepository::keyOf(*session).isEmpty()) {
    // Signed out: the topic reads as empty, as a failure does.
    supersede(0);
    loading_ = false;
    show();
    return;
  }
  run([api, topic = topic_,
       owner = QPointer<QObject>(this)]() { return api->topicRooms(topic, owner); },
      [this](const QList<TopicRoom>& rooms) {
        loaded_ = rooms;
        loading_ = false;
        show();
      },
      {.busy = false, .failed = [this](const std::exception&) {
         // loaded_ was emptied at the start of load(), so a failure leaves an empty list that is
         // no longer loading.
         loading_ = false;
         show();
       }});
}

void TopicRoomsModel::show()
{
  const S* s = language();
  QList<TopicRoomRow> rows;
  if (s) {
    // The provider is asked for only where the scope has it. Without a repository the avatar links
    // are passed on as they came.
    const AccountRepository* account = scope_.get() && scope_.get()->has(repositoryProvider)
                                           ? scope_.read(repositoryProvider)
                                           : nullptr;
    const ChatRepository* repo = account ? account->get() : nullptr;
    for (const TopicRoom& room : std::as_const(loaded_)) {
      rows.append({.id = room.id,
                   .name = room.name,
                   .description = room.description,
                   .avatarUrl = repo && !room.avatarUrl.isEmpty() ? repo->absolute(room.avatarUrl)
                                                                  : room.avatarUrl,
                   .verified = room.verified,
                   .counts = countsLine(*s, room),
                   .member = room.member});
    }
  }
  // Without a language this puts in an empty list, but loaded_ is kept, so a later show() can fill
  // it again.
  rooms_.setRows(rows);
  emit roomsChanged();
}

// The lane keeps the low 30 bits of the id and adds 1, so room 5 runs in lane 6. The result lies
// between 1 and 1073741824: it fits an int and never meets lane 0, which load() supersedes. Ids
// that differ only above those bits share a lane.
void TopicRoomsModel::join(qint64 id)
{
  ExploreApi* api = scope_.read(exploreApiProvider);
  // Used both for a missing api and for a failed request. The scope is tested when it runs, as the
  // page may have been left by then.
  const auto failed = [this](const std::exception&) {
    if (const S* s = language(); s && scope_)
      scope_.read(toastsProvider)->show(somethingWentWrong(*s));
  };
  if (!api) {
    failed(std::exception());
    return;
  }
  // A lane per room: joining one does not drop the answer of another.
  run([api, id, owner = QPointer<QObject>(this)]() { return api->follow(id, owner); },
      [this, id]() {
        // If the topic changed while the request ran, the room may no longer be in the list; then
        // nothing is marked and the same rows are shown again.
        for (TopicRoom& room : loaded_) {
          if (room.id == id)
            room.member = true;
        }
        show();
      },
      {.busy = false, .failed = failed, .lane = int(1 + (id & 0x3fffffff))});
}

// ---- the interests chooser ----

InterestsChooserModel::InterestsChooserModel(QObject* parent)
    : ScreenModel(parent)
{}

void InterestsChooserModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &InterestsChooserModel::rebuild);
  // The initial keys seed the choice on the first attach only. A second attach keeps what the user
  // toggled, and a later setInitial() does not touch on_.
  if (!started_) {
    started_ = true;
    on_ = QSet<QString>(initial_.cbegin(), initial_.cend());
  }
  rebuild();
}

void InterestsChooserModel::setInitial(const QStringList& keys)
{
  if (keys == initial_)
    return;
  initial_ = keys;
  emit initialChanged();
}

void InterestsChooserModel::toggle(const QString& key)
{
  // remove() tells whether the key was on, so a key that was off is the one inserted; toggling
  // twice gives the first state back.
  if (!on_.remove(key))
    on_.insert(key);
  rebuild();
}

QStringList InterestsChooserModel::result() const
{
  // A QSet has no fixed order, so the keys go through topicOrder() before they are handed out.
  return topicOrder(QStringList(on_.cbegin(), on_.cend()));
}

void InterestsChooserModel::rebuild()
{
  const S* s = language();
  if (!s)
    return;
  QList<TopicChip> chips;
  for (const QString& key : topicKeys()) {
    // "other" gets no chip to toggle. If it was among the initial keys it stays in on_ and still
    // reaches topicOrder() in result().
    if (key != u"other")
      chips.append({key, topicLabel(*s, key), on_.contains(key)});
  }
  chips_.setChips(chips);
}

} // namespace quorel
