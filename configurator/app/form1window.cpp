#include "form1window.h"

#include <QGuiApplication>
#include <QScreen>

Form1Window::Form1Window(QWidget *parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    // The progress bar only appears while a logo download runs.
    ui.PBar1->setVisible(false);
    ui.DOWNLOG->setFocus();
    centreOnPrimaryScreen();
}

void Form1Window::centreOnPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed = frameGeometry();
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}
