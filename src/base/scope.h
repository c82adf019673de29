#pragma once

// The provider scope of one window.
//
// Every window owns one Scope. Shared services of the window (preferences, the session, the
// repository, the clock, ...) are members of that scope: each is described once by a
// `Provider<T>` and created on its first read. Nothing here is global: two windows in one
// process have two scopes and two sets of members.
//
// Declaring a provider: `extern` at the end of the header of the class it provides, defined
// with its factory in the class's .cpp file (so the factory's includes stay there):
//
//   extern const Provider<ChatRepository> chatRepositoryProvider;   // chat_repository.h
//
//   const Provider<ChatRepository> chatRepositoryProvider{          // chat_repository.cpp
//       [](Scope& s) {
//         return std::make_unique<ChatRepository>(s.read(sessionProvider), s.read(clockProvider));
//       },
//       "chatRepository"};
//
// Reading it (from a view model, another factory, or the window):
//
//   ChatRepository& repo = scope.read(chatRepositoryProvider);
//
// Reads made inside a factory are recorded as dependencies: invalidating `sessionProvider`
// also disposes the repository above, and the next read builds a new one on the new session.
//
// A provider the window must fill itself (no factory) is declared with a name only and
// filled with `override` before anything reads it:
//
//   const Provider<Preferences> preferencesProvider{"preferences"};
//   scope.override(preferencesProvider, std::make_unique<Preferences>(path));
//
// Tests replace members the same way before the first read:
//
//   FakeClock& clock = scope.override(clockProvider, std::make_unique<FakeClock>());
//
// Keyed families hand out one shared object per key for as long as someone holds it:
//
//   const FamilyProvider<RoomModel, qint64> roomModelProvider{
//       [](Scope& s, const qint64& roomId) {
//         return std::make_unique<RoomModel>(s.read(chatRepositoryProvider), roomId);
//       },
//       "roomModel"};
//
//   std::shared_ptr<RoomModel> model = scope.read(roomModelProvider, roomId);
//
// When the last holder releases the object it is dropped; the next read creates a new one.
//
// Members are destroyed in reverse order of creation when the scope is disposed or
// destroyed, so a member always outlives the members that were built on it.
//
// A Scope is used from the thread it lives on (the window's UI thread) only.

#include <QObject>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorel {

class Scope;

/// A programming error in the use of a scope: a dependency cycle, a provider without factory
/// read before it was overridden, a factory that returned nothing, a read after dispose().
class ScopeError : public std::logic_error
{
public:
  using std::logic_error::logic_error;
};

/// What every provider has: an identity (its address) and an optional debug name.
class ProviderBase
{
public:
  explicit ProviderBase(const char* debugName)
      : debugName_(debugName)
  {}
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;

  const char* debugName() const { return debugName_; }
  /// The debug name, or the address when the provider has none.
  QString describe() const;

private:
  const char* debugName_;
};

namespace detail {

template <class K> struct KeyHash
{
  std::size_t operator()(const K& key) const
  {
    using ::qHash;
    if constexpr (requires { qHash(key, std::size_t(0)); })
      return qHash(key, std::size_t(0));
    else
      return std::hash<K>{}(key);
  }
};

template <class K> QString describeKey(const K& key)
{
  if constexpr (std::is_integral_v<K>)
    return QString::number(key);
  else if constexpr (std::is_convertible_v<const K&, QString>)
    return QString(key);
  else
    return QStringLiteral("...");
}

using Dependencies = std::vector<const ProviderBase*>;

struct FamilyCacheBase
{
  virtual ~FamilyCacheBase() = default;
  /// Forgets the cached values built on any of `doomed`; their holders keep them.
  virtual void forgetDependingOn(const std::unordered_set<const ProviderBase*>& doomed) = 0;
  virtual int liveCount() const = 0;
};

template <class T, class K> struct FamilyCache final : FamilyCacheBase
{
  struct Slot
  {
    std::weak_ptr<T> value;
    quint64 generation = 0;
    Dependencies dependencies;
  };

  void forgetDependingOn(const std::unordered_set<const ProviderBase*>& doomed) override
  {
    std::erase_if(entries, [&](const auto& entry) {
      for (const ProviderBase* dependency : entry.second.dependencies) {
        if (doomed.contains(dependency))
          return true;
      }
      return false;
    });
  }

  int liveCount() const override
  {
    int count = 0;
    for (const auto& entry : entries)
      count += entry.second.value.expired() ? 0 : 1;
    return count;
  }

  std::unordered_map<K, Slot, KeyHash<K>> entries;
  std::unordered_set<K, KeyHash<K>> building;
  quint64 nextGeneration = 0;
};

} // namespace detail

/// Describes one member of a scope. Define it once (`const` at namespace scope, declared
/// `extern` in a header); its address is its identity, so it is neither copied nor moved.
template <class T> class Provider : public ProviderBase
{
public:
  using Factory = std::function<std::unique_ptr<T>(Scope&)>;

  /// A member built by `factory` on first read. The factory may read other providers.
  Provider(Factory factory, const char* debugName = nullptr)
      : ProviderBase(debugName)
      , factory_(std::move(factory))
  {}
  /// A member without factory: it must be filled with Scope::override before it is read.
  explicit Provider(const char* debugName)
      : ProviderBase(debugName)
  {}

private:
  friend class Scope;
  Factory factory_;
};

/// Describes a keyed family of shared objects. `factory` may return a std::unique_ptr<T> or a
/// std::shared_ptr<T>. K needs operator== and qHash or std::hash (QString, qint64, ...).
template <class T, class K> class FamilyProvider : public ProviderBase
{
public:
  using Factory = std::function<std::shared_ptr<T>(Scope&, const K&)>;

  FamilyProvider(Factory factory, const char* debugName = nullptr)
      : ProviderBase(debugName)
      , factory_(std::move(factory))
  {}

private:
  friend class Scope;
  Factory factory_;
};

class Scope : public QObject
{
  Q_OBJECT
public:
  explicit Scope(QObject* parent = nullptr);
  ~Scope() override;

  /// The member of `provider`, created on the first read. Throws ScopeError on a dependency
  /// cycle, on a provider without factory that was not overridden, and after dispose().
  /// A member whose dependency is invalidated while it is being built is not kept: it is
  /// destroyed and the read throws ScopeError; the next read builds it on the new dependency.
  template <class T> T& read(const Provider<T>& provider);

  /// True if the member of `provider` exists (was read or overridden and not invalidated).
  template <class T> bool has(const Provider<T>& provider) const
  {
    return index_.contains(&provider);
  }

  /// Fills the member of `provider` with `object`. An existing member is invalidated first
  /// (with everything built on it). Returns the object, typed as given.
  template <class T, class U> U& override(const Provider<T>& provider, std::unique_ptr<U> object);

  /// Disposes the member of `provider` and every member built on it (in reverse order of
  /// creation) and forgets family values built on them; the next read creates them anew.
  /// Emits invalidated() once per disposed member. Does nothing if the member does not exist.
  template <class T> void invalidate(const Provider<T>& provider) { invalidateMember(&provider); }

  /// The shared object of `family` for `key`, created if no one holds one.
  template <class T, class K>
  std::shared_ptr<T> read(const FamilyProvider<T, K>& family, const K& key);

  /// True if someone still holds the object of `family` for `key`.
  template <class T, class K> bool has(const FamilyProvider<T, K>& family, const K& key) const;

  /// While it lives, reads are not recorded as dependencies of a member being built: for work
  /// that uses members only for the moment and keeps nothing of them (a navigation that asks
  /// the account's client or cache), which may start while something else is being built.
  /// Members built by such reads still record their own dependencies. Hold it around the
  /// reads only, never across a wait.
  ///
  ///   Scope::Untracked untracked(scope);
  ///   HttpClient& api = scope.read(apiClientProvider); // no dependency of what is being built
  class Untracked
  {
  public:
    explicit Untracked(Scope& scope);
    ~Untracked();
    Untracked(const Untracked&) = delete;
    Untracked& operator=(const Untracked&) = delete;

  private:
    Scope& scope_;
    detail::Dependencies ignored_;
    bool stale_ = false;
  };

  /// Destroys every member in reverse order of creation. Afterwards the scope creates
  /// nothing more. Called by the destructor.
  void dispose();
  bool isDisposed() const { return disposed_; }
  /// False from the start of dispose() on: members are going or gone.
  bool isLive() const { return !disposing_ && !disposed_; }

  /// Number of existing members (family values not counted).
  int memberCount() const { return int(members_.size()); }

signals:
  /// A member was disposed by invalidate() or override(): `provider == &someProvider`.
  void invalidated(const quorel::ProviderBase* provider);
  /// dispose() starts: every member is still there, and none is after it returns. Objects
  /// outside the scope that hold on to members let go here.
  void disposing();

private:
  using Owned = std::unique_ptr<void, void (*)(void*)>;

  struct Member
  {
    const ProviderBase* provider;
    Owned object;
    detail::Dependencies dependencies;
  };

  struct Frame
  {
    QString label;
    const ProviderBase* provider; // null for family values
    detail::Dependencies* dependencies;
    bool* stale; // set when something it read is invalidated before it is built
  };

  class FrameGuard
  {
  public:
    FrameGuard(Scope& scope, Frame frame);
    ~FrameGuard();
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

  private:
    Scope& scope_;
  };

  template <class T> static void destroy(void* object) { delete static_cast<T*>(object); }

  void* existing(const ProviderBase* provider);
  void* build(const ProviderBase* provider, const std::function<Owned()>& make);
  [[noreturn]] static void failStale(const QString& label);
  void insertMember(const ProviderBase* provider, Owned object, detail::Dependencies dependencies);
  void invalidateMember(const ProviderBase* provider);
  void noteDependencies(const detail::Dependencies& dependencies);
  void ensureCanCreate(const QString& what) const;
  [[noreturn]] void failCycle(const QString& label) const;
  [[noreturn]] static void fail(const QString& message);

  template <class T, class K>
  std::shared_ptr<detail::FamilyCache<T, K>> familyCache(const FamilyProvider<T, K>& family);

  std::vector<std::unique_ptr<Member>> members_; // creation order
  std::unordered_map<const ProviderBase*, Member*> index_;
  std::unordered_map<const ProviderBase*, std::shared_ptr<detail::FamilyCacheBase>> families_;
  std::vector<Frame> frames_;
  bool disposing_ = false;
  bool disposed_ = false;
};

template <class T> T& Scope::read(const Provider<T>& provider)
{
  if (void* object = existing(&provider))
    return *static_cast<T*>(object);
  return *static_cast<T*>(build(&provider, [&]() -> Owned {
    if (!provider.factory_)
      fail(QStringLiteral("Scope: %1 has no factory and was not overridden")
               .arg(provider.describe()));
    std::unique_ptr<T> object = provider.factory_(*this);
    if (!object)
      fail(QStringLiteral("Scope: the factory of %1 returned nothing").arg(provider.describe()));
    return Owned(object.release(), &destroy<T>);
  }));
}

template <class T, class U>
U& Scope::override(const Provider<T>& provider, std::unique_ptr<U> object)
{
  static_assert(std::is_base_of_v<T, U>, "the object must be a T");
  static_assert(std::is_same_v<T, U> || std::has_virtual_destructor_v<T>,
                "overriding with a derived type needs a virtual destructor in the base");
  if (!object)
    fail(QStringLiteral("Scope: override of %1 with nothing").arg(provider.describe()));
  ensureCanCreate(provider.describe());
  U& result = *object;
  invalidateMember(&provider);
  T* base = object.release();
  insertMember(&provider, Owned(base, &destroy<T>), {});
  return result;
}

template <class T, class K>
std::shared_ptr<detail::FamilyCache<T, K>> Scope::familyCache(const FamilyProvider<T, K>& family)
{
  using Cache = detail::FamilyCache<T, K>;
  auto it = families_.find(&family);
  if (it == families_.end()) {
    ensureCanCreate(family.describe());
    it = families_.emplace(&family, std::make_shared<Cache>()).first;
  }
  return std::static_pointer_cast<Cache>(it->second);
}

template <class T, class K>
std::shared_ptr<T> Scope::read(const FamilyProvider<T, K>& family, const K& key)
{
  using Cache = detail::FamilyCache<T, K>;
  const std::shared_ptr<Cache> cache = familyCache(family);
  if (auto it = cache->entries.find(key); it != cache->entries.end()) {
    if (std::shared_ptr<T> value = it->second.value.lock()) {
      noteDependencies(it->second.dependencies);
      return value;
    }
    cache->entries.erase(it);
  }

  const QString label =
      QStringLiteral("%1[%2]").arg(family.describe(), detail::describeKey<K>(key));
  if (cache->building.contains(key))
    failCycle(label);
  ensureCanCreate(label);

  detail::Dependencies dependencies;
  std::shared_ptr<T> inner;
  bool stale = false;
  {
    cache->building.insert(key);
    struct Unmark
    {
      Cache& cache;
      const K& key;
      ~Unmark() { cache.building.erase(key); }
    } unmark{*cache, key};
    FrameGuard frame(*this, Frame{label, nullptr, &dependencies, &stale});
    inner = family.factory_(*this, key);
  }
  if (stale) {
    inner.reset();
    failStale(label);
  }
  if (!inner)
    fail(QStringLiteral("Scope: the factory of %1 returned nothing").arg(label));

  // The handed-out pointer drops the cache entry when its last holder lets go.
  const quint64 generation = ++cache->nextGeneration;
  T* raw = inner.get();
  std::shared_ptr<T> value(raw, [inner = std::move(inner), weakCache = std::weak_ptr<Cache>(cache),
                                 key, generation](T*) mutable {
    if (const std::shared_ptr<Cache> c = weakCache.lock()) {
      auto it = c->entries.find(key);
      if (it != c->entries.end() && it->second.generation == generation)
        c->entries.erase(it);
    }
    inner.reset();
  });
  cache->entries[key] = typename Cache::Slot{value, generation, dependencies};
  noteDependencies(dependencies);
  return value;
}

template <class T, class K> bool Scope::has(const FamilyProvider<T, K>& family, const K& key) const
{
  const auto it = families_.find(&family);
  if (it == families_.end())
    return false;
  const auto& entries = static_cast<const detail::FamilyCache<T, K>&>(*it->second).entries;
  const auto slot = entries.find(key);
  return slot != entries.end() && !slot->second.value.expired();
}

} // namespace quorel

Q_DECLARE_METATYPE(const quorel::ProviderBase*)
