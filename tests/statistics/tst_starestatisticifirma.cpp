/*
 * Drives StareStatisticiFirma through loading, refreshing, a period change, a firm change and the
 * demo mode, with the network readings replaced by a counting fake. Snapshots and post figures
 * still go through the real write functions, so the checks look at both the page state and the
 * files in a temporary folder. A test starts a reading as a coroutine, waits until it is held at a
 * gate, changes something, opens the gate and awaits the end. Gates are numbered in order of
 * arrival, so with two readings the first must arrive before the second starts.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "server/statistici.h"
#include "statistics/starestatisticifirma.h"

#include <QPointer>
#include <QSignalSpy>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace {

// Holds a fake reading until the test opens it.
class Poarta : public QObject
{
    Q_OBJECT
signals:
    // Carries no data: emitting it resumes the one account reading that awaits this gate.
    void deschisa();
};

// Every age in these tests is counted from this moment, which also reaches the page through the
// `acum` service. The real clock therefore cannot push a saved reading or a post over a threshold.
const QDateTime acumFix = QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);

// Builds one account that stands for both saved and freshly read data; callers tell the two apart
// by `cont` and `urmaritori`. The id stays the same, so follower history from either lands under
// "instagram/17841", the key the history checks look up.
StatisticiCont contCitit(const QString &cont, qint64 urmaritori)
{
    StatisticiCont c;
    c.id = QStringLiteral("instagram/17841");
    c.retea = QStringLiteral("instagram");
    c.cont = cont;
    c.urmaritori = urmaritori;
    c.etichetaUrmaritori = QStringLiteral("urmăritori");
    c.cifre = {{QStringLiteral("Vizualizări"), 1200}};
    return c;
}

// Three days old and without stored figures, so a reading that reaches the posts has to ask for
// it. Tests that need another age or source change the copy they get.
PostarePublicata postareRecenta()
{
    PostarePublicata p;
    p.tinta = QStringLiteral("instagram");
    p.id = QStringLiteral("1789");
    p.data = acumFix.addDays(-3);
    p.text = QStringLiteral("Crăciun la Boabe Bune ☕🇷🇴");
    p.sursa = QStringLiteral("programare:7c51");
    return p;
}

// Subsystem 13 and the matching as the page sees them: every call is counted, and while `tine`
// holds, each account reading waits at its own gate.
struct Fals
{
    int potriviri = 0;
    // One entry per account reading, in call order, holding the period it asked for. Its size also
    // numbers the replies.
    QList<qint64> cereriConturi;
    QList<QList<PostarePublicata>> cereriCifre;
    bool tine = false;
    // The gates are held by pointer because a waiting coroutine keeps the raw address of its gate:
    // the vector may grow for a later reading without moving the earlier one. Opened gates are not
    // removed, so an index stays valid for the whole test.
    std::vector<std::unique_ptr<Poarta>> porti;

    // The coroutines are static and take the fake as a pointer parameter, which is copied into the
    // coroutine frame. Were the lambdas in `servicii` coroutines themselves, their captures would
    // be gone once the lambda object was destroyed during a suspension.
    static QCoro::Task<int> potriveste(Fals *f)
    {
        ++f->potriviri;
        co_return 0;
    }

    static QCoro::Task<QList<StatisticiCont>> conturi(Fals *f, qint64 zile)
    {
        f->cereriConturi.append(zile);
        // Taken before the wait, so a later call cannot change the number of this reply. The first
        // reading answers "citirea 1 👍🏽" with 1001 followers and the second "citirea 2 👍🏽" with
        // 1002, whichever gate opens first.
        const int numar = int(f->cereriConturi.size());
        if (f->tine) {
            f->porti.push_back(std::make_unique<Poarta>());
            Poarta *poarta = f->porti.back().get();
            // The gate is stored and awaited without a return to the event loop in between. A test
            // that sees `porti` grow can therefore emit at once; a signal sent before the wait
            // began would be lost and the reading would hang.
            co_await qCoro(poarta, &Poarta::deschisa);
        }
        co_return QList<StatisticiCont>{contCitit(QStringLiteral("citirea %1 👍🏽").arg(numar), 1000 + numar)};
    }

    // Answers each requested post with one figure, under the key that Statistici itself computes,
    // so the result can be matched with the log. The whole request is recorded as one list, which
    // lets tests check how posts were split between calls.
    static QCoro::Task<QList<CifrePostare>> cifre(Fals *f, QList<PostarePublicata> postari)
    {
        f->cereriCifre.append(postari);
        QList<CifrePostare> rezultat;
        for (const PostarePublicata &p : postari) {
            CifrePostare c;
            c.cheie = Statistici::cheieCifrePostare(p);
            c.cifre = {{QStringLiteral("Aprecieri"), 42}};
            c.adus = acumFix;
            rezultat.append(c);
        }
        co_return rezultat;
    }

    // Only the matching and the two network readings are faked; updating the post figures and
    // saving the snapshot are the real functions. The lambdas keep `this`, so the Fals must stay
    // in place and outlive the page and its readings. Tests declare it before the page for that
    // reason.
    StareStatisticiFirma::Servicii servicii(bool demo = false)
    {
        StareStatisticiFirma::Servicii s;
        s.potriveste = [this](QUuid, QString, QString) { return potriveste(this); };
        s.citesteConturile = [this](QUuid, qint64 zile, bool, std::optional<QString>) { return conturi(this, zile); };
        s.citesteCifrePostari = [this](QList<PostarePublicata> p, QUuid, bool) { return cifre(this, std::move(p)); };
        s.actualizeazaCifre = &InstantaneuPostari::actualizeazaInFundal;
        s.salveazaInstantaneu = &Statistici::salveazaInstantaneu;
        s.acum = [] { return acumFix; };
        s.demo = demo;
        return s;
    }

    void deschide(size_t i)
    {
        // The gate may not exist yet, since a reading visits the folder first, so this runs the
        // event loop until it does. On a timeout the macro leaves only this helper, before the
        // index is used, and the calling test goes on with a failure recorded.
        QTRY_VERIFY(porti.size() > i);
        emit porti.at(i)->deschisa();
    }
};

// Lays out a saved reading with 900 followers, a number no fake reply uses. It deletes the history
// file after saving, so a test that wants its own history must write that after this call, as
// `istoricUrmaritori` does.
void scrieInstantaneu(const QString &folder, qint64 zile, const QDateTime &data, bool reconectare)
{
    StatisticiCont c = contCitit(QStringLiteral("salvat 🇷🇴"), 900);
    c.reconectare = reconectare;
    if (reconectare)
        c.nota = QStringLiteral("Conectează din nou Instagram din Setări.");
    Statistici::salveazaInstantaneu(InstantaneuStatistici{data, zile, {c}}, folder);
    // The history written by the save is not part of what the test lays out.
    QFile::remove(QDir(folder).filePath(".urmaritori.json"));
}

void scrieJurnal(const QString &folder, const QList<PostarePublicata> &intrari)
{
    FisiereDeTest::scrieFisier(JurnalPublicari::caleJurnal(folder), JurnalPublicari::codeaza(intrari));
}

// The optional lets a source say that there is no folder at all: the row without a folder in
// `incarca` returns nullopt instead of using this helper.
StareStatisticiFirma::SursaFolder sursa(const QString &folder)
{
    return [folder] { return std::optional<QString>(folder); };
}

// Runs the event loop until the task ends, because the coroutine needs that loop to resume. It
// takes a reference so that the caller keeps the task. A timeout returns from here only, not from
// the test.
template <typename T>
void asteaptaSfarsit(QCoro::Task<T> &task)
{
    QTRY_VERIFY(task.isReady());
}

} // namespace

class TestStareStatisticiFirma : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void incarca_data();
    void incarca();
    void douaActualizari();
    void perioadaSchimbataInTimpulCitirii();
    void altaFirmaInTimpulCitirii_data();
    void altaFirmaInTimpulCitirii();
    void trebuieCitita_data();
    void trebuieCitita();
    void linkAdaugat();
    void multePostariPeRand();
    void istoricUrmaritori();
    void textActualizat_data();
    void textActualizat();
    void comandaDemo_data();
    void comandaDemo();
    void dateleDemo_data();
    void dateleDemo();

private:
    // Replaced before every test and every data row, which deletes the previous folder with all
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The settings object is shared by the whole process and some tests store a period in it. Without
// the removal, tests that count on the 30-day default, such as the one looking for
// ".statistici-30.json", would depend on the order of running.
void TestStareStatisticiFirma::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Setari::instanta().sterge(QString::fromLatin1(StareStatisticiFirma::cheiePerioada));
}

// The rows fix when a saved reading is good enough: one of 2 hours is kept, one of 7 hours is read
// again, and an account asking for reconnection forces a reading even after 1 hour. Without a
// folder, or in the demo, the networks are read but no file is written.
void TestStareStatisticiFirma::incarca_data()
{
    QTest::addColumn<qint64>("zile");
    QTest::addColumn<int>("vechimeOre"); // of the saved reading; -1 for none
    QTest::addColumn<bool>("reconectare");
    QTest::addColumn<bool>("cuFolder");
    QTest::addColumn<bool>("demo");
    QTest::addColumn<bool>("citesteRetele");
    QTest::addColumn<bool>("scrieFisierul");

    QTest::newRow("2 h: nimic din rețele") << qint64(30) << 2 << false << true << false << false << false;
    QTest::newRow("7 h: citire nouă") << qint64(30) << 7 << false << true << false << true << true;
    QTest::newRow("1 h cu reconectare") << qint64(30) << 1 << true << true << false << true << true;
    QTest::newRow("90 de zile lipsă") << qint64(90) << -1 << false << true << false << true << true;
    QTest::newRow("fără folder") << qint64(30) << -1 << false << false << false << true << false;
    QTest::newRow("demo: nu scrie") << qint64(30) << 7 << false << true << true << true << false;
}

// Checks the two phases of opening the page: the saved cards first, then the network accounts in
// their place. The gate is held from the start so that the first phase can be observed before a
// reply overwrites it.
void TestStareStatisticiFirma::incarca()
{
    QFETCH(qint64, zile);
    QFETCH(int, vechimeOre);
    QFETCH(bool, reconectare);
    QFETCH(bool, cuFolder);
    QFETCH(bool, demo);
    QFETCH(bool, citesteRetele);
    QFETCH(bool, scrieFisierul);

    const QString folder = m_dir->path();
    Setari::instanta().seteaza(QString::fromLatin1(StareStatisticiFirma::cheiePerioada), zile);
    // With the age 2 this gives 08:00 on the fixed day. The marker -1 would give 11:00, a time in
    // the future, but the value is used only for ages of zero or more.
    const QDateTime salvatLa = acumFix.addSecs(-3600 * qint64(vechimeOre));
    if (vechimeOre >= 0)
        scrieInstantaneu(folder, zile, salvatLa, reconectare);
    // Written in every row, even without a folder and in the demo. The missing post requests there
    // then come from the mode and not from an empty log.
    scrieJurnal(folder, {postareRecenta()});
    const QString cale = QDir(folder).filePath(Statistici::numeFisierInstantaneu(zile));
    const QByteArray inainte = FisiereDeTest::continut(cale);

    Fals fals;
    fals.tine = true;
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"),
                               cuFolder ? sursa(folder) : StareStatisticiFirma::SursaFolder([] { return std::nullopt; }),
                               fals.servicii(demo));
    // Checked before `porneste`, so the stored period has to be taken up when the page is built.
    QCOMPARE(stare.zile(), zile);
    QCoro::Task<> sarcina = stare.porneste();

    if (vechimeOre >= 0 && cuFolder) {
        // The saved cards show at once, before any network answers.
        QTRY_COMPARE(stare.conturi().value(0).cont, QStringLiteral("salvat 🇷🇴"));
        QCOMPARE(stare.actualizat(), std::optional<QDateTime>(salvatLa));
    }
    if (citesteRetele) {
        QTRY_COMPARE(fals.porti.size(), size_t(1));
        QVERIFY(stare.seAduc());
        fals.deschide(0);
    }
    asteaptaSfarsit(sarcina);

    QCOMPARE(stare.seAduc(), false);
    QCOMPARE(fals.cereriConturi, citesteRetele ? QList<qint64>{zile} : QList<qint64>{});
    // Matching and post figures need a folder and are left out in the demo, although the accounts
    // are still read in both cases.
    QCOMPARE(fals.potriviri, citesteRetele && cuFolder && !demo ? 1 : 0);
    QCOMPARE(fals.cereriCifre.size(), citesteRetele && cuFolder && !demo ? 1 : 0);
    if (citesteRetele) {
        QCOMPARE(stare.conturi().value(0).cont, QStringLiteral("citirea 1 👍🏽"));
        QCOMPARE(stare.actualizat(), std::optional<QDateTime>(acumFix));
    }
    const QByteArray dupa = FisiereDeTest::continut(cale);
    if (scrieFisierul) {
        const auto scris = Statistici::citesteInstantaneu(folder, zile);
        QVERIFY(scris);
        QCOMPARE(scris->data, acumFix);
        // The save also adds to the follower history: the day of the fixed clock gets 1001, which
        // is 1000 plus the number of the first reading.
        QCOMPARE(stare.istoric().value(Statistici::textZi(acumFix)).value("instagram/17841"), qint64(1001));
        QVERIFY(stare.cifrePostari().postari.contains(Statistici::cheieCifrePostare(postareRecenta())));
    } else {
        // In the demo row the cards on the page have changed by now, so equal bytes show that the
        // new accounts stayed in memory.
        QCOMPARE(dupa, inainte);
        QVERIFY(!QFile::exists(QDir(folder).filePath(".urmaritori.json")));
        QVERIFY(!QFile::exists(QDir(folder).filePath(".statistici-postari.json")));
    }
}

// Only the latest reading may show and save its accounts. The first is let through while the
// second still waits, so anything it left behind would be visible before the second could cover
// it.
void TestStareStatisticiFirma::douaActualizari()
{
    const QString folder = m_dir->path();
    Fals fals;
    fals.tine = true;
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"), sursa(folder), fals.servicii());
    QCoro::Task<> prima = stare.actualizeaza();
    // Each reading reads the folder on a thread of its own first: the second starts once the first
    // waits at its gate, so that gate 0 is the first's.
    QTRY_COMPARE(fals.porti.size(), size_t(1));
    QCoro::Task<> adoua = stare.actualizeaza();
    QTRY_COMPARE(fals.porti.size(), size_t(2));

    fals.deschide(0);
    asteaptaSfarsit(prima);
    // The first one's accounts are thrown away, and the progress stays for the second.
    QVERIFY(stare.conturi().isEmpty());
    QVERIFY(stare.seAduc());
    QVERIFY(!QFile::exists(QDir(folder).filePath(".statistici-30.json")));

    fals.deschide(1);
    asteaptaSfarsit(adoua);
    // The page and the snapshot must both hold the second reply, so a late write by the first
    // would show here.
    QCOMPARE(stare.conturi().value(0).cont, QStringLiteral("citirea 2 👍🏽"));
    QVERIFY(!stare.seAduc());
    QCOMPARE(Statistici::citesteInstantaneu(folder, 30)->conturi.value(0).cont, QStringLiteral("citirea 2 👍🏽"));
}

// Changing the period starts a new reading while the old one is still waiting. The accounts of the
// old one belong to the 30-day period and are dropped, but figures of a post do not depend on the
// period and stay useful.
void TestStareStatisticiFirma::perioadaSchimbataInTimpulCitirii()
{
    const QString folder = m_dir->path();
    scrieJurnal(folder, {postareRecenta()});
    Fals fals;
    fals.tine = true;
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"), sursa(folder), fals.servicii());
    QCoro::Task<> sarcina = stare.porneste();
    QTRY_COMPARE(fals.porti.size(), size_t(1));

    stare.setZile(7);
    // Stored at once by `setZile`, before the reading for the new period has ended.
    QCOMPARE(Setari::instanta().valoare(QString::fromLatin1(StareStatisticiFirma::cheiePerioada)).toLongLong(), 7);
    QTRY_COMPARE(fals.porti.size(), size_t(2));
    fals.deschide(0);
    asteaptaSfarsit(sarcina);
    // The 30-day accounts are neither shown nor saved; the post figures it read are kept.
    QVERIFY(stare.conturi().isEmpty());
    QVERIFY(!QFile::exists(QDir(folder).filePath(".statistici-30.json")));
    const QString cheie = Statistici::cheieCifrePostare(postareRecenta());
    QVERIFY(InstantaneuPostari::citeste(folder).contains(cheie));
    QVERIFY(stare.cifrePostari().postari.contains(cheie));
    QVERIFY(stare.seAduc());

    fals.deschide(1);
    // The test holds no task for the reading that `setZile` started, so its end is awaited through
    // the progress flag.
    QTRY_VERIFY(!stare.seAduc());
    QCOMPARE(fals.cereriConturi, (QList<qint64>{30, 7}));
    QVERIFY(QFile::exists(QDir(folder).filePath(".statistici-7.json")));
}

void TestStareStatisticiFirma::altaFirmaInTimpulCitirii_data()
{
    QTest::addColumn<bool>("distrusa");
    QTest::newRow("altă firmă") << false;
    QTest::newRow("pagină distrusă") << true;
}

// A reading must be able to finish after its page has moved to another firm or has been deleted.
// The folder it writes to is the one it started with, and the page is touched only if it still
// exists and still shows that firm.
void TestStareStatisticiFirma::altaFirmaInTimpulCitirii()
{
    QFETCH(bool, distrusa);
    const QString folderA = m_dir->filePath("Boabe Bune");
    const QString folderB = m_dir->filePath("Atelier Lemn Viu");
    QDir().mkpath(folderA);
    QDir().mkpath(folderB);
    scrieJurnal(folderA, {postareRecenta()});

    Fals fals;
    fals.tine = true;
    // Allocated by hand because one row deletes it in the middle of a reading. The task is held by
    // the test and the fake outlives both, so the coroutine can still run to its end.
    auto *stare = new StareStatisticiFirma(QUuid::createUuid(), QStringLiteral("Boabe Bune"), sursa(folderA),
                                           fals.servicii());
    QPointer<StareStatisticiFirma> paza(stare);
    QCoro::Task<> citire = stare->actualizeaza();
    QTRY_COMPARE(fals.porti.size(), size_t(1));

    if (distrusa)
        delete stare;
    else
        stare->schimbaFirma(QUuid::createUuid(), QStringLiteral("Atelier Lemn Viu"), sursa(folderB));
    fals.deschide(0);
    asteaptaSfarsit(citire);

    // A's post figures stay in A's folder; nothing of A reaches B or the page.
    QVERIFY(InstantaneuPostari::citeste(folderA).contains(Statistici::cheieCifrePostare(postareRecenta())));
    // The files start with a dot, so QDir::Hidden is needed; without it the list would be empty
    // whatever had been written. B's own reading is still held at gate 1, so it has saved nothing
    // either.
    QCOMPARE(QDir(folderB).entryList(QDir::Files | QDir::Hidden), QStringList{});
    QVERIFY(!QFile::exists(QDir(folderA).filePath(".statistici-30.json")));
    if (!distrusa) {
        QVERIFY(paza->cifrePostari().postari.isEmpty());
        QVERIFY(paza->conturi().isEmpty());
        // Gate 1 belongs to the reading that `schimbaFirma` started for B. B has no log, so this
        // reading leaves a snapshot but no file of post figures.
        fals.deschide(1);
        QTRY_VERIFY(!paza->seAduc());
        QVERIFY(QFile::exists(QDir(folderB).filePath(".statistici-30.json")));
        QVERIFY(!QFile::exists(QDir(folderB).filePath(".statistici-postari.json")));
        delete stare;
    }
}

// The limit lies between 59 and 61 days: a younger post is read again even with stored figures, an
// older one only if it has none. A date in the future, here two days ahead, counts as young.
void TestStareStatisticiFirma::trebuieCitita_data()
{
    QTest::addColumn<int>("zileVechime");
    QTest::addColumn<bool>("stocate");
    QTest::addColumn<bool>("citita");
    QTest::newRow("59 de zile cu cifre") << 59 << true << true;
    QTest::newRow("61 de zile cu cifre") << 61 << true << false;
    QTest::newRow("61 de zile fără cifre") << 61 << false << true;
    QTest::newRow("în viitor cu cifre") << -2 << true << true;
}

void TestStareStatisticiFirma::trebuieCitita()
{
    QFETCH(int, zileVechime);
    QFETCH(bool, stocate);
    QFETCH(bool, citita);
    PostarePublicata p = postareRecenta();
    p.data = acumFix.addDays(-zileVechime);
    QMap<QString, CifrePostare> cifre;
    // An empty CifrePostare is enough, because the presence of the key decides and not what is
    // stored under it.
    if (stocate)
        cifre.insert(Statistici::cheieCifrePostare(p), CifrePostare{});
    QCOMPARE(StareStatisticiFirma::trebuieCitita(p, cifre, acumFix), citita);
}

// A link added by hand fetches figures for that one post, with neither a prior `porneste` nor a
// full reading: the progress flag is off and `rulare` is still 0 at the end.
void TestStareStatisticiFirma::linkAdaugat()
{
    const QString folder = m_dir->path();
    PostarePublicata p = postareRecenta();
    p.sursa = QStringLiteral("link:https://www.instagram.com/p/DcAfeBoabe1/");
    scrieJurnal(folder, {p});
    Fals fals;
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"), sursa(folder), fals.servicii());
    QCoro::Task<> urmare = stare.laLinkAdaugat(p);
    asteaptaSfarsit(urmare);
    QCOMPARE(stare.jurnal(), QList<PostarePublicata>{p});
    QCOMPARE(fals.cereriCifre, QList<QList<PostarePublicata>>{{p}});
    QVERIFY(stare.cifrePostari().postari.contains(Statistici::cheieCifrePostare(p)));
    QVERIFY(!stare.seAduc());
    QCOMPARE(stare.rulare(), quint64(0));
}

void TestStareStatisticiFirma::multePostariPeRand()
{
    // Years of posts never read go to the networks a share at a time: every post is asked for once
    // and every figure reaches the page and the file.
    const QString folder = m_dir->path();
    QList<PostarePublicata> jurnal;
    // One more than two full shares, so the split must give two full requests and a last one with
    // a single post. A share lost or repeated at either boundary would show in the sizes or in the
    // joined list.
    const qsizetype numar = 2 * StareStatisticiFirma::postariPeCitire + 1;
    for (qsizetype i = 0; i < numar; ++i) {
        PostarePublicata p = postareRecenta();
        p.id = QStringLiteral("1789_%1").arg(i);
        p.sursa = QStringLiteral("programare:7c51-%1").arg(i);
        p.text = QStringLiteral("Cornulețe %1 🥐👩‍🍳").arg(i);
        jurnal.append(p);
    }
    scrieJurnal(folder, jurnal);
    Fals fals;
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"), sursa(folder), fals.servicii());
    // Thousands of posts take what the machine gives them: the reading is awaited to its end, not
    // for a time a busy machine can overrun.
    QCoro::waitFor(stare.actualizeaza());

    QList<qsizetype> marimi;
    QList<PostarePublicata> cerute;
    for (const QList<PostarePublicata> &cerere : std::as_const(fals.cereriCifre)) {
        marimi.append(cerere.size());
        cerute.append(cerere);
    }
    QCOMPARE(marimi, (QList<qsizetype>{StareStatisticiFirma::postariPeCitire, StareStatisticiFirma::postariPeCitire, 1}));
    // Compares order as well as content: the requests put end to end must give the log back
    // exactly.
    QCOMPARE(cerute, jurnal);
    QCOMPARE(stare.cifrePostari().postari.size(), numar);
    QCOMPARE(InstantaneuPostari::citeste(folder).size(), numar);
    QVERIFY(!stare.seAduc());
}

void TestStareStatisticiFirma::istoricUrmaritori()
{
    const QString folder = m_dir->path();
    // Saved at the fixed time, so its age is zero and opening the page does not replace the 900
    // followers with a fake reply.
    scrieInstantaneu(folder, 30, acumFix, false);
    // The days are out of order on purpose: the page must return each account's values sorted by
    // day, and only for days on which the account appears.
    FisiereDeTest::scrieFisier(QDir(folder).filePath(".urmaritori.json"), R"({
        "2025-03-10": {"instagram/17841": 130, "facebook/1": 9},
        "2025-03-02": {"instagram/17841": 100},
        "2025-03-05": {"facebook/1": 7, "instagram/17841": 120}
    })");
    // Both rounds use the same files. "facebook/1" is not among the accounts of the saved reading
    // and keeps its file values in the demo too, while "instagram/17841" is in it and gets a
    // made-up series instead of its three stored days.
    for (const bool demo : {false, true}) {
        Fals fals;
        StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"), sursa(folder), fals.servicii(demo));
        QCoro::Task<> sarcina = stare.porneste();
        asteaptaSfarsit(sarcina);
        QCOMPARE(stare.istoricUrmaritori("necunoscut"), QList<ValoareZi>{});
        QCOMPARE(stare.istoricUrmaritori("facebook/1"), (QList<ValoareZi>{{"2025-03-05", 7}, {"2025-03-10", 9}}));
        const QList<ValoareZi> instagram = stare.istoricUrmaritori("instagram/17841");
        if (!demo) {
            QCOMPARE(instagram, (QList<ValoareZi>{{"2025-03-02", 100}, {"2025-03-05", 120}, {"2025-03-10", 130}}));
        } else {
            // Made up from the 900 followers of the saved reading: November 2026.
            QCOMPARE(instagram.size(), 30);
            QCOMPARE(instagram.first(), (ValoareZi{"2026-11-01", 784}));
            QCOMPARE(instagram.at(3), (ValoareZi{"2026-11-04", 796}));
            QCOMPARE(instagram.last(), (ValoareZi{"2026-11-30", 898}));
        }
    }
}

// A reading from the same day shows only the hour, with a leading zero as in 09:05; one from
// another day shows day and month, without the year.
void TestStareStatisticiFirma::textActualizat_data()
{
    QTest::addColumn<QDateTime>("data");
    QTest::addColumn<QDateTime>("acum");
    QTest::addColumn<QString>("text");
    const QDate zi(2026, 12, 16);
    QTest::newRow("azi") << QDateTime(zi, QTime(9, 5)) << QDateTime(zi, QTime(18, 0)) << "azi la 09:05";
    QTest::newRow("altă zi") << QDateTime(QDate(2026, 12, 3), QTime(18, 40)) << QDateTime(zi, QTime(8, 0))
                             << "3 decembrie la 18:40";
}

void TestStareStatisticiFirma::textActualizat()
{
    QFETCH(QDateTime, data);
    QFETCH(QDateTime, acum);
    QFETCH(QString, text);
    QCOMPARE(StareStatisticiFirma::textActualizat(data, acum), text);
}

// The period is taken only as a whole number from 1 to 3650, an explicit plus sign allowed;
// anything else leaves the default of 30. The scroll offset must be a finite number without a
// leading space. Outside the demo both are ignored.
void TestStareStatisticiFirma::comandaDemo_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("perioada");
    QTest::addColumn<QString>("derulare");
    QTest::addColumn<qint64>("zile");
    QTest::addColumn<double>("offset"); // -1: none

    QTest::newRow("7") << true << "7" << "" << qint64(7) << -1.0;
    QTest::newRow("+90 și derulare") << true << "+90" << "640" << qint64(90) << 640.0;
    QTest::newRow("text") << true << "abc" << "" << qint64(30) << -1.0;
    QTest::newRow("7 zile") << true << "7 zile" << "" << qint64(30) << -1.0;
    QTest::newRow("zero") << true << "0" << "" << qint64(30) << -1.0;
    QTest::newRow("prea mare") << true << "3651" << "" << qint64(30) << -1.0;
    // Twenty digits, beyond the range of a 64-bit integer, whose maximum is about 9.2 × 10^18. It
    // must be refused, not wrapped or cut to some valid period.
    QTest::newRow("depășire") << true << "99999999999999999999" << "" << qint64(30) << -1.0;
    QTest::newRow("3650") << true << "3650" << "" << qint64(3650) << -1.0;
    QTest::newRow("derulare cu spațiu") << true << "" << " 640" << qint64(30) << -1.0;
    QTest::newRow("derulare infinită") << true << "" << "inf" << qint64(30) << -1.0;
    QTest::newRow("derulare fracție") << true << "" << "12.5" << qint64(30) << 12.5;
    QTest::newRow("alt build") << false << "7" << "640" << qint64(30) << -1.0;
}

void TestStareStatisticiFirma::comandaDemo()
{
    QFETCH(bool, demo);
    QFETCH(QString, perioada);
    QFETCH(QString, derulare);
    QFETCH(qint64, zile);
    QFETCH(double, offset);
    Fals fals;
    StareStatisticiFirma stare(QUuid::createUuid(), QStringLiteral("Boabe Bune"), [] { return std::nullopt; },
                               fals.servicii(demo));
    QMap<QString, QString> comanda;
    if (!perioada.isEmpty())
        comanda.insert("perioada", perioada);
    if (!derulare.isEmpty())
        comanda.insert("derulare", derulare);
    const std::optional<double> rezultat = stare.laComandaDemo(comanda);
    QCOMPARE(stare.zile(), zile);
    QCOMPARE(rezultat.value_or(-1.0), offset);
    // A changed period may have started a reading. It is left to finish before the page and the
    // fake it points to go out of scope.
    QTRY_VERIFY(!stare.seAduc());
}

// Three firms with three periods give nine rows, and exactly one of them, a 7-day one, expects a
// network reading.
void TestStareStatisticiFirma::dateleDemo_data()
{
    QTest::addColumn<QString>("firma");
    QTest::addColumn<qint64>("zile");
    QTest::addColumn<bool>("citesteRetele"); // a saved failed account makes the page read again
    for (const char *firma : {"Cafeneaua Boabe Bune", "Atelier Lemn Viu", "Ana Popescu"}) {
        for (const qint64 zile : {7, 30, 90}) {
            const bool esuat = QLatin1String(firma) == QLatin1String("Ana Popescu") && zile == 7;
            const QByteArray rand = QByteArray(firma) + ", " + QByteArray::number(zile);
            QTest::newRow(rand.constData()) << QString::fromUtf8(firma) << zile << esuat;
        }
    }
}

// The demo's shipped folders decode, and a page on them opens on their cards without the networks.
void TestStareStatisticiFirma::dateleDemo()
{
    QFETCH(QString, firma);
    QFETCH(qint64, zile);
    QFETCH(bool, citesteRetele);
    // Makes the ":/demo" paths available even if the resources are linked from a static library,
    // where they are not registered by themselves.
    Q_INIT_RESOURCE(demo);
    const QString folder = m_dir->path();
    const QString sursaDemo = QStringLiteral(":/demo/Folder principal/") + firma + QLatin1Char('/');
    // Resource files are read-only, so the page gets copies in an ordinary folder. Only the
    // snapshot of the tested period and the follower history are needed.
    for (const QString &nume : {Statistici::numeFisierInstantaneu(zile), QStringLiteral(".urmaritori.json")})
        QVERIFY(QFile::copy(sursaDemo + nume, QDir(folder).filePath(nume)));

    const std::optional<InstantaneuStatistici> salvat = Statistici::citesteInstantaneu(folder, zile);
    QVERIFY(salvat);
    QCOMPARE(salvat->zile, zile);
    QVERIFY(salvat->conturi.size() >= 3);
    QVERIFY(!Statistici::citesteUrmaritori(folder).isEmpty());

    // Has to come before the page is built, since the constructor takes the period from the
    // settings.
    Setari::instanta().seteaza(QString::fromLatin1(StareStatisticiFirma::cheiePerioada), zile);
    Fals fals;
    StareStatisticiFirma stare(QUuid::createUuid(), firma, sursa(folder), fals.servicii(true));
    QCoro::Task<> sarcina = stare.porneste();
    asteaptaSfarsit(sarcina);
    QCOMPARE(fals.cereriConturi.size(), citesteRetele ? 1 : 0);
    if (!citesteRetele)
        QCOMPARE(stare.conturi(), salvat->conturi);
}

CORVALINA_TEST_MAIN(TestStareStatisticiFirma)
#include "tst_starestatisticifirma.moc"
