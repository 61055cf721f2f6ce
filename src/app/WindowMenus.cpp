// The menu bar: one QAction for each row of the action table, in the menu
// the row names, running the row's session command.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <iterator>
#include <string_view>

#include "app/ActionTable.h"
#include "app/FramePreview.h"
#include "app/MainWindow.h"
#include "ui/SurfaceView.h"

namespace dw {

void MainWindow::createMenus() {
    // Slots go by the enum's own value, while kMenuOrder sets the order on the bar. Each value
    // must therefore be listed there and be below the length of kMenuOrder, or a row would meet a
    // null menu or read past the array.
    QMenu* menus[std::size(kMenuOrder)] = {};
    for (MenuOf menu : kMenuOrder) menus[static_cast<int>(menu)] = MenuBar->addMenu(MenuCaption(menu));
    // The tools in a strip of their own under the menus (beside them it would
    // push the last menus out of sight at large fonts), each saying its key.
    auto* strip = new QToolBar(this);
    strip->setObjectName(QStringLiteral("ToolStrip"));
    strip->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The cast is unchecked: the window's own layout must be set, and be a QVBoxLayout, before
    // this runs.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, strip);
    for (const ActionRow& row : ActionRows()) {
        QMenu* menu = menus[static_cast<int>(row.menu)];
        // A separator asked for at the top of a menu is left out, as nothing stands above it.
        if (row.separatorBefore && !menu->isEmpty()) menu->addSeparator();
        QAction* item = menu->addAction(QString::fromUtf8(row.caption));
        if (row.inToolStrip) {
            strip->addAction(item);
            const QList<QKeySequence> keys = ActionKeys(row);
            if (!keys.isEmpty())
                item->setToolTip(
                    QStringLiteral("%1 (%2)").arg(PlainCaption(row), keys.front().toString(QKeySequence::NativeText)));
        }
        // action() finds the item again by this name, so two rows must not share one.
        item->setObjectName(QLatin1String(row.name));
        item->setShortcuts(ActionKeys(row));
        // Qt flips a checkable item before it sends triggered; the refreshActions() after the
        // command then sets the check to what the session says. That setChecked sends no
        // triggered, so the command does not run twice.
        item->setCheckable(row.isOn != nullptr);
        addAction(item);  // its keys act wherever the focus is in the window
        // `run` is copied into the lambda, but m_session is read only when the item is triggered,
        // so the menus can be made before there is a session.
        connect(item, &QAction::triggered, this, [this, run = row.run] {
            run(*m_session);
            refreshActions();
        });
        // The submenu lands right after this item. refreshActions() uses RecentMenu unchecked, so
        // the table needs a row of this name.
        if (std::string_view(row.name) == "open") createRecentMenu(menu);
    }
    for (QMenu* menu : menus) connect(menu, &QMenu::aboutToShow, this, [this] { refreshActions(); });
}

// The items are made anew at each opening, so every index they hold matches the list as it was
// when the menu opened.
void MainWindow::createRecentMenu(QMenu* file) {
    RecentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    connect(RecentMenu, &QMenu::aboutToShow, this, [this] {
        RecentMenu->clear();
        const std::vector<std::string>& recent = m_session->state().recentFiles;
        for (std::size_t i = 0; i < recent.size(); ++i) {
            const QString name = QFile::decodeName(QByteArray::fromStdString(recent[i]));
            // The first nine items get their digit as the access key: index 0 reads "&1 name". The
            // name goes in last, so a "%1" inside a path is not taken for a place to fill.
            QAction* item = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
            connect(item, &QAction::triggered, this, [this, i] {
                m_session->openRecent(static_cast<int>(i));
                refreshActions();
            });
        }
    });
}

// Brings enabled states, checks and captions in line with the session; without one it does
// nothing. Every row must have its item by then, as the result of action() is used unchecked. A
// row without `applies` keeps the enabled state it has.
void MainWindow::refreshActions() {
    if (!m_session) return;
    for (const ActionRow& row : ActionRows()) {
        QAction* item = action(row.name);
        if (row.applies) item->setEnabled(row.applies(*m_session));
        if (row.isOn) item->setChecked(row.isOn(*m_session));
        if (row.captionTail) {
            const QString tail = QString::fromStdString(row.captionTail(*m_session));
            // Built from the row's caption, not from the text shown, so tails do not pile up:
            // "Undo" with the tail "stroke" gives "Undo stroke", and a later empty tail gives
            // "Undo" again.
            item->setText(QString::fromUtf8(row.caption) + (tail.isEmpty() ? QString() : u' ' + tail));
        }
    }
    RecentMenu->setEnabled(!m_session->state().recentFiles.empty());
}

// Passes the canvas's pointer signals to the session, with Shift as a plain flag. A press of a
// button other than these three still takes the focus but does not reach the session.
void MainWindow::connectCanvasPointer() {
    const auto buttonOf = [](Qt::MouseButton button) -> std::optional<PointerButton> {
        switch (button) {
            case Qt::LeftButton:
                return PointerButton::Left;
            case Qt::RightButton:
                return PointerButton::Right;
            case Qt::MiddleButton:
                return PointerButton::Middle;
            default:
                return std::nullopt;
        }
    };
    connect(Canvas, &SurfaceView::pointerPressed, this,
            [this, buttonOf](QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                CanvasScroll->setFocus(Qt::MouseFocusReason);  // the arrows then move the selection
                if (const std::optional<PointerButton> pressed = buttonOf(button))
                    m_session->canvasPressed(at, *pressed, modifiers & Qt::ShiftModifier);
            });
    connect(Canvas, &SurfaceView::pointerMoved, this, [this](QPoint at, Qt::KeyboardModifiers modifiers) {
        m_session->canvasMoved(at, modifiers & Qt::ShiftModifier);
    });
    connect(Canvas, &SurfaceView::pointerReleased, this,
            [this](QPoint at, Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
                m_session->canvasReleased(at, modifiers & Qt::ShiftModifier);
                refreshActions();  // Undo names the stroke
                // A stroke redraws the canvas in part: the strip's thumbnail follows once it ends.
                if (FrameStripRow) FrameStripRow->refresh();
            });
    connect(Canvas, &SurfaceView::pointerLeft, this, [this] { m_session->canvasLeft(); });
}

// Searches the menu bar's children at every depth, since the items belong to the menus; null when
// no item has the name.
QAction* MainWindow::action(const char* name) const { return MenuBar->findChild<QAction*>(QLatin1String(name)); }

// A frame number past the last one leaves the preview as it is.
void MainWindow::showPlayedFrame(std::size_t frame) {
    if (!m_session || !m_session->showsOneBitmap()) return;
    const std::vector<Frame>& frames = m_session->state().imageSlots.front().frames();
    if (frame < frames.size()) PlayPreview->showFrame(frames[frame].image);
}

bool MainWindow::codeHasFocus() const { return CodeBox->hasFocus(); }

// Uses the text box's own undo steps, where a text put in by showCode() counts as one.
void MainWindow::undoCode() { CodeBox->undo(); }

void MainWindow::redoCode() { CodeBox->redo(); }

void MainWindow::closeView() { close(); }

}  // namespace dw
