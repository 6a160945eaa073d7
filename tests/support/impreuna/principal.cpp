// The main of a program that holds the tests of one area: `teste_<area> tst_<nume> [test options]`
// runs that one test, as its own program used to. A test that starts its own program again with
// only test options (to run a function in a fresh process) gets the same test: the name travels
// in the environment.

#include "mediudetest.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {
std::map<std::string, MediuDeTest::Rulare> &teste()
{
    static std::map<std::string, MediuDeTest::Rulare> valoare;
    return valoare;
}

constexpr const char *variabilaTest = "CORVALINA_TEST_RULAT";
} // namespace

bool MediuDeTest::inregistreaza(const char *fisier, Rulare rulare)
{
    return teste().emplace(QFileInfo(QString::fromUtf8(fisier)).completeBaseName().toStdString(), rulare).second;
}

int main(int argc, char **argv)
{
    std::string nume;
    if (argc > 1 && teste().count(argv[1])) {
        nume = argv[1];
        // The test library reads the options after the test's name as if they were the program's.
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        argv[--argc] = nullptr;
    } else if (const char *dinMediu = std::getenv(variabilaTest); dinMediu && teste().count(dinMediu)) {
        nume = dinMediu;
    } else {
        std::fprintf(stderr, "Usage: %s <test> [test options]\nTests:\n", argv[0]);
        for (const auto &[test, rulare] : teste())
            std::fprintf(stderr, "  %s\n", test.c_str());
        return 2;
    }
    qputenv(variabilaTest, QByteArray::fromStdString(nume));
    MediuDeTest::numesteTestul(QByteArray::fromStdString(nume));
    return teste().at(nume)(argc, argv);
}
