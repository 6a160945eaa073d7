/*
 * Checks how a stored mode and list become the order of the cards, how a drag changes that order,
 * and when the result is written back. The data-driven tests call OrdineRetele's static functions,
 * with settings kept under a fresh id or with a plain list and a Tragere carried from call to
 * call. The last two go through StareRetele, which must be told to load the order with
 * incarcaOrdinea(). They separate loading, which writes nothing to the list, from the user's
 * actions, which do.
 */
#include "connections/ordineretele.h"
#include "connections/stareretele.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"

#include <QSignalSpy>

// The order of the network cards: what is shown for what is stored, the drag arithmetic and the
// difference between restoring a stored mode and the user's own switch.
class TestOrdineRetele : public QObject
{
    Q_OBJECT

    static QStringList texte(const QList<Retea> &retele)
    {
        QStringList rezultat;
        for (Retea r : retele)
            rezultat << rawValue(r);
        return rezultat;
    }
    static QList<Retea> retele(const QStringList &texte)
    {
        // The optional is dereferenced unchecked, so the names must be known ones. The unknown
        // name in the rows below goes through the settings instead.
        QList<Retea> rezultat;
        for (const QString &t : texte)
            rezultat << *reteaDin(t);
        return rezultat;
    }

private slots:
    void ordineaAfisata_data()
    {
        // An invalid QVariant stands for a setting that was not stored, which differs from an
        // empty or unusable value.
        QTest::addColumn<QVariant>("mod");
        QTest::addColumn<QVariant>("lista");
        QTest::addColumn<QStringList>("conectate");
        QTest::addColumn<bool>("lucru");
        QTest::addColumn<QString>("modAsteptat");
        QTest::addColumn<QStringList>("asteptata");

        // The default order. It breaks ties inside each group and decides where networks absent
        // from a stored list are added.
        const QStringList toate{"facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness",
                                "threads", "x", "pinterest", "bluesky", "mastodon", "telegram"};
        // Connected networks are passed as a set, so telegram, x comes out as x, telegram,
        // following the default order. Being connected also lifts x out of the coming-soon group,
        // where the next row has it.
        QTest::newRow("nimic salvat: conectate, apoi cele ce se pot conecta, apoi cele în curând")
            << QVariant() << QVariant() << QStringList{"telegram", "x"} << false << "conectateSus"
            << QStringList{"x", "telegram", "facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness",
                           "threads", "pinterest", "bluesky", "mastodon"};
        // With the flag set, Pinterest leaves the coming-soon group and takes its default place
        // among the connectable ones, between Threads and Telegram.
        QTest::newRow("build de lucru: Pinterest se poate conecta")
            << QVariant() << QVariant() << QStringList{} << true << "conectateSus"
            << QStringList{"facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness", "threads",
                           "pinterest", "telegram", "x", "bluesky", "mastodon"};
        // The mode is matched case-sensitively and falls back to connected first. The stored list
        // still orders networks within a group: Mastodon leads the coming-soon ones but does not
        // rise above Telegram, which can be connected.
        QTest::newRow("„Manual” cu majusculă nu e modul manual")
            << QVariant("Manual") << QVariant(QStringList{"mastodon"}) << QStringList{} << false << "conectateSus"
            << QStringList{"facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness", "threads",
                           "telegram", "mastodon", "x", "pinterest", "bluesky"};
        // In manual mode the connected x is not lifted; it follows Threads, where the default
        // order adds it.
        QTest::newRow("manual: necunoscute sărite, lipsă adăugate")
            << QVariant("manual") << QVariant(QStringList{"telegram", "facebook", "Rețea 🇷🇴"}) << QStringList{"x"} << false
            << "manual"
            << QStringList{"telegram", "facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness",
                           "threads", "x", "pinterest", "bluesky", "mastodon"};
        QTest::newRow("manual: o rețea numită de două ori apare o dată, unde apare întâi")
            << QVariant("manual") << QVariant(QStringList{"youtube", "x", "youtube", "facebook", "x"}) << QStringList{}
            << false << "manual"
            << QStringList{"youtube", "x", "facebook", "instagram", "tiktok", "linkedin", "googleBusiness", "threads",
                           "pinterest", "bluesky", "mastodon", "telegram"};
        // A list of one may be read back from the settings as a plain string, and must still count
        // as a list.
        QTest::newRow("listă dintr-un singur element")
            << QVariant("manual") << QVariant("threads") << QStringList{} << false << "manual"
            << QStringList{"threads", "facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness", "x",
                           "pinterest", "bluesky", "mastodon", "telegram"};
        // One element that is not text makes the whole list unusable. If only the 3 were skipped,
        // x would come first.
        QTest::newRow("valoare care nu e listă de texte")
            << QVariant("manual") << QVariant(QVariantList{QVariant(3), QVariant("x")}) << QStringList{} << false
            << "manual" << toate;
    }

    void ordineaAfisata()
    {
        QFETCH(QVariant, mod);
        QFETCH(QVariant, lista);
        QFETCH(QStringList, conectate);
        QFETCH(bool, lucru);
        QFETCH(QString, modAsteptat);
        QFETCH(QStringList, asteptata);

        // A new id for each row means no earlier row's settings can be read, so skipping an
        // invalid value really leaves it unset.
        const QUuid id = QUuid::createUuid();
        if (mod.isValid())
            Setari::instanta().seteaza(OrdineRetele::cheieMod(id), mod);
        if (lista.isValid())
            Setari::instanta().seteaza(OrdineRetele::cheieLista(id), lista);
        const OrdineRetele::Mod m = OrdineRetele::modSalvat(id);
        QCOMPARE(OrdineRetele::rawValue(m), modAsteptat);
        const QList<Retea> conectateRetele = retele(conectate);
        const QList<Retea> afisate = OrdineRetele::ordonate(m, OrdineRetele::listaSalvata(id),
                                                            QSet<Retea>(conectateRetele.begin(), conectateRetele.end()), lucru);
        QCOMPARE(texte(afisate), asteptata);
    }

    void cheileFolosescIdentificatorulCuMajuscule()
    {
        // QUuid::toString() gives lower-case digits in braces, while the keys use upper case
        // without braces. With another spelling the saved order would be looked up under a
        // different key.
        const QUuid id = QUuid::fromString(QStringLiteral("{3f2a8c1e-6b4d-4e7a-9c21-5d8e0f1a2b3c}"));
        QCOMPARE(OrdineRetele::cheieMod(id), QStringLiteral("ordineRetele.mod.3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));
        QCOMPARE(OrdineRetele::cheieLista(id), QStringLiteral("ordineRetele.lista.3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));
        // The list is stored as raw names, not enum numbers, so it does not depend on the order in
        // which the enum is declared.
        OrdineRetele::salveazaLista({Retea::telegram, Retea::googleBusiness}, id);
        QCOMPARE(Setari::instanta().valoare(OrdineRetele::cheieLista(id)).toStringList(),
                 (QStringList{"telegram", "googleBusiness"}));
    }

    void tragerea_data()
    {
        QTest::addColumn<QString>("trasa");
        QTest::addColumn<QList<double>>("miscari");       // the drag's translations, one per change
        QTest::addColumn<QStringList>("masurate"); // measured rows, "network=height"
        QTest::addColumn<QStringList>("primele");         // the first networks of the order afterwards
        QTest::addColumn<double>("deplasare");

        // The limit is strict: at exactly 38 nothing moves and the offset simply follows the
        // cursor.
        QTest::newRow("nemăsurat: 38 nu ajunge") << "facebook" << QList<double>{38} << QStringList{}
                                                 << QStringList{"facebook", "instagram"} << 38.0;
        // A swap moves the row by 76, twice the limit, and that is taken off the offset so the
        // card stays under the cursor: 38.5 - 76 = -37.5.
        QTest::newRow("nemăsurat: peste 38 schimbă o dată") << "facebook" << QList<double>{38.5} << QStringList{}
                                                           << QStringList{"instagram", "facebook"} << -37.5;
        // A measured height of 100 plus a gap of 12 makes a step of 112 and a limit of 56. So 55
        // does nothing, and 56.5 swaps and leaves 56.5 - 112 = -55.5.
        QTest::newRow("măsurat: jumătate din rând plus spațiu")
            << "facebook" << QList<double>{55, 56.5} << QStringList{"instagram=100"}
            << QStringList{"instagram", "facebook"} << -55.5;
        // Translations count from the start of the drag, not from the last event. The first 200
        // swaps once and leaves 124, which is past the limit but waits for the next event; the
        // second leaves 200 - 152 = 48.
        QTest::newRow("un singur schimb pe eveniment, apoi încă unul")
            << "facebook" << QList<double>{200, 200} << QStringList{}
            << QStringList{"instagram", "tiktok", "facebook"} << 48.0;
        // -40 passes the limit upwards and leaves -40 + 76 = 36. At -10 the offset becomes 66,
        // past the limit downwards, so the card swaps back and the compensation returns to zero.
        QTest::newRow("urcă, apoi se întoarce sub cursor")
            << "instagram" << QList<double>{-40, -10} << QStringList{}
            << QStringList{"facebook", "instagram", "tiktok"} << -10.0;
        QTest::newRow("primul nu urcă") << "facebook" << QList<double>{-500} << QStringList{}
                                        << QStringList{"facebook", "instagram"} << -500.0;
        // The first networks cannot show that Telegram stayed last, so the test body checks the
        // end of the list for this row.
        QTest::newRow("ultimul nu coboară") << "telegram" << QList<double>{500} << QStringList{}
                                            << QStringList{"facebook", "instagram"} << 500.0;
    }

    void tragerea()
    {
        QFETCH(QString, trasa);
        QFETCH(QList<double>, miscari);
        QFETCH(QStringList, masurate);
        QFETCH(QStringList, primele);
        QFETCH(double, deplasare);

        // Rows without a measurement are left out of the map, which makes the drag use its
        // fallback step.
        QHash<Retea, double> inaltimi;
        for (const QString &m : masurate)
            inaltimi.insert(*reteaDin(m.section(u'=', 0, 0)), m.section(u'=', 1).toDouble());
        QList<Retea> ordine = toateRetelele();
        // Kept across the loop, because the compensation from one swap has to count in the next
        // event.
        OrdineRetele::Tragere tragere;
        for (double t : miscari)
            OrdineRetele::trage(tragere, ordine, *reteaDin(trasa), t, inaltimi);
        QCOMPARE(texte(ordine).mid(0, primele.size()), primele);
        QCOMPARE(tragere.deplasare, deplasare);
        QCOMPARE(tragere.trasa, reteaDin(trasa));
        if (trasa == QLatin1String("telegram"))
            QCOMPARE(ordine.last(), Retea::telegram);
        // Release must also clear the compensation, or the next drag would start displaced by the
        // swaps of this one.
        OrdineRetele::lasa(tragere);
        QCOMPARE(tragere.deplasare, 0.0);
        QCOMPARE(tragere.compensare, 0.0);
        QVERIFY(!tragere.trasa);
    }

    void restaurareaNuRescrieOrdineaManuala()
    {
        Firma firma(QStringLiteral("Brutăria Dulce 🥐"), {});
        const QUuid id = firma.idSeif();
        // Three names out of twelve, so a rewrite with the completed order would show as a longer
        // list.
        const QStringList stocata{"mastodon", "x", "telegram"};
        Setari::instanta().seteaza(OrdineRetele::cheieMod(id), QStringLiteral("manual"));
        Setari::instanta().seteaza(OrdineRetele::cheieLista(id), stocata);

        StareRetele stare(&firma, StareRetele::Optiuni{});
        stare.incarcaOrdinea();
        QCOMPARE(stare.ordine(), OrdineRetele::Mod::manual);
        QCOMPARE(texte(stare.reteleOrdonate()).mid(0, 3), stocata);
        // The order on screen is completed to all networks, but loading must leave the stored
        // three names as they were.
        QCOMPARE(Setari::instanta().valoare(OrdineRetele::cheieLista(id)).toStringList(), stocata);

        // The user's switch back and forth re-seeds from what "Conectate sus" showed.
        stare.schimbaModul(OrdineRetele::Mod::conectateSus);
        QCOMPARE(Setari::instanta().text(OrdineRetele::cheieMod(id)), QStringLiteral("conectateSus"));
        // Switching to connected first stores the mode alone; the manual list is kept.
        QCOMPARE(Setari::instanta().valoare(OrdineRetele::cheieLista(id)).toStringList(), stocata);
        const QList<Retea> aratate = stare.reteleOrdonate();
        stare.schimbaModul(OrdineRetele::Mod::manual);
        QCOMPARE(stare.reteleOrdonate(), aratate);
        // Mastodon and x head the stored list but belong to the coming-soon group, so Telegram,
        // the first connectable name, leads, followed by Facebook from the default order.
        QCOMPARE(texte(aratate).mid(0, 2), (QStringList{"telegram", "facebook"}));
        // Entering manual mode by hand replaces the three stored names with the full order that
        // was on screen, so the cards do not jump.
        QCOMPARE(Setari::instanta().valoare(OrdineRetele::cheieLista(id)).toStringList(), texte(aratate));
        QCOMPARE(Setari::instanta().text(OrdineRetele::cheieMod(id)), QStringLiteral("manual"));
    }

    void sfarsitulTrageriiSiTastaturaSalveaza()
    {
        Firma firma(QStringLiteral("Florăria „Lalea” 🌷"), {});
        const QUuid id = firma.idSeif();
        StareRetele stare(&firma, StareRetele::Optiuni{});
        stare.incarcaOrdinea();
        stare.schimbaModul(OrdineRetele::Mod::manual);
        // The switch to manual has just stored the list. It is removed so that only the release
        // below can put it back.
        Setari::instanta().sterge(OrdineRetele::cheieLista(id));

        // Nothing moved, still stored.
        stare.trage(Retea::facebook, 10);
        stare.lasa();
        QCOMPARE(OrdineRetele::listaSalvata(id), stare.ordineManuala());
        // listaSalvata may also be called when nothing is stored, as ordineaAfisata does, so the
        // key itself is checked too.
        QVERIFY(Setari::instanta().contine(OrdineRetele::cheieLista(id)));

        const Retea primul = stare.ordineManuala().first();
        // A step up from the top is ignored and does not wrap round to the end.
        stare.muta(primul, -1);
        QCOMPARE(stare.ordineManuala().first(), primul);
        stare.muta(primul, +1);
        QCOMPARE(stare.ordineManuala().at(1), primul);
        // muta saves by itself, without a call to lasa.
        QCOMPARE(OrdineRetele::listaSalvata(id), stare.ordineManuala());
    }
};

CORVALINA_TEST_MAIN(TestOrdineRetele)
#include "tst_ordineretele.moc"
