/*
 * Turns the query of a resolve link into one decision about what to open, with no network or
 * window access. ResolveRequest carries the parsed arguments, userAction picks a single action
 * from them, and actsForUser tells openUser whether that action needs the user's consent first.
 * The remaining helpers build the address, app URL or list of chat kinds that the chosen action
 * uses.
 */
#include "features/resolve/resolve_rules.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel {

ResolveRequest ResolveRequest::fromQuery(const QString& name, const QUrlQuery& query)
{
  // The arguments the route table gives the page: texts only when present, flags "1".
  QVariantMap args{{u"name"_s, name}};
  for (const QString& key :
       {u"start"_s, u"startattach"_s, u"choose"_s, u"app"_s, u"startapp"_s, u"post"_s})
    if (query.hasQueryItem(key))
      args.insert(key, query.queryItemValue(key, QUrl::FullyDecoded));
  // Only "1" sets a flag: "review=true" or a missing key gives false.
  for (const QString& key : {u"profile"_s, u"review"_s, u"apply"_s})
    args.insert(key, query.queryItemValue(key, QUrl::FullyDecoded) == u"1");
  return fromArgs(args);
}

ResolveRequest ResolveRequest::fromArgs(const QVariantMap& args)
{
  auto text = [&](const QString& key) { return args.value(key).toString(); };
  // Presence is kept apart from the text, so an empty "startapp" still selects the bot's app.
  auto has = [&](const QString& key) {
    const QVariant value = args.value(key);
    return value.isValid() && !value.isNull();
  };
  ResolveRequest r;
  r.name = text(u"name"_s);
  r.start = text(u"start"_s);
  r.startattach = text(u"startattach"_s);
  r.choose = text(u"choose"_s);
  r.app = text(u"app"_s);
  r.startapp = text(u"startapp"_s);
  r.post = text(u"post"_s);
  r.hasStartattach = has(u"startattach"_s);
  r.hasApp = has(u"app"_s);
  r.hasStartapp = has(u"startapp"_s);
  r.profile = args.value(u"profile"_s).toBool();
  r.review = args.value(u"review"_s).toBool();
  r.apply = args.value(u"apply"_s).toBool();
  return r;
}

UserAction userAction(const ResolveRequest& r, bool isBot, bool messagesClosed)
{
  // The order of these tests is the priority: a bot link with both "app" and "start" opens the app
  // and sends no "/start".
  if (isBot && (r.hasApp || r.hasStartapp))
    return UserAction::BotApp;
  if (isBot && r.hasStartattach)
    return UserAction::StartAttach;
  if (isBot && r.review)
    return UserAction::BotReviews;
  if (isBot && !r.start.trimmed().isEmpty())
    return UserAction::BotStart;
  if (!isBot && (r.profile || messagesClosed))
    return UserAction::Profile;
  return UserAction::OpenPerson;
}

bool actsForUser(UserAction action)
{
  // BotReviews is left out because it only opens the chat and the reviews sheet.
  return action == UserAction::BotApp || action == UserAction::StartAttach ||
         action == UserAction::BotStart;
}

QString profileAddress(const QString& userPath, bool review, bool apply)
{
  // `userPath` must carry no query of its own; with both flags set, review wins.
  QString path = userPath;
  if (review)
    path += u"?review=1"_s;
  else if (apply)
    path += u"?apply=1"_s;
  return path;
}

QString botAppUrl(const QJsonObject& botInfo, const QString& app, bool hasApp)
{
  if (!hasApp)
    return botInfo.value(u"main_app"_s).toString();
  for (const QJsonValue& entry : botInfo.value(u"web_apps"_s).toArray()) {
    const QJsonObject webApp = entry.toObject();
    if (webApp.value(u"short_name"_s).toString().compare(app, Qt::CaseInsensitive) == 0)
      return webApp.value(u"url"_s).toString();
  }
  // An empty result makes openBotApp show a toast instead of launching.
  return {};
}

QStringList chooseKinds(const QString& choose)
{
  // "a+b, c" gives a, b and c; an empty text gives an empty list, so startAttach uses the bot's
  // own chat.
  static const QRegularExpression separators(u"[ +,]"_s);
  return choose.split(separators, Qt::SkipEmptyParts);
}

} // namespace quorel
