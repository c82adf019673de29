/*
 * Holds the slides of a story being made and lets a QML page edit them: photos, videos and text
 * cards, each with its texts, stickers, photo layers, strokes, filter and caption. Edits go to the
 * current slide, and most end in touched(), which rebuilds the two list models and signals the
 * page. Picking and publishing are coroutines that outlive a single call, so after a wait they
 * look at the model only through a guarded pointer and test closed_ before changing the page's
 * state. Publishing takes the unsent slides in order: it flattens a photo or text slide to one PNG
 * where it can, uploads the attachment and creates the story. The selection is a pair of indexes,
 * of which at most one is set, and -1 means none.
 */
#include "features/stories/qml/story_editor_model.h"

#include "base/log.h"
#include "base/qml_scope.h"
#include "chat/api/stories_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/composer/camera.h"
#include "features/stories/stories.h"
#include "features/stories/story_editor_rules.h"
#include "features/stories/story_flatten.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "media/enrich_upload.h"
#include "media/pick_image.h"
#include "media/video_facility.h"
#include "net/api_error.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace quorel {

namespace se = story_editor;

namespace {

/// How long a picked video's player may take to open before the pick counts as failed.
constexpr std::chrono::seconds kEditorVideoOpen{20};

/// A slide's picture for the stage and the strip, scaled on a worker.
struct EditorShownPictures
{
  // Shares its pixels with the source when that is no wider than kShownWidth; a picture is never
  // scaled up.
  QImage shown;
  QImage thumb;
};

// Runs on a worker thread, so it works on QImage only. A null image has width 0 and passes through
// both steps unchanged.
EditorShownPictures editorShownPictures(const QImage& image)
{
  EditorShownPictures out;
  out.shown = image.width() > se::kShownWidth
                  ? image.scaledToWidth(se::kShownWidth, Qt::SmoothTransformation)
                  : image;
  // Scaled from the already reduced picture, not from the full one, so the second smooth scaling
  // has fewer pixels to read.
  out.thumb = out.shown.width() > se::kThumbWidth
                  ? out.shown.scaledToWidth(se::kThumbWidth, Qt::SmoothTransformation)
                  : out.shown;
  return out;
}

} // namespace

// Maps row fields to the names that QML delegates use. The key is the slide's id, so a row keeps
// its identity when slides are inserted or removed before it.
StorySlidesModel::StorySlidesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::key,
            {{KeyRole, "key", [](const Row& r) { return QVariant::fromValue(r.key); }},
             {KindRole, "kind", [](const Row& r) { return QVariant(r.kind); }},
             {BackgroundRole, "background",
              [](const Row& r) {
                // The stored background is a plain number; only here does it become the two
                // colours that a delegate receives as a list.
                const StoryBackground pair = storyBackground(r.bg);
                return QVariant::fromValue(
                    QList<QColor>{QColor::fromRgba(pair.first), QColor::fromRgba(pair.second)});
              }},
             {ThumbRole, "thumb", [](const Row& r) { return QVariant(r.thumb); }},
             {CurrentRole, "current", [](const Row& r) { return QVariant(r.current); }},
             {SentRole, "sent", [](const Row& r) { return QVariant(r.sent); }}})
{}

// The position, scale and rotation roles carry a "layer" prefix because a delegate Item already
// has properties called x, y, scale and rotation.
StoryLayersModel::StoryLayersModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::key,
            {{KeyRole, "key", [](const Row& r) { return QVariant::fromValue(r.key); }},
             {PictureRole, "picture", [](const Row& r) { return QVariant(r.picture); }},
             {AspectRole, "aspect", [](const Row& r) { return QVariant(r.aspect); }},
             {XRole, "layerX", [](const Row& r) { return QVariant(r.x); }},
             {YRole, "layerY", [](const Row& r) { return QVariant(r.y); }},
             {ScaleRole, "layerScale", [](const Row& r) { return QVariant(r.scale); }},
             {RotationRole, "layerRotation", [](const Row& r) { return QVariant(r.rotation); }},
             {SelectedRole, "selected", [](const Row& r) { return QVariant(r.selected); }}})
{}

// The list starts with one empty slide and is never left empty between calls, since the getters
// and touched() read the current slide without checking that there is one. The slide must
// therefore exist before touched() runs.
StoryEditorModel::StoryEditorModel(QObject* parent)
    : ScreenModel(parent)
{
  slides_.push_back(freshSlide());
  touched();
}

// closed_ is set first so that nothing running during the teardown shows a toast or takes the page
// for open. Each slide is then disposed of, which also deletes camera files.
StoryEditorModel::~StoryEditorModel()
{
  closed_ = true;
  for (auto& slide : slides_)
    dispose(std::move(slide));
}

// Announces the state a second time, since values such as the filter labels depend on the language
// and fall back to raw keys without one.
void StoryEditorModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  touched();
}

// Slides and photo layers draw their ids from the same counter, so an id is never used twice
// within one editor. Ids start one above the counter's initial value.
std::unique_ptr<StorySlide> StoryEditorModel::freshSlide()
{
  auto slide = std::make_unique<StorySlide>();
  slide->id = ++nextId_;
  return slide;
}

// Takes ownership of the slide and ends everything it holds. Null is accepted, which matters
// because a moved-from entry of a list is null.
void StoryEditorModel::dispose(std::unique_ptr<StorySlide> slide)
{
  if (!slide)
    return;
  if (slide->video) {
    // Disconnected before pausing, so that the player's last changes do not come back as
    // videoChanged() while the slide is being taken apart.
    slide->video->disconnect(this);
    slide->video->pause();
    slide->video->setVideoOutput(nullptr);
    // The player leaves the unique_ptr and is deleted by the event loop, because a direct delete
    // could hit it in the middle of one of its own signals.
    slide->video.release()->deleteLater();
  }
  // ownedFile is set only for camera shots. A file the user picked from disk has it empty and is
  // never removed.
  if (!slide->ownedFile.isEmpty())
    QFile::remove(slide->ownedFile);
}

QString StoryEditorModel::modeName() const
{
  switch (mode_) {
  case Mode::text:
    return u"text"_s;
  case Mode::draw:
    return u"draw"_s;
  case Mode::idle:
    break;
  }
  return u"idle"_s;
}

// Accepts only the two known values; anything else, or the value already set, changes nothing and
// emits nothing.
void StoryEditorModel::setAudience(const QString& audience)
{
  if ((audience != u"contacts" && audience != u"everyone") || audience == audience_)
    return;
  audience_ = audience;
  emit changed();
}

// Changes only the caption on show. The slide gets it later through storeCaption(), so typing does
// not rebuild the list models.
void StoryEditorModel::setCaption(const QString& caption)
{
  if (caption == caption_)
    return;
  caption_ = caption;
  emit captionChanged();
}

// Must run before current_ changes, or the text typed for one slide would be written to another.
// Its counterpart loadCaption() runs after the change.
void StoryEditorModel::storeCaption()
{
  live().caption = caption_;
}

void StoryEditorModel::loadCaption()
{
  setCaption(live().caption);
}

QString StoryEditorModel::kind() const
{
  const StorySlide& s = live();
  return s.isVideo() ? u"video"_s : s.isPhoto() ? u"photo"_s : u"text"_s;
}

// Prefers the ratio the player reports, then the one from the upload's stored size: 1280 by 720
// gives about 1.78. Zero means that the shape is not known yet.
double StoryEditorModel::videoAspect() const
{
  const StorySlide& s = live();
  if (s.video && s.video->aspectRatio() > 0)
    return s.video->aspectRatio();
  if (s.upload && s.upload->width && s.upload->height && *s.upload->height > 0)
    return double(*s.upload->width) / double(*s.upload->height);
  return 0;
}

QStringList StoryEditorModel::tools() const
{
  return se::toolsFor(hasUpload(), live().isVideo());
}

// A layer is looked at before a text, here and in the other selection methods. The range checks
// let a stale index count as no selection, which gives an empty string.
QString StoryEditorModel::selectionKind() const
{
  const StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size())
    return u"layer"_s;
  if (selectedText_ >= 0 && selectedText_ < s.style->texts.size())
    return s.style->texts.at(selectedText_).sticker ? u"sticker"_s : u"text"_s;
  return {};
}

// The stored scale is clamped on reading as well, so the selection bar never receives a value
// outside its range. With nothing selected it gets the neutral 1.
double StoryEditorModel::selectionScale() const
{
  const StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size())
    return se::clampScale(s.layers.at(selectedLayer_).scale);
  if (selectedText_ >= 0 && selectedText_ < s.style->texts.size())
    return se::clampScale(s.style->texts.at(selectedText_).scale);
  return 1;
}

// Wrapped on reading only: setSelectionRotation() and the gestures store the angle as it comes.
double StoryEditorModel::selectionRotation() const
{
  const StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size())
    return se::wrappedRotation(s.layers.at(selectedLayer_).rotation);
  if (selectedText_ >= 0 && selectedText_ < s.style->texts.size())
    return se::wrappedRotation(s.style->texts.at(selectedText_).rotation);
  return 0;
}

// Keeps the field's text and the text under edit in step. Without an edit in progress only
// entryText_ changes.
void StoryEditorModel::setEntryText(const QString& text)
{
  if (text == entryText_)
    return;
  entryText_ = text;
  if (editing_)
    editing_->text = text;
  emit entryChanged();
}

// The entry field shows bold in place of the outline font. Only a copy is altered, so editing_
// keeps outline and the finished text is stored with it.
StoryTextValue StoryEditorModel::entryShown() const
{
  StoryText text = editing_.value_or(StoryText());
  if (text.font == StoryTextFields::outline)
    text.font = StoryTextFields::bold;
  return StoryTextValue(std::move(text));
}

void StoryEditorModel::setDrawColor(const QColor& color)
{
  if (!color.isValid() || color.rgba() == drawColor_)
    return;
  drawColor_ = color.rgba();
  emit changed();
}

void StoryEditorModel::setDrawWidth(double width)
{
  // NaN has to be turned away before the clamp: its comparisons are all false, so std::clamp would
  // hand it back unchanged.
  if (!std::isfinite(width))
    return;
  const double clamped = std::clamp(width, se::kMinDrawWidth, se::kMaxDrawWidth);
  if (clamped == drawWidth_)
    return;
  drawWidth_ = clamped;
  emit changed();
}

QList<QColor> StoryEditorModel::palette() const
{
  QList<QColor> out;
  for (const QRgb colour : se::palette())
    out << QColor::fromRgba(colour);
  return out;
}

QVariantList StoryEditorModel::filters() const
{
  QVariantList out;
  for (const QString& key : storyFilterNames())
    out << QVariantMap{{u"key"_s, key}, {u"label"_s, filterLabel(key)}};
  return out;
}

// Without a language the key itself serves as the label, so the list of filters stays usable.
QString StoryEditorModel::filterLabel(const QString& key) const
{
  const S* s = language();
  return s ? se::filterLabel(key, *s) : key;
}

void StoryEditorModel::clearSelection()
{
  selectedText_ = -1;
  selectedLayer_ = -1;
}

// Republishes the whole state after an edit: the rows of the strip, the layers of the current
// slide, then the signals. The rows are set before the signals go out, so a handler that reads the
// models already sees the new state. It copies every row, which is why the most frequent change,
// adding a point to a stroke, avoids it.
void StoryEditorModel::touched()
{
  QList<StorySlidesModel::Row> strip;
  for (size_t i = 0; i < slides_.size(); ++i) {
    const StorySlide& s = *slides_[i];
    strip << StorySlidesModel::Row{.key = s.id,
                                   .kind = s.isVideo()   ? u"video"_s
                                           : s.isPhoto() ? u"photo"_s
                                                         : u"text"_s,
                                   .bg = s.style->bg,
                                   .thumb = s.thumb,
                                   .current = int(i) == current_,
                                   .sent = s.sent};
  }
  slidesModel_.setRows(strip);
  QList<StoryLayersModel::Row> layers;
  const StorySlide& s = live();
  for (qsizetype i = 0; i < s.layers.size(); ++i) {
    const StoryLayer& layer = s.layers.at(i);
    layers << StoryLayersModel::Row{.key = layer.id,
                                    .picture = layer.picture,
                                    .aspect = layer.aspect,
                                    .x = layer.x,
                                    .y = layer.y,
                                    .scale = layer.scale,
                                    .rotation = layer.rotation,
                                    .selected = i == selectedLayer_};
  }
  layersModel_.setRows(layers);
  ++revision_;
  emit changed();
  emit strokesChanged();
  emit videoChanged();
}

// Does nothing once the editor is closed, so a message meant for the user has to be shown before
// close().
void StoryEditorModel::toast(const QString& message)
{
  if (closed_)
    return;
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(message);
}

void StoryEditorModel::toastFailed()
{
  if (const S* s = language())
    toast(s->t(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s));
}

// Slides.

void StoryEditorModel::addMedia(bool camera)
{
  if (closed_ || publishing() || !scope_)
    return;
  // The returned task is not awaited: the coroutine carries on by itself after this call returns,
  // which is why it guards its own access to the model.
  pickAndAdd(camera);
}

// Asks for one camera shot or for up to kPickLimit files. A cancelled pick ends quietly, while an
// exception is logged and shown as a failed upload. The raw scope pointer is used only to start
// the request, before the first wait.
QCoro::Task<> StoryEditorModel::pickAndAdd(bool camera)
{
  const QPointer<StoryEditorModel> self(this);
  Scope* scope = scope_.get();
  QList<QUrl> files;
  QList<std::optional<QString>> mimes;
  try {
    if (camera) {
      auto capturing = openCamera(*scope);
      const std::optional<Captured> shot = co_await std::move(capturing);
      if (!shot)
        co_return;
      files << QUrl::fromLocalFile(shot->path);
      mimes << shot->mime;
    } else {
      auto picking = pickMedia(*scope, se::kPickLimit);
      const std::optional<QList<QUrl>> picked = co_await std::move(picking);
      if (!picked)
        co_return;
      // mimes stays empty for picked files, and addFiles() then passes no type, leaving
      // slideMime() with the file name alone.
      files = *picked;
    }
  } catch (const std::exception& error) {
    logFailure(u"story media: "_s, QString::fromLocal8Bit(error.what()));
    if (self)
      self->toastFailed();
    co_return;
  }
  // The picker can stay open for a long time, so the model may have been closed or destroyed by
  // now.
  if (!self || self->closed_)
    co_return;
  co_await self->addFiles(std::move(files), std::move(mimes), camera);
}

// Builds all the slides first and puts them into the list in one go at the end. A file that fails
// drops the whole batch, so the list is never half changed. A file of an unsupported kind is
// merely skipped: five picks with one such file give four slides.
QCoro::Task<> StoryEditorModel::addFiles(QList<QUrl> files, QList<std::optional<QString>> mimes,
                                         bool captured)
{
  const QPointer<StoryEditorModel> self(this);
  std::vector<std::unique_ptr<StorySlide>> made;
  // Releases the slides built so far. When the model is gone dispose() cannot be called, so only
  // the players are handed to the event loop.
  const auto dropAll = [&made, &self] {
    for (auto& slide : made) {
      if (self)
        self->dispose(std::move(slide));
      else if (slide && slide->video)
        slide->video.release()->deleteLater();
    }
    made.clear();
  };
  try {
    for (qsizetype i = 0; i < files.size(); ++i) {
      const QUrl& file = files.at(i);
      if (!file.isLocalFile())
        throw UploadFailed("a picked file is not a file on this computer");
      auto making = slideOf(file.toLocalFile(), i < mimes.size() ? mimes.at(i) : std::nullopt);
      std::unique_ptr<StorySlide> slide = co_await std::move(making);
      // The slide that has just arrived is not in the batch yet, so its player has to be released
      // separately.
      if (!self || self->closed_) {
        dropAll();
        if (slide && slide->video)
          slide->video.release()->deleteLater();
        co_return;
      }
      if (!slide)
        continue;
      // Marks the camera's file as owned by the slide, so that dispose() removes it along with the
      // slide.
      if (captured)
        slide->ownedFile = file.toLocalFile();
      made.push_back(std::move(slide));
    }
  } catch (const std::exception& error) {
    logFailure(u"story media: "_s, QString::fromLocal8Bit(error.what()));
    dropAll();
    if (self)
      self->toastFailed();
    co_return;
  }
  // A publish that started meanwhile owns the slides: the pick comes too late.
  if (!self || self->closed_ || made.empty() || self->publishing()) {
    dropAll();
    co_return;
  }
  // Ending the edit first puts the typed text back into the slide, so the emptiness test below
  // sees it.
  if (self->mode_ == Mode::text)
    self->endText();
  self->storeCaption();
  if (self->live().isEmpty()) {
    // The empty slide makes way for the new ones; what was typed as its caption stays shown.
    made.front()->caption = self->live().caption;
    self->dispose(std::move(self->slides_[size_t(self->current_)]));
    // current_ stays as it is, so it now points at the first new slide. With slides A, empty, B
    // and two picks X and Y, the list becomes A, X, Y, B with X current.
    self->slides_.erase(self->slides_.begin() + self->current_);
    self->slides_.insert(self->slides_.begin() + self->current_,
                         std::make_move_iterator(made.begin()),
                         std::make_move_iterator(made.end()));
  } else {
    // Taken before the append, so it is the index of the first new slide: three slides plus two
    // picks give 3.
    self->current_ = int(self->slides_.size());
    for (auto& slide : made)
      self->slides_.push_back(std::move(slide));
  }
  self->mode_ = Mode::idle;
  self->clearSelection();
  self->loadCaption();
  self->touched();
  self->playCurrent();
}

// Turns one file into a slide according to its type. A null result means an unsupported kind, a
// closed page or a missing scope, and the caller skips it; a file that cannot be used throws
// instead. The parameters are taken by value so that they survive the waits.
QCoro::Task<std::unique_ptr<StorySlide>> StoryEditorModel::slideOf(QString path,
                                                                   std::optional<QString> mime)
{
  const QPointer<StoryEditorModel> self(this);
  const QString name = QFileInfo(path).fileName();
  const QString type = se::slideMime(mime, name);
  switch (se::slideKindOf(type)) {
  case se::SlideKind::none:
    co_return std::unique_ptr<StorySlide>();
  case se::SlideKind::photo: {
    auto preparing = preparePictureFile(path, se::kSlideWidth);
    std::optional<PreparedPicture> picture = co_await std::move(preparing);
    if (!picture)
      throw UploadFailed("a picked picture does not decode");
    // The lambda holds its own QImage, which shares the pixels, so the worker does not depend on
    // this coroutine's variables or on the model.
    QFuture<EditorShownPictures> scaling =
        QtConcurrent::run([image = picture->image] { return editorShownPictures(image); });
    const EditorShownPictures shown = co_await scaling;
    if (!self)
      co_return std::unique_ptr<StorySlide>();
    auto slide = self->freshSlide();
    slide->upload = Upload{.name = picture->name, .bytes = picture->bytes, .mime = picture->mime};
    // These are the dimensions of the prepared picture that gets uploaded, not those of the
    // smaller one on the stage.
    slide->upload->width = picture->image.width();
    slide->upload->height = picture->image.height();
    // The encoded bytes are kept because flatten() draws the slide from them and not from the
    // reduced stage picture.
    slide->image = picture->bytes;
    slide->picture = shown.shown;
    slide->thumb = shown.thumb;
    co_return slide;
  }
  case se::SlideKind::video: {
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() <= 0)
      throw UploadFailed("a picked video is empty or missing");
    Scope* scope = self->scope_.get();
    if (!scope)
      co_return std::unique_ptr<StorySlide>();
    std::unique_ptr<VideoController> player =
        scope->read(videoControllerFactoryProvider).local(path);
    if (!player)
      throw UploadFailed("no video player");
    player->setLooping(true);
    // Listening before the player is asked to open: it may answer at once.
    auto opening = qCoro(player.get(), &VideoController::initialised,
                         std::chrono::duration_cast<std::chrono::milliseconds>(kEditorVideoOpen));
    player->initialise();
    const std::optional<bool> opened = co_await std::move(opening);
    // An empty result means that the time ran out, and false that the player could not open the
    // file. Both count as a failed pick.
    if (!opened || !*opened) {
      player.release()->deleteLater();
      throw UploadFailed("a picked video does not play");
    }
    // The model went away during the wait. The player is still owned here, so it is released
    // through the event loop.
    if (!self) {
      player.release()->deleteLater();
      co_return std::unique_ptr<StorySlide>();
    }
    VideoFacility* facility = self->scope_.read(videoFacilityProvider);
    auto enriching = enrichUpload(Upload{.name = name, .path = path, .mime = type}, facility);
    Upload upload = co_await std::move(enriching);
    if (!self) {
      player.release()->deleteLater();
      co_return std::unique_ptr<StorySlide>();
    }
    auto slide = self->freshSlide();
    slide->upload = std::move(upload);
    slide->video = std::move(player);
    // The model is the connection's context object, so Qt drops the connection when the model is
    // destroyed and the raw pointer in the lambda is not used after that.
    connect(slide->video.get(), &VideoController::changed, self.data(), [raw = self.data()] {
      // The video's size arrives while it plays: the stage fits it again.
      emit raw->videoChanged();
    });
    co_return slide;
  }
  }
  co_return std::unique_ptr<StorySlide>();
}

void StoryEditorModel::addTextCard()
{
  if (closed_ || publishing())
    return;
  if (mode_ == Mode::text)
    endText();
  storeCaption();
  auto card = freshSlide();
  // The slide count before the append gives each new card a different background number from the
  // one added just before: the second slide gets 1, the third 2.
  card->style->bg = int(slides_.size());
  slides_.push_back(std::move(card));
  current_ = int(slides_.size()) - 1;
  mode_ = Mode::idle;
  clearSelection();
  loadCaption();
  touched();
  playCurrent();
  // Called last, because the new card must already be the current slide for the text to be placed
  // on it.
  startText();
}

// Finishes work on the old slide before moving: the open text is put back and the caption stored
// while current_ still points there. The mode and selection are reset because the selection's
// indexes mean nothing on another slide.
void StoryEditorModel::go(int index)
{
  if (index == current_ || index < 0 || index >= slideCount() || publishing())
    return;
  if (mode_ == Mode::text)
    endText();
  storeCaption();
  current_ = index;
  mode_ = Mode::idle;
  clearSelection();
  loadCaption();
  touched();
  playCurrent();
}

void StoryEditorModel::removeSlide(int index)
{
  if (index < 0 || index >= slideCount() || publishing())
    return;
  if (mode_ == Mode::text)
    endText();
  dispose(std::move(slides_[size_t(index)]));
  slides_.erase(slides_.begin() + index);
  // Removing the only slide leaves a fresh empty one in its place, which keeps the list from ever
  // being empty.
  if (slides_.empty())
    slides_.push_back(freshSlide());
  // Needed when the last slide goes: with three slides and index 2 both current and removed,
  // current_ becomes 1.
  current_ = std::clamp(current_, 0, slideCount() - 1);
  mode_ = Mode::idle;
  clearSelection();
  loadCaption();
  touched();
  playCurrent();
}

// Keeps at most one video playing and attached to the output, namely that of the current slide. It
// has to be called after each change of current_ or of the list.
void StoryEditorModel::playCurrent()
{
  for (size_t i = 0; i < slides_.size(); ++i) {
    VideoController* video = slides_[i]->video.get();
    if (!video)
      continue;
    if (int(i) == current_) {
      video->setVideoOutput(output_);
      video->play();
    } else {
      video->pause();
      video->setVideoOutput(nullptr);
    }
  }
}

void StoryEditorModel::setVideoOutput(QObject* output)
{
  // Remembered for the slides shown later, as playCurrent() hands it to whichever video becomes
  // current.
  output_ = output;
  if (VideoController* video = live().video.get())
    video->setVideoOutput(output);
}

void StoryEditorModel::deselect()
{
  if (selectedText_ < 0 && selectedLayer_ < 0)
    return;
  clearSelection();
  touched();
}

// The first tap beside a selection only clears it. With nothing selected, a tap on a slide without
// a photo or video moves to the next background.
void StoryEditorModel::tapMedia()
{
  if (publishing() || mode_ != Mode::idle)
    return;
  if (selectedText_ >= 0 || selectedLayer_ >= 0)
    deselect();
  else if (!hasUpload())
    nextBackground();
}

// Runs its effect once. It stops playback but does not destroy the slides, which the destructor
// does; the page reacts to closeRequested().
void StoryEditorModel::close()
{
  if (closed_)
    return;
  closed_ = true;
  for (auto& slide : slides_)
    if (slide->video)
      slide->video->pause();
  emit closeRequested();
}

// Texts and stickers.

void StoryEditorModel::startText(int index)
{
  if (closed_ || publishing())
    return;
  if (mode_ == Mode::text)
    endText();
  QList<StoryText>& texts = live().style->texts;
  if (index >= 0 && index < texts.size() && !texts.at(index).sticker) {
    // The text leaves the list while it is edited, so the stage does not draw it twice. endText()
    // puts it back, which is why each method that switches the slide or the mode calls that first.
    editing_ = texts.takeAt(index);
    editingIndex_ = index;
  } else {
    editing_ = StoryText(QString(), {.x = 0.5, .y = 0.4});
    editingIndex_ = -1;
  }
  entryText_ = editing_->text;
  mode_ = Mode::text;
  clearSelection();
  emit entryChanged();
  touched();
}

// Does nothing without an edit in progress. A text that is blank after trimming is not put back,
// so emptying an existing text deletes it.
void StoryEditorModel::endText()
{
  if (!editing_)
    return;
  StoryText text = *editing_;
  text.text = entryText_.trimmed();
  QList<StoryText>& texts = live().style->texts;
  if (!text.text.isEmpty()) {
    // Puts the text back at its old depth: taking B out of A, B, C leaves A, C, and inserting at 1
    // restores A, B, C. The bound covers a list that became shorter meanwhile.
    if (editingIndex_ >= 0)
      texts.insert(std::min<qsizetype>(editingIndex_, texts.size()), text);
    else
      texts.append(text);
  }
  editing_.reset();
  editingIndex_ = -1;
  entryText_.clear();
  mode_ = Mode::idle;
  emit entryChanged();
  touched();
}

void StoryEditorModel::cycleFont()
{
  if (!editing_)
    return;
  editing_->font = se::nextFont(editing_->font);
  emit entryChanged();
}

void StoryEditorModel::cycleAlign()
{
  if (!editing_)
    return;
  editing_->align = se::nextAlign(editing_->align);
  emit entryChanged();
}

void StoryEditorModel::cycleBox()
{
  if (!editing_)
    return;
  editing_->bg = se::nextBox(editing_->bg);
  // The pill look is dropped, so the box chosen by cycling stands alone.
  editing_->pill = false;
  emit entryChanged();
}

void StoryEditorModel::setEntrySize(double size)
{
  if (!editing_ || !std::isfinite(size))
    return;
  editing_->size = std::clamp(size, se::kMinTextSize, se::kMaxTextSize);
  emit entryChanged();
}

void StoryEditorModel::setEntryColor(const QColor& color)
{
  if (!editing_ || !color.isValid())
    return;
  editing_->color = color.rgba();
  emit entryChanged();
}

void StoryEditorModel::addSticker(const QString& emoji)
{
  if (closed_ || publishing() || emoji.trimmed().isEmpty())
    return;
  if (mode_ == Mode::text)
    endText();
  QList<StoryText>& texts = live().style->texts;
  texts.append(StoryText(emoji, {.x = 0.5, .y = 0.5, .sticker = true}));
  // The new sticker is selected at once, and clearing the layer index keeps the two kinds of
  // selection exclusive.
  selectedText_ = int(texts.size()) - 1;
  selectedLayer_ = -1;
  touched();
}

void StoryEditorModel::tapText(int index)
{
  const QList<StoryText>& texts = live().style->texts;
  if (publishing() || mode_ != Mode::idle || index < 0 || index >= texts.size())
    return;
  // A second tap on a selected text opens it for editing. A sticker has no text entry, so it just
  // stays selected.
  if (index == selectedText_ && !texts.at(index).sticker) {
    startText(index);
    return;
  }
  selectedText_ = index;
  selectedLayer_ = -1;
  touched();
}

// Must come before transformText(): it records the scale and rotation that the gesture starts
// from.
void StoryEditorModel::startTextGesture(int index)
{
  const QList<StoryText>& texts = live().style->texts;
  if (publishing() || mode_ != Mode::idle || index < 0 || index >= texts.size())
    return;
  selectedText_ = index;
  selectedLayer_ = -1;
  startScale_ = texts.at(index).scale;
  startRotation_ = texts.at(index).rotation;
  touched();
}

void StoryEditorModel::transformText(int index, QPointF delta, double scale, double rotation,
                                     QSizeF stage)
{
  QList<StoryText>& texts = live().style->texts;
  if (publishing() || mode_ != Mode::idle || index < 0 || index >= texts.size())
    return;
  StoryText& text = texts[index];
  // The position is the present one, while scale and rotation are passed along with their values
  // from the start of the gesture, so that a factor reported for the whole gesture is not applied
  // on top of itself.
  const se::Placement now = se::moved({text.x, text.y, text.scale, text.rotation}, startScale_,
                                      startRotation_, delta, scale, rotation, stage);
  text.x = now.x;
  text.y = now.y;
  text.scale = now.scale;
  text.rotation = now.rotation;
  touched();
}

// Photo layers.

void StoryEditorModel::addPhotoLayer()
{
  if (closed_ || publishing() || !scope_)
    return;
  // Layers exist only on photo and text slides, since videos are uploaded as they are and never
  // flattened.
  if (live().isVideo()) {
    if (const S* s = language())
      toast(s->t(
          u"Photos can be placed on photo and text slides only."_s,
          u"عکس فقط روی اسلاید عکس یا متن قرار می‌گیرد."_s));
    return;
  }
  pickLayer();
}

QCoro::Task<> StoryEditorModel::pickLayer()
{
  const QPointer<StoryEditorModel> self(this);
  // Remembered by id and not by index, because slides may be added or removed while the picker is
  // open.
  const quint64 slideId = live().id;
  std::optional<PreparedPicture> picture;
  try {
    auto picking = pickPicture(*scope_.get(), se::kLayerWidth);
    picture = co_await std::move(picking);
  } catch (const std::exception& error) {
    logFailure(u"story layer: "_s, QString::fromLocal8Bit(error.what()));
    if (self)
      self->toastFailed();
    co_return;
  }
  // A cancelled pick gives no picture. One that returns after the user moved to another slide is
  // dropped, not placed on the wrong one.
  if (!self || self->closed_ || !picture || self->live().id != slideId)
    co_return;
  self->addLayer(std::move(picture->bytes), std::move(picture->image));
}

// Keeps two forms of the picture: the encoded bytes for the flattened result, and an image of at
// most kShownWidth for the stage.
void StoryEditorModel::addLayer(QByteArray bytes, QImage picture)
{
  if (closed_ || picture.isNull() || picture.height() <= 0 || live().isVideo())
    return;
  if (mode_ == Mode::text)
    endText();
  StoryLayer layer;
  layer.id = ++nextId_;
  layer.bytes = std::move(bytes);
  // Has to be computed before the picture may be moved from below. The height check above keeps
  // the division from hitting zero.
  layer.aspect = double(picture.width()) / double(picture.height());
  layer.picture = picture.width() > se::kShownWidth
                      ? picture.scaledToWidth(se::kShownWidth, Qt::SmoothTransformation)
                      : std::move(picture);
  StorySlide& s = live();
  s.layers.append(std::move(layer));
  selectedLayer_ = int(s.layers.size()) - 1;
  selectedText_ = -1;
  touched();
}

void StoryEditorModel::tapLayer(int index)
{
  if (publishing() || mode_ != Mode::idle || index < 0 || index >= live().layers.size())
    return;
  selectedLayer_ = index;
  selectedText_ = -1;
  touched();
}

void StoryEditorModel::startLayerGesture(int index)
{
  const QList<StoryLayer>& layers = live().layers;
  if (publishing() || mode_ != Mode::idle || index < 0 || index >= layers.size())
    return;
  selectedLayer_ = index;
  selectedText_ = -1;
  startScale_ = layers.at(index).scale;
  startRotation_ = layers.at(index).rotation;
  touched();
}

void StoryEditorModel::transformLayer(int index, QPointF delta, double scale, double rotation,
                                      QSizeF stage, int pointers)
{
  QList<StoryLayer>& layers = live().layers;
  if (publishing() || mode_ != Mode::idle || index < 0 || index >= layers.size())
    return;
  StoryLayer& layer = layers[index];
  // One pointer only moves a layer: scaling and turning take two.
  const bool pinch = pointers > 1;
  // With one pointer the neutral values 1 and 0 are passed, so the layer's scale and angle do not
  // take up the gesture's values.
  const se::Placement now =
      se::moved({layer.x, layer.y, layer.scale, layer.rotation}, startScale_, startRotation_, delta,
                pinch ? scale : 1, pinch ? rotation : 0, stage);
  layer.x = now.x;
  layer.y = now.y;
  layer.scale = now.scale;
  layer.rotation = now.rotation;
  touched();
}

// The selection bar.

void StoryEditorModel::setSelectionScale(double scale)
{
  StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size())
    s.layers[selectedLayer_].scale = se::clampScale(scale);
  else if (selectedText_ >= 0 && selectedText_ < s.style->texts.size())
    s.style->texts[selectedText_].scale = se::clampScale(scale);
  else
    return;
  touched();
}

void StoryEditorModel::setSelectionRotation(double rotation)
{
  if (!std::isfinite(rotation))
    return;
  StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size())
    s.layers[selectedLayer_].rotation = rotation;
  else if (selectedText_ >= 0 && selectedText_ < s.style->texts.size())
    s.style->texts[selectedText_].rotation = rotation;
  else
    return;
  touched();
}

void StoryEditorModel::editSelection()
{
  if (selectionKind() == u"text")
    startText(selectedText_);
}

// The end of a list is its front. Of layers A, B, C with A selected, the list becomes B, C, A and
// the selection moves from 0 to 2. Layers and texts are separate lists, so an item only passes
// others of its kind.
void StoryEditorModel::bringToFront()
{
  StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size()) {
    s.layers.append(s.layers.takeAt(selectedLayer_));
    selectedLayer_ = int(s.layers.size()) - 1;
  } else if (selectedText_ >= 0 && selectedText_ < s.style->texts.size()) {
    s.style->texts.append(s.style->texts.takeAt(selectedText_));
    selectedText_ = int(s.style->texts.size()) - 1;
  } else {
    return;
  }
  touched();
}

void StoryEditorModel::deleteSelection()
{
  StorySlide& s = live();
  if (selectedLayer_ >= 0 && selectedLayer_ < s.layers.size())
    s.layers.removeAt(selectedLayer_);
  else if (selectedText_ >= 0 && selectedText_ < s.style->texts.size())
    s.style->texts.removeAt(selectedText_);
  else
    return;
  // Without this, the index would silently select the item that moved into the gap.
  clearSelection();
  touched();
}

// Drawing.

void StoryEditorModel::startDrawing()
{
  if (closed_ || publishing())
    return;
  if (mode_ == Mode::text)
    endText();
  mode_ = Mode::draw;
  clearSelection();
  touched();
}

void StoryEditorModel::endDrawing()
{
  if (mode_ != Mode::draw)
    return;
  mode_ = Mode::idle;
  touched();
}

// Starts a new stroke with the colour and width set at this moment; later changes of either leave
// it as it is.
void StoryEditorModel::strokeStart(QPointF at, QSizeF stage)
{
  if (mode_ != Mode::draw)
    return;
  const QPointF point = se::strokePoint(at, stage);
  live().style->strokes.append(
      StoryStroke{.color = drawColor_, .width = drawWidth_, .points = {point.x(), point.y()}});
  touched();
}

// Extends the newest stroke. If there is none left, for example after an undo in mid-stroke, the
// point begins a new one.
void StoryEditorModel::strokeAppend(QPointF at, QSizeF stage)
{
  if (mode_ != Mode::draw)
    return;
  QList<StoryStroke>& strokes = live().style->strokes;
  if (strokes.isEmpty()) {
    strokeStart(at, stage);
    return;
  }
  const QPointF point = se::strokePoint(at, stage);
  // Points lie flat as x, y, x, y, so a stroke of three points holds six numbers. Both must be
  // added together.
  strokes.last().points << point.x() << point.y();
  // Only the stroke signal goes out. Calling touched() here would rebuild both list models for
  // each pointer movement.
  ++revision_;
  emit strokesChanged();
}

void StoryEditorModel::undoStroke()
{
  QList<StoryStroke>& strokes = live().style->strokes;
  if (strokes.isEmpty())
    return;
  strokes.removeLast();
  touched();
}

// Background, filter and fit.

void StoryEditorModel::nextBackground()
{
  if (publishing() || hasUpload())
    return;
  // The number simply counts up; storyBackground() turns it into colours.
  ++live().style->bg;
  touched();
}

void StoryEditorModel::toggleFilters()
{
  if (publishing())
    return;
  showFilters_ = !showFilters_;
  emit changed();
}

// Ignores names that are not in storyFilterNames(), so the style never takes on an unknown filter
// from the page.
void StoryEditorModel::setFilter(const QString& key)
{
  if (publishing() || !hasUpload() || !storyFilterNames().contains(key) ||
      live().style->filter == key)
    return;
  live().style->filter = key;
  touched();
}

void StoryEditorModel::toggleFit()
{
  if (publishing() || !hasUpload())
    return;
  live().style->cover = !live().style->cover;
  touched();
}

// Runs a tool by its key, but only from idle mode and only if tools() offers it for the current
// slide, so a late tap on a button that has gone has no effect.
void StoryEditorModel::tool(const QString& key)
{
  if (closed_ || publishing() || mode_ != Mode::idle || !tools().contains(key))
    return;
  if (key == u"text")
    startText();
  else if (key == u"sticker")
    emit stickerAsked();
  else if (key == u"draw")
    startDrawing();
  else if (key == u"photo")
    addPhotoLayer();
  else if (key == u"background")
    nextBackground();
  else if (key == u"filters")
    toggleFilters();
  else if (key == u"fit")
    toggleFit();
}

QRectF StoryEditorModel::stageRect(double width, double height) const
{
  return se::stageRect(QSizeF(width, height));
}

QColor StoryEditorModel::entryBox() const
{
  const StoryText text = editing_.value_or(StoryText());
  return QColor::fromRgba(se::entryBoxColor(text.color, text.bg));
}

// Without a language the English text with Western digits is used.
QString StoryEditorModel::progressText(int number, int count) const
{
  const S* s = language();
  const bool fa = s && s->isFa();
  const QString k = digitsOf(fa, QString::number(number));
  const QString n = digitsOf(fa, QString::number(count));
  return fa ? u"در حال انتشار "_s + k + u" از "_s + n + u"…"_s
            : u"Publishing "_s + k + u" of "_s + n + u"…"_s;
}

// Finds a slide again after a wait, when its index may have shifted. Returns -1 if it was removed.
int StoryEditorModel::indexOf(quint64 id) const
{
  for (size_t i = 0; i < slides_.size(); ++i)
    if (slides_[i]->id == id)
      return int(i);
  return -1;
}

void StoryEditorModel::publish()
{
  publishSlides();
}

// Renders a photo or text slide to one PNG. An empty result covers a bad index, a video, a failed
// rendering and a page closed meanwhile, and publishSlides() then falls back to the slide's own
// form.
QCoro::Task<std::optional<QByteArray>> StoryEditorModel::flatten(int index)
{
  if (index < 0 || index >= slideCount() || closed_)
    co_return std::nullopt;
  const StorySlide& s = slide(index);
  if (s.isVideo())
    co_return std::nullopt;
  // Everything the picture needs is copied: the page may close while it is made.
  StoryStyle style = *s.style;
  const QByteArray photo = s.isPhoto() ? s.image : QByteArray();
  QList<StoryFlatLayerBytes> layers;
  for (const StoryLayer& layer : s.layers)
    layers << StoryFlatLayerBytes{.bytes = layer.bytes,
                                  .x = layer.x,
                                  .y = layer.y,
                                  .scale = layer.scale,
                                  .rotation = layer.rotation};
  const auto make = [style = std::move(style), photo, layers = std::move(layers)] {
    return flattenStorySlide(style, photo, layers);
  };
  const QPointer<StoryEditorModel> self(this);
  // Decoding, drawing (text may be drawn into an image off the UI thread) and encoding run
  // on a worker.
  QFuture<std::optional<QByteArray>> making = QtConcurrent::run(make);
  std::optional<QByteArray> png = co_await making;
  if (!self || self->closed_)
    co_return std::nullopt;
  co_return png;
}

// Sends the unsent slides one after another and stops at the first failure, so no later slide goes
// up ahead of an earlier one. Slides that did go up are marked, so after a failure on the second
// of three, a new attempt sends only the last two.
QCoro::Task<> StoryEditorModel::publishSlides()
{
  const S* s = language();
  ChatRepository* repository = scope_ ? scope_.read(repositoryProvider)->get() : nullptr;
  if (closed_ || publishing() || !repository || !s)
    co_return;
  if (mode_ == Mode::text)
    endText();
  storeCaption();
  // Ids are collected, as indexes might shift during the waits. Empty slides are left out. If all
  // filled slides were sent before, this list is empty and the code goes straight to the reload
  // and the closing message.
  QList<quint64> toSend;
  bool anything = false;
  for (const auto& slide : slides_) {
    if (slide->isEmpty())
      continue;
    anything = true;
    if (!slide->sent)
      toSend << slide->id;
  }
  if (!anything) {
    toast(s->t(u"Add a photo, a video or some text first"_s, u"اول عکس، ویدیو یا متنی اضافه کن"_s));
    co_return;
  }
  // `this` is read past a wait only through the guard: the page may close meanwhile, and the
  // slide in progress is still sent.
  const QPointer<StoryEditorModel> self(this);
  const QPointer<ChatRepository> repo(repository);
  // Copied, so that the upload and the reload can still reach the scope after the model has gone.
  ScopeLink scope = scope_;
  const QString audience = audience_;
  const int count = int(toSend.size());
  for (int k = 0; k < count; ++k) {
    if (!self || self->closed_)
      break;
    const int index = self->indexOf(toSend.at(k));
    if (index < 0)
      continue;
    self->current_ = index;
    self->mode_ = Mode::idle;
    self->clearSelection();
    self->progress_ = self->progressText(k + 1, count);
    self->loadCaption();
    self->touched();
    self->playCurrent();

    const StorySlide& slide = self->slide(index);
    const quint64 id = slide.id;
    const bool video = slide.isVideo();
    // Copied along with the style and caption before the first wait, because the slide may not
    // exist afterwards.
    const std::optional<Upload> own = slide.upload;
    const OrderedJson ownStyle = slide.style->toJson();
    const QString caption = slide.caption.trimmed();
    std::optional<Upload> upload;
    OrderedJson style;
    std::optional<QString> failure;
    try {
      if (video) {
        upload = own;
        style = ownStyle;
      } else {
        auto flattening = self->flatten(index);
        const std::optional<QByteArray> png = co_await std::move(flattening);
        // Closing the page during the flattening also gives no PNG, and the slide then goes out in
        // its own form.
        if (png) {
          upload = Upload{.name = u"story.png"_s, .bytes = *png, .mime = u"image/png"_s};
          upload->width = kStoryFlatSize.width();
          upload->height = kStoryFlatSize.height();
          style = storyFlatStyle().toJson();
        } else {
          // The slide in its own form: the picked photo (a text card nothing) and its style
          // as data; photo layers do not travel so.
          if (own && !video)
            upload = own;
          style = ownStyle;
        }
      }
      std::optional<qint64> attachment;
      if (upload) {
        if (!repo)
          throw UploadFailed("signed out");
        auto uploading = repo->uploadAttachment(*upload);
        const QJsonObject reply = co_await std::move(uploading);
        const QJsonValue value = reply.value("id"_L1);
        // Accepts whole numbers only: for 7.5, toInteger() gives its default 0, which differs from
        // 7.5 and throws. A missing id is not a number and throws too.
        if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
          throw UploadFailed("the attachment has no id");
        attachment = value.toInteger();
      }
      Scope* live = scope.get();
      if (!live)
        throw UploadFailed("the window went");
      auto creating =
          live->read(storiesApiProvider).create(attachment, audience, caption, std::move(style));
      co_await std::move(creating);
    } catch (const std::exception& error) {
      logFailure(u"story publish: "_s, QString::fromLocal8Bit(error.what()));
      failure = apiErrorCode(error);
    }
    if (failure) {
      if (self && !self->closed_) {
        self->progress_.clear();
        self->touched();
        if (const S* shown = self->language())
          self->toast(
              *failure == u"quota_exceeded"_s
                  ? shown->t(
                        u"Your storage is full. Delete some files or ask for more space."_s,
                        u"فضای ذخیره‌سازی شما پر شده است. چند فایل را حذف کنید."_s)
              : *failure == u"too_large"_s
                  ? shown->t(u"The file is too large"_s, u"حجم فایل بیش از حد مجاز است"_s)
                  : shown->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
      }
      co_return;
    }
    // Marked by id, and even on a closed page, because the story now exists. Without the mark a
    // repeated publish would post the slide twice.
    if (self) {
      if (const int at = self->indexOf(id); at >= 0)
        self->slides_[size_t(at)]->sent = true;
      self->touched();
    }
  }
  // The strip learns of the new stories; a failed reload changes nothing here.
  if (Scope* live = scope.get()) {
    try {
      auto reloading = live->read(storiesProvider).refresh();
      co_await std::move(reloading);
    } catch (const std::exception&) {
    }
  }
  if (!self || self->closed_)
    co_return;
  self->progress_.clear();
  if (const S* shown = self->language())
    self->toast(shown->t(u"Your story is up"_s, u"استوری شما منتشر شد"_s));
  // Comes after the toast, which would not be shown once closed_ is set.
  self->close();
}

// Opens the editor as an overlay over a black barrier. The route is not dismissible, so it does
// not go away by the usual dismissal and leave unsaved slides behind.
NavRoute* pushStoryEditor(Scope& scope)
{
  auto route = NavRoute::make(NavRoute::Kind::Overlay,
                              QUrl(u"qrc:/Quorel/Features/Stories/StoryEditor.qml"_s), {},
                              {{u"barrier"_s, QColor(Qt::black)}});
  route->setName(u"storyEditor"_s);
  route->setDismissible(false);
  return scope.read(rootNavigatorProvider).push(std::move(route));
}

// Finds the scope through the QML engine this object belongs to. Returns false when there is no
// scope or no route was pushed.
bool StoryEditorOpener::open()
{
  Scope* scope = maybeScopeOf(qjsEngine(this));
  return scope && pushStoryEditor(*scope);
}

} // namespace quorel
