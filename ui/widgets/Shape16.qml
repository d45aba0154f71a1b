import QtQuick
import Pelvo

// The small glyphs inside inputs: a dismiss cross and an eye (optionally
// crossed out), 16 x 16 px.
PathGlyph {
    property bool cross: false
    property bool eye: false

    width: 16
    height: 16
    shape: cross ? PathGlyph.Cross : eye ? PathGlyph.Eye : PathGlyph.None
}
