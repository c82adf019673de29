/*
 * Holds what one room's message field contains and carries out what the user does with it: drafts,
 * mentions, voice notes, files, stickers, sends and edits. The host sets the room and the edit
 * target first; start() then reads the services from the scope, and from there on both stay fixed.
 * setText(), edited() and typeHere() change the text and end in textMoved(), which restarts the
 * draft timer and looks for a mention. The composer can be destroyed while a coroutine waits, so
 * coroutines work on copies and guarded pointers and test these after each wait. end() saves the
 * waiting draft and sets ended_, after which actions such as submit() and pickFiles() do nothing.
 */
#include "features/composer/composer_state.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "audio/waveform_codec.h"
#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "chat/api/members_api.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "features/chat/link_preview.h"
#include "features/composer/attach_menu.h"
#include "features/composer/attach_panel.h"
#include "features/composer/paste_files.h"
#include "features/composer/voice_notes.h"
#include "features/composer/voice_recorder.h"
#include "kit/file_picker.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/windows/mini_app_launch.h"
#include "text/ecma_regex.h"
#include "text/message_markup.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The lanes of the composer's calls: mention lists replace each other; sends and edits each
/// run on their own (a later one does not drop an earlier one's failure).
constexpr int kMentionLane = 1;
// How long the text must rest before it is written as the room's draft, in milliseconds.
constexpr int kDraftMs = 600;

QString buttonName(composer::SendButton button)
{
  // There is no default label, so a compiler can warn when a new button is left out; the return at
  // the end covers a value outside the enumeration.
  switch (button) {
  case composer::SendButton::sendVoice:
    return u"sendVoice"_s;
  case composer::SendButton::stop:
    return u"stop"_s;
  case composer::SendButton::check:
    return u"check"_s;
  case composer::SendButton::send:
    return u"send"_s;
  case composer::SendButton::disabled:
    return u"disabled"_s;
  case composer::SendButton::microphone:
    return u"microphone"_s;
  }
  return {};
}

/// Saves an edit; a failure is told in the window and the text kept for that message's next
/// edit (the field is already empty and edit mode over).
QCoro::Task<> editDetached(QPointer<ChatRepository> repo, std::shared_ptr<ScopeLink> link,
                           qint64 room, qint64 seq, QString text)
{
  bool failed = false;
  try {
    if (repo)
      co_await repo->edit(room, seq, text);
  } catch (const ApiError& e) {
    // A cancelled call is not a failure to report, so no text is kept and no message shown for it.
    failed = !e.isCancelled();
  } catch (const std::exception&) {
    failed = true;
  }
  // Asked for only after the wait, since the window may have closed meanwhile. Without a scope
  // there is nowhere to keep the text or to show the message.
  Scope* scope = link->get();
  if (!failed || !scope)
    co_return;
  scope->read(composerMemoryProvider).keepFailedEdit(room, seq, text);
  scope->read(toastsProvider)
      .show(scope->read(languageProvider).s().t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

} // namespace

void ComposerMemory::keepFailedEdit(qint64 room, qint64 seq, const QString& text)
{
  // A message has one entry: a second failed edit of it replaces the text of the first.
  failedEdits_.insert({room, seq}, text);
}

std::optional<QString> ComposerMemory::takeFailedEdit(qint64 room, qint64 seq)
{
  const auto found = failedEdits_.constFind({room, seq});
  if (found == failedEdits_.constEnd())
    return std::nullopt;
  // Copied before the erase, which ends the entry that found points to. Taking removes the text,
  // so it is offered to one edit only.
  QString text = *found;
  failedEdits_.erase(found);
  return text;
}

const Provider<ComposerMemory> composerMemoryProvider{
    [](Scope&) { return std::make_unique<ComposerMemory>(); }, "composerMemory"};

QCoro::Task<> removeWhenDelivered(QPointer<ChatRepository> repo, QString clientMsgId,
                                  QStringList paths, int everyMs)
{
  // The watch lasts about thirty minutes however often it looks: 5000 ms gives 360 rounds, and an
  // interval above thirty minutes still gives one. When the rounds run out the files stay where
  // they are.
  const qint64 rounds = std::max<qint64>(1, 30 * 60 * 1000 / std::max(1, everyMs));
  for (qint64 round = 0; round < rounds; ++round) {
    if (!repo)
      co_return;
    const std::optional<db::Message> row = co_await repo->localMessage(clientMsgId);
    // The repository may have gone during the wait. An empty answer would then prove nothing about
    // the delivery, so the files are left alone.
    if (!repo)
      co_return;
    // The local row under this client id goes away once the message is delivered, so a missing row
    // is the sign to delete.
    if (!row) {
      for (const QString& path : std::as_const(paths))
        QFile::remove(path);
      co_return;
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(everyMs));
  }
}

const Provider<VoiceRecorderFactory> voiceRecorderFactoryProvider{
    [](Scope&) {
      return std::make_unique<VoiceRecorderFactory>(
          VoiceRecorderFactory{[] { return std::make_unique<VoiceRecorder>(); }});
    },
    "voiceRecorderFactory"};

// The preview gets a function rather than an engine because playerFactory_ is only known after
// start(); it is looked up when a player is needed.
ComposerState::ComposerState(QObject* parent)
    : ScreenModel(parent)
    , preview_(std::make_unique<VoicePreview>(
          [this] { return playerFactory_ ? playerFactory_() : createAudioEngine(); }))
{}

ComposerState::~ComposerState()
{
  // A composer removed without end() (its window closing) keeps its typing too.
  if (!ended_)
    savePendingDraft();
}

void ComposerState::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The scope and the room id may come in either order. Both setters call start(), which does
  // nothing until it has the two.
  start();
}

void ComposerState::setRoomIdValue(double id)
{
  // A started composer keeps its room: its text is saved under roomId_, and a change would write
  // one room's draft into another.
  if (qint64(id) == roomId_ || started_)
    return;
  roomId_ = qint64(id);
  emit roomChanged();
  start();
}

void ComposerState::setRoomType(const QString& type)
{
  if (type == roomType_)
    return;
  roomType_ = type;
  emit roomChanged();
  emit changed();
}

void ComposerState::setDraft(const QString& draft)
{
  if (draft == draft_)
    return;
  draft_ = draft;
  emit roomChanged();
  // Only the starting text: later rows carry what this composer wrote itself.
  if (started_ && !textSet_ && !editing())
    setText(draft_, int(draft_.size()));
}

void ComposerState::setEditingSeqValue(double seq)
{
  // Fixed after the start like the room, because start() has already filled the field with this
  // message's text.
  if (qint64(seq) == editingSeq_ || started_)
    return;
  editingSeq_ = qint64(seq);
  emit editChanged();
  emit changed();
}

void ComposerState::setEditingBody(const QString& body)
{
  if (body == editingBody_)
    return;
  editingBody_ = body;
  emit editChanged();
  emit changed();
}

void ComposerState::setEditingAttachments(const QString& attachments)
{
  if (attachments == editingAttachments_)
    return;
  editingAttachments_ = attachments;
  emit editChanged();
  emit changed();
}

void ComposerState::setReplySeqValue(double seq)
{
  if (qint64(seq) == replySeq_)
    return;
  replySeq_ = qint64(seq);
  emit replyChanged();
}

void ComposerState::setBotIdValue(double id)
{
  // The host may learn the room's bot after the composer started: its controls start then.
  if (qint64(id) == botId_ || (started_ && botId_ > 0))
    return;
  botId_ = qint64(id);
  emit roomChanged();
  // Before the start nothing is loaded here, since start() does it for a bot it finds set.
  if (started_ && botId_ > 0 && !ended_)
    startBot();
}

void ComposerState::setReplyAuthor(const QString& author)
{
  if (author == replyAuthor_)
    return;
  replyAuthor_ = author;
  emit replyChanged();
}

void ComposerState::setReplyBody(const QString& body)
{
  if (body == replyBody_)
    return;
  replyBody_ = body;
  emit replyChanged();
}

QString ComposerState::barTitle() const
{
  const S* s = language();
  if (!s || !barShown())
    return {};
  // Tested before editing(), because a caption edit is an edit too and would otherwise get the
  // plain title.
  if (editingCaption())
    return s->t(u"Editing caption"_s, u"ویرایش توضیح"_s);
  if (editing())
    return s->t(u"Edit message"_s, u"ویرایش پیام"_s);
  return replyAuthor_;
}

QString ComposerState::barText() const
{
  const S* s = language();
  if (!s || !barShown())
    return {};
  if (editingCaption())
    return u"📎 "_s +
           s->t(u"Leave empty to remove the caption"_s, u"برای حذف توضیح، متن را خالی بگذارید"_s);
  const QString body = editing() ? editingBody_ : replyBody_;
  if (body.isEmpty())
    return u"📎 "_s + s->t(u"Attachment"_s, u"پیوست"_s);
  return text::plainText(body);
}

void ComposerState::setKeyboardPlaceholder(const QString& placeholder)
{
  if (placeholder == keyboardPlaceholder_)
    return;
  keyboardPlaceholder_ = placeholder;
  emit changed();
}

QVariant ComposerState::menuApp() const
{
  return menuApp_ ? QVariant(menuApp_->toVariantMap()) : QVariant();
}

bool ComposerState::editingCaption() const
{
  return editing() && composer::hasAttachments(editingAttachments_);
}

composer::SendFacts ComposerState::facts() const
{
  // The text is trimmed the same way as in submitText(), so a field holding only white space gets
  // no send button and submits nothing either.
  return {.voiceDraft = voiceDraft_,
          .recording = recording_,
          .trimmedEmpty = text::ecmaTrimmed(text_).isEmpty(),
          .editing = editing(),
          .editingCaption = editingCaption(),
          .editedBodyEmpty = editingBody_.isEmpty(),
          .secret = roomType_ == u"secret"_s};
}

QString ComposerState::sendButton() const
{
  return buttonName(composer::sendButtonOf(facts()));
}

QVariantList ComposerState::mentions() const
{
  QVariantList list;
  for (const QJsonObject& member : mentions_)
    list.append(QVariantMap{{u"user_id"_s, member.value("user_id").toVariant()},
                            {u"display_name"_s, member.value("display_name").toString()},
                            {u"username"_s, member.value("username").toString()}});
  return list;
}

QString ComposerState::hint() const
{
  const S* s = language();
  if (!s)
    return {};
  // A caption edit keeps its own hint even when a bot's keyboard has set a placeholder.
  if (editingCaption())
    return s->t(u"Add a caption…"_s, u"توضیح بنویس…"_s);
  if (!keyboardPlaceholder_.isEmpty())
    return keyboardPlaceholder_;
  return s->t(u"Write a message…"_s, u"پیام خود را بنویسید…"_s);
}

void ComposerState::setRecording(bool recording)
{
  if (recording == recording_)
    return;
  recording_ = recording;
  emit changed();
}

void ComposerState::setVoiceDraft(bool draft)
{
  if (draft == voiceDraft_)
    return;
  voiceDraft_ = draft;
  emit changed();
}

double ComposerState::voiceElapsedMs() const
{
  return voice_ ? double(voice_->elapsedMs()) : 0;
}

QString ComposerState::voicePath() const
{
  return voice_ && voice_->draft() ? voice_->draft()->path.value_or(QString()) : QString();
}

double ComposerState::voiceDurationMs() const
{
  return voice_ && voice_->draft() ? double(voice_->draft()->durationMs.value_or(0)) : 0;
}

QString ComposerState::voiceWaveform() const
{
  return voice_ && voice_->draft() ? voice_->draft()->waveform.value_or(QString()) : QString();
}

QList<qreal> ComposerState::voiceBars() const
{
  if (!voice_ || !voice_->draft())
    return {};
  return decodeWaveform(voiceWaveform(), voicePath(), 48);
}

void ComposerState::voiceMoved()
{
  // A new draft is loaded into the preview afresh; a draft gone stops it.
  const QString path = voicePath();
  // VoiceNotes can report many changes for one draft. Comparing paths keeps a preview that is
  // already loaded or playing from being loaded again.
  if (path != previewPath_) {
    previewPath_ = path;
    if (path.isEmpty())
      preview_->stop();
    else
      preview_->setSource(path, qint64(voiceDurationMs()));
  }
}

void ComposerState::startRecording()
{
  if (!voice_ || ended_ || roomType_ == u"secret"_s)
    return;
  // A take that began needs nothing more here: the recording flag follows through the changed
  // signal connected in start().
  if (voice_->startRecording())
    return;
  const S* s = language();
  Scope* scope = scope_.get();
  if (!s || !scope)
    return;
  // With no microphone at all there is no access to allow.
  scope->read(toastsProvider)
      .show(voice_->microphoneMissing()
                ? s->t(u"There is no microphone on this device."_s, u"این دستگاه میکروفون ندارد."_s)
                : s->t(u"Microphone access is off. Allow it to record voice messages."_s,
                       u"دسترسی به میکروفون داده نشده است. برای ضبط صدا آن را مجاز کنید."_s));
}

void ComposerState::stopRecording(bool discard)
{
  if (voice_)
    voice_->stopRecording(discard);
}

void ComposerState::discardVoice()
{
  // The preview plays the draft's own file, so it lets go of it before the draft is dropped.
  preview_->stop();
  if (voice_)
    voice_->discardDraft();
}

void ComposerState::sendVoice()
{
  if (!voice_ || ended_)
    return;
  preview_->stop();
  std::optional<Upload> note = voice_->takeDraft();
  if (!note)
    return;
  // The recording exists for this message alone, so sendFiles() gets it as an owned file and
  // deletes it after delivery, or at once when it was not sent. No caption is asked for; text in
  // the field goes along as the caption.
  const QStringList owned{note->path.value_or(QString())};
  sendFiles({*note}, false, owned);
}

void ComposerState::setDismissedLink(const QString& link)
{
  if (link == dismissedLink_)
    return;
  dismissedLink_ = link;
  emit changed();
}

void ComposerState::start()
{
  // Once, when both the window and the room are known.
  Scope* scope = scope_.get();
  if (started_ || !scope || roomId_ == 0)
    return;
  started_ = true;
  repo_ = scope->read(repositoryProvider).get();
  draftTimer_ = scope->read(clockProvider).createTimer();
  draftTimer_->setSingleShot(true);
  connect(draftTimer_.get(), &ClockTimer::timeout, this, &ComposerState::saveDraftNow);
  // Quitting need not end the composer first: what waits for the draft timer is written then.
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, &ComposerState::savePendingDraft);
  const VoiceRecorderFactory& recorders = scope->read(voiceRecorderFactoryProvider);
  voice_ = std::make_unique<VoiceNotes>(scope->read(clockProvider), recorders.make);
  // The account's own folder, which its repository sweeps of recordings no message names.
  if (!recorders.folder.isEmpty())
    voice_->setFolder(recorders.folder);
  else if (repo_)
    voice_->setFolder(repo_->recordingsFolder());
  playerFactory_ = recorders.player;
  connect(voice_.get(), &VoiceNotes::changed, this, [this] {
    setRecording(voice_->recording());
    setVoiceDraft(voice_->draft().has_value());
    voiceMoved();
    // The setters above emit only when their flag flips; this covers what moves without that, such
    // as the elapsed time.
    emit changed();
  });
  connect(voice_.get(), &VoiceNotes::failed, this, &ComposerState::toastFailure);
  connect(voice_.get(), &VoiceNotes::level, this, [this](double dbfs) {
    // Maps -50 dBFS and below to 0 and 0 dBFS to 1, so -25 gives 0.5; anything louder is held at
    // 1.
    voiceLevel_ = std::clamp((dbfs + 50.0) / 50.0, 0.0, 1.0);
    emit levelChanged();
  });
  if (editing()) {
    // An edit that failed earlier starts again from the text that failed.
    const std::optional<QString> failed =
        scope->read(composerMemoryProvider).takeFailedEdit(roomId_, editingSeq_);
    const QString start = failed.value_or(editingBody_);
    // An empty text is set too, which marks the field as filled and keeps a later setDraft() from
    // writing into it.
    setText(start, int(start.size()));
  } else if (!draft_.isEmpty()) {
    // With no draft yet nothing is set and textSet_ stays false, so a draft that arrives later can
    // still fill the field through setDraft().
    setText(draft_, int(draft_.size()));
  }
  if (botId_ > 0)
    startBot();
  // Texts in the window's language (the bar, the hint) are known from now on.
  emit replyChanged();
  emit changed();
}

QString ComposerState::prefKey(const QString& key) const
{
  SessionNotifier* session = scope_.read(sessionProvider);
  // The empty key means that nobody is signed in; loadMenuButton() then writes no preference.
  if (!session || !session->session())
    return {};
  return accountPrefKey(key, *session->session());
}

void ComposerState::startBot()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  PrefsStore& prefs = *scope->read(sharedPrefsProvider);
  // The button remembered from last time is shown at once, and loadMenuButton() then replaces it
  // if the server's answer differs. A missing or unreadable entry simply leaves no button.
  menuApp_ = composer::storedObject(
      prefs.getString(prefKey(composer::botMenuKey(botId_, roomId_))).value_or(QString()));
  if (menuApp_)
    menuApp_ = composer::webAppMenuButton(*menuApp_);
  emit changed();
  loadMenuButton();
}

void ComposerState::loadMenuButton()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  MessagesApi* api = &scope->read(messagesApiProvider);
  // Failures are swallowed, since nobody asked for this call: the remembered button stays as it
  // is.
  run([api, bot = botId_, room = roomId_,
       owner = QPointer<QObject>(this)]() { return api->menuButton(bot, room, owner); },
      [this](const QJsonObject& answer) {
        Scope* scope = scope_.get();
        if (!scope)
          return;
        const std::optional<QJsonObject> kept = composer::webAppMenuButton(answer);
        // Stored even when the composer has ended meanwhile, so the next one in this room starts
        // from the newest answer. An answer that is not a web app removes the entry instead.
        if (const QString key = prefKey(composer::botMenuKey(botId_, roomId_)); !key.isEmpty()) {
          PrefsStore& prefs = *scope->read(sharedPrefsProvider);
          if (kept)
            prefs.set(key, QString::fromUtf8(QJsonDocument(*kept).toJson(QJsonDocument::Compact)));
          else
            prefs.remove(key);
        }
        // Past this point only the visible state changes, so an ended composer or an unchanged
        // button needs no signal.
        if (ended_ || kept == menuApp_)
          return;
        menuApp_ = kept;
        emit changed();
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = 7});
}

void ComposerState::setText(const QString& text, int caret)
{
  textSet_ = true;
  // Set before putText goes out: if the field reports the same text back through edited(), it
  // counts as a caret move and not as new typing.
  text_ = text;
  selectionStart_ = selectionEnd_ = caret;
  emit putText(text, caret);
  emit textChanged();
  textMoved();
}

void ComposerState::edited(const QString& text, int selectionStart, int selectionEnd, bool byUser)
{
  if (ended_)
    return;
  // Kept even when the text is unchanged, because typeHere(), insertEmoji() and the mention search
  // work from the last known selection.
  selectionStart_ = selectionStart;
  selectionEnd_ = selectionEnd;
  if (text == text_) {
    // The caret moved: the mention list follows it.
    checkMention();
    return;
  }
  textSet_ = true;
  text_ = text;
  emit textChanged();
  // Others are told of typing only for the user's own input, not for text that the program put
  // into the field.
  if (byUser)
    if (ChatRepository* repo = repository())
      repo->sendTyping(roomId_);
  textMoved();
}

void ComposerState::textMoved()
{
  // The text of an edit belongs to its message and must not become the room's draft. Starting the
  // timer again restarts the wait, so steady typing is written once it pauses.
  if (!editing() && draftTimer_)
    draftTimer_->start(kDraftMs);
  checkMention();
  emit changed();
}

bool ComposerState::draftPending() const
{
  return draftTimer_ && draftTimer_->isActive();
}

void ComposerState::savePendingDraft()
{
  // The 600 ms wait only gathers keystrokes into one write; text still waiting for it is
  // written now. The write is issued at once and needs nothing of this composer.
  if (!draftTimer_ || !draftTimer_->isActive() || editing())
    return;
  draftTimer_->stop();
  // repo_ is read directly because repository() gives null once the scope is gone, and the
  // destructor may call this that late.
  if (ChatRepository* repo = repo_.data())
    ignoreFailure(repo->saveDraft(roomId_, text_));
}

void ComposerState::saveDraftNow()
{
  const QPointer<ChatRepository> repo = repository();
  if (!repo || editing() || ended_)
    return;
  // Room and text are copied into the call, so typing on while it runs does not alter what is
  // written.
  run(
      [repo, room = roomId_, text = text_]() -> QCoro::Task<> {
        if (repo)
          co_await repo->saveDraft(room, text);
      },
      [] {}, {.busy = false, .failed = [](const std::exception&) {}, .lane = 4});
}

void ComposerState::checkMention()
{
  // An answer still on its way is dropped as well as the list shown; otherwise it could open the
  // list again after the "@" word has gone.
  const auto clear = [this] {
    supersede(kMentionLane);
    if (!mentions_.isEmpty()) {
      mentions_.clear();
      emit changed();
    }
  };
  // A negative position means that no caret is known, and a direct chat offers no mentions.
  if (selectionStart_ < 0 || selectionEnd_ < 0 || roomType_ == u"dm"_s) {
    clear();
    return;
  }
  // The last known caret can lie beyond the end of a text that has become shorter.
  const int caret = std::min(selectionStart_, int(text_.size()));
  const std::optional<QString> query = composer::mentionQuery(text_.left(caret));
  Scope* scope = scope_.get();
  if (!query || !scope) {
    clear();
    return;
  }
  MembersApi* api = &scope->read(membersApiProvider);
  const QString asked = text_;
  // The check on the text below does not catch a caret move within the same text; there the shared
  // lane drops the older request. The query is copied for the same reason, as it belongs to the
  // caret at the time of asking.
  run([api, room = roomId_,
       owner = QPointer<QObject>(this)]() { return api->identifiedMembers(room, owner); },
      [this, asked, query = *query](const QList<MemberRecord>& members) {
        // An answer for a text that has changed since is no longer about it.
        if (asked != text_)
          return;
        QJsonArray list;
        for (const MemberRecord& member : members)
          list.append(member.record);
        mentions_ = composer::mentionCandidates(list, query, selfId());
        emit changed();
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kMentionLane});
}

void ComposerState::insertMention(int index)
{
  // The list can have changed between being shown and being chosen from, so the index is checked
  // against the present one.
  if (index < 0 || index >= mentions_.size())
    return;
  // Copied out before the list is cleared below.
  const QString username = mentions_.at(index).value("username").toString();
  const composer::TextEdit edit =
      composer::insertMention(text_, std::min(selectionStart_, int(text_.size())), username);
  mentions_.clear();
  // The mention search run by setText() finds a space right before the caret and therefore no
  // query, so the list stays closed.
  setText(edit.text, edit.caret);
}

bool ComposerState::typeHere(const QString& key, int modifiers, bool fieldFocused,
                             bool focusInTextField, bool chatOnTop)
{
  if (ended_ || !composer::typesHere({.text = key,
                                      .modifiers = Qt::KeyboardModifiers(modifiers),
                                      .fieldFocused = fieldFocused,
                                      .focusInTextField = focusInTextField,
                                      .chatOnTop = chatOnTop,
                                      .recording = recording_}))
    return false;
  // With "ab", the caret at 1 and "x" typed, this gives "axb" and the caret at 2. When the field
  // never reported a valid selection, the character goes to the end.
  const composer::TextEdit edit =
      composer::replaceSelection(text_, selectionStart_, selectionEnd_, key);
  textSet_ = true;
  text_ = edit.text;
  selectionStart_ = selectionEnd_ = edit.caret;
  // The same steps as in setText(), with the typing notice added because this is the user's own
  // key. The true at the end tells the caller that the key was used.
  emit putText(text_, edit.caret);
  emit textChanged();
  if (ChatRepository* repo = repository())
    repo->sendTyping(roomId_);
  textMoved();
  return true;
}

bool ComposerState::submit()
{
  if (ended_)
    return false;
  // Taken before the field is emptied below. For an emptied caption the body is an empty text, not
  // none, and the edit goes ahead.
  const std::optional<QString> body =
      composer::submitText(text_, editingCaption(), editingBody_.isEmpty());
  const QPointer<ChatRepository> repo = repository();
  const QString author = authorName();
  // Nothing has been changed up to here, so a refused submit leaves the user's text in the field.
  if (!body || !repo || !scope_.get())
    return false;
  // A replySeq_ of zero or below means that no message is being answered.
  const std::optional<qint64> parent =
      replySeq_ > 0 ? std::optional<qint64>(replySeq_) : std::nullopt;
  const qint64 room = roomId_;
  setText(QString(), 0);
  // The host may end reply and edit mode on `sent` and replace this composer: the work is
  // under way, on values of its own, before it is told.
  if (!editing()) {
    // Emptying the field has just restarted this timer. The call below writes the empty draft
    // itself, ahead of the message.
    if (draftTimer_)
      draftTimer_->stop();
    const std::optional<QString> link = chat::firstLink(*body);
    // A dismissal counts only for the link it was made on: if the user closed the preview of one
    // link and then put another first, the new one keeps its preview.
    const bool noPreview = link && !dismissedLink_.isEmpty() && *link == dismissedLink_;
    setDismissedLink({});
    run(
        [repo, room, text = *body, author, parent, noPreview]() -> QCoro::Task<> {
          if (!repo)
            co_return;
          co_await repo->saveDraft(room, QString());
          // The repository can go during the draft's write, so it is tested again before it is
          // used.
          if (!repo)
            co_return;
          SendOptions options{.noLinkPreview = noPreview, .parentSeq = parent};
          co_await repo->send(room, text, author, std::move(options));
        },
        [] {},
        {.busy = false,
         .failed = [this](const std::exception& e) { toastSendFailure(e); },
         .lane = 2});
  } else {
    // A fresh composer follows an edit, so the edit tells its failure through the window.
    auto link = std::make_shared<ScopeLink>();
    // The link reaches the window's scope without this composer; the coroutine shares ownership of
    // it, so it lasts until the edit has ended.
    link->attach(*scope_.get());
    editDetached(repo, std::move(link), room, editingSeq_, *body);
  }
  emit sent();
  return true;
}

void ComposerState::sendText(const QString& text)
{
  const QPointer<ChatRepository> repo = repository();
  if (!repo || text.isEmpty())
    return;
  // Sends beside the field: its text, the draft and the reply target are left alone, and the given
  // text goes untrimmed.
  run(
      [repo, room = roomId_, text, author = authorName()]() -> QCoro::Task<> {
        if (repo)
          co_await repo->send(room, text, author);
      },
      [] {},
      {.busy = false,
       .failed = [this](const std::exception& e) { toastSendFailure(e); },
       .lane = 5});
}

QCoro::Task<bool> ComposerState::sendFiles(QList<Upload> files, bool ask, QStringList ownedFiles)
{
  // The composer may go while the message uploads (another chat opened): what follows the
  // wait is taken now and needs nothing of it.
  const QPointer<ChatRepository> repo = repository();
  // The list of owned files is a parameter held by this coroutine, so it outlives the composer
  // during the wait. No member is touched after this line.
  const std::optional<QString> clientId = co_await sendFilesNow(std::move(files), ask);
  // Files made for this message alone go with it: once the server has it, or now when it did
  // not go.
  if (!clientId) {
    for (const QString& path : std::as_const(ownedFiles))
      QFile::remove(path);
    co_return false;
  }
  // Not awaited: the watch over the files goes on by itself. The true below says that the
  // repository took the message, which can be before the server has it.
  if (!ownedFiles.isEmpty())
    removeWhenDelivered(repo, *clientId, ownedFiles);
  co_return true;
}

QCoro::Task<std::optional<QString>> ComposerState::sendFilesNow(QList<Upload> files, bool ask)
{
  const QPointer<ComposerState> self(this);
  const QPointer<ChatRepository> repo = repository();
  if (files.isEmpty() || !repo)
    co_return std::nullopt;
  // Asked before anything is cleared, so a refused upload leaves the text and the reply as they
  // were.
  const std::optional<QString> problem = co_await repo->uploadProblem(files);
  if (!self || !repo)
    co_return std::nullopt;
  // Any problem other than "too_large" is told as full storage.
  if (problem) {
    const S* s = language();
    Scope* scope = scope_.get();
    if (s && scope)
      scope->read(toastsProvider)
          .show(
              *problem == u"too_large"_s
                  ? s->t(u"The file is too large"_s, u"حجم فایل بیش از حد مجاز است"_s)
                  : s->t(
                        u"Your storage is full. Delete some files or ask for more space."_s,
                        u"فضای ذخیره‌سازی شما پر شده است. چند فایل را حذف کنید."_s));
    co_return std::nullopt;
  }
  // Read after the check, so text typed while it ran is included. If a caption is asked for, this
  // is its starting text and the answer replaces it.
  QString caption = text::ecmaTrimmed(text_).toString();
  if (ask && askCaption_) {
    if (ended_)
      co_return std::nullopt;
    const std::optional<QString> chosen = co_await askCaption_(files, caption);
    // No answer means that the user backed out: the send ends quietly and the field keeps its
    // text.
    if (!self || !chosen)
      co_return std::nullopt;
    caption = *chosen;
  }
  if (!scope_.get() || !repo)
    co_return std::nullopt;
  // Reply target, room and author are copied before the sent signal, since the host may end the
  // reply or replace this composer on it.
  const std::optional<qint64> parent =
      replySeq_ > 0 ? std::optional<qint64>(replySeq_) : std::nullopt;
  const qint64 room = roomId_;
  const QString author = authorName();
  // The field is emptied before the upload ends, so the user can go on with the next message.
  setText(QString(), 0);
  emit sent();
  QString clientId;
  bool failed = false;
  try {
    // The options as a named value: a braced temporary inside co_await is destroyed twice by
    // GCC 12.
    SendOptions options{.files = files, .parentSeq = parent};
    clientId = co_await repo->send(room, caption, author, std::move(options));
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) {
    // The composer is needed only to show the message; the caller gets the empty result either
    // way.
    if (self)
      toastFailure();
    co_return std::nullopt;
  }
  co_return clientId;
}

std::optional<QList<Upload>> ComposerState::uploadsOf(const QList<QUrl>& files)
{
  QList<Upload> uploads;
  for (const QUrl& url : files) {
    const QFileInfo info(url.toLocalFile());
    // One file that is remote, missing or unreadable refuses the whole choice, so a message never
    // goes with part of its files.
    if (!url.isLocalFile() || !info.isFile() || !info.isReadable())
      return std::nullopt;
    uploads.append(Upload{.name = info.fileName(),
                          .path = info.absoluteFilePath(),
                          .mime = composer::mimeOfFileName(info.fileName())});
  }
  return uploads;
}

void ComposerState::pickFiles(bool media)
{
  if (scope_.get() && !ended_)
    pickAndSend(media);
}

QCoro::Task<> ComposerState::pickAndSend(bool media)
{
  const QPointer<ComposerState> self(this);
  FilePicker* picker = scope_.read(filePickerProvider);
  if (!picker)
    co_return;
  std::optional<QList<QUrl>> picked;
  bool failed = false;
  try {
    picked = co_await picker->pickFiles(media);
  } catch (const std::exception&) {
    failed = true;
  }
  if (!self)
    co_return;
  if (failed) {
    toastUploadFailed();
    co_return;
  }
  // No value is a choice not made, unlike the exception above, so nothing is reported.
  if (!picked)
    co_return;
  const std::optional<QList<Upload>> files = uploadsOf(*picked);
  if (!files) {
    toastUploadFailed();
    co_return;
  }
  // The picker can stay open for long, so the end is tested again before the files go on.
  if (!ended_)
    co_await sendPrepared(*files);
}

QCoro::Task<bool> ComposerState::sendPrepared(QList<Upload> files)
{
  const QPointer<ComposerState> self(this);
  std::optional<QList<Upload>> ready = std::move(files);
  // This optional step may change the files or return none, which drops the send without a
  // message.
  if (prepare_)
    ready = co_await prepare_(*ready);
  // The pointer is tested first, because ended_ can only be read while the composer exists.
  if (!self || !ready || self->ended_)
    co_return false;
  co_return co_await sendFiles(*ready, true);
}

void ComposerState::toastUploadFailed()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s));
}

void ComposerState::putInline(const QString& text)
{
  if (ended_)
    return;
  // Replaces all that the field held and puts the caret at the end.
  setText(text, int(text.size()));
}

void ComposerState::end()
{
  if (ended_)
    return;
  // Done before ended_ is set: the timer's own handler refuses afterwards, and the destructor
  // skips its save for an ended composer, so waiting text would be lost.
  savePendingDraft();
  ended_ = true;
  // A running take and a voice draft go with the composer.
  preview_->stop();
  voice_.reset();
  // A member list still being fetched must not open over a composer that has ended.
  supersede(kMentionLane);
}

QString ComposerState::fieldKey(int key, int modifiers, bool autoRepeat)
{
  if (ended_)
    return {};
  Scope* scope = scope_.get();
  // Without a scope the preferences cannot be read, and Enter is taken as the send key.
  const SendKey mode = scope ? scope->read(preferencesProvider).state().sendKey : SendKey::enter;
  // barShown() stands for a reply or an edit under way, so Escape cancels only while the bar is
  // there. An empty result leaves the key to the field.
  switch (
      composer::fieldKeyOf(key, Qt::KeyboardModifiers(modifiers), autoRepeat, mode, barShown())) {
  case composer::FieldKey::paste:
    return u"paste"_s;
  case composer::FieldKey::submit:
    return u"submit"_s;
  case composer::FieldKey::cancel:
    return u"cancel"_s;
  case composer::FieldKey::field:
    break;
  }
  return {};
}

bool ComposerState::pasteFromClipboard()
{
  Scope* scope = scope_.get();
  if (!scope || ended_)
    return false;
  QList<Upload> files = clipboardFiles(*scope);
  // False tells the caller that the clipboard gave no files, so the key can still paste text.
  if (files.isEmpty())
    return false;
  // Runs on by itself: the true below says that the paste was taken over, not that the files were
  // sent.
  sendPrepared(std::move(files));
  return true;
}

void ComposerState::insertEmoji(const QString& emoji)
{
  if (ended_ || emoji.isEmpty())
    return;
  // Replaces the selection as a typed character would. An emoji can take several UTF-16 units, and
  // the caret moves past all of them.
  const composer::TextEdit edit =
      composer::replaceSelection(text_, selectionStart_, selectionEnd_, emoji);
  setText(edit.text, edit.caret);
}

void ComposerState::sendSticker(double stickerId)
{
  const QPointer<ChatRepository> repo = repository();
  if (!repo || ended_ || !stickers() || stickerId <= 0)
    return;
  const std::optional<qint64> parent =
      replySeq_ > 0 ? std::optional<qint64>(replySeq_) : std::nullopt;
  run(
      [repo, room = roomId_, id = qint64(stickerId), parent]() -> QCoro::Task<> {
        if (repo)
          co_await repo->sendSticker(room, id, parent);
      },
      [] {},
      {.busy = false, .failed = [this](const std::exception&) { toastFailure(); }, .lane = 6});
  // Emitted without waiting for the send, and the text in the field is kept because the sticker
  // went without it.
  emit sent();
}

void ComposerState::chooseCommand(const QString& command)
{
  if (ended_ || command.isEmpty())
    return;
  // The command takes the place of whatever was typed and then goes the way of a normal submit,
  // with its reply target and the emptied draft.
  setText(command, int(command.size()));
  submit();
}

void ComposerState::cancel()
{
  if (ended_)
    return;
  // During an edit the field holds the message's text, which has no use once the edit is dropped.
  // Cancelling a reply keeps what the user has typed.
  if (editing())
    setText(QString(), 0);
  emit cancelled();
}

void ComposerState::openMenuApp()
{
  Scope* scope = scope_.get();
  if (!scope || !menuApp_ || ended_)
    return;
  // A missing web_app or url turns into an empty string here, as Qt's JSON values give defaults
  // for absent keys.
  openMiniApp(*scope, {.botId = botId_,
                       .url = menuApp_->value("web_app").toObject().value("url").toString(),
                       .botName = {},
                       .roomId = roomId_,
                       .from = MiniAppFrom::menu,
                       .buttonText = menuApp_->value("text").toString()});
}

void ComposerState::attachMenu(QQuickItem* plus)
{
  if (scope_.get() && !ended_ && plus)
    showAttachMenu(plus);
}

QCoro::Task<> ComposerState::showAttachMenu(QPointer<QQuickItem> plus)
{
  const QPointer<ComposerState> self(this);
  Scope* scope = scope_.get();
  const QPointer<ChatRepository> repo = repository();
  if (!scope || !repo)
    co_return;
  // The bots that work in this room, as the list holds them now; read afresh next time.
  QList<AttachMenuBot> bots;
  // In a secret chat the list stays empty, so no bot is offered there.
  if (!secret()) {
    AttachMenu& menu = scope->read(attachMenuProvider);
    const QList<AttachMenuBot> all = menu.bots();
    menu.invalidate();
    const std::optional<db::Room> room = co_await repo->db().room(roomId_);
    // Reading the room takes a wait, during which the composer or the button that the panel opens
    // from may have gone.
    if (!self || !plus)
      co_return;
    if (room)
      for (const AttachMenuBot& bot : all)
        if (worksIn(bot, *room))
          bots << bot;
  }
  // Read again after the wait, because the pointer taken before it may no longer be valid.
  scope = scope_.get();
  const S* s = language();
  if (!scope || !s || ended_)
    co_return;
  const qint64 room = roomId_;
  // The panel can outlast the composer, so each action holds a guarded pointer and does nothing
  // once the composer is gone.
  QList<AttachItem> items{{.label = s->t(u"Gallery"_s, u"گالری"_s),
                           .action =
                               [self] {
                                 if (self)
                                   self->pickFiles(true);
                               },
                           .icon = u"photo_library"_s,
                           .color = QColor(0x3E8BFF),
                           .key = u"attach-media"_s},
                          {.label = s->t(u"File"_s, u"فایل"_s),
                           .action =
                               [self] {
                                 if (self)
                                   self->pickFiles(false);
                               },
                           .icon = u"description"_s,
                           .color = QColor(0x7B61FF),
                           .key = u"attach-file"_s},
                          {.label = s->t(u"Location"_s, u"موقعیت مکانی"_s),
                           .action =
                               [self] {
                                 if (!self)
                                   return;
                                 // -1 says that the location answers no message.
                                 const double parent =
                                     self->replySeq_ > 0 ? double(self->replySeq_) : -1;
                                 emit self->locationAsked(parent);
                                 // The handlers of the signal above may have removed the composer,
                                 // so the pointer is tested once more.
                                 if (self)
                                   emit self->sent();
                               },
                           .icon = u"location_on"_s,
                           .color = QColor(0x1FB86A)},
                          {.label = s->t(u"Poll"_s, u"نظرسنجی"_s),
                           .action =
                               [self] {
                                 if (self)
                                   emit self->pollAsked();
                               },
                           .icon = u"bar_chart"_s,
                           .color = QColor(0xF5A524)}};
  if (!secret())
    items.append({.label = s->t(u"Quick replies"_s, u"پاسخ‌های سریع"_s),
                  .action =
                      [self] {
                        // Stands in until the business tools' quick replies land: says so.
                        if (!self || !self->scope_.get() || !self->language())
                          return;
                        self->scope_.get()
                            ->read(toastsProvider)
                            .show(self->language()->t(
                                u"Coming soon: this part is not ready yet"_s,
                                u"به‌زودی: این بخش هنوز آماده نیست"_s));
                      },
                  .icon = u"bolt"_s,
                  .color = QColor(0xF2C200)});
  // Each entry copies its bot and the room's id, so it does not depend on the list or on the
  // composer's fields when it is chosen.
  for (const AttachMenuBot& bot : std::as_const(bots))
    items.append({.label = bot.name,
                  .action =
                      [self, bot, room] {
                        if (self && self->scope_.get())
                          openAttachBot(*self->scope_.get(), bot, room);
                      },
                  .bot = bot,
                  .key = u"attach-bot-"_s + QString::number(bot.botId.value_or(0))});
  const QPointF anchor = plus->mapToScene(QPointF(9, 0));
  co_await showAttachPanel(*scope, plus, items, anchor);
}

ChatRepository* ComposerState::repository() const
{
  // Gives null once the scope is gone even if the repository still exists, so the methods that ask
  // here stop working together with the window.
  return scope_.get() ? repo_.data() : nullptr;
}

QString ComposerState::authorName() const
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session())
    return {};
  return session->session()->profile.displayName;
}

qint64 ComposerState::selfId() const
{
  SessionNotifier* session = scope_.read(sessionProvider);
  // Without a session the id is 0, and mentionCandidates() then leaves out only an entry that
  // carries 0 itself.
  if (!session || !session->session())
    return 0;
  return session->session()->profile.id;
}

void ComposerState::toastSendFailure(const std::exception& error)
{
  // A room whose kind could not be learned might be a secret chat: the text was kept back,
  // and the user is told so rather than that something went wrong.
  const S* s = language();
  Scope* scope = scope_.get();
  // Any other error gets the general message, which in turn shows nothing when the scope or the
  // language is missing.
  if (!dynamic_cast<const UnknownRoomKind*>(&error) || !s || !scope) {
    toastFailure();
    return;
  }
  scope->read(toastsProvider)
      .show(s->t(u"The message was not sent: it is not known what kind of chat this is."_s,
                 u"پیام فرستاده نشد: معلوم نیست این چه نوع گفتگویی است."_s));
}

void ComposerState::toastFailure()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

} // namespace quorel
