#pragma once

// The code block's two palettes: light for light themes, dark for dark and black ones.

#include "text/text_run.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorel {

struct CodePalette
{
  Q_GADGET
  QML_VALUE_TYPE(codePalette)
  Q_PROPERTY(QColor background MEMBER background CONSTANT)
  Q_PROPERTY(QColor header MEMBER header CONSTANT)
  Q_PROPERTY(QColor border MEMBER border CONSTANT)
  Q_PROPERTY(QColor text MEMBER text CONSTANT)
  Q_PROPERTY(QColor keyword MEMBER keyword CONSTANT)
  Q_PROPERTY(QColor string MEMBER string CONSTANT)
  Q_PROPERTY(QColor comment MEMBER comment CONSTANT)
  Q_PROPERTY(QColor number MEMBER number CONSTANT)
  Q_PROPERTY(QColor function MEMBER function CONSTANT)
  Q_PROPERTY(QColor variable MEMBER variable CONSTANT)
  Q_PROPERTY(QColor type MEMBER type CONSTANT)
  Q_PROPERTY(QColor tag MEMBER tag CONSTANT)

public:
  QColor background, header, border, text, keyword, string, comment, number, function, variable,
      type, tag;

  static const CodePalette& light();
  static const CodePalette& dark();
  static const CodePalette& forDark(bool dark) { return dark ? CodePalette::dark() : light(); }

  /// The colour of a code ink role (plain text for any other role).
  QColor ink(text::Ink ink) const;

  friend bool operator==(const CodePalette&, const CodePalette&) = default;
};

} // namespace quorel
