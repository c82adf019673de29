#pragma once

// PdfDocumentKeeper: a closed PDF page's document kept until Qt Pdf has stopped drawing from it.
//
//   Component.onDestruction: PdfDocumentKeeper.keep(pdfDocument)
//
// Qt Pdf draws a document's pages on the engine's image reader thread, from the document
// itself. A page still being drawn when its view closes would read a document that is gone, so
// the view hands its document here as it goes. The reader takes one image at a time: a small
// image asked for after the view's own pages went (their loads not yet begun go with them) is
// read only once the page being drawn is done, and the document goes with it. One keeper per
// engine; what it still keeps when the engine goes is freed once the engine is gone.

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

class QQmlComponent;

namespace quorel {

class PdfDocumentKeeper : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit PdfDocumentKeeper(QQmlEngine* engine, QObject* parent = nullptr);
  ~PdfDocumentKeeper() override;
  static PdfDocumentKeeper* create(QQmlEngine* engine, QJSEngine*);

  /// Takes `document` (a view's PdfDocument, its view going) and frees it once the image
  /// reader has done with it.
  Q_INVOKABLE void keep(QObject* document);

private slots:
  void onProbeStatus();

private:
  struct Waiting
  {
    QPointer<QObject> document;
    QPointer<QObject> probe; // the small image whose load tells the reader is past the pages
  };
  void askReader(Waiting& w);
  void release(QObject* probe);

  QPointer<QQmlEngine> engine_;
  std::unique_ptr<QQmlComponent> probe_;
  std::vector<Waiting> waiting_;
};

} // namespace quorel
