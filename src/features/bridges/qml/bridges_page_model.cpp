#include "features/bridges/qml/bridges_page_model.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/bridges/bridges.h"
#include "features/bridges/bridges_api.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "l10n/text_direction.h"
#include "net/api_client.h"
#include "ui/networks.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString bridgesSomethingWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

QString bridgesServiceDown(const S& s)
{
  return s.t(u"The connection service is not answering. Try again later."_s,
             u"سرویس اتصال پاسخ نمی\u200cدهد. کمی بعد دوباره امتحان کنید."_s);
}

QString bridgesBotRowTitle(const S& s)
{
  return s.t(u"Chat with the bridge bot"_s, u"گفتگو با ربات اتصال"_s);
}

QString bridgesNoteText(const S& s, const QString& network)
{
  if (network == u"telegram"_s)
    return s.t(u"Your own Telegram account: all your chats, groups and channels."_s,
               u"حساب شخصی تلگرام شما: همه\u200cی گفتگوها، گروه\u200cها و کانال\u200cها."_s);
  if (network == u"whatsapp"_s)
    return s.t(u"Your WhatsApp, linked like WhatsApp Web (QR code)."_s,
               u"واتساپ شما، مثل واتساپ وب با کد QR متصل می\u200cشود."_s);
  if (network == u"instagram"_s)
    return s.t(u"Direct messages of a professional (business or creator) Instagram account, "
               u"through Instagram's official API."_s,
               u"دایرکت\u200cهای حساب حرفه\u200cای (تجاری یا تولیدکننده) اینستاگرام، از راه API "
               u"رسمی اینستاگرام."_s);
  if (network == u"linkedin"_s)
    return s.t(u"Your LinkedIn messages."_s, u"پیام\u200cهای لینکدین شما."_s);
  if (network == u"googlechat"_s)
    return s.t(u"Your Google Chat conversations and spaces."_s, u"گفتگوها و فضاهای گوگل چت شما."_s);
  if (network == u"email"_s)
    return s.t(u"Email in and out of Quorel: set your mailbox up with the email bot."_s,
               u"ارسال و دریافت ایمیل در کورل: صندوقتان را با ربات ایمیل راه\u200cاندازی کنید."_s);
  if (network == u"bale"_s || network == u"rubika"_s || network == u"splus"_s)
    return s.t(
        u"Through a bot you make in that messenger (@BotFather): the people who write to "
        u"the bot, answered from here."_s,
        u"از طریق رباتی که در همان پیام\u200cرسان می\u200cسازید (@BotFather): پیام\u200cهایی "
        u"که به ربات می\u200cرسد را از اینجا جواب می\u200cدهید."_s);
  if (network == u"eitaa"_s)
    return s.t(u"Post to your Eitaa channel or group (Eitaayar). Eitaa does not allow receiving "
               u"messages this way."_s,
               u"ارسال به کانال یا گروه ایتای شما (ایتایار). ایتا دریافت پیام از این راه را ممکن "
               u"نمی\u200cکند."_s);
  return {};
}

} // namespace

QString networkNote(const S& s, const QString& network)
{
  return isolateHandles(bridgesNoteText(s, network));
}

QString bridgeStateLabel(const S& s, const QString& stateEvent, const QString& stateMessage)
{
  if (stateEvent == u"CONNECTED"_s || stateEvent == u"BACKFILLING"_s)
    return s.t(u"Connected"_s, u"متصل"_s);
  if (stateEvent == u"CONNECTING"_s || stateEvent == u"STARTING"_s ||
      stateEvent == u"UNCONFIGURED"_s)
    return s.t(u"Reconnecting"_s, u"در حال اتصال دوباره"_s);
  if (!stateMessage.isEmpty())
    return stateMessage;
  return s.t(u"Problem"_s, u"مشکل"_s);
}

QString bridgeStateIcon(const QString& stateEvent)
{
  return stateEvent == u"CONNECTED"_s || stateEvent == u"BACKFILLING"_s ? u"connected"_s
                                                                        : u"problem"_s;
}

BridgeRowsModel::BridgeRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &BridgeRow::key,
            {{KeyRole, "key", [](const BridgeRow& r) { return QVariant(r.key); }},
             {NetworkRole, "network", [](const BridgeRow& r) { return QVariant(r.network); }},
             {SectionRole, "sectionTitle",
              [](const BridgeRow& r) { return QVariant(r.sectionTitle); }},
             {KindRole, "kind", [](const BridgeRow& r) { return QVariant(r.kind); }},
             {TitleRole, "title", [](const BridgeRow& r) { return QVariant(r.title); }},
             {SubtitleRole, "subtitle", [](const BridgeRow& r) { return QVariant(r.subtitle); }},
             {StateRole, "state", [](const BridgeRow& r) { return QVariant(r.state); }},
             {LoginRole, "loginId", [](const BridgeRow& r) { return QVariant(r.loginId); }},
             {BotRole, "botId", [](const BridgeRow& r) { return QVariant(r.botId); }},
             {MarkRole, "mark", [](const BridgeRow& r) { return QVariant(r.mark); }}})
{}

BridgesPageModel::BridgesPageModel(QObject* parent)
    : ScreenModel(parent)
    , rows_(new BridgeRowsModel(this))
{}

void BridgesPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  bridges_ = scope_.read(bridgesProvider);
  logins_ = scope_.read(bridgeLoginsProvider);
  if (bridges_) {
    connect(bridges_, &BridgesNotifier::changed, this, [this] {
      refreshing_ = false;
      rebuild();
    });
  }
  if (logins_)
    connect(logins_, &BridgeLoginsNotifier::changed, this, [this] { rebuild(); });
  rebuild();
}

bool BridgesPageModel::loaded() const
{
  return bridges_ && bridges_->value().has_value();
}

bool BridgesPageModel::empty() const
{
  return loaded() && bridges_->value()->isEmpty();
}

void BridgesPageModel::rebuild()
{
  const S* s = language();
  if (!s || !loaded()) {
    emit changed();
    return;
  }
  QList<BridgeRow> rows;
  for (const BridgeNetworkInfo& info : bridges_->value()->networks) {
    const QString& id = info.network;
    const QString name = networkName(*s, id);
    const auto row = [&](const QString& kind, const QString& key) {
      BridgeRow r;
      r.key = id + u'\n' + kind + u'\n' + key;
      r.network = id;
      r.sectionTitle = name;
      r.kind = kind;
      return r;
    };
    BridgeRow bot = row(u"bot"_s, {});
    bot.title = bridgesBotRowTitle(*s);
    bot.botId = info.botId;
    if (!info.provisioning) {
      bot.subtitle = networkNote(*s, id);
      rows << bot;
      continue;
    }
    QList<BridgeLogin> accounts;
    bool failed = false;
    if (logins_) {
      // Asking for the entry starts its first load; copied at once (the reference is short).
      const BridgeLoginsEntry& entry = logins_->entry(id);
      accounts = entry.logins;
      failed = entry.error.has_value();
    }
    if (failed) {
      BridgeRow r = row(u"failure"_s, {});
      r.title = bridgesServiceDown(*s);
      r.mark = u"failure"_s;
      rows << r;
    }
    for (const BridgeLogin& login : accounts) {
      BridgeRow r = row(u"account"_s, login.id);
      r.title = login.title();
      r.subtitle = bridgeStateLabel(*s, login.stateEvent, login.stateMessage);
      r.state = bridgeStateIcon(login.stateEvent);
      r.loginId = login.id;
      rows << r;
    }
    BridgeRow link = row(u"connect"_s, {});
    if (accounts.isEmpty()) {
      link.title = s->t(u"Connect "_s, u"اتصال "_s) + name;
      link.subtitle = networkNote(*s, id);
    } else {
      link.title = s->t(u"Add another account"_s, u"افزودن حساب دیگر"_s);
    }
    rows << link;
    if (info.botId != 0) {
      bot.mark = u"robot"_s;
      rows << bot;
    }
  }
  rows_->setRows(rows);
  emit changed();
}

void BridgesPageModel::refresh()
{
  if (!bridges_)
    return;
  refreshing_ = true;
  if (logins_)
    logins_->invalidateAll();
  bridges_->reload();
  emit changed();
}

void BridgesPageModel::reloadNetwork(const QString& network)
{
  if (logins_)
    logins_->invalidate(network);
}

QString BridgesPageModel::unlinkQuestion(const QString& network) const
{
  const S* s = language();
  if (!s)
    return {};
  const QString name = networkName(*s, network);
  return s->t(u"Disconnect "_s + name + u"? Conversations already here stay."_s,
              u"اتصال "_s + name + u" قطع شود؟ گفتگوهایی که اینجا هست می\u200cماند."_s);
}

void BridgesPageModel::openBridgeBot(qint64 botId)
{
  if (botId == 0)
    return;
  openBot(botId);
}

QCoro::Task<> BridgesPageModel::openBot(qint64 botId)
{
  QPointer<BridgesPageModel> self(this);
  AccountRepository* account = scope_.read(repositoryProvider);
  QPointer<ChatRepository> repo = account ? account->get() : nullptr;
  if (!repo)
    co_return;
  qint64 room = 0;
  bool failed = false;
  try {
    auto opening = repo->openDirect(botId);
    room = co_await opening;
  } catch (const std::exception&) {
    failed = true;
  }
  if (!self || !scope_)
    co_return;
  if (failed) {
    if (const S* s = language())
      scope_.read(toastsProvider)->show(bridgesSomethingWrong(*s));
    co_return;
  }
  appGo(*scope_.get(), u"/rooms/"_s + QString::number(room));
}

void BridgesPageModel::unlink(const QString& network, const QString& loginId)
{
  logout(network, loginId);
}

QCoro::Task<> BridgesPageModel::logout(QString network, QString loginId)
{
  QPointer<BridgesPageModel> self(this);
  HttpClient* http = scope_.read(apiClientProvider);
  if (!http)
    co_return;
  QString message;
  bool failed = false;
  try {
    co_await BridgesApi(*http).bridgeLogout(network, loginId, this);
  } catch (const ApiError& e) {
    if (e.isCancelled())
      co_return;
    failed = true;
    message = bridgeError(e);
  } catch (const std::exception& e) {
    failed = true;
    message = bridgeError(e);
  }
  if (!self || !scope_)
    co_return;
  if (failed) {
    const S* s = language();
    if (s)
      scope_.read(toastsProvider)->show(message.isEmpty() ? bridgesSomethingWrong(*s) : message);
  }
  reloadNetwork(network);
}

} // namespace quorel
