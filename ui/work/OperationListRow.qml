import QtQuick
import Pelvo

// One active operation: publish text, media, channel. Read-only; the name
// that tells two alike apart is carried, not shown.
Rectangle {
    id: row

    required property string publishAt
    required property string media
    required property string channel

    height: 56
    color: Theme.cardSurface

    Rectangle {
        y: 55
        width: row.width
        height: 1
        color: Theme.tintedSurface
    }
    PlainText { objectName: "publishCell"; x: 12; width: 250; height: 56; clip: true; verticalAlignment: Text.AlignVCenter; text: row.publishAt }
    PlainText { objectName: "mediaCell"; x: 262; width: 180; height: 56; clip: true; verticalAlignment: Text.AlignVCenter; text: row.media }
    PlainText {
        objectName: "channelCell"; x: 442; width: 320; height: 56; clip: true; verticalAlignment: Text.AlignVCenter
        color: Theme.secondaryText; text: row.channel
    }
}
