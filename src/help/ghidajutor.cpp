/*
 * Turns the guide's markdown into chapters, sections and blocks, and answers searches over them.
 * dinText feeds trimmed lines one by one to a CititorGhid, which hands each open paragraph,
 * section and chapter to the level above as it closes, then folds the sections into a parallel
 * list of search texts. cauta walks the sections in that same order, so the two lists must stay in
 * step. incarca supplies the text from a file and comun keeps one loaded guide for the run, while
 * reteleNumite needs no guide at all.
 */
#include "help/ghidajutor.h"

#include "help/pliere.h"
#include "platform/text.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString taieSpatiiGhid(const QString &linie)
{
    // Only spaces and tabs: a carriage return left in a line stays part of it.
    qsizetype inceput = 0;
    qsizetype sfarsit = linie.size();
    while (inceput < sfarsit && (linie.at(inceput) == u' ' || linie.at(inceput) == u'\t'))
        ++inceput;
    while (sfarsit > inceput && (linie.at(sfarsit - 1) == u' ' || linie.at(sfarsit - 1) == u'\t'))
        --sfarsit;
    return linie.mid(inceput, sfarsit - inceput);
}

// Wants a number character first, then ". " after at most two characters: "12. Alege" counts,
// while "123. Alege" does not and is read as paragraph text.
bool esteLinieNumerotata(const QString &t)
{
    if (t.isEmpty() || !QChar::isNumber(t.at(0).isHighSurrogate() && t.size() > 1
                                            ? QChar::surrogateToUcs4(t.at(0), t.at(1))
                                            : char32_t(t.at(0).unicode())))
        return false;
    return Pliere::incepeDupaCelMultDoua(t, QStringLiteral(". "));
}

// The parser's working state for one call of dinText.
struct CititorGhid
{
    QList<GhidAjutor::Capitol> gata;
    std::optional<GhidAjutor::Capitol> capitol;
    std::optional<GhidAjutor::Sectiune> sectiune;
    QStringList paragraf;

    void inchideParagraful()
    {
        // Without an open section the gathered lines are dropped, as happens to text ahead of the
        // first heading.
        if (!paragraf.isEmpty() && sectiune)
            sectiune->blocuri.append({paragraf.join(u' '), false});
        paragraf.clear();
    }

    void inchideSectiunea()
    {
        // The pending paragraph goes first, since it can only land in a section that is still
        // open.
        inchideParagraful();
        // An untitled opening section without blocks is left out, while a titled one stays even
        // when empty. A section opened before any chapter is discarded.
        if (sectiune && (sectiune->titlu || !sectiune->blocuri.isEmpty()) && capitol)
            capitol->sectiuni.append(*sectiune);
        sectiune.reset();
    }

    // Call inchideSectiunea first: a section still open here is not yet in the chapter's list and
    // would miss it.
    void inchideCapitolul()
    {
        if (capitol)
            gata.append(*capitol);
        capitol.reset();
    }

    void adaugaBloc(const QString &text, bool lista)
    {
        inchideParagraful();
        if (sectiune)
            sectiune->blocuri.append({text, lista});
    }

    void citesteLinia(const QString &t)
    {
        if (t.startsWith(QLatin1String("## "))) {
            inchideSectiunea();
            inchideCapitolul();
            const QString titlu = t.mid(3);
            // The title doubles as the id: "## 1. Conturi" gives the chapter "1. Conturi" and its
            // opening section "1. Conturi|".
            capitol = GhidAjutor::Capitol{titlu, titlu, {}};
            sectiune = GhidAjutor::Sectiune{titlu + u'|', std::nullopt, {}};
        } else if (t.startsWith(QLatin1String("### "))) {
            inchideSectiunea();
            const QString titlu = t.mid(4);
            sectiune = GhidAjutor::Sectiune{(capitol ? capitol->id : QString()) + u'|' + titlu, titlu, {}};
        } else if (t.isEmpty() || t == QLatin1String("---")) {
            inchideParagraful();
        } else if (t.startsWith(QLatin1String("- "))) {
            adaugaBloc(t.mid(2), true);
        } else if (esteLinieNumerotata(t)) {
            adaugaBloc(t, false);
        } else {
            // Consecutive plain lines gather here and become one block. A line wrapped under a "-
            // " item also lands here, so it starts a paragraph and does not continue the item.
            paragraf.append(t);
        }
    }
};

} // namespace

GhidAjutor GhidAjutor::dinText(const QString &text)
{
    QList<QStringView> linii;
    for (QStringView linie : QStringView(text).split(u'\n'))
        linii.append(linie);
    qsizetype start = 0;
    // Everything up to and including the first "---" line is skipped; without such a line, start
    // stays 0 and the whole text is read.
    for (qsizetype i = 0; i < linii.size(); ++i) {
        if (taieSpatiiGhid(linii.at(i).toString()) == QLatin1String("---")) {
            start = i + 1;
            break;
        }
    }

    CititorGhid cititor;
    for (qsizetype i = start; i < linii.size(); ++i)
        cititor.citesteLinia(taieSpatiiGhid(linii.at(i).toString()));
    cititor.inchideSectiunea();
    cititor.inchideCapitolul();

    GhidAjutor ghid;
    ghid.m_capitole = std::move(cititor.gata);
    for (const Capitol &c : std::as_const(ghid.m_capitole)) {
        for (const Sectiune &s : c.sectiuni) {
            QStringList parti{c.titlu, s.titlu.value_or(QString())};
            for (const Bloc &b : s.blocuri)
                parti.append(b.text);
            ghid.m_textePliate.append(Text::cheieComparare(parti.join(u' ')));
        }
    }
    return ghid;
}

GhidAjutor GhidAjutor::incarca(const QString &cale)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octeti = fisier.readAll();
    auto decodor = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decodor.decode(octeti);
    if (decodor.hasError())
        return {};
    return dinText(text);
}

const GhidAjutor &GhidAjutor::comun()
{
    static const GhidAjutor ghid = incarca();
    return ghid;
}

QList<GhidAjutor::Rezultat> GhidAjutor::cauta(const QString &cautare) const
{
    QList<Rezultat> rezultate;
    const QStringList cuvinte = Text::cheieComparare(cautare).split(u' ', Qt::SkipEmptyParts);
    // With no words, no test below could fail and every section would match.
    if (cuvinte.isEmpty())
        return rezultate;
    qsizetype k = 0;
    for (const Capitol &c : m_capitole) {
        for (const Sectiune &s : c.sectiuni) {
            // k moves once per section, matched or not, to stay in step with m_textePliate.
            const QString &pliat = m_textePliate.at(k++);
            bool toate = true;
            for (const QString &cuvant : cuvinte) {
                // Words match as substrings and in any order, so "cont" is also found in
                // "conturi".
                if (!pliat.contains(cuvant)) {
                    toate = false;
                    break;
                }
            }
            if (toate)
                rezultate.append({&c, &s});
        }
    }
    return rezultate;
}

// Ids are titles, so of two chapters with the same title the first is returned. The pointer leads
// into m_capitole and lasts no longer than this guide.
const GhidAjutor::Capitol *GhidAjutor::capitolCurent(const QString &ales) const
{
    for (const Capitol &c : m_capitole) {
        if (c.id == ales)
            return &c;
    }
    return m_capitole.isEmpty() ? nullptr : &m_capitole.first();
}

QList<Retea> reteleNumite(const QString &text)
{
    static const QList<std::pair<Retea, QLatin1String>> cuvinte{
        {Retea::facebook, QLatin1String("facebook")},   {Retea::instagram, QLatin1String("instagram")},
        {Retea::tiktok, QLatin1String("tiktok")},       {Retea::youtube, QLatin1String("youtube")},
        {Retea::linkedin, QLatin1String("linkedin")},   {Retea::googleBusiness, QLatin1String("google")},
        {Retea::threads, QLatin1String("threads")},     {Retea::pinterest, QLatin1String("pinterest")},
        {Retea::bluesky, QLatin1String("bluesky")},     {Retea::mastodon, QLatin1String("mastodon")},
        {Retea::telegram, QLatin1String("telegram")},
    };
    const QString mic = text.toLower();
    QList<Retea> numite;
    // The result follows this list's order, not the text's, and a word counts wherever it appears:
    // "Google Drive" yields googleBusiness.
    for (const auto &[retea, cuvant] : cuvinte) {
        if (mic.contains(cuvant))
            numite.append(retea);
    }
    return numite;
}
