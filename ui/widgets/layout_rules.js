.pragma library

// Size rules that editor forms share. Every argument is a length in px.

// Form rows of the editors sit 18 px in from each side.
const columnPadding = 18

function plainRowWidth(contentWidth) {
    return contentWidth - 2 * columnPadding
}
