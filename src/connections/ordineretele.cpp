/*
 * Works out the order of the network cards and keeps it per business in the settings. Stored
 * values arrive as untyped variants and are cleaned into a mode and a list naming each network
 * once; `ordonate` combines these with the connected set into the order on display. The drag
 * functions change a list and a `Tragere` that the caller owns and save nothing, so the caller has
 * to store the list when the drag ends.
 */
#include "connections/ordineretele.h"

#include "platform/setari.h"

QString OrdineRetele::rawValue(Mod mod)
{
    return mod == Mod::manual ? QStringLiteral("manual") : QStringLiteral("conectateSus");
}

QString OrdineRetele::titlu(Mod mod)
{
    return mod == Mod::manual ? QStringLiteral("Manual") : QStringLiteral("Conectate sus");
}

bool OrdineRetele::esteConectabila(Retea retea, bool lucru)
{
    switch (retea) {
    case Retea::x:
    case Retea::bluesky:
    case Retea::mastodon:
        return false;
    case Retea::pinterest:
        return lucru;
    default:
        return true;
    }
}

int OrdineRetele::clasa(Retea retea, const QSet<Retea> &conectate, bool lucru)
{
    // Asked before connectability, so a network that already has a connection ranks 0 even if the
    // screen would not offer it.
    if (conectate.contains(retea))
        return 0;
    return esteConectabila(retea, lucru) ? 1 : 2;
}

QString OrdineRetele::cheieMod(const QUuid &idSeif)
{
    // QUuid prints lower case, so the upper-casing is part of the stored key; changing it could
    // leave saved orders unread.
    return QStringLiteral("ordineRetele.mod.") + idSeif.toString(QUuid::WithoutBraces).toUpper();
}

QString OrdineRetele::cheieLista(const QUuid &idSeif)
{
    return QStringLiteral("ordineRetele.lista.") + idSeif.toString(QUuid::WithoutBraces).toUpper();
}

OrdineRetele::Mod OrdineRetele::modDin(const QVariant &stocat)
{
    return stocat.typeId() == QMetaType::QString && stocat.toString() == QStringLiteral("manual") ? Mod::manual
                                                                                                 : Mod::conectateSus;
}

QList<Retea> OrdineRetele::listaDin(const QVariant &stocat)
{
    QList<Retea> lista;
    // QSettings gives a one-element list back as a plain text; anything else is no list.
    QStringList texte;
    if (stocat.typeId() == QMetaType::QStringList)
        texte = stocat.toStringList();
    else if (stocat.typeId() == QMetaType::QString)
        texte = QStringList{stocat.toString()};
    else if (stocat.typeId() == QMetaType::QVariantList) {
        // One element that is not text discards the whole list, and the result is then the default
        // order.
        const QVariantList elemente = stocat.toList();
        bool toateText = true;
        for (const QVariant &e : elemente)
            toateText = toateText && e.typeId() == QMetaType::QString;
        if (toateText)
            for (const QVariant &e : elemente)
                texte << e.toString();
    }
    for (const QString &text : std::as_const(texte))
        if (const auto retea = reteaDin(text); retea && !lista.contains(*retea))
            lista << *retea;
    // A network missing from an older stored list still gets its card, at the bottom.
    for (Retea retea : toateRetelele())
        if (!lista.contains(retea))
            lista << retea;
    return lista;
}

OrdineRetele::Mod OrdineRetele::modSalvat(const QUuid &idSeif)
{
    return modDin(Setari::instanta().valoare(cheieMod(idSeif)));
}

QList<Retea> OrdineRetele::listaSalvata(const QUuid &idSeif)
{
    return listaDin(Setari::instanta().valoare(cheieLista(idSeif)));
}

void OrdineRetele::salveazaLista(const QList<Retea> &lista, const QUuid &idSeif)
{
    QStringList texte;
    for (Retea retea : lista)
        texte << ::rawValue(retea);
    Setari::instanta().seteaza(cheieLista(idSeif), texte);
}

void OrdineRetele::salveazaMod(Mod mod, const QUuid &idSeif)
{
    Setari::instanta().seteaza(cheieMod(idSeif), rawValue(mod));
}

QList<Retea> OrdineRetele::ordonate(Mod mod, const QList<Retea> &manuala, const QSet<Retea> &conectate, bool lucru)
{
    if (mod == Mod::manual)
        return manuala;
    QList<Retea> rezultat = manuala;
    // The sort must be stable to keep the manual order inside a class. With x, facebook,
    // pinterest, telegram, only telegram connected and `lucru` false, the classes are 2, 1, 2, 0
    // and the result is telegram, facebook, x, pinterest.
    std::stable_sort(rezultat.begin(), rezultat.end(), [&](Retea a, Retea b) {
        return clasa(a, conectate, lucru) < clasa(b, conectate, lucru);
    });
    return rezultat;
}

void OrdineRetele::trage(Tragere &tragere, QList<Retea> &ordine, Retea retea, double t,
                         const QHash<Retea, double> &inaltimi)
{
    if (tragere.trasa != retea) {
        tragere.trasa = retea;
        tragere.compensare = 0;
    }
    // `t` counts from the start of the drag, so subtracting the swaps already made leaves the
    // offset from the card's current slot.
    tragere.deplasare = t - tragere.compensare;
    const qsizetype i = ordine.indexOf(retea);
    if (i < 0)
        return;
    const auto pragul = [&](Retea vecin) {
        const auto it = inaltimi.constFind(vecin);
        return it != inaltimi.cend() ? *it + spatiuRanduri : inaltimeNemasurata;
    };
    if (tragere.deplasare > 0 && i < ordine.size() - 1) {
        const double h = pragul(ordine.at(i + 1));
        // A neighbour 100 high gives h = 112. At t = 60 the card passes 56 and swaps, leaving an
        // offset of -52; that is short of -56, so the same `t` does not swap it back.
        if (tragere.deplasare > 0.5 * h) {
            ordine.swapItemsAt(i, i + 1);
            tragere.compensare += h;
            tragere.deplasare -= h;
        }
        // Leaves before the upward case, since the offset may now be negative while `i` still
        // names the old slot.
        return;
    }
    if (tragere.deplasare < 0 && i > 0) {
        const double h = pragul(ordine.at(i - 1));
        if (tragere.deplasare < -0.5 * h) {
            ordine.swapItemsAt(i, i - 1);
            tragere.compensare -= h;
            tragere.deplasare += h;
        }
    }
}

void OrdineRetele::lasa(Tragere &tragere)
{
    // Clearing `trasa` matters when the same card is dragged again: `trage` resets the
    // compensation only when the card differs.
    tragere = Tragere{};
}

bool OrdineRetele::muta(QList<Retea> &ordine, Retea retea, int pas)
{
    const qsizetype i = ordine.indexOf(retea);
    const qsizetype j = i + pas;
    // `i` needs its own check: for an absent network it is -1, and a step of +1 would make `j` a
    // valid 0.
    if (i < 0 || j < 0 || j >= ordine.size())
        return false;
    ordine.swapItemsAt(i, j);
    return true;
}
