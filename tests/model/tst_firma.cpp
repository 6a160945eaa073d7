/*
 * Checks the fixed list of networks, the in-memory behaviour of Firma, and the DepozitFirme store
 * that keeps businesses in an SQLite file. The early tests work on a Firma alone and use signal
 * spies to count its writes. The store tests write through one DepozitFirme inside a block, let it
 * go out of scope, then open a second one on the same path, so the values compared have been
 * through the disk.
 */
#include "mediudetest.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/retea.h"
#include "platform/eroare.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestFirma : public QObject
{
    Q_OBJECT

private slots:
    void reteleAuOrdineaSiNumeleFixe()
    {
        // Typed out by hand, so that a renamed or moved network fails here instead of changing
        // both sides of the comparison.
        const QStringList raw = {"facebook", "instagram", "tiktok", "youtube", "linkedin", "googleBusiness",
                                 "threads", "x", "pinterest", "bluesky", "mastodon", "telegram"};
        QCOMPARE(toateRetelele().size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(rawValue(toateRetelele().at(i)), raw.at(i));
            // The way back is checked too: an empty result from reteaDin never equals a network.
            QCOMPARE(reteaDin(raw.at(i)), toateRetelele().at(i));
        }
        QCOMPARE(nume(Retea::googleBusiness), QStringLiteral("Google Business Profile"));
        QCOMPARE(nume(Retea::x), QStringLiteral("X"));
        QCOMPARE(nume(Retea::tiktok), QStringLiteral("TikTok"));
    }

    void textulCareNuEsteRawValueNuDaRetea_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("nume afisat") << "Google Business Profile";
        QTest::newRow("gol") << "";
        // Matching is exact: letter case is not folded here, and the next row shows that blanks
        // are not trimmed.
        QTest::newRow("litere mari") << "Facebook";
        QTest::newRow("spatiu") << " x";
    }
    void textulCareNuEsteRawValueNuDaRetea()
    {
        QFETCH(QString, text);
        QVERIFY(!reteaDin(text).has_value());
    }

    void reteleleFirmeiSuntInOrdineaFixa()
    {
        // The networks come in as a set, which keeps no order, so the order must come from the
        // fixed list: facebook is at 0, x at 7, telegram at 11.
        Firma firma(QStringLiteral("Brutăria"), {Retea::telegram, Retea::facebook, Retea::x});
        QCOMPARE(firma.reteleRaw(), QStringList({"facebook", "x", "telegram"}));
        Firma goala(QStringLiteral("Goală"), {});
        QVERIFY(goala.reteleRaw().isEmpty());
        QVERIFY(goala.retele().isEmpty());
    }

    void textelNecunoscuteSuntIgnorate()
    {
        Firma firma(QStringLiteral("A"), {});
        // Of the five texts two match no network and "instagram" comes twice, which leaves two
        // members in the set.
        firma.setReteleRaw({"Facebook", " x", "instagram", "instagram", "mastodon"});
        QCOMPARE(firma.retele(), QSet<Retea>({Retea::instagram, Retea::mastodon}));
    }

    void idSeifSeDaOdataSiRamane()
    {
        Firma firma(QStringLiteral("A"), {});
        // The spy must be in place before the first idSeif(), because that call creates the id and
        // announces it. The second call returns the same id and adds no signal, so the count stays
        // at 1.
        QSignalSpy scrieri(&firma, &Firma::idSeifSalvatChanged);
        const QUuid primul = firma.idSeif();
        QVERIFY(!primul.isNull());
        QCOMPARE(firma.idSeif(), primul);
        QCOMPARE(scrieri.count(), 1);

        const QUuid dat = QUuid::createUuid();
        // An id given to the constructor counts as already saved: asking for it writes nothing.
        Firma demo(QStringLiteral("Demo"), {Retea::facebook}, dat);
        QSignalSpy scrieriDemo(&demo, &Firma::idSeifSalvatChanged);
        QCOMPARE(demo.idSeif(), dat);
        QCOMPARE(scrieriDemo.count(), 0);
    }

    void oScriereAnuntaChiarFaraSchimbare()
    {
        Firma firma(QStringLiteral("A"), {});
        QSignalSpy spion(&firma, &Firma::numeChanged);
        // Setting an equal value still emits the signal, so an early return for unchanged names in
        // the setter would break this test.
        firma.setNume(QStringLiteral("A"));
        QCOMPARE(spion.count(), 1);
    }

    void celeSapteAtributeSupravietuiescRedeschiderii()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath(QStringLiteral("firme.sqlite"));
        QUuid id;
        QDateTime creata;
        {
            DepozitFirme depozit(cale);
            auto *f = new Firma(QStringLiteral("Cafeneaua „Boabe”"), {Retea::instagram, Retea::telegram});
            depozit.insereaza(f);
            // The changes are made after the insertion and no save is called: the store must pick
            // them up by itself before it closes.
            f->setNumeFolder(QStringLiteral("Cafeneaua Boabe"));
            f->setPersoanaFizica(true);
            f->setCaleFolderPropriu(QStringLiteral("/mnt/share/cafenea"));
            // This call also creates the id. The second business is never asked for its own, so
            // its saved id must still be null after reopening.
            id = f->idSeif();
            creata = f->creataLa();
            auto *g = new Firma(QStringLiteral("Atelier"), {});
            depozit.insereaza(g);
        }
        DepozitFirme redeschis(cale);
        const QList<Firma *> firme = redeschis.firme();
        QCOMPARE(firme.size(), 2);
        // "Atelier" went in second but comes out first: the list does not follow insertion order.
        QCOMPARE(firme.at(0)->nume(), QStringLiteral("Atelier"));
        const Firma *f = firme.at(1);
        QCOMPARE(f->nume(), QStringLiteral("Cafeneaua „Boabe”"));
        // Compared as milliseconds since the epoch, so the instant counts and not the time zone
        // form it is read back in.
        QCOMPARE(f->creataLa().toMSecsSinceEpoch(), creata.toMSecsSinceEpoch());
        QCOMPARE(f->reteleRaw(), QStringList({"instagram", "telegram"}));
        QCOMPARE(f->numeFolder(), QStringLiteral("Cafeneaua Boabe"));
        QCOMPARE(f->persoanaFizica(), true);
        QCOMPARE(f->caleFolderPropriu(), QStringLiteral("/mnt/share/cafenea"));
        // Read through idSeifSalvat(), which shows what was stored; idSeif() would create an id
        // where none was saved.
        QCOMPARE(f->idSeifSalvat(), id);
        const Firma *g = firme.at(0);
        QVERIFY(!g->areFolderPropriu());
        QVERIFY(g->idSeifSalvat().isNull());
        QCOMPARE(g->numeFolder(), QString());
        QCOMPARE(g->persoanaFizica(), false);
    }

    void stergereaScoateFirmaDinDepozit()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath(QStringLiteral("firme.sqlite"));
        {
            DepozitFirme depozit(cale);
            auto *f = new Firma(QStringLiteral("A"), {});
            depozit.insereaza(f);
            depozit.insereaza(new Firma(QStringLiteral("B"), {}));
            depozit.sterge(f);
            QCOMPARE(depozit.numar(), 1);
        }
        // A second store on the same file shows that the deletion reached the disk and not just
        // the list in memory.
        DepozitFirme redeschis(cale);
        QCOMPARE(redeschis.numar(), 1);
        QCOMPARE(redeschis.firme().first()->nume(), QStringLiteral("B"));
    }

    void depozitulNedeschisSpuneDeCe()
    {
        QTemporaryDir dir;
        // A folder where the file should be: SQLite cannot open it.
        QDir(dir.path()).mkpath(QStringLiteral("firme.sqlite"));
        try {
            DepozitFirme depozit(dir.filePath(QStringLiteral("firme.sqlite")));
            // Fails the test when the constructor returns normally, since the catch block would
            // then be skipped.
            QFAIL("the store opened a folder");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Lista firmelor nu a putut fi deschisă."));
        }
    }
};

CORVALINA_TEST_MAIN(TestFirma)
#include "tst_firma.moc"
