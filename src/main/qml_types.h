#pragma once

namespace pelvo {

// Registers the C++ types the QML module uses. Called once by the program and
// by the QML test set-up, before any engine loads a component.
void register_qml_types();

}  // namespace pelvo
