/*
 * Unpacks a tar archive held in memory, one 512-byte header at a time. The loop reads through a
 * stream that hides whether the bytes are gzip-compressed, checks each header, then consumes
 * exactly that entry's data and padding, so that the next read lands on the next header. Entries
 * that carry a long name write nothing; they leave the name for the ordinary entry that follows. A
 * refusal is thrown from wherever it is noticed, and files written until then stay on disk.
 */
#include "platform/update/despachetare.h"

#include "platform/eroare.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

[[noreturn]] void arhivaInvalida()
{
    throw EroareFisier(Despachetare::textArhivaInvalida());
}

[[noreturn]] void scriereEsuata()
{
    throw EroareFisier(QStringLiteral("Actualizarea nu a putut fi scrisă pe disc. Verifică spațiul liber și încearcă din nou."));
}

// The archive's bytes as a stream, inflated on the way when the archive is gzip-compressed.
class SursaArhiva
{
public:
    explicit SursaArhiva(const QByteArray &arhiva)
        : m_arhiva(arhiva)
    {
        // The bytes 1f 8b open every gzip stream. An archive shorter than two bytes is taken as
        // plain tar and fails at the first header.
        m_gzip = arhiva.size() >= 2 && quint8(arhiva[0]) == 0x1f && quint8(arhiva[1]) == 0x8b;
        if (m_gzip) {
            std::memset(&m_z, 0, sizeof m_z);
            // 15 is the largest window; adding 16 makes zlib expect a gzip header and trailer, so
            // that inflate also checks the trailer's checksum when it reaches it.
            if (inflateInit2(&m_z, 15 + 16) != Z_OK)
                arhivaInvalida();
            m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(arhiva.constData()));
            m_z.avail_in = uInt(arhiva.size());
        }
    }
    ~SursaArhiva()
    {
        if (m_gzip)
            inflateEnd(&m_z);
    }
    // A copy would share the zlib state, and both destructors would release it.
    SursaArhiva(const SursaArhiva &) = delete;
    SursaArhiva &operator=(const SursaArhiva &) = delete;

    // Exactly `n` bytes into `tinta`, or false when the stream ends first.
    bool citeste(char *tinta, qint64 n)
    {
        if (!m_gzip) {
            if (m_pozitie + n > m_arhiva.size())
                return false;
            std::memcpy(tinta, m_arhiva.constData() + m_pozitie, size_t(n));
            m_pozitie += n;
            return true;
        }
        // inflate stops when the output is full and resumes there at the next call. The whole
        // input was given at the start, so compressed data that is cut short makes inflate return
        // Z_BUF_ERROR, which refuses the archive; false means that the gzip stream ended properly,
        // but too early for `n` bytes.
        m_z.next_out = reinterpret_cast<Bytef *>(tinta);
        m_z.avail_out = uInt(n);
        while (m_z.avail_out > 0) {
            if (m_terminat)
                return false;
            const int rezultat = inflate(&m_z, Z_NO_FLUSH);
            if (rezultat == Z_STREAM_END)
                m_terminat = true;
            else if (rezultat != Z_OK)
                arhivaInvalida();
        }
        return true;
    }

    double fractieCitita() const
    {
        if (m_arhiva.isEmpty())
            return 1;
        // For gzip this counts compressed bytes consumed, since the unpacked size is not known in
        // advance.
        const qint64 citit = m_gzip ? m_arhiva.size() - qint64(m_z.avail_in) : m_pozitie;
        return double(citit) / double(m_arhiva.size());
    }

private:
    const QByteArray &m_arhiva;
    bool m_gzip = false;
    qint64 m_pozitie = 0;
    z_stream m_z{};
    bool m_terminat = false;
};

// Reads a tar number: octal digits, optionally padded with spaces or NULs on both sides. "0000644"
// gives 420, a blank field gives 0, and any other character, such as an 8, refuses the archive.
quint64 octalTar(const char *camp, int lungime)
{
    // Binary (base-256) sizes mean entries far beyond anything an update holds.
    if (quint8(camp[0]) & 0x80)
        arhivaInvalida();
    quint64 valoare = 0;
    int i = 0;
    while (i < lungime && (camp[i] == ' ' || camp[i] == '\0'))
        ++i;
    for (; i < lungime && camp[i] >= '0' && camp[i] <= '7'; ++i) {
        // Checked before multiplying: a value of 2^60 still yields at most 2^63 + 7, which fits in
        // 64 bits.
        if (valoare > (quint64(1) << 60))
            arhivaInvalida();
        valoare = valoare * 8 + quint64(camp[i] - '0');
    }
    for (; i < lungime; ++i)
        if (camp[i] != ' ' && camp[i] != '\0')
            arhivaInvalida();
    return valoare;
}

QByteArray textTar(const char *camp, int lungime)
{
    // A name that fills its whole field has no terminating NUL, so the search must stop at the
    // field's length.
    return QByteArray(camp, int(strnlen(camp, size_t(lungime))));
}

// The stored sum cannot include itself, so its own eight bytes (148 to 155) are counted as spaces.
// The others are added as unsigned bytes.
bool sumaControlTar(const char *antet)
{
    quint64 suma = 0;
    for (int i = 0; i < 512; ++i)
        suma += (i >= 148 && i < 156) ? quint8(' ') : quint8(antet[i]);
    return suma == octalTar(antet + 148, 8);
}

// The entry's name as parts below the target folder; none for the archive's own root ("./").
QStringList partiIntrare(const QByteArray &nume)
{
    // Header names are cut at their first NUL, so only a name from a pax record can still contain
    // one here.
    if (nume.isEmpty() || nume.startsWith('/') || nume.contains('\0'))
        arhivaInvalida();
    const QString text = QString::fromUtf8(nume);
    // Invalid UTF-8 decodes to replacement characters and would be written under a different name;
    // comparing the round trip catches it.
    if (text.toUtf8() != nume)
        arhivaInvalida();
    QStringList parti;
    // "./bin//app" becomes "bin", "app". Only a whole part equal to ".." is refused, so "a..b"
    // stays a legal name.
    for (const QString &parte : text.split(QLatin1Char('/'))) {
        if (parte.isEmpty() || parte == QLatin1String("."))
            continue;
        if (parte == QLatin1String(".."))
            arhivaInvalida();
        parti << parte;
    }
    return parti;
}

// "path" of a pax extended header: records "<length> <key>=<value>\n".
std::optional<QByteArray> caleDinPax(const QByteArray &date)
{
    std::optional<QByteArray> cale;
    qsizetype i = 0;
    while (i < date.size()) {
        const qsizetype spatiu = date.indexOf(' ', i);
        if (spatiu < 0)
            arhivaInvalida();
        bool ok = false;
        const qsizetype lungime = date.mid(i, spatiu - i).toLongLong(&ok);
        // The length counts its own digits, the space and the final newline. Requiring more than
        // digits plus space also guarantees that `i` moves forward.
        if (!ok || lungime <= spatiu - i + 1 || i + lungime > date.size() || date.at(i + lungime - 1) != '\n')
            arhivaInvalida();
        // In "17 path=dir/file\n" the space is at 2, so 13 bytes are taken from position 3:
        // "path=dir/file". If "path" is repeated, the last one wins.
        const QByteArray inregistrare = date.mid(spatiu + 1, i + lungime - spatiu - 2);
        const qsizetype egal = inregistrare.indexOf('=');
        if (egal < 0)
            arhivaInvalida();
        if (inregistrare.left(egal) == "path")
            cale = inregistrare.mid(egal + 1);
        i += lungime;
    }
    return cale;
}

// Copies `marime` bytes from the stream into a new file, at most 64 KiB at a time; the parent
// folder must already exist. A stream that ends early refuses the archive, while a failed write is
// reported as a disk problem.
void scrieFisierArhiva(const QString &cale, SursaArhiva &sursa, quint64 marime, bool executabil)
{
    const QByteArray numeLocal = QFile::encodeName(cale);
    // A name already taken (twice in the archive, or a folder) refuses the archive; nothing that
    // exists is ever followed or overwritten.
    const int fd = ::open(numeLocal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          executabil ? 0755 : 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            arhivaInvalida();
        scriereEsuata();
    }
    QByteArray bucata(64 * 1024, Qt::Uninitialized);
    quint64 ramas = marime;
    bool bine = true;
    while (ramas > 0 && bine) {
        const qint64 n = qint64(std::min<quint64>(ramas, quint64(bucata.size())));
        if (!sursa.citeste(bucata.data(), n)) {
            ::close(fd);
            arhivaInvalida();
        }
        qint64 scris = 0;
        while (scris < n) {
            // write may accept only part of the piece or be interrupted by a signal, so it is
            // repeated from the first unwritten byte.
            const ssize_t r = ::write(fd, bucata.constData() + scris, size_t(n - scris));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                bine = false;
                break;
            }
            scris += r;
        }
        ramas -= quint64(n);
    }
    // close comes first in the condition so that it runs even after a failed write; it can itself
    // report a write error that was delayed.
    if (::close(fd) != 0 || !bine)
        scriereEsuata();
}

} // namespace

QString Despachetare::textArhivaInvalida()
{
    return QStringLiteral("Arhiva actualizării nu este validă. Actualizarea nu a fost instalată.");
}

void Despachetare::despacheteaza(const QByteArray &arhiva, const QString &tinta, const std::function<void(double)> &progres)
{
    SursaArhiva sursa(arhiva);
    const QDir radacina(tinta);
    char antet[512];
    quint64 total = 0;
    int intrari = 0;
    std::optional<QByteArray> numeLung;
    double raportat = 0;

    // Skipped bytes are still read, because a compressed stream cannot jump ahead.
    auto sari = [&sursa](quint64 n) {
        char gol[512];
        while (n > 0) {
            const qint64 bucata = qint64(std::min<quint64>(n, 512));
            if (!sursa.citeste(gol, bucata))
                arhivaInvalida();
            n -= quint64(bucata);
        }
    };
    // Data is padded to whole 512-byte blocks: 700 bytes need 324 more, while 1024 need none,
    // thanks to the outer remainder.
    auto umplutura = [](quint64 marime) { return (512 - marime % 512) % 512; };

    for (;;) {
        // An archive ends with zero blocks; one that simply stops has been cut short.
        if (!sursa.citeste(antet, 512))
            arhivaInvalida();
        bool gol = true;
        for (const char c : antet)
            gol = gol && c == '\0';
        if (gol)
            break;
        if (!sumaControlTar(antet))
            arhivaInvalida();
        // Long-name and pax headers count towards this limit too.
        if (++intrari > limitaIntrari)
            arhivaInvalida();

        const char tip = antet[156];
        const quint64 marime = octalTar(antet + 124, 12);
        // Declared sizes are added up before anything of the entry is written. Twelve octal digits
        // stay below 2^36 and the previous total is within the limit, so the sum cannot overflow.
        total += marime;
        if (total > quint64(limitaMarime))
            arhivaInvalida();

        // These entries describe others and are held in memory, hence the 64 KiB cap. 'g' data is
        // read only to get past it.
        if (tip == 'L' || tip == 'x' || tip == 'g') {
            if (marime > 64 * 1024)
                arhivaInvalida();
            QByteArray date(qsizetype(marime), Qt::Uninitialized);
            if (!sursa.citeste(date.data(), qint64(marime)))
                arhivaInvalida();
            sari(umplutura(marime));
            if (tip == 'L')
                numeLung = textTar(date.constData(), int(date.size()));
            else if (tip == 'x')
                if (const auto cale = caleDinPax(date))
                    numeLung = *cale;
            continue;
        }

        QByteArray nume = textTar(antet, 100);
        // Only POSIX archives split long names into a prefix; the GNU format keeps other fields there.
        const bool ustar = std::memcmp(antet + 257, "ustar\0", 6) == 0;
        // Prefix "a/b" with name "c.txt" stands for "a/b/c.txt".
        if (ustar) {
            const QByteArray prefix = textTar(antet + 345, 155);
            if (!prefix.isEmpty())
                nume = prefix + '/' + nume;
        }
        // A long name replaces both header fields, and is cleared so that it applies to one entry
        // only.
        if (numeLung) {
            nume = *numeLung;
            numeLung.reset();
        }
        const QStringList parti = partiIntrare(nume);
        const QString cale = parti.isEmpty() ? tinta : radacina.filePath(parti.join(QLatin1Char('/')));

        // mkpath also succeeds for a folder that already exists, so repeated folder entries are
        // accepted.
        if (tip == '5') {
            if (!parti.isEmpty() && !radacina.mkpath(parti.join(QLatin1Char('/'))))
                arhivaInvalida();
            sari(marime + umplutura(marime));
        } else if (tip == '0' || tip == '\0' || tip == '7') {
            if (parti.isEmpty())
                arhivaInvalida();
            // An archive may list a file without listing its folder first.
            if (parti.size() > 1 && !radacina.mkpath(parti.mid(0, parti.size() - 1).join(QLatin1Char('/'))))
                arhivaInvalida();
            // Any of the three execute bits makes the file executable; the rest of the mode is
            // ignored.
            const quint64 mod = octalTar(antet + 100, 8);
            scrieFisierArhiva(cale, sursa, marime, (mod & 0111) != 0);
            sari(umplutura(marime));
        } else {
            // Links (symbolic or hard), devices and pipes: nothing an application needs, and each
            // could reach outside the folder.
            arhivaInvalida();
        }

        const double fractie = sursa.fractieCitita();
        // Reports at steps of at least one percent, so that many small files do not flood the
        // listener.
        if (progres && fractie - raportat >= 0.01) {
            raportat = fractie;
            progres(fractie);
        }
    }
    if (progres)
        progres(1.0);
}
