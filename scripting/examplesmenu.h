#pragma once

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

// The examples menu of a page's New button: one entry per file of folder matching pattern,
// newest first, titled with its base name and holding its path in the property "FilePath".
// A click on the button itself still runs New; its arrow opens the menu.
template <class Page, class Slot>
void attachExamplesMenu(QToolButton* button, QMenu& menu, const QString& folder,
    const QString& pattern, Page* page, Slot onTriggered)
{
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QStringList { pattern }, QDir::Files, QDir::Time);
    for (const QFileInfo& entry : entries) {
        QAction* action = menu.addAction(entry.baseName());
        action->setProperty("FilePath", entry.absoluteFilePath());
        QObject::connect(action, &QAction::triggered, page, onTriggered);
    }
    button->setMenu(&menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
}
