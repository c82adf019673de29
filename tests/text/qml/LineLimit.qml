import QtQuick
import Quorel.Text

Item {
  width: 220; height: 300
  FormattedTextModel { id: m; objectName: "model"; preview: true
    body: "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen" }
  RunText { objectName: "text"; source: m; width: 200; maximumLineCount: 2 }
  RunText { objectName: "full"; source: m; width: 200; y: 100 }
}
