#include "form1window.h"
#include "songtifont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    substituteSongTi();
    Form1Window window;
    window.show();
    return app.exec();
}
