// The menu bar: one QAction for each row of the action table, in the menu
// the row names, running the row's session command.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <string_view>

#include "app/ActionTable.h"
#include "app/FramePreview.h"
#include "app/MainWindow.h"

namespace dw {

void MainWindow::createMenus() {
    QMenu* menus[] = {MenuBar->addMenu(MenuCaption(MenuOf::File)), MenuBar->addMenu(MenuCaption(MenuOf::Edit)),
                      MenuBar->addMenu(MenuCaption(MenuOf::View)), MenuBar->addMenu(MenuCaption(MenuOf::Help))};
    for (const ActionRow& row : ActionRows()) {
        QMenu* menu = menus[static_cast<int>(row.menu)];
        if (row.separatorBefore && !menu->isEmpty()) menu->addSeparator();
        QAction* item = menu->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QLatin1String(row.name));
        item->setShortcuts(ActionKeys(row));
        item->setCheckable(row.isOn != nullptr);
        addAction(item);  // its keys act wherever the focus is in the window
        connect(item, &QAction::triggered, this, [this, run = row.run] {
            run(*m_session);
            refreshActions();
        });
        if (std::string_view(row.name) == "open") createRecentMenu(menu);
    }
    for (QMenu* menu : menus) connect(menu, &QMenu::aboutToShow, this, [this] { refreshActions(); });
}

void MainWindow::createRecentMenu(QMenu* file) {
    RecentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    connect(RecentMenu, &QMenu::aboutToShow, this, [this] {
        RecentMenu->clear();
        const std::vector<std::string>& recent = m_session->state().recentFiles;
        for (std::size_t i = 0; i < recent.size(); ++i) {
            const QString name = QFile::decodeName(QByteArray::fromStdString(recent[i]));
            QAction* item = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
            connect(item, &QAction::triggered, this, [this, i] {
                m_session->openRecent(static_cast<int>(i));
                refreshActions();
            });
        }
    });
}

void MainWindow::refreshActions() {
    if (!m_session) return;
    for (const ActionRow& row : ActionRows()) {
        QAction* item = action(row.name);
        if (row.applies) item->setEnabled(row.applies(*m_session));
        if (row.isOn) item->setChecked(row.isOn(*m_session));
    }
    RecentMenu->setEnabled(!m_session->state().recentFiles.empty());
}

QAction* MainWindow::action(const char* name) const { return MenuBar->findChild<QAction*>(QLatin1String(name)); }

void MainWindow::showPlayedFrame(std::size_t frame) {
    if (!m_session || !m_session->showsOneBitmap()) return;
    const std::vector<Frame>& frames = m_session->state().imageSlots.front().frames();
    if (frame < frames.size()) PlayPreview->showFrame(frames[frame].image);
}

void MainWindow::undoCode() { CodeBox->undo(); }

void MainWindow::redoCode() { CodeBox->redo(); }

void MainWindow::closeView() { close(); }

}  // namespace dw
