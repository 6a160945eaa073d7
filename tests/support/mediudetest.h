#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

// Points every per-user folder (settings, data, cache, temporary files) into one fresh folder for
// this test process, before Qt reads any of them, so tests never touch the user's home and can run
// side by side.
namespace MediuDeTest {
void pregateste();
QString radacina();
} // namespace MediuDeTest

#define CORVALINA_TEST_MAIN(Clasa)                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        MediuDeTest::pregateste();                                                                 \
        QApplication aplicatie(argc, argv);                                                        \
        aplicatie.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        Clasa test;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
