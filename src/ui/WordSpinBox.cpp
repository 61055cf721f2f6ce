/*
 * Selects the shown word just before a digit key is handled, so that the base class's own typing
 * replaces it.
 */
#include "ui/WordSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace dw {

void WordSpinBox::keyPressEvent(QKeyEvent* event) {
    const bool showsWord =
        value() == minimum() && !specialValueText().isEmpty() && lineEdit()->text() == specialValueText();
    if (showsWord && !event->text().isEmpty() && event->text().front().isDigit()) lineEdit()->selectAll();
    QSpinBox::keyPressEvent(event);
}

}  // namespace dw
