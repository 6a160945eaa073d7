/*
 * Maps an update step to what a window shows: title, subtitle, middle part and buttons. Four
 * functions switch on pas.fel and read the fields that step fills, so equal steps give equal
 * results and no state is kept. mijloc takes its download caption from legendaMarime, while
 * latimeUmplere turns a fraction into a width to draw. Buttons carry their action and choice as
 * data; nothing is called back from here.
 */
#include "update/prezentareactualizare.h"

#include <algorithm>

namespace {

using FelPas = StareActualizare::Pas::Fel;

const QString textLucreazaMaiDeparte = QStringLiteral("Poți lucra mai departe; aplicația te anunță când e gata.");

} // namespace

QString PrezentareActualizare::titlu(const StareActualizare::Pas &pas)
{
    // There is no default case, so a compiler can warn when a new kind of step is left out; the
    // empty return after the switch covers values outside the enum.
    switch (pas.fel) {
    case FelPas::gasita:
        return pas.importanta ? QStringLiteral("Actualizare importantă: ") + pas.versiune
                              : QStringLiteral("Versiunea ") + pas.versiune + QStringLiteral(" e gata");
    case FelPas::descarca:
        return QStringLiteral("Se descarcă actualizarea");
    case FelPas::pregateste:
        return QStringLiteral("Se pregătește actualizarea");
    case FelPas::laZi:
        return QStringLiteral("Ai cea mai nouă versiune");
    case FelPas::eroare:
        // Both titles belong to the same kind of step: neincercata marks an update that was not
        // attempted, as set by Pas::neactualizabila.
        return pas.neincercata ? QStringLiteral("Actualizarea se face manual")
                               : QStringLiteral("Actualizarea nu a reușit");
    case FelPas::cauta:
        return QStringLiteral("Se caută actualizări");
    case FelPas::gataDeInstalat:
        return QStringLiteral("Gata de instalat");
    case FelPas::instaleaza:
        return QStringLiteral("Se instalează");
    }
    return {};
}

QString PrezentareActualizare::subtitlu(const StareActualizare::Pas &pas)
{
    switch (pas.fel) {
    case FelPas::gasita:
        return QStringLiteral("Acum folosești ") + pas.curenta + QStringLiteral(". Datele și setările rămân cum sunt.");
    case FelPas::descarca:
    case FelPas::pregateste:
        return textLucreazaMaiDeparte;
    case FelPas::laZi:
        return QStringLiteral("Corvalina Dezido ") + pas.versiune + QStringLiteral(" e ultima versiune.");
    case FelPas::eroare:
        return pas.mesaj;
    case FelPas::cauta:
        return QStringLiteral("Se citește lista versiunilor Corvalina Dezido.");
    case FelPas::gataDeInstalat:
        return QStringLiteral("Aplicația se închide, se instalează\nși se redeschide unde ai rămas.");
    case FelPas::instaleaza:
        return QStringLiteral("Aplicația se redeschide singură în câteva secunde.");
    }
    return {};
}

PrezentareActualizare::Mijloc PrezentareActualizare::mijloc(const StareActualizare::Pas &pas)
{
    Mijloc m;
    switch (pas.fel) {
    case FelPas::gasita:
        // Without notes the middle keeps its default, nimic, so no empty list is announced.
        if (!pas.noutati.isEmpty())
            m.fel = Mijloc::Fel::noutati;
        break;
    case FelPas::descarca:
        m.fel = Mijloc::Fel::bara;
        // A total of 0 means the length is not known yet. The test also keeps the division from
        // running on zero; fractie then stays none. With 4300000 of 8800000 the fraction is about
        // 0.49.
        if (pas.total > 0) {
            m.bara.fractie = double(pas.primit) / double(pas.total);
            m.bara.legenda = legendaMarime(pas.primit, pas.total);
        } else {
            m.bara.legenda = QStringLiteral("Se pornește descărcarea…");
        }
        break;
    case FelPas::pregateste:
        m.fel = Mijloc::Fel::bara;
        // Progress 0 leaves fractie none, so the capsule slides until the first real progress
        // arrives, instead of a bar standing at its minimum width.
        if (pas.progres > 0)
            m.bara.fractie = pas.progres;
        m.bara.legenda = QStringLiteral("Se verifică semnătura și se pregătește instalarea…");
        break;
    case FelPas::cauta:
    case FelPas::instaleaza:
        m.fel = Mijloc::Fel::bara;
        break;
    case FelPas::laZi:
    case FelPas::eroare:
    case FelPas::gataDeInstalat:
        break;
    }
    return m;
}

QString PrezentareActualizare::legendaMarime(quint64 primit, quint64 total)
{
    auto mb = [](quint64 octeti) {
        // asprintf writes a dot whatever the locale, and it is the only dot in the text: 4300000
        // gives "4.3 MB", then "4,3 MB".
        return QString::asprintf("%.1f MB", double(octeti) / 1000000.0).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    return mb(primit) + QStringLiteral(" din ") + mb(total);
}

double PrezentareActualizare::latimeUmplere(double latime, double fractie)
{
    // For a bar 200 wide, 0.5 gives 100, 1.2 is held at 200, and 0.01 gives 2, which the next line
    // raises to 8.
    const double umplere = fractie < 1 ? latime * fractie : latime;
    return std::max(umplere, 8.0);
}

QList<PrezentareActualizare::Buton> PrezentareActualizare::butoane(const StareActualizare::Pas &pas)
{
    using A = Buton::Actiune;
    using T = Buton::Tasta;
    // Shared by the two steps that ask for a choice, so Escape postpones the update in both.
    const Buton maiTarziu{QStringLiteral("Mai târziu"), A::alege, AlegereActualizare::amana, T::escape, false};
    switch (pas.fel) {
    case FelPas::gasita: {
        QList<Buton> b;
        // An important update can be postponed but not skipped.
        if (!pas.importanta)
            b << Buton{QStringLiteral("Sari peste versiunea asta"), A::alege, AlegereActualizare::sari, T::niciuna, false};
        b << maiTarziu
          << Buton{pas.descarcata ? QStringLiteral("Instalează și redeschide") : QStringLiteral("Instalează"), A::alege,
                   AlegereActualizare::instaleaza, T::enter, true};
        return b;
    }
    case FelPas::gataDeInstalat:
        return {maiTarziu, Buton{QStringLiteral("Instalează și redeschide"), A::alege, AlegereActualizare::instaleaza,
                                 T::enter, true}};
    case FelPas::cauta:
    case FelPas::descarca:
        // The action here is anuleaza, not alege; amana only repeats the default of the alegere
        // field.
        return {Buton{QStringLiteral("Anulează"), A::anuleaza, AlegereActualizare::amana, T::escape, false}};
    case FelPas::laZi:
    case FelPas::eroare:
        return {Buton{QStringLiteral("Bine"), A::confirma, AlegereActualizare::amana, T::enter, false}};
    case FelPas::pregateste:
    case FelPas::instaleaza:
        // No button is offered while the update is being prepared or installed.
        return {};
    }
    return {};
}
