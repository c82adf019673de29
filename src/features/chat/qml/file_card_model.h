#pragma once

// The view models of the file cards (the rules are features/chat/file_card.h):
//
//   FileCardModel { downloadKey: "903"; name: "Report.pdf"; mime: "application/pdf"
//                   url: "https://…/files/903"; size: 48213 }
//       // row, box, icon, label, bar, progress (-1 while unknown), line, danger, cancelShown;
//       // tap(), cancel()
//   LocalFileModel { clientMsgId: message.clientMsgId; state: message.state; file: entry }
//       // row ("uploading", "failed", "waiting"), progress (-1 while unknown), line;
//       // cancel(), retry()
//
// A card follows only its own key of the window's downloads map (or its own message's upload
// progress) and the window's language. While QML builds a card its inputs arrive one by one:
// the card tells what it draws once it is complete, and only when a binding may have read
// something else (an input came after a read, or attaching to the window changed it).

#include "base/screen_model.h"
#include "features/chat/file_card.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorel {

class FileCardModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString downloadKey READ downloadKey WRITE setDownloadKey NOTIFY inputChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputChanged)
  Q_PROPERTY(QString mime READ mime WRITE setMime NOTIFY inputChanged)
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputChanged)
  Q_PROPERTY(double size READ size WRITE setSize NOTIFY inputChanged)
  /// The chat the file was sent in (a whole number; 0: none): its PDF viewer closes when it locks.
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputChanged)
  /// "none", "running", "paused", "failed" or "done".
  Q_PROPERTY(QString row READ row NOTIFY changed)
  /// "download", "ring" or "type".
  Q_PROPERTY(QString box READ box NOTIFY changed)
  Q_PROPERTY(QString icon READ icon NOTIFY changed)
  Q_PROPERTY(QString label READ label NOTIFY changed)
  Q_PROPERTY(bool bar READ bar NOTIFY changed)
  /// 0..1, or -1 while the total is unknown.
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString line READ line NOTIFY changed)
  Q_PROPERTY(bool danger READ danger NOTIFY changed)
  Q_PROPERTY(bool cancelShown READ cancelShown NOTIFY changed)

public:
  explicit FileCardModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString downloadKey() const { return transfer_.file().key; }
  void setDownloadKey(const QString& key);
  QString name() const { return transfer_.file().name; }
  void setName(const QString& name);
  QString mime() const { return transfer_.file().mime; }
  void setMime(const QString& mime);
  QString url() const { return transfer_.file().url; }
  void setUrl(const QString& url);
  double size() const { return double(transfer_.file().size); }
  void setSize(double size);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId);

  QString row() const;
  QString box() const { return read().box; }
  QString icon() const { return read().icon; }
  QString label() const { return read().label; }
  bool bar() const { return read().bar; }
  double progress() const { return read().progress.value_or(-1); }
  QString line() const { return read().line; }
  bool danger() const { return read().danger; }
  bool cancelShown() const { return read().cancel; }

  /// Pauses a running download, opens a PDF in the viewer, else opens or downloads the file.
  Q_INVOKABLE void tap();
  Q_INVOKABLE void cancel();

  const chat::FileTransfer& transfer() const { return transfer_; }

  void classBegin() override;
  void componentComplete() override;

signals:
  void inputChanged();

private:
  chat::FileCardLook look() const;
  /// look(), for a property read: notes that a binding has seen it.
  chat::FileCardLook read() const;
  void change(const std::function<void(chat::FileTransfer::File&)>& edit);
  void transferChanged();

  chat::FileTransfer transfer_;
  qint64 roomId_ = 0;
  // Being built by QML: changes are told once it is complete.
  bool building_ = false;
  bool attaching_ = false;
  // While building: a property was read, and an input changed after a read.
  mutable bool read_ = false;
  bool stale_ = false;
  // What the card's properties gave when they were last told.
  chat::FileCardLook told_;
  // look() as last worked out, and in which language.
  mutable std::optional<chat::FileCardLook> look_;
  mutable bool lookFa_ = false;
};

class LocalFileModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString clientMsgId READ clientMsgId WRITE setClientMsgId NOTIFY inputChanged)
  /// The message's state: 1 waiting, 2 failed, 3 uploading.
  Q_PROPERTY(int state READ state WRITE setState NOTIFY inputChanged)
  /// The entry of the message's `local_files` (name, size, ...).
  Q_PROPERTY(QVariantMap file READ file WRITE setFile NOTIFY inputChanged)
  Q_PROPERTY(QString name READ name NOTIFY inputChanged)
  /// "uploading", "failed" or "waiting".
  Q_PROPERTY(QString row READ row NOTIFY changed)
  /// 0..1, or -1 while it is not known.
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString line READ line NOTIFY changed)

public:
  explicit LocalFileModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString clientMsgId() const { return upload_.clientMsgId(); }
  void setClientMsgId(const QString& id);
  int state() const { return state_; }
  void setState(int state);
  QVariantMap file() const { return file_; }
  void setFile(const QVariantMap& file);
  QString name() const { return file_.value(QStringLiteral("name")).toString(); }

  QString row() const;
  double progress() const { return upload_.progress().value_or(-1); }
  QString line() const;

  /// Stops the upload (the message ends failed).
  Q_INVOKABLE void cancel();
  /// Sends the failed message again.
  Q_INVOKABLE void retry();

signals:
  void inputChanged();

private:
  chat::LocalUpload upload_;
  int state_ = 0;
  QVariantMap file_;
};

} // namespace quorel
