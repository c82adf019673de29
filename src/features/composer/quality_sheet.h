#pragma once

// The "Send" sheet's state: which video qualities are offered with their expected sizes,
// which one is chosen (720p when offered, else the original), and whether photos are
// compressed (at first they are). The texts are made here in the interface's language;
// QualitySheet.qml only shows them and asks for changes.
//
//   QualitySheetState state(measure, s);
//   state.setVideoChoice(2);            // an index into videoOptions(), -1 for the original
//   std::optional<QualityChoice> c = state.choice();

#include "features/composer/prepare_uploads.h"
#include "l10n/s.h"

#include <QObject>
#include <QVariantList>

namespace quorel {

class QualitySheetState : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(bool showVideo READ showVideo CONSTANT)
  Q_PROPERTY(QString videoHeading READ videoHeading CONSTANT)
  Q_PROPERTY(QString originalTitle READ originalTitle CONSTANT)
  Q_PROPERTY(QString originalSubtitle READ originalSubtitle CONSTANT)
  Q_PROPERTY(QString originalTrailing READ originalTrailing CONSTANT)
  /// One map per offered quality: "lines", "title", "trailing" (empty without an estimate).
  Q_PROPERTY(QVariantList videoOptions READ videoOptions CONSTANT)
  /// The lines of the chosen quality; 0 for the original.
  Q_PROPERTY(int videoChoice READ videoChoice WRITE setVideoChoice NOTIFY changed)
  Q_PROPERTY(bool showPhotos READ showPhotos CONSTANT)
  Q_PROPERTY(QString photosHeading READ photosHeading CONSTANT)
  Q_PROPERTY(QString compressedTitle READ compressedTitle CONSTANT)
  Q_PROPERTY(QString compressedSubtitle READ compressedSubtitle CONSTANT)
  Q_PROPERTY(QString photoOriginalTitle READ photoOriginalTitle CONSTANT)
  Q_PROPERTY(QString photoOriginalSubtitle READ photoOriginalSubtitle CONSTANT)
  Q_PROPERTY(bool compressPhotos READ compressPhotos WRITE setCompressPhotos NOTIFY changed)
  Q_PROPERTY(QString sendText READ sendText CONSTANT)

public:
  QualitySheetState(UploadMeasure measure, const S& s, QObject* parent = nullptr);

  QString title() const;
  bool showVideo() const { return measure_.videoCount > 0; }
  QString videoHeading() const;
  QString originalTitle() const;
  QString originalSubtitle() const;
  QString originalTrailing() const;
  QVariantList videoOptions() const;
  int videoChoice() const;
  void setVideoChoice(int lines);
  bool showPhotos() const { return measure_.imageCount > 0; }
  QString photosHeading() const;
  QString compressedTitle() const;
  QString compressedSubtitle() const;
  QString photoOriginalTitle() const;
  QString photoOriginalSubtitle() const;
  bool compressPhotos() const { return compressPhotos_; }
  void setCompressPhotos(bool on);
  QString sendText() const;

  const QList<VideoSize>& offered() const { return offered_; }
  std::optional<VideoSize> video() const { return video_; }
  /// What Send answers: photo compression only with photos, a quality only with videos.
  QualityChoice choice() const;
  /// choice() for QML: {"compressImages": bool, "video": lines or 0}.
  Q_INVOKABLE QVariantMap answer() const;
  /// Reads answer()'s map back; none for anything else (a dismissed sheet).
  static std::optional<QualityChoice> fromAnswer(const QVariant& answer);

signals:
  void changed();

private:
  UploadMeasure measure_;
  bool fa_ = false;
  QList<VideoSize> offered_;
  std::optional<VideoSize> video_;
  bool compressPhotos_ = true;
};

} // namespace quorel
