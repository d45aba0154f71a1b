import QtQuick
import QtQuick.Shapes

// The small glyphs inside inputs: a dismiss cross and an eye (optionally
// crossed out), 16 x 16 px.
Shape {
    property bool cross: false
    property bool eye: false
    property bool crossed: false
    property color colour: "black"

    width: 16
    height: 16

    ShapePath {
        strokeColor: cross ? colour : "transparent"
        strokeWidth: 1.5
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        startX: 4; startY: 4
        PathLine { x: 12; y: 12 }
        PathMove { x: 12; y: 4 }
        PathLine { x: 4; y: 12 }
    }
    ShapePath {
        strokeColor: eye ? colour : "transparent"
        strokeWidth: 1.3
        fillColor: "transparent"
        startX: 1; startY: 8
        PathQuad { x: 15; y: 8; controlX: 8; controlY: 0 }
        PathQuad { x: 1; y: 8; controlX: 8; controlY: 16 }
        PathMove { x: 10.5; y: 8 }
        PathArc { x: 5.5; y: 8; radiusX: 2.5; radiusY: 2.5 }
        PathArc { x: 10.5; y: 8; radiusX: 2.5; radiusY: 2.5 }
    }
    ShapePath {
        strokeColor: eye && crossed ? colour : "transparent"
        strokeWidth: 1.5
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        startX: 2; startY: 14
        PathLine { x: 14; y: 2 }
    }
}
