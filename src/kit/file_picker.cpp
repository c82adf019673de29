/*
 * Supplies the default picker, which answers each request as a dismissed dialog would, and builds
 * the name filters for a dialog in the window's language.
 */
#include "kit/file_picker.h"

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<std::optional<QList<QUrl>>> FilePicker::pickFiles(bool media)
{
  Q_UNUSED(media)
  co_return std::nullopt;
}

QCoro::Task<std::optional<QUrl>> FilePicker::pickImageFile()
{
  co_return std::nullopt;
}

QStringList pickerFilters(bool media, const S& s)
{
  // An empty list stands for no restriction on the files offered.
  if (!media)
    return {};
  // Only the name is translated; the patterns stay the same in both languages.
  return {s.t(u"Pictures and videos"_s, u"عکس‌ها و ویدیوها"_s) +
          u" (*.jpg *.jpeg *.png *.gif *.webp *.heic *.heif *.bmp *.mp4 *.mov *.m4v *.webm "
          "*.mkv *.avi)"_s};
}

QStringList imagePickerFilters(const S& s)
{
  return {s.t(u"Pictures"_s, u"تصویرها"_s) +
          u" (*.jpg *.jpeg *.png *.gif *.webp *.heic *.heif *.bmp)"_s};
}

const Provider<FilePicker> filePickerProvider{[](Scope&) { return std::make_unique<FilePicker>(); },
                                              "filePicker"};

} // namespace quorel
