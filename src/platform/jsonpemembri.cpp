#include "platform/jsonpemembri.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

bool spatiuJsonPeMembri(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype saraSpatiiJsonPeMembri(const QByteArray &text, qsizetype i, qsizetype sfarsit)
{
    while (i < sfarsit && spatiuJsonPeMembri(text.at(i)))
        ++i;
    return i;
}

// The end of the string that opens at `i`; -1 when it does not close before `sfarsit`.
qsizetype sfarsitTextJsonPeMembri(const QByteArray &text, qsizetype i, qsizetype sfarsit)
{
    // Quotes are found a block at a time: years of post texts are most of a log's bytes. A quote
    // closes the string unless an odd run of backslashes stands right before it.
    const char *octeti = text.constData();
    const qsizetype interior = i + 1;
    for (i = interior; i < sfarsit;) {
        const void *gasit = std::memchr(octeti + i, '"', size_t(sfarsit - i));
        if (!gasit)
            return -1;
        const qsizetype ghilimea = static_cast<const char *>(gasit) - octeti;
        qsizetype bare = 0;
        while (ghilimea - bare - 1 >= interior && octeti[ghilimea - bare - 1] == '\\')
            ++bare;
        if (bare % 2 == 0)
            return ghilimea + 1;
        i = ghilimea + 1;
    }
    return -1;
}

// The end of the value that starts at `i`, found by its brackets and strings alone; -1 when it
// does not end before `sfarsit`.
qsizetype sfarsitValoareJsonPeMembri(const QByteArray &text, qsizetype i, qsizetype sfarsit)
{
    if (i >= sfarsit)
        return -1;
    const char primul = text.at(i);
    if (primul == '"')
        return sfarsitTextJsonPeMembri(text, i, sfarsit);
    if (primul != '{' && primul != '[') {
        while (i < sfarsit) {
            const char c = text.at(i);
            if (c == ',' || c == '}' || c == ']' || spatiuJsonPeMembri(c))
                break;
            ++i;
        }
        return i;
    }
    int adancime = 0;
    while (i < sfarsit) {
        const char c = text.at(i);
        if (c == '"') {
            i = sfarsitTextJsonPeMembri(text, i, sfarsit);
            if (i < 0)
                return -1;
            continue;
        }
        if (c == '{' || c == '[')
            ++adancime;
        else if ((c == '}' || c == ']') && --adancime == 0)
            return i + 1;
        ++i;
    }
    return -1;
}

} // namespace

std::optional<QJsonValue> JsonPeMembri::valoare(const QByteArray &text, qsizetype inceput, qsizetype sfarsit)
{
    if (inceput < sfarsit && text.at(inceput) == '{') {
        // An object is parsed where it lies, without a copy: a file of years of records is mostly
        // objects.
        QJsonParseError eroare{};
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(text.constData() + inceput, sfarsit - inceput), &eroare);
        if (eroare.error != QJsonParseError::NoError || !doc.isObject())
            return std::nullopt;
        return doc.object();
    }
    // The parser takes only an object or an array whole: any other value goes inside one.
    QByteArray lista;
    lista.reserve(sfarsit - inceput + 2);
    lista.append('[').append(text.constData() + inceput, sfarsit - inceput).append(']');
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(lista, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

namespace {

// Walks the object or list (`deschidere` '{' or '[') that fills bytes [inceput, sfarsit) and hands
// each member or element to `parte`: the member's name (empty in a list) and its value's range.
// False when the text is not such a value or `parte` says to stop.
// With `numeBrute` a member's name is not decoded: `parte` gets it empty and finds its range in
// `inceputNume`/`sfarsitNume`.
bool parcurgeJsonPeMembri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit, char deschidere,
                          const std::function<bool(QString &&cheie, qsizetype inceput, qsizetype sfarsit)> &parte,
                          bool numeBrute = false, qsizetype *inceputNume = nullptr, qsizetype *sfarsitNume = nullptr)
{
    const bool obiect = deschidere == '{';
    const char inchidere = obiect ? '}' : ']';
    if (inceput == 0 && text.startsWith("\xEF\xBB\xBF"))
        inceput = 3;
    qsizetype i = saraSpatiiJsonPeMembri(text, inceput, sfarsit);
    if (i >= sfarsit || text.at(i) != deschidere)
        return false;
    i = saraSpatiiJsonPeMembri(text, i + 1, sfarsit);
    bool inchis = i < sfarsit && text.at(i) == inchidere;
    if (inchis)
        ++i;
    while (!inchis) {
        QString nume;
        if (obiect) {
            if (i >= sfarsit || text.at(i) != '"')
                return false;
            const qsizetype sfarsitCheie = sfarsitTextJsonPeMembri(text, i, sfarsit);
            if (sfarsitCheie < 0)
                return false;
            if (numeBrute) {
                *inceputNume = i;
                *sfarsitNume = sfarsitCheie;
            } else {
                const std::optional<QJsonValue> cheie = JsonPeMembri::valoare(text, i, sfarsitCheie);
                if (!cheie || !cheie->isString())
                    return false;
                nume = cheie->toString();
            }
            i = saraSpatiiJsonPeMembri(text, sfarsitCheie, sfarsit);
            if (i >= sfarsit || text.at(i) != ':')
                return false;
            i = saraSpatiiJsonPeMembri(text, i + 1, sfarsit);
        }
        const qsizetype sfarsitValoare = sfarsitValoareJsonPeMembri(text, i, sfarsit);
        if (sfarsitValoare <= i)
            return false;
        if (!parte(std::move(nume), i, sfarsitValoare))
            return false;
        i = saraSpatiiJsonPeMembri(text, sfarsitValoare, sfarsit);
        if (i >= sfarsit)
            return false;
        if (text.at(i) == inchidere) {
            inchis = true;
            ++i;
        } else if (text.at(i) == ',') {
            i = saraSpatiiJsonPeMembri(text, i + 1, sfarsit);
        } else {
            return false;
        }
    }
    return saraSpatiiJsonPeMembri(text, i, sfarsit) == sfarsit;
}

} // namespace

std::optional<QList<JsonPeMembri::Membru>> JsonPeMembri::membri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit)
{
    QList<Membru> lista;
    const bool citit = pentruMembri(text, inceput, sfarsit, [&lista](Membru &&m) {
        lista.append(std::move(m));
        return true;
    });
    if (!citit)
        return std::nullopt;
    return lista;
}

bool JsonPeMembri::pentruMembri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit,
                                const std::function<bool(Membru &&membru)> &membru)
{
    return parcurgeJsonPeMembri(text, inceput, sfarsit, '{',
                                [&membru](QString &&cheie, qsizetype i, qsizetype s) {
                                    return membru(Membru{std::move(cheie), i, s});
                                });
}

bool JsonPeMembri::pentruMembriBruti(
    const QByteArray &text, qsizetype inceput, qsizetype sfarsit,
    const std::function<bool(qsizetype inceputNume, qsizetype sfarsitNume, qsizetype inceput, qsizetype sfarsit)> &membru)
{
    qsizetype inceputNume = 0;
    qsizetype sfarsitNume = 0;
    return parcurgeJsonPeMembri(
        text, inceput, sfarsit, '{',
        [&](QString &&, qsizetype i, qsizetype s) { return membru(inceputNume, sfarsitNume, i, s); }, true,
        &inceputNume, &sfarsitNume);
}

bool JsonPeMembri::pentruElemente(const QByteArray &text,
                                  const std::function<bool(qsizetype inceput, qsizetype sfarsit)> &element)
{
    return parcurgeJsonPeMembri(text, 0, text.size(), '[',
                                [&element](QString &&, qsizetype i, qsizetype s) { return element(i, s); });
}

std::optional<QList<JsonPeMembri::Membru>> JsonPeMembri::membri(const QByteArray &text)
{
    return membri(text, 0, text.size());
}

JsonPeMembri::Flux::Flux(QIODevice &sursa)
    : m_sursa(sursa)
{
}

bool JsonPeMembri::Flux::asigura(qsizetype numar)
{
    while (m_tampon.size() - m_poz < numar && !m_gata) {
        // What was taken goes before more comes, so the piece held stays one value's size.
        if (m_poz > pastrate) {
            const qsizetype scos = m_poz - pastrate;
            m_tampon.remove(0, scos);
            m_poz -= scos;
            m_scos += scos;
        }
        constexpr qsizetype bucata = 1024 * 1024;
        const qsizetype aveam = m_tampon.size();
        m_tampon.resize(std::max(aveam + bucata, numar));
        const qint64 citit = m_sursa.read(m_tampon.data() + aveam, m_tampon.size() - aveam);
        if (citit <= 0) {
            m_eroare = citit < 0;
            m_gata = true;
            m_tampon.resize(aveam);
        } else {
            m_tampon.resize(aveam + citit);
        }
    }
    return m_tampon.size() - m_poz >= numar;
}

bool JsonPeMembri::Flux::maiMult()
{
    if (m_gata)
        return false;
    // Twice what is held: a value longer than a piece is scanned again only a few times.
    asigura(2 * (m_tampon.size() - m_poz) + 1);
    return true;
}

bool JsonPeMembri::Flux::saraSpatii()
{
    if (m_inceput) {
        m_inceput = false;
        if (asigura(3) && QByteArray::fromRawData(m_tampon.constData() + m_poz, 3) == "\xEF\xBB\xBF")
            m_poz += 3;
    }
    for (;;) {
        if (!asigura(1))
            return false;
        m_poz = saraSpatiiJsonPeMembri(m_tampon, m_poz, m_tampon.size());
        if (m_poz < m_tampon.size())
            return true;
    }
}

bool JsonPeMembri::Flux::terminat()
{
    return !saraSpatii() && !m_eroare;
}

bool JsonPeMembri::Flux::deschide(char deschidere)
{
    if (!saraSpatii() || m_tampon.at(m_poz) != deschidere)
        return false;
    ++m_poz;
    m_niveluri.append({deschidere == '{' ? '}' : ']', true});
    return true;
}

JsonPeMembri::Flux::Pas JsonPeMembri::Flux::urmatorIntreg(qsizetype &inceput, qsizetype &sfarsit, QString *cheie)
{
    const Pas pas = urmator(cheie);
    if (pas == Pas::element && !valoare(inceput, sfarsit))
        return Pas::gresit;
    return pas;
}

JsonPeMembri::Flux::Pas JsonPeMembri::Flux::urmator(QString *cheie)
{
    if (m_niveluri.isEmpty() || !saraSpatii())
        return Pas::gresit;
    Nivel &nivel = m_niveluri.last();
    if (m_tampon.at(m_poz) == nivel.inchidere) {
        ++m_poz;
        m_niveluri.removeLast();
        return Pas::sfarsit;
    }
    if (!nivel.primul) {
        if (m_tampon.at(m_poz) != ',')
            return Pas::gresit;
        ++m_poz;
        if (!saraSpatii())
            return Pas::gresit;
    }
    nivel.primul = false;
    if (nivel.inchidere == '}') {
        if (m_tampon.at(m_poz) != '"')
            return Pas::gresit;
        qsizetype sfarsitCheie = sfarsitTextJsonPeMembri(m_tampon, m_poz, m_tampon.size());
        while (sfarsitCheie < 0 && maiMult())
            sfarsitCheie = sfarsitTextJsonPeMembri(m_tampon, m_poz, m_tampon.size());
        if (sfarsitCheie < 0)
            return Pas::gresit;
        const std::optional<QJsonValue> nume = JsonPeMembri::valoare(m_tampon, m_poz, sfarsitCheie);
        if (!nume || !nume->isString())
            return Pas::gresit;
        m_poz = sfarsitCheie;
        if (!saraSpatii() || m_tampon.at(m_poz) != ':')
            return Pas::gresit;
        ++m_poz;
        if (cheie)
            *cheie = nume->toString();
    }
    return Pas::element;
}

bool JsonPeMembri::Flux::valoare(qsizetype &inceput, qsizetype &sfarsit)
{
    if (!saraSpatii())
        return false;
    for (;;) {
        const qsizetype capat = sfarsitValoareJsonPeMembri(m_tampon, m_poz, m_tampon.size());
        // A value that reaches the end of the piece (a number or a word) may go on in the next.
        if (capat > m_poz && (capat < m_tampon.size() || m_gata)) {
            inceput = m_poz;
            sfarsit = capat;
            m_poz = capat;
            return true;
        }
        if ((capat >= 0 && capat <= m_poz) || !maiMult())
            return false;
    }
}
