/*
 * Turns a fixed table of row kinds, the privacy record and the current language into the rows of
 * the privacy section. A language change, a replaced notifier and a change in the watched notifier
 * all end in rebuild, which makes the whole list anew. The record stays with the notifier; this
 * model holds only a guarded pointer to it and a watch.
 */
#include "features/settings/qml/privacy_rows_model.h"

#include "features/settings/privacy_rules.h"
#include "features/settings/privacy_state.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr const char16_t* kPrivacyPages = u"qrc:/Quorel/Features/Settings/";

// The part of a row that does not depend on the record. `property` is the one property set on the
// opened page, null when the page takes none.
struct PrivacyRowKind
{
  const char16_t* key;
  const char16_t* en;
  const char16_t* fa;
  const char16_t* icon;
  const char16_t* file;
  const char* property;
  QVariant argument;
};

// The order here is the order on screen. Two rows may share a page and differ only in the
// argument: "phone" opens PhonePrivacyPage.qml with forMessages false, "messages" opens it with
// true.
QList<PrivacyRowKind> privacyRowKinds()
{
  return {
      {u"phone", u"Phone number", u"شماره\u200cی موبایل", u"phone", u"PhonePrivacyPage.qml",
       "forMessages", false},
      {u"last_seen",
       u"Last active and online",
       u"آخرین فعالیت و آنلاین بودن",
       u"schedule",
       u"LastSeenPrivacyPage.qml",
       nullptr,
       {}},
      {u"messages", u"Messages", u"پیام\u200cها", u"chat", u"PhonePrivacyPage.qml", "forMessages",
       true},
      {u"calls", u"Calls", u"تماس\u200cها", u"call", u"PrivacyRulePage.qml", "rule", u"calls"_s},
      {u"adds", u"Groups and channels", u"گروه\u200cها و کانال\u200cها", u"group_add",
       u"PrivacyRulePage.qml", "rule", u"adds"_s},
      {u"stories", u"Stories", u"استوری\u200cها", u"auto_stories", u"PrivacyRulePage.qml", "rule",
       u"stories"_s},
      {u"blocked",
       u"Blocked users",
       u"کاربران مسدودشده",
       u"block",
       u"BlockedUsersPage.qml",
       nullptr,
       {}},
  };
}

} // namespace

PrivacyRowsList::PrivacyRowsList(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &PrivacyRow::key,
            {{KeyRole, "key", [](const PrivacyRow& r) { return QVariant(r.key); }},
             {TitleRole, "title", [](const PrivacyRow& r) { return QVariant(r.title); }},
             {IconRole, "icon", [](const PrivacyRow& r) { return QVariant(r.icon); }},
             {ValueRole, "value", [](const PrivacyRow& r) { return QVariant(r.value); }},
             {FileRole, "file", [](const PrivacyRow& r) { return QVariant(r.file); }},
             {PropertiesRole, "properties",
              [](const PrivacyRow& r) { return QVariant(r.properties); }}})
{}

PrivacyRowsList::~PrivacyRowsList() = default;

PrivacyRowsModel::PrivacyRowsModel(QObject* parent)
    : ScreenModel(parent)
{}

PrivacyRowsModel::~PrivacyRowsModel() = default;

void PrivacyRowsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &PrivacyRowsModel::rebuild);
  // The record's notifier is made anew with the account: the new one is watched once it is.
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    // The zero timer puts the read off until the event loop runs again, so the provider is not
    // read from inside its own invalidation.
    if (provider == &privacyProvider)
      QTimer::singleShot(0, this, [this] {
        watchPrivacy();
        rebuild();
      });
  });
  watchPrivacy();
  rebuild();
}

void PrivacyRowsModel::watchPrivacy()
{
  // Null or the notifier already watched changes nothing. Two invalidations in a row queue two
  // calls; the second finds the same notifier and so does not connect rebuild twice.
  PrivacyNotifier* privacy = scope_.read(privacyProvider);
  if (!privacy || privacy == privacy_)
    return;
  watch_.reset();
  privacy_ = privacy;
  connect(privacy, &PrivacyNotifier::changed, this, &PrivacyRowsModel::rebuild);
  watch_ = privacy->watch();
}

void PrivacyRowsModel::pageClosed()
{
  if (privacy_)
    privacy_->invalidate();
}

void PrivacyRowsModel::rebuild()
{
  // Without a language there are no titles, so the list stays as it was.
  const S* s = language();
  if (!s)
    return;
  const QJsonObject record = privacy_ ? privacy_->record() : QJsonObject();
  QList<PrivacyRow> rows;
  for (const PrivacyRowKind& kind : privacyRowKinds()) {
    const QString key = QString::fromUtf16(kind.key);
    PrivacyRow row{.key = key,
                   .title = s->t(QString::fromUtf16(kind.en), QString::fromUtf16(kind.fa)),
                   .icon = QString::fromUtf16(kind.icon),
                   .value = {},
                   .file = QString::fromUtf16(kPrivacyPages) + QString::fromUtf16(kind.file),
                   .properties = {}};
    if (kind.property)
      row.properties.insert(QString::fromLatin1(kind.property), kind.argument);
    // "blocked" is a page of its own and no member of the record, so its value stays empty.
    if (key != u"blocked")
      row.value = settings::privacyValue(settings::privacyRowValue(record, key), *s);
    rows << row;
  }
  rows_.setRows(rows);
}

} // namespace quorel
