/*
 * Gathers the state of two per-room controllers into properties for the view and turns the view's
 * actions into calls on them. build() is the centre: attaching a scope or changing the room throws
 * both controllers away and makes new ones, so either may come first and nothing works until both
 * are there. Most getters compute their answer from the controllers on demand, and the model's
 * signals tell the view when to ask again. Both controllers may be null, which the getters answer
 * with empty values.
 */
#include "features/composer/qml/composer_aids_model.h"

#include "chat/repository_provider.h"
#include "features/composer/bot_commands.h"
#include "features/composer/bot_keyboard.h"
#include "features/composer/inline_bot.h"
#include "features/composer/inline_bus.h"
#include "kit/router.h"
#include "shell/windows/mini_app_launch.h"

using namespace Qt::StringLiterals;

namespace quorel {

ComposerAidsModel::ComposerAidsModel(QObject* parent)
    : ScreenModel(parent)
    , results_(new InlineResultsModel(this))
{}

// The row model is a QObject child and is deleted after the member controllers, so it must let go
// of the controller's list here.
ComposerAidsModel::~ComposerAidsModel()
{
  results_->show(nullptr, {});
  if (inline_)
    inline_->dispose();
}

void ComposerAidsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  build();
}

void ComposerAidsModel::setRoomIdValue(double id)
{
  const qint64 room = qint64(id);
  if (room == roomId_)
    return;
  roomId_ = room;
  emit roomIdChanged();
  build();
}

void ComposerAidsModel::setText(const QString& text)
{
  if (text_ == text)
    return;
  text_ = text;
  emit textChanged();
  // During editing the text is only stored; setEditing(false) later hands it to the controller.
  if (inline_ && !editing_)
    inline_->update(text_);
  emit paletteChanged();
}

void ComposerAidsModel::setEditing(bool editing)
{
  if (editing_ == editing)
    return;
  editing_ = editing;
  // An empty text replaces the query while a message is edited, and the field's current text
  // starts it again afterwards.
  if (inline_)
    inline_->update(editing_ ? QString() : text_);
  emit aidsChanged();
}

std::function<QString(const QString&)> ComposerAidsModel::absolute() const
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  // The returned function can outlive the repository, so it holds it weakly and gives links back
  // unchanged once it is gone.
  QPointer<ChatRepository> repo = account ? account->get() : nullptr;
  return [repo](const QString& link) { return repo ? repo->absolute(link) : link; };
}

void ComposerAidsModel::build()
{
  Scope* scope = scope_.get();
  // The rows read the controller's list: they go first.
  results_->show(nullptr, {});
  if (inline_)
    inline_->dispose();
  // This connection has the model itself as receiver, so unlike those of the controllers it would
  // survive a rebuild, and one more would pile up with each room change.
  QObject::disconnect(bus_);
  keyboard_.reset();
  inline_.reset();
  // The signals are needed here too: the view has to drop what it showed for the previous room.
  if (!scope || roomId_ <= 0) {
    emit aidsChanged();
    emit paletteChanged();
    emit inlineChanged();
    return;
  }
  keyboard_ = std::make_unique<BotKeyboardController>(*scope, roomId_);
  connect(keyboard_.get(), &BotKeyboardController::changed, this, [this] {
    emit aidsChanged();
    emit paletteChanged();
  });
  inline_ = std::make_unique<InlineQueryController>(*scope, roomId_);
  connect(inline_.get(), &InlineQueryController::changed, this, &ComposerAidsModel::inlineChanged);
  // `from` is the index of the first new row: 0 means a fresh list, which is shown anew with a new
  // link resolver, while a larger one means rows were added to the list already shown.
  connect(inline_.get(), &InlineQueryController::resultsChanged, this, [this](int from) {
    if (from == 0)
      results_->show(&inline_->results(), absolute());
    else
      results_->appended();
    emit inlineChanged();
  });
  InlineBus& bus = scope->read(inlineBusProvider);
  bus_ = connect(&bus, &InlineBus::queued, this, [this](qint64 room, const QString&) {
    const Scope* scope = scope_.get();
    // The check comes before take(), so a text for another room, or one arriving during editing,
    // is not taken from the bus by this model.
    if (room != roomId_ || !scope || editing_)
      return;
    if (const std::optional<QString> text = scope_.read(inlineBusProvider)->take(room))
      emit takeText(*text);
  });
  // A text set before the window was there starts its query now.
  if (!editing_)
    inline_->update(text_);
  emit aidsChanged();
  emit paletteChanged();
  emit inlineChanged();
  // A text queued before the connection above existed sent no signal to this model, so it is
  // fetched once here. It is copied into the call because `pending` is gone by the time the call
  // runs.
  if (!editing_) {
    if (const std::optional<QString> pending = bus.take(roomId_))
      // After the view has connected to the model's signals.
      QMetaObject::invokeMethod(
          this, [this, text = *pending] { emit takeText(text); }, Qt::QueuedConnection);
  }
}

double ComposerAidsModel::botIdValue() const
{
  return keyboard_ && keyboard_->botId() ? double(*keyboard_->botId()) : 0;
}

bool ComposerAidsModel::hasKeyboard() const
{
  return keyboard_ && keyboard_->keyboard().has_value();
}

bool ComposerAidsModel::keyboardOpen() const
{
  return keyboard_ && keyboard_->open() && !editing_;
}

QVariantList ComposerAidsModel::keyboardRows() const
{
  QVariantList out;
  if (!hasKeyboard())
    return out;
  // Each row becomes one nested entry, so [[A, B], [C]] reaches the view as two rows and not as
  // three labels.
  for (const QStringList& row : keyboard_->keyboard()->rows)
    out.append(QVariant(row));
  return out;
}

bool ComposerAidsModel::keyboardResize() const
{
  return hasKeyboard() && keyboard_->keyboard()->resize;
}

QString ComposerAidsModel::placeholder() const
{
  return keyboardOpen() ? keyboard_->keyboard()->placeholder : QString();
}

QVariantList ComposerAidsModel::palette() const
{
  QVariantList out;
  if (!keyboard_ || !keyboard_->botId())
    return out;
  // Filtered by the field's text, unlike commands(), which lists them all; that is why setText
  // emits paletteChanged.
  for (const QJsonObject& command : composer::paletteCommands(text_, keyboard_->commands()))
    out.append(QVariantMap{{u"text"_s, composer::commandText(command)},
                           {u"description"_s, composer::commandDescription(command)}});
  return out;
}

QVariantList ComposerAidsModel::commands() const
{
  QVariantList out;
  if (!keyboard_ || !keyboard_->botId())
    return out;
  for (const QJsonObject& command : keyboard_->commands())
    out.append(QVariantMap{{u"text"_s, composer::commandText(command)},
                           {u"description"_s, composer::commandDescription(command)}});
  return out;
}

bool ComposerAidsModel::inlineVisible() const
{
  return inline_ && !editing_ && inline_->visible();
}

// True as soon as the controller has a bot, even during editing, when inlineVisible() is false.
bool ComposerAidsModel::inlineMode() const
{
  return inline_ && inline_->bot().has_value();
}

bool ComposerAidsModel::inlineLoading() const
{
  return inline_ && inline_->loading();
}

bool ComposerAidsModel::inlineGrid() const
{
  return inline_ && inline_->grid();
}

int ComposerAidsModel::inlineCount() const
{
  return inline_ ? int(inline_->results().size()) : 0;
}

QString ComposerAidsModel::inlineButton() const
{
  return inline_ && inline_->button() ? inline_->button()->text : QString();
}

void ComposerAidsModel::toggleKeyboard()
{
  if (keyboard_)
    keyboard_->setOpen(!keyboard_->open());
}

QString ComposerAidsModel::pressKey(const QString& label)
{
  if (!keyboard_)
    return {};
  // Other outcomes share the empty answer with a missing controller: the view has nothing left to
  // do.
  switch (keyboard_->press(label)) {
  case BotKeyboardController::KeyPress::Send:
    return u"send"_s;
  case BotKeyboardController::KeyPress::Contact:
    return u"contact"_s;
  case BotKeyboardController::KeyPress::Location:
    return u"location"_s;
  default:
    return {};
  }
}

void ComposerAidsModel::shareContact()
{
  // A room change can destroy the controller before the task gets to it; the weak pointer then
  // yields false, which is reported as failed().
  QPointer<BotKeyboardController> controller = keyboard_.get();
  if (!controller)
    return;
  run(
      [controller]() -> QCoro::Task<bool> {
        co_return controller&& co_await controller->shareContact();
      },
      [this](bool shared) {
        if (!shared)
          emit failed();
      },
      {.busy = false, .lane = 1});
}

void ComposerAidsModel::more()
{
  if (inline_)
    inline_->more();
}

void ComposerAidsModel::sendResult(int index)
{
  QPointer<InlineQueryController> controller = inline_.get();
  // The index comes from the view and may be stale after the list changed, so it is checked
  // against the current size: with 3 results, 3 is refused.
  if (!controller || index < 0 || index >= controller->results().size())
    return;
  // Copied, because the controller's list may be replaced while the sending is under way.
  const InlineResult result = controller->results().at(index);
  run([controller,
       result]() -> QCoro::Task<bool> { co_return controller&& co_await controller->send(result); },
      [this](bool sent) {
        if (sent)
          emit resultSent();
        else
          emit failed();
      },
      {.busy = false, .lane = 2});
}

void ComposerAidsModel::pressInlineButton()
{
  Scope* scope = scope_.get();
  if (!scope || !inline_ || !inline_->button() || !inline_->botId())
    return;
  const InlineButton button = *inline_->button();
  const qint64 bot = *inline_->botId();
  // A web address takes precedence; the start parameter is used only when there is none.
  if (!button.webAppUrl.isEmpty()) {
    openMiniApp(*scope, {.botId = bot,
                         .url = button.webAppUrl,
                         .botName = inline_->bot().value_or(QString()),
                         .roomId = roomId_,
                         .from = MiniAppFrom::inline_,
                         .startParam = {},
                         .buttonText = button.text});
    return;
  }
  // The returned task is dropped and the coroutine runs on by itself, so it has to handle its own
  // errors and the loss of this model.
  openBotChat(bot, button.startParameter);
}

// The parameter is taken by value because the caller's button is gone after the first suspension.
QCoro::Task<> ComposerAidsModel::openBotChat(qint64 bot, QString startParameter)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  QPointer<ChatRepository> repo = account ? account->get() : nullptr;
  if (!repo)
    co_return;
  QPointer<ComposerAidsModel> self(this);
  try {
    const qint64 room = co_await repo->openDirect(bot);
    // The account may have gone while the chat was being opened, so the pointer is tested again
    // before it is used.
    if (!repo)
      co_return;
    // A parameter "abc" gives "/start abc"; an empty one gives "/start" without a trailing space.
    const QString start = startParameter.isEmpty() ? u"/start"_s : u"/start "_s + startParameter;
    co_await repo->send(room, start, QString());
    // The message is sent even if the model is gone by now; only the navigation and the failure
    // signal need it.
    if (self) {
      if (Router* router = scope_.read(routerProvider))
        router->go(u"/rooms/"_s + QString::number(room));
    }
  } catch (const std::exception&) {
    if (self)
      emit failed();
  }
}

} // namespace quorel
