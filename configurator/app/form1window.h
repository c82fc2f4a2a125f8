#pragma once

#include "ui_form1.h"

#include <QWidget>

// The configurator's only window: the controls of form1.ui at their fixed places.
class Form1Window : public QWidget
{
    Q_OBJECT

public:
    explicit Form1Window(QWidget *parent = nullptr);

    Ui::Form1 &form() { return ui; }

private:
    void centreOnPrimaryScreen();

    Ui::Form1 ui;
};
