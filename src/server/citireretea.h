#pragma once

#include <QString>
#include <QtGlobal>

// What one reading of one network may gather. A network (or a proxy) can answer every request
// with a large reply and with more items that each ask for another request; followed without end,
// one reading holds ever more of them until the memory runs out. A reader asks before every
// request and counts every reply's body; once either bound is reached the reading stops asking,
// keeps what it read, and says so in that network's row.
class CitireRetea
{
public:
    struct Limite
    {
        qint64 cereri;
        qint64 octeti;
    };

    // Generous for years of real data: a 60-day comments reading of one Facebook page is its post
    // and film lists and one comments page per post, under 80 requests, so 2,000 serve some twenty
    // ticked pages; and the largest caches met in use, 55,000 comments or 40,000 conversations,
    // came to well under half of 64 MiB of replies. A reading that hits either is no real one.
    static constexpr Limite limiteImplicite{2000, 64 * 1024 * 1024};

    // The bounds every new reading takes (tests lower them).
    static Limite &limite();

    CitireRetea();

    // True, counting it, while another request may go out. False once a bound is reached: the
    // reading is cut from then on.
    bool incaOCerere();
    // Counts a reply's body toward the bound; the reply itself is still read.
    void primit(qint64 octeti);

    bool taiata() const { return m_taiata; }
    // The sentence the network's row shows for a cut reading.
    QString nota() const;

private:
    Limite m_limite;
    qint64 m_cereri = 0;
    qint64 m_octeti = 0;
    bool m_taiata = false;
    bool m_dupaOcteti = false;
};
