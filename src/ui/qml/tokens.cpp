#include "ui/qml/tokens.h"

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

using F = Tokens::Field;

constexpr std::array<QRgb, Tokens::kColourCount> kLight = {
    0xFFFFFFFF, // card,
    0xFFF5F7FA, // backgroundAlt,
    0xFFFFFFFF, // background,
    0xFFE2E7EC, // fill,
    0xFFF5F7FA, // fillAlt,
    0xFFF1F3F6, // hover,
    0xFFD4DBE3, // selection,
    0xFFEBECEF, // divider,
    0xFFCBCED1, // separator,
    0xFF9EA2A8, // border,
    0xFF6C727A, // borderStrong,
    0xFF156FF5, // focus,
    0xFFFFFFFF, // textOnAccent,
    0xFFCBCED1, // disabled,
    0xFF9EA2A8, // textTertiary,
    0xFF6C727A, // textHint,
    0xFF6C727A, // textSecondary,
    0xFF2A3342, // text,
    0xFF1C222C, // textHeading,
    0xFF095AD2, // link,
    0xFFD70924, // danger,
    0xFF8313A7, // senderName,
    0xFFD2EBFD, // infoSoft,
    0xFFBDF9E5, // successSoft,
    0xFFFDC3CB, // dangerSoft,
    0xFFFCEAB0, // warningSoft,
    0xFFFDF5D8, // banner,
    0xFF095AD2, // info,
    0xFF0D8D62, // success,
    0xFFA30B1F, // dangerStrong,
    0xFFB18907, // warning,
    0xFF6C727A, // neutral,
    0xFF1C74F6, // unreadBadge,
    0xFFF78C35, // orange,
    0xFFF7435A, // alertBadge,
    0xC11C73F6, // reactionChosen,
    0xFF0E9467, // presenceOnline,
    0xFFE5142F, // presenceBusy,
    0xFFB68D25, // presenceAway,
    0xFF6C727A, // presenceOffline,
    0xFF156FF5, // accent,
    0xFF0851A6, // accentPressed,
    0xFFD2EBFD, // accentSoft,
    0xFFE2E7EC, // surfaceMuted,
    0xFFEF0A28, // recording,
    0xFF0E9467, // successStrong,
    0xFF1F2329, // inverse,
    0xFFC0E2F9, // ownBubble,
    0xFF1F2329, // ownBubbleText,
    0xFF095AD2, // ownBubbleLink,
    0xFFECF0F6, // peerBubble,
    0xFF2A3342, // peerBubbleText,
    0xFF156FF5, // peerBubbleLink,
    0xFFEDF1F5, // codeBackground,
    0xFF1C222C, // codeText,
    0xFF6C727A, // ticks,
    0xFF0A704C, // ticksRead,
    0xFFEF0A28, // failed,
    0xFF8313A7, // pinned,
    0xFF9EA2A8, // metaText,
    0xFF9EA2A8, // metaTextAlt,
    0xFFE2E7EC, // quoteBackground,
    0xFF8313A7, // quoteBar,
    0xFF8313A7, // quoteTitle,
    0xFF2A3342, // quoteText,
    0xFF19AD7C, // positive,
    0xFF1C222C, // toast
};

constexpr std::array<QRgb, Tokens::kColourCount> kDark = {
    0xFF262931, // card,
    0xFF1C222C, // backgroundAlt,
    0xFF1F2329, // background,
    0xFF2D3039, // fill,
    0xFF202632, // fillAlt,
    0xFF171E26, // hover,
    0xFF3C3F44, // selection,
    0xFF2A3342, // divider,
    0xFF2E3647, // separator,
    0xFF39455B, // border,
    0xFF1C222C, // borderStrong,
    0xFF2E74DC, // focus,
    0xFFFFFFFF, // textOnAccent,
    0xFF60646C, // disabled,
    0xFF9EA2A8, // textTertiary,
    0xFF9EA2A8, // textHint,
    0xFF9EA2A8, // textSecondary,
    0xFFE2E7EC, // text,
    0xFFF1F3F6, // textHeading,
    0xFF6B9CE6, // link,
    0xFFD86573, // danger,
    0xFFC78CD9, // senderName,
    0xFFA3C2F0, // infoSoft,
    0xFFBDEFDE, // successSoft,
    0xFFFCC0C7, // dangerSoft,
    0xFFFCEEC0, // warningSoft,
    0xFF544A2B, // banner,
    0xFF6B9CE6, // info,
    0xFF4DB894, // success,
    0xFFDF818D, // dangerStrong,
    0xFFD0AE5D, // warning,
    0xFF484C51, // neutral,
    0xFF2263C4, // unreadBadge,
    0xFF9E571F, // orange,
    0xFFBF3144, // alertBadge,
    0xC12263C4, // reactionChosen,
    0xFF12C98C, // presenceOnline,
    0xFFCC394C, // presenceBusy,
    0xFFB68D25, // presenceAway,
    0xFF6C727A, // presenceOffline,
    0xFF095AD2, // accent,
    0xFF1B51A2, // accentPressed,
    0xFF173869, // accentSoft,
    0xFF2A3342, // surfaceMuted,
    0xFFC63346, // recording,
    0xFF177858, // successStrong,
    0xFFE4E7EA, // inverse,
    0xFF1B51A2, // ownBubble,
    0xFFFFFFFF, // ownBubbleText,
    0xFFA3C2F0, // ownBubbleLink,
    0xFF2A3342, // peerBubble,
    0xFFE2E7EC, // peerBubbleText,
    0xFF6B9CE6, // peerBubbleLink,
    0xFF262D3A, // codeBackground,
    0xFFE2E7EC, // codeText,
    0xFF74757A, // ticks,
    0xFF4DB894, // ticksRead,
    0xFFD20E28, // failed,
    0xFFC78CD9, // pinned,
    0xFF9EA2A8, // metaText,
    0xFF9EA2A8, // metaTextAlt,
    0xFF1C222C, // quoteBackground,
    0xFFC78CD9, // quoteBar,
    0xFFC78CD9, // quoteTitle,
    0xFFE2E7EC, // quoteText,
    0xFF19AD7C, // positive,
    0xFF3C3F44, // toast
};

constexpr std::array<QRgb, Tokens::kColourCount> kBlack = {
    0xFF0D0D0D, // card,
    0xFF16181A, // backgroundAlt,
    0xFF000000, // background,
    0xFF16181A, // fill,
    0xFF202632, // fillAlt,
    0xFF080808, // hover,
    0xFF3C3F44, // selection,
    0xFF2A3342, // divider,
    0xFF1C222C, // separator,
    0xFF39455B, // border,
    0xFF1C222C, // borderStrong,
    0xFF2E74DC, // focus,
    0xFFFFFFFF, // textOnAccent,
    0xFF60646C, // disabled,
    0xFF9EA2A8, // textTertiary,
    0xFF9EA2A8, // textHint,
    0xFF9EA2A8, // textSecondary,
    0xFFE2E7EC, // text,
    0xFFF1F3F6, // textHeading,
    0xFF6B9CE6, // link,
    0xFFD86573, // danger,
    0xFFC78CD9, // senderName,
    0xFFA3C2F0, // infoSoft,
    0xFFBDEFDE, // successSoft,
    0xFFFCC0C7, // dangerSoft,
    0xFFFCEEC0, // warningSoft,
    0xFF544A2B, // banner,
    0xFF6B9CE6, // info,
    0xFF4DB894, // success,
    0xFFDF818D, // dangerStrong,
    0xFFD0AE5D, // warning,
    0xFF484C51, // neutral,
    0xFF2263C4, // unreadBadge,
    0xFF9E571F, // orange,
    0xFFBF3144, // alertBadge,
    0xC12263C4, // reactionChosen,
    0xFF12C98C, // presenceOnline,
    0xFFCC394C, // presenceBusy,
    0xFFB68D25, // presenceAway,
    0xFF6C727A, // presenceOffline,
    0xFF2E74DC, // accent,
    0xFF1B51A2, // accentPressed,
    0xFF173869, // accentSoft,
    0xFF191919, // surfaceMuted,
    0xFFC63346, // recording,
    0xFF177858, // successStrong,
    0xFFE4E7EA, // inverse,
    0xFF173869, // ownBubble,
    0xFFFFFFFF, // ownBubbleText,
    0xFF89CBFA, // ownBubbleLink,
    0xFF16181A, // peerBubble,
    0xFFE2E7EC, // peerBubbleText,
    0xFF5CC7F8, // peerBubbleLink,
    0xFF1A1C1F, // codeBackground,
    0xFFE2E7EC, // codeText,
    0xFF696A6E, // ticks,
    0xFF12C98C, // ticksRead,
    0xFFF74C42, // failed,
    0xFFC78CD9, // pinned,
    0xFF9EA2A8, // metaText,
    0xFF9EA2A8, // metaTextAlt,
    0xFF0D0D0D, // quoteBackground,
    0xFFC78CD9, // quoteBar,
    0xFFC78CD9, // quoteTitle,
    0xFFE2E7EC, // quoteText,
    0xFF19AD7C, // positive,
    0xFF1C222C, // toast
};

constexpr QRgb kBlackPopup = 0xFF16181B;
constexpr QRgb kBlackPopupEdge = 0x24FFFFFF; // white at 14 %
constexpr QRgb kBlackBarrier = 0x665B7083;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlackColour = 0xFF000000;
constexpr QRgb kDarkBubbleBase = 0xFF0B0F14;

int toByte(double fraction)
{
  // Channels are fractions in memory; written as bytes they are rounded half away from zero.
  return int(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

/// Linear interpolation of every channel, alpha included.
QRgb lerp(QRgb a, QRgb b, double t)
{
  auto channel = [t](int x, int y) {
    const double from = x / 255.0;
    const double to = y / 255.0;
    return toByte(from + (to - from) * t);
  };
  return qRgba(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
               channel(qBlue(a), qBlue(b)), channel(qAlpha(a), qAlpha(b)));
}

QRgb withOpacity(QRgb colour, double opacity)
{
  return qRgba(qRed(colour), qGreen(colour), qBlue(colour), toByte(opacity));
}

} // namespace

Tokens::Tokens()
    : Tokens(light())
{}

Tokens::Tokens(Brightness brightness, const std::array<QRgb, kColourCount>& colours)
    : brightness_(brightness)
    , colours_(colours)
{}

const Tokens& Tokens::light()
{
  static const Tokens set(Brightness::light, kLight);
  return set;
}

const Tokens& Tokens::dark()
{
  static const Tokens set(Brightness::dark, kDark);
  return set;
}

const Tokens& Tokens::black()
{
  static const Tokens set(Brightness::dark, kBlack);
  return set;
}

Tokens Tokens::derive(QRgb accent, bool onAccent) const
{
  Tokens copy = *this;
  auto set = [&copy](F field, QRgb value) { copy.colours_[std::size_t(field) - 1] = value; };
  const bool lightSet = brightness_ == Brightness::light;

  set(F::accent, onAccent ? kWhite : accent);
  set(F::unreadBadge, onAccent ? withOpacity(kWhite, 0.3) : accent);
  set(F::accentPressed, lerp(accent, kBlackColour, 0.18));
  set(F::accentSoft, withOpacity(accent, 0.4));
  set(F::ownBubble, lightSet ? lerp(accent, kWhite, 0.74) : lerp(accent, kDarkBubbleBase, 0.55));
  set(F::ownBubbleLink, lightSet ? lerp(accent, kBlackColour, 0.25) : lerp(accent, kWhite, 0.45));
  set(F::peerBubbleLink, lightSet ? accent : lerp(accent, kWhite, 0.3));
  if (onAccent) {
    set(F::separator, withOpacity(kWhite, 0.25));
    set(F::textTertiary, withOpacity(kWhite, 0.75));
    set(F::textHint, withOpacity(kWhite, 0.7));
    set(F::textSecondary, withOpacity(kWhite, 0.82));
    set(F::text, kWhite);
    set(F::textHeading, kWhite);
  }
  return copy;
}

bool Tokens::isBlack() const
{
  return brightness_ == Brightness::dark && rgba(F::background) == kBlackColour;
}

QColor Tokens::popup(const QColor& color) const
{
  return isBlack() ? QColor::fromRgba(kBlackPopup) : color;
}

QColor Tokens::popupEdge(const QColor& color) const
{
  return isBlack() ? QColor::fromRgba(kBlackPopupEdge) : color;
}

BorderSide Tokens::popupSide() const
{
  if (!isBlack())
    return {};
  return BorderSide{1, popupEdge(separator())};
}

QColor Tokens::modalBarrier(const QColor& color) const
{
  return isBlack() ? QColor::fromRgba(kBlackBarrier) : color;
}

QColor Tokens::mentionChip() const
{
  return isDark() ? banner() : warningSoft();
}

QColor Tokens::mentionInk() const
{
  return isDark() ? QColor(Qt::white) : dangerStrong();
}

} // namespace quorel
