/*
 * Passes a count from QML to text::counted, dropping any fraction and handing both nouns over as
 * UTF-8.
 */
#include "main/widgets/count_text.h"

#include "main/window/qt_text.h"
#include "storage/text.h"

namespace pelvo::widgets {

QString CountText::counted(double count, const QString& one, const QString& many)
{
    return to_qstring(text::counted(static_cast<long long>(count), one.toStdString(), many.toStdString()));
}

}  // namespace pelvo::widgets
