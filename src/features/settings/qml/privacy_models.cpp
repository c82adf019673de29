/*
 * Backs the privacy pages: a rule with exceptions, last activity, phone number or messages, and
 * blocked users. PrivacyPageModel holds what they share: the first read of the privacy record,
 * which goes to the subclass's apply(), and save(), which sends a change and may feed the answer
 * back through apply(). The three pages over that record ignore edits until loaded_, change their
 * own state first and then send it. The blocked list goes its own way: it reads another list and,
 * after an unblock, reads it again.
 */
#include "features/settings/qml/privacy_models.h"

#include "account/session_notifier.h"
#include "chat/api/account_api.h"
#include "chat/api/users_api.h"
#include "chat/chat_providers.h"
#include "chat/repository_provider.h"
#include "kit/toasts.h"
#include "l10n/s.h"

#include <QJSValue>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

using settings::PrivacyPerson;

namespace {

/// The people the picker chose ([{userId, name}] from QML), in its order; entries without an
/// id are left out.
QList<PrivacyPerson> pickedPrivacyPeople(const QVariant& chosen)
{
  // An array made in QML can arrive wrapped in a QJSValue, which toList() would not open; a plain
  // variant list is taken as it is.
  const QVariant list =
      chosen.canConvert<QJSValue>() ? chosen.value<QJSValue>().toVariant() : chosen;
  QList<PrivacyPerson> people;
  for (const QVariant& entry : list.toList()) {
    const QVariantMap m = entry.toMap();
    bool ok = false;
    // A missing or unreadable userId leaves ok false and the entry is dropped, as is the id 0.
    // Picture and username stay empty here; on pages that apply the answer to a save, the server's
    // record then replaces these entries.
    const qint64 id = m.value(u"userId"_s).toLongLong(&ok);
    if (ok && id != 0)
      people << PrivacyPerson{
          .id = id, .displayName = m.value(u"name"_s).toString(), .avatarUrl = {}, .username = {}};
  }
  return people;
}

// JavaScript numbers are doubles, so ids cross to QML as double, exact up to 2^53
// (9007199254740992). The remove methods and unblock() cast them back to qint64.
QVariantList privacyIdValues(const QList<PrivacyPerson>& people)
{
  QVariantList ids;
  for (const PrivacyPerson& p : people)
    ids << QVariant::fromValue(double(p.id));
  return ids;
}

/// `people` with `added` at the end, each id once.
QList<PrivacyPerson> privacyJoined(QList<PrivacyPerson> people, const QList<PrivacyPerson>& added)
{
  // The check runs against the growing list, so repeats within `added` are caught too: 1, 2 joined
  // with 2, 3, 3 gives 1, 2, 3. Somebody already present keeps the old place and details.
  for (const PrivacyPerson& p : added) {
    const bool present = std::any_of(people.cbegin(), people.cend(),
                                     [&p](const PrivacyPerson& q) { return q.id == p.id; });
    if (!present)
      people << p;
  }
  return people;
}

// Works on a copy, so a caller can compare sizes with its own list to learn whether anybody was
// taken out.
QList<PrivacyPerson> privacyWithout(QList<PrivacyPerson> people, const QList<qint64>& ids)
{
  people.removeIf([&ids](const PrivacyPerson& p) { return ids.contains(p.id); });
  return people;
}

// The mode arrives from QML as free text; choose() uses this to keep other words from being stored
// or sent.
bool isPrivacyMode(const QString& mode)
{
  return mode == u"everyone" || mode == u"contacts" || mode == u"nobody";
}

} // namespace

// ---- people ----

PrivacyPeopleModel::PrivacyPeopleModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &PrivacyPerson::id,
          {{UserIdRole, "userId", [](const PrivacyPerson& p) { return QVariant(double(p.id)); }},
           {NameRole, "name", [](const PrivacyPerson& p) { return QVariant(p.displayName); }},
           {AvatarRole, "avatarUrl", [](const PrivacyPerson& p) { return QVariant(p.avatarUrl); }},
           {UsernameRole, "username", [](const PrivacyPerson& p) { return QVariant(p.username); }}})
{}

PrivacyPeopleModel::~PrivacyPeopleModel() = default;

void PrivacyPeopleModel::setPeople(const QList<PrivacyPerson>& people)
{
  // The signal is for a changed number of people only; swapping one person for another leaves it
  // silent.
  const int before = count();
  rows_.setRows(people);
  if (count() != before)
    emit countChanged();
}

// ---- what the pages share ----

void PrivacyPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Without an API no read starts and the page stays unloaded.
  AccountApi* api = account();
  if (!api)
    return;
  // The first read: a failure keeps the spinner.
  run([api, owner = QPointer<QObject>(this)] { return api->privacy(owner); },
      [this](const QJsonObject& record) {
        // Set before apply(), whose changed() makes the view read loaded and the new values
        // together.
        loaded_ = true;
        apply(record);
      },
      {.busy = false, .failed = [](const std::exception&) {}});
}

// Null when the scope is gone or has no repository; accountApiProvider is read only past that
// check. The Untracked guard lives until the function returns, so it covers that read.
AccountApi* PrivacyPageModel::account() const
{
  Scope* scope = scope_.get();
  if (!scope || !scope->read(repositoryProvider).get())
    return nullptr;
  Scope::Untracked untracked(*scope);
  return &scope->read(accountApiProvider);
}

// Makes relative picture addresses absolute for the view. Empty ones and those starting with
// "http" stay, as do all of them when there is no session.
QList<PrivacyPerson> PrivacyPageModel::shownPeople(QList<PrivacyPerson> people) const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  for (PrivacyPerson& p : people) {
    if (!p.avatarUrl.isEmpty() && !p.avatarUrl.startsWith(u"http") && session && session->session())
      p.avatarUrl = session->session()->absolute(p.avatarUrl);
  }
  return people;
}

// The shared way to send a change. Saves have one lane, so a newer one drops the answer to an
// older one, which could otherwise put back a state the user has since changed. With applyAnswer
// the returned record replaces the page's values; without it they stay as set. The template is
// defined in this .cpp, so it can be used only from here.
template <class Job> void PrivacyPageModel::save(Job job, bool applyAnswer)
{
  run(std::move(job),
      [this, applyAnswer](const QJsonObject& record) {
        if (applyAnswer)
          apply(record);
      },
      {.busy = false,
       .failed = [this](const std::exception&) { toastFailure(); },
       .lane = kSaveLane});
}

void PrivacyPageModel::toastFailure()
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

// ---- a rule with exceptions ----

PrivacyRuleModel::PrivacyRuleModel(QObject* parent)
    : PrivacyPageModel(parent)
{}

PrivacyRuleModel::~PrivacyRuleModel() = default;

void PrivacyRuleModel::attach(Scope& scope)
{
  // A page of no known rule reads nothing and keeps its spinner.
  if (!what()) {
    // Calls the grandparent's attach, because the one in between would start the read.
    ScreenModel::attach(scope);
    return;
  }
  PrivacyPageModel::attach(scope);
  // The texts are "" while there is no language, so the view is told to read them again once the
  // page is attached.
  emit changed();
}

// Only tells the view; it does not read the record. The rule has to be set before attach(), which
// decides by it whether to read at all.
void PrivacyRuleModel::setRule(const QString& rule)
{
  if (rule == rule_)
    return;
  rule_ = rule;
  emit changed();
}

// This text, like the question and the explanation, is "" until there is a language and rule_
// names a known rule.
QString PrivacyRuleModel::title() const
{
  const S* s = language();
  return s && what() ? settings::privacyRuleTitle(*what(), *s) : QString();
}

QString PrivacyRuleModel::question() const
{
  const S* s = language();
  return s && what() ? settings::privacyRuleQuestion(*what(), *s) : QString();
}

QString PrivacyRuleModel::explanation() const
{
  const S* s = language();
  return s && what() ? settings::privacyRuleExplanation(*what(), *s) : QString();
}

QVariantList PrivacyRuleModel::allowIds() const
{
  return privacyIdValues(allowed_.people());
}

QVariantList PrivacyRuleModel::denyIds() const
{
  return privacyIdValues(denied_.people());
}

void PrivacyRuleModel::apply(const QJsonObject& record)
{
  // A record without this member gives an empty object, so the calls below get undefined values,
  // and "everyone" is handed over as the mode to fall back on.
  const QJsonObject rule = record.value(rule_).toObject();
  mode_ = settings::privacyMode(rule.value(u"mode"), u"everyone"_s);
  allowed_.setPeople(shownPeople(settings::privacyPeople(rule.value(u"allow"))));
  denied_.setPeople(shownPeople(settings::privacyPeople(rule.value(u"deny"))));
  emit changed();
}

// Choosing the current mode again sends nothing. mode_ is set before saveRule(), which builds the
// request from it.
void PrivacyRuleModel::choose(const QString& mode)
{
  if (!loaded_ || !isPrivacyMode(mode) || mode == mode_)
    return;
  mode_ = mode;
  emit changed();
  saveRule();
}

void PrivacyRuleModel::remove(const QString& list, double userId)
{
  // A list name other than "allow" or "deny" gives null and the call does nothing.
  PrivacyPeopleModel* people = list == u"allow" ? &allowed_ : list == u"deny" ? &denied_ : nullptr;
  if (!loaded_ || !people)
    return;
  const QList<PrivacyPerson> left = privacyWithout(people->people(), {qint64(userId)});
  // Equal sizes mean the person was not in the list, so there is nothing to send.
  if (left.size() == people->people().size())
    return;
  people->setPeople(left);
  emit changed();
  saveRule();
}

// Adds people to one list and takes them out of the other, so that nobody picked here is both
// allowed and denied. With 7 and 9 denied, adding 7 to "allow" leaves 9 denied and puts 7 at the
// end of the allowed.
void PrivacyRuleModel::add(const QString& list, const QVariant& chosen)
{
  const bool toAllow = list == u"allow";
  if (!loaded_ || (!toAllow && list != u"deny"))
    return;
  const QList<PrivacyPerson> picked = pickedPrivacyPeople(chosen);
  if (picked.isEmpty())
    return;
  PrivacyPeopleModel& into = toAllow ? allowed_ : denied_;
  PrivacyPeopleModel& other = toAllow ? denied_ : allowed_;
  // Both lists are settled before changed() and saveRule(), because one request carries the two of
  // them.
  other.setPeople(privacyWithout(other.people(), settings::privacyIds(picked)));
  into.setPeople(privacyJoined(into.people(), picked));
  emit changed();
  saveRule();
}

// Sends the mode and both lists whole each time, not just the difference, so a save that replaces
// an earlier one loses nothing. The values are copied when the save starts; later edits go out
// with a save of their own.
void PrivacyRuleModel::saveRule()
{
  AccountApi* api = account();
  if (!api) {
    toastFailure();
    return;
  }
  save(
      [api, owner = QPointer<QObject>(this), key = rule_,
       value = settings::privacyRuleValue(mode_, settings::privacyIds(allowed_.people()),
                                          settings::privacyIds(denied_.people()))] {
        return api->setPrivacyRule(key, value, owner);
      },
      true);
}

// ---- last activity ----

LastSeenPrivacyModel::LastSeenPrivacyModel(QObject* parent)
    : PrivacyPageModel(parent)
{}

LastSeenPrivacyModel::~LastSeenPrivacyModel() = default;

void LastSeenPrivacyModel::attach(Scope& scope)
{
  PrivacyPageModel::attach(scope);
  // As on the rule page, the view reads its values again after attaching.
  emit changed();
}

QVariantList LastSeenPrivacyModel::shownIds() const
{
  return privacyIdValues(people_.people());
}

// people_ is only the visible copy of one of the two lists, the one hideFromShown() picks. It has
// to be refilled after a change of the mode or of either list, or the view would go on showing the
// old people.
void LastSeenPrivacyModel::redraw()
{
  people_.setPeople(hideFromShown() ? hideFrom_ : showTo_);
  emit changed();
}

// Both lists are kept although one is shown, because saveLastSeen() sends both.
void LastSeenPrivacyModel::apply(const QJsonObject& record)
{
  mode_ = settings::privacyMode(record.value(u"last_seen"), u"everyone"_s);
  hideFrom_ = shownPeople(settings::privacyPeople(record.value(u"hide_from")));
  showTo_ = shownPeople(settings::privacyPeople(record.value(u"show_to")));
  redraw();
}

void LastSeenPrivacyModel::choose(const QString& mode)
{
  if (!loaded_ || !isPrivacyMode(mode) || mode == mode_)
    return;
  mode_ = mode;
  redraw();
  saveLastSeen();
}

void LastSeenPrivacyModel::remove(double userId)
{
  if (!loaded_)
    return;
  // A reference into the model's own lists: assigning to it below changes what is saved, and
  // redraw() then brings the view into line.
  QList<PrivacyPerson>& list = shownList();
  const QList<PrivacyPerson> left = privacyWithout(list, {qint64(userId)});
  if (left.size() == list.size())
    return;
  list = left;
  redraw();
  saveLastSeen();
}

void LastSeenPrivacyModel::add(const QVariant& chosen)
{
  if (!loaded_)
    return;
  const QList<PrivacyPerson> picked = pickedPrivacyPeople(chosen);
  if (picked.isEmpty())
    return;
  QList<PrivacyPerson>& list = shownList();
  // Only the list on show grows; the other one is left as it is.
  list = privacyJoined(list, picked);
  redraw();
  saveLastSeen();
}

void LastSeenPrivacyModel::saveLastSeen()
{
  AccountApi* api = account();
  if (!api) {
    toastFailure();
    return;
  }
  // The mode goes out with the ids of both lists, the hidden one included, so switching the mode
  // back and forth does not empty either of them.
  save([api, owner = QPointer<QObject>(this), mode = mode_, hide = settings::privacyIds(hideFrom_),
        show = settings::privacyIds(showTo_)] { return api->setPrivacy(mode, hide, show, owner); },
       true);
}

// ---- number and messages ----

PhonePrivacyModel::PhonePrivacyModel(QObject* parent)
    : PrivacyPageModel(parent)
{}

PhonePrivacyModel::~PhonePrivacyModel() = default;

void PhonePrivacyModel::attach(Scope& scope)
{
  PrivacyPageModel::attach(scope);
  emit changed();
}

// Only switches the texts and the member. mode_ is filled from the record in apply(), so this has
// to be set before the record arrives.
void PhonePrivacyModel::setForMessages(bool forMessages)
{
  if (forMessages == forMessages_)
    return;
  forMessages_ = forMessages;
  emit changed();
}

// Names the record's member for reading and the rule's key for saving, so both reach the same
// setting.
QString PhonePrivacyModel::member() const
{
  return forMessages_ ? u"messages"_s : u"phone"_s;
}

QString PhonePrivacyModel::title() const
{
  const S* s = language();
  if (!s)
    return {};
  return forMessages_ ? s->t(u"Messages"_s, u"پیام\u200cها"_s)
                      : s->t(u"Phone number"_s, u"شماره\u200cی موبایل"_s);
}

QString PhonePrivacyModel::question() const
{
  const S* s = language();
  if (!s)
    return {};
  return forMessages_ ? s->t(u"Who can message me"_s, u"چه کسانی به من پیام بدهند"_s)
                      : s->t(u"Who can see my number"_s, u"چه کسانی شماره\u200cام را ببینند"_s);
}

QString PhonePrivacyModel::note() const
{
  const S* s = language();
  if (!s)
    return {};
  // clang-format off
  if (forMessages_)
    return s->t(u"\"My contacts\": people you saved in your contacts. This is about new private chats: chats you already have go on, and the messenger's support can always write to you."_s,
                u"«مخاطبان من»: کسانی که در مخاطبینتان ذخیره کرده\u200cاید. این تنظیم برای گفتگوی خصوصی تازه است: گفتگوهایی که از قبل دارید ادامه پیدا می\u200cکنند و پشتیبانی پیام\u200cرسان همیشه می\u200cتواند به شما پیام بدهد."_s);
  return s->t(u"\"My contacts\": people you saved in your contacts. People who already have your number in their own contacts can see it too, unless you choose Nobody. People who found you by your @ID never see it."_s,
              u"«مخاطبان من»: کسانی که در مخاطبینتان ذخیره کرده\u200cاید. کسانی که شماره\u200cی شما را در مخاطبین خودشان دارند هم آن را می\u200cبینند، مگر «هیچ\u200cکس» را انتخاب کنید. کسی که شما را با شناسه پیدا کرده شماره را نمی\u200cبیند."_s);
  // clang-format on
}

void PhonePrivacyModel::apply(const QJsonObject& record)
{
  // The fallback differs by page: "everyone" for messages, "contacts" for the phone number.
  mode_ =
      settings::privacyMode(record.value(member()), forMessages_ ? u"everyone"_s : u"contacts"_s);
  emit changed();
}

// There are no exceptions on this page, so the bare mode is the whole value: choosing "nobody" for
// the number sends "nobody" under "phone".
void PhonePrivacyModel::choose(const QString& mode)
{
  if (!loaded_ || !isPrivacyMode(mode) || mode == mode_)
    return;
  mode_ = mode;
  emit changed();
  AccountApi* api = account();
  if (!api) {
    toastFailure();
    return;
  }
  // The answer is not applied, since the mode, the one value taken from the record, is already in
  // place.
  save([api, owner = QPointer<QObject>(this), key = member(),
        mode] { return api->setPrivacyRule(key, mode, owner); },
       false);
}

// ---- blocked users ----

BlockedUsersModel::BlockedUsersModel(QObject* parent)
    : PrivacyPageModel(parent)
{}

BlockedUsersModel::~BlockedUsersModel() = default;

void BlockedUsersModel::attach(Scope& scope)
{
  // Skips PrivacyPageModel::attach(), which would read the privacy record; this page needs the
  // list of blocks.
  ScreenModel::attach(scope);
  reload();
}

QString BlockedUsersModel::failure() const
{
  const S* s = language();
  return failed_ && s ? s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s) : QString();
}

// Reads the list on attaching and again after an unblock. failed_ is about a page with nothing to
// show, so it is set only while no list has been loaded.
void BlockedUsersModel::reload()
{
  AccountApi* api = account();
  if (!api) {
    failed_ = !loaded_;
    emit changed();
    return;
  }
  // An earlier failure is cleared before the new read, so its message goes away while the read
  // runs; changed() is sent only if there was one.
  const bool wasFailed = failed_;
  failed_ = false;
  if (wasFailed)
    emit changed();
  run([api, owner = QPointer<QObject>(this)] { return api->blocks(owner); },
      [this](const QList<QJsonObject>& entries) {
        // Each person once, in the server's order.
        QJsonArray list;
        // privacyPeople() is given one JSON value, so the separate entries are packed into an
        // array first.
        for (const QJsonObject& entry : entries)
          list << entry;
        people_.setPeople(shownPeople(settings::privacyPeople(list)));
        loaded_ = true;
        failed_ = false;
      },
      {.busy = false, .failed = [this](const std::exception&) {
         // A list shown before stays; with none the page says the read failed.
         if (!loaded_)
           failed_ = true;
         else
           toastFailure();
       }});
}

// The person stays in the list until the server has agreed and reload() has brought the new list;
// nothing is removed locally. If that reload fails, the old list stays and a toast says so.
void BlockedUsersModel::unblock(double userId)
{
  AccountApi* api = account();
  Scope* scope = scope_.get();
  if (!api || !scope) {
    toastFailure();
    return;
  }
  Scope::Untracked untracked(*scope);
  UsersApi& users = scope->read(usersApiProvider);
  const qint64 id = qint64(userId);
  run([&users, id, owner = QPointer<QObject>(this)] { return users.setBlocked(id, false, owner); },
      [this, id] {
        // The scope is asked for again because it may be gone by the time the answer comes. A
        // profile is refreshed only if the scope has one for this id.
        if (Scope* s = scope_.get(); s && s->has(profileProvider, id))
          s->read(profileProvider, id)->refresh();
        reload();
      },
      {.busy = false,
       .failed = [this](const std::exception&) { toastFailure(); },
       .lane = kSaveLane});
}

} // namespace quorel
