import QtQuick
import Pelvo

// The preview column of a wide appearance settings: the "Preview" heading
// and the sample table 12 px below it; the rest of the column stays empty.
Item {
    id: preview

    property real rowHeight: 42

    PreviewHeading {
        id: heading
        objectName: "previewHeading"
        width: preview.width
    }
    SamplePreviewBody {
        x: 0
        y: heading.height + 12
        width: preview.width
        rowHeight: preview.rowHeight
    }
}
