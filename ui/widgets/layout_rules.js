.pragma library

// Size rules that editor forms, dialogs and map views share. Every argument
// is a length in px; "the larger" ignores an operand that is not a number.

function larger(a, b) {
    if (isNaN(a))
        return b
    if (isNaN(b))
        return a
    return Math.max(a, b)
}

// Form rows of the server and site editors sit 18 px in from each side.
const columnPadding = 18

function plainRowWidth(contentWidth) {
    return contentWidth - 2 * columnPadding
}

function inputRowWidth(contentWidth, minimumWidth) {
    return larger(contentWidth - 2 * columnPadding, minimumWidth)
}

// A line edit or combo box never reports less than 160 px; a combo box is at
// least 32 px high.
function inputMinimumWidth(contentMinimum) {
    return larger(160, contentMinimum)
}

function comboMinimumHeight(contentMinimum) {
    return larger(32, contentMinimum)
}

function dropDownHeight(minimumHeight) {
    return larger(36, minimumHeight)
}

function naturalTextSize(preferred, minimum) {
    return larger(preferred, minimum)
}

function halfDifference(a, b) {
    return (a - b) * 0.5
}

function largerExtent(a, b) {
    return larger(a, b)
}

const fixedExtent = 40
