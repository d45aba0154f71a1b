#pragma once

// The width a text takes as the tables draw it: the application's font at a
// pixel size, normal or bold, for fitting columns to what they show.

#include <QFont>

#include "main/tables/column_widths.h"

namespace pelvo {

TextMeasure drawn_width(int pixel_size, QFont::Weight weight);

}  // namespace pelvo
