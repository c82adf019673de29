import QtQuick
import Quorel.Text

Flickable {
  width: 700; height: 400
  contentWidth: 700
  contentHeight: longText.height
  FormattedTextModel { id: longModel; objectName: "long" }
  RunText { id: longText; objectName: "longText"; source: longModel; width: 600; height: implicitHeight }
}
