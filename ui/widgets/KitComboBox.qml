import QtQuick
import QtQuick.Controls as C
import QtQuick.Templates as T
import Pelvo

// The drop-down of the forms: `model` lists the choice texts, `currentIndex`
// and `currentValue` stay aligned, and `selected` reports every choice the
// user makes (also of the row that was already current). Assistive
// technology reads the current value and whether the list is open; its
// default action toggles the list like a click, its expand action opens it.
//
// With `valueBound` (editors that bind the value rather than the index) the
// value is the owner's alone: the box only finds it among the choices (no
// selection when it is not one) and never writes it, so neither the box's
// making nor a new model can put another choice in a stored value's place.
//
// The box changes `currentIndex` and `currentValue` itself without dropping
// a binding its owner gave them: a bound box shows the user's choice at once
// and follows the owner's value again at its next change. An owner takes
// the user's choices from `selected`, never from the change signals, which
// the box's own alignment raises too.
Item {
    id: root

    property var model: []
    property int currentIndex: 0
    property string currentValue: ""
    property bool valueBound: false
    property string accessibleLabel: ""
    readonly property bool popupOpen: own.box !== null && own.box.popup.visible
    readonly property int count: size()
    // Qt's box itself (see `control` below); null until this item is complete.
    readonly property alias box: own.box

    signal selected(string value)

    function takeFocus() {
        if (own.box !== null)
            own.box.forceActiveFocus(Qt.OtherFocusReason)
        else
            own.focusAsked = true
    }

    function size() {
        return model && model.length !== undefined ? model.length : 0
    }

    function textAt(i) {
        return i >= 0 && i < size() && model[i] !== undefined && model[i] !== null ? String(model[i]) : ""
    }

    // The width that shows its longest choice whole beside the arrow.
    function fitWidth() {
        // Read here so that a binding to this measures again at a new text size.
        void metrics.font
        let widest = 0
        for (let i = 0, n = size(); i < n; ++i)
            widest = Math.max(widest, metrics.advanceWidth(textAt(i)))
        const b = own.box
        if (b === null)
            return Math.ceil(widest)
        return Math.ceil(widest) + b.leftPadding + b.rightPadding + b.contentItem.leftPadding + b.contentItem.rightPadding
    }

    function indexOfText(v) {
        for (let i = 0, n = size(); i < n; ++i)
            if (textAt(i) === v)
                return i
        return -1
    }

    // The box's own writes (see above).
    function setIndex(i) {
        KitProperty.write(root, "currentIndex", i)
    }

    function setValue(v) {
        KitProperty.write(root, "currentValue", v)
    }

    property bool aligning: false
    property string lastRejected: ""
    // Nothing is aligned before the box is whole: during its making the
    // model, index and value arrive in any order.
    property bool tracking: false

    function alignIndexWithValue() {
        if (aligning || !tracking)
            return
        if (currentIndex >= 0 && currentIndex < size() && textAt(currentIndex) === currentValue)
            return
        if (currentIndex === -1 && currentValue === lastRejected)
            return
        const found = indexOfText(currentValue)
        aligning = true
        if (found >= 0 || valueBound) {
            // A bound value outside the choices (an imported one) is data, not a slip.
            setIndex(found)
        } else if (currentValue !== "") {
            lastRejected = currentValue
            console.warn("KitComboBox: \"" + currentValue + "\" is not among the choices; the selection was cleared")
            setIndex(-1)
            setValue("")
        }
        aligning = false
    }

    function applyIndex() {
        if (aligning || !tracking)
            return
        if (valueBound)
            return
        aligning = true
        setValue(textAt(currentIndex))
        aligning = false
    }

    function applyModel() {
        if (!tracking)
            return
        if (valueBound) {
            aligning = true
            setIndex(indexOfText(currentValue))
            aligning = false
            return
        }
        aligning = true
        const n = size()
        setIndex(n === 0 ? 0 : Math.min(Math.max(currentIndex, 0), n - 1))
        aligning = false
        applyIndex()
    }

    function choose(index) {
        aligning = true
        setIndex(index)
        setValue(textAt(index))
        aligning = false
        selected(currentValue)
    }

    onCurrentIndexChanged: applyIndex()
    onCurrentValueChanged: alignIndexWithValue()
    onModelChanged: applyModel()
    Component.onCompleted: {
        startTracking()
        own.box = control.createObject(root)
        if (own.focusAsked)
            own.box.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Tracking starts: a bound value is found among the choices; an index
    // past the end comes back to the last choice and gives the value.
    function startTracking() {
        tracking = true
        if (valueBound) {
            applyModel()
            return
        }
        aligning = true
        if (currentIndex >= size())
            setIndex(Math.max(size() - 1, 0))
        setValue(textAt(currentIndex))
        aligning = false
    }

    implicitWidth: 160
    implicitHeight: 32

    QtObject {
        id: own
        property C.ComboBox box: null
        property bool focusAsked: false
    }

    FontMetrics {
        id: metrics
        font: own.box !== null ? own.box.font : Qt.font({ pixelSize: Theme.baseFontSize })
    }

    // Qt's box is made in one call once this item is complete, as its child,
    // never by the making of the page around it: Qt 6.4's box refers to its
    // list without a guard, and a page or row dropped half-made (a view's
    // rows cut while their page is made over several frames) frees what it
    // made in the reverse order of making, the list before the box, whose
    // teardown then works on the freed list. Made so, nothing of the box is
    // ever torn down half-made, and it goes as any child goes.
    Component {
        id: control
        C.ComboBox {
            id: box
            objectName: "box"
            anchors.fill: parent
            enabled: root.enabled
            model: root.model
            currentIndex: root.currentIndex
            displayText: root.currentValue
            // The wheel scrolls the form around the box; it never changes a
            // choice in passing, focused or not.
            wheelEnabled: false
            font.pixelSize: Theme.baseFontSize
            palette.base: WidgetPalette.base
            palette.text: WidgetPalette.text
            palette.button: WidgetPalette.button
            palette.buttonText: WidgetPalette.buttonText
            palette.window: WidgetPalette.window
            palette.windowText: WidgetPalette.text
            palette.highlight: WidgetPalette.highlight
            palette.highlightedText: WidgetPalette.highlightedText
            Accessible.name: root.accessibleLabel
            Accessible.onPressAction: box.popup.visible ? box.popup.close() : box.popup.open()
            KitAccessible.value: root.currentValue
            KitAccessible.expandable: true
            KitAccessible.expanded: box.popup.visible
            KitAccessible.onExpandAction: box.popup.open()
            onActivated: index => root.choose(index)
            // The style's up and down chevrons, drawn: an image would start the
            // image loading machinery for this one glyph.
            indicator: PathGlyph {
                x: box.mirrored ? box.padding : box.width - width - box.padding
                y: box.topPadding + (box.availableHeight - height) / 2
                implicitWidth: 40
                implicitHeight: 28
                shape: PathGlyph.UpDown
                // The caption's colour: the style's own (palette.dark) is a light
                // scheme's grey that vanishes on the dark scheme's box.
                colour: WidgetPalette.text
                antialiasing: true
                opacity: box.enabled ? 1 : 0.3
            }
            delegate: C.ItemDelegate {
                id: choice
                required property int index
                required property var modelData
                width: box.width
                highlighted: box.highlightedIndex === index
                // Names the choice for assistive technology; the item below draws it.
                text: modelData === undefined || modelData === null ? "" : String(modelData)
                contentItem: PlainText {
                    text: choice.text
                    color: WidgetPalette.text
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
                Rectangle {
                    visible: index === root.currentIndex
                    width: 3
                    height: parent.height
                    color: WidgetPalette.accent
                }
            }
            contentItem: PlainText {
                id: shown
                leftPadding: 12
                // The box already keeps the arrow's room out of this item.
                rightPadding: 8
                text: box.displayText
                color: WidgetPalette.text
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            // A cut choice shows whole under the pointer (a screen reader reads
            // it whole as the value).
            HoverToolTip {
                enabled: shown.truncated
                text: box.displayText
            }
            // The style's list, made the first time the list opens: a closed box
            // costs a window that never opens it nothing but the box.
            popup: T.Popup {
                id: list
                property bool wanted: false
                y: box.height
                width: box.width
                height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding,
                                 6 * Math.max(box.height, 32) + topPadding + bottomPadding)
                topMargin: 6
                bottomMargin: 6
                // Before the box sees the list shown, so it can scroll it to the
                // current choice.
                onAboutToShow: wanted = true
                contentItem: Loader {
                    active: list.wanted
                    sourceComponent: ListView {
                        clip: true
                        implicitHeight: contentHeight
                        model: box.delegateModel
                        currentIndex: box.highlightedIndex
                        highlightMoveDuration: 0

                        Rectangle {
                            z: 10
                            width: parent.width
                            height: parent.height
                            color: "transparent"
                            border.color: box.palette.mid
                        }

                        T.ScrollIndicator.vertical: C.ScrollIndicator { }
                    }
                }
                background: Rectangle {
                    color: box.palette.window
                }
            }
        }
    }
}
