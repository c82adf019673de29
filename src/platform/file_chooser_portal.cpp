/*
 * Opens the desktop's file dialogs over D-Bus and turns their answers into awaited results.
 * Opening and saving each build an options map and share one routine, which creates a pending
 * record, subscribes to the request's Response signal, makes the call and waits on the record's
 * result. That result comes from the signal, from a failed call, or from the destructor. Records
 * stay listed while they wait so that the destructor can find and end them.
 */
#include "platform/file_chooser_portal.h"

#include "base/log.h"
#include "base/shared_result.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.FileChooser"_s;
const QString kRequest = u"org.freedesktop.portal.Request"_s;

/// A folder as the portal takes it: its path's bytes with a closing zero.
QByteArray folderBytes(const QString& folder)
{
  QByteArray bytes = folder.toUtf8();
  bytes.append('\0');
  return bytes;
}

QList<PortalFilterWire> wireOf(const QList<PortalFilter>& filters)
{
  QList<PortalFilterWire> out;
  for (const PortalFilter& filter : filters) {
    PortalFilterWire wire{filter.name, {}};
    for (const QString& glob : filter.globs)
      wire.patterns.append({0, glob});
    out.append(wire);
  }
  return out;
}

void registerWireTypes()
{
  // The static initialiser registers the types once, however many portals are created. Without
  // registration the nested filter list could not be written into a D-Bus message.
  static const bool done = [] {
    qDBusRegisterMetaType<PortalPatternWire>();
    qDBusRegisterMetaType<QList<PortalPatternWire>>();
    qDBusRegisterMetaType<PortalFilterWire>();
    qDBusRegisterMetaType<QList<PortalFilterWire>>();
    return true;
  }();
  Q_UNUSED(done);
}

/// Receives a request object's Response signal. The answer is handed on from the event loop,
/// not from within the bus's delivery: whoever waits for it may end the request (and this
/// receiver) at once.
class ResponseReceiver : public QObject
{
  Q_OBJECT
public:
  std::function<void(uint, const QVariantMap&)> answered;

public slots:
  void onResponse(const QDBusMessage& message)
  {
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2)
      return;
    QVariantMap results;
    // A map inside a D-Bus message usually arrives still packed as a QDBusArgument and must be
    // unpacked; a plain map is accepted too.
    const QVariant second = args.at(1);
    if (second.canConvert<QDBusArgument>())
      second.value<QDBusArgument>() >> results;
    else
      results = second.toMap();
    const uint code = args.at(0).toUInt();
    // The code and map are copied into the queued call. With `this` as its context, the call is
    // dropped if the receiver is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this, code, results] {
          if (answered)
            answered(code, results);
        },
        Qt::QueuedConnection);
  }
};

/// A receiver goes with deleteLater: it may be let go of while its own call runs.
struct LaterDelete
{
  void operator()(QObject* object) const { object->deleteLater(); }
};

PortalChoice choiceOf(uint code, const QVariantMap& results)
{
  if (code != 0)
    return {PortalChoice::Kind::dismissed, {}};
  PortalChoice choice{PortalChoice::Kind::picked, {}};
  for (const QString& uri : results.value(u"uris"_s).toStringList()) {
    const QUrl url(uri);
    if (url.isValid() && !url.isEmpty())
      choice.files.append(url);
  }
  // Success without a usable URI counts as dismissed, so a picked choice holds at least one file.
  if (choice.files.isEmpty())
    choice.kind = PortalChoice::Kind::dismissed;
  return choice;
}

} // namespace

QList<PortalFilter> portalFilters(const QStringList& nameFilters)
{
  // "Name (*.a *.b)": the name, then the patterns between the last brackets.
  static const QRegularExpression form(u"^(.*?)\\s*\\(([^()]*)\\)\\s*$"_s);
  QList<PortalFilter> out;
  for (const QString& nameFilter : nameFilters) {
    const QRegularExpressionMatch m = form.match(nameFilter);
    // Without brackets the whole text serves as both name and patterns. "Pictures (new) (*.png)"
    // gives the name "Pictures (new)"; "(*.png)" has no name and takes its pattern instead;
    // "Pictures ()" is dropped.
    const QString name = m.hasMatch() ? m.captured(1).trimmed() : nameFilter.trimmed();
    const QString patterns = m.hasMatch() ? m.captured(2) : nameFilter;
    const QStringList globs = patterns.split(u' ', Qt::SkipEmptyParts);
    if (globs.isEmpty())
      continue;
    out.append({name.isEmpty() ? globs.join(u' ') : name, globs});
  }
  return out;
}

QString portalRequestPath(const QString& uniqueName, const QString& token)
{
  QString sender = uniqueName;
  if (sender.startsWith(u':'))
    sender.remove(0, 1);
  // Object path elements may not contain dots.
  sender.replace(u'.', u'_');
  return u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/' + token;
}

// One request in progress: its result, its signal receiver and the paths it follows. The list and
// the waiting coroutine share ownership, while the callbacks hold only weak references.
struct FileChooserPortal::Pending
{
  std::shared_ptr<SharedResult<PortalChoice>> result =
      std::make_shared<SharedResult<PortalChoice>>();
  std::unique_ptr<ResponseReceiver, LaterDelete> receiver{new ResponseReceiver};
  QStringList paths;
};

FileChooserPortal::FileChooserPortal(const QDBusConnection& bus, const QString& service,
                                     QObject* parent)
    : QObject(parent)
    , bus_(bus)
    , service_(service)
{
  registerWireTypes();
}

FileChooserPortal::~FileChooserPortal()
{
  // The window goes: whoever waits gets no file.
  closing_ = true;
  // A QPointer is cleared only in QObject's own destructor, so a waiter resumed by this loop still
  // sees the portal; `closing_`, set beforehand, tells it to leave the list alone.
  const QList<std::shared_ptr<Pending>> waiting = std::exchange(pending_, {});
  for (const std::shared_ptr<Pending>& p : waiting) {
    forget(*p);
    p->result->setValue({PortalChoice::Kind::dismissed, {}});
  }
}

QCoro::Task<PortalChoice> FileChooserPortal::openFiles(PortalOpen request)
{
  QVariantMap options{{u"multiple"_s, request.multiple}, {u"modal"_s, true}};
  if (!request.filters.isEmpty())
    options.insert(u"filters"_s, QVariant::fromValue(wireOf(request.filters)));
  // An empty folder is left out, since it would otherwise be sent as a single zero byte.
  if (!request.folder.isEmpty())
    options.insert(u"current_folder"_s, folderBytes(request.folder));
  // A named task: GCC 12 destroys a temporary awaited in a co_return twice.
  auto asking = ask(u"OpenFile"_s, request.title, options);
  co_return co_await asking;
}

QCoro::Task<PortalChoice> FileChooserPortal::saveFile(PortalSave request)
{
  QVariantMap options{{u"modal"_s, true}};
  if (!request.name.isEmpty())
    options.insert(u"current_name"_s, request.name);
  if (!request.folder.isEmpty())
    options.insert(u"current_folder"_s, folderBytes(request.folder));
  auto asking = ask(u"SaveFile"_s, request.title, options);
  co_return co_await asking;
}

QCoro::Task<PortalChoice> FileChooserPortal::ask(QString method, QString title, QVariantMap options)
{
  // Without a bus the default choice, unavailable, is returned before anything is registered.
  if (!bus_.isConnected())
    co_return PortalChoice{};
  auto pending = std::make_shared<Pending>();
  // The serial gives each request of this object its own token, "quorel1", then "quorel2", so
  // dialogs open together listen on different paths.
  const QString token = u"quorel%1"_s.arg(++serial_);
  options.insert(u"handle_token"_s, token);
  // Weak because the record owns the receiver, which owns the function below; a strong reference
  // would be a cycle and the record would never be freed.
  std::weak_ptr<Pending> weak = pending;
  pending->receiver->answered = [weak](uint code, const QVariantMap& results) {
    if (auto p = weak.lock())
      p->result->setValue(choiceOf(code, results));
  };
  // Subscribed before the call: the answer may come before the call's reply.
  listen(*pending, portalRequestPath(bus_.baseService(), token));
  pending_.append(pending);

  QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, method);
  // The empty first argument is the parent window: the dialog is tied to none.
  call << QString() << title << options;
  // The ten seconds limit only the reply that names the request object. The user's choice comes
  // later as a signal and may take any time.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 10'000), this);
  QPointer<FileChooserPortal> self(this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [self, weak](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            auto p = weak.lock();
            // The signal may have answered before this reply; its result must not be overwritten.
            if (!self || !p || p->result->isDone())
              return;
            const QDBusMessage reply = w->reply();
            // An error, a timeout included, means no dialog can be expected, so the waiter gets
            // unavailable and can show its own.
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
              p->result->setValue(PortalChoice{});
              return;
            }
            // An older portal names the request object its own way.
            const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
            if (!path.isEmpty())
              self->listen(*p, path);
          });

  SharedResult<PortalChoice>::Awaiter waiting{pending->result};
  // This coroutine's own reference keeps the record alive even after the destructor has emptied
  // the list.
  const PortalChoice choice = co_await waiting;
  // Answered while the portal object goes: it has let go of the request already.
  if (self && !closing_) {
    forget(*pending);
    pending_.removeAll(pending);
  }
  co_return choice;
}

void FileChooserPortal::listen(Pending& pending, const QString& path)
{
  // The reply normally names the path already followed; each path is recorded once, so forget()
  // disconnects it once.
  if (pending.paths.contains(path))
    return;
  pending.paths.append(path);
  bus_.connect(service_, path, kRequest, u"Response"_s, pending.receiver.get(),
               SLOT(onResponse(QDBusMessage)));
}

// Undoes every listen() of the request. The receiver is deleted later, not at once, so a late
// signal could still reach it if it stayed connected.
void FileChooserPortal::forget(Pending& pending)
{
  for (const QString& path : std::as_const(pending.paths))
    bus_.disconnect(service_, path, kRequest, u"Response"_s, pending.receiver.get(),
                    SLOT(onResponse(QDBusMessage)));
  pending.paths.clear();
}

// The order of the fields is the wire format (us); the reader below must take them in the same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalPatternWire& pattern)
{
  argument.beginStructure();
  argument << pattern.kind << pattern.pattern;
  argument.endStructure();
  return argument;
}

// Registering a type with QtDBus needs this reading operator beside the writing one.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalPatternWire& pattern)
{
  argument.beginStructure();
  argument >> pattern.kind >> pattern.pattern;
  argument.endStructure();
  return argument;
}

// Writes the name and then the pattern list, whose entries go through the pattern operator above,
// giving (sa(us)).
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterWire& filter)
{
  argument.beginStructure();
  argument << filter.name << filter.patterns;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterWire& filter)
{
  argument.beginStructure();
  argument >> filter.name >> filter.patterns;
  argument.endStructure();
  return argument;
}

const Provider<FileChooserPortal> fileChooserPortalProvider{
    [](Scope&) { return std::make_unique<FileChooserPortal>(); }, "fileChooserPortal"};

} // namespace quorel

#include "file_chooser_portal.moc"
