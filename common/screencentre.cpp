/*
 * Works out where a window's frame must go and moves it there; without a primary screen the window
 * stays put.
 */
#include "screencentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace attendance {

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed = window->frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    window->move(placed.topLeft());
}

} // namespace attendance
