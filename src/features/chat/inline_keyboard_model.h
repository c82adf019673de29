#pragma once

// The view model of one bot keyboard on screen: its rows and captions, the busy mark of the
// button being pressed, and what a press does.
//
//   InlineKeyboardModel { id: kbd; meta: message.meta; authorId: message.authorId
//                         authorName: message.authorName; roomId: root.roomId; seq: message.seq }
//   Repeater { model: kbd.rows  ... text: modelData.label; onTapped: kbd.press(row, column) }
//
// A press runs the first rule the button matches (chat::buttonKind): a person (their résumé,
// phone, profile or a direct chat), a link in the system's browser (http, https, mailto, tel or
// our scheme only), a mini app (http or https only), the invoice's payment sheet, a text put on
// the clipboard, an inline query for this room's composer or for the first room the user picks,
// a game, or a callback to the bot. A callback or game sets the busy mark (the pressed button
// shows a spinner, no button of the keyboard reacts) until 700 ms after its request ended, on
// the window's clock; a payment sets it until the sheet is done. The bot answers a callback later
// over the realtime channel, which the notification layer shows; a callback or game press is
// told to the window's BotPresses (bot_presses.h), so that only its bot's answer may open a
// link or an app.
//
// The mark belongs to the keyboard on screen: a keyboard that is dropped takes it along (a late
// clear or answer then does nothing), one that is made again starts idle, and another message
// given to the same model starts idle as well.

#include "base/screen_model.h"
#include "features/chat/inline_keyboard.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace quorel {

class ClockTimer;

class InlineKeyboardModel : public quorel::ScreenModel
{
  Q_OBJECT
  Q_PROPERTY(QString meta READ meta WRITE setMeta NOTIFY inputChanged)
  Q_PROPERTY(double authorId READ authorIdValue WRITE setAuthorIdValue NOTIFY inputChanged)
  Q_PROPERTY(QString authorName READ authorName WRITE setAuthorName NOTIFY inputChanged)
  Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputChanged)
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputChanged)
  Q_PROPERTY(double seq READ seqValue WRITE setSeqValue NOTIFY inputChanged)
  /// The message has a keyboard.
  Q_PROPERTY(bool present READ present NOTIFY rowsChanged)
  /// Rows of buttons, each a list of {label, apps, arrow}.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  /// A button is being pressed: none reacts, the pressed one spins.
  Q_PROPERTY(bool pressing READ pressing NOTIFY pressingChanged)

public:
  /// The busy mark of a callback or game clears this long after its request ended.
  static constexpr int kBusyClearMs = 700;

  explicit InlineKeyboardModel(QObject* parent = nullptr);
  ~InlineKeyboardModel() override;

  void attach(Scope& scope) override;

  QString meta() const { return meta_; }
  void setMeta(const QString& meta);
  double authorIdValue() const { return double(authorId_); }
  void setAuthorIdValue(double v) { setAuthorId(qint64(v)); }
  void setAuthorId(qint64 id);
  QString authorName() const { return authorName_; }
  void setAuthorName(const QString& name);
  bool compact() const { return compact_; }
  void setCompact(bool compact);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  void setRoomId(qint64 id);
  double seqValue() const { return double(seq_); }
  void setSeqValue(double v) { setSeq(qint64(v)); }
  void setSeq(qint64 seq);

  bool present() const { return keyboard_.has_value(); }
  const std::optional<chat::InlineKeyboard>& keyboard() const { return keyboard_; }
  QVariantList rows() const;
  bool pressing() const { return busy_.has_value(); }
  /// The busy mark: the pressed button's callback data, "pay" or "game"; none when idle.
  const std::optional<QString>& busyMark() const { return busy_; }

  /// The button at `row`, `column` shows the spinner.
  Q_INVOKABLE bool spins(int row, int column) const;
  /// Presses the button at `row`, `column`; nothing while a press is busy.
  Q_INVOKABLE void press(int row, int column);

signals:
  void inputChanged();
  void rowsChanged();
  void pressingChanged();

private:
  void rebuild();
  void setBusy(std::optional<QString> mark);
  /// Clears the mark after kBusyClearMs, unless the keyboard changed meanwhile.
  void clearLater(quint64 generation);
  void toast(const QString& en, const QString& fa);
  void go(const QString& location);

  void person(const QJsonObject& person);
  void openLink(const QJsonObject& button);
  void openApp(const QJsonObject& button);
  void inlineQuery(const QString& query, bool here);

  static QCoro::Task<> pay(QPointer<InlineKeyboardModel> self, quint64 generation,
                           QJsonObject invoice);
  static QCoro::Task<> callback(QPointer<InlineKeyboardModel> self, quint64 generation,
                                std::optional<QString> data);
  static QCoro::Task<> openDirect(QPointer<InlineKeyboardModel> self, qint64 userId);
  static QCoro::Task<> sendQuery(QPointer<InlineKeyboardModel> self, QString query, bool here);
  /// The bot's handle: its name when it has a handle's form, else the username of its user
  /// record; none when it has none or the lookup failed.
  static QCoro::Task<std::optional<QString>> botHandle(QPointer<InlineKeyboardModel> self);

  QString meta_;
  qint64 authorId_ = 0;
  QString authorName_;
  bool compact_ = false;
  qint64 roomId_ = 0;
  qint64 seq_ = 0;
  std::optional<chat::InlineKeyboard> keyboard_;
  std::optional<QString> busy_;
  /// Counts the keyboards this model has shown: what a press of an older one brings back is
  /// dropped.
  quint64 generation_ = 0;
  std::unique_ptr<ClockTimer> clearTimer_;
};

} // namespace quorel
