/*
 * Drives StareComentariiFirma through loading, refreshing, replying and resolving, with real cache
 * files in temporary folders and coroutines in place of the two network calls. A typical test
 * saves a snapshot in a business folder, builds the state over it, awaits incarca, then compares
 * the lists, the snapshot, the file on disk and the counters kept by the fixture. The tests of
 * late results start an operation without awaiting it, destroy the state or turn it to the second
 * business, and only then let the pending work finish. The clock is fixed, so the age of a cache
 * is exact to the second.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "fondocupatdetest.h"
#include "mediudetest.h"
#include "engagement/comentarii.h"
#include "engagement/starecomentariifirma.h"
#include "platform/json.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <qcoro/qcorosignal.h>

// Holds a faked network read or send until the test lets it go.
class PoartaComentarii : public QObject
{
    Q_OBJECT

signals:
    // An emission is not remembered: only a coroutine already suspended on this signal resumes. A
    // test must therefore start the read or the send before it emits, or the awaiting test would
    // never finish.
    void deschisa();
};

namespace {

// Serves as the present moment for the state under test and as the base of the stored times, so a
// cache saved as 600 s old stays exactly that old however slowly the test runs.
const QDateTime acumStare = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// Builds an unanswered comment, one hour old. Its key joins network and id, so "facebook" with
// "17" is found under "facebook|17", the form some tests write out. numeCont stays unset, which
// makes the faked send fall back to its own author name.
Comentariu comentariuStare(const QString &retea, const QString &id, const QString &autor)
{
    Comentariu c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = QStringLiteral("cont");
    c.idPostare = QStringLiteral("p1");
    c.autor = autor;
    // Letters with diacritics and emoji outside the basic plane go through the real JSON write and
    // read, so a loss in encoding would show up in the comparisons of whole comments.
    c.text = QStringLiteral("Aveți tort cu vișine? 🍒👍🏽");
    c.data = acumStare.addSecs(-3600);
    return c;
}

// Makes a snapshot of one comment. An empty adus stands for a cache with no time of gathering,
// which incarca answers by reading the networks.
InstantaneuComentarii instantaneuCu(const Comentariu &c, std::optional<QDateTime> adus)
{
    InstantaneuComentarii s;
    s.comentarii.insert(c.cheie(), c);
    s.adus = adus;
    return s;
}

// Two businesses with their folders, and the comments subsystem faked where it would reach the
// networks: reads and sends wait at a gate, file operations are the real ones.
struct FixturaStare
{
    // Has to stay the first member: the initialisers of folderA and folderB call dir.path(), and
    // members are initialised in the order of declaration.
    QTemporaryDir dir;
    QString folderA = dir.path() + QStringLiteral("/Cofetăria Dulce 🇷🇴");
    QString folderB = dir.path() + QStringLiteral("/Brutăria Spicul 🌾");
    QUuid firmaA = QUuid::createUuid();
    QUuid firmaB = QUuid::createUuid();
    PoartaComentarii poarta;
    // Looked at when a fake is called, not when the services are built, so a test can load freely
    // and close the gate just before the operation it wants to hold.
    bool asteaptaPoarta = false;
    int aduceri = 0;
    // Business id and text of the sends that went through. A refused send throws before it is
    // added here.
    QList<std::pair<QUuid, QString>> trimise;
    std::optional<QString> eroareTrimitere;
    // What the faked read returns unless a test replaces it. Its key, "instagram|nou", is in none
    // of the saved caches, so finding it on the page proves that a read took place.
    InstantaneuComentarii adus = instantaneuCu(comentariuStare(QStringLiteral("instagram"), QStringLiteral("nou"),
                                                               QStringLiteral("@maria.ionescu")),
                                               acumStare);

    FixturaStare()
    {
        QDir().mkpath(folderA);
        QDir().mkpath(folderB);
    }

    // Starts from the real services and replaces the clock and the network calls, leaving the file
    // work real. The lambdas keep a pointer to this fixture, so it must outlive the states and
    // tasks built from it; the tests declare it first for that reason.
    StareComentariiFirma::Servicii servicii()
    {
        StareComentariiFirma::Servicii s = StareComentariiFirma::Servicii::reale();
        s.demo = false;
        s.acum = [] { return acumStare; };
        s.aduce = [this](QUuid, std::optional<QString>, bool, double) -> QCoro::Task<InstantaneuComentarii> {
            // Counted before the gate, so a read still being held is already included.
            ++aduceri;
            if (asteaptaPoarta)
                co_await qCoro(&poarta, &PoartaComentarii::deschisa);
            // Taken after the gate opens: the result is whatever adus holds at that moment, the
            // same for either business.
            co_return adus;
        };
        // The parameters are taken by value because the coroutine may be suspended long after its
        // caller has moved on; its own copies stay valid until it resumes.
        s.raspunde = [this](Comentariu c, QString text, QUuid id) -> QCoro::Task<RaspunsComentariu> {
            if (asteaptaPoarta)
                co_await qCoro(&poarta, &PoartaComentarii::deschisa);
            // The refusal comes after the wait and before the recording, as from a network that
            // answers late. The exception travels inside the task and surfaces where the task is
            // awaited.
            if (eroareTrimitere)
                throw EroareConexiune(*eroareTrimitere);
            trimise.append({id, text});
            co_return RaspunsComentariu{QStringLiteral("r-9"), c.numeCont.value_or(QStringLiteral("Răspunsul tău")), text,
                                        acumStare, true};
        };
        return s;
    }

    // Returned through a pointer so that a test can destroy the state with reset() while one of
    // its operations is still pending.
    std::unique_ptr<StareComentariiFirma> stareA()
    {
        return std::make_unique<StareComentariiFirma>(firmaA, folderA, servicii());
    }

    // Both businesses hold the comment; the page shows the first, loaded.
    std::unique_ptr<StareComentariiFirma> stareAIncarcataCu(const Comentariu &c)
    {
        // The same key goes into both folders, so a reply recorded for the wrong business would
        // find its comment there and be seen. The caches have age zero, so the load that follows
        // has no reason to read the networks.
        Comentarii::salveaza(instantaneuCu(c, acumStare), folderA);
        Comentarii::salveaza(instantaneuCu(c, acumStare), folderB);
        auto stare = stareA();
        asteapta(stare->incarca());
        return stare;
    }

    bool areCache(const QString &folder) const { return QFileInfo::exists(folder + QStringLiteral("/.comentarii.json")); }
};

} // namespace

// Qt Test runs the private slots one by one, and a slot with a matching _data function once for
// each row. The tests build their own fixture, so no folder, counter or gate carries over between
// them.
class TestStareComentariiFirma : public QObject
{
    Q_OBJECT

private slots:
    // A reply the application sent elsewhere (a reply command file, on a worker thread) lands in
    // the shown folder's cache: the page shows the comment answered without a refresh; a write
    // into another business's folder leaves it alone.
    void raspunsScrisAltundevaApare()
    {
        FixturaStare f;
        const Comentariu c = comentariuStare(QStringLiteral("facebook"), QStringLiteral("42"), QStringLiteral("Ioana Mureșan 👩‍🍳"));
        auto stare = f.stareAIncarcataCu(c);
        QCOMPARE(stare->liste().deRaspuns.size(), 1);
        // Attached after the load, so that the changes made by loading are not counted.
        QSignalSpy liste(stare.get(), &StareComentariiFirma::listeSchimbate);

        const RaspunsComentariu raspuns{QStringLiteral("r-1"), QStringLiteral("Cofetăria Dulce"),
                                        QStringLiteral("Da, avem 🍒!"), acumStare, true};
        // Writes from a second thread, as a worker would. The inner lambda borrows raspuns, c and
        // folder by reference, which holds only because the thread is waited for before this
        // function returns.
        auto scrie = [&](const QString &folder) {
            QThread *fir = QThread::create([&] { Comentarii::adaugaRaspunsul(raspuns, c.cheie(), folder); });
            fir->start();
            // Untimed: a timed wait on a thread follows the wall clock, which a test run may shift.
            QVERIFY(fir->wait());
            delete fir;
        };
        scrie(f.folderB);
        // Lets the event loop run, so a change wrongly caused by the write in the other folder has
        // time to arrive. Without the pause the count of 0 would prove nothing.
        QTest::qWait(50);
        QCOMPARE(liste.count(), 0);
        QCOMPARE(stare->liste().deRaspuns.size(), 1);

        scrie(f.folderA);
        // The write has ended, but the page learns of it through the event loop, so the comparison
        // is retried while events are processed.
        QTRY_COMPARE(stare->liste().deRaspuns.size(), 0);
        QCOMPARE(stare->instantaneu().comentarii.value(c.cheie()).raspunsuri.size(), 1);
        // The reply must have come from the cache file, with no network read.
        QCOMPARE(f.aduceri, 0);
    }

    // Another process of the application (the normal build answering a reply command file while
    // the work build shows the page) records a reply in the shown folder's cache: no word of it
    // reaches this process, yet the page stops offering the comment for a reply.
    void raspunsScrisDeAltProcesApare_data()
    {
        // Selects how the file changes: replaced by another under the same name, or truncated and
        // refilled. The two look different to anything that watches the path, so both are run.
        QTest::addColumn<bool>("peLoc");
        QTest::newRow("salvat alături și redenumit") << false;
        QTest::newRow("scris pe loc") << true;
    }
    void raspunsScrisDeAltProcesApare()
    {
        QFETCH(bool, peLoc);
        FixturaStare f;
        const Comentariu c = comentariuStare(QStringLiteral("facebook"), QStringLiteral("42"), QStringLiteral("Ioana Mureșan 👩‍🍳"));
        auto stare = f.stareAIncarcataCu(c);
        QCOMPARE(stare->liste().deRaspuns.size(), 1);

        // Starts from what is on disk and writes the file directly, not through Comentarii, so
        // that nothing inside this process announces the change.
        InstantaneuComentarii scris = *Comentarii::citeste(f.folderA);
        scris.comentarii[c.cheie()].raspunsuri.append(
            RaspunsComentariu{QStringLiteral("r-1"), QStringLiteral("Cofetăria Dulce"), QStringLiteral("Da, avem 🍒!"), acumStare, true});
        const QString cale = f.folderA + QStringLiteral("/.comentarii.json");
        if (peLoc) {
            // Lives only inside this branch: its destructor flushes and closes the file before the
            // page is checked.
            QFile fisier(cale);
            QVERIFY(fisier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fisier.write(QJsonDocument(scris.json()).toJson());
        } else {
            Json::scrie(cale, scris.json());
        }
        QTRY_COMPARE(stare->liste().deRaspuns.size(), 0);
        QCOMPARE(stare->instantaneu().comentarii.value(c.cheie()).raspunsuri.size(), 1);
        QCOMPARE(f.aduceri, 0);
    }

    // The rows stand on both sides of the limit: at 600 s the cache is still good, at 601 s it is
    // read again. A time in the future counts as fresh, and a missing time calls for a read.
    void incarcareDupaVarsta_data()
    {
        QTest::addColumn<bool>("areAdus");
        QTest::addColumn<qint64>("varsta"); // seconds before now
        QTest::addColumn<bool>("citesteRetelele");
        QTest::newRow("fără citire") << false << qint64(0) << true;
        QTest::newRow("exact 600 s") << true << qint64(600) << false;
        QTest::newRow("601 s") << true << qint64(601) << true;
        QTest::newRow("în viitor") << true << qint64(-3600) << false;
    }

    void incarcareDupaVarsta()
    {
        QFETCH(bool, areAdus);
        QFETCH(qint64, varsta);
        QFETCH(bool, citesteRetelele);
        FixturaStare f;
        const Comentariu vechi = comentariuStare(QStringLiteral("facebook"), QStringLiteral("17"), QStringLiteral("Ștefan Munteanu"));
        // With the clock at 12:00:00, an age of 601 gives 11:49:59 and an age of -3600 gives
        // 13:00:00.
        Comentarii::salveaza(instantaneuCu(vechi, areAdus ? std::optional(acumStare.addSecs(-varsta)) : std::nullopt), f.folderA);
        // Marking the old comment as resolved keeps it out of the waiting list, so a comment that
        // waits at the end can only be the newly gathered one.
        Comentarii::salveazaRezolvate({QStringLiteral("facebook|17")}, f.folderA);

        auto stare = f.stareA();
        QSignalSpy seAduc(stare.get(), &StareComentariiFirma::seAducSchimbat);
        asteapta(stare->incarca());

        QCOMPARE(f.aduceri, citesteRetelele ? 1 : 0);
        QCOMPARE(stare->rezolvate(), QSet<QString>{QStringLiteral("facebook|17")});
        QCOMPARE(stare->instantaneu().comentarii.contains(QStringLiteral("instagram|nou")), citesteRetelele);
        QVERIFY(!stare->seAduc());
        // A read changes the flag twice, on at its start and off at its end; a load served by the
        // cache must not touch it.
        QCOMPARE(seAduc.count(), citesteRetelele ? 2 : 0);
        QCOMPARE(stare->liste().deRaspuns.size(), citesteRetelele ? 1 : 0);
    }

    // The cache is read off the GUI thread: a read that comes back after the page went, or after
    // it turned to another business, shows nothing and asks nothing of the networks.
    void incarcareaIntarziata_data()
    {
        QTest::addColumn<bool>("paginaDistrusa");
        QTest::newRow("pagina distrusă") << true;
        QTest::newRow("altă firmă") << false;
    }

    void incarcareaIntarziata()
    {
        QFETCH(bool, paginaDistrusa);
        FixturaStare f;
        const Comentariu c = comentariuStare(QStringLiteral("facebook"), QStringLiteral("17"), QStringLiteral("Ștefan Munteanu"));
        // Saved without a time of gathering, so a load that carried on after the change would go
        // to the networks and raise aduceri.
        Comentarii::salveaza(instantaneuCu(c, std::nullopt), f.folderA);
        auto stare = f.stareA();
        // Turns null when the state is destroyed, so it shows whether the page really went while
        // its task was pending.
        QPointer<StareComentariiFirma> paza(stare.get());
        // Created before the load starts, to keep the background read from finishing until
        // elibereaza is called. This makes the order certain: first the page changes, then the
        // read returns.
        FondOcupatDeTest fond;
        QCoro::Task<> incarcare = stare->incarca();
        if (paginaDistrusa)
            stare.reset();
        else
            stare->schimbaFirma(f.firmaB, f.folderB);
        fond.elibereaza();
        asteapta(std::move(incarcare));

        QCOMPARE(f.aduceri, 0);
        QCOMPARE(bool(paza), !paginaDistrusa);
        // Only a page that was turned can be inspected. The second business has no cache, so
        // anything shown here would have come from the first.
        if (stare) {
            QVERIFY(stare->instantaneu().comentarii.isEmpty());
            QVERIFY(stare->liste().grupuri.isEmpty());
        }
    }

    // A refresh keeps the business and folder it started with: when it ends after the page went,
    // or after the page turned to another business, it writes only the first business's cache and
    // leaves the page alone.
    void reimprospatareaIntarziata_data()
    {
        QTest::addColumn<bool>("paginaDistrusa");
        QTest::newRow("pagina distrusă") << true;
        QTest::newRow("altă firmă") << false;
    }

    void reimprospatareaIntarziata()
    {
        QFETCH(bool, paginaDistrusa);
        FixturaStare f;
        f.asteaptaPoarta = true;
        auto stare = f.stareA();
        QPointer<StareComentariiFirma> paza(stare.get());
        QCoro::Task<> reimprospatare = stare->actualizeaza();
        // The flag must be up as soon as the call returns, while the read is still held at the
        // gate.
        QVERIFY(stare->seAduc());
        if (paginaDistrusa)
            stare.reset();
        else
            stare->schimbaFirma(f.firmaB, f.folderB);
        emit f.poarta.deschisa();
        asteapta(std::move(reimprospatare));

        // A single read also means that turning to the other business did not start one of its
        // own.
        QCOMPARE(f.aduceri, 1);
        QVERIFY(f.areCache(f.folderA));
        QVERIFY(!f.areCache(f.folderB));
        QCOMPARE(bool(paza), !paginaDistrusa);
        if (stare) {
            QVERIFY(stare->instantaneu().comentarii.isEmpty());
            // The refresh began for the first business, so its end must not leave the second one
            // marked as still gathering.
            QVERIFY(!stare->seAduc());
        }
    }

    // A reply sent for one business is recorded in that business's cache, whatever the page shows
    // when the network confirms it.
    void raspunsIntarziat_data()
    {
        QTest::addColumn<bool>("paginaDistrusa");
        QTest::newRow("pagina distrusă") << true;
        QTest::newRow("altă firmă") << false;
    }

    void raspunsIntarziat()
    {
        QFETCH(bool, paginaDistrusa);
        FixturaStare f;
        const Comentariu c = comentariuStare(QStringLiteral("facebook"), QStringLiteral("17"), QStringLiteral("Ștefan Munteanu"));
        auto stare = f.stareAIncarcataCu(c);
        // Closed only after the page is loaded, so that it holds the send alone.
        f.asteaptaPoarta = true;
        QCoro::Task<> trimitere = stare->raspunde(c, QStringLiteral("Da, în fiecare vineri! 🍒"));
        if (paginaDistrusa)
            stare.reset();
        else
            stare->schimbaFirma(f.firmaB, f.folderB);
        emit f.poarta.deschisa();
        asteapta(std::move(trimitere));

        QCOMPARE(f.trimise.size(), 1);
        // The id was fixed when the reply was started, not when the gate opened.
        QCOMPARE(f.trimise.constFirst().first, f.firmaA);
        QCOMPARE(Comentarii::citeste(f.folderA)->comentarii.value(c.cheie()).raspunsuri.size(), 1);
        QCOMPARE(Comentarii::citeste(f.folderB)->comentarii.value(c.cheie()).raspunsuri.size(), 0);
        // value() gives an empty comment for a missing key, so this holds whether or not the
        // second business's cache is already on the page.
        if (stare)
            QVERIFY(stare->instantaneu().comentarii.value(c.cheie()).raspunsuri.isEmpty());
    }

    void raspunsTrimisSauRefuzat_data()
    {
        QTest::addColumn<QString>("eroare"); // empty: sent
        QTest::newRow("trimis") << QString();
        QTest::newRow("refuzat") << QStringLiteral("Google nu a primit răspunsul.");
    }

    void raspunsTrimisSauRefuzat()
    {
        QFETCH(QString, eroare);
        FixturaStare f;
        // Set only for a real sentence: an optional holding an empty string would still make the
        // fake throw.
        if (!eroare.isEmpty())
            f.eroareTrimitere = eroare;
        Comentariu c = comentariuStare(QStringLiteral("googleBusiness"), QStringLiteral("r5"), QStringLiteral("Cristina Marin"));
        c.stele = 4;
        Comentarii::salveaza(instantaneuCu(c, acumStare), f.folderA);
        auto stare = f.stareA();
        asteapta(stare->incarca());
        QCOMPARE(stare->liste().deRaspuns.size(), 1);

        // textulErorii awaits the reply and gives the text of its exception, which must equal the
        // sentence thrown by the fake, or be empty after a success.
        QCOMPARE(textulErorii(stare->raspunde(c, QStringLiteral("Mulțumim, Cristina!"))), eroare);
        const int raspunsuri = eroare.isEmpty() ? 1 : 0;
        QCOMPARE(Comentarii::citeste(f.folderA)->comentarii.value(c.cheie()).raspunsuri.size(), raspunsuri);
        const Comentariu aratat = stare->instantaneu().comentarii.value(c.cheie());
        QCOMPARE(aratat.raspunsuri.size(), raspunsuri);
        // The stored count has to move together with the list: 0 and 0 after a refusal, 1 and 1
        // after a success.
        QCOMPARE(aratat.numarRaspunsuri, raspunsuri);
        QCOMPARE(stare->liste().deRaspuns.size(), 1 - raspunsuri);
        // This name is made up by the faked send when the comment has no numeCont, so the page
        // must be showing the reply as the network call returned it.
        if (eroare.isEmpty())
            QCOMPARE(aratat.raspunsuri.constFirst().autor, QStringLiteral("Răspunsul tău"));
    }

    // One stored comment this version cannot decode costs only itself: the page shows the others,
    // a gathering in which their network failed keeps them, and that comment goes back into the
    // file exactly as it was.
    void comentariuNedecodatRamaneCaAtare()
    {
        FixturaStare f;
        const Comentariu fb = comentariuStare(QStringLiteral("facebook"), QStringLiteral("41"), QStringLiteral("Ioana Mureșan 👩‍🍳"));
        const Comentariu ig1 = comentariuStare(QStringLiteral("instagram"), QStringLiteral("17_1"), QStringLiteral("@maria.ionescu"));
        const Comentariu ig2 = comentariuStare(QStringLiteral("instagram"), QStringLiteral("17_2"), QStringLiteral("@andrei 🇷🇴"));
        InstantaneuComentarii stocat = instantaneuCu(fb, acumStare);
        stocat.comentarii.insert(ig1.cheie(), ig1);
        stocat.comentarii.insert(ig2.cheie(), ig2);
        // The reply count is the text "12+" instead of a number, which is what keeps this entry
        // from being decoded.
        const QByteArray strain = QStringLiteral(R"({"retea":"instagram","idRetea":"17_0","autor":"Elena 👍🏽",)"
                                                 R"("numarRaspunsuri":"12+"})").toUtf8();
        const QString cale = f.folderA + QStringLiteral("/.comentarii.json");
        QVERIFY(FisiereDeTest::scrieCuInregistrareStraina(cale, Json::text(stocat.json()), "comentarii",
                                                          QStringLiteral("instagram|17_0"), strain));

        auto stare = f.stareA();
        asteapta(stare->incarca());
        QCOMPARE(f.aduceri, 0);
        // The map is ordered by key, so the facebook comment comes first and the undecoded
        // "instagram|17_0" is simply absent.
        QCOMPARE(stare->instantaneu().comentarii.keys(), (QList{fb.cheie(), ig1.cheie(), ig2.cheie()}));

        Comentariu fbNou = fb;
        fbNou.text = QStringLiteral("Mai aveți tort? 🍰");
        f.adus = instantaneuCu(fbNou, acumStare);
        // The gathering brings no instagram comments, and this error says why: the network failed,
        // so the missing ones must be kept and not taken as deleted.
        f.adus.erori.insert(QStringLiteral("instagram"), QStringLiteral("Rețeaua nu a răspuns."));
        asteapta(stare->actualizeaza());
        QCOMPARE(stare->instantaneu().comentarii.values(), (QList{fbNou, ig1, ig2}));
        // The entry must keep its single-line form inside the indented file. Its key sorts before
        // "instagram|17_1", so a comma follows it, and the check includes that comma.
        QVERIFY(FisiereDeTest::continut(cale).contains("\"instagram|17_0\" : " + strain + ",\n"));
    }

    // The demo shows its built-in comments, answers locally and keeps resolved marks in memory.
    void demo()
    {
        FixturaStare f;
        StareComentariiFirma::Servicii s = f.servicii();
        // The faked network calls stay in place, so a demo that reached for them would show in
        // aduceri or trimise.
        s.demo = true;
        StareComentariiFirma stare(f.firmaA, f.folderA, s);
        asteapta(stare.incarca());
        asteapta(stare.actualizeaza());
        QCOMPARE(f.aduceri, 0);
        QCOMPARE(stare.instantaneu().comentarii.size(), Comentarii::instantaneuDemo().comentarii.size());
        const qsizetype asteapta0 = stare.liste().deRaspuns.size();
        // One comment is answered and another resolved below, so fewer than two would leave
        // nothing at index 0 for the second step.
        QVERIFY(asteapta0 >= 2);

        // A copy, because the reply removes this comment from the list and its key is needed
        // afterwards.
        const Comentariu primul = stare.liste().deRaspuns.at(0);
        asteapta(stare.raspunde(primul, QStringLiteral("Sigur! 🎉")));
        // The answered comment has already left the list, so index 0 is now a different one.
        // Together the two steps must shorten the list by exactly two.
        stare.rezolva(stare.liste().deRaspuns.at(0));
        QCOMPARE(stare.liste().deRaspuns.size(), asteapta0 - 2);
        QCOMPARE(stare.instantaneu().comentarii.value(primul.cheie()).raspunsuri.constLast().autor, *primul.numeCont);
        QVERIFY(f.trimise.isEmpty());
        // Hidden entries are included because the cache file name begins with a dot; without that
        // flag a written cache would go unnoticed.
        QVERIFY(QDir(f.folderA).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

        stare.laComandaDemo({{QStringLiteral("comentarii"), QStringLiteral("deschise")}, {QStringLiteral("filtru"), QStringLiteral("instagram")}});
        QCOMPARE(stare.filtru(), QStringLiteral("instagram"));
        QCOMPARE(stare.deschise().size(), stare.liste().grupuri.size());
        // Guards the comparison above, which would also hold if both sides were empty.
        QVERIFY(!stare.deschise().isEmpty());
    }
};

// The moc output is included after this line because the classes with Q_OBJECT are declared in
// this source file and not in a header.
CORVALINA_TEST_MAIN(TestStareComentariiFirma)
#include "tst_starecomentariifirma.moc"
