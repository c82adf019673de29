#pragma once

// What the composer shows of a room's bots above and below its field: the bot's reply keyboard,
// the command palette and the inline results, over the room's BotKeyboardController and
// InlineQueryController.
//
//   ComposerAidsModel { id: aids; roomId: view.roomId; text: field.text; editing: false }
//   ReplyKeyboardPanel { visible: aids.keyboardOpen; rows: aids.keyboardRows
//                        onKey: label => aids.pressKey(label) }
//   CommandPalette { visible: aids.palette.length > 0; commands: aids.palette }
//   InlineResultsPanel { visible: aids.inlineVisible; aids: aids }
//
// The inline text handed over by a bot's button (InlineBus) arrives as `takeText(text)`: taken
// when the model starts and while it runs, for its own room only.

#include "base/screen_model.h"
#include "features/composer/inline_results.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class BotKeyboardController;
class InlineQueryController;

class ComposerAidsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  /// The field's whole text.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  /// A message is being edited: no keyboard panel and no inline queries.
  Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY aidsChanged)
  /// The chat's bot (the peer of a direct chat with a bot); 0 for none.
  Q_PROPERTY(double botId READ botIdValue NOTIFY aidsChanged)
  // The reply keyboard.
  Q_PROPERTY(bool hasKeyboard READ hasKeyboard NOTIFY aidsChanged)
  Q_PROPERTY(bool keyboardOpen READ keyboardOpen NOTIFY aidsChanged)
  /// Rows of key labels.
  Q_PROPERTY(QVariantList keyboardRows READ keyboardRows NOTIFY aidsChanged)
  Q_PROPERTY(bool keyboardResize READ keyboardResize NOTIFY aidsChanged)
  /// The field's hint while the keyboard is open ("" for the usual one).
  Q_PROPERTY(QString placeholder READ placeholder NOTIFY aidsChanged)
  // The palette: {text, description} of the commands matching the field.
  Q_PROPERTY(QVariantList palette READ palette NOTIFY paletteChanged)
  /// Every command of the bot, {text, description} in the bot's order (the "Menu" button).
  Q_PROPERTY(QVariantList commands READ commands NOTIFY paletteChanged)
  // Inline results.
  Q_PROPERTY(bool inlineVisible READ inlineVisible NOTIFY inlineChanged)
  Q_PROPERTY(bool inlineMode READ inlineMode NOTIFY inlineChanged)
  Q_PROPERTY(bool inlineLoading READ inlineLoading NOTIFY inlineChanged)
  Q_PROPERTY(bool inlineGrid READ inlineGrid NOTIFY inlineChanged)
  Q_PROPERTY(int inlineCount READ inlineCount NOTIFY inlineChanged)
  /// The answer's button text, "" without one.
  Q_PROPERTY(QString inlineButton READ inlineButton NOTIFY inlineChanged)
  Q_PROPERTY(QAbstractItemModel* inlineResults READ inlineResults CONSTANT)

public:
  explicit ComposerAidsModel(QObject* parent = nullptr);
  ~ComposerAidsModel() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double id);
  QString text() const { return text_; }
  void setText(const QString& text);
  bool editing() const { return editing_; }
  void setEditing(bool editing);

  double botIdValue() const;
  bool hasKeyboard() const;
  bool keyboardOpen() const;
  QVariantList keyboardRows() const;
  bool keyboardResize() const;
  QString placeholder() const;
  QVariantList palette() const;
  QVariantList commands() const;

  bool inlineVisible() const;
  bool inlineMode() const;
  bool inlineLoading() const;
  bool inlineGrid() const;
  int inlineCount() const;
  QString inlineButton() const;
  QAbstractItemModel* inlineResults() const { return results_; }

  BotKeyboardController* keyboardController() const { return keyboard_.get(); }
  InlineQueryController* inlineController() const { return inline_.get(); }

  Q_INVOKABLE void toggleKeyboard();
  /// A pressed key: "send" (send the label), "contact" (ask, then shareContact()),
  /// "location" (open the location sheet) or "" (nothing more to do).
  Q_INVOKABLE QString pressKey(const QString& label);
  Q_INVOKABLE void shareContact();
  /// The next page of inline results, when there is one.
  Q_INVOKABLE void more();
  /// Sends the inline result at `index`: `resultSent` or `failed`.
  Q_INVOKABLE void sendResult(int index);
  /// The answer's button: the bot's mini app, or its chat with "/start".
  Q_INVOKABLE void pressInlineButton();

signals:
  void roomIdChanged();
  void textChanged();
  void aidsChanged();
  void inlineChanged();
  /// The field's text or the bot's commands changed.
  void paletteChanged();
  /// A text handed over for this room's field (whole text replaced, caret at the end).
  void takeText(const QString& text);
  /// An inline result was posted: the field is cleared.
  void resultSent();
  /// "Something went wrong".
  void failed();

private:
  void build();
  std::function<QString(const QString&)> absolute() const;
  QCoro::Task<> openBotChat(qint64 bot, QString startParameter);

  qint64 roomId_ = 0;
  QString text_;
  bool editing_ = false;
  std::unique_ptr<BotKeyboardController> keyboard_;
  std::unique_ptr<InlineQueryController> inline_;
  InlineResultsModel* results_ = nullptr;
  QMetaObject::Connection bus_;
};

} // namespace quorel
