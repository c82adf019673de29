/*
 * Creates, tracks and destroys a window's members. Each factory runs under a frame on frames_, and
 * a read adds its provider to the top frame, which is how a member's dependencies are learned.
 * members_ owns the objects in creation order and index_ points into it for lookup, so both must
 * change together. Invalidation and disposal rely on that order to destroy dependents before what
 * they were built on.
 */
#include "base/scope.h"

#include "base/log.h"

#include <algorithm>

namespace quorel {

QString ProviderBase::describe() const
{
  if (debugName_)
    return QString::fromUtf8(debugName_);
  return QStringLiteral("provider@0x%1").arg(quintptr(this), 0, 16);
}

Scope::FrameGuard::FrameGuard(Scope& scope, Frame frame)
    : scope_(scope)
{
  scope_.frames_.push_back(std::move(frame));
}

Scope::FrameGuard::~FrameGuard()
{
  // Runs also when a factory throws, so a failed build leaves no frame behind to collect later
  // reads.
  scope_.frames_.pop_back();
}

Scope::Untracked::Untracked(Scope& scope)
    : scope_(scope)
{
  // A frame of no member: what is read inside lands here and is forgotten.
  scope_.frames_.push_back(Frame{QStringLiteral("(untracked)"), nullptr, &ignored_, &stale_});
}

Scope::Untracked::~Untracked()
{
  scope_.frames_.pop_back();
}

Scope::Scope(QObject* parent)
    : QObject(parent)
{}

Scope::~Scope()
{
  dispose();
}

void Scope::fail(const QString& message)
{
  throw ScopeError(message.toStdString());
}

void Scope::failCycle(const QString& label) const
{
  QStringList path;
  bool inCycle = false;
  // Frames before the first match only led to the cycle and are left out: with A, B, C on the
  // stack and B read again, the path is B -> C -> B.
  for (const Frame& frame : frames_) {
    inCycle = inCycle || frame.label == label;
    if (inCycle)
      path << frame.label;
  }
  path << label;
  fail(QStringLiteral("Scope: dependency cycle: %1").arg(path.join(QStringLiteral(" -> "))));
}

void Scope::failStale(const QString& label)
{
  fail(QStringLiteral("Scope: %1 was dropped: something it was built on was invalidated while "
                      "it was being built")
           .arg(label));
}

void Scope::ensureCanCreate(const QString& what) const
{
  // Reached just where something would be created. A read of an existing member returns earlier,
  // so destructors running during dispose() can still use older members.
  if (disposing_ || disposed_)
    fail(QStringLiteral("Scope: %1 read after dispose()").arg(what));
}

void Scope::noteDependencies(const detail::Dependencies& dependencies)
{
  if (frames_.empty())
    return;
  // Only the innermost frame records the read; outer members depend on it through the member being
  // built.
  detail::Dependencies& into = *frames_.back().dependencies;
  for (const ProviderBase* dependency : dependencies) {
    if (std::find(into.begin(), into.end(), dependency) == into.end())
      into.push_back(dependency);
  }
}

void* Scope::existing(const ProviderBase* provider)
{
  const auto it = index_.find(provider);
  if (it == index_.end())
    return nullptr;
  noteDependencies({provider});
  return it->second->object.get();
}

void* Scope::build(const ProviderBase* provider, const std::function<Owned()>& make)
{
  const QString label = provider->describe();
  // Compares provider addresses, so equal debug names do not count as a cycle. Family frames hold
  // null here and are checked by their own set of keys being built.
  for (const Frame& frame : frames_) {
    if (frame.provider == provider)
      failCycle(label);
  }
  ensureCanCreate(label);

  detail::Dependencies dependencies;
  Owned object(nullptr, nullptr);
  bool stale = false;
  {
    // The inner block pops the frame before noteDependencies below, so the new member is recorded
    // for whoever asked for it and not as its own dependency.
    FrameGuard frame(*this, Frame{label, provider, &dependencies, &stale});
    object = make();
  }
  if (stale) {
    object.reset(); // it may hold on to what was disposed
    failStale(label);
  }
  void* result = object.get();
  insertMember(provider, std::move(object), std::move(dependencies));
  noteDependencies({provider});
  return result;
}

void Scope::insertMember(const ProviderBase* provider, Owned object,
                         detail::Dependencies dependencies)
{
  // A factory can fill its own provider through override() while it runs; inserting again would
  // leave two members for one provider.
  if (index_.contains(provider))
    fail(QStringLiteral("Scope: %1 was filled while it was being created")
             .arg(provider->describe()));
  auto member =
      std::make_unique<Member>(Member{provider, std::move(object), std::move(dependencies)});
  index_[provider] = member.get();
  members_.push_back(std::move(member));
}

void Scope::invalidateMember(const ProviderBase* provider)
{
  const auto first = std::find_if(members_.begin(), members_.end(),
                                  [&](const auto& member) { return member->provider == provider; });
  if (first == members_.end())
    return;

  // Members are kept in creation order and a member is created after everything it read, so
  // one pass forward finds everything built on `provider`, directly or not.
  std::unordered_set<const ProviderBase*> doomed{provider};
  // Collects the doomed in creation order. If B read A, C read B and D read neither, invalidating
  // A gives A, B, C, which are destroyed as C, B, A.
  std::vector<const ProviderBase*> order{provider};
  for (auto it = std::next(first); it != members_.end(); ++it) {
    const auto& dependencies = (*it)->dependencies;
    const bool builtOnDoomed =
        std::any_of(dependencies.begin(), dependencies.end(),
                    [&](const ProviderBase* d) { return doomed.contains(d); });
    if (builtOnDoomed) {
      doomed.insert((*it)->provider);
      order.push_back((*it)->provider);
    }
  }

  for (const auto& family : families_)
    family.second->forgetDependingOn(doomed);
  // Members being built on anything doomed are dropped when their factories return.
  for (const Frame& frame : frames_) {
    const auto& read = *frame.dependencies;
    if (std::any_of(read.begin(), read.end(),
                    [&](const ProviderBase* d) { return doomed.contains(d); }))
      *frame.stale = true;
  }

  // Destroy the newest first. Each leaves the index just before it is destroyed, so its
  // destructor can still read the members it was built on.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // Looked up again each round, since erasing shifts positions and a destructor may itself have
    // removed members.
    const auto found = std::find_if(members_.begin(), members_.end(),
                                    [&](const auto& member) { return member->provider == *it; });
    if (found == members_.end())
      continue;
    std::unique_ptr<Member> member = std::move(*found);
    members_.erase(found);
    index_.erase(member->provider);
    member.reset();
  }

  // Emitted after the whole group is gone, so a slot that reads one of these providers builds a
  // fresh member.
  for (const ProviderBase* disposed : order)
    emit invalidated(disposed);
}

void Scope::dispose()
{
  if (disposed_ || disposing_)
    return;
  // Emitted before the flag is set, so slots can still read and even create members.
  emit disposing();
  disposing_ = true;
  while (!members_.empty()) {
    // Taken out of both containers before destruction, so a destructor finds the older members but
    // not its own.
    std::unique_ptr<Member> member = std::move(members_.back());
    members_.pop_back();
    index_.erase(member->provider);
    member.reset();
  }
  int stillHeld = 0;
  for (const auto& family : families_)
    stillHeld += family.second->liveCount();
  if (stillHeld > 0)
    qCWarning(lcQuorel).noquote()
        << QStringLiteral("Scope: disposed while %1 family value(s) are still held").arg(stillHeld);
  // Held family values survive this. Their deleters reach the cache through a weak pointer and
  // skip it once it is gone.
  families_.clear();
  disposing_ = false;
  disposed_ = true;
}

} // namespace quorel
