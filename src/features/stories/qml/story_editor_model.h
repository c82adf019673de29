#pragma once

// The story editor behind StoryEditor.qml: one or more slides (photos, videos and text cards),
// the one on the stage, and the tools that write, stick, draw and filter on it. The rules it
// applies are story_editor_rules.h's; this class keeps the state.
//
//   StoryEditorModel editor;
//   editor.attach(scope);
//   editor.addMedia();                  // the gallery: up to ten photos and videos as slides
//   editor.addTextCard();               // a card on the next background, a text started on it
//   editor.setEntryText(u"Hi"_s); editor.endText();
//   editor.go(0); editor.removeSlide(1);
//   editor.slide(0).style->texts ...    // what publishing flattens through StoryRenderer
//
// There is always at least one slide. Each video slide owns a looping player; only the current
// slide's plays. The caption field edits the current slide's caption: it is stored in the slide
// left and loaded from the slide shown whenever the current slide changes. Picks run one file
// after the other and enter the list in one change once all are ready; a page closed meanwhile
// takes nothing. Failures show the toast "Upload failed" and leave the slides as they were.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/upload.h"
#include "features/media/video_controller.h"
#include "features/stories/qml/story_values.h"
#include "features/stories/story_style.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace quorel {

/// A photo placed over a slide.
struct StoryLayer
{
  quint64 id = 0;
  /// The encoded picture, as it would be sent.
  QByteArray bytes;
  /// The picture decoded for the stage.
  QImage picture;
  /// Width / height.
  double aspect = 1;
  /// The centre as fractions of the stage.
  double x = 0.5;
  double y = 0.5;
  double scale = 1;
  double rotation = 0;
};

/// One slide of the editor.
struct StorySlide
{
  quint64 id = 0;
  /// The photo or video to send; none on a text card.
  std::optional<Upload> upload;
  /// The photo's encoded bytes (photo slides only).
  QByteArray image;
  /// The photo decoded for the stage and for the strip.
  QImage picture;
  QImage thumb;
  /// The looping player of a video slide.
  std::unique_ptr<VideoController> video;
  std::shared_ptr<StoryStyle> style = std::make_shared<StoryStyle>(true);
  QList<StoryLayer> layers;
  QString caption;
  /// A camera capture's file, removed with the slide.
  QString ownedFile;
  /// Its story was created by a publish that failed later: the next publish skips it.
  bool sent = false;

  bool isVideo() const { return video != nullptr; }
  bool isPhoto() const { return upload && !video; }
  /// No upload, texts, strokes or layers (the caption does not count).
  bool isEmpty() const { return !upload && style->isEmpty() && layers.isEmpty(); }
};

/// The slide strip. Roles: key, kind ("photo", "video", "text"), background (the pair of a
/// text card), thumb (a photo's 120-pixel picture), current, sent (its story is up).
class StorySlidesModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by StoryEditorModel")

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    KindRole,
    BackgroundRole,
    ThumbRole,
    CurrentRole,
    SentRole
  };
  struct Row
  {
    quint64 key = 0;
    QString kind;
    int bg = 0;
    QImage thumb;
    bool current = false;
    bool sent = false;
    bool operator==(const Row&) const = default;
  };

  explicit StorySlidesModel(QObject* parent = nullptr);
  void setRows(const QList<Row>& rows) { rows_.setRows(rows); }
  const QList<Row>& rows() const { return rows_.rows(); }

private:
  KeyedRows<Row, quint64> rows_;
};

/// The current slide's photo layers, in drawing order. Roles: key, picture, aspect, x, y,
/// scale, rotation, selected.
class StoryLayersModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by StoryEditorModel")

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    PictureRole,
    AspectRole,
    XRole,
    YRole,
    ScaleRole,
    RotationRole,
    SelectedRole
  };
  struct Row
  {
    quint64 key = 0;
    QImage picture;
    double aspect = 1;
    double x = 0.5;
    double y = 0.5;
    double scale = 1;
    double rotation = 0;
    bool selected = false;
    bool operator==(const Row&) const = default;
  };

  explicit StoryLayersModel(QObject* parent = nullptr);
  void setRows(const QList<Row>& rows) { rows_.setRows(rows); }
  const QList<Row>& rows() const { return rows_.rows(); }

private:
  KeyedRows<Row, quint64> rows_;
};

class StoryEditorModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int slideCount READ slideCount NOTIFY changed)
  Q_PROPERTY(int current READ current NOTIFY changed)
  /// "idle", "text" (a text is typed) or "draw".
  Q_PROPERTY(QString mode READ modeName NOTIFY changed)
  Q_PROPERTY(bool showFilters READ showFilters NOTIFY changed)
  /// "contacts" or "everyone".
  Q_PROPERTY(QString audience READ audience WRITE setAudience NOTIFY changed)
  /// A publish runs (its progress text is not empty).
  Q_PROPERTY(bool publishing READ publishing NOTIFY changed)
  Q_PROPERTY(QString progress READ progress NOTIFY changed)
  /// The caption field: the current slide's caption while it is shown.
  Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
  /// The current slide.
  Q_PROPERTY(quorel::StoryStyleValue style READ style NOTIFY changed)
  /// The current slide's strokes, handed again for every point drawn.
  Q_PROPERTY(quorel::StoryStrokesValue strokes READ strokes NOTIFY strokesChanged)
  /// "photo", "video" or "text".
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  Q_PROPERTY(bool slideEmpty READ slideEmpty NOTIFY changed)
  Q_PROPERTY(bool hasUpload READ hasUpload NOTIFY changed)
  /// The current photo decoded for the stage (a QImage in a variant).
  Q_PROPERTY(QVariant picture READ pictureValue NOTIFY changed)
  /// The current video's player (null on other slides) and its width over its height.
  Q_PROPERTY(QObject* player READ player NOTIFY changed)
  Q_PROPERTY(double videoAspect READ videoAspect NOTIFY videoChanged)
  /// The tools column (story_editor::toolsFor).
  Q_PROPERTY(QStringList tools READ tools NOTIFY changed)
  /// The selected text's index in the style's texts, the selected layer's among the layers;
  /// -1 for none (at most one is set).
  Q_PROPERTY(int selectedText READ selectedText NOTIFY changed)
  Q_PROPERTY(int selectedLayer READ selectedLayer NOTIFY changed)
  /// "text", "sticker", "layer" or "" for the selection bar.
  Q_PROPERTY(QString selectionKind READ selectionKind NOTIFY changed)
  Q_PROPERTY(double selectionScale READ selectionScale NOTIFY changed)
  /// Wrapped into -π..π, as the rotation slider shows it.
  Q_PROPERTY(double selectionRotation READ selectionRotation NOTIFY changed)
  /// The text being typed and the entry field's text.
  Q_PROPERTY(quorel::StoryTextValue entry READ entry NOTIFY entryChanged)
  Q_PROPERTY(QString entryText READ entryText WRITE setEntryText NOTIFY entryChanged)
  /// The text being typed as the entry field shows it: the outlined font as the bold one.
  Q_PROPERTY(quorel::StoryTextValue entryShown READ entryShown NOTIFY entryChanged)
  Q_PROPERTY(QColor drawColor READ drawColor WRITE setDrawColor NOTIFY changed)
  Q_PROPERTY(double drawWidth READ drawWidth WRITE setDrawWidth NOTIFY changed)
  Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
  /// The palette's colours and the filters as {key, label}.
  Q_PROPERTY(QList<QColor> palette READ palette CONSTANT)
  Q_PROPERTY(QVariantList filters READ filters NOTIFY changed)
  Q_PROPERTY(quorel::StorySlidesModel* slides READ slides CONSTANT)
  Q_PROPERTY(quorel::StoryLayersModel* layers READ layers CONSTANT)
  /// Moves on whenever the current slide's drawing changes in place.
  Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
  enum class Mode
  {
    idle,
    text,
    draw
  };

  explicit StoryEditorModel(QObject* parent = nullptr);
  /// Disposal: every slide's player paused and freed.
  ~StoryEditorModel() override;

  /// Bound to the window: the texts in its language are announced again.
  void attach(Scope& scope) override;

  int slideCount() const { return int(slides_.size()); }
  int current() const { return current_; }
  Mode mode() const { return mode_; }
  QString modeName() const;
  bool showFilters() const { return showFilters_; }
  QString audience() const { return audience_; }
  void setAudience(const QString& audience);
  bool publishing() const { return !progress_.isEmpty(); }
  QString progress() const { return progress_; }
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  StoryStyleValue style() const { return StoryStyleValue(slide().style); }
  StoryStrokesValue strokes() const { return style().strokes(); }
  QString kind() const;
  bool slideEmpty() const { return slide().isEmpty(); }
  bool hasUpload() const { return slide().upload.has_value(); }
  QImage picture() const { return slide().picture; }
  QVariant pictureValue() const { return slide().picture; }
  QObject* player() const { return slide().video.get(); }
  double videoAspect() const;
  QStringList tools() const;
  int selectedText() const { return selectedText_; }
  int selectedLayer() const { return selectedLayer_; }
  QString selectionKind() const;
  double selectionScale() const;
  double selectionRotation() const;
  StoryTextValue entry() const { return StoryTextValue(editing_.value_or(StoryText())); }
  QString entryText() const { return entryText_; }
  StoryTextValue entryShown() const;
  void setEntryText(const QString& text);
  QColor drawColor() const { return QColor::fromRgba(drawColor_); }
  void setDrawColor(const QColor& color);
  double drawWidth() const { return drawWidth_; }
  void setDrawWidth(double width);
  bool canUndo() const { return !slide().style->strokes.isEmpty(); }
  QList<QColor> palette() const;
  QVariantList filters() const;
  StorySlidesModel* slides() { return &slidesModel_; }
  StoryLayersModel* layers() { return &layersModel_; }
  int revision() const { return revision_; }

  /// The slides in publishing order (never empty), for publishing and tests.
  const StorySlide& slide(int index) const { return *slides_.at(size_t(index)); }
  const StorySlide& slide() const { return slide(current_); }
  /// The caption field's text stored in the current slide (before publishing reads them).
  void storeCaption();
  /// The text being typed (none outside mode text).
  const std::optional<StoryText>& editing() const { return editing_; }

  // Slides.
  /// Photos and videos as slides: ten from the gallery, or one from the camera.
  Q_INVOKABLE void addMedia(bool camera = false);
  /// The picked files as slides, one after the other (the gallery's pick goes through here).
  /// `mimes` (by position) are the picker's types; `captured` files are the editor's to remove.
  QCoro::Task<> addFiles(QList<QUrl> files, QList<std::optional<QString>> mimes = {},
                         bool captured = false);
  Q_INVOKABLE void addTextCard();
  Q_INVOKABLE void go(int index);
  Q_INVOKABLE void removeSlide(int index);
  /// The current slide's video plays, every other one is paused.
  Q_INVOKABLE void playCurrent();
  /// Where the current video is drawn; every slide shown later draws there too.
  Q_INVOKABLE void setVideoOutput(QObject* output);
  Q_INVOKABLE void deselect();
  /// A tap on the media: clears a selection, else cycles a text card's background.
  Q_INVOKABLE void tapMedia();
  /// The close button or a back navigation: the page goes and takes nothing more.
  Q_INVOKABLE void close();

  // Texts and stickers.
  /// Starts typing a new text (`index` -1) or editing the text at `index`.
  Q_INVOKABLE void startText(int index = -1);
  Q_INVOKABLE void endText();
  Q_INVOKABLE void cycleFont();
  Q_INVOKABLE void cycleAlign();
  Q_INVOKABLE void cycleBox();
  Q_INVOKABLE void setEntrySize(double size);
  Q_INVOKABLE void setEntryColor(const QColor& color);
  /// The emoji chosen for a sticker; an empty one (a cancelled pick) does nothing.
  Q_INVOKABLE void addSticker(const QString& emoji);
  /// StoryTexts' callbacks.
  Q_INVOKABLE void tapText(int index);
  Q_INVOKABLE void startTextGesture(int index);
  Q_INVOKABLE void transformText(int index, QPointF delta, double scale, double rotation,
                                 QSizeF stage);

  // Photo layers.
  Q_INVOKABLE void addPhotoLayer();
  /// A layer picked and prepared (addPhotoLayer's end), appended and selected.
  void addLayer(QByteArray bytes, QImage picture);
  Q_INVOKABLE void tapLayer(int index);
  Q_INVOKABLE void startLayerGesture(int index);
  /// `pointers`: how many are down; one only moves the layer.
  Q_INVOKABLE void transformLayer(int index, QPointF delta, double scale, double rotation,
                                  QSizeF stage, int pointers);

  // The selection bar.
  Q_INVOKABLE void setSelectionScale(double scale);
  Q_INVOKABLE void setSelectionRotation(double rotation);
  Q_INVOKABLE void editSelection();
  Q_INVOKABLE void bringToFront();
  Q_INVOKABLE void deleteSelection();

  // Drawing.
  Q_INVOKABLE void startDrawing();
  Q_INVOKABLE void endDrawing();
  Q_INVOKABLE void strokeStart(QPointF at, QSizeF stage);
  Q_INVOKABLE void strokeAppend(QPointF at, QSizeF stage);
  Q_INVOKABLE void undoStroke();

  // Background, filter and fit.
  Q_INVOKABLE void nextBackground();
  Q_INVOKABLE void toggleFilters();
  Q_INVOKABLE void setFilter(const QString& key);
  Q_INVOKABLE void toggleFit();
  /// A tool of the column by its key (story_editor::toolsFor).
  Q_INVOKABLE void tool(const QString& key);
  /// The label of a filter in the interface language.
  Q_INVOKABLE QString filterLabel(const QString& key) const;

  /// The stage in the area above the rows under it (story_editor::stageRect).
  Q_INVOKABLE QRectF stageRect(double width, double height) const;
  /// The box behind the text being typed; transparent for none.
  Q_INVOKABLE QColor entryBox() const;

  /// The publish button: every slide that is not empty (and not sent by an earlier try)
  /// becomes a story, one after the other, then the feed reloads and the page closes; a
  /// failure toasts and leaves the editor on the slide that failed. Not awaited.
  Q_INVOKABLE void publish();
  /// publish() as a task, for tests. A page closed meanwhile still sends the slide in
  /// progress (in its own form when it was being flattened), then stops without a toast.
  QCoro::Task<> publishSlides();
  /// The PNG of the slide at `index` as it would be published (story_flatten.h): none when it
  /// cannot be made or the page closed meanwhile.
  QCoro::Task<std::optional<QByteArray>> flatten(int index);

signals:
  void captionChanged();
  void entryChanged();
  void strokesChanged();
  void videoChanged();
  /// The view opens the emoji picker (the "sticker" tool).
  void stickerAsked();
  /// The page should close (the close button).
  void closeRequested();

private:
  StorySlide& live() { return *slides_.at(size_t(current_)); }
  const StorySlide& live() const { return *slides_.at(size_t(current_)); }
  std::unique_ptr<StorySlide> freshSlide();
  QCoro::Task<> pickAndAdd(bool camera);
  QCoro::Task<> pickLayer();
  /// One file as a slide: none for a file of another type; throws on a failure.
  QCoro::Task<std::unique_ptr<StorySlide>> slideOf(QString path, std::optional<QString> mime);
  void toastFailed();
  /// The caption field loaded from the current slide.
  void loadCaption();
  void toast(const QString& message);
  /// The progress text for slide `number` of `count`.
  QString progressText(int number, int count) const;
  /// The slide with `id`'s index; -1 when it is gone.
  int indexOf(quint64 id) const;
  /// The selection cleared, without announcing it.
  void clearSelection();
  void dispose(std::unique_ptr<StorySlide> slide);
  /// Announces a change: the strip and layers follow, QML re-reads the slide.
  void touched();

  std::vector<std::unique_ptr<StorySlide>> slides_;
  int current_ = 0;
  Mode mode_ = Mode::idle;
  bool showFilters_ = false;
  QString audience_ = QStringLiteral("contacts");
  QString progress_;
  QString caption_;
  int selectedText_ = -1;
  int selectedLayer_ = -1;
  double startScale_ = 1;
  double startRotation_ = 0;
  std::optional<StoryText> editing_;
  /// Where the text being edited stood in the slide's texts; -1 for a new one.
  int editingIndex_ = -1;
  QString entryText_;
  QRgb drawColor_ = 0xFFFFFFFF;
  double drawWidth_ = 6;
  QPointer<QObject> output_;
  quint64 nextId_ = 0;
  int revision_ = 0;
  bool closed_ = false;
  StorySlidesModel slidesModel_;
  StoryLayersModel layersModel_;
};

class NavRoute;

/// Pushes the editor on the window's root navigator, full screen over everything. The route,
/// or null when none could open.
NavRoute* pushStoryEditor(Scope& scope);

/// The editor opened from QML: `StoryEditorOpener.open()` (false without a window's scope).
class StoryEditorOpener : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  Q_INVOKABLE bool open();
};

} // namespace quorel
