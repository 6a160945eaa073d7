#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>

// Points every per-user folder (settings, data, cache, temporary files) into one fresh folder for
// this test process, before Qt reads any of them, so tests never touch the user's home and can run
// side by side.
namespace MediuDeTest {
void pregateste();
QString radacina();
// From here on a warning Qt gives about a widget or a layout (a negative size, a layout set twice,
// a widget added to two layouts) fails the test function running, or the whole program when none is.
void urmaresteAvertismente();
// True when such a warning came while no test function was running.
bool avertismentInAfaraTestelor();
} // namespace MediuDeTest

#define CORVALINA_TEST_MAIN(Clasa)                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        MediuDeTest::pregateste();                                                                 \
        QApplication aplicatie(argc, argv);                                                        \
        aplicatie.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        Clasa test;                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        /* The test library puts its own log handler in place here; ours goes in front of it. */   \
        QTest::qInit(&test, argc, argv);                                                           \
        MediuDeTest::urmaresteAvertismente();                                                      \
        int rezultat = QTest::qRun();                                                              \
        QTest::qCleanup();                                                                         \
        return rezultat != 0 || MediuDeTest::avertismentInAfaraTestelor() ? std::max(rezultat, 1) : 0; \
    }
