import QtQuick
import Pelvo

// "Preview" over the sample table: the base size in the secondary colour.
PlainText {
    text: "Preview"
    color: Theme.secondaryText
}
