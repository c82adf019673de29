import QtQuick
import Quorel.Text

Item {
  width: 700; height: 300
  FormattedTextModel { id: longModel; objectName: "long" }
  FormattedTextModel { id: shortModel; objectName: "short"; body: "a few words that wrap at a narrow width" }
  RunText { objectName: "longText"; source: longModel; width: 600; height: 100; clip: true }
  RunText { objectName: "shortText"; source: shortModel; width: 600; y: 150 }
}
