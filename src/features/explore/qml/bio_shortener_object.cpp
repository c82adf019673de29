#include "features/explore/qml/bio_shortener_object.h"

#include "features/explore/bio_shortener.h"

namespace quorel {

void BioShortener::setText(const QString& v)
{
  if (v == text_)
    return;
  text_ = v;
  emit inputsChanged();
  update();
}

void BioShortener::setWidth(double v)
{
  if (qFuzzyCompare(v + 1, width_ + 1))
    return;
  width_ = v;
  emit inputsChanged();
  update();
}

void BioShortener::setFont(const QFont& v)
{
  if (v == font_)
    return;
  font_ = v;
  emit inputsChanged();
  update();
}

void BioShortener::setLinkFont(const QFont& v)
{
  if (v == linkFont_)
    return;
  linkFont_ = v;
  emit inputsChanged();
  update();
}

void BioShortener::setRightToLeft(bool v)
{
  if (v == rtl_)
    return;
  rtl_ = v;
  emit inputsChanged();
  update();
}

void BioShortener::setMoreWord(const QString& v)
{
  if (v == more_)
    return;
  more_ = v;
  emit inputsChanged();
  update();
}

QString BioShortener::shortMarkup() const
{
  return short_.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

QString BioShortener::wholeMarkup() const
{
  return text_.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

void BioShortener::update()
{
  bool folded = false;
  QString cut;
  if (width_ > 0 && !text_.isEmpty()) {
    const profile::BioLayout layout(font_, linkFont_, width_,
                                    rtl_ ? Qt::RightToLeft : Qt::LeftToRight, more_);
    const std::optional<QString> shortForm = profile::bioShortForm(
        text_, [&layout](const QString& t, bool withMore) { return layout.fits(t, withMore); });
    folded = shortForm.has_value();
    cut = shortForm.value_or(QString());
  }
  if (folded == folded_ && cut == short_)
    return;
  folded_ = folded;
  short_ = cut;
  emit resultChanged();
}

} // namespace quorel
