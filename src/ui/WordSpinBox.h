#pragma once
// A number field whose least value shows as a word ("whole", "width"): a
// digit typed while the word shows takes its place.
#include <QSpinBox>

namespace dw {

class WordSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace dw
