#pragma once

#include "platform/eroare.h"
#include "publishing/asteptareretea.h"

#include <QList>
#include <chrono>

// Stands in for the monotonic sleep of the network waits while it lives: every pause returns at
// once and is counted; when asked, the pause with a given number throws the cancellation.
class DormitorDeTest
{
public:
    explicit DormitorDeTest(int anuleazaLa = 0)
        : m_anuleazaLa(anuleazaLa)
    {
        AsteptareRetea::folosesteDormitor([this](std::chrono::milliseconds durata) -> QCoro::Task<> {
            m_pauze << durata;
            if (m_pauze.size() == m_anuleazaLa)
                throw Anulare();
            co_return;
        });
    }
    ~DormitorDeTest() { AsteptareRetea::folosesteDormitor({}); }
    DormitorDeTest(const DormitorDeTest &) = delete;
    DormitorDeTest &operator=(const DormitorDeTest &) = delete;

    const QList<std::chrono::milliseconds> &pauze() const { return m_pauze; }

private:
    int m_anuleazaLa;
    QList<std::chrono::milliseconds> m_pauze;
};
