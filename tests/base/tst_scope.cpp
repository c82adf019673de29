/*
 * Tests a scope through small fixtures that write "+name" to one shared journal when built and
 * "-name" when destroyed, so a test can check both what exists and the order in which it goes. The
 * main chain is top, which reads mid, which reads base; other providers add cycles, keyed
 * families, a missing factory and a dependency invalidated during a build. The journal and the
 * build counters are shared by the whole file, and init() empties them before a test. The two bool
 * switches are not reset there, so a test that relies on one sets it before reading.
 */
#include "base/scope.h"
#include "base/scope_link.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quorel;

namespace {

// ---- scope fixtures ----

// Members that write their creation and destruction into a shared journal.
QStringList journal;

struct Recorded
{
  explicit Recorded(QString name)
      : name(std::move(name))
  {
    // Needs this->: the bare name is the parameter, which has already been moved from when the
    // body runs.
    journal << "+" + this->name;
  }
  // Runs after the destructor of a derived type, so a Top logs its "top saw ..." line before
  // "-top".
  virtual ~Recorded() { journal << "-" + name; }
  QString name;
};

// Counts across scopes: two scopes that each build base give 2, repeated reads in one scope still
// 1.
int baseBuilds = 0;

inline const Provider<Recorded> baseProvider{[](Scope&) {
                                               ++baseBuilds;
                                               return std::make_unique<Recorded>("base");
                                             },
                                             "base"};

struct Mid : Recorded
{
  // The reference keeps nothing alive, so a Mid must go before the base it was built on.
  explicit Mid(Recorded& base)
      : Recorded("mid")
      , base(base)
  {}
  Recorded& base;
};

// The read inside the factory is what ties mid to base: when base is invalidated later, mid goes
// with it.
inline const Provider<Mid> midProvider{
    [](Scope& s) { return std::make_unique<Mid>(s.read(baseProvider)); }, "mid"};

// Reads its dependency again while being destroyed, as a member that unregisters would.
struct Top : Recorded
{
  Top(Scope& scope, Mid& mid)
      : Recorded("top")
      , scope(scope)
      , mid(mid)
  {}
  // Goes through the scope, not through the mid member, so it shows that a read still works while
  // dependents are being disposed. An exception leaving this read would end the program, since
  // destructors are noexcept by default.
  ~Top() override { journal << "top saw " + scope.read(midProvider).name; }
  Scope& scope;
  Mid& mid;
};

inline const Provider<Top> topProvider{
    [](Scope& s) { return std::make_unique<Top>(s, s.read(midProvider)); }, "top"};

inline const Provider<Recorded> unrelatedProvider{
    [](Scope&) { return std::make_unique<Recorded>("unrelated"); }, "unrelated"};

// Has a name but no factory, so a read throws until a test overrides it.
inline const Provider<Recorded> requiredProvider{"required"};

// a -> b -> a
extern const Provider<Recorded> cycleBProvider;
inline const Provider<Recorded> cycleAProvider{[](Scope& s) {
                                                 // Can name a provider defined further down because
                                                 // of the extern declaration above, and because the
                                                 // body runs only on a read. In the cycle test the
                                                 // nested read throws, so the line that makes "a" is
                                                 // not reached.
                                                 s.read(cycleBProvider);
                                                 return std::make_unique<Recorded>("a");
                                               },
                                               "cycleA"};
inline const Provider<Recorded> cycleBProvider{[](Scope& s) {
                                                 s.read(cycleAProvider);
                                                 return std::make_unique<Recorded>("b");
                                               },
                                               "cycleB"};

int roomBuilds = 0;

struct Room : Recorded
{
  Room(const QString& id, Recorded& base)
      : Recorded("room " + id)
      , base(base)
  {}
  Recorded& base;
};

// The factory returns a unique_ptr while a read hands out a shared_ptr, so the room lives as long
// as someone holds it. userProvider makes a shared_ptr itself, so both forms are covered.
inline const FamilyProvider<Room, QString> roomProvider{[](Scope& s, const QString& id) {
                                                          ++roomBuilds;
                                                          return std::make_unique<Room>(
                                                              id, s.read(baseProvider));
                                                        },
                                                        "room"};

inline const FamilyProvider<Recorded, qint64> userProvider{[](Scope&, const qint64& id) {
                                                             return std::make_shared<Recorded>(
                                                                 "user " + QString::number(id));
                                                           },
                                                           "user"};

inline const FamilyProvider<Recorded, qint64> selfCycleProvider{[](Scope& s, const qint64& id) {
                                                                  // Passes its own key on unchanged, which makes a
                                                                  // cycle of a single step.
                                                                  s.read(selfCycleProvider, id);
                                                                  return std::make_shared<Recorded>(
                                                                      "never");
                                                                },
                                                                "selfCycle"};

// Holds a family value, so it depends on what the value was built on.
struct Lobby : Recorded
{
  explicit Lobby(std::shared_ptr<Room> room)
      : Recorded("lobby")
      , room(std::move(room))
  {}
  std::shared_ptr<Room> room;
};

// Does not read base itself: the tie runs through the room, and still "-lobby" is expected when
// base is invalidated.
inline const Provider<Lobby> lobbyProvider{
    [](Scope& s) { return std::make_unique<Lobby>(s.read(roomProvider, QStringLiteral("lobby"))); },
    "lobby"};

// Reads base, then base is invalidated while it is still being built, as a handler run from
// its constructor could do.
bool invalidateWhileBuilding = true;

struct Holder : Recorded
{
  // Only binds the reference and must not look through it: with the switch on, base has been
  // invalidated by the time this runs.
  explicit Holder(Recorded& base)
      : Recorded("holder")
      , base(base)
  {}
  Recorded& base;
};

// Uses mid (and so base) while it is built, as a service that starts some work would: with
// the reads untracked or as dependencies.
bool starterReadsUntracked = true;
inline const Provider<Recorded> starterProvider{[](Scope& s) {
                                                  if (starterReadsUntracked) {
                                                    // Covers the reads up to the end of this block, so
                                                    // it needs a name: an unnamed temporary would end
                                                    // before the read below.
                                                    const Scope::Untracked untracked(s);
                                                    s.read(midProvider);
                                                  } else {
                                                    s.read(midProvider);
                                                  }
                                                  return std::make_unique<Recorded>("starter");
                                                },
                                                "starter"};
inline const Provider<Holder> holderProvider{[](Scope& s) {
                                               Recorded& base = s.read(baseProvider);
                                               // Comes after the read and before the Holder is
                                               // made, so the dependency goes in the middle of the
                                               // build.
                                               if (invalidateWhileBuilding)
                                                 s.invalidate(baseProvider);
                                               return std::make_unique<Holder>(base);
                                             },
                                             "holder"};

inline const FamilyProvider<Holder, int> holderFamily{[](Scope& s, const int&) {
                                                        // Reads mid although base is what gets invalidated
                                                        // below, so the lost dependency is one step away
                                                        // from the value being built.
                                                        Recorded& base = s.read(midProvider);
                                                        if (invalidateWhileBuilding)
                                                          s.invalidate(baseProvider);
                                                        return std::make_unique<Holder>(base);
                                                      },
                                                      "holders"};

} // namespace

// The window scope: providers, their dependencies, families, invalidation and overrides.
class TestScope : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test calls this before each data row too, so one row does not see the journal of another.
  void init()
  {
    journal.clear();
    baseBuilds = 0;
    roomBuilds = 0;
  }

  void scope_readCreatesOnceAndScopesAreSeparate()
  {
    Scope first;
    Scope second;
    QVERIFY(!first.has(midProvider));

    Mid& mid = first.read(midProvider);
    QCOMPARE(&first.read(midProvider), &mid);
    QCOMPARE(&mid.base, &first.read(baseProvider));
    QVERIFY(first.has(baseProvider));
    QCOMPARE(baseBuilds, 1);

    QVERIFY(&second.read(midProvider) != &mid);
    QCOMPARE(baseBuilds, 2);
    // The two are base and mid: repeated reads added nothing, and the second scope's pair is not
    // counted here.
    QCOMPARE(first.memberCount(), 2);
  }

  void scope_cycleFailsLoudlyAndLeavesScopeUsable()
  {
    Scope scope;
    // Caught by hand, as the text is checked too: it gives the whole path, with the provider that
    // closes the circle at both ends.
    try {
      scope.read(cycleAProvider);
      QFAIL("a dependency cycle was not reported");
    } catch (const ScopeError& error) {
      QCOMPARE(QString::fromStdString(error.what()),
               "Scope: dependency cycle: cycleA -> cycleB -> cycleA");
    }
    QVERIFY(!scope.has(cycleAProvider));
    QVERIFY(!scope.has(cycleBProvider));

    QVERIFY_THROWS_EXCEPTION(ScopeError, scope.read(selfCycleProvider, qint64(7)));
    QVERIFY(!scope.has(selfCycleProvider, qint64(7)));

    // Nothing of the failed reads is left on the stack: new members record no bogus parent.
    scope.read(midProvider);
    scope.invalidate(baseProvider);
    QVERIFY(!scope.has(midProvider));
    // Zero also shows that the failed reads above left no half-built member behind.
    QCOMPARE(scope.memberCount(), 0);
  }

  void scope_providerWithoutFactoryMustBeOverridden()
  {
    Scope scope;
    QVERIFY_THROWS_EXCEPTION(ScopeError, scope.read(requiredProvider));
    QVERIFY(!scope.has(requiredProvider));

    // The scope takes over the object, and the reference returned is the one later reads give.
    Recorded& filled = scope.override(requiredProvider, std::make_unique<Recorded>("filled"));
    QCOMPARE(&scope.read(requiredProvider), &filled);
  }

  void scope_overrideReplacesFactoryAndExistingMember()
  {
    Scope scope;
    Mid& fake = scope.override(midProvider, std::make_unique<Mid>(scope.read(baseProvider)));
    QCOMPARE(&scope.read(topProvider).mid, &fake);

    // Replacing a member that exists disposes what was built on it.
    QSignalSpy spy(&scope, &Scope::invalidated);
    // Drops what was logged while building, so the next comparison sees only the replacement.
    journal.clear();
    Mid& replacement = scope.override(midProvider, std::make_unique<Mid>(scope.read(baseProvider)));
    // "+mid" comes first because the argument is built before override() is entered; only then do
    // top and the old mid go. Both mids have the same name, so the line "top saw mid" does not
    // tell which one was read.
    QCOMPARE(journal, QStringList({"+mid", "top saw mid", "-top", "-mid"}));
    // One signal for top and one for the replaced mid.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!scope.has(topProvider));
    QCOMPARE(&scope.read(topProvider).mid, &replacement);
    // Base outlives the replacement: both overrides and the later reads share the first one.
    QCOMPARE(baseBuilds, 1);
  }

  void scope_invalidateDisposesDependentsNewestFirst()
  {
    Scope scope;
    scope.read(topProvider); // builds base, mid, top
    scope.read(unrelatedProvider);
    // Keeps the room alive past its lobby, which is why no "-room lobby" appears in the journal
    // below.
    const std::shared_ptr<Room> lobbyRoom = scope.read(lobbyProvider).room;
    journal.clear();

    QSignalSpy spy(&scope, &Scope::invalidated);
    scope.invalidate(baseProvider);

    // Creation order was base, mid, top, lobby, so this is its exact reverse. Unrelated was built
    // between top and lobby and is left alone, as nothing ties it to base.
    QCOMPARE(journal, QStringList({"-lobby", "top saw mid", "-top", "-mid", "-base"}));
    QCOMPARE(spy.count(), 4);
    // The first signal names base, although "-base" is the last line in the journal.
    QCOMPARE(spy.at(0).at(0).value<const ProviderBase*>(), &baseProvider);
    QVERIFY(scope.has(unrelatedProvider));
    QVERIFY(!scope.has(midProvider));

    // The family value built on base is forgotten; its holder still has the old one.
    QCOMPARE(lobbyRoom->name, "room lobby");
    // A new room is built even though the old one is still held: a living value is not reused once
    // its dependency has gone.
    QVERIFY(scope.read(roomProvider, QStringLiteral("lobby")) != lobbyRoom);
    QCOMPARE(roomBuilds, 2);

    scope.read(topProvider);
    // The room read above already rebuilt base, so top only reuses it: one build at the start, one
    // after the invalidation.
    QCOMPARE(baseBuilds, 2);

    spy.clear();
    scope.invalidate(lobbyProvider); // not present: nothing happens
    QCOMPARE(spy.count(), 0);
  }

  void scope_memberBuiltOnInvalidatedDependencyIsDropped_data()
  {
    QTest::addColumn<bool>("family");
    QTest::newRow("member") << false;
    QTest::newRow("family value, dependency read through another member") << true;
  }
  void scope_memberBuiltOnInvalidatedDependencyIsDropped()
  {
    QFETCH(bool, family);
    Scope scope;
    std::shared_ptr<Holder> kept; // a family value lives while held
    // For the family row the value is stored in kept first, as the reference returned would
    // otherwise outlive the last shared_ptr.
    const auto read = [&]() -> Holder& {
      if (!family)
        return scope.read(holderProvider);
      kept = scope.read(holderFamily, 1);
      return *kept;
    };
    invalidateWhileBuilding = true;
    QVERIFY_THROWS_EXCEPTION(ScopeError, read());
    QVERIFY(journal.contains("-holder")); // built, then dropped
    QVERIFY(!scope.has(holderProvider));
    QVERIFY(!scope.has(holderFamily, 1));

    invalidateWhileBuilding = false;
    Holder& holder = read();
    // The family row reads mid, so its holder's base member refers to mid, not to base.
    QCOMPARE(holder.base.name, family ? "mid" : "base"); // the live one
    QCOMPARE(&holder.base,
             family ? static_cast<Recorded*>(&scope.read(midProvider)) : &scope.read(baseProvider));
  }

  void scope_untrackedReadsAreNoDependency_data()
  {
    QTest::addColumn<bool>("untracked");
    QTest::addColumn<bool>("midBefore");
    QTest::newRow("untracked, mid built by the read") << true << false;
    QTest::newRow("untracked, mid there before") << true << true;
    QTest::newRow("tracked, mid built by the read") << false << false;
    QTest::newRow("tracked, mid there before") << false << true;
  }
  void scope_untrackedReadsAreNoDependency()
  {
    QFETCH(bool, untracked);
    QFETCH(bool, midBefore);
    Scope scope;
    if (midBefore)
      scope.read(midProvider);
    // Must be set before the read below, since the factory looks at the switch while it runs.
    starterReadsUntracked = untracked;
    scope.read(starterProvider);
    // In the rows where mid was not there before, its factory ran inside the starter's read. With
    // untracked reads, mid's own read of base must still count, or the invalidation below would
    // leave mid behind.
    QVERIFY(scope.has(midProvider));

    scope.invalidate(baseProvider);
    // Mid keeps its own dependency on base, however it was built; the starter goes with them
    // only when it read them as dependencies.
    QVERIFY(!scope.has(midProvider));
    QCOMPARE(scope.has(starterProvider), untracked);
    QCOMPARE(journal.contains("-starter"), !untracked);
  }

  void scope_disposesInReverseOrderOfCreation()
  {
    {
      // Closed by the end of the block without a call to dispose(), so this covers the destructor.
      Scope scope;
      scope.read(unrelatedProvider);
      scope.read(topProvider);
      scope.override(requiredProvider, std::make_unique<Recorded>("filled"));
      // Reading top logs base and mid first, because a factory reads what it needs before it makes
      // its own member.
      QCOMPARE(journal, QStringList({"+unrelated", "+base", "+mid", "+top", "+filled"}));
      journal.clear();
    }
    QCOMPARE(journal,
             QStringList({"-filled", "top saw mid", "-top", "-mid", "-base", "-unrelated"}));
  }

  void scope_readAfterDisposeFails()
  {
    Scope scope;
    scope.read(baseProvider);
    scope.dispose();
    QVERIFY(scope.isDisposed());
    QCOMPARE(journal, QStringList({"+base", "-base"}));
    QVERIFY_THROWS_EXCEPTION(ScopeError, scope.read(baseProvider));
    QVERIFY_THROWS_EXCEPTION(ScopeError, scope.read(userProvider, qint64(1)));
  }

  void scope_linkIsEmptyBeforeAttachAndOnceDisposing()
  {
    ScopeLink link;
    QVERIFY(!link);
    // Gives null where a read on a disposed scope would throw, so callers of a link test the
    // pointer.
    QCOMPARE(link.read(baseProvider), nullptr);
    QVERIFY(journal.isEmpty()); // nothing was made for it

    auto scope = std::make_unique<Scope>();
    link.attach(*scope);
    QCOMPARE(link.get(), scope.get());
    Recorded* base = link.read(baseProvider);
    QVERIFY(base);
    QCOMPARE(base, &scope->read(baseProvider));

    // `disposing` comes while every member is still there (and the link still gives the
    // scope), so that whoever holds on to members can let go; from then on the link is empty.
    int disposing = 0;
    bool stillThere = false;
    QObject::connect(scope.get(), &Scope::disposing, scope.get(), [&] {
      ++disposing;
      stillThere = scope->memberCount() == 1 && link.get() == scope.get();
    });
    scope->dispose();
    // A second dispose must do nothing: the signal count stays at 1 and the journal gets no second
    // "-base".
    scope->dispose();
    QCOMPARE(disposing, 1);
    QVERIFY(stillThere);
    QVERIFY(!link);
    QCOMPARE(link.read(baseProvider), nullptr);
    QCOMPARE(journal, QStringList({"+base", "-base"}));

    // Gone altogether.
    ScopeLink other;
    {
      // Never disposed by hand: the link must also empty when the scope is simply destroyed.
      Scope shortLived;
      other.attach(shortLived);
      QVERIFY(other);
    }
    QVERIFY(!other);
    QCOMPARE(other.read(baseProvider), nullptr);
  }

  void scope_familySharesPerKeyAndDropsWhenReleased()
  {
    Scope scope;
    std::shared_ptr<Room> a = scope.read(roomProvider, QStringLiteral("a"));
    std::shared_ptr<Room> again = scope.read(roomProvider, QStringLiteral("a"));
    const std::shared_ptr<Room> b = scope.read(roomProvider, QStringLiteral("b"));
    QCOMPARE(again, a);
    QVERIFY(b != a);
    QCOMPARE(roomBuilds, 2);

    again.reset();
    QVERIFY(scope.has(roomProvider, QStringLiteral("a")));
    // The last holder lets go, so the room is destroyed at once and its key forgotten, while "b"
    // stays.
    a.reset();
    QVERIFY(journal.contains("-room a"));
    QVERIFY(!scope.has(roomProvider, QStringLiteral("a")));
    QVERIFY(scope.has(roomProvider, QStringLiteral("b")));

    // Nobody keeps the result, so this room dies at the end of the statement; only the build is
    // counted: a, b, then a again make 3.
    scope.read(roomProvider, QStringLiteral("a"));
    QCOMPARE(roomBuilds, 3);

    // qint64 keys; the factory hands out a shared_ptr of its own.
    std::shared_ptr<Recorded> user = scope.read(userProvider, qint64(42));
    QCOMPARE(user->name, "user 42");
    QCOMPARE(scope.read(userProvider, qint64(42)), user);
    // A key at the top of the qint64 range must get a value of its own.
    QVERIFY(scope.read(userProvider, std::numeric_limits<qint64>::max()) != user);
    // This is the last holder: the pointers from the other reads were temporaries.
    user.reset();
    QVERIFY(!scope.has(userProvider, qint64(42)));
  }

  void scope_familyValueMayOutliveScope()
  {
    std::shared_ptr<Recorded> kept;
    {
      Scope scope;
      kept = scope.read(userProvider, qint64(5));
      // Has to come before the closing brace, where the scope goes and warns. Qt Test also fails
      // the test if the announced message never arrives.
      QTest::ignoreMessage(QtWarningMsg, "Scope: disposed while 1 family value(s) are still held");
    }
    QCOMPARE(kept->name, "user 5");
    // The release must work without reaching back into the scope, which is already destroyed.
    kept.reset(); // no scope to tell any more
    QCOMPARE(journal.last(), "-user 5");
  }
};

QTEST_MAIN(TestScope)
#include "tst_scope.moc"
