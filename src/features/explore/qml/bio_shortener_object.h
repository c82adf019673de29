#pragma once

// The bio's short form for the view that shows it: laid out in that view's fonts, width and
// direction, computed again whenever one of them changes.
//
//   BioShortener { id: cut; text: bio; width: w; font: body.font; linkFont: more.font
//                  rightToLeft: S.isFa; moreWord: "ادامه" }
//   Text { text: cut.folded ? cut.shortText : bio }

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class BioShortener : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
  Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY inputsChanged)
  Q_PROPERTY(QFont linkFont READ linkFont WRITE setLinkFont NOTIFY inputsChanged)
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY inputsChanged)
  Q_PROPERTY(QString moreWord READ moreWord WRITE setMoreWord NOTIFY inputsChanged)
  /// The text does not fit as it is: `shortText` shows with "… " and the link word.
  Q_PROPERTY(bool folded READ folded NOTIFY resultChanged)
  Q_PROPERTY(QString shortText READ shortText NOTIFY resultChanged)
  /// `shortText` escaped for a styled text, its line breaks as <br>.
  Q_PROPERTY(QString shortMarkup READ shortMarkup NOTIFY resultChanged)
  /// The whole text escaped the same way.
  Q_PROPERTY(QString wholeMarkup READ wholeMarkup NOTIFY inputsChanged)

public:
  using QObject::QObject;

  QString text() const { return text_; }
  void setText(const QString& v);
  double width() const { return width_; }
  void setWidth(double v);
  QFont font() const { return font_; }
  void setFont(const QFont& v);
  QFont linkFont() const { return linkFont_; }
  void setLinkFont(const QFont& v);
  bool rightToLeft() const { return rtl_; }
  void setRightToLeft(bool v);
  QString moreWord() const { return more_; }
  void setMoreWord(const QString& v);

  bool folded() const { return folded_; }
  QString shortText() const { return short_; }
  QString shortMarkup() const;
  QString wholeMarkup() const;

signals:
  void inputsChanged();
  void resultChanged();

private:
  void update();

  QString text_;
  double width_ = 0;
  QFont font_;
  QFont linkFont_;
  bool rtl_ = false;
  QString more_;
  bool folded_ = false;
  QString short_;
};

} // namespace quorel
