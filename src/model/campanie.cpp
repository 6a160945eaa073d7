/*
 * Derives what is shown and published from campaign data already in memory; nothing here touches
 * the disk. A post's own framing, anchor, link and button take precedence over the campaign's, and
 * the getters apply that choice at each call without storing it. Texts from the file are
 * interpreted only here, so an unusable value ends in a default or in none, not in an exception.
 * Days and moments are converted through one shared calendar, so both directions use the same time
 * zone.
 */
#include "model/campanie.h"

#include <QJsonValue>

namespace {

// Spaces and tabs only; line breaks stay.
QString taieSpatii(const QString &text)
{
    qsizetype inceput = 0;
    qsizetype sfarsit = text.size();
    auto esteSpatiu = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (inceput < sfarsit && esteSpatiu(text.at(inceput)))
        ++inceput;
    while (sfarsit > inceput && esteSpatiu(text.at(sfarsit - 1)))
        --sfarsit;
    // For a text of blanks only, the first loop runs to the end and the second stops at once, so
    // the length is 0.
    return text.mid(inceput, sfarsit - inceput);
}

// Being set is what counts, not being usable: a post's bad value still hides the campaign's good
// one. The result refers to one of the arguments, so both must outlive it.
template <typename T>
const std::optional<T> &alPostariiSauAlCampaniei(const std::optional<T> &alPostarii, const std::optional<T> &alCampaniei)
{
    return alPostarii ? alPostarii : alCampaniei;
}

} // namespace

QJsonObject VariantaText::json() const
{
    QJsonObject obiect;
    if (titlu)
        obiect.insert(QStringLiteral("titlu"), *titlu);
    if (text)
        obiect.insert(QStringLiteral("text"), *text);
    if (hashtaguri)
        obiect.insert(QStringLiteral("hashtaguri"), *hashtaguri);
    return obiect;
}

std::optional<VariantaText> VariantaText::dinJson(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject obiect = valoare.toObject();
    VariantaText varianta;
    // The pointers aim into the local `varianta`, so one loop fills all three parts; a wrong type
    // drops the half-filled object whole.
    const std::pair<const char16_t *, std::optional<QString> *> parti[] = {
        {u"titlu", &varianta.titlu}, {u"text", &varianta.text}, {u"hashtaguri", &varianta.hashtaguri}};
    for (const auto &[cheie, camp] : parti) {
        const QJsonValue v = obiect.value(QStringView(cheie));
        if (v.isUndefined() || v.isNull())
            continue;
        if (!v.isString())
            return std::nullopt;
        *camp = v.toString();
    }
    return varianta;
}

QString ButonGoogle::eticheta() const
{
    if (tip == u"BOOK")
        return QStringLiteral("Rezervă");
    if (tip == u"ORDER")
        return QStringLiteral("Comandă online");
    if (tip == u"SHOP")
        return QStringLiteral("Cumpără");
    if (tip == u"SIGN_UP")
        return QStringLiteral("Înscrie-te");
    if (tip == u"CALL")
        return QStringLiteral("Sună acum");
    // Covers "LEARN_MORE" and any type not matched above; the comparisons are case-sensitive.
    return QStringLiteral("Află mai multe");
}

QList<Retea> PostareCampanie::reteleFilm() const
{
    // A set but empty list also wins, and means no network at all.
    if (film)
        return *film;
    QList<Retea> rezultat;
    for (const Retea r : retele) {
        if (r == Retea::facebook || r == Retea::instagram)
            rezultat.append(r);
    }
    // Added even when `retele` lacks it; the loop skips it, so it cannot appear twice: {youtube,
    // instagram} gives {instagram, youtube}.
    rezultat.append(Retea::youtube);
    return rezultat;
}

bool PostareCampanie::areMedia() const
{
    // Counts entries, not usable paths: a story kept as an empty text is still media.
    return !fotografii.isEmpty() || !filmFeed.isEmpty() || story.has_value();
}

bool PostareCampanie::eGoala() const
{
    return !areMedia() && titlu.trimmed().isEmpty() && text.trimmed().isEmpty();
}

std::optional<QString> Campanie::etichetaPentru() const
{
    if (pentru) {
        const QString t = taieSpatii(*pentru);
        if (!t.isEmpty())
            return t;
    }
    if (link) {
        const QUrl adresa(taieSpatii(*link), QUrl::StrictMode);
        // A link written without a scheme parses as a bare path with no host, and falls through to
        // the profile.
        if (adresa.isValid() && !adresa.host().isEmpty()) {
            QString gazda = adresa.host();
            if (gazda.startsWith(u"www."))
                gazda.remove(0, 4);
            return gazda;
        }
    }
    if (profilGoogle && !profilGoogle->isEmpty())
        return profilGoogle->first();
    return std::nullopt;
}

bool Campanie::incadrareIntreaga(const PostareCampanie &postare) const
{
    const auto &v = alPostariiSauAlCampaniei(postare.incadrare, incadrare);
    return v && *v == u"intreg";
}

bool Campanie::ancoraSus(const PostareCampanie &postare) const
{
    const auto &v = alPostariiSauAlCampaniei(postare.ancora, ancora);
    return v && *v == u"sus";
}

std::optional<ButonGoogle> Campanie::butonGoogle(const PostareCampanie &postare) const
{
    std::optional<QUrl> adresa;
    if (const auto &l = alPostariiSauAlCampaniei(postare.link, link)) {
        const QUrl u(taieSpatii(*l), QUrl::StrictMode);
        if (u.isValid() && !u.isEmpty())
            adresa = u;
    }
    QString tip;
    if (const auto &b = alPostariiSauAlCampaniei(postare.buton, buton))
        tip = b->toUpper();
    else if (adresa)
        tip = QStringLiteral("LEARN_MORE");
    else
        return std::nullopt;

    static const QStringList tipuri = {"LEARN_MORE", "BOOK", "ORDER", "SHOP", "SIGN_UP", "CALL"};
    if (!tipuri.contains(tip))
        return std::nullopt;
    // Must come before the address check, since a call button needs no link.
    if (tip == u"CALL")
        return ButonGoogle{tip, std::nullopt};
    if (!adresa)
        return std::nullopt;
    if (adresa->scheme() != u"https" && adresa->scheme() != u"http")
        return std::nullopt;
    return ButonGoogle{tip, adresa};
}

CalendarComun::CalendarComun()
    : m_calendar(QCalendar::System::Gregorian)
    , m_locale(QLocale::Romanian, QLocale::Romania)
    , m_fus(QTimeZone::systemTimeZone())
{
}

QDateTime CalendarComun::inceputulZilei(const QDate &zi) const
{
    // Where a clock change skips midnight, this is the first moment that exists that day.
    return zi.startOfDay(m_fus);
}

QDate CalendarComun::zi(const QDateTime &moment) const
{
    // Convert first, then take the date: 23:30 UTC is already the next day in a zone at +2.
    return moment.toTimeZone(m_fus).date();
}

const CalendarComun &calendarComun()
{
    static const CalendarComun calendar;
    return calendar;
}
