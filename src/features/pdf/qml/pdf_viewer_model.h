#pragma once

// The PDF viewer page's view model (the fetching is PdfLoader's, features/pdf/pdf_loader.h):
//
//   PdfViewerModel { name: "Report.pdf"; url: "https://…/report.pdf" }
//       // state ("loading", "shown", "failed"), progress (0..1, -1 while unknown);
//       // once shown pageCount, pageSize(i) and documentKey, under which PdfPageImages draws
//       // the loader's document; retry(), download(), documentFailed()
//       // the pages' zoom (features/pdf/pdf_zoom.h): pageWidth(i, viewWidth, zoom),
//       // zoomedBy(zoom, steps), wheelZoom(zoom, angleDelta), keyZoom(key, modifiers, zoom)
//
// It starts fetching once it has its window and an address; closing the page (the model going,
// or close()) aborts the download and removes the file, quietly. Download runs the caller's
// action, in every state.

#include "base/screen_model.h"

#include <QHash>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QPdfDocument;

namespace quorel {

class PdfLoader;

class PdfViewerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The file's name, the page's title.
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputChanged)
  /// The file's absolute address (http or https).
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputChanged)
  /// "loading", "shown" or "failed".
  Q_PROPERTY(QString state READ state NOTIFY changed)
  /// 0..1 while loading; -1 while the size is not known.
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  /// The document's key with PdfPageImages once shown; empty otherwise (a new one for every
  /// document shown).
  Q_PROPERTY(QString documentKey READ documentKey NOTIFY changed)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
  /// The pages' zoom bounds (1: each page fits the view's width).
  Q_PROPERTY(double minZoom READ minZoom CONSTANT)
  Q_PROPERTY(double maxZoom READ maxZoom CONSTANT)

public:
  explicit PdfViewerModel(QObject* parent = nullptr);
  ~PdfViewerModel() override;

  void attach(Scope& scope) override;

  QString name() const { return name_; }
  void setName(const QString& name);
  QString url() const { return url_; }
  void setUrl(const QString& url);
  /// What Download does (the file card's download of the same file).
  void setDownload(std::function<void()> download) { download_ = std::move(download); }

  QString state() const;
  double progress() const;
  QString documentKey() const { return documentKey_; }
  int pageCount() const;
  /// The size of page `index` in points (the document's own figure); empty when there is none.
  Q_INVOKABLE QSizeF pageSize(int index) const;

  static double minZoom();
  static double maxZoom();
  /// Page `index`'s width on screen in a view `viewWidth` wide at `zoom`.
  Q_INVOKABLE double pageWidth(int index, double viewWidth, double zoom) const;
  /// The width of the pages' content, the widest page made being `widestPoints` wide.
  Q_INVOKABLE double contentWidth(double viewWidth, double widestPoints, double zoom) const;
  /// `zoom` a stop in (`steps` > 0) or out (< 0): the zoom buttons.
  Q_INVOKABLE double zoomedBy(double zoom, int steps) const;
  /// Ctrl + wheel.
  Q_INVOKABLE double wheelZoom(double zoom, double angleDelta) const;
  /// The zoom a key going down gives (Ctrl with "+", "-" or "0"); -1 for any other key.
  Q_INVOKABLE double keyZoom(int key, int modifiers, double zoom) const;

  /// Fetches the file again (the failed body's Retry).
  Q_INVOKABLE void retry();
  Q_INVOKABLE void download();
  /// The view could not open the document: the failed body shows.
  Q_INVOKABLE void documentFailed();
  /// The page closed: the download stops and the file goes.
  void close();

  PdfLoader* loader() const { return loader_.get(); }

signals:
  void inputChanged();

private:
  void start();
  /// The loader changed: the document it shows is the one drawn.
  void follow();

  QString name_;
  QString url_;
  std::function<void()> download_;
  bool closed_ = false;
  std::unique_ptr<PdfLoader> loader_;
  QString documentKey_;
  std::weak_ptr<QPdfDocument> shown_;
  /// Page sizes asked for already (the reader walks the page tree for each).
  mutable QHash<int, QSizeF> pageSizes_;
};

} // namespace quorel
