// The yardstick of bench_pornire: the least a Qt Widgets program does to put a window on screen.

#include "main/primapictare.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    PrimaPictare::anuntaLaCerere();
    QApplication aplicatie(argc, argv);
    QWidget fereastra;
    fereastra.resize(1100, 720);
    fereastra.show();
    return aplicatie.exec();
}
