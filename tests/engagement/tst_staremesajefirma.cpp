/*
 * Checks how the private conversations of one business are loaded, refreshed, answered and marked
 * as resolved, using real cache files and faked reads and sends. The state is built by the fixture
 * or directly over a folder, its coroutines are awaited, and the outcome is compared in three
 * places: the page's snapshot, its waiting list and the file on disk. Some tests keep an operation
 * pending while the page is destroyed or turned to another business, to show that the result still
 * belongs to the business that began it. Others cover the demo, which must neither write files nor
 * call the networks, and the page without a folder.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "fondocupatdetest.h"
#include "mediudetest.h"
#include "engagement/staremesajefirma.h"
#include "platform/eroare.h"
#include "platform/fundal.h"
#include "platform/json.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

// Holds a faked network read or send until the test lets it go.
class PoartaMesaje : public QObject
{
    Q_OBJECT

signals:
    // Resumes only the coroutines waiting at that moment, so the operation has to be under way
    // before a test emits it.
    void deschisa();
};

namespace {

// The fixed present: the state reads it as its clock, and the tests count message times, cache
// ages and resolved marks from it.
const QDateTime acumStareMesaje = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// Builds a conversation that waits for an answer: its one message came from the customer at 11:00,
// an hour before the fixed present. The key joins network and id, as in "instagram|nou".
ConversatiePrivata conversatieStare(const QString &retea, const QString &id, const QString &interlocutor)
{
    ConversatiePrivata c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = QStringLiteral("pagina-1");
    c.numeCont = QStringLiteral("Brutăria Spicul 🌾");
    c.interlocutor = interlocutor;
    c.idInterlocutor = QStringLiteral("psid-") + id;
    // The message id is derived from the conversation's: "17" gives "17-1". The closing false
    // marks the message as received, not ours.
    c.mesaje = {MesajPrivat{id + QStringLiteral("-1"), QStringLiteral("Aveți cozonac cu nucă pentru sâmbătă? 🇷🇴"),
                            acumStareMesaje.addSecs(-3600), false}};
    // Kept equal to the time of the only message. Resolving copies this moment into the mark, so
    // the tests depend on the two agreeing.
    c.ultimulPrimit = acumStareMesaje.addSecs(-3600);
    return c;
}

// Files the conversations under their keys, so two with the same key would leave only the later
// one. An empty adus means that no time of gathering is known.
InstantaneuMesaje instantaneuStare(const QList<ConversatiePrivata> &conversatii, std::optional<QDateTime> adus)
{
    InstantaneuMesaje s;
    for (const ConversatiePrivata &c : conversatii)
        s.conversatii.insert(c.cheie(), c);
    s.adus = adus;
    return s;
}

// Two businesses with their folders, and the messages subsystem faked where it would reach the
// networks: reads and sends wait at a gate, file operations are the real ones.
struct FixturaStareMesaje
{
    // Declared ahead of the folders because their initialisers use its path. Being first, it is
    // also destroyed last, after the other members.
    QTemporaryDir dir;
    QString folderA = dir.path() + QStringLiteral("/Cofetăria Dulce 🇷🇴");
    QString folderB = dir.path() + QStringLiteral("/Brutăria Spicul 🌾");
    QUuid firmaA = QUuid::createUuid();
    QUuid firmaB = QUuid::createUuid();
    PoartaMesaje poarta;
    // The fakes check this when they run, so a test may load the page first and close the gate
    // afterwards.
    bool asteaptaPoarta = false;
    // Counts the reads that were started, including one still held at the gate.
    int aduceri = 0;
    // Holds the sends that succeeded, each with the business id it was made for.
    QList<std::pair<QUuid, QString>> trimise;
    std::optional<QString> eroareTrimitere;
    // The default result of a read: one conversation under "instagram|nou", a key that the saved
    // caches do not contain, so its presence on the page shows that the networks were asked.
    InstantaneuMesaje adus = instantaneuStare(
        {conversatieStare(QStringLiteral("instagram"), QStringLiteral("nou"), QStringLiteral("@maria.ionescu 👍🏽"))},
        acumStareMesaje);

    FixturaStareMesaje()
    {
        QDir().mkpath(folderA);
        QDir().mkpath(folderB);
    }

    // Keeps the real services except for the demo flag, the clock and the two network calls. Those
    // calls capture this fixture by pointer, so the fixture must not be moved or destroyed while a
    // state or a task made from it is alive.
    StareMesajeFirma::Servicii servicii()
    {
        StareMesajeFirma::Servicii s = StareMesajeFirma::Servicii::reale();
        s.demo = false;
        s.acum = [] { return acumStareMesaje; };
        s.aduce = [this](QUuid) -> QCoro::Task<InstantaneuMesaje> {
            ++aduceri;
            if (asteaptaPoarta)
                co_await qCoro(&poarta, &PoartaMesaje::deschisa);
            // Read when the coroutine resumes, so it returns the value adus has once the gate is
            // open.
            co_return adus;
        };
        // Conversation, text and id arrive as copies, because a held send outlives the call that
        // started it.
        s.trimiteRaspuns = [this](ConversatiePrivata, QString text, QUuid id) -> QCoro::Task<MesajPrivat> {
            if (asteaptaPoarta)
                co_await qCoro(&poarta, &PoartaMesaje::deschisa);
            // Throws before anything is recorded, so after a refusal trimise stays empty and no
            // message is returned.
            if (eroareTrimitere)
                throw EroareConexiune(*eroareTrimitere);
            trimise.append({id, text});
            // The closing true marks the message as ours, which is what lets the conversation stop
            // waiting.
            co_return MesajPrivat{QStringLiteral("m-9"), text, acumStareMesaje, true};
        };
        return s;
    }

    // Owned by a pointer so that the page can be destroyed in the middle of an operation.
    std::unique_ptr<StareMesajeFirma> stareA() { return std::make_unique<StareMesajeFirma>(firmaA, folderA, servicii()); }

    bool areCache(const QString &folder) const { return QFileInfo::exists(folder + QStringLiteral("/.mesaje.json")); }
};

} // namespace

// A slot with a _data partner runs once per row, with a new fixture and new folders for that row.
class TestStareMesajeFirma : public QObject
{
    Q_OBJECT

private slots:
    // The limit is inclusive: a cache of 600 s is shown as it is, one of 601 s causes a read. The
    // last row puts the gathering an hour ahead of the clock, which also counts as fresh.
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
        FixturaStareMesaje f;
        const ConversatiePrivata vechi = conversatieStare(QStringLiteral("facebook"), QStringLiteral("17"), QStringLiteral("Ștefan Munteanu"));
        // The age is subtracted from the fixed present, so the row with -3600 is stored as
        // gathered at 13:00. Without areAdus the time is left out altogether.
        Mesaje::salveaza(instantaneuStare({vechi}, areAdus ? std::optional(acumStareMesaje.addSecs(-varsta)) : std::nullopt),
                         f.folderA);
        // Marked at 11:59, later than the last received message at 11:00, so the old conversation
        // counts as resolved and cannot enter the waiting list.
        const ListeMesaje::Rezolvate rezolvate{{vechi.cheie(), acumStareMesaje.addSecs(-60)}};
        Mesaje::salveazaRezolvate(rezolvate, f.folderA);

        auto stare = f.stareA();
        // Attached before the load to catch both changes of the flag: on when a read starts, off
        // when it ends.
        QSignalSpy seAduc(stare.get(), &StareMesajeFirma::seAducSchimbat);
        asteapta(stare->incarca());

        QCOMPARE(f.aduceri, citesteRetelele ? 1 : 0);
        QCOMPARE(stare->rezolvate(), rezolvate);
        QCOMPARE(stare->instantaneu().conversatii.contains(QStringLiteral("instagram|nou")), citesteRetelele);
        QVERIFY(!stare->seAduc());
        QCOMPARE(seAduc.count(), citesteRetelele ? 2 : 0);
        // The resolved conversation waits no more; the fresh one does.
        QCOMPARE(stare->deRaspuns().size(), citesteRetelele ? 1 : 0);
    }

    // Without a working folder nothing is read and nothing is asked of the networks.
    void faraFolder()
    {
        FixturaStareMesaje f;
        // An empty optional means that the business has no folder. Even the explicit refresh below
        // must then end without a read.
        StareMesajeFirma stare(f.firmaA, std::nullopt, f.servicii());
        asteapta(stare.incarca());
        asteapta(stare.actualizeaza());
        QCOMPARE(f.aduceri, 0);
        QVERIFY(!stare.seAduc());
        QVERIFY(stare.instantaneu().conversatii.isEmpty());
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
        FixturaStareMesaje f;
        const ConversatiePrivata c = conversatieStare(QStringLiteral("facebook"), QStringLiteral("17"), QStringLiteral("Ștefan Munteanu"));
        // No time of gathering is stored, so if the late load went on after its page changed, it
        // would start a read and aduceri would show it.
        Mesaje::salveaza(instantaneuStare({c}, std::nullopt), f.folderA);
        // The marks are saved too, since a load brings both conversations and marks, and neither
        // may reach a page that has changed.
        Mesaje::salveazaRezolvate({{c.cheie(), acumStareMesaje}}, f.folderA);
        auto stare = f.stareA();
        QPointer<StareMesajeFirma> paza(stare.get());
        // Keeps the background occupied from before the load until elibereaza, so the page is sure
        // to change before the read comes back.
        FondOcupatDeTest fond;
        QCoro::Task<> incarcare = stare->incarca();
        if (paginaDistrusa)
            stare.reset();
        else
            stare->schimbaFirma(f.firmaB, f.folderB);
        // Released only after the page has changed; the await that follows then runs the late load
        // to its end.
        fond.elibereaza();
        asteapta(std::move(incarcare));

        QCOMPARE(f.aduceri, 0);
        QCOMPARE(bool(paza), !paginaDistrusa);
        // Null when the row destroyed the page. On the other row the second folder holds no files,
        // so any content would be the first business's.
        if (stare) {
            QVERIFY(stare->instantaneu().conversatii.isEmpty());
            QVERIFY(stare->rezolvate().isEmpty());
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
        FixturaStareMesaje f;
        // Closed before the refresh starts, so that its read is certain to be pending when the
        // page changes.
        f.asteaptaPoarta = true;
        auto stare = f.stareA();
        QPointer<StareMesajeFirma> paza(stare.get());
        QCoro::Task<> reimprospatare = stare->actualizeaza();
        // The call returns at its first suspension, with the flag already raised.
        QVERIFY(stare->seAduc());
        if (paginaDistrusa)
            stare.reset();
        else
            stare->schimbaFirma(f.firmaB, f.folderB);
        emit f.poarta.deschisa();
        asteapta(std::move(reimprospatare));

        // The refresh made one read, and the change of business added none.
        QCOMPARE(f.aduceri, 1);
        QVERIFY(f.areCache(f.folderA));
        // Neither the late result nor the change of business may create a cache in the second
        // folder.
        QVERIFY(!f.areCache(f.folderB));
        QCOMPARE(bool(paza), !paginaDistrusa);
        if (stare) {
            QVERIFY(stare->instantaneu().conversatii.isEmpty());
            QVERIFY(!stare->seAduc());
        }
    }

    // A message sent for one business is recorded in that business's cache, whatever the page
    // shows when the network confirms it.
    void trimitereIntarziata_data()
    {
        QTest::addColumn<bool>("paginaDistrusa");
        QTest::newRow("pagina distrusă") << true;
        QTest::newRow("altă firmă") << false;
    }

    void trimitereIntarziata()
    {
        QFETCH(bool, paginaDistrusa);
        FixturaStareMesaje f;
        const ConversatiePrivata c = conversatieStare(QStringLiteral("facebook"), QStringLiteral("17"), QStringLiteral("Ștefan Munteanu"));
        // Both folders get the same conversation, so a message recorded in the wrong one would
        // raise the count there.
        Mesaje::salveaza(instantaneuStare({c}, acumStareMesaje), f.folderA);
        Mesaje::salveaza(instantaneuStare({c}, acumStareMesaje), f.folderB);
        auto stare = f.stareA();
        asteapta(stare->incarca());
        // The page is loaded by now, so the gate holds back only the send.
        f.asteaptaPoarta = true;
        QCoro::Task<> trimitere = stare->trimite(c, QStringLiteral("Da, până la ora 18! 🍞"));
        if (paginaDistrusa)
            stare.reset();
        else
            stare->schimbaFirma(f.firmaB, f.folderB);
        emit f.poarta.deschisa();
        asteapta(std::move(trimitere));

        QCOMPARE(f.trimise.size(), 1);
        QCOMPARE(f.trimise.constFirst().first, f.firmaA);
        // Two messages: the received one and the one just sent, even on the row where the page no
        // longer exists.
        QCOMPARE(Mesaje::citeste(f.folderA).conversatii.value(c.cheie()).mesaje.size(), 2);
        QCOMPARE(Mesaje::citeste(f.folderB).conversatii.value(c.cheie()).mesaje.size(), 1);
        // One message is what the second folder holds. A missing conversation would give 0, and
        // the sent message ending up here would give 2.
        if (stare)
            QCOMPARE(stare->instantaneu().conversatii.value(c.cheie()).mesaje.size(), 1);
    }

    // A sent message joins its conversation on the page and in the cache, and the conversation
    // waits no more; a refused one changes nothing and its sentence reaches the caller.
    void trimisSauRefuzat_data()
    {
        QTest::addColumn<QString>("eroare"); // empty: sent
        // Whether the page still has its folder at the moment of sending.
        QTest::addColumn<bool>("cuFolder");
        QTest::newRow("trimis") << QString() << true;
        QTest::newRow("trimis fără folder") << QString() << false;
        QTest::newRow("fereastra închisă")
            << QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit; Meta nu mai permite răspunsul din aplicație. "
                              "Răspunzi direct pe Messenger.")
            << true;
    }

    void trimisSauRefuzat()
    {
        QFETCH(QString, eroare);
        QFETCH(bool, cuFolder);
        FixturaStareMesaje f;
        // An empty sentence must leave the optional unset, because the fake throws as soon as it
        // holds a value, even an empty one.
        if (!eroare.isEmpty())
            f.eroareTrimitere = eroare;
        const ConversatiePrivata c = conversatieStare(QStringLiteral("facebook"), QStringLiteral("5"), QStringLiteral("Cristina Mărgărit"));
        const InstantaneuMesaje salvat = instantaneuStare({c}, acumStareMesaje);
        Mesaje::salveaza(salvat, f.folderA);
        StareMesajeFirma stare(f.firmaA, f.folderA, f.servicii());
        asteapta(stare.incarca());
        // The business stays the same and only its folder is taken away. The conversation must
        // survive this, as the check below confirms, for the send to have something to join.
        if (!cuFolder)
            stare.schimbaFirma(f.firmaA, std::nullopt);
        QCOMPARE(stare.deRaspuns().size(), 1);

        // Awaits the send and compares the text of its exception with the expected sentence, which
        // is empty on the rows that succeed.
        QCOMPARE(textulErorii(stare.trimite(c, QStringLiteral("Mulțumim, Cristina! 🎉"))), eroare);
        // The received message plus the sent one gives 2; after a refusal only the received one
        // remains.
        const qsizetype mesaje = eroare.isEmpty() ? 2 : 1;
        // Without a folder the file keeps its single message, although the page shows two.
        QCOMPARE(Mesaje::citeste(f.folderA).conversatii.value(c.cheie()).mesaje.size(), cuFolder ? mesaje : 1);
        const ConversatiePrivata aratata = stare.instantaneu().conversatii.value(c.cheie());
        QCOMPARE(aratata.mesaje.size(), mesaje);
        // Our own message must not move the moment of the last received one, from which resolved
        // marks are taken.
        QCOMPARE(aratata.ultimulPrimit, c.ultimulPrimit);
        QCOMPARE(stare.deRaspuns().size(), eroare.isEmpty() ? 0 : 1);
    }

    // The other build answers the conversation from a reply command file and records the message
    // in the cache: the page, told nothing, stops waiting on the conversation.
    void mesajScrisDeAltProcesApare()
    {
        FixturaStareMesaje f;
        const ConversatiePrivata c = conversatieStare(QStringLiteral("facebook"), QStringLiteral("8"), QStringLiteral("Ana Pop 👩‍🍳"));
        InstantaneuMesaje salvat = instantaneuStare({c}, acumStareMesaje);
        Mesaje::salveaza(salvat, f.folderA);
        StareMesajeFirma stare(f.firmaA, f.folderA, f.servicii());
        asteapta(stare.incarca());
        QCOMPARE(stare.deRaspuns().size(), 1);

        // Changes the test's own copy of the snapshot; the page sees nothing until the file is
        // written.
        salvat.conversatii[c.cheie()].mesaje.append(
            MesajPrivat{QStringLiteral("m-1"), QStringLiteral("Da, avem! 🥐"), acumStareMesaje, true});
        // Written straight to the cache file and not through the state, so the page can learn of
        // it only from the file.
        Json::scrie(f.folderA + QStringLiteral("/.mesaje.json"), salvat.json());
        // The change arrives through the event loop, so the check is repeated while events are
        // processed.
        QTRY_COMPARE(stare.deRaspuns().size(), 0);
        QCOMPARE(stare.instantaneu().conversatii.value(c.cheie()).mesaje.size(), 2);
        QCOMPARE(f.aduceri, 0);
    }

    // Resolving stores the last received moment, or now without one, replacing an earlier mark;
    // the map is written compact, and a newer message from the customer reopens the conversation.
    void rezolvare()
    {
        FixturaStareMesaje f;
        ConversatiePrivata cu = conversatieStare(QStringLiteral("instagram"), QStringLiteral("1"), QStringLiteral("@ana.pop"));
        ConversatiePrivata fara = conversatieStare(QStringLiteral("facebook"), QStringLiteral("2"), QStringLiteral("Radu Șerban"));
        // This is the case without a last received moment, where the mark has to take the present
        // one.
        fara.ultimulPrimit.reset();
        Mesaje::salveaza(instantaneuStare({cu, fara}, acumStareMesaje), f.folderA);
        StareMesajeFirma stare(f.firmaA, f.folderA, f.servicii());
        asteapta(stare.incarca());
        QCOMPARE(stare.deRaspuns().size(), 2);

        QSignalSpy rezolvata(&stare, &StareMesajeFirma::rezolvata);
        stare.rezolva(cu);
        stare.rezolva(fara);
        QCOMPARE(rezolvata.count(), 2);
        // The first mark is the customer's last message, 11:00; the second falls back to the
        // clock, 12:00.
        QCOMPARE(stare.rezolvate().value(cu.cheie()), *cu.ultimulPrimit);
        QCOMPARE(stare.rezolvate().value(fara.cheie()), acumStareMesaje);
        QVERIFY(stare.deRaspuns().isEmpty());
        // The marks are written in the background, so the file may be read only after the pending
        // writes are done.
        Fundal::asteaptaToateScrierile();
        QCOMPARE(Mesaje::citesteRezolvate(f.folderA), stare.rezolvate());

        // Moves the last received moment from 11:00:00 to 11:59:50, so a replaced mark can be told
        // from the earlier one.
        cu.ultimulPrimit = acumStareMesaje.addSecs(-10);
        stare.rezolva(cu);
        QCOMPARE(stare.rezolvate().value(cu.cheie()), acumStareMesaje.addSecs(-10));
        // Marks are kept by key, so resolving the same conversation again replaces its mark and
        // adds no third.
        QCOMPARE(stare.rezolvate().size(), 2);
    }

    // The demo shows its built-in conversations, answers locally, keeps resolved marks in memory
    // and obeys the demo command.
    void demo()
    {
        FixturaStareMesaje f;
        StareMesajeFirma::Servicii s = f.servicii();
        // The network fakes remain installed, so a demo that used them would be noticed in aduceri
        // or trimise.
        s.demo = true;
        StareMesajeFirma stare(f.firmaA, f.folderA, s);
        asteapta(stare.incarca());
        asteapta(stare.actualizeaza());
        QCOMPARE(f.aduceri, 0);
        QCOMPARE(stare.instantaneu().conversatii.size(), 4);
        const qsizetype asteapta0 = stare.deRaspuns().size();
        // The steps below take one conversation out by answering and one by resolving, so at least
        // two have to be waiting.
        QVERIFY(asteapta0 >= 2);

        // Copied before sending, because the answer takes the conversation out of the list this
        // came from.
        const ConversatiePrivata primul = stare.deRaspuns().at(0);
        asteapta(stare.trimite(primul, QStringLiteral("Sigur! 🎉")));
        // After the answer, index 0 holds another conversation, which is why the list ends up two
        // shorter and not one.
        stare.rezolva(stare.deRaspuns().at(0));
        QCOMPARE(stare.deRaspuns().size(), asteapta0 - 2);
        const MesajPrivat ultimul = stare.instantaneu().conversatii.value(primul.cheie()).mesaje.constLast();
        QVERIFY(ultimul.alNostru);
        QCOMPARE(ultimul.text, QStringLiteral("Sigur! 🎉"));
        // The local answer gets a UUID as its id. fromString gives a null UUID for text in another
        // form, such as the "m-9" of the faked send.
        QVERIFY(!QUuid::fromString(ultimul.id).isNull());
        QVERIFY(f.trimise.isEmpty());
        // Looks for hidden entries as well, since the cache file name begins with a dot.
        QVERIFY(QDir(f.folderA).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

        QSignalSpy derulare(&stare, &StareMesajeFirma::derulareCeruta);
        // One command carries three requests as text: open the conversations, filter by network,
        // and scroll. The scroll value "420.5" must come out of the signal as a number.
        stare.laComandaDemo({{QStringLiteral("mesaje"), QStringLiteral("deschise")},
                             {QStringLiteral("filtru"), QStringLiteral("instagram")},
                             {QStringLiteral("derulare"), QStringLiteral("420.5")}});
        QCOMPARE(stare.filtru(), QStringLiteral("instagram"));
        QCOMPARE(stare.deschise().size(), stare.filtrate().size());
        // Needed beside the equality above, which two empty collections would also satisfy.
        QVERIFY(!stare.deschise().isEmpty());
        QCOMPARE(derulare.count(), 1);
        QCOMPARE(derulare.constFirst().constFirst().toDouble(), 420.5);

        // A value that is no option filters all the same: both lists empty.
        stare.laComandaDemo({{QStringLiteral("filtru"), QStringLiteral("tiktok")}});
        QVERIFY(stare.filtrate().isEmpty());
        QVERIFY(stare.deRaspuns().isEmpty());
    }

    // Covers text that is no number and numbers that cannot be a position. "nan" and "inf" are
    // accepted by Qt's own conversion to double, so they have to be turned away separately, while
    // "1e400" exceeds the range of a double.
    void derulareDemo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("citita");
        QTest::newRow("număr") << QStringLiteral("1200") << true;
        QTest::newRow("negativ") << QStringLiteral("-3.5") << true;
        QTest::newRow("litere") << QStringLiteral("abc") << false;
        QTest::newRow("gol") << QString() << false;
        QTest::newRow("nan") << QStringLiteral("nan") << false;
        QTest::newRow("infinit") << QStringLiteral("inf") << false;
        QTest::newRow("prea mare") << QStringLiteral("1e400") << false;
    }

    // Checks only whether a value is given back, not which one. derulareDin is static, so neither
    // a state nor a folder is needed.
    void derulareDemo()
    {
        QFETCH(QString, text);
        QFETCH(bool, citita);
        QCOMPARE(StareMesajeFirma::derulareDin(text).has_value(), citita);
    }

    // Outside the demo build the command is ignored.
    void comandaInAfaraDemo()
    {
        FixturaStareMesaje f;
        // The fixture's services have demo switched off, and the page is not loaded, so the filter
        // compared below is the one it was built with.
        StareMesajeFirma stare(f.firmaA, f.folderA, f.servicii());
        QSignalSpy derulare(&stare, &StareMesajeFirma::derulareCeruta);
        stare.laComandaDemo({{QStringLiteral("filtru"), QStringLiteral("instagram")}, {QStringLiteral("derulare"), QStringLiteral("10")}});
        // The initial filter must remain, although the command carried a value that the demo
        // accepts.
        QCOMPARE(stare.filtru(), QStringLiteral("toate"));
        QCOMPARE(derulare.count(), 0);
    }

    // One stored conversation this version cannot decode costs only itself: the page shows the
    // others, a gathering in which their network failed keeps them, and that conversation goes
    // back into the file exactly as it was.
    void conversatieNedecodataRamaneCaAtare()
    {
        FixturaStareMesaje f;
        const ConversatiePrivata fb = conversatieStare(QStringLiteral("facebook"), QStringLiteral("t_1"), QStringLiteral("Ioana Mureșan 👩‍🍳"));
        const ConversatiePrivata ig = conversatieStare(QStringLiteral("instagram"), QStringLiteral("ig_2"), QStringLiteral("@andrei 🇷🇴"));
        const InstantaneuMesaje stocat = instantaneuStare({fb, ig}, acumStareMesaje);
        // Here mesaje is an object and not a list of messages, so this entry cannot be decoded as
        // a conversation.
        const QByteArray strain = QStringLiteral(R"({"retea":"instagram","idRetea":"ig_1","interlocutor":"Elena 👍🏽",)"
                                                 R"("mesaje":{"nou":true}})").toUtf8();
        const QString cale = f.folderA + QStringLiteral("/.mesaje.json");
        // Puts the undecodable entry into the saved text under its own key, beside the two valid
        // conversations.
        QVERIFY(FisiereDeTest::scrieCuInregistrareStraina(cale, Json::text(stocat.json()), "conversatii",
                                                          QStringLiteral("instagram|ig_1"), strain));

        auto stare = f.stareA();
        asteapta(stare->incarca());
        QCOMPARE(f.aduceri, 0);
        // Values come in the order of their keys, facebook before instagram, and the undecoded
        // entry is left out.
        QCOMPARE(stare->instantaneu().conversatii.values(), (QList{fb, ig}));

        ConversatiePrivata fbNou = fb;
        fbNou.mesaje.append(MesajPrivat{QStringLiteral("t_1-2"), QStringLiteral("Și cu mac? 🥐"), acumStareMesaje, false});
        f.adus = instantaneuStare({fbNou}, acumStareMesaje);
        // Explains why the gathering holds nothing from instagram: the network failed. The cached
        // conversation must therefore be kept, while the facebook one is replaced by its newer
        // form.
        f.adus.erori.insert(QStringLiteral("instagram"), QStringLiteral("Rețeaua nu a răspuns."));
        asteapta(stare->actualizeaza());
        QCOMPARE(stare->instantaneu().conversatii.values(), (QList{fbNou, ig}));
        // The comma is part of the check because "instagram|ig_1" sorts before "instagram|ig_2"
        // and so is not the last entry. The text between must match the original byte for byte.
        QVERIFY(FisiereDeTest::continut(cale).contains("\"instagram|ig_1\" : " + strain + ",\n"));
    }
};

// The generated moc code has to be included below, since the Q_OBJECT classes exist only in this
// source file.
CORVALINA_TEST_MAIN(TestStareMesajeFirma)
#include "tst_staremesajefirma.moc"
