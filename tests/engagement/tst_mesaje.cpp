/*
 * Exercises the message cache of a business and the notice made from it. Most tests write a
 * snapshot with Mesaje::salveaza into a temporary folder, read it back with citeste and compare
 * whole records, which shows what a merge keeps, drops or carries along undecoded. Others append
 * sent replies, store the handled marks in their own file, or sort messages. The notice tests
 * touch no file: they hand an old and a fresh snapshot to anuntNou and check the result against a
 * fixed noon.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "simultandetest.h"
#include "engagement/mesaje.h"
#include "notifications/mesajenoi.h"
#include "server/grafeme.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// A whole second, like the moments the cache accepts, so a record read back can equal the one
// saved. It has to stay above the conversations defined below, which use it while they are being
// initialised.
const QDateTime acum = QDateTime(QDate(2026, 12, 16), QTime(12, 0, 0), Qt::UTC);

MesajPrivat mesaj(const QString &id, const QString &text, qint64 secundeInUrma, bool alNostru)
{
    // The values fill the fields by position: id, text, moment, whether it is ours. Reordering the
    // fields of MesajPrivat would break this.
    return {id, text, acum.addSecs(-secundeInUrma), alNostru};
}

ConversatiePrivata conversatie(const QString &retea, const QString &id, const QString &interlocutor,
                               const QList<MesajPrivat> &mesaje)
{
    ConversatiePrivata c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = retea == QLatin1String("facebook") ? QStringLiteral("101") : QStringLiteral("17841");
    c.numeCont = QStringLiteral("Cofetăria Dulcinela 🍰");
    c.interlocutor = interlocutor;
    c.idInterlocutor = QStringLiteral("om-") + id;
    c.mesaje = mesaje;
    // Taken from the messages, so the record agrees with itself; a conversation that holds only
    // our messages gets none.
    c.ultimulPrimit = Mesaje::ultimulPrimit(mesaje);
    return c;
}

InstantaneuMesaje instantaneuMesaje(const QList<ConversatiePrivata> &lista, const QMap<QString, QString> &erori = {})
{
    // A network named in `erori` is one whose reading failed, and salveaza decides from that which
    // stored conversations to keep.
    InstantaneuMesaje s;
    for (const ConversatiePrivata &c : lista)
        s.conversatii.insert(c.cheie(), c);
    s.erori = erori;
    s.adus = acum;
    return s;
}

// A Messenger conversation and an Instagram one, each waiting for the business.
const ConversatiePrivata fbIoana = conversatie("facebook", "t_1", "Ioana Mărgărit",
                                               {mesaj("f1", "Aveți tort cu fistic? 🇷🇴", 600, false)});
// The last received message is i3, 300 seconds before noon, so the last received moment is
// 11:55:00. The reply i2 comes before it, which is why the conversation still waits.
const ConversatiePrivata igMihai = conversatie("instagram", "ig_1", "@mihai.pop",
                                               {mesaj("i1", "Bună! 👍🏽", 7200, false), mesaj("i2", "Mulțumim!", 3600, true),
                                                mesaj("i3", "Rezerv două 👩‍👩‍👧", 300, false)});

} // namespace


// The conversation records, the two cache files of a business and the decision what to announce.
class TestMesaje : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The space, the diacritics and the emoji in the folder name make each test also cover such
    // paths.
    QString folder() const { return m_dir.path() + "/Cofetăria Dulcinela 🍰"; }
    QString cale() const { return folder() + "/.mesaje.json"; }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // files left by another.
    void init() { QDir(folder()).removeRecursively(); QDir().mkpath(folder()); }

    void formaFisierului()
    {
        Mesaje::salveaza(instantaneuMesaje({igMihai}), folder());
        const QByteArray scris = continut(cale());
        // Pretty-printed with sorted keys and whole-second moments; absent fields left out.
        QVERIFY(scris.count('\n') > 10);
        // The space before the colon is part of the expected format. QJsonDocument writes none
        // there, so the two texts are not interchangeable.
        QVERIFY(scris.contains("\"adus\" : \"2026-12-16T12:00:00Z\""));
        QVERIFY(scris.indexOf("\"adus\"") < scris.indexOf("\"conversatii\""));
        QVERIFY(scris.indexOf("\"conversatii\"") < scris.indexOf("\"erori\""));
        QVERIFY(scris.contains("\"ultimulPrimit\" : \"2026-12-16T11:55:00Z\""));
        // Neither was set in the snapshot, so the keys must be missing altogether, not written as
        // empty values.
        QVERIFY(!scris.contains("permisiuniFacebook"));
        QVERIFY(!scris.contains("\"link\""));
        QCOMPARE(Mesaje::citeste(folder()), instantaneuMesaje({igMihai}));
    }

    // A conversation this version cannot decode is skipped and goes back into the file as it
    // was; the rest of the snapshot reads. Only a text whose conversations cannot be told apart
    // counts as none, and the fresh snapshot replaces it whole.
    void fisiereStrambe_data()
    {
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QStringList>("citite");
        QTest::addColumn<QStringList>("dupaSalvare");
        QTest::addColumn<bool>("pastrata"); // Ioana's conversation kept as its text
        // Written by QJsonDocument, so the replacements below must use its spacing, with no space
        // before the colon. A pattern that matches nothing would leave the file valid and the row
        // would no longer test what it is named for.
        const QByteArray bun = QJsonDocument(instantaneuMesaje({fbIoana}).json()).toJson();
        const QStringList doarMihai{igMihai.cheie()};
        QTest::newRow("fracțiune de secundă")
            << QByteArray(bun).replace("11:50:00Z", "11:50:00.250Z") << QStringList{} << doarMihai << true;
        QTest::newRow("alNostru text")
            << QByteArray(bun).replace("\"alNostru\": false", "\"alNostru\": \"nu\"") << QStringList{} << doarMihai << true;
        // 23:30 at an offset of -01:00 is 00:30 UTC on 1 January of the year 10000, so the moment
        // leaves the four-digit years only after conversion.
        QTest::newRow("moment dincolo de anul 9999")
            << QByteArray(bun).replace("2026-12-16T11:50:00Z", "9999-12-31T23:30:00-01:00") << QStringList{} << doarMihai
            << true;
        QTest::newRow("fără erori: conversațiile se citesc")
            << QByteArray(bun).replace("\"erori\"", "\"alte\"") << QStringList{fbIoana.cheie()}
            << QStringList{fbIoana.cheie(), igMihai.cheie()} << false;
        QTest::newRow("nu e JSON") << QByteArray("{\"conversatii\":") << QStringList{} << doarMihai << false;
    }

    void fisiereStrambe()
    {
        QFETCH(QByteArray, continut);
        QFETCH(QStringList, citite);
        QFETCH(QStringList, dupaSalvare);
        QFETCH(bool, pastrata);
        scrieFisier(cale(), continut);
        QCOMPARE(Mesaje::citeste(folder()).conversatii.keys(), citite);
        // Facebook is reported as failed, so its stored conversations have to survive the merge
        // while Mihai's comes in fresh. Without that error Ioana's would be dropped for being
        // absent from the new reading.
        Mesaje::salveaza(instantaneuMesaje({igMihai}, {{"facebook", "Facebook nu a răspuns."}}), folder());
        const InstantaneuMesaje dupa = Mesaje::citeste(folder());
        QCOMPARE(dupa.conversatii.keys(), dupaSalvare);
        QCOMPARE(dupa.erori, (QMap<QString, QString>{{"facebook", "Facebook nu a răspuns."}}));
        QCOMPARE(dupa.nedecodate.keys(), pastrata ? QStringList{fbIoana.cheie()} : QStringList{});
        if (pastrata) {
            // The qualified name is needed because the fetched column `continut` hides the
            // function of the same name.
            const QByteArray text = FisiereDeTest::continut(cale());
            QVERIFY(text.contains(dupa.nedecodate.first()));
            // The kept text must occur in the original file as well as in the new one, so it was
            // carried over byte for byte and not formatted again.
            QVERIFY(continut.contains(dupa.nedecodate.first()));
        }
    }

    void imbinare_data()
    {
        QTest::addColumn<InstantaneuMesaje>("stocat");
        QTest::addColumn<InstantaneuMesaje>("proaspat");
        QTest::addColumn<InstantaneuMesaje>("scris");

        const ConversatiePrivata igVeche = conversatie("instagram", "ig_0", "@ana", {mesaj("v1", "Salut", 90000, false)});
        // Mihai's conversation as an earlier gathering saw it. Without i3 the last received
        // message is i1, so that moment is worked out again and becomes 10:00.
        ConversatiePrivata igMihaiVechi = igMihai;
        igMihaiVechi.mesaje.removeLast();
        igMihaiVechi.ultimulPrimit = Mesaje::ultimulPrimit(igMihaiVechi.mesaje);
        const QMap<QString, QString> igCazut{{"instagram", "Conectează din nou Instagram din Setări."}};
        InstantaneuMesaje fbCuPermisiuni = instantaneuMesaje({fbIoana}, igCazut);
        fbCuPermisiuni.permisiuniFacebook = QStringList{"pages_messaging", "pages_show_list"};
        fbCuPermisiuni.adus = acum.addSecs(1800);
        // The expected merge is the fresh snapshot, with its permissions and its gathering moment
        // of 12:30, plus the two stored Instagram conversations. The stored Messenger one, "t_0",
        // is missing because Messenger was read successfully.
        InstantaneuMesaje scrisCuPermisiuni = fbCuPermisiuni;
        scrisCuPermisiuni.conversatii.insert(igVeche.cheie(), igVeche);
        scrisCuPermisiuni.conversatii.insert(igMihaiVechi.cheie(), igMihaiVechi);

        // No network failed, so even Ioana's conversation goes, although the fresh snapshot has
        // nothing from Messenger.
        QTest::newRow("rețele citite: doar ce s-a citit acum")
            << instantaneuMesaje({igVeche, fbIoana}) << instantaneuMesaje({igMihai}) << instantaneuMesaje({igMihai});
        QTest::newRow("citită fără conversații: cele vechi pleacă")
            << instantaneuMesaje({fbIoana}) << instantaneuMesaje({}) << instantaneuMesaje({});
        QTest::newRow("Instagram căzut: ale lui rămân, Messenger și restul sunt proaspete")
            << instantaneuMesaje({igVeche, igMihaiVechi, conversatie("facebook", "t_0", "Vechi", {})}) << fbCuPermisiuni
            << scrisCuPermisiuni;
        // With both networks failed nothing new was gathered, so the fresh snapshot has no moment
        // of its own and the stored one has to remain. The errors are still the new ones.
        InstantaneuMesaje toateCazute = instantaneuMesaje({}, {{"facebook", "Facebook nu a răspuns."}, {"instagram", "Rețeaua nu a răspuns."}});
        toateCazute.adus.reset();
        QTest::newRow("toate căzute: rămâne momentul citirii de dinainte")
            << instantaneuMesaje({igVeche, fbIoana}) << toateCazute << instantaneuMesaje({igVeche, fbIoana}, toateCazute.erori);
        // When both sides hold the same key the fresh conversation wins: the result has three
        // messages, not the two stored.
        QTest::newRow("Instagram căzut, dar conversația e și în citirea proaspătă")
            << instantaneuMesaje({igMihaiVechi}) << instantaneuMesaje({igMihai}, igCazut) << instantaneuMesaje({igMihai}, igCazut);
    }

    void imbinare()
    {
        QFETCH(InstantaneuMesaje, stocat);
        QFETCH(InstantaneuMesaje, proaspat);
        QFETCH(InstantaneuMesaje, scris);
        // The first save meets an empty folder and writes `stocat` as it is; the second is the
        // merge under test.
        Mesaje::salveaza(stocat, folder());
        Mesaje::salveaza(proaspat, folder());
        QCOMPARE(Mesaje::citeste(folder()), scris);
    }

    void mesajTrimis()
    {
        const MesajPrivat trimis{"m_99", "Da, avem! 🎂", acum, true};
        // No file, or no such conversation: nothing is written, not even created.
        Mesaje::adaugaMesajTrimis(trimis, fbIoana.cheie(), folder());
        QVERIFY(!QFileInfo::exists(cale()));
        Mesaje::salveaza(instantaneuMesaje({fbIoana}), folder());
        const QByteArray inainte = continut(cale());
        // The id exists, but under facebook. The key includes the network, so nothing matches and
        // the file must stay the same to the byte.
        Mesaje::adaugaMesajTrimis(trimis, "instagram|t_1", folder());
        QCOMPARE(continut(cale()), inainte);

        QVERIFY(Mesaje::citeste(folder()).conversatii.value(fbIoana.cheie()).asteaptaRaspuns());
        Mesaje::adaugaMesajTrimis(trimis, fbIoana.cheie(), folder());
        // The same message is sent in twice on purpose: appending does not look for a repeated id,
        // so both copies are expected.
        Mesaje::adaugaMesajTrimis(trimis, fbIoana.cheie(), folder());
        const ConversatiePrivata dupa = Mesaje::citeste(folder()).conversatii.value(fbIoana.cheie());
        QCOMPARE(dupa.mesaje, fbIoana.mesaje + QList<MesajPrivat>({trimis, trimis}));
        // Our own reply ends the waiting but must not move the last received moment, which the
        // reply window and the handled marks are measured against.
        QCOMPARE(dupa.ultimulPrimit, fbIoana.ultimulPrimit);
        QVERIFY(!dupa.asteaptaRaspuns());
        QVERIFY(!conversatie("facebook", "gol", "Cineva", {}).asteaptaRaspuns());
    }

    // The cache of a busy inbox passes the size readers once stopped at: the page still shows it,
    // a gathering in which its network failed still keeps it, and a sent message still lands.
    void cacheMareSeCitesteSiSePastreaza()
    {
        const QByteArray mare = FisiereDeTest::pesteLimitaVeche(QJsonDocument(instantaneuMesaje({fbIoana, igMihai}).json()).toJson());

        scrieFisier(cale(), mare);
        QCOMPARE(Mesaje::citeste(folder()).conversatii.values(), (QList{fbIoana, igMihai}));

        // Only facebook failed, so Ioana's conversation is kept. Instagram counts as read with no
        // conversations, and Mihai's disappears.
        Mesaje::salveaza(instantaneuMesaje({}, {{"facebook", "Rețeaua nu a răspuns."}}), folder());
        QCOMPARE(Mesaje::citeste(folder()).conversatii.values(), QList{fbIoana});

        // The save above replaced the large file with a small one, so it is written again before
        // the append is tried.
        scrieFisier(cale(), mare);
        const MesajPrivat trimis = mesaj("f2", "Da, avem! 🍰", 60, true);
        Mesaje::adaugaMesajTrimis(trimis, fbIoana.cheie(), folder());
        QCOMPARE(Mesaje::citeste(folder()).conversatii.value(fbIoana.cheie()).mesaje.last(), trimis);
    }

    // A cache that cannot be read is not replaced by a merge that would have kept part of it; a
    // gathering that needs none of it replaces it.
    void cacheNecititRamanePanaNuMaiTrebuie()
    {
        // The link opens but never reaches an end, so the cache exists and still cannot be read
        // whole. The path makes this test depend on a Unix system.
        QVERIFY(QFile::link("/dev/zero", cale()));
        QVERIFY(Mesaje::citeste(folder()).conversatii.isEmpty());
        // Facebook failed, so the merge would need the stored conversations, which cannot be read.
        // The link must still be in place, as a replaced cache would be an ordinary file.
        Mesaje::salveaza(instantaneuMesaje({}, {{"facebook", "Rețeaua nu a răspuns."}}), folder());
        QCOMPARE(QFileInfo(cale()).symLinkTarget(), QStringLiteral("/dev/zero"));

        // No network failed, so nothing stored is needed and the unreadable cache gives way to a
        // new file.
        Mesaje::salveaza(instantaneuMesaje({igMihai}), folder());
        QCOMPARE(Mesaje::citeste(folder()).conversatii.values(), QList{igMihai});
    }

    void raspunsuriInTimpulAdunarii()
    {
        // Replies sent from the view while the daily pass merges its gathering (Instagram failed,
        // so the stored conversation is kept): every reply is still in the file afterwards.
        Mesaje::salveaza(instantaneuMesaje({igMihai}), folder());
        // The Instagram error matters here: without it each merge would rightly drop Mihai's
        // conversation, and the replies along with it.
        const InstantaneuMesaje cuEroare = instantaneuMesaje({fbIoana}, {{"instagram", "Instagram nu a răspuns."}});
        constexpr int fire = 8;
        ruleazaDeodata(fire, [&](int i) {
            // Odd numbers merge, even ones append a reply. Both read the file, change it and write
            // it back, so if two overlapped the later write would erase the reply of the earlier
            // one.
            if (i % 2)
                Mesaje::salveaza(cuEroare, folder());
            else
                Mesaje::adaugaMesajTrimis({QString("r%1").arg(i), "Vă așteptăm 👍🏽", acum, true}, igMihai.cheie(), folder());
        });
        const QList<MesajPrivat> mesaje = Mesaje::citeste(folder()).conversatii.value(igMihai.cheie()).mesaje;
        // Three messages at the start and four replies from eight calls make seven. The count is
        // compared, not the order, which depends on timing.
        QCOMPARE(mesaje.size(), igMihai.mesaje.size() + fire / 2);
    }

    void rezolvate()
    {
        const QString caleRezolvate = folder() + "/.mesaje-rezolvate.json";
        Mesaje::salveazaRezolvate({}, folder());
        // An empty map is still written, as an empty object, and does not remove the file.
        QCOMPARE(continut(caleRezolvate), QByteArray("{}"));
        // The second key belongs to no conversation in this test: marks are stored without
        // checking that their conversation exists.
        const QMap<QString, QDateTime> harta{{fbIoana.cheie(), acum}, {"instagram|dispărută 🇷🇴", acum.addDays(-40)}};
        Mesaje::salveazaRezolvate(harta, folder());
        QVERIFY(!continut(caleRezolvate).contains('\n'));
        QCOMPARE(Mesaje::citesteRezolvate(folder()), harta);

        // Anything else counts as nothing handled.
        for (const QByteArray &rau : {QByteArray("[\"facebook|t_1\"]"), QByteArray("{\"facebook|t_1\":\"2026-12-16T12:00:00.5Z\"}"),
                                      QByteArray("{\"facebook|t_1\":1}"), QByteArray("{")}) {
            scrieFisier(caleRezolvate, rau);
            QVERIFY2(Mesaje::citesteRezolvate(folder()).isEmpty(), rau.constData());
        }
    }

    // A handled mark this version cannot read is skipped and written back as it was, until the
    // conversation is marked anew.
    void rezolvateNedecodateRaman()
    {
        const QString caleRezolvate = folder() + "/.mesaje-rezolvate.json";
        // Three marks, of which only the first can be read: the second has a fraction of a second
        // and the third falls in the year 10000 once converted to UTC.
        scrieFisier(caleRezolvate, QString(R"({"facebook|t_1":"2026-12-16T12:00:00Z","instagram|ig_1":"2026-12-16T12:00:00.5Z",)"
                                           R"("instagram|ig_2":"9999-12-31T23:30:00-01:00"})").toUtf8());
        QCOMPARE(Mesaje::citesteRezolvate(folder()), (QMap<QString, QDateTime>{{"facebook|t_1", acum}}));

        // The new map has its own mark for ig_1, which replaces the unreadable one. It says
        // nothing of ig_2, so that text is written back unchanged.
        Mesaje::salveazaRezolvate({{"facebook|t_1", acum}, {"instagram|ig_1", acum.addSecs(60)}, {"telegram|🇷🇴", acum}}, folder());
        QCOMPARE(continut(caleRezolvate),
                 QString(R"({"facebook|t_1":"2026-12-16T12:00:00Z","instagram|ig_1":"2026-12-16T12:01:00Z",)"
                         R"("instagram|ig_2":"9999-12-31T23:30:00-01:00","telegram|🇷🇴":"2026-12-16T12:00:00Z"})").toUtf8());
        // Four marks are in the file but ig_2 is still unreadable, so three come back.
        QCOMPARE(Mesaje::citesteRezolvate(folder()).size(), 3);
    }

    void sortare()
    {
        // Equal moments keep the order the network listed them in.
        QList<MesajPrivat> lista{mesaj("c", "trei", 10, false), mesaj("a", "unu", 60, false), mesaj("b1", "doi", 30, true),
                                 mesaj("b2", "doi bis", 30, false)};
        // Oldest first. b1 and b2 share a moment, so the sort must be stable to keep b1 ahead.
        Mesaje::sorteaza(lista);
        QStringList ordine;
        for (const MesajPrivat &m : lista)
            ordine << m.id;
        QCOMPARE(ordine, (QStringList{"a", "b1", "b2", "c"}));
        QCOMPARE(Mesaje::ultimulPrimit(lista), acum.addSecs(-10));
        // Once "c" is ours, the newest message from the other party is b2, 30 seconds back; b1 has
        // the same moment but is ours.
        lista.last().alNostru = true;
        QCOMPARE(Mesaje::ultimulPrimit(lista), acum.addSecs(-30));
        QCOMPARE(Mesaje::ultimulPrimit({mesaj("x", "", 5, true)}), std::nullopt);
    }

    void anunt_data()
    {
        QTest::addColumn<InstantaneuMesaje>("vechi");
        QTest::addColumn<InstantaneuMesaje>("proaspat");
        QTest::addColumn<QStringList>("rezolvate"); // key=seconds back
        QTest::addColumn<QString>("titlu");         // empty: no notice
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("id");

        const InstantaneuMesaje gol = instantaneuMesaje({});
        QTest::newRow("un mesaj nou pe Messenger")
            << gol << instantaneuMesaje({fbIoana}) << QStringList{} << "Mesaj nou de la Ioana Mărgărit"
            << "Pe Messenger: „Aveți tort cu fistic? 🇷🇴”" << "mesaj-f1";
        QTest::newRow("unul pe Instagram, după un răspuns al nostru")
            << instantaneuMesaje({conversatie("instagram", "ig_1", "@mihai.pop", igMihai.mesaje.mid(0, 2))})
            << instantaneuMesaje({igMihai}) << QStringList{} << "Mesaj nou de la @mihai.pop"
            << "Pe Instagram: „Rezerv două 👩‍👩‍👧”" << "mesaj-i3";
        QTest::newRow("deja văzut în trecerea trecută") << instantaneuMesaje({fbIoana}) << instantaneuMesaje({fbIoana}) << QStringList{}
                                                       << QString() << QString() << QString();
        // The message is 600 seconds old and so is the mark: an equal moment counts as handled. In
        // the next row the mark is one second earlier and the notice appears.
        QTest::newRow("rezolvată după ultimul mesaj") << gol << instantaneuMesaje({fbIoana}) << QStringList{"facebook|t_1=600"}
                                                     << QString() << QString() << QString();
        QTest::newRow("rezolvată înaintea ultimului mesaj")
            << gol << instantaneuMesaje({fbIoana}) << QStringList{"facebook|t_1=601"} << "Mesaj nou de la Ioana Mărgărit"
            << "Pe Messenger: „Aveți tort cu fistic? 🇷🇴”" << "mesaj-f1";
        // A message exactly one day old is no longer announced, while one of 86,399 seconds is.
        QTest::newRow("exact o zi")
            << gol << instantaneuMesaje({conversatie("facebook", "t_2", "Dan", {mesaj("z", "Ieri", 86400, false)})})
            << QStringList{} << QString() << QString() << QString();
        QTest::newRow("ceva sub o zi")
            << gol << instantaneuMesaje({conversatie("facebook", "t_2", "Dan", {mesaj("z", "Ieri", 86399, false)})})
            << QStringList{} << "Mesaj nou de la Dan" << "Pe Messenger: „Ieri”" << "mesaj-z";
        QTest::newRow("ultimul mesaj e al nostru")
            << gol
            << instantaneuMesaje({conversatie("facebook", "t_3", "Dan", {mesaj("a", "Bună", 500, false), mesaj("b", "Salut", 400, true)})})
            << QStringList{} << QString() << QString() << QString();
        // A message without text is announced with the word for an attachment in its place.
        QTest::newRow("atașament")
            << gol << instantaneuMesaje({conversatie("instagram", "ig_5", "Cineva", {mesaj("poza", "", 60, false)})})
            << QStringList{} << "Mesaj nou de la Cineva" << "Pe Instagram: „atașament”" << "mesaj-poza";

        // 125 characters whose 120th is a flag: the cut keeps it whole.
        const QString lung = QString("ă").repeated(99) + "👍🏽" + QString("x").repeated(19) + "🇷🇴" + "12345";
        // 99 letters, one emoji with a skin tone and 19 letters make 119, so the flag is the 120th
        // and five digits follow. The check guards the later rows, which depend on these
        // positions.
        QVERIFY(Grafeme::numar(lung) == 125);
        const ConversatiePrivata lunga = conversatie("facebook", "t_9", "Maria 🌸", {mesaj("lung", lung, 30, false)});
        QTest::newRow("120 de caractere") << gol << instantaneuMesaje({lunga}) << QStringList{} << "Mesaj nou de la Maria 🌸"
                                          << "Pe Messenger: „" + Grafeme::primele(lung, 120) + "”" << "mesaj-lung";
        // With more than one conversation the title gives a number and the body quotes the newest
        // message, here the one from 30 seconds ago. The cut is at 100 characters, just after the
        // emoji. Mihai's two received messages add one to the number, not two.
        QTest::newRow("trei conversații, 100 de caractere")
            << gol << instantaneuMesaje({fbIoana, igMihai, lunga}) << QStringList{} << "3 mesaje noi"
            << "Ultimul, de la Maria 🌸: „" + QString("ă").repeated(99) + "👍🏽”" << "mesaj-lung";
        // Ioana's message is already in the old snapshot, so two remain to be counted.
        QTest::newRow("trei citite, una deja anunțată")
            << instantaneuMesaje({fbIoana}) << instantaneuMesaje({fbIoana, igMihai, lunga}) << QStringList{} << "2 mesaje noi"
            << "Ultimul, de la Maria 🌸: „" + QString("ă").repeated(99) + "👍🏽”" << "mesaj-lung";
    }

    void anunt()
    {
        QFETCH(InstantaneuMesaje, vechi);
        QFETCH(InstantaneuMesaje, proaspat);
        QFETCH(QStringList, rezolvate);
        QFETCH(QString, titlu);
        QFETCH(QString, corp);
        QFETCH(QString, id);
        QMap<QString, QDateTime> harta;
        // Each entry is a key and an age: "facebook|t_1=600" puts the mark at 11:50:00.
        for (const QString &r : rezolvate)
            harta.insert(r.section('=', 0, 0), acum.addSecs(-r.section('=', 1).toLongLong()));
        // A random id, so the later comparison can hold only if the notice carries the business it
        // was given.
        const QUuid firma = QUuid::createUuid();

        const std::optional<Mesaje::Anunt> a = Mesaje::anuntNou(vechi, proaspat, harta, firma, acum);
        // An empty expected title means no notice. The return is needed because the optional has
        // nothing to read the fields from.
        if (titlu.isEmpty()) {
            QVERIFY(!a);
            return;
        }
        QVERIFY(a);
        QCOMPARE(a->titlu, titlu);
        QCOMPARE(a->corp, corp);
        QCOMPARE(a->id, id);
        QCOMPARE(a->firma, firma);
        QCOMPARE(a->deschide, QStringLiteral("mesaje"));
        // The notice carries the moment passed in, not that of the message: for Ioana's message
        // from 11:50 it is still 12:00.
        QCOMPARE(a->data, acum);
    }
};

CORVALINA_TEST_MAIN(TestMesaje)
#include "tst_mesaje.moc"
