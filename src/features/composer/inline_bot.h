#pragma once

// Inline bots: "@" + a bot's name + one white-space character + a query, typed as the
// composer's whole text, asks that bot through the server for results; choosing one makes the
// server post it to the room.
//
//   InlineQueryController inline_(scope, roomId);
//   connect(field, &Field::textChanged, [&] { inline_.update(field.text()); });
//   if (inline_.visible()) ... inline_.results() ...
//   const bool sent = co_await inline_.send(inline_.results().first());
//
// Typing waits 350 ms (on the window's clock) after the last change before it asks: a pause
// sends one query, not one per key. Every query and every clearing raises a generation
// counter; an answer (or failure) of an older generation changes nothing. A 404 marks the name
// as no inline bot for the rest of the window's life, in every room (`InlineNotBots`); its
// text then stays plain text. Other HTTP failures empty the results; connection failures leave
// them.
//
// Results are read leniently: a member of the wrong JSON type counts as absent, so a result
// still shows with its type's icon; an answer whose `results` is not a list is ignored.

#include "base/clock.h"
#include "base/scope.h"
#include "base/scope_link.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

/// One result of an inline query, as the panel draws it.
struct InlineResult
{
  /// The result as the server sent it.
  QJsonObject record;
  /// `id` as text ("" when it is not text).
  QString id;
  QString type;
  /// `title`, else `first_name`, else the type.
  QString title;
  /// `description`, `caption`, `address`, `phone_number` or `performer`, the first present.
  QString subtitle;
  /// The first present picture address, as sent (often relative).
  QString thumb;

  /// Every reader of the grid: photo, gif, mpeg4_gif and sticker.
  bool isVisual() const;
  static InlineResult fromJson(const QJsonObject& record);
  bool operator==(const InlineResult&) const = default;
};

} // namespace quorel

// Its members move by memcpy: a growing list of results is moved, not copied, element by element.
Q_DECLARE_TYPEINFO(quorel::InlineResult, Q_RELOCATABLE_TYPE);

namespace quorel {

/// The answer's top button.
struct InlineButton
{
  QString text;
  /// The `web_app` object's `url` when it is text; "" otherwise.
  QString webAppUrl;
  QString startParameter;

  static InlineButton fromJson(const QJsonObject& record);
  bool operator==(const InlineButton&) const = default;
};

/// The lower-cased names that proved not to be inline bots in this window.
struct InlineNotBots
{
  QSet<QString> names;
};

extern const Provider<InlineNotBots> inlineNotBotsProvider;

class InlineQueryController : public QObject
{
  Q_OBJECT
public:
  static constexpr int kDelayMs = 350;

  InlineQueryController(Scope& scope, qint64 roomId, QObject* parent = nullptr);
  ~InlineQueryController() override;

  /// "@" + name (a letter, then 3 to 31 letters, digits or underscores) + one white-space
  /// character + the query (any text, several lines too). JavaScript's `\s` and `$`.
  static const QRegularExpression& pattern();
  /// Whether `text` is an inline query of a name not known as no bot here.
  bool matches(const QString& text) const;

  /// The composer's whole text changed: starts, changes or ends inline mode.
  void update(const QString& text);
  /// Asks for the next page when there is one and nothing is loading.
  void more();
  /// Makes the server post `result` to the room; true when it took the choice (inline mode
  /// then ends). False without an account, without a query id, or when the request failed.
  QCoro::Task<bool> send(InlineResult result);
  /// Ends inline mode and stops the timer; nothing is asked for afterwards.
  void dispose();

  qint64 roomId() const { return roomId_; }
  const std::optional<QString>& bot() const { return bot_; }
  const QString& query() const { return query_; }
  const std::optional<QString>& queryId() const { return id_; }
  std::optional<qint64> botId() const { return botId_; }
  const QList<InlineResult>& results() const { return results_; }
  const std::optional<InlineButton>& button() const { return button_; }
  const QString& nextOffset() const { return nextOffset_; }
  bool loading() const { return loading_; }
  /// A bot is set and something is loading, or there are results or a button.
  bool visible() const;
  /// Every result is a picture of some kind: the panel shows a grid.
  bool grid() const;

signals:
  void changed();
  /// The results were replaced (`appendedFrom` 0) or a page was appended from that index.
  void resultsChanged(int appendedFrom);

private:
  void clear();
  void startTimer();
  QCoro::Task<> ask(QString offset);
  /// Takes an answer; throws ApiError::format for one of the wrong shape.
  void take(const QJsonValue& reply, bool append);

  ScopeLink scope_;
  qint64 roomId_ = 0;
  std::optional<QString> bot_;
  QString query_;
  std::optional<QString> id_;
  std::optional<qint64> botId_;
  QList<InlineResult> results_;
  std::optional<InlineButton> button_;
  QString nextOffset_;
  bool loading_ = false;
  quint64 generation_ = 0;
  bool disposed_ = false;
  std::unique_ptr<ClockTimer> timer_;
};

/// The results of an answer's `results` (absent or null: none). Entries that are not objects
/// are skipped; anything but a list throws ApiError::format.
QList<InlineResult> inlineResultsFromJson(const QJsonValue& results);

} // namespace quorel
