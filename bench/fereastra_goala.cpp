// The yardstick of bench_pornire: the least a Qt Widgets program does to put a window on screen.

#include "main/primapictare.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    PrimaPictare::anuntaLaCerere();
    QApplication aplicatie(argc, argv);
    QWidget fereastra;
    // The size the application's main window cannot go below, so both fill as many pixels.
    fereastra.resize(1280, 800);
    fereastra.show();
    return aplicatie.exec();
}
