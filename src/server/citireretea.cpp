/*
 * Counts the requests and reply bytes of one reading and decides when it must stop. The caller
 * asks `incaOCerere` before a request and reports the body to `primit`; the cut falls only at the
 * next ask, so the last reply may carry the total past the byte bound. A cut is final, and `nota`
 * names the bound that caused it.
 */
#include "server/citireretea.h"

namespace {

// Romanian puts "de" between a number and its noun from 20 on, unless the number ends in 01–19.
QString cuNumar(qint64 numar, const QString &unul, const QString &multe)
{
    if (numar == 1)
        return QStringLiteral("1 ") + unul;
    // 119 leaves 19 and takes no "de"; 120 leaves 20 and 200 leaves 0, so both take it.
    const qint64 rest = numar % 100;
    const bool cuDe = numar >= 20 && (rest == 0 || rest >= 20);
    return QString::number(numar) + (cuDe ? QStringLiteral(" de ") : QStringLiteral(" ")) + multe;
}

} // namespace

CitireRetea::Limite &CitireRetea::limite()
{
    static Limite limite = limiteImplicite;
    return limite;
}

// The bounds are copied here, so changing `limite()` later affects only new readings.
CitireRetea::CitireRetea()
    : m_limite(limite())
{
}

bool CitireRetea::incaOCerere()
{
    // Bytes are tested first: when both bounds are reached, the note speaks of bytes.
    if (!m_taiata && m_octeti >= m_limite.octeti) {
        m_taiata = true;
        m_dupaOcteti = true;
    } else if (!m_taiata && m_cereri >= m_limite.cereri) {
        m_taiata = true;
    }
    if (m_taiata)
        return false;
    ++m_cereri;
    return true;
}

void CitireRetea::primit(qint64 octeti)
{
    // A negative size counts as zero, so the total never falls.
    m_octeti += qMax<qint64>(octeti, 0);
}

QString CitireRetea::nota() const
{
    const qint64 mib = 1024 * 1024;
    const QString prag = m_dupaOcteti ? (m_limite.octeti % mib == 0 ? QString::number(m_limite.octeti / mib) + QStringLiteral(" MiB")
                                                                      : cuNumar(m_limite.octeti, QStringLiteral("octet"), QStringLiteral("octeți")))
                                              + QStringLiteral(" de răspunsuri")
                                        : cuNumar(m_limite.cereri, QStringLiteral("cerere"), QStringLiteral("cereri"));
    return QStringLiteral("Citirea s-a oprit după ") + prag + QStringLiteral("; se arată ce s-a adus până atunci.");
}
