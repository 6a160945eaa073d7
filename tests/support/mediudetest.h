#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>

// Points every per-user folder (settings, data, cache, temporary files) into one fresh folder for
// this test process, before Qt reads any of them, so tests never touch the user's home and can run
// side by side.
namespace MediuDeTest {
// The test's name (its file's) names its items in the secret store; by default, the program's.
void pregateste();
void numesteTestul(const QByteArray &nume);
QString radacina();
// From here on a warning Qt gives about a widget or a layout (a negative size, a layout set twice,
// a widget added to two layouts) fails the test function running, or the whole program when none is.
void urmaresteAvertismente();
// True when such a warning came while no test function was running.
bool avertismentInAfaraTestelor();
} // namespace MediuDeTest

// What a test's main does once the per-user folders are in place: the application, the test object
// and the run of its functions.
#define CORVALINA_TEST_RULARE(Clasa, argc, argv)                                                   \
    QApplication aplicatie(argc, argv);                                                            \
    aplicatie.setAttribute(Qt::AA_Use96Dpi, true);                                                 \
    Clasa test;                                                                                    \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    /* The test library puts its own log handler in place here; ours goes in front of it. */       \
    QTest::qInit(&test, argc, argv);                                                               \
    MediuDeTest::urmaresteAvertismente();                                                          \
    int rezultat = QTest::qRun();                                                                  \
    QTest::qCleanup();                                                                             \
    return rezultat != 0 || MediuDeTest::avertismentInAfaraTestelor() ? std::max(rezultat, 1) : 0;

#ifdef CORVALINA_TESTE_IMPREUNA
namespace MediuDeTest {
using Rulare = int (*)(int argc, char **argv);
// Files of a program that holds several tests register their test under the file's name; the
// program's main runs the one it is asked for (see support/impreuna).
bool inregistreaza(const char *fisier, Rulare rulare);
} // namespace MediuDeTest

#define CORVALINA_TEST_MAIN(Clasa)                                                                 \
    namespace {                                                                                    \
    int ruleaza##Clasa(int argc, char **argv)                                                      \
    {                                                                                              \
        MediuDeTest::pregateste();                                                                 \
        CORVALINA_TEST_RULARE(Clasa, argc, argv)                                                   \
    }                                                                                              \
    const bool inregistrat##Clasa = MediuDeTest::inregistreaza(__FILE__, ruleaza##Clasa);          \
    }
#else
#define CORVALINA_TEST_MAIN(Clasa)                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        MediuDeTest::pregateste();                                                                 \
        CORVALINA_TEST_RULARE(Clasa, argc, argv)                                                   \
    }
#endif
