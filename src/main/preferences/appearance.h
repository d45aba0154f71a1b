#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

// The stored codes of the colour theme and the table density
// (`Appearance.Dark`, `Appearance.Compact` in QML).
class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("only names the appearance codes")

public:
    enum Theme { FieldAtlas = 0, Slate = 1, Sand = 2, Contrast = 3, Dark = 4 };
    Q_ENUM(Theme)
    // Table rows of 34, 42 and 50 px.
    enum Density { Compact = 0, Standard = 1, Spacious = 2 };
    Q_ENUM(Density)
};

}  // namespace pelvo
