#pragma once
// Places the window's controls for any window size. At the design size
// (720 x 576) every control stands where the design puts it. Extra width
// goes half to the canvas column and half to the code column; width below
// the design size (a small or high-DPI screen) comes out of the canvas
// column only, since the code column's controls need all of theirs. Extra or
// missing height goes to the canvas and the code box, and the other controls
// follow the column and the edge they belong to.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace dw {

class GrowingLayout {
public:
    // Which of the two columns' changes in width a control follows.
    struct Anchor {
        bool afterCanvas = false;  // moves right as the canvas column grows
        bool growsWithCanvas = false;
        bool afterCode = false;  // moves right as the code column grows
        bool growsWithCode = false;
        bool belowCanvas = false;  // moves down as the window grows taller
        bool growsDown = false;
    };

    explicit GrowingLayout(QSize designSize) : m_design(designSize) {}

    // Takes every direct child of `parent` at its design geometry. Controls
    // without an anchor of their own follow their column: those right of the
    // canvas move with the code column, those below it with the bottom edge.
    // The rows of options below the design's 576 keep their places, and on a
    // narrow window slide left only as far as they must to stay inside.
    void take(QWidget* parent);
    void anchor(QWidget* control, Anchor anchor);
    // Where the control stands, at the design size, on a window narrower
    // than the design: room found elsewhere when its row cannot keep it.
    void narrowDesign(QWidget* control, QRect design);
    void apply(QSize size) const;

private:
    struct Item {
        QPointer<QWidget> control;
        QRect design;
        Anchor anchor;
        bool optionRow = false;
        QRect narrow;  // null: the design
    };
    QSize m_design;
    std::vector<Item> m_items;
};

}  // namespace dw
