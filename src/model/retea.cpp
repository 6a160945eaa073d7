/*
 * Gives the networks their stored words, display names and fixed order, and tells which of them
 * serve which purpose. Reading a word back goes through rawValue(), so both directions use the
 * same spelling. Functions that turn a set into a list walk toateRetelele() instead of the set.
 * The lists and sets are built once, on first use, and handed out by reference.
 */
#include "model/retea.h"

#include "platform/aplicatie.h"

QString rawValue(Retea retea)
{
    switch (retea) {
    case Retea::facebook: return QStringLiteral("facebook");
    case Retea::instagram: return QStringLiteral("instagram");
    case Retea::tiktok: return QStringLiteral("tiktok");
    case Retea::youtube: return QStringLiteral("youtube");
    case Retea::linkedin: return QStringLiteral("linkedin");
    case Retea::googleBusiness: return QStringLiteral("googleBusiness");
    case Retea::threads: return QStringLiteral("threads");
    case Retea::x: return QStringLiteral("x");
    case Retea::pinterest: return QStringLiteral("pinterest");
    case Retea::bluesky: return QStringLiteral("bluesky");
    case Retea::mastodon: return QStringLiteral("mastodon");
    case Retea::telegram: return QStringLiteral("telegram");
    }
    // Reached only by a value outside the enum; leaving out a default label lets the compiler warn
    // when a new network has no case.
    return {};
}

QString nume(Retea retea)
{
    switch (retea) {
    case Retea::facebook: return QStringLiteral("Facebook");
    case Retea::instagram: return QStringLiteral("Instagram");
    case Retea::tiktok: return QStringLiteral("TikTok");
    case Retea::youtube: return QStringLiteral("YouTube");
    case Retea::linkedin: return QStringLiteral("LinkedIn");
    case Retea::googleBusiness: return QStringLiteral("Google Business Profile");
    case Retea::threads: return QStringLiteral("Threads");
    case Retea::x: return QStringLiteral("X");
    case Retea::pinterest: return QStringLiteral("Pinterest");
    case Retea::bluesky: return QStringLiteral("Bluesky");
    case Retea::mastodon: return QStringLiteral("Mastodon");
    case Retea::telegram: return QStringLiteral("Telegram");
    }
    return {};
}

const QList<Retea> &toateRetelele()
{
    // A new network has to be added here as well as to the enum: reteaDin(), rawValues() and
    // inOrdine() see only what this list holds.
    static const QList<Retea> toate = {
        Retea::facebook, Retea::instagram, Retea::tiktok,    Retea::youtube,
        Retea::linkedin, Retea::googleBusiness, Retea::threads, Retea::x,
        Retea::pinterest, Retea::bluesky, Retea::mastodon, Retea::telegram,
    };
    return toate;
}

std::optional<Retea> reteaDin(const QString &text)
{
    for (Retea retea : toateRetelele()) {
        if (rawValue(retea) == text)
            return retea;
    }
    return std::nullopt;
}

bool pinterestActiv()
{
    // Asked once and remembered, so reteleDisponibile(), which is also built once, cannot disagree
    // with it later.
    static const bool activ = Aplicatie::esteLucru();
    return activ;
}

const QList<Retea> &reteleDisponibile()
{
    static const QList<Retea> disponibile = [] {
        QList<Retea> lista{Retea::facebook, Retea::instagram, Retea::tiktok,  Retea::youtube,
                           Retea::linkedin, Retea::googleBusiness, Retea::threads, Retea::telegram};
        if (pinterestActiv())
            lista << Retea::pinterest;
        return lista;
    }();
    return disponibile;
}

const QSet<Retea> &reteleFilmAcum()
{
    // Pinterest is here in every build, so being in this set does not mean that the build offers
    // it; pinterestActiv() tells that. The photo set below works the same way.
    static const QSet<Retea> retele{Retea::facebook, Retea::instagram, Retea::linkedin, Retea::youtube,
                                    Retea::threads,  Retea::pinterest, Retea::telegram};
    return retele;
}

const QSet<Retea> &reteleFotografiiAcum()
{
    static const QSet<Retea> retele{Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness,
                                    Retea::threads,  Retea::pinterest, Retea::telegram};
    return retele;
}

const QSet<Retea> &reteleOFotografie()
{
    static const QSet<Retea> retele{Retea::googleBusiness};
    return retele;
}

QStringList rawValues(const QSet<Retea> &retele)
{
    QStringList rezultat;
    // A QSet has no stable order, so walking the fixed list makes equal sets give equal output:
    // telegram and facebook come out as facebook, telegram.
    for (Retea retea : toateRetelele()) {
        if (retele.contains(retea))
            rezultat << rawValue(retea);
    }
    return rezultat;
}

QSet<Retea> reteleDin(const QStringList &texte)
{
    QSet<Retea> rezultat;
    for (const QString &text : texte) {
        if (const auto retea = reteaDin(text))
            rezultat.insert(*retea);
    }
    return rezultat;
}

QList<Retea> inOrdine(const QSet<Retea> &retele)
{
    QList<Retea> rezultat;
    for (Retea retea : toateRetelele()) {
        if (retele.contains(retea))
            rezultat << retea;
    }
    return rezultat;
}
