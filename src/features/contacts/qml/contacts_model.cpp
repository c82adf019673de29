/*
 * Loads the contacts and turns them into the rows of the page. load stores the answer in
 * contacts_, and rebuild passes it with the query to buildContactList, maps the result to keyed
 * view rows and emits changed. A new query or language goes straight to rebuild, without a
 * request. contacts_ has no value until the first load answers, which is how loading is told from
 * an empty list.
 */
#include "features/contacts/qml/contacts_model.h"

#include "chat/api/contacts_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/resolve/deep_links.h"
#include "features/resolve/qml/open_targets.h"
#include "kit/toasts.h"
#include "l10n/language.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace quorel {

ContactRowsModel::ContactRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::key,
            {{Qt::DisplayRole, {}, &Row::name},
             {KindRole, "kind", &Row::kind},
             {HeadingRole, "heading", &Row::heading},
             {NameRole, "name", &Row::name},
             {PhoneRole, "phone", &Row::phone},
             {UserIdRole, "userId", &Row::userId},
             {UsernameRole, "username", &Row::username},
             {AvatarUrlRole, "avatarUrl", &Row::avatarUrl},
             {OnQuorelRole, "onQuorel", &Row::onQuorel}})
{}

ContactsModel::ContactsModel(QObject* parent)
    : ScreenModel(parent)
    , rows_(this)
{}

ContactsModel::~ContactsModel() = default;

void ContactsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The heading texts are translated when the rows are built, so a language change has to build
  // them again.
  connect(&scope.read(languageProvider), &Language::changed, this, [this] { rebuild(); });
  load();
}

void ContactsModel::setQuery(const QString& query)
{
  if (query == query_)
    return;
  query_ = query;
  rebuild();
}

void ContactsModel::load()
{
  ContactsApi* api = scope_.read(contactsApiProvider);
  if (!api)
    return;
  // The list on screen stays while the new one comes; no spinner after the first load.
  run([api, owner = QPointer<QObject>(this)] { return api->list(owner); },
      [this](const QList<QJsonObject>& contacts) {
        contacts_ = contacts;
        rebuild();
      },
      {.busy = false, .failed = [this](const std::exception&) {
         // An empty list is stored rather than no value, so loaded() turns true and the spinner
         // ends after a failure too.
         contacts_ = QList<QJsonObject>();
         rebuild();
       }});
}

void ContactsModel::rebuild()
{
  // The built list is kept as a member because index() and headingRow() answer from it between
  // rebuilds.
  list_ = contacts::buildContactList(contacts_.value_or(QList<QJsonObject>()), query_);
  const S* s = language();
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  QList<ContactRowsModel::Row> rows;
  rows.reserve(list_.rows.size());
  for (const contacts::ContactRow& row : list_.rows) {
    ContactRowsModel::Row out;
    // The prefixes keep headings and contacts apart in one key space: the letter "A" gets
    // "heading:A", a contact gets "contact:" and its phone.
    switch (row.kind) {
    case contacts::ContactRow::Kind::QuorelHeading:
      out.key = u"heading:quorel"_s;
      out.kind = u"quorel"_s;
      out.heading = s ? s->t(u"On Quorel"_s, u"در کورل"_s) : QString();
      break;
    case contacts::ContactRow::Kind::LetterHeading:
      out.key = u"heading:"_s + row.letter;
      out.kind = u"letter"_s;
      out.heading = row.letter;
      break;
    case contacts::ContactRow::Kind::Contact: {
      // row.entry is a position in the entries of this same list_, so rows and entries must come
      // from one build.
      const contacts::ContactEntry& entry = list_.entries.at(row.entry);
      const QJsonObject user = entry.contact.value(u"user").toObject();
      out.kind = u"contact"_s;
      out.name = entry.name;
      out.phone = entry.contact.value(u"phone").toString();
      out.key = u"contact:"_s + out.phone;
      out.onQuorel = entry.onQuorel;
      // A contact without a user object gives an empty one here, hence id 0 and an empty username.
      out.userId = user.value(u"id").toInteger();
      out.username = user.value(u"username").toString();
      const QString avatar = user.value(u"avatar_url").toString();
      // A relative avatar path needs the repository to become absolute; without one the row goes
      // without a picture.
      out.avatarUrl = avatar.isEmpty() || !repo ? QString() : repo->absolute(avatar);
      break;
    }
    }
    rows.append(std::move(out));
  }
  rows_.setRows(rows);
  emit changed();
}

int ContactsModel::headingRow(const QString& letter) const
{
  // rebuild appends one view row for each row of list_, in the same order, so this position also
  // fits the view. With a Quorel heading, one contact and then the heading "A", the answer for "A"
  // is 2.
  for (qsizetype i = 0; i < list_.rows.size(); ++i) {
    const contacts::ContactRow& row = list_.rows.at(i);
    if (row.kind == contacts::ContactRow::Kind::LetterHeading && row.letter == letter)
      return int(i);
  }
  return -1;
}

void ContactsModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  // The scope is tested before it is read, so a toast asked for without a scope is not shown.
  if (Toasts* toasts = scope_ ? scope_.read(toastsProvider) : nullptr; toasts && s)
    toasts->show(s->t(en, fa));
}

void ContactsModel::remove(const QString& phone)
{
  ContactsApi* api = scope_.read(contactsApiProvider);
  if (!api)
    return;
  // The deletion runs in a lane of its own: a reload does not drop its answer.
  run([api, phone, owner = QPointer<QObject>(this)] { return api->remove(phone, owner); },
      [this] {
        // The reload is only started here; the toast does not wait for its answer.
        load();
        toast(u"Contact deleted"_s, u"مخاطب حذف شد"_s);
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); },
       .lane = 1});
}

// The link is added after the translated sentence, so both languages end in the same address.
QString ContactsModel::inviteText(const S& s)
{
  return s.t(u"Hi. I use the «Quorel» messenger to chat. Join me: "_s,
             u"سلام. من برای گفتگو از پیام‌رسان «کورل» استفاده می‌کنم. به من بپیوندید: "_s) +
         siteLink(u"/"_s);
}

void ContactsModel::invite()
{
  const S* s = language();
  if (!s)
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(inviteText(*s));
  toast(u"Copied to clipboard"_s, u"کپی شد"_s);
}

void ContactsModel::openPerson(qint64 userId)
{
  // Id 0 stands for a contact without an account, so there is no chat to open.
  if (Scope* scope = scope_.get(); scope && userId > 0)
    quorel::openPerson(*scope, userId, this);
}

} // namespace quorel
