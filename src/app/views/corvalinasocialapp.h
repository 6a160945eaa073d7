#pragma once

#include <QString>
#include <memory>

class DepozitFirme;
class QMainWindow;

// The application value: prepares the process once, opens the store of businesses and shows the
// main window.
class CorvalinaSocialApp
{
public:
    // The whole program for one build; returns the process exit code.
    static int ruleaza(int argc, char **argv, const QString &identificator);

    DepozitFirme &depozit() const { return *m_depozit; }

private:
    std::unique_ptr<DepozitFirme> m_depozit;
    std::unique_ptr<QMainWindow> m_fereastra;
};
