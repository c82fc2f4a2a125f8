#include "form1window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Form1Window window;
    window.show();
    return app.exec();
}
