#pragma once

// One composer's state: its text and draft, submitting, typing frames, typing elsewhere in the
// chat, the mention list, voice notes, files, and a bot's menu button. The view draws it and
// reports the field's changes; everything decided here is in composer_rules.h.
//
//   ComposerState { roomId: vm.roomId; roomType: vm.type; draft: vm.draft
//                   replySeq: vm.replySeq; onSent: vm.clearReply() }
//   field.onTextEdited: composer.edited(field.text, field.selectionStart, field.selectionEnd, true)
//   composer.onPutText: (text, caret) => { field.text = text; field.cursorPosition = caret }
//
// The host makes a fresh composer when an edit starts or ends (its room and the edited seq
// name it); a reply keeps the composer and its text. The draft is written 600 ms after the
// last change while not editing, through the repository into the room's row only; text still
// waiting for that write is written when the composer ends or the program quits.

#include "base/scope_link.h"
#include "base/screen_model.h"
#include "chat/upload.h"
#include "features/composer/composer_rules.h"
#include "features/composer/voice_preview.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class AudioEngine;
class ChatRepository;
class ClockTimer;
class VoiceNotes;
class VoiceRecorder;

/// What the composers of one window share: the text of an edit that failed, by room and seq,
/// where the next edit of that message starts.
class ComposerMemory
{
public:
  void keepFailedEdit(qint64 room, qint64 seq, const QString& text);
  /// The failed text of that message, now taken; none when there is none.
  std::optional<QString> takeFailedEdit(qint64 room, qint64 seq);

private:
  QHash<QPair<qint64, qint64>, QString> failedEdits_;
};

extern const Provider<ComposerMemory> composerMemoryProvider;

/// How a window's composers make their microphone recorders, and where takes go (when empty,
/// the account's recordings folder, ChatRepository::recordingsFolder; the private
/// voiceFolder() without an account). Tests put their own.
struct VoiceRecorderFactory
{
  std::function<std::unique_ptr<VoiceRecorder>()> make;
  QString folder = {};
  /// The voice draft's player (the platform's when empty).
  VoicePreview::EngineFactory player = {};
};
extern const Provider<VoiceRecorderFactory> voiceRecorderFactoryProvider;

/// Removes `paths` once the server holds the message `clientMsgId` (its local row is gone),
/// asking every `everyMs` for at most half an hour; a failed message keeps them for its retry
/// meanwhile. It outlives the composer and the window's clock (a plain timer; the repository
/// going ends it).
QCoro::Task<> removeWhenDelivered(QPointer<ChatRepository> repo, QString clientMsgId,
                                  QStringList paths, int everyMs = 2000);

class ComposerState : public quorel::ScreenModel
{
  Q_OBJECT
  /// The room written to.
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomChanged)
  /// The room's type ("dm", "group", "secret", ...).
  Q_PROPERTY(QString roomType READ roomType WRITE setRoomType NOTIFY roomChanged)
  /// The room's stored draft: the starting text of a composer that does not edit (taken once).
  Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY roomChanged)
  /// The message being edited (0: none), its body and its attachments text.
  Q_PROPERTY(double editingSeq READ editingSeqValue WRITE setEditingSeqValue NOTIFY editChanged)
  Q_PROPERTY(QString editingBody READ editingBody WRITE setEditingBody NOTIFY editChanged)
  Q_PROPERTY(QString editingAttachments READ editingAttachments WRITE setEditingAttachments NOTIFY
                 editChanged)
  /// The message being answered (0: none).
  Q_PROPERTY(double replySeq READ replySeqValue WRITE setReplySeqValue NOTIFY replyChanged)
  /// The bot of a direct chat with a bot (0: none).
  Q_PROPERTY(double botId READ botIdValue WRITE setBotIdValue NOTIFY roomChanged)
  /// The bot's menu button when it opens a web app ({type, text, web_app: {url}}), else null.
  Q_PROPERTY(QVariant menuApp READ menuApp NOTIFY changed)

  /// The field's text as the composer knows it.
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  /// Editing a message with attachments: the field is its caption.
  Q_PROPERTY(bool editingCaption READ editingCaption NOTIFY editChanged)
  /// "sendVoice", "stop", "check", "send", "disabled" or "microphone".
  Q_PROPERTY(QString sendButton READ sendButton NOTIFY changed)
  /// The members offered for the "@" being typed ({user_id, display_name, username}).
  Q_PROPERTY(QVariantList mentions READ mentions NOTIFY changed)
  /// The field's hint.
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  /// A recording runs or a voice draft waits (the voice recorder sets them).
  Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY changed)
  Q_PROPERTY(bool voiceDraft READ voiceDraft WRITE setVoiceDraft NOTIFY changed)
  /// The running take's loudness of the last 100 ms, 0 (−50 dBFS and below) to 1 (full scale).
  Q_PROPERTY(double voiceLevel READ voiceLevel NOTIFY levelChanged)
  /// Whole seconds of the running take, in milliseconds.
  Q_PROPERTY(double voiceElapsedMs READ voiceElapsedMs NOTIFY changed)
  /// The voice draft: its file, duration and waveform text.
  Q_PROPERTY(QString voicePath READ voicePath NOTIFY changed)
  Q_PROPERTY(double voiceDurationMs READ voiceDurationMs NOTIFY changed)
  Q_PROPERTY(QString voiceWaveform READ voiceWaveform NOTIFY changed)
  /// The address whose preview the user closed ("" for none).
  Q_PROPERTY(QString dismissedLink READ dismissedLink WRITE setDismissedLink NOTIFY changed)
  /// The answered message's author and body (the host sets them with `replySeq`).
  Q_PROPERTY(QString replyAuthor READ replyAuthor WRITE setReplyAuthor NOTIFY replyChanged)
  Q_PROPERTY(QString replyBody READ replyBody WRITE setReplyBody NOTIFY replyChanged)
  /// The reply or edit bar: shown, its two lines.
  Q_PROPERTY(bool barShown READ barShown NOTIFY replyChanged)
  Q_PROPERTY(QString barTitle READ barTitle NOTIFY replyChanged)
  Q_PROPERTY(QString barText READ barText NOTIFY replyChanged)
  /// The open reply keyboard's hint for the field ("" for none).
  Q_PROPERTY(QString keyboardPlaceholder READ keyboardPlaceholder WRITE setKeyboardPlaceholder
                 NOTIFY changed)
  /// A secret chat: no +, no microphone, no stickers.
  Q_PROPERTY(bool secret READ secret NOTIFY roomChanged)
  /// Stickers are offered in the picker (not in secret chats, not while editing).
  Q_PROPERTY(bool stickers READ stickers NOTIFY roomChanged)
  /// The voice draft's bars (48 levels from 0 to 1) and its player.
  Q_PROPERTY(QList<qreal> voiceBars READ voiceBars NOTIFY changed)
  Q_PROPERTY(quorel::VoicePreview* preview READ preview CONSTANT)

public:
  explicit ComposerState(QObject* parent = nullptr);
  ~ComposerState() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double id);
  QString roomType() const { return roomType_; }
  void setRoomType(const QString& type);
  QString draft() const { return draft_; }
  void setDraft(const QString& draft);
  double editingSeqValue() const { return double(editingSeq_); }
  void setEditingSeqValue(double seq);
  QString editingBody() const { return editingBody_; }
  void setEditingBody(const QString& body);
  QString editingAttachments() const { return editingAttachments_; }
  void setEditingAttachments(const QString& attachments);
  double replySeqValue() const { return double(replySeq_); }
  void setReplySeqValue(double seq);
  double botIdValue() const { return double(botId_); }
  void setBotIdValue(double id);
  QVariant menuApp() const;

  QString text() const { return text_; }
  bool editing() const { return editingSeq_ > 0; }
  bool editingCaption() const;
  QString sendButton() const;
  QVariantList mentions() const;
  QString hint() const;
  bool recording() const { return recording_; }
  void setRecording(bool recording);
  bool voiceDraft() const { return voiceDraft_; }
  void setVoiceDraft(bool draft);
  QString dismissedLink() const { return dismissedLink_; }
  void setDismissedLink(const QString& link);
  double voiceElapsedMs() const;
  double voiceLevel() const { return recording_ ? voiceLevel_ : 0; }
  QString voicePath() const;
  double voiceDurationMs() const;
  QString voiceWaveform() const;
  QList<qreal> voiceBars() const;
  VoicePreview* preview() const { return preview_.get(); }
  QString replyAuthor() const { return replyAuthor_; }
  void setReplyAuthor(const QString& author);
  QString replyBody() const { return replyBody_; }
  void setReplyBody(const QString& body);
  bool barShown() const { return editing() || replySeq_ > 0; }
  QString barTitle() const;
  QString barText() const;
  QString keyboardPlaceholder() const { return keyboardPlaceholder_; }
  void setKeyboardPlaceholder(const QString& placeholder);
  bool secret() const { return roomType_ == u"secret"; }
  bool stickers() const { return !secret() && !editing(); }

  /// The field changed: its text and selection; `byUser` for the user's own edits (they send
  /// typing frames), false for the program's.
  Q_INVOKABLE void edited(const QString& text, int selectionStart, int selectionEnd, bool byUser);
  /// The field's send action: sends the text, or the edit. Answers whether anything was sent.
  Q_INVOKABLE bool submit();
  /// Sends `text` as a new message: no reply parent, reply mode and the field untouched.
  Q_INVOKABLE void sendText(const QString& text);
  /// The candidate at `index` mentioned at the "@" before the caret.
  Q_INVOKABLE void insertMention(int index);
  /// A key typed while another part of the chat has focus: whether the field takes it (it
  /// then puts the new text and caret).
  Q_INVOKABLE bool typeHere(const QString& key, int modifiers, bool fieldFocused,
                            bool focusInTextField, bool chatOnTop);
  /// Replaces the whole text (a hand-over from an inline button), caret at the end.
  Q_INVOKABLE void putInline(const QString& text);
  /// What a key pressed in the field does: "paste" (pasteFromClipboard(), else the field's
  /// own paste), "submit", "cancel" or "" (the field's own).
  Q_INVOKABLE QString fieldKey(int key, int modifiers, bool autoRepeat);
  /// Control+V: files or a picture on the clipboard go to the send-files sheet (true); false
  /// when there are none, and the field pastes its text itself.
  Q_INVOKABLE bool pasteFromClipboard();
  /// An emoji from the picker replaces the selection (appended without one).
  Q_INVOKABLE void insertEmoji(const QString& emoji);
  /// A sticker from the picker goes at once, answering the message replied to.
  Q_INVOKABLE void sendSticker(double stickerId);
  /// The bot's "Menu" button: the command goes as typed text (with the reply parent).
  Q_INVOKABLE void chooseCommand(const QString& command);
  /// The reply or edit bar's close button and Escape: an edit's text is dropped first.
  Q_INVOKABLE void cancel();
  /// The bot's web-app menu button: its mini app for this room.
  Q_INVOKABLE void openMenuApp();
  /// The + button: the attachment panel for `plus`, anchored 9 to the right of its corner.
  Q_INVOKABLE void attachMenu(QQuickItem* plus);
  /// The composer ends: a draft still waiting for its save is written now.
  Q_INVOKABLE void end();

  /// The microphone button: starts a take (a toast when the microphone cannot be used).
  Q_INVOKABLE void startRecording();
  /// Stops the take: kept for preview, or dropped with `discard`.
  Q_INVOKABLE void stopRecording(bool discard = false);
  /// Drops the voice draft.
  Q_INVOKABLE void discardVoice();
  /// Sends the voice draft as a message of its own (no sheet).
  Q_INVOKABLE void sendVoice();

  /// The + menu's Gallery (`media`) and File: the file dialog, then the files' preparation, the
  /// send-files sheet and the message. "Upload failed" when a file cannot be read.
  Q_INVOKABLE void pickFiles(bool media);
  /// Files to send (picked or pasted): prepared, then sent with the sheet.
  QCoro::Task<bool> sendPrepared(QList<Upload> files);
  /// Uploads of chosen files: name, path and type; none when one is not a readable file.
  static std::optional<QList<Upload>> uploadsOf(const QList<QUrl>& files);

  /// Prepares files before the sheet (compression, quality): the files to send, or none when
  /// the user cancelled. Without one, files go as they are.
  using Preparer = std::function<QCoro::Task<std::optional<QList<Upload>>>(QList<Upload> files)>;
  void setPreparer(Preparer preparer) { prepare_ = std::move(preparer); }

  /// Asks for the caption of files about to go (the send-files sheet): the caption, or none
  /// when the user cancelled. Without one, files go with the field's text.
  using CaptionAsker =
      std::function<QCoro::Task<std::optional<QString>>(QList<Upload> files, QString caption)>;
  void setCaptionAsker(CaptionAsker asker) { askCaption_ = std::move(asker); }
  /// Sends `files` as one message: the quota check, then (with `ask`) the sheet, then the
  /// field's text as the caption with the reply parent. `ownedFiles` are removed once the
  /// server has the message (a voice note's file). Answers whether a message went.
  QCoro::Task<bool> sendFiles(QList<Upload> files, bool ask, QStringList ownedFiles = {});

  /// For tests: the draft timer is waiting.
  bool draftPending() const;

signals:
  void roomChanged();
  void editChanged();
  void replyChanged();
  void textChanged();
  /// The program changed the field: the view puts `text` and the caret.
  void putText(const QString& text, int caret);
  /// Something was sent: reply and edit mode end.
  void sent();
  /// The user cancelled reply or edit mode.
  void cancelled();
  /// The + menu's Location: the place sheet, answering `parentSeq` (-1 for none).
  void locationAsked(double parentSeq);
  /// The + menu's Poll.
  void pollAsked();
  void levelChanged();

private:
  void start();
  void setText(const QString& text, int caret);
  /// After every change of the text: the draft timer, the mention check, the bindings.
  void textMoved();
  void checkMention();
  void saveDraftNow();
  /// Writes the draft now when its save is still waiting (the composer goes, the program
  /// quits); nothing when none waits.
  void savePendingDraft();
  composer::SendFacts facts() const;
  ChatRepository* repository() const;
  QString authorName() const;
  qint64 selfId() const;
  void toastFailure();
  /// A send that failed: "Something went wrong", unless the room's kind was not known.
  void toastSendFailure(const std::exception& error);
  void toastUploadFailed();
  QCoro::Task<> pickAndSend(bool media);
  QCoro::Task<> showAttachMenu(QPointer<QQuickItem> plus);
  void voiceMoved();
  /// The message's client id once it went; none when it did not.
  QCoro::Task<std::optional<QString>> sendFilesNow(QList<Upload> files, bool ask);
  /// The bot's menu button: the stored copy now, the server's answer later.
  void startBot();
  void loadMenuButton();
  /// An account preference (its key in the account's group); empty without a session.
  QString prefKey(const QString& key) const;

  qint64 roomId_ = 0;
  QString roomType_;
  QString draft_;
  qint64 editingSeq_ = 0;
  QString editingBody_;
  QString editingAttachments_;
  qint64 replySeq_ = 0;
  CaptionAsker askCaption_;
  Preparer prepare_;
  qint64 botId_ = 0;
  std::optional<QJsonObject> menuApp_;

  bool started_ = false;
  bool textSet_ = false;
  bool ended_ = false;
  QString text_;
  int selectionStart_ = 0;
  int selectionEnd_ = 0;
  bool recording_ = false;
  bool voiceDraft_ = false;
  QString dismissedLink_;
  QString replyAuthor_;
  QString replyBody_;
  QString keyboardPlaceholder_;
  double voiceLevel_ = 0;
  QString previewPath_;
  VoicePreview::EngineFactory playerFactory_;
  std::unique_ptr<VoicePreview> preview_;
  QList<QJsonObject> mentions_;
  std::unique_ptr<ClockTimer> draftTimer_;
  std::unique_ptr<VoiceNotes> voice_;
  QPointer<ChatRepository> repo_;
};

} // namespace quorel
