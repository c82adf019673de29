#pragma once

// The decisions of the resolve screen and the missing page, apart from their server calls:
// what a resolved user link does, which mini app a bot link names and the chat kinds of an
// attachment-menu link.
//
//   ResolveRequest r = ResolveRequest::fromQuery(u"shopbot"_s, QUrlQuery(u"startapp=x"_s));
//   userAction(r, /*isBot*/ true, /*messagesClosed*/ false)  // UserAction::BotApp

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <QVariantMap>

namespace quorel {

/// A "/resolve/<name>" address: the name and the link's parameters (empty when absent).
struct ResolveRequest
{
  QString name;
  QString start;
  QString startattach;
  QString choose;
  QString app;
  QString startapp;
  QString post;
  bool hasStartattach = false;
  bool hasApp = false;
  bool hasStartapp = false;
  bool profile = false;
  bool review = false;
  bool apply = false;

  static ResolveRequest fromQuery(const QString& name, const QUrlQuery& query);
  /// From the arguments the route table gives the resolve page: texts (null when absent) and
  /// the flags profile, review and apply.
  static ResolveRequest fromArgs(const QVariantMap& args);
};

enum class UserAction
{
  BotApp,      // one of the bot's mini apps
  StartAttach, // the bot's attachment-menu app in a chosen chat
  BotReviews,  // the bot's chat, then its reviews
  BotStart,    // the bot's chat, with "/start <parameter>" sent as the user
  Profile,     // the person's profile
  OpenPerson   // the direct chat, else the profile
};

/// What a link to a user does (the first rule that applies).
UserAction userAction(const ResolveRequest& request, bool isBot, bool messagesClosed);

/// True for the actions that act as the user (send a message, open a mini app).
bool actsForUser(UserAction action);

/// A person's profile address (`userPath`) followed by "?review=1" or "?apply=1".
QString profileAddress(const QString& userPath, bool review, bool apply);

/// The mini app a bot link opens: `main_app` without `app`, else the `url` of the web app
/// whose `short_name` equals `app` (any case); empty when none.
QString botAppUrl(const QJsonObject& botInfo, const QString& app, bool hasApp);

/// The chat kinds of `choose`, split at spaces, "+" and ",".
QStringList chooseKinds(const QString& choose);

} // namespace quorel
