/*
 * Fills a button's popup menu from a list of arrays and reports a click on an item through picked,
 * carrying its position in that list.
 */
#include "app/ArrayMenuButton.h"

#include <QMenu>

namespace dw {

ArrayMenuButton::ArrayMenuButton(QWidget* parent) : QToolButton(parent) {
    setText(QStringLiteral("\u25BE"));
    setToolTip(QStringLiteral("The arrays of the code: which one \"Bitmap <-- Code\" reads"));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(new QMenu(this));
    hide();
}

void ArrayMenuButton::setArrays(const std::vector<ArrayChoice>& arrays, int current) {
    // Deletes the old items, which the menu owns, and their connections with them, so no stale
    // index can be emitted.
    menu()->clear();
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        const ArrayChoice& array = arrays[i];
        QAction* action = menu()->addAction(QStringLiteral("%1  (%2 values, line %3)")
                                                .arg(array.name.isEmpty() ? QStringLiteral("[]") : array.name)
                                                .arg(array.values)
                                                .arg(array.line));
        action->setCheckable(true);
        // A current that matches no position, such as -1, leaves every item unchecked.
        action->setChecked(static_cast<int>(i) == current);
        const int index = static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, index] { emit picked(index); });
    }
    setVisible(arrays.size() > 1);
}

}  // namespace dw
