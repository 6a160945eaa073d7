/*
 * Builds the table of extra fields, picks the rows one network's panel shows and cleans up
 * collaborator names. One catalogue is built on first use and shared from then on, while the
 * filter works on whichever catalogue it is handed. Names are normalised before they are compared,
 * so in a list filled through adaugaColaborator two spellings that differ only in case, spaces or
 * "@" count as one.
 */
#include "editor/campuriretea.h"

QList<CampRetea> construiesteCampuriRetea(bool pinterest)
{
    using R = Retea;
    using T = CampRetea::Tip;
    QSet<Retea> text{R::facebook, R::instagram, R::tiktok, R::youtube, R::linkedin, R::googleBusiness, R::threads,
                     R::telegram};
    if (pinterest)
        text.insert(R::pinterest);
    // Rewording a label also changes the key its value is held under, so two rows must not share
    // one.
    return {
        {QStringLiteral("Copertă"), {R::facebook, R::instagram, R::tiktok, R::youtube, R::linkedin}, T::coperta, {}},
        {QStringLiteral("Titlu"), {R::facebook, R::tiktok, R::youtube, R::linkedin, R::googleBusiness}, T::text, {}},
        {QStringLiteral("Text"), text, T::textLung, {}},
        {QStringLiteral("Etichete"), {R::youtube}, T::text, {}},
        {QStringLiteral("Categorie"),
         {R::youtube},
         T::alegere,
         {QStringLiteral("Oameni și bloguri"), QStringLiteral("Film și animație"), QStringLiteral("Educație")}},
        {QStringLiteral("Playlist"),
         {R::youtube},
         T::alegere,
         {QStringLiteral("Fără playlist"), QStringLiteral("Portofoliu"), QStringLiteral("Culise")}},
        {QStringLiteral("Vizibilitate"),
         {R::tiktok, R::youtube},
         T::alegere,
         {QStringLiteral("Public"), QStringLiteral("Nelistat"), QStringLiteral("Privat")}},
        {QStringLiteral("Locație"),
         {R::facebook, R::instagram},
         T::alegere,
         {QStringLiteral("Ceainăria Veche, Sibiu"), QStringLiteral("Fără locație")}},
        {QStringLiteral("Colaboratori"), {R::instagram}, T::colaboratori, {}},
        {QStringLiteral("Text alternativ"), {R::facebook, R::instagram, R::linkedin}, T::text, {}},
        {QStringLiteral("Comentarii, duet, stitch"), {R::tiktok}, T::comutator, {}},
        {QStringLiteral("Conținut comercial"), {R::tiktok}, T::comutator, {}},
        {QStringLiteral("Generat cu AI"), {R::facebook, R::instagram, R::tiktok, R::youtube}, T::comutator, {}},
        {QStringLiteral("Buton (Rezervă, Sună, Află mai multe)"),
         {R::googleBusiness},
         T::alegere,
         {QStringLiteral("Află mai multe"), QStringLiteral("Rezervă"), QStringLiteral("Sună")}},
    };
}

const QList<CampRetea> &campuriRetea()
{
    // The static is filled on the first call: pinterestActiv() is asked once, and a later change
    // in its answer does not reach this list.
    static const QList<CampRetea> catalog = construiesteCampuriRetea(pinterestActiv());
    return catalog;
}

QList<CampRetea> campuriPentru(const QList<CampRetea> &catalog, Retea retea, bool film)
{
    QList<CampRetea> vizibile;
    for (const CampRetea &camp : catalog) {
        if (!camp.retele.contains(retea))
            continue;
        // For Facebook without a film, "Copertă" passes the network test but is dropped here, so
        // the result starts with "Titlu".
        if (camp.tip == CampRetea::Tip::coperta && !film)
            continue;
        vizibile << camp;
    }
    return vizibile;
}

QString normalizeazaColaborator(const QString &text)
{
    qsizetype inceput = 0;
    qsizetype sfarsit = text.size();
    const auto esteGol = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (inceput < sfarsit && esteGol(text.at(inceput)))
        ++inceput;
    // Text made only of blanks has already moved inceput up to sfarsit, so this loop does not run
    // and the range stays empty.
    while (sfarsit > inceput && esteGol(text.at(sfarsit - 1)))
        --sfarsit;
    QString nume = text.mid(inceput, sfarsit - inceput);
    // Both signs go from anywhere in the name: "@Ana Pop" becomes "anapop". Input holding nothing
    // else ends up empty, which adaugaColaborator refuses.
    nume.remove(QLatin1Char('@'));
    nume.remove(QLatin1Char(' '));
    return nume.toLower();
}

bool adaugaColaborator(QStringList &colaboratori, const QString &text)
{
    const QString nume = normalizeazaColaborator(text);
    // With "ana" in the list, typing "@Ana " gives "ana" again, so the list stays as it is and the
    // caller gets false.
    if (nume.isEmpty() || colaboratori.contains(nume))
        return false;
    colaboratori << nume;
    return true;
}
