#pragma once
// The list of the code's arrays beside "Bitmap <-- Code": a small button,
// shown only when the code holds more than one array, whose menu names each
// (name, number of values, line) with the one read checked.
#include <QToolButton>
#include <vector>

#include "session/SessionView.h"

namespace dw {

class ArrayMenuButton : public QToolButton {
    Q_OBJECT

public:
    explicit ArrayMenuButton(QWidget* parent);
    void setArrays(const std::vector<ArrayChoice>& arrays, int current);

signals:
    void picked(int index);
};

}  // namespace dw
