#pragma once

// PdfPageImages: the pages of the viewers' documents as pictures, drawn on the engine's image
// reader thread from the document the loader opened (features/pdf/pdf_loader.h).
//
//   const QString key = PdfPageImages::add(loader.document());   // the model, once shown
//   Image { asynchronous: true; sourceSize.width: width; source: PdfPageImages.page(key, 3) }
//   PdfPageImages::remove(key);                                  // the model, when it goes
//
// The list of documents holds them weakly: a document lives as long as its loader shows it,
// and a page being drawn holds its document until it is drawn, so a viewer that closes mid-draw
// frees its document only after the drawing (on the document's own thread, see openPdf). A
// page of a document that is gone draws nothing. The engine gets the "pdfpage" provider when
// QML first reaches the singleton.

#include <QObject>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QPdfDocument;
class QQmlEngine;
class QJSEngine;

namespace quorel {

class PdfPageImages : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  static PdfPageImages* create(QQmlEngine* engine, QJSEngine*);

  /// Adds `document` to the list and returns its key.
  static QString add(const std::shared_ptr<QPdfDocument>& document);
  static void remove(const QString& key);
  /// The document of `key` while anyone holds it; none otherwise.
  static std::shared_ptr<QPdfDocument> find(const QString& key);

  /// The size in pixels a page of `points` is drawn at for `requested` (a width, a height or
  /// both; none: one pixel a point), keeping its shape and at most 16 million pixels and 8,192
  /// a side.
  static QSize drawnSize(const QSizeF& points, const QSize& requested);

  /// The picture of page `index` of the document of `key`.
  Q_INVOKABLE QUrl page(const QString& key, int index) const;

private:
  explicit PdfPageImages(QObject* parent = nullptr);
};

} // namespace quorel
