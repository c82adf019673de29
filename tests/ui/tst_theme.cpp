// Tokens, the theme built from them, text styles, and the kit's QML singletons.
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "shell/qml/app_main.h"
#include "ui/qml/bidi_arrow_keys.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme.h"
#include "ui/qml/theme_object.h"
#include "ui/qml/tokens.h"

#include <QFontInfo>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "screenshot.h"

using namespace quorel;
using namespace Qt::StringLiterals;
using F = Tokens::Field;

// Checks colours from the raw token sets up to the pixels of a page. A theme choice and an accent
// give a pair of sets, one of them is in force, and the theme's colours are built from that one;
// the slots follow this path, first by plain calls and then through preferences in a Scope. Text
// sizes, weights and font families are checked apart from colours, and arrow keys are tried on
// real text fields. The last slot draws one page in several variants. Registering Tokens as a
// metatype lets a data table carry a whole set.
Q_DECLARE_METATYPE(quorel::Tokens)

namespace {

// Pads to eight digits so that a zero alpha stays visible: 0x00FF0000 keeps its leading zeros.
// toUpper() also turns the prefix into 0X, so it is put back afterwards; hex digits contain no X,
// so nothing else is replaced.
QString hex(QRgb value)
{
  return u"0x%1"_s.arg(value, 8, 16, QLatin1Char('0')).toUpper().replace(u"0X"_s, u"0x"_s);
}

} // namespace

class TestTheme : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // Test mode is switched on first, so that standard paths looked up during initApplication()
  // already lead to the test locations and not to the user's own files.
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  // The field travels as an int and is cast back in the test. Black is not a fully separate
  // palette: the link and heading rows expect the same value as dark, while card, background and
  // accent have their own.
  void builtInSets_data()
  {
    QTest::addColumn<int>("field");
    QTest::addColumn<QRgb>("light");
    QTest::addColumn<QRgb>("dark");
    QTest::addColumn<QRgb>("black");
    // Spot checks across the record, including the names other screens read.
    QTest::newRow("card") << int(F::card) << 0xFFFFFFFFu << 0xFF262931u << 0xFF0D0D0Du;
    QTest::newRow("backgroundAlt")
        << int(F::backgroundAlt) << 0xFFF5F7FAu << 0xFF1C222Cu << 0xFF16181Au;
    QTest::newRow("background") << int(F::background) << 0xFFFFFFFFu << 0xFF1F2329u << 0xFF000000u;
    QTest::newRow("textHeading") << int(F::textHeading) << 0xFF1C222Cu << 0xFFF1F3F6u
                                 << 0xFFF1F3F6u;
    QTest::newRow("link") << int(F::link) << 0xFF095AD2u << 0xFF6B9CE6u << 0xFF6B9CE6u;
    QTest::newRow("warningSoft") << int(F::warningSoft) << 0xFFFCEAB0u << 0xFFFCEEC0u
                                 << 0xFFFCEEC0u;
    QTest::newRow("reactionChosen")
        << int(F::reactionChosen) << 0xC11C73F6u << 0xC12263C4u << 0xC12263C4u;
    QTest::newRow("accent") << int(F::accent) << 0xFF156FF5u << 0xFF095AD2u << 0xFF2E74DCu;
    QTest::newRow("accentSoft") << int(F::accentSoft) << 0xFFD2EBFDu << 0xFF173869u << 0xFF173869u;
    QTest::newRow("peerBubbleLink")
        << int(F::peerBubbleLink) << 0xFF156FF5u << 0xFF6B9CE6u << 0xFF5CC7F8u;
    QTest::newRow("codeText") << int(F::codeText) << 0xFF1C222Cu << 0xFFE2E7ECu << 0xFFE2E7ECu;
    QTest::newRow("toast") << int(F::toast) << 0xFF1C222Cu << 0xFF3C3F44u << 0xFF1C222Cu;
  }
  void builtInSets()
  {
    QFETCH(int, field);
    QFETCH(QRgb, light);
    QFETCH(QRgb, dark);
    QFETCH(QRgb, black);
    // Comparing hex text rather than numbers makes a failure show the colour itself.
    QCOMPARE(hex(Tokens::light().rgba(F(field))), hex(light));
    QCOMPARE(hex(Tokens::dark().rgba(F(field))), hex(dark));
    QCOMPARE(hex(Tokens::black().rgba(F(field))), hex(black));
  }

  void blackHelpers()
  {
    // In the light and dark sets these helpers change nothing: a popup keeps the colour it is
    // given, its side has no width and the barrier colour passes through. Callers can therefore
    // use them without asking which set is in force.
    for (const Tokens* set : {&Tokens::light(), &Tokens::dark()}) {
      QVERIFY(!set->isBlack());
      QCOMPARE(set->popup(set->card()), set->card());
      QCOMPARE(set->popupSide().width, 0.0);
      QCOMPARE(set->modalBarrier(Qt::red), QColor(Qt::red));
    }
    const Tokens& black = Tokens::black();
    QVERIFY(black.isBlack());
    // Being black must survive an accent, or a user with a custom accent would lose the raised
    // popups and their outline.
    QVERIFY(black.derive(0xFFFF0000).isBlack());
    // The black card, 0D0D0D, is replaced by a lighter colour, and the outline checked next gives
    // the popup an edge against a black background.
    QCOMPARE(hex(black.popup(black.card()).rgba()), hex(0xFF16181B));
    QCOMPARE(black.popupSide().width, 1.0);
    QCOMPARE(hex(black.popupSide().color.rgba()), hex(0x24FFFFFF));
    // The colour passed in is ignored here: red goes in, and the set's own barrier at alpha 0x66,
    // which is 0.4, comes out.
    QCOMPARE(hex(black.modalBarrier(Qt::red).rgba()), hex(0x665B7083));
  }

  // Pure red makes the arithmetic easy to follow, as one channel is 255 and the others are 0. The
  // last rows cover what must not change and the unusual inputs.
  void derive_data()
  {
    QTest::addColumn<Tokens>("base");
    QTest::addColumn<QRgb>("accent");
    QTest::addColumn<int>("field");
    QTest::addColumn<QRgb>("expected");
    const QRgb red = 0xFFFF0000;
    // Pressed is the accent with its channels scaled by 0.82: 255 * 0.82 is 209.1, so 209, or D1.
    QTest::newRow("light pressed")
        << Tokens::light() << red << int(F::accentPressed) << 0xFFD10000u;
    // The accent itself at alpha 0x66, or 0.4. The u suffix is needed: without it this literal
    // fits an int, and the row's type would no longer match the QRgb column.
    QTest::newRow("light soft") << Tokens::light() << red << int(F::accentSoft) << 0x66FF0000u;
    // The light bubble is a pale, opaque mix: 0.26 of red over white leaves 255 * 0.74 = 188.7 in
    // the other channels, so 189, or BD.
    QTest::newRow("light own bubble") << Tokens::light() << red << int(F::ownBubble) << 0xFFFFBDBDu;
    // The link on that pale bubble is darkened to stay readable: 255 * 0.75 is 191.25, so 191, or
    // BF. The link in the peer's bubble, next row, is the plain accent.
    QTest::newRow("light own link")
        << Tokens::light() << red << int(F::ownBubbleLink) << 0xFFBF0000u;
    QTest::newRow("light peer link")
        << Tokens::light() << red << int(F::peerBubbleLink) << 0xFFFF0000u;
    QTest::newRow("light badge") << Tokens::light() << red << int(F::unreadBadge) << 0xFFFF0000u;
    QTest::newRow("light accent") << Tokens::light() << red << int(F::accent) << 0xFFFF0000u;
    QTest::newRow("dark own bubble") << Tokens::dark() << red << int(F::ownBubble) << 0xFF79080Bu;
    // On dark the links go towards white instead: 0.45 of the way gives 255 * 0.45 = 114.75, so
    // 115, or 73. The peer link goes 0.30 of the way, which gives 4D.
    QTest::newRow("dark own link") << Tokens::dark() << red << int(F::ownBubbleLink) << 0xFFFF7373u;
    QTest::newRow("dark peer link")
        << Tokens::dark() << red << int(F::peerBubbleLink) << 0xFFFF4D4Du;
    QTest::newRow("black own bubble") << Tokens::black() << red << int(F::ownBubble) << 0xFF79080Bu;
    // Passing the light set's own accent is no shortcut back to the built-in set; the shades are
    // computed again. 15, 6F and F5 times 0.82 give 11, 5B and C9.
    QTest::newRow("own accent recomputed")
        << Tokens::light() << 0xFF156FF5u << int(F::accentPressed) << 0xFF115BC9u;
    // Focus stays at its built-in value even though it equals the light set's original accent.
    // Link stays as well.
    QTest::newRow("focus kept") << Tokens::light() << red << int(F::focus) << 0xFF156FF5u;
    QTest::newRow("link kept") << Tokens::light() << red << int(F::link) << 0xFF095AD2u;
    // An accent with zero alpha is still a colour to derive from and is taken as it is. This
    // differs from the plain 0 given to themeSetsFor(), which leaves the built-in sets unchanged.
    QTest::newRow("alpha zero still derived")
        << Tokens::light() << 0x00FF0000u << int(F::accent) << 0x00FF0000u;
  }
  void derive()
  {
    QFETCH(Tokens, base);
    QFETCH(QRgb, accent);
    QFETCH(int, field);
    QFETCH(QRgb, expected);
    QCOMPARE(hex(base.derive(accent).rgba(F(field))), hex(expected));
  }

  // onAccent() gives the set used for content drawn on an accent fill: the accent and the texts
  // turn white, and the separator and badge become translucent white, at about 0.25 and 0.30.
  void onAccent()
  {
    for (const Tokens* set : {&Tokens::light(), &Tokens::dark(), &Tokens::black()}) {
      const Tokens on = set->onAccent();
      QCOMPARE(hex(on.rgba(F::accent)), hex(0xFFFFFFFF));
      QCOMPARE(hex(on.rgba(F::text)), hex(0xFFFFFFFF));
      QCOMPARE(hex(on.rgba(F::textHeading)), hex(0xFFFFFFFF));
      QCOMPARE(hex(on.rgba(F::separator)), hex(0x40FFFFFF));
      QCOMPARE(hex(on.rgba(F::unreadBadge)), hex(0x4DFFFFFF));
      // Fields outside that group keep the value of the set they came from.
      QCOMPARE(on.rgba(F::positive), set->rgba(F::positive));
    }
  }

  // The system's state counts only for the system choice. A fixed choice is tried against the
  // opposite state, light with a dark system and dark with a light one, so a choice that leaked
  // through to the system would show.
  void setChoice_data()
  {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<QString>("expected");
    const int system = int(ThemeChoice::system), light = int(ThemeChoice::light),
              dark = int(ThemeChoice::dark), black = int(ThemeChoice::black);
    QTest::newRow("system light") << system << false << u"light"_s;
    QTest::newRow("system dark shows black") << system << true << u"black"_s;
    QTest::newRow("light ignores system") << light << true << u"light"_s;
    QTest::newRow("dark") << dark << false << u"dark"_s;
    QTest::newRow("black") << black << false << u"black"_s;
  }
  void setChoice()
  {
    QFETCH(int, choice);
    QFETCH(bool, systemDark);
    QFETCH(QString, expected);
    const ThemeSets sets = themeSetsFor(ThemeChoice(choice), 0);
    const Tokens& set = sets.inForce(systemDark);
    // The set is identified by comparing it whole with the built-in ones. An accent of 0 must
    // therefore leave it exactly equal, as a derived set would come out as "other".
    const QString name = set == Tokens::light()   ? u"light"_s
                         : set == Tokens::dark()  ? u"dark"_s
                         : set == Tokens::black() ? u"black"_s
                                                  : u"other"_s;
    QCOMPARE(name, expected);
  }

  void accentDerivesBothSets()
  {
    // Both members are derived even though the choice is fixed to dark, so the accent holds
    // whichever of them is asked for. The background checked below shows that the rest of the dark
    // set is left alone.
    const ThemeSets sets = themeSetsFor(ThemeChoice::dark, 0xFF00AA00);
    QCOMPARE(hex(sets.light.rgba(F::accent)), hex(0xFF00AA00));
    QCOMPARE(hex(sets.dark.rgba(F::accent)), hex(0xFF00AA00));
    QCOMPARE(hex(sets.dark.rgba(F::background)), hex(0xFF1F2329));
    // The theme follows: primary, buttons, switches and checkboxes read the derived accent.
    const AppTheme theme = buildTheme(sets.dark);
    QCOMPARE(theme.primary, QColor::fromRgba(0xFF00AA00));
    QCOMPARE(theme.buttonBackground, QColor::fromRgba(0xFF00AA00));
    // The disabled button is the same accent at alpha 0x66, not a separate grey.
    QCOMPARE(hex(theme.buttonDisabledBackground.rgba()), hex(0x6600AA00));
    QCOMPARE(theme.switchThumbOn, QColor::fromRgba(0xFF00AA00));
    QCOMPARE(theme.checkboxFill, QColor::fromRgba(0xFF00AA00));
    QCOMPARE(theme.radioFill, QColor::fromRgba(0xFF00AA00));
  }

  void wideLayout()
  {
    // The limit itself counts as wide. A comparison with NaN is false, so NaN must end up narrow:
    // width >= 750 does that, while a negated width < 750 would call it wide.
    QVERIFY(isWide(750));
    QVERIFY(!isWide(749.5));
    QVERIFY(!isWide(qQNaN()));
    QVERIFY(isWide(qInf()));
  }

  void themeOfBlackAndDark()
  {
    const AppTheme dark = buildTheme(Tokens::dark());
    // An invalid colour here means that the dark theme sets no barrier of its own. The black theme
    // below does set one.
    QVERIFY(!dark.dialogBarrier.isValid());
    QCOMPARE(dark.dialogSide.width, 0.0);
    QCOMPARE(dark.dialogBackground, Tokens::dark().card());
    const AppTheme black = buildTheme(Tokens::black());
    // Dialog, sheet and menu share the raised popup colour that blackHelpers() expects, so in the
    // black theme none of them uses the plain card.
    QCOMPARE(hex(black.dialogBackground.rgba()), hex(0xFF16181B));
    QCOMPARE(hex(black.sheetBackground.rgba()), hex(0xFF16181B));
    QCOMPARE(hex(black.menuBackground.rgba()), hex(0xFF16181B));
    QCOMPARE(black.dialogSide.width, 1.0);
    QCOMPARE(hex(black.dialogBarrier.rgba()), hex(0x665B7083));
    QCOMPARE(black.appBarBackground, Tokens::black().fill());
    QCOMPARE(black.dividerThickness, 0.5);
    QCOMPARE(black.appBarHeight, 64);
    QCOMPARE(black.inputFocusedBorder.width, 1.5);
    QCOMPARE(black.inputFocusedBorder.color, Tokens::black().focus());
  }

  // Sizes are scaled by 0.97: 14 gives 13.58 and 16 gives 15.52. The axis values fit 370 + 0.8 *
  // (weight - 400), held between 300 and 660: 500 gives 450, 300 would give 290 and becomes 300,
  // and 800 would give 690 and becomes 660.
  void textStyles_data()
  {
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<qreal>("pixels");
    QTest::addColumn<int>("axis");
    QTest::newRow("14") << 14.0 << 400 << 13.58 << 370;
    QTest::newRow("16 w600") << 16.0 << 600 << 15.52 << 530;
    QTest::newRow("w100") << 14.0 << 100 << 13.58 << 300;
    QTest::newRow("w200") << 14.0 << 200 << 13.58 << 300;
    QTest::newRow("w300") << 14.0 << 300 << 13.58 << 300;
    QTest::newRow("w500") << 14.0 << 500 << 13.58 << 450;
    QTest::newRow("w700") << 14.0 << 700 << 13.58 << 610;
    QTest::newRow("w800") << 14.0 << 800 << 13.58 << 660;
    QTest::newRow("w900") << 14.0 << 900 << 13.58 << 660;
  }
  void textStyles()
  {
    QFETCH(qreal, size);
    QFETCH(int, weight);
    QFETCH(qreal, pixels);
    QFETCH(int, axis);
    QCOMPARE(wghtAxisFor(weight), axis);
    QVERIFY(qFuzzyCompare(tsPixelSize(size), pixels));
    const TextStyle style = ts(size, weight);
    // A bundled instance carries the weight in its axis; any other font takes it as its weight.
    QCOMPARE(style.font.weight(), loadBundledFonts() ? QFont::Normal : QFont::Weight(weight));
    QCOMPARE(style.font.family(), vazirmatnFamily(axis));
    // Colour and height stay unset when they are not asked for, so a caller can tell "not given"
    // from a value.
    QVERIFY(!style.color && !style.height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The font's size is read in points, so it is turned back into pixels with the screen's
    // resolution. At 96 dots per inch, 13.58 pixels are 10.185 points, and 10.185 * 96 / 72 is
    // 13.58 again.
    QVERIFY(qAbs(style.font.pointSizeF() * screen->logicalDotsPerInchY() / 72.0 - pixels) < 0.001);
  }

  void bundledFontsAreTheRequestedInstances()
  {
    if (!loadBundledFonts())
      QSKIP("fonts were not bundled in this build");
    // These six are the distinct axis values that the rows of textStyles_data() produce. A change
    // to the weight mapping needs a matching instance and an entry here.
    for (int axis : {300, 370, 450, 530, 610, 660}) {
      const QString family = vazirmatnFamily(axis);
      QCOMPARE(family, u"Vazirmatn Q%1"_s.arg(axis));
      // QFontInfo reports the font really used. If the family were missing, Qt would quietly
      // substitute another one and its name would differ.
      QVERIFY2(QFontInfo(QFont(family)).family() == family, qPrintable(family));
    }
    QCOMPARE(monoFamily(), u"JetBrains Mono"_s);
  }

  // Emoji come from the emoji font only for what the text font lacks: a family that is not
  // installed never turns into the emoji font, digits and blanks included.
  void textFontIsNeverTheEmojiFont()
  {
    // The result is not checked because the rule has to hold with and without the bundled fonts.
    // The bare family name at the end of the list covers a font that may not be installed.
    loadBundledFonts();
    for (const QFont& font :
         {tsFont(15, 400), tsFont(15, 700), plainFont(14, 500), QFont(u"Vazirmatn"_s)}) {
      const QString drawn = QFontInfo(font).family();
      QVERIFY2(!drawn.contains(u"Emoji"_s), qPrintable(font.family() + u" -> "_s + drawn));
    }
  }

  void themeFollowsPreferences()
  {
    QTemporaryDir dir;
    Scope scope;
    // The override is in place before anything is read from the scope, so the preferences come
    // from a fresh file in the temporary directory. That directory is declared before the scope
    // and so outlives it.
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    ThemeObject& theme = scope.read(themeProvider);
    QCOMPARE(theme.tokens(), Tokens::light()); // no portal on the test bus: light
    // The spy starts after the first read, so building the theme is not counted.
    QSignalSpy changed(&theme, &ThemeObject::changed);
    // Two fields change in one patch and must give a single signal; a signal per field would make
    // the count below 2.
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.theme = ThemeChoice::black;
      p.accent = 0xFFFF0000;
      return p;
    });
    QCOMPARE(changed.count(), 1);
    QVERIFY(theme.isBlack());
    QCOMPARE(hex(theme.tokens().rgba(F::accent)), hex(0xFFFF0000));
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.language = u"en"_s;
      return p;
    });
    QCOMPARE(changed.count(), 1); // the language leaves the theme alone
  }

  // Arrow keys in a right-to-left field move visually: Left towards the end of the text.
  void bidiArrowKeys_data()
  {
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // Control moves by word and Meta by line; with neither, the move is by one character. The last
    // three columns are the caret and the two ends of the selection, which are equal when nothing
    // is selected.
    const int left = Qt::Key_Left, right = Qt::Key_Right, shift = Qt::ShiftModifier,
              word = Qt::ControlModifier, line = Qt::MetaModifier;
    // The field holds "سلام دنیا خوب" with the caret at 6 (inside the second word).
    QTest::newRow("left, char") << true << left << 0 << 7 << 7 << 7;
    QTest::newRow("right, char") << true << right << 0 << 5 << 5 << 5;
    // The anchor stays at 6 while the caret goes to 7, so the selection is 6 to 7.
    QTest::newRow("shift left") << true << left << shift << 7 << 6 << 7;
    // The words cover 0 to 4, 5 to 9 and 10 to 13. A word move to the left stops at 9, the end of
    // the current word, and not at 10, where the next one begins.
    QTest::newRow("word left") << true << left << word << 9 << 9 << 9;
    QTest::newRow("word right") << true << right << word << 5 << 5 << 5;
    // The caret goes back to 5, past the anchor at 6. The start of the selection is the smaller of
    // the two, so here it is the caret.
    QTest::newRow("shift word right") << true << right << (word | shift) << 5 << 5 << 6;
    QTest::newRow("line left") << true << left << line << 13 << 13 << 13;
    QTest::newRow("line right") << true << right << line << 0 << 0 << 0;
    QTest::newRow("shift line left") << true << left << (line | shift) << 13 << 6 << 13;
    // Outside right-to-left fields the keys keep their standard meaning (Qt's own handling,
    // which follows the text: Left in Persian text still moves towards its end).
    QTest::newRow("ltr field, left") << false << left << 0 << 7 << 7 << 7;
    QTest::newRow("ltr field, word right") << false << right << word << 5 << 5 << 5;
  }
  void bidiArrowKeys()
  {
    QFETCH(bool, rtl);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, cursor);
    QFETCH(int, start);
    QFETCH(int, end);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The text is written as escapes, which the C++ compiler turns into characters before QML
    // reads the string.
    component.setData("import QtQuick\nTextInput { width: 300; height: 30; focus: true; "
                      "text: \"\u0633\u0644\u0627\u0645 \u062f\u0646\u06cc\u0627 "
                      "\u062e\u0648\u0628\" }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* field = qobject_cast<QQuickItem*>(object.get());
    QQuickWindow window;
    window.resize(300, 30);
    // This sets the visual parent only. The item still belongs to the unique_ptr, which is why it
    // is taken out of the window again at the end.
    field->setParentItem(window.contentItem());
    // The callback tells the handler whether to treat the field as right-to-left; here the row
    // decides, whatever the text is.
    new BidiArrowKeys(&window, [rtl] { return rtl; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->forceActiveFocus();
    // Keys go to the item with active focus, which may arrive only once the window has been
    // activated. Without this wait the key could be lost and the caret would stay at 6.
    QTRY_VERIFY(field->hasActiveFocus());
    // Setting the position also clears any selection, so the anchor starts at 6 too.
    field->setProperty("cursorPosition", 6);
    QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field->property("cursorPosition").toInt(), cursor);
    QCOMPARE(field->property("selectionStart").toInt(), start);
    QCOMPARE(field->property("selectionEnd").toInt(), end);
    // The window is destroyed before the object, so the item is detached first and does not stay
    // in the scene of a window that is going away.
    field->setParentItem(nullptr);
  }

  void wordMovesStopAtTheAnchor()
  {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nTextEdit { width: 300; height: 30; text: \"aaa bbb\" }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* field = qobject_cast<QQuickItem*>(object.get());
    QVERIFY(field);
    // Selection 4..5 with the caret at 5; a word step back would pass the anchor at 4.
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 4), Q_ARG(int, 5));
    // The step is called directly, so this field needs no window, focus or key event. The first
    // flag is the direction, here backward, and the second says whether to extend the selection.
    // From 5 the caret goes to 4, which is both the start of "bbb" and the anchor.
    BidiArrowKeys::move(field, BidiArrowKeys::Unit::word, false, true);
    QCOMPARE(field->property("cursorPosition").toInt(), 4);
    // Not extending, the same step collapses onto the word's start.
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 4), Q_ARG(int, 6));
    // From 6 the caret again goes to 4, but now the anchor moves with it and the selection is
    // empty.
    BidiArrowKeys::move(field, BidiArrowKeys::Unit::word, false, false);
    QCOMPARE(field->property("cursorPosition").toInt(), 4);
    QCOMPARE(field->property("selectionStart").toInt(), field->property("selectionEnd").toInt());
  }

  // The sample page in the three sets and both languages, side by side in one picture.
  void samplePage()
  {
    const QString source = QFINDTESTDATA("KitSample.qml");
    QVERIFY(!source.isEmpty());
    struct Variant
    {
      ThemeChoice theme;
      QString language;
    };
    // The order fixes the layout of the sheet: the three themes of one language first, then the
    // same three of the other.
    const QList<Variant> variants = {
        {ThemeChoice::light, u"fa"_s}, {ThemeChoice::dark, u"fa"_s}, {ThemeChoice::black, u"fa"_s},
        {ThemeChoice::light, u"en"_s}, {ThemeChoice::dark, u"en"_s}, {ThemeChoice::black, u"en"_s},
    };
    QList<QImage> shots;
    for (const Variant& variant : variants) {
      // Each variant gets new preferences, a new scope and a new engine, so no state of one
      // picture can reach the next. The declaration order matters as well: the page goes before
      // its engine, and the engine before the scope attached to it.
      QTemporaryDir dir;
      Scope scope;
      scope.override(sharedPrefsProvider,
                     std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
      // The preferences are set before the page is created, so its first frame already has the
      // right theme and language.
      scope.read(preferencesProvider).patch([&](Preferences p) {
        p.theme = variant.theme;
        p.language = variant.language;
        return p;
      });
      QQmlEngine engine;
      // The scope has to be attached before the component is created, because the page's bindings
      // are evaluated during creation.
      attachScope(&engine, &scope);
      engine.addImportPath(u"qrc:/"_s);
      QQmlComponent component(&engine, QUrl::fromLocalFile(source));
      std::unique_ptr<QObject> object(component.create());
      QVERIFY2(object, qPrintable(component.errorString()));
      auto* item = qobject_cast<QQuickItem*>(object.get());
      QQuickWindow window;
      // The window takes the page's own size, so the picture holds the whole page and nothing
      // around it.
      window.resize(int(item->width()), int(item->height()));
      item->setParentItem(window.contentItem());
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      const QImage shot = window.grabWindow();
      QVERIFY(!shot.isNull());
      // The page draws on the set's own background.
      const QColor corner = shot.pixelColor(2, 2);
      // The expected set is worked out apart from the page. The themes are all fixed choices, so
      // passing false for the system's state makes no difference.
      const ThemeSets sets = themeSetsFor(variant.theme, 0);
      QCOMPARE(corner.rgb(), sets.inForce(false).background().rgb());
      shots << shot;
      item->setParentItem(nullptr);
    }
    // The cell size comes from the first picture, which relies on the pages having the same size
    // in every variant.
    const int w = shots.first().width(), h = shots.first().height();
    QImage sheet(w * 3, h * 2, QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    // The column is the remainder by 3 and the row is the quotient: picture 4, dark in the second
    // language, lands in column 1 of row 1.
    for (int i = 0; i < shots.size(); ++i)
      painter.drawImage((i % 3) * w, (i / 3) * h, shots[i]);
    painter.end();
    keepScreenshot(sheet, u"kit-sample"_s);
  }
};

// QTEST_MAIN creates the application object before it runs the slots, so initTestCase() can rely
// on it being there. The moc output follows because the class is declared in this .cpp file.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
