import QtQuick
import Pelvo

// The discovery controller's last word once no run is active: a run's
// result, a refused start or a review's outcome.
PlainText {
    objectName: "discoveryStatusLine"
    wrapMode: Text.WordWrap
    color: Theme.secondaryText
}
