import QtQuick
import Quorel.Text

// Wrapped texts of the message size, in English and Persian, at the default line height and
// at 1.25.
Item {
  width: 480; height: 600
  FormattedTextModel { id: en
    body: "This is a long English message that wraps over several lines in a narrow bubble." }
  FormattedTextModel { id: fa
    body: "این یک پیام فارسی بلند است که در یک حباب باریک روی چند خط شکسته می‌شود و ادامه دارد." }
  RunText { objectName: "en"; source: en; width: 200; fontSize: 15 }
  RunText { objectName: "fa"; source: fa; width: 200; fontSize: 15; y: 200; rightToLeft: true }
  RunText { objectName: "tight"; source: en; width: 200; fontSize: 15; lineHeight: 1.25; y: 400 }
}
