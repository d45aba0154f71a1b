#include "main/qml_types.h"

#include <QQmlEngine>

namespace pelvo {

void register_qml_types()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // One line per type, grouped by area.
}

}  // namespace pelvo
