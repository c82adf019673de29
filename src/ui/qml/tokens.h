#pragma once

// The application's palette: a brightness and 67 named colours.
//
// Three built-in sets (light, dark, and black: a dark set on a pure black background) and
// copies of them for a custom accent colour (`derive`). Every view reads the set in force from
// the window's Theme singleton (module Quorel.Ui):
//
//   Rectangle { color: Theme.tokens.card; border.color: Theme.tokens.separator }
//
// Views never write colours of their own except black or white at a stated opacity.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace quorel {

/// A border: no border (width 0) or a solid side of `width` pixels in `color`.
struct BorderSide
{
  Q_GADGET
  QML_VALUE_TYPE(borderSide)
  Q_PROPERTY(qreal width MEMBER width CONSTANT)
  Q_PROPERTY(QColor color MEMBER color CONSTANT)
public:
  qreal width = 0;
  QColor color = Qt::transparent;
  bool operator==(const BorderSide&) const = default;
};

class Tokens
{
  Q_GADGET
  QML_VALUE_TYPE(tokens)
  Q_PROPERTY(bool dark READ isDark CONSTANT)
  Q_PROPERTY(bool isBlack READ isBlack CONSTANT)
  Q_PROPERTY(QColor card READ card CONSTANT)
  Q_PROPERTY(QColor backgroundAlt READ backgroundAlt CONSTANT)
  Q_PROPERTY(QColor background READ background CONSTANT)
  Q_PROPERTY(QColor fill READ fill CONSTANT)
  Q_PROPERTY(QColor fillAlt READ fillAlt CONSTANT)
  Q_PROPERTY(QColor hover READ hover CONSTANT)
  Q_PROPERTY(QColor selection READ selection CONSTANT)
  Q_PROPERTY(QColor divider READ divider CONSTANT)
  Q_PROPERTY(QColor separator READ separator CONSTANT)
  Q_PROPERTY(QColor border READ border CONSTANT)
  Q_PROPERTY(QColor borderStrong READ borderStrong CONSTANT)
  Q_PROPERTY(QColor focus READ focus CONSTANT)
  Q_PROPERTY(QColor textOnAccent READ textOnAccent CONSTANT)
  Q_PROPERTY(QColor disabled READ disabled CONSTANT)
  Q_PROPERTY(QColor textTertiary READ textTertiary CONSTANT)
  Q_PROPERTY(QColor textHint READ textHint CONSTANT)
  Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
  Q_PROPERTY(QColor text READ text CONSTANT)
  Q_PROPERTY(QColor textHeading READ textHeading CONSTANT)
  Q_PROPERTY(QColor link READ link CONSTANT)
  Q_PROPERTY(QColor danger READ danger CONSTANT)
  Q_PROPERTY(QColor senderName READ senderName CONSTANT)
  Q_PROPERTY(QColor infoSoft READ infoSoft CONSTANT)
  Q_PROPERTY(QColor successSoft READ successSoft CONSTANT)
  Q_PROPERTY(QColor dangerSoft READ dangerSoft CONSTANT)
  Q_PROPERTY(QColor warningSoft READ warningSoft CONSTANT)
  Q_PROPERTY(QColor banner READ banner CONSTANT)
  Q_PROPERTY(QColor info READ info CONSTANT)
  Q_PROPERTY(QColor success READ success CONSTANT)
  Q_PROPERTY(QColor dangerStrong READ dangerStrong CONSTANT)
  Q_PROPERTY(QColor warning READ warning CONSTANT)
  Q_PROPERTY(QColor neutral READ neutral CONSTANT)
  Q_PROPERTY(QColor unreadBadge READ unreadBadge CONSTANT)
  Q_PROPERTY(QColor orange READ orange CONSTANT)
  Q_PROPERTY(QColor alertBadge READ alertBadge CONSTANT)
  Q_PROPERTY(QColor reactionChosen READ reactionChosen CONSTANT)
  Q_PROPERTY(QColor presenceOnline READ presenceOnline CONSTANT)
  Q_PROPERTY(QColor presenceBusy READ presenceBusy CONSTANT)
  Q_PROPERTY(QColor presenceAway READ presenceAway CONSTANT)
  Q_PROPERTY(QColor presenceOffline READ presenceOffline CONSTANT)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor accentPressed READ accentPressed CONSTANT)
  Q_PROPERTY(QColor accentSoft READ accentSoft CONSTANT)
  Q_PROPERTY(QColor surfaceMuted READ surfaceMuted CONSTANT)
  Q_PROPERTY(QColor recording READ recording CONSTANT)
  Q_PROPERTY(QColor successStrong READ successStrong CONSTANT)
  Q_PROPERTY(QColor inverse READ inverse CONSTANT)
  Q_PROPERTY(QColor ownBubble READ ownBubble CONSTANT)
  Q_PROPERTY(QColor ownBubbleText READ ownBubbleText CONSTANT)
  Q_PROPERTY(QColor ownBubbleLink READ ownBubbleLink CONSTANT)
  Q_PROPERTY(QColor peerBubble READ peerBubble CONSTANT)
  Q_PROPERTY(QColor peerBubbleText READ peerBubbleText CONSTANT)
  Q_PROPERTY(QColor peerBubbleLink READ peerBubbleLink CONSTANT)
  Q_PROPERTY(QColor codeBackground READ codeBackground CONSTANT)
  Q_PROPERTY(QColor codeText READ codeText CONSTANT)
  Q_PROPERTY(QColor ticks READ ticks CONSTANT)
  Q_PROPERTY(QColor ticksRead READ ticksRead CONSTANT)
  Q_PROPERTY(QColor failed READ failed CONSTANT)
  Q_PROPERTY(QColor pinned READ pinned CONSTANT)
  Q_PROPERTY(QColor metaText READ metaText CONSTANT)
  Q_PROPERTY(QColor metaTextAlt READ metaTextAlt CONSTANT)
  Q_PROPERTY(QColor quoteBackground READ quoteBackground CONSTANT)
  Q_PROPERTY(QColor quoteBar READ quoteBar CONSTANT)
  Q_PROPERTY(QColor quoteTitle READ quoteTitle CONSTANT)
  Q_PROPERTY(QColor quoteText READ quoteText CONSTANT)
  Q_PROPERTY(QColor positive READ positive CONSTANT)
  Q_PROPERTY(QColor toast READ toast CONSTANT)

public:
  enum class Brightness
  {
    light,
    dark
  };

  /// The colours by their position (1 to 67).
  enum class Field : int
  {
    card = 1,
    backgroundAlt = 2,
    background = 3,
    fill = 4,
    fillAlt = 5,
    hover = 6,
    selection = 7,
    divider = 8,
    separator = 9,
    border = 10,
    borderStrong = 11,
    focus = 12,
    textOnAccent = 13,
    disabled = 14,
    textTertiary = 15,
    textHint = 16,
    textSecondary = 17,
    text = 18,
    textHeading = 19,
    link = 20,
    danger = 21,
    senderName = 22,
    infoSoft = 23,
    successSoft = 24,
    dangerSoft = 25,
    warningSoft = 26,
    banner = 27,
    info = 28,
    success = 29,
    dangerStrong = 30,
    warning = 31,
    neutral = 32,
    unreadBadge = 33,
    orange = 34,
    alertBadge = 35,
    reactionChosen = 36,
    presenceOnline = 37,
    presenceBusy = 38,
    presenceAway = 39,
    presenceOffline = 40,
    accent = 41,
    accentPressed = 42,
    accentSoft = 43,
    surfaceMuted = 44,
    recording = 45,
    successStrong = 46,
    inverse = 47,
    ownBubble = 48,
    ownBubbleText = 49,
    ownBubbleLink = 50,
    peerBubble = 51,
    peerBubbleText = 52,
    peerBubbleLink = 53,
    codeBackground = 54,
    codeText = 55,
    ticks = 56,
    ticksRead = 57,
    failed = 58,
    pinned = 59,
    metaText = 60,
    metaTextAlt = 61,
    quoteBackground = 62,
    quoteBar = 63,
    quoteTitle = 64,
    quoteText = 65,
    positive = 66,
    toast = 67
  };
  static constexpr int kColourCount = 67;

  /// The light set (a default-constructed Tokens is the light set).
  Tokens();

  static const Tokens& light();
  static const Tokens& dark();
  static const Tokens& black();

  Brightness brightness() const { return brightness_; }
  bool isDark() const { return brightness_ == Brightness::dark; }

  QRgb rgba(Field field) const { return colours_[std::size_t(field) - 1]; }
  QColor color(Field field) const { return QColor::fromRgba(rgba(field)); }

  QColor card() const { return color(Field::card); }
  QColor backgroundAlt() const { return color(Field::backgroundAlt); }
  QColor background() const { return color(Field::background); }
  QColor fill() const { return color(Field::fill); }
  QColor fillAlt() const { return color(Field::fillAlt); }
  QColor hover() const { return color(Field::hover); }
  QColor selection() const { return color(Field::selection); }
  QColor divider() const { return color(Field::divider); }
  QColor separator() const { return color(Field::separator); }
  QColor border() const { return color(Field::border); }
  QColor borderStrong() const { return color(Field::borderStrong); }
  QColor focus() const { return color(Field::focus); }
  QColor textOnAccent() const { return color(Field::textOnAccent); }
  QColor disabled() const { return color(Field::disabled); }
  QColor textTertiary() const { return color(Field::textTertiary); }
  QColor textHint() const { return color(Field::textHint); }
  QColor textSecondary() const { return color(Field::textSecondary); }
  QColor text() const { return color(Field::text); }
  QColor textHeading() const { return color(Field::textHeading); }
  QColor link() const { return color(Field::link); }
  QColor danger() const { return color(Field::danger); }
  QColor senderName() const { return color(Field::senderName); }
  QColor infoSoft() const { return color(Field::infoSoft); }
  QColor successSoft() const { return color(Field::successSoft); }
  QColor dangerSoft() const { return color(Field::dangerSoft); }
  QColor warningSoft() const { return color(Field::warningSoft); }
  QColor banner() const { return color(Field::banner); }
  QColor info() const { return color(Field::info); }
  QColor success() const { return color(Field::success); }
  QColor dangerStrong() const { return color(Field::dangerStrong); }
  QColor warning() const { return color(Field::warning); }
  QColor neutral() const { return color(Field::neutral); }
  QColor unreadBadge() const { return color(Field::unreadBadge); }
  QColor orange() const { return color(Field::orange); }
  QColor alertBadge() const { return color(Field::alertBadge); }
  QColor reactionChosen() const { return color(Field::reactionChosen); }
  QColor presenceOnline() const { return color(Field::presenceOnline); }
  QColor presenceBusy() const { return color(Field::presenceBusy); }
  QColor presenceAway() const { return color(Field::presenceAway); }
  QColor presenceOffline() const { return color(Field::presenceOffline); }
  QColor accent() const { return color(Field::accent); }
  QColor accentPressed() const { return color(Field::accentPressed); }
  QColor accentSoft() const { return color(Field::accentSoft); }
  QColor surfaceMuted() const { return color(Field::surfaceMuted); }
  QColor recording() const { return color(Field::recording); }
  QColor successStrong() const { return color(Field::successStrong); }
  QColor inverse() const { return color(Field::inverse); }
  QColor ownBubble() const { return color(Field::ownBubble); }
  QColor ownBubbleText() const { return color(Field::ownBubbleText); }
  QColor ownBubbleLink() const { return color(Field::ownBubbleLink); }
  QColor peerBubble() const { return color(Field::peerBubble); }
  QColor peerBubbleText() const { return color(Field::peerBubbleText); }
  QColor peerBubbleLink() const { return color(Field::peerBubbleLink); }
  QColor codeBackground() const { return color(Field::codeBackground); }
  QColor codeText() const { return color(Field::codeText); }
  QColor ticks() const { return color(Field::ticks); }
  QColor ticksRead() const { return color(Field::ticksRead); }
  QColor failed() const { return color(Field::failed); }
  QColor pinned() const { return color(Field::pinned); }
  QColor metaText() const { return color(Field::metaText); }
  QColor metaTextAlt() const { return color(Field::metaTextAlt); }
  QColor quoteBackground() const { return color(Field::quoteBackground); }
  QColor quoteBar() const { return color(Field::quoteBar); }
  QColor quoteTitle() const { return color(Field::quoteTitle); }
  QColor quoteText() const { return color(Field::quoteText); }
  QColor positive() const { return color(Field::positive); }
  QColor toast() const { return color(Field::toast); }

  /// A copy of this set for `accent`; with `onAccent` the set for content drawn on an
  /// accent-coloured surface (white accent and texts).
  Tokens derive(QRgb accent, bool onAccent = false) const;
  /// derive() of this set with its own accent and `onAccent` set.
  Tokens onAccent() const { return derive(rgba(Field::accent), true); }

  /// Dark brightness on a background of exactly 0xFF000000.
  bool isBlack() const;
  /// 0xFF16181B in the black set, else `color` (callers pass `card`).
  Q_INVOKABLE QColor popup(const QColor& color) const;
  /// White at 14 % in the black set, else `color` (callers pass `separator`).
  Q_INVOKABLE QColor popupEdge(const QColor& color) const;
  /// No border unless black; in the black set 1 pixel in popupEdge(separator).
  Q_INVOKABLE quorel::BorderSide popupSide() const;
  /// 0x665B7083 in the black set, else `color`.
  Q_INVOKABLE QColor modalBarrier(const QColor& color) const;

  /// The chip behind a mention of the reader in message text, drawn at 35 % over the bubble:
  /// `warningSoft` in light sets; in dark ones the notice colour `banner` (the soft warning
  /// tint would turn the chip a grey that nothing reads on).
  Q_INVOKABLE QColor mentionChip() const;
  /// The mention's letters on that chip, readable over every bubble (4.5:1): the strong
  /// danger red in light sets, white in dark ones.
  Q_INVOKABLE QColor mentionInk() const;

  bool operator==(const Tokens& other) const = default;

private:
  Tokens(Brightness brightness, const std::array<QRgb, kColourCount>& colours);

  Brightness brightness_;
  std::array<QRgb, kColourCount> colours_;
};

} // namespace quorel
