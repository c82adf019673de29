// The rules of a message row's pieces: the reply preview's text, the delivery mark, the
// leftward drag that answers a message, the double click that reacts to it, and the taps and
// long presses over the row.

#include "features/chat/bubble_parts.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel::chat;

// Qt Test keeps table cells as meta-type values, so a type of our own has to be known to the
// meta-type system before addColumn and QFETCH can carry it. The macro belongs outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(quorel::chat::DeliveryMark)
Q_DECLARE_METATYPE(quorel::chat::SwipeTracker::Step)

namespace {

// quotePreview() takes the sentence for a deleted parent as an argument, so the test passes this
// text in and expects the same text back. The tests that fetch a bool called `deleted` hide this
// constant inside their own bodies.
const QString deleted = u"This message was deleted"_s;

} // namespace

// Qt Test finds the private slots by name and runs each one once per row of the slot with the same
// name plus `_data`. Renaming one of such a pair without the other leaves the test without its
// table, and QFETCH then fails. The slots share no members: each builds its own objects, so rows
// don't influence one another.
class TestBubbleParts : public QObject
{
  Q_OBJECT

private slots:
  void quotePreview_data()
  {
    QTest::addColumn<QVariantMap>("parent");
    QTest::addColumn<QString>("text");
    // An empty map stands for a parent that isn't loaded and gives an ellipsis. A loaded parent
    // with nothing to show gives an empty text instead, as the last row checks.
    QTest::newRow("not loaded") << QVariantMap() << u"…"_s;
    // The body is filled on purpose: the deleted flag has to win over it, or the preview would
    // still show the text of a deleted message.
    QTest::newRow("deleted") << QVariantMap{{u"deleted"_s, true}, {u"body"_s, u"secret"_s}}
                             << deleted;
    // Three changes at once: the asterisks go, the link keeps its label and loses its address, and
    // the line break becomes a space, so the preview stays on one line.
    QTest::newRow("markup made plain")
        << QVariantMap{{u"body"_s, u"**bold** and [site](https://a.example)\nnext"_s}}
        << u"bold and site next"_s;
    // Attachments arrive as JSON text, not as a list. Only the first file's name is used, so b.png
    // doesn't show up in the result.
    QTest::newRow("file without caption")
        << QVariantMap{{u"body"_s, u""_s},
                       {u"attachments"_s, uR"([{"name":"Report.pdf"},{"name":"b.png"}])"_s}}
        << u"📎 Report.pdf"_s;
    QTest::newRow("body wins over files")
        << QVariantMap{{u"body"_s, u"see"_s}, {u"attachments"_s, uR"([{"name":"a.pdf"}])"_s}}
        << u"see"_s;
    // Valid JSON of the wrong shape (an object) and, in the next row, JSON that doesn't parse both
    // have to end in an empty text. QCOMPARE treats a null and an empty QString as equal, so these
    // rows don't tell the two apart.
    QTest::newRow("files not a list")
        << QVariantMap{{u"attachments"_s, u"{\"name\":1}"_s}} << QString();
    QTest::newRow("broken files") << QVariantMap{{u"attachments"_s, u"[{"_s}} << QString();
    QTest::newRow("nothing") << QVariantMap{{u"body"_s, u""_s}} << QString();
  }
  void quotePreview()
  {
    QFETCH(QVariantMap, parent);
    QFETCH(QString, text);
    // The qualified name is needed: inside the class a plain quotePreview finds this slot, which
    // takes no arguments, and hides the free function. The same goes for the other slots named
    // after the function they test.
    QCOMPARE(quorel::chat::quotePreview(parent, deleted), text);
  }

  void commentsShown_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("comments");
    QTest::addColumn<bool>("shown");
    // The `ll` suffix matters: Qt Test checks a cell's type against its column, and a plain 5 is
    // an int, which a qint64 column rejects when the row is built.
    QTest::newRow("on, none yet") << u"channel"_s << u"text"_s << false << 5ll << true << 0ll
                                  << true;
    // Turning comments off doesn't hide those already written: with a count of 3 the entry stays,
    // with 0 in the next row it goes.
    QTest::newRow("off, three") << u"channel"_s << u"text"_s << false << 5ll << false << 3ll
                                << true;
    QTest::newRow("off, none") << u"channel"_s << u"text"_s << false << 5ll << false << 0ll
                               << false;
    // This row and the next two each change one thing (group, poll, deleted) while comments are on
    // and number 3, so that one thing alone must hide the entry.
    QTest::newRow("group") << u"group"_s << u"text"_s << false << 5ll << true << 3ll << false;
    QTest::newRow("poll") << u"channel"_s << u"poll"_s << false << 5ll << true << 3ll << false;
    QTest::newRow("deleted") << u"channel"_s << u"text"_s << true << 5ll << true << 3ll << false;
    // A negative seq marks the local row. Comments are enabled here, so the sign of seq is what
    // hides the entry.
    QTest::newRow("local") << u"channel"_s << u"text"_s << false << -2ll << true << 0ll << false;
  }
  void commentsShown()
  {
    QFETCH(QString, type);
    QFETCH(QString, kind);
    QFETCH(bool, deleted);
    QFETCH(qint64, seq);
    QFETCH(bool, enabled);
    QFETCH(qint64, comments);
    QFETCH(bool, shown);
    QCOMPARE(quorel::chat::commentsShown(type, kind, deleted, seq, enabled, comments), shown);
  }

  void mayHaveKeyboard_data()
  {
    QTest::addColumn<QString>("meta");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("keyboard");
    // The keyboard's list is empty and the answer is still true: the function says that a keyboard
    // is possible, not that there are buttons to draw.
    QTest::newRow("keyboard") << u"{\"reply_markup\":{\"inline_keyboard\":[]}}"_s << false << true;
    QTest::newRow("invoice") << u"{\"invoice\":{}}"_s << false << true;
    // The word stands inside a value, not as a key, so finding "invoice" somewhere in the text is
    // not enough.
    QTest::newRow("invoice as a word") << u"{\"note\":\"an invoice\"}"_s << false << false;
    QTest::newRow("deleted") << u"{\"inline_keyboard\":[]}"_s << true << false;
    QTest::newRow("empty") << QString() << false << false;
  }
  void mayHaveKeyboard()
  {
    QFETCH(QString, meta);
    QFETCH(bool, deleted);
    QFETCH(bool, keyboard);
    QCOMPARE(quorel::chat::mayHaveKeyboard(meta, deleted), keyboard);
  }

  void deliveryMark_data()
  {
    QTest::addColumn<bool>("mine");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("read");
    QTest::addColumn<DeliveryMark>("mark");
    // `read` is true here and the result is still none: whose message it is gets decided before
    // anything else.
    QTest::newRow("others'") << false << 0 << false << true << DeliveryMark::none;
    QTest::newRow("sent") << true << 0 << false << false << DeliveryMark::sent;
    QTest::newRow("read") << true << 0 << false << true << DeliveryMark::read;
    // States 1 and 3 both end in the clock, state 2 in the failed mark. With state 0 on one's own
    // message, `read` chooses between sent and read.
    QTest::newRow("waiting") << true << 1 << true << false << DeliveryMark::clock;
    QTest::newRow("uploading") << true << 3 << true << false << DeliveryMark::clock;
    QTest::newRow("failed, local") << true << 2 << true << false << DeliveryMark::failed;
    QTest::newRow("failed wins over read") << true << 2 << false << true << DeliveryMark::failed;
  }
  void deliveryMark()
  {
    QFETCH(bool, mine);
    QFETCH(int, state);
    QFETCH(bool, local);
    QFETCH(bool, read);
    QFETCH(DeliveryMark, mark);
    QCOMPARE(quorel::chat::deliveryMark(mine, state, local, read), mark);
  }

  void swipeClaims_data()
  {
    QTest::addColumn<qreal>("dx");
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<qreal>("slop");
    QTest::addColumn<bool>("claims");
    // Negative dx is leftward. The limits are exclusive: a mouse at exactly 1 px claims nothing,
    // at 1.5 px it does.
    QTest::newRow("mouse 1 px") << -1.0 << true << 0.0 << false;
    QTest::newRow("mouse 1.5 px") << -1.5 << true << 0.0 << true;
    QTest::newRow("mouse rightward") << 40.0 << true << 0.0 << false;
    // A slop of 0 means that the device gave none, and 18 px is used: -18 is not yet a drag, -19
    // is. With a device slop of 8, -9 is already enough.
    QTest::newRow("touch under default slop") << -18.0 << false << 0.0 << false;
    QTest::newRow("touch past default slop") << -19.0 << false << 0.0 << true;
    QTest::newRow("touch device slop") << -9.0 << false << 8.0 << true;
    QTest::newRow("touch rightward") << 60.0 << false << 8.0 << false;
  }
  void swipeClaims()
  {
    QFETCH(qreal, dx);
    QFETCH(bool, mouse);
    QFETCH(qreal, slop);
    QFETCH(bool, claims);
    QCOMPARE(SwipeReply::claims(dx, mouse, slop), claims);
  }

  // Drags of `moves` starting at `startX` in a 700-pixel window.
  void swipe_data()
  {
    QTest::addColumn<qreal>("startX");
    QTest::addColumn<QList<qreal>>("moves");
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<bool>("replies");
    // The moves are increments that add up: -20 and -27 make -47, one pixel short of the 48 that
    // answer.
    QTest::newRow("47 px") << 300.0 << QList<qreal>{-20, -27} << -47.0 << false;
    QTest::newRow("48 px") << 300.0 << QList<qreal>{-20, -28} << -48.0 << true;
    // The sum is -120, but the row stops at -72. Being held there doesn't keep it from answering.
    QTest::newRow("held at 72") << 300.0 << QList<qreal>{-60, -60} << -72.0 << true;
    // The drag had reached -60, past the 48, and came back to -30. What counts is where it ends,
    // not how far it got, so a user can still change their mind.
    QTest::newRow("back to the right") << 300.0 << QList<qreal>{-60, 30} << -30.0 << false;
    QTest::newRow("never right of rest") << 300.0 << QList<qreal>{40} << 0.0 << false;
    // A drag that starts within 28 px of either window edge is ignored from the start, so even -60
    // leaves the offset at 0. On the right the distance is the width less startX: 700 - 672 = 28
    // is ignored, 700 - 671 = 29 is not.
    QTest::newRow("28 px from the left") << 28.0 << QList<qreal>{-60} << 0.0 << false;
    QTest::newRow("29 px from the left") << 29.0 << QList<qreal>{-60} << -60.0 << true;
    QTest::newRow("20 px from the right") << 680.0 << QList<qreal>{-60} << 0.0 << false;
    QTest::newRow("28 px from the right") << 672.0 << QList<qreal>{-60} << 0.0 << false;
    QTest::newRow("29 px from the right") << 671.0 << QList<qreal>{-60} << -60.0 << true;
  }
  void swipe()
  {
    QFETCH(qreal, startX);
    QFETCH(QList<qreal>, moves);
    QFETCH(qreal, offset);
    QFETCH(bool, replies);
    SwipeReply drag;
    drag.start(startX, 700);
    for (qreal dx : moves)
      drag.update(dx);
    // The offset has to be read before end(), because end() both tells whether to answer and puts
    // the row back at 0.
    QCOMPARE(drag.offset(), offset);
    QCOMPARE(drag.end(), replies);
    QCOMPARE(drag.offset(), 0.0);
    // A cancelled drag never answers.
    drag.start(startX, 700);
    // The same object and the same moves again, so rows that answered a moment ago show that
    // cancel() is what prevents it now. It also shows that start() works after an earlier drag has
    // ended.
    for (qreal dx : moves)
      drag.update(dx);
    drag.cancel();
    QCOMPARE(drag.offset(), 0.0);
    QCOMPARE(drag.end(), false);
  }

  // A mouse pressed at the first point, moved through the middle ones and released at the last,
  // in a 700-pixel window: what the tracker makes of each event, and the row's offset before the
  // release.
  void tracker_data()
  {
    using Step = SwipeTracker::Step;
    QTest::addColumn<bool>("fromTouch");
    QTest::addColumn<QList<QPointF>>("points");
    // One step is expected per point, in the same order, so both lists must have equal length.
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<qreal>("offset");
    // From 300 to 290 is 10 px left and 1 down: past the mouse's 1 px and more across than down,
    // so it is claimed. At 240 the offset is -60, measured from the press and not from where the
    // claim was made. The release finds more than 48 and answers.
    QTest::newRow("answers") << false
                             << QList<QPointF>{{300, 100}, {290, 101}, {240, 103}, {240, 103}}
                             << QList<Step>{Step::none, Step::claimed, Step::moved, Step::answered}
                             << -60.0;
    // Ending at -30 gives `released`, not `none`: the tracker had claimed the drag, and its end is
    // reported even when there is nothing to answer.
    QTest::newRow("short of answering")
        << false << QList<QPointF>{{300, 100}, {280, 100}, {270, 100}, {270, 100}}
        << QList<Step>{Step::none, Step::claimed, Step::moved, Step::released} << -30.0;
    QTest::newRow("1 px is not a drag")
        << false << QList<QPointF>{{300, 100}, {299, 100}, {299, 100}}
        << QList<Step>{Step::none, Step::none, Step::none} << 0.0;
    QTest::newRow("to the right") << false << QList<QPointF>{{300, 100}, {340, 100}, {340, 100}}
                                  << QList<Step>{Step::none, Step::none, Step::none} << 0.0;
    // Once the pointer goes more down than across, the list has it, whatever follows.
    QTest::newRow("vertical first")
        << false << QList<QPointF>{{300, 100}, {298, 110}, {200, 110}, {200, 110}}
        << QList<Step>{Step::none, Step::none, Step::none, Step::none} << 0.0;
    // A mouse event made from a touch is left alone: the touch itself counts.
    QTest::newRow("made from a touch") << true << QList<QPointF>{{300, 100}, {240, 100}, {240, 100}}
                                       << QList<Step>{Step::none, Step::none, Step::none} << 0.0;
  }
  void tracker()
  {
    QFETCH(bool, fromTouch);
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<SwipeTracker::Step>, steps);
    QFETCH(qreal, offset);
    // The tracker can tell where a mouse event came from by its device, so a touch screen device
    // stands in for the source of an event made from a touch.
    QPointingDevice touch(u"test touch"_s, 77, QInputDevice::DeviceType::TouchScreen,
                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position,
                          1, 0);
    const QPointingDevice* device = fromTouch ? &touch : QPointingDevice::primaryPointingDevice();
    QObject grabber;
    SwipeTracker tracker;
    QList<SwipeTracker::Step> seen;
    for (int k = 0; k < points.size(); ++k) {
      const QEvent::Type type = k == 0                   ? QEvent::MouseButtonPress
                                : k == points.size() - 1 ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
      // Checked ahead of the release event, since handling it resets the offset, as the last check
      // of this test shows.
      if (type == QEvent::MouseButtonRelease)
        QCOMPARE(tracker.drag().offset(), offset);
      // buttons() in a Qt mouse event is the state after the event, so a release no longer lists
      // the left button, while button() still names it.
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      // A move names no button of its own, as the platform sends it.
      const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
      // Local, scene and global position are the same point, so the result doesn't depend on which
      // of them the tracker reads.
      QMouseEvent event(type, points[k], points[k], points[k], button, held, Qt::NoModifier,
                        device);
      seen << tracker.handle(&event, &grabber, 700);
    }
    QCOMPARE(seen, steps);
    // This holds for each row, whether the drag was claimed or not: after the release no grab and
    // no offset may be left over for the next press.
    QVERIFY(!tracker.grabbed());
    QCOMPARE(tracker.drag().offset(), 0.0);
  }

  void trackerCancel()
  {
    QObject grabber;
    SwipeTracker tracker;
    // Each event is made just before it is handled: the events of one device share its point.
    const auto event = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                           Qt::MouseButtons held) {
      QMouseEvent e(type, at, at, at, button, held, Qt::NoModifier,
                    QPointingDevice::primaryPointingDevice());
      return tracker.handle(&e, &grabber, 700);
    };
    event(QEvent::MouseButtonPress, {300, 100}, Qt::LeftButton, Qt::LeftButton);
    // 50 px left is past the 48 that answer, so without the cancel below the release would have
    // answered.
    QCOMPARE(event(QEvent::MouseMove, {250, 100}, Qt::NoButton, Qt::LeftButton),
             SwipeTracker::Step::claimed);
    QVERIFY(tracker.grabbed());
    // Cancelled (the grab was taken away): the row goes back and the release answers nothing.
    tracker.cancel();
    QVERIFY(!tracker.grabbed());
    QCOMPARE(tracker.drag().offset(), 0.0);
    // `none` rather than `released`: after cancel() the tracker no longer knows of a drag, and the
    // late release is not reported as its end.
    QCOMPARE(event(QEvent::MouseButtonRelease, {250, 100}, Qt::LeftButton, Qt::NoButton),
             SwipeTracker::Step::none);
  }

  void badge_data()
  {
    QTest::addColumn<qreal>("moved");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("opacity");
    // The badge appears only past 6 px. Opacity is the distance over 48, capped at 1: 6 / 48 =
    // 0.125. Scale follows the same fraction but doesn't go below 0.5, so 24 px gives 0.5 for both
    // and 36 px gives 0.75 for both. Both values are also defined while the badge is hidden.
    QTest::newRow("6") << 6.0 << false << 0.5 << 0.125;
    QTest::newRow("7") << 7.0 << true << 0.5 << 7.0 / 48;
    QTest::newRow("24: half") << 24.0 << true << 0.5 << 0.5;
    QTest::newRow("36") << 36.0 << true << 0.75 << 0.75;
    QTest::newRow("72: whole") << 72.0 << true << 1.0 << 1.0;
  }
  void badge()
  {
    QFETCH(qreal, moved);
    QFETCH(bool, shown);
    QFETCH(qreal, scale);
    QFETCH(qreal, opacity);
    SwipeReply drag;
    drag.start(300, 700);
    // Leftward is negative, so the distance is negated. The start at 300 in a 700-pixel window
    // keeps clear of the ignored edges.
    drag.update(-moved);
    QCOMPARE(drag.badgeShown(), shown);
    QCOMPARE(drag.badgeScale(), scale);
    QCOMPARE(drag.badgeOpacity(), opacity);
  }

  // Clicks as (time, x, button, pointer id, release x offset); `fired` counts double clicks.
  void doubleClick_data()
  {
    // Each inner list needs its first three numbers. The pointer id and the release offset may be
    // left out and then count as 1 and 0.
    QTest::addColumn<QList<QList<int>>>("clicks");
    QTest::addColumn<int>("fired");
    const int left = Qt::LeftButton, right = Qt::RightButton;
    QTest::newRow("400 ms and 50 px") << QList<QList<int>>{{0, 100, left}, {400, 150, left}} << 1;
    // doubleClick() releases 60 ms after each press, so the gap is 449 whether taken between
    // presses or between releases. The limit is exclusive: 450 no longer fires.
    QTest::newRow("449 ms") << QList<QList<int>>{{0, 100, left}, {449, 100, left}} << 1;
    QTest::newRow("450 ms") << QList<QList<int>>{{0, 100, left}, {450, 100, left}} << 0;
    QTest::newRow("500 ms") << QList<QList<int>>{{0, 100, left}, {500, 100, left}} << 0;
    QTest::newRow("99 px") << QList<QList<int>>{{0, 100, left}, {200, 199, left}} << 1;
    QTest::newRow("120 px") << QList<QList<int>>{{0, 100, left}, {200, 220, left}} << 0;
    // The second click fires and uses up the pair, so the third starts a new one instead of firing
    // again. Four clicks therefore make two double clicks.
    QTest::newRow("three clicks") << QList<QList<int>>{{0, 100, left},
                                                       {150, 100, left},
                                                       {300, 100, left}}
                                  << 1;
    QTest::newRow("four clicks") << QList<QList<int>>{{0, 100, left},
                                                      {150, 100, left},
                                                      {300, 100, left},
                                                      {450, 100, left}}
                                 << 2;
    QTest::newRow("right button") << QList<QList<int>>{{0, 100, right}, {200, 100, right}} << 0;
    QTest::newRow("right then left") << QList<QList<int>>{{0, 100, right}, {200, 100, left}} << 0;
    // A press with both buttons held is no left click, so it can't serve as the first half of a
    // pair.
    QTest::newRow("both buttons") << QList<QList<int>>{{0, 100, left | right}, {200, 100, left}}
                                  << 0;
    QTest::newRow("second is a 30 px drag")
        << QList<QList<int>>{{0, 100, left}, {200, 100, left, 1, 30}} << 0;
    // The clicks at 0 and 200 ms would pair up if the drag between them were merely skipped. It
    // has to clear the remembered click.
    QTest::newRow("a drag forgets the click before")
        << QList<QList<int>>{{0, 100, left}, {100, 100, left, 1, 30}, {200, 100, left}} << 0;
    QTest::newRow("18 px still a click")
        << QList<QList<int>>{{0, 100, left}, {200, 100, left, 1, 18}} << 1;
    QTest::newRow("another pointer") << QList<QList<int>>{{0, 100, left}, {200, 100, left, 2}} << 0;
  }
  void doubleClick()
  {
    QFETCH(QList<QList<int>>, clicks);
    QFETCH(int, fired);
    DoubleClick recogniser;
    int count = 0;
    for (const QList<int>& c : clicks) {
      const int id = c.value(3, 1);
      const QPointF at(c[1], 50);
      // The press is made with pointer 1 in each case; the id from the row goes to the release
      // alone. So "another pointer" is a release that doesn't match its press.
      recogniser.press(1, Qt::MouseButtons(c[2]), at, c[0]);
      count += recogniser.release(id, at + QPointF(c.value(4, 0), 0), c[0] + 60) ? 1 : 0;
    }
    QCOMPARE(count, fired);
  }

  void doubleClickWithoutAction()
  {
    DoubleClick recogniser;
    for (qint64 at : {0, 200}) {
      recogniser.press(1, Qt::LeftButton, {10, 10}, at);
      // The last argument, left out in doubleClick(), turns the reaction off. Two clicks 200 ms
      // apart on one spot would otherwise fire.
      QVERIFY(!recogniser.release(1, {10, 10}, at + 50, false));
    }
  }

  // Steps of one pointer as "press x y ms", "move x y", "hold" (the long-press time passed on
  // the clock), "release x y ms" ("off" after a step: off the row; "touch" after a release: a
  // finger), with the limits' defaults (a drag threshold of 10, 400 ms and 5 pixels (10 for a
  // finger) between taps that count on, 800 ms for a long press); `taps` lists what each
  // release gave (0: no tap), `holds` whether each hold was a long press.
  void rowTap_data()
  {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<QList<bool>>("holds");
    // No space may follow a semicolon: the step's first word would then be empty, and rowTap()
    // runs any word it doesn't know as a release.
    const auto steps = [](const char* text) { return QString::fromLatin1(text).split(u';'); };
    QTest::newRow("a tap") << steps("press 50 20 0;release 50 20 100") << QList<int>{1}
                           << QList<bool>{};
    // Each axis is measured by itself: 10 across and 10 down is about 14 px in a straight line and
    // still a tap. At 11 px on one axis, as in the next two rows, the tap is lost, even though the
    // pointer returns to where it started.
    QTest::newRow("moved within the threshold")
        << steps("press 50 20 0;move 60 30;release 60 30 100") << QList<int>{1} << QList<bool>{};
    QTest::newRow("past it across")
        << steps("press 50 20 0;move 61 20;release 50 20 100") << QList<int>{0} << QList<bool>{};
    QTest::newRow("past it down") << steps("press 50 20 0;move 50 31;release 50 20 100")
                                  << QList<int>{0} << QList<bool>{};
    QTest::newRow("off the row and back") << steps("press 50 20 0;move 52 20 off;release 50 20 100")
                                          << QList<int>{0} << QList<bool>{};
    QTest::newRow("released off the row")
        << steps("press 50 20 0;release 50 20 100 off") << QList<int>{0} << QList<bool>{};
    QTest::newRow("pressed off the row")
        << steps("press 50 20 0 off;release 50 20 100") << QList<int>{0} << QList<bool>{};
    // Without a move in between, only where it ends counts (as Qt Quick reads it).
    QTest::newRow("released far from the press")
        << steps("press 50 20 0;release 300 40 100") << QList<int>{1} << QList<bool>{};
    QTest::newRow("a long press") << steps("press 50 20 0;hold;release 50 20 900") << QList<int>{0}
                                  << QList<bool>{true};
    // No hold step here, so the time stamps alone decide: 799 ms is a tap, 800 is not.
    QTest::newRow("held 799 ms") << steps("press 50 20 0;release 50 20 799") << QList<int>{1}
                                 << QList<bool>{};
    QTest::newRow("held 800 ms") << steps("press 50 20 0;release 50 20 800") << QList<int>{0}
                                 << QList<bool>{};
    // The clock says long press, the events' time stamps a short one: both are told.
    QTest::newRow("stamped short, held long")
        << steps("press 50 20 0;hold;release 50 20 100") << QList<int>{1} << QList<bool>{true};
    QTest::newRow("held after a move past the threshold")
        << steps("press 50 20 0;move 80 20;hold;release 50 20 900") << QList<int>{0}
        << QList<bool>{false};
    QTest::newRow("the time passes once released")
        << steps("press 50 20 0;release 50 20 100;hold") << QList<int>{1} << QList<bool>{false};
    // One press gives at most one long press: the second hold reports false.
    QTest::newRow("held twice") << steps("press 50 20 0;hold;hold;release 50 20 2000")
                                << QList<int>{0} << QList<bool>{true, false};
    QTest::newRow("a double tap")
        << steps("press 50 20 0;release 50 20 100;press 52 21 300;release 52 21 399")
        << QList<int>{1, 2} << QList<bool>{};
    QTest::newRow("three taps") << steps("press 50 20 0;release 50 20 100;press 50 20 200;"
                                         "release 50 20 300;press 50 20 400;release 50 20 500")
                                << QList<int>{1, 2, 3} << QList<bool>{};
    // Press to press is 450 ms and release to release 400, both too late. From the first release
    // to the second press is only 350, so that gap is not the one measured against the 400 ms.
    QTest::newRow("too late for a double tap")
        << steps("press 50 20 0;release 50 20 100;press 50 20 450;release 50 20 500")
        << QList<int>{1, 1} << QList<bool>{};
    // 7 px lies between the two limits: too far at a mouse's 5, near enough at a finger's 10 in
    // the next row.
    QTest::newRow("too far for a mouse")
        << steps("press 50 20 0;release 50 20 100;press 57 20 150;release 57 20 200")
        << QList<int>{1, 1} << QList<bool>{};
    QTest::newRow("near enough for a finger")
        << steps("press 50 20 0;release 50 20 100 touch;press 57 20 150;release 57 20 200 touch")
        << QList<int>{1, 2} << QList<bool>{};
    // The long press gives 0. The tap after it ends 1100 ms after the first one, far beyond the
    // 400 ms, and so counts as 1 again.
    QTest::newRow("a long press between two taps leaves their count")
        << steps("press 50 20 0;release 50 20 100;press 50 20 150;hold;release 50 20 1000;"
                 "press 50 20 1100;release 50 20 1200")
        << QList<int>{1, 0, 1} << QList<bool>{true};
  }
  void rowTap()
  {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, taps);
    QFETCH(QList<bool>, holds);
    // One object serves the whole row, because the tap count has to carry over from one press to
    // the next.
    RowTap tap;
    QList<int> gotTaps;
    QList<bool> gotHolds;
    for (const QString& step : steps) {
      const QStringList w = step.split(u' ');
      const bool inside = !w.contains(u"off"_s);
      // "hold" has no coordinates, so the size is checked before w[1] and w[2] are read. The point
      // isn't used for that step.
      const QPointF at = w.size() >= 3 ? QPointF(w[1].toDouble(), w[2].toDouble()) : QPointF();
      if (w[0] == u"press")
        tap.press(1, at, w[3].toLongLong(), inside);
      else if (w[0] == u"move")
        tap.move(1, at, inside);
      else if (w[0] == u"hold")
        gotHolds << tap.hold();
      else
        gotTaps << tap.release(1, at, w[3].toLongLong(), inside, w.contains(u"touch"_s));
    }
    QCOMPARE(gotTaps, taps);
    QCOMPARE(gotHolds, holds);
    QVERIFY(!tap.pressed());
  }

  // One pointer at a time: another's moves and release leave the press alone; a press while
  // one is held starts nothing; a cancelled press is no tap.
  void rowTapPointers()
  {
    RowTap tap;
    QVERIFY(tap.press(1, {50, 20}, 0, true));
    QVERIFY(!tap.press(2, {80, 20}, 10, true));
    // Pointer 2 is 250 px from the press, far past the threshold. Had its move counted for pointer
    // 1, the release at 60 ms would give 0 instead of 1.
    QVERIFY(tap.move(2, {300, 20}, true));
    QCOMPARE(tap.release(2, {300, 20}, 50, true, false), 0);
    QVERIFY(tap.pressed());
    QCOMPARE(tap.release(1, {50, 20}, 60, true, false), 1);
    QVERIFY(tap.press(1, {50, 20}, 70, true));
    tap.cancel();
    // Without the cancel this would be 2: same spot, and 30 ms after the tap before it.
    QCOMPARE(tap.release(1, {50, 20}, 90, true, false), 0);
  }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The .moc file
// has to be included below because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestBubbleParts)
#include "tst_bubble_parts.moc"
