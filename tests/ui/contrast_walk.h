#pragma once

// Measures how well every visible text of a window stands out from what is drawn behind it.
//
//   const auto low = lowContrastTexts(window);   // one finding per text below its minimum
//   QVERIFY2(low.isEmpty(), qPrintable(describe(u"login phone dark"_s, low)));
//
// The walk finds the visible, enabled texts (Text, TextInput, TextEdit and the controls built on
// them), grabs the window once with every text's colour made transparent (so the grab holds
// only what lies behind the texts), then, for each text, composites its colour at its shown
// opacity over each background pixel of its box and takes the contrast ratio of the relative
// luminances. A text passes when 90 % of its box reaches 4.5:1, or 3:1 for large text (24 px,
// or 18.66 px and bold) and for icon glyphs, which are graphics. Disabled controls are left out,
// as inactive parts of the interface are; colour emoji are pictures and are left out too, and
// so are texts that a filled rectangle painted after them covers (a page pushed over them, the
// barrier of a dialog or sheet) and the initials of avatars, which stand for a picture.

#include "ui/qml/text_style.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorel::test {

/// The relative luminance of an sRGB colour (its alpha ignored).
inline double relativeLuminance(const QColor& c)
{
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

/// The contrast ratio of two opaque colours, from 1 to 21.
inline double contrastRatio(const QColor& a, const QColor& b)
{
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// `top` drawn with coverage `alpha` over the opaque `below`.
inline QColor over(const QColor& top, double alpha, const QColor& below)
{
  const auto mix = [alpha](double t, double b) { return t * alpha + b * (1 - alpha); };
  return QColor::fromRgbF(float(mix(top.redF(), below.redF())),
                          float(mix(top.greenF(), below.greenF())),
                          float(mix(top.blueF(), below.blueF())));
}

struct ContrastFinding
{
  QString item; // the text's place in the tree
  QString text;
  double ratio = 0;
  double needed = 0;
  QColor ink;        // the text as drawn over the background
  QColor background; // the background pixel of the measured ratio
};

namespace contrast_detail {

struct Probe
{
  int order = 0; // place in painting order
  QPointer<QQuickItem> item;
  QString path;
  QString text;
  QColor color;
  double opacity = 1;
  QRectF box; // scene coordinates, what of it is on screen
  bool large = false;
  bool glyph = false;
};

/// A filled rectangle painted at `order`: a text painted before it and under it is covered
/// (a page above, a dialog's barrier).
struct Cover
{
  int order = 0;
  QRectF box;
};

struct Walk
{
  std::vector<Probe> probes;
  std::vector<Cover> covers;
  int order = 0;
};

inline QString label(QQuickItem* item)
{
  QString name = QString::fromLatin1(item->metaObject()->className());
  const qsizetype cut = name.indexOf(QLatin1String("_QML"));
  if (cut > 0)
    name.truncate(cut);
  if (!item->objectName().isEmpty())
    name += u'#' + item->objectName();
  return name;
}

inline bool isTextItem(const QQuickItem* item)
{
  return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
         item->inherits("QQuickTextEdit");
}

inline bool isBold(const QFont& font)
{
  if (font.weight() >= QFont::Bold)
    return true;
  for (const int axis : {610, 660}) {
    // (Without the bundled instances every axis names the same font.)
    if (font.family() == vazirmatnFamily(axis) && vazirmatnFamily(axis) != vazirmatnFamily(450))
      return true;
  }
  return false;
}

inline bool isIconFont(const QFont& font)
{
  for (const char* variant : {"filled", "outlined", "round"}) {
    if (font.family() == iconFamily(QString::fromLatin1(variant)))
      return true;
  }
  return false;
}

/// Inside an avatar: its initials stand for the person's picture.
inline bool inAvatar(const QQuickItem* item)
{
  for (; item; item = item->parentItem()) {
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("Avatar_")))
      return true;
  }
  return false;
}

inline void collect(QQuickItem* item, QRectF clip, double opacity, const QString& path, Walk& out)
{
  if (!item->isVisible())
    return;
  opacity *= item->opacity();
  if (opacity < 0.02)
    return;
  const QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  if (item->clip())
    clip = clip.intersected(own);
  if (clip.isEmpty())
    return;
  const int order = out.order++;
  if (item->inherits("QQuickRectangle")) {
    const QColor fill = item->property("color").value<QColor>();
    if (fill.alphaF() * opacity >= 0.15)
      out.covers.push_back({order, own.intersected(clip)});
  }
  const QString here = path.isEmpty() ? label(item) : path + u'/' + label(item);
  if (isTextItem(item) && item->isEnabled() && !inAvatar(item)) {
    const QString text = item->property("text").toString();
    const QFont font = item->property("font").value<QFont>();
    const bool emoji = font.family().contains(QLatin1String("Emoji"));
    const QColor color = item->property("color").value<QColor>();
    if (!text.trimmed().isEmpty() && !emoji && color.alpha() > 0) {
      QRectF box = item->boundingRect().intersected(QRectF(0, 0, item->width(), item->height()));
      if (box.isEmpty())
        box = QRectF(0, 0, item->width(), item->height());
      box = item->mapRectToScene(box).intersected(clip);
      if (box.width() >= 2 && box.height() >= 2) {
        const qreal px =
            font.pixelSize() > 0
                ? font.pixelSize()
                : font.pointSizeF() * item->window()->screen()->logicalDotsPerInchY() / 72.0;
        Probe p;
        p.order = order;
        p.item = item;
        p.path = here;
        p.text = text.left(40);
        p.color = color;
        p.opacity = opacity;
        p.box = box;
        p.glyph = isIconFont(font);
        p.large = px >= 24 - 0.01 || (px >= 18.66 - 0.01 && isBold(font));
        out.probes.push_back(p);
      }
    }
  }
  // Children paint in the order of their z, then of their place among their siblings.
  QList<QQuickItem*> children = item->childItems();
  std::stable_sort(children.begin(), children.end(),
                   [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
  for (QQuickItem* child : std::as_const(children))
    collect(child, clip, opacity, here, out);
}

/// The visible texts of `window` that nothing painted later covers.
inline std::vector<Probe> shownTexts(QQuickWindow* window)
{
  Walk walk;
  collect(window->contentItem(), QRectF(QPointF(0, 0), QSizeF(window->size())), 1.0, QString(),
          walk);
  std::vector<Probe> shown;
  for (const Probe& p : walk.probes) {
    const QPointF centre = p.box.center();
    const bool covered = std::any_of(walk.covers.begin(), walk.covers.end(), [&](const Cover& c) {
      return c.order > p.order && c.box.contains(centre);
    });
    if (!covered)
      shown.push_back(p);
  }
  return shown;
}

} // namespace contrast_detail

/// Every visible text of `window` whose contrast with what lies behind it is below its minimum;
/// with `within`, only the texts inside that item are judged (all are still made clear for the
/// picture behind them).
inline QList<ContrastFinding> lowContrastTexts(QQuickWindow* window, QQuickItem* within = nullptr)
{
  using contrast_detail::Probe;
  const std::vector<Probe> probes = contrast_detail::shownTexts(window);

  // What lies behind the texts: the window drawn with every text transparent. All but the
  // underlined or struck out: a line of a fully transparent colour is drawn without blending
  // (as black); of the faintest ink, it leaves the pixels below all but as they are.
  for (const Probe& p : probes) {
    const QFont font = p.item->property("font").value<QFont>();
    QColor hidden(Qt::transparent);
    if (font.underline() || font.strikeOut())
      hidden = QColor(p.color.red(), p.color.green(), p.color.blue(), 1);
    p.item->setProperty("color", hidden);
  }
  const QImage behind = window->grabWindow().convertToFormat(QImage::Format_RGB32);
  for (const Probe& p : probes) {
    if (p.item)
      p.item->setProperty("color", p.color);
  }

  QList<ContrastFinding> findings;
  const qreal scale = behind.width() / qMax<qreal>(1, window->width());
  for (const Probe& p : probes) {
    if (within && (!p.item || !within->isAncestorOf(p.item)))
      continue;
    const QRect area =
        QRectF(p.box.topLeft() * scale, p.box.size() * scale).toAlignedRect() & behind.rect();
    if (area.isEmpty())
      continue;
    const double alpha = p.color.alphaF() * p.opacity;
    struct Sample
    {
      double ratio;
      QColor ink, background;
    };
    std::vector<Sample> samples;
    samples.reserve(size_t(area.width()) * size_t(area.height()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor background = QColor::fromRgb(line[x]);
        const QColor ink = over(p.color, alpha, background);
        samples.push_back({contrastRatio(ink, background), ink, background});
      }
    }
    // The tenth percentile: 90 % of the text's box reaches at least this ratio.
    const size_t at = samples.size() / 10;
    std::nth_element(samples.begin(), samples.begin() + qsizetype(at), samples.end(),
                     [](const Sample& a, const Sample& b) { return a.ratio < b.ratio; });
    const Sample& measured = samples[at];
    const double needed = p.large || p.glyph ? 3.0 : 4.5;
    if (measured.ratio + 1e-6 < needed)
      findings.append({p.path, p.text, measured.ratio, needed, measured.ink, measured.background});
  }
  return findings;
}

/// The number of texts the walk measures in `window` (to show that a screen was walked).
inline int measuredTexts(QQuickWindow* window)
{
  return int(contrast_detail::shownTexts(window).size());
}

/// One line per finding, for a failure message.
inline QString describe(const QString& screen, const QList<ContrastFinding>& findings)
{
  QString out;
  for (const ContrastFinding& f : findings)
    out += QStringLiteral("\n%1: %2 \"%3\" has %4:1 (needs %5:1), %6 on %7")
               .arg(screen, f.item, f.text)
               .arg(f.ratio, 0, 'f', 2)
               .arg(f.needed, 0, 'f', 1)
               .arg(f.ink.name(), f.background.name());
  return out;
}

} // namespace quorel::test
