#pragma once

#include <string>

#include "main/handover/handover_controller.h"
#include "main/handover/handover_preview_model.h"

namespace pelvo::test {

// The preview as the view reads it: every row of the lines model joined with
// line feeds, and one after the last when the document ends with one.
inline std::string preview_of(HandoverController* handover)
{
    const HandoverPreviewModel* lines = handover->handoverPreviewLines();
    std::string text;
    for (int row = 0; row < lines->rowCount(); ++row) {
        if (row)
            text += '\n';
        text += lines->data(lines->index(row), HandoverPreviewModel::LineTextRole).toString().toStdString();
    }
    const auto document = handover->shownDocument();
    if (document && document->bytes.ends_with('\n'))
        text += '\n';
    return text;
}

}  // namespace pelvo::test
