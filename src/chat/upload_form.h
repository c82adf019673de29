#pragma once

// One file sent as a multipart form: its "file" field carries the upload (its bytes in memory,
// else its file on disk, read piece by piece while it goes), then any text fields.
//
//   HttpRequest put = fileForm("PUT", u"/me/avatar"_s, upload);
//   HttpRequest post = fileForm("POST", u"/attachments"_s, upload, {{"width", "640"}});

#include "chat/upload.h"
#include "net/http_types.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace quorel {

/// The request (no owner set). The file field's type is the upload's media type, else guessed from
/// its name, else application/octet-stream. Throws UploadFailed when the file cannot be read.
HttpRequest fileForm(QByteArray method, QString path, const Upload& upload,
                     const QList<std::pair<QByteArray, QByteArray>>& fields = {});

} // namespace quorel
