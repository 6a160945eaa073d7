/*
 * Exercises reading, scanning, editing and creating campaign folders, each of which holds a
 * campanie.json and possibly a stare.json beside it. Before a test body runs, a fresh temporary
 * tree with a main folder and one recorded business is set up, and the settings are pointed at it.
 * Tests then write files as raw text, call Campanii, DecodorCampanie or creeazaCampanie, and
 * compare the returned values or the bytes left on disk. Settings are shared by the whole process,
 * so the setup must reset them before anything asks for the roots. Functions ending in _data
 * supply the rows for the test of the same name.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "simultandetest.h"
#include "model/campanii.h"
#include "model/decodorcampanie.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/locfirma.h"
#include "platform/eroare.h"
#include "platform/setari.h"

#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// Text that doesn't parse, or whose root isn't an object, comes back as an empty object. A check
// on a missing key then compares against an undefined value rather than failing here.
QJsonObject json(const QString &cale)
{
    return QJsonDocument::fromJson(continut(cale)).object();
}

using FisiereDeTest::mesajEroare;

// A campaign file with one post, built as text so a test can bend any part of it.
QByteArray campanieCu(const QString &postari, const QString &radacinaInPlus = {})
{
    // radacinaInPlus is one or more root members without a trailing comma, which is added here
    // only when there is something to separate. The two-argument arg() fills both markers in one
    // pass, so a percent sequence inside the posts isn't substituted again. An empty postari gives
    // a valid file with "postari": [].
    return QString::fromUtf8(R"({"nume": "Vara", "inceput": "2025-06-01", "sfarsit": "2025-06-30", %1 "postari": [%2]})")
        .arg(radacinaInPlus.isEmpty() ? QString() : radacinaInPlus + u',', postari)
        .toUtf8();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of a
// data-driven one, so no test sees folders left by another. Failed checks return from the running
// function, which is why teardown belongs in cleanup() and not at the end of a test.
class TestCampanii : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // The value given to the folderPrincipal setting. Its own "Campanii" subfolder is a scan root
    // too, separate from the business's.
    QString m_principal;
    QString m_firma; // the "Campanii" folder of one recorded business

    // nume is the name of the folder, not the "nume" inside the JSON. Without radacina the
    // campaign lands under the business; passing another root puts it under the main folder or in
    // a place the scan doesn't look at. The text is written untouched, so it may be invalid on
    // purpose.
    QString campanie(const QString &nume, const QByteArray &text, const QString &radacina = {})
    {
        const QString folder = (radacina.isEmpty() ? m_firma : radacina) + u'/' + nume;
        scrieFisier(folder + QStringLiteral("/campanie.json"), text);
        return folder;
    }

private slots:
    // The order matters: the main folder has to exist and be recorded in the settings before the
    // business folder is prepared, because m_firma is expected to appear underneath it.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_principal = m_dir->path() + QStringLiteral("/Principal");
        QDir().mkpath(m_principal + QStringLiteral("/Campanii"));
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
        // A value left by the test before would name folders inside a temporary directory that has
        // already been removed.
        Setari::instanta().sterge(QStringLiteral("foldereFirme"));
        Firma firma(QStringLiteral("Cafeneaua Ană"), {});
        Foldere::pregatesteFolderFirma(firma);
        m_firma = m_principal + QStringLiteral("/Cafeneaua Ană/Campanii");
    }
    void cleanup()
    {
        // Destroying the QTemporaryDir removes the whole tree from disk. The settings still name
        // it afterwards, until the next init() replaces them.
        delete m_dir;
    }

    // --- reader ---------------------------------------------------------------------------

    void fisierGresitDaLiniaLuiIarCeleBuneSeCitesc_data()
    {
        // The eroare column holds the message without the folder prefix, which the test adds.
        // Structural and type faults share one fixed message, while bad dates have their own, one
        // for the campaign's period and one that names the post.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("eroare");
        const QString format = QStringLiteral("campanie.json nu respectă formatul.");
        const QString date = QStringLiteral("datele de început și sfârșit se scriu AAAA-LL-ZZ.");
        const QByteArray bunaPostare = R"({"id": "z01", "data": "2025-06-02"})";
        QTest::newRow("virgula la final") << QByteArray(R"({"nume": "A", "inceput": "2025-06-01", "sfarsit": "2025-06-02", "postari": [],})") << format;
        QTest::newRow("radacina lista") << QByteArray("[]") << format;
        QTest::newRow("fara nume") << QByteArray(R"({"inceput": "2025-06-01", "sfarsit": "2025-06-02", "postari": []})") << format;
        QTest::newRow("nume null") << QByteArray(R"({"nume": null, "inceput": "2025-06-01", "sfarsit": "2025-06-02", "postari": []})") << format;
        QTest::newRow("fara postari") << QByteArray(R"({"nume": "A", "inceput": "2025-06-01", "sfarsit": "2025-06-02"})") << format;
        QTest::newRow("firma numar") << campanieCu({}, R"("firma": 3)") << format;
        QTest::newRow("postare fara id") << campanieCu(R"({"data": "2025-06-02"})") << format;
        QTest::newRow("id numar") << campanieCu(R"({"id": 1, "data": "2025-06-02"})") << format;
        QTest::newRow("retele cu numar") << campanieCu(R"({"id": "a", "data": "2025-06-02", "retele": ["facebook", 2]})") << format;
        QTest::newRow("incadrari obiect in loc de lista") << campanieCu(R"({"id": "a", "data": "2025-06-02", "incadrari": {"facebook": {"x": 1}}})") << format;
        // A network that isn't known is normally skipped, yet its contents are still checked for
        // type, so the numeric title refuses the whole file.
        QTest::newRow("varianta cu titlu numar, retea necunoscuta") << campanieCu(R"({"id": "a", "data": "2025-06-02", "pe_retea": {"myspace": {"titlu": 1}}})") << format;
        QTest::newRow("film_feed cu lista") << campanieCu(R"({"id": "a", "data": "2025-06-02", "film_feed": {"9:16": ["a"]}})") << format;
        // A type fault anywhere wins over a bad day earlier in the file.
        QTest::newRow("tip gresit dupa data gresita") << campanieCu(R"({"id": "a", "data": "31.09.2025"}, {"id": "b", "data": "2025-06-02", "ora": 9})") << format;
        QTest::newRow("inceput cu puncte") << QByteArray(R"({"nume": "A", "inceput": "01.09.2025", "sfarsit": "2025-09-02", "postari": []})") << date;
        // The date has the right shape but September has 30 days, so matching the pattern alone
        // isn't enough. The next row is the reverse: a real day whose month is missing its leading
        // zero.
        QTest::newRow("sfarsit zi inexistenta") << QByteArray(R"({"nume": "A", "inceput": "2025-09-01", "sfarsit": "2025-09-31", "postari": []})") << date;
        QTest::newRow("luna dintr-o cifra") << QByteArray(R"({"nume": "A", "inceput": "2025-9-01", "sfarsit": "2025-09-30", "postari": []})") << date;
        // z02 and z03 both have a bad date and the message names z02, the first one in the file.
        QTest::newRow("data postarii") << campanieCu(QString::fromUtf8(bunaPostare) + QString::fromUtf8(R"(, {"id": "z02", "data": "31.09.2025"}, {"id": "z03", "data": "x"})"))
                                       << QStringLiteral("postarea „z02” are data greșită (AAAA-LL-ZZ).");
    }
    void fisierGresitDaLiniaLuiIarCeleBuneSeCitesc()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, eroare);
        // The broken folder sorts between the two good ones, so a scan that stopped at the first
        // fault would lose 03-buna.
        campanie(QStringLiteral("02-gresita"), text);
        campanie(QStringLiteral("01-buna"), campanieCu(R"({"id": "z01", "data": "2025-06-02"})"));
        campanie(QStringLiteral("03-buna"), campanieCu({}));
        const auto [campanii, erori] = Campanii::citesteToate();
        // One bad file costs exactly one line, made of its folder name in Romanian quotes, a colon
        // and the message.
        QCOMPARE(erori, QStringList{QStringLiteral("„02-gresita”: ") + eroare});
        QCOMPARE(campanii.size(), 2);
        // Both good campaigns start on 2025-06-01, so the folder name decides their order.
        QCOMPARE(QFileInfo(campanii.at(0).folder).fileName(), QStringLiteral("01-buna"));
        QCOMPARE(QFileInfo(campanii.at(1).folder).fileName(), QStringLiteral("03-buna"));
    }

    void scanareaOrdineRadaciniSiFoldereAscunse()
    {
        const QByteArray iunie = campanieCu({});
        // The names 9-vara and 10-toamna share a start date and tell text order from number order,
        // while A-iarna begins a month earlier and must come first despite its name.
        campanie(QStringLiteral("9-vara"), iunie);
        campanie(QStringLiteral("10-toamna"), iunie);
        campanie(QStringLiteral("A-iarna"), campanieCu({}).replace("2025-06-01", "2025-05-01"));
        // Neither the hidden folder, nor the folder without campanie.json, nor the loose file
        // written next may give a campaign or an error line. The single error expected below
        // belongs to the name found twice.
        campanie(QStringLiteral(".ascunsa"), iunie);
        scrieFisier(m_firma + QStringLiteral("/doar-poze/a.jpg"), "jpg");
        scrieFisier(m_firma + QStringLiteral("/fisier.txt"), "text");
        // The same name under the main folder's root and under the business's: the business's
        // (later root) is read, and the other is named in an error line rather than lost.
        const QString principala = campanie(QStringLiteral("9-vara"), campanieCu({}).replace("Vara", "Alta"),
                                            m_principal + QStringLiteral("/Campanii"));

        const auto [campanii, erori] = Campanii::citesteToate();
        QStringList nume;
        for (const Campanie &c : campanii)
            nume << QFileInfo(c.folder).fileName();
        // A-iarna leads with its start of 2025-05-01. The other two start on 2025-06-01 and are
        // compared as text, where "1" sorts before "9", so 10-toamna precedes 9-vara.
        QCOMPARE(nume, QStringList({"A-iarna", "10-toamna", "9-vara"}));
        // The two 9-vara folders differ in the name stored inside, "Vara" against "Alta", so this
        // shows which of them was read.
        QCOMPARE(campanii.last().nume, QStringLiteral("Vara"));
        QCOMPARE(erori.size(), 1);
        QVERIFY(erori.first().startsWith(QStringLiteral("„9-vara”: ")));
        QVERIFY(erori.first().contains(principala));
        QVERIFY(erori.first().contains(m_firma + QStringLiteral("/9-vara")));
    }

    void erorileInOrdineaPunctelorDeCod()
    {
        // U+FF01 sorts before U+1F600, though its UTF-16 unit is the larger one.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString lat = QString(QChar(0xFF01));
        // A lone brace isn't valid JSON, so each folder produces one error line. They are created
        // in the reverse of the expected order, so creation order can't pass by accident.
        campanie(emoji, "{");
        campanie(lat, "{");
        campanie(QStringLiteral("z"), "{");
        const auto erori = Campanii::citesteToate().second;
        // By code point the order is z (0x7A), 0xFF01, 0x1F600. Plain QString comparison goes by
        // UTF-16 units and sees the emoji as 0xD83D first, which is below 0xFF01, so it would swap
        // the last two.
        QCOMPARE(erori.size(), 3);
        QVERIFY(erori.at(0).startsWith(QStringLiteral("„z”")));
        QVERIFY(erori.at(1).startsWith(QStringLiteral("„") + lat));
        QVERIFY(erori.at(2).startsWith(QStringLiteral("„") + emoji));
    }

    // A scan that finds every folder as it was hands out its last result; each kind of change,
    // alone, must still be seen by the very next scan. Changes are made by moving folders written
    // before the wait, whose files keep times old enough to be remembered, so every step starts
    // from a remembered result; the writes in place come last.
    void fiecareSchimbareSeVedeLaScanareaUrmatoare()
    {
        // Prepared folders wait in gata and replaced ones go to gunoi. Both are outside the scan
        // roots but inside the same temporary directory, so moving a folder is a rename that
        // leaves the times of the files in it unchanged.
        const QString gata = m_dir->path() + QStringLiteral("/gata");
        const QString gunoi = m_dir->path() + QStringLiteral("/gunoi");
        QDir().mkpath(gunoi);
        // Builds a campaign with a chosen name and start date. The date replacement touches the
        // start alone, since the posts fall on 2025-06-02 and 2025-06-03. Two posts are there so
        // that the posted count in the summary can be 0, 1 or 2.
        const auto cuNume = [](const char *nume, const char *inceput) {
            return campanieCu(R"({"id": "z01", "data": "2025-06-02"}, {"id": "z02", "data": "2025-06-03"})")
                .replace("\"Vara\"", QByteArray("\"") + nume + '"')
                .replace("2025-06-01", inceput);
        };
        const QByteArray postataZ01 = R"({"postate": ["z01"]})";
        const QString vara = campanie(QStringLiteral("a-vara"), cuNume("Vară 🏖️", "2025-06-01"));
        scrieFisier(vara + QStringLiteral("/stare.json"), postataZ01);
        campanie(QStringLiteral("b-toamna"), cuNume("Toamnă 🍂", "2025-06-02"));
        // Starts out broken so that a later step can repair it, which checks that an error line is
        // dropped as well as remembered.
        campanie(QStringLiteral("c-iarna"), "{");
        campanie(QStringLiteral("a-vara-noua"), cuNume("Vară nouă ☀️", "2025-06-01"), gata);
        scrieFisier(gata + QStringLiteral("/a-vara-noua/stare.json"), postataZ01);
        campanie(QStringLiteral("a-vara-fara-stare"), cuNume("Vară nouă ☀️", "2025-06-01"), gata);
        campanie(QStringLiteral("a-vara-cu-stare"), cuNume("Vară nouă ☀️", "2025-06-01"), gata);
        scrieFisier(gata + QStringLiteral("/a-vara-cu-stare/stare.json"), R"({"postate": ["z01", "z02"]})");
        campanie(QStringLiteral("c-iarna-buna"), cuNume("Iarnă ❄️", "2025-06-03"), gata);
        campanie(QStringLiteral("d-primavara"), cuNume("Primăvară 🌷", "2025-06-04"), gata);
        scrieFisier(gata + QStringLiteral("/d-fara-campanie/note.txt"), "de făcut");
        // Bears the same folder name as the business's a-vara and is later moved under the main
        // folder's root, where it must turn into an error line without displacing the business's
        // campaign.
        campanie(QStringLiteral("a-vara"), cuNume("Umbrită", "2025-06-01"), gata + QStringLiteral("/principala"));
        // Any folder that a step moves into place has to be written above this wait. One written
        // after it would have a recent time, and the step that follows would no longer start from
        // a remembered result.
        QThread::msleep(2100);

        // Folder=name/posted, in the order of the scan, then the folders with an error line.
        const auto rezumat = [](const std::pair<QList<Campanie>, QStringList> &scanare) {
            // Turns a scan into one comparable line. A campaign in a-vara named X with one posted
            // id becomes "a-vara=X/1". An error line such as „c-iarna”: message is cut at the
            // closing quote and loses its first character, leaving c-iarna after the bar.
            QStringList parti;
            for (const Campanie &c : scanare.first)
                parti << QStringLiteral("%1=%2/%3").arg(QFileInfo(c.folder).fileName(), c.nume).arg(c.postate.size());
            parti << QStringLiteral("|");
            for (const QString &e : scanare.second)
                parti << e.section(u'”', 0, 0).mid(1);
            return parti.join(u' ');
        };
        // Numbers the folders moved to gunoi. a-vara is replaced three times, so keeping its own
        // name there would make the second rename collide with the first.
        int aruncate = 0;
        // Moves a folder of `gata` in place of one of the business, which goes out of the roots.
        const auto inLoc = [&](const QString &pregatit, const QString &nume) {
            // Anything already at the target is moved away first, since a directory rename doesn't
            // replace a folder with contents. A failed QVERIFY here leaves the lambda and not the
            // test, though the failure is still recorded.
            const QString tinta = m_firma + u'/' + nume;
            QVERIFY(!QFileInfo::exists(tinta) || QDir().rename(tinta, gunoi + u'/' + QString::number(++aruncate)));
            QVERIFY(QDir().rename(gata + u'/' + pregatit, tinta));
        };
        // Edits c-iarna's campaign inside the same file instead of swapping its folder. With
        // pastreazaOra the old modification time is put back, so neither the path nor the time
        // gives the change away.
        const auto scrieInLoc = [&](const QByteArray &din, const QByteArray &in, bool pastreazaOra) {
            QFile fisier(m_firma + QStringLiteral("/c-iarna/campanie.json"));
            // Has to be read before the file is written, otherwise the time restored further down
            // would already be the new one.
            const QDateTime modificat = QFileInfo(fisier).lastModified();
            QVERIFY(fisier.open(QIODevice::ReadWrite));
            QByteArray text = fisier.readAll();
            text.replace(din, in);
            // Empties the file and also brings the position back to 0 from the end, where
            // readAll() left it, so the write that follows starts at the beginning.
            QVERIFY(fisier.resize(0));
            fisier.write(text);
            fisier.close();
            // The time is set on a second opening, after close() has flushed the buffered text.
            // Setting it earlier would let that flush stamp the file with the current time again.
            // setFileTime() needs the file to be open.
            if (pastreazaOra) {
                QVERIFY(fisier.open(QIODevice::ReadWrite));
                QVERIFY(fisier.setFileTime(modificat, QFileDevice::FileModificationTime));
            }
        };

        // One step: a label shown on failure, the change to make, and the summary expected from
        // the next scan.
        struct Pas
        {
            const char *schimbare;
            std::function<void()> schimba;
            QString dupa;
        };
        // Steps build on one another, so each expected line describes the state after all the
        // changes so far, and moving or removing one alters those below it. The start dates run
        // from 06-01 to 06-04, which keeps the campaigns in place when a folder is renamed. In the
        // edit of equal size, "ă" takes two bytes and "a" one, and the added space makes up the
        // difference. Labels of in-place edits must keep the prefix "scris pe loc", which the loop
        // tests for.
        const QList<Pas> pasi{
            {"nimic", [] {}, QStringLiteral("a-vara=Vară 🏖️/1 b-toamna=Toamnă 🍂/0 | c-iarna")},
            {"campanie.json înlocuit", [&] { inLoc(QStringLiteral("a-vara-noua"), QStringLiteral("a-vara")); },
             QStringLiteral("a-vara=Vară nouă ☀️/1 b-toamna=Toamnă 🍂/0 | c-iarna")},
            {"stare.json dispărut", [&] { inLoc(QStringLiteral("a-vara-fara-stare"), QStringLiteral("a-vara")); },
             QStringLiteral("a-vara=Vară nouă ☀️/0 b-toamna=Toamnă 🍂/0 | c-iarna")},
            {"stare.json apărut", [&] { inLoc(QStringLiteral("a-vara-cu-stare"), QStringLiteral("a-vara")); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 b-toamna=Toamnă 🍂/0 | c-iarna")},
            {"fișier stricat reparat", [&] { inLoc(QStringLiteral("c-iarna-buna"), QStringLiteral("c-iarna")); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 b-toamna=Toamnă 🍂/0 c-iarna=Iarnă ❄️/0 |")},
            {"folder redenumit",
             [&] { QVERIFY(QDir().rename(m_firma + QStringLiteral("/b-toamna"), m_firma + QStringLiteral("/e-toamna"))); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 e-toamna=Toamnă 🍂/0 c-iarna=Iarnă ❄️/0 |")},
            {"folder nou", [&] { inLoc(QStringLiteral("d-primavara"), QStringLiteral("d-primavara")); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 e-toamna=Toamnă 🍂/0 c-iarna=Iarnă ❄️/0 d-primavara=Primăvară 🌷/0 |")},
            {"folder șters", [&] { QVERIFY(QDir(m_firma + QStringLiteral("/e-toamna")).removeRecursively()); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 c-iarna=Iarnă ❄️/0 d-primavara=Primăvară 🌷/0 |")},
            {"campanie.json dispărut", [&] { inLoc(QStringLiteral("d-fara-campanie"), QStringLiteral("d-primavara")); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 c-iarna=Iarnă ❄️/0 |")},
            {"același nume sub o rădăcină dinainte",
             [&] { QVERIFY(QDir().rename(gata + QStringLiteral("/principala/a-vara"), m_principal + QStringLiteral("/Campanii/a-vara"))); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 c-iarna=Iarnă ❄️/0 | a-vara")},
            {"scris pe loc, aceeași mărime, ora pusă înapoi", [&] { scrieInLoc("Iarnă ❄️", "Iarna ❄️ ", true); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 c-iarna=Iarna ❄️ /0 | a-vara")},
            {"scris pe loc, altă mărime", [&] { scrieInLoc("Iarna ❄️ ", "Iarna ❄️ 🎄", false); },
             QStringLiteral("a-vara=Vară nouă ☀️/2 c-iarna=Iarna ❄️ 🎄/0 | a-vara")},
        };
        // False after an in-place write, because a file just written may be too recent for its
        // result to be remembered. The check for an identical result is then left out for the
        // following step.
        bool asezat = true;
        for (const Pas &pas : pasi) {
            // Primes the remembered result before the change, and stays alive during the
            // comparison so that its buffer can't be freed and its address reused.
            const auto inainte = Campanii::citesteToate();
            if (asezat) {
                // Nothing changed since: the same result, not read again.
                const auto iarInainte = Campanii::citesteToate();
                // QList copies share their data until one is modified, so equal pointers mean the
                // second scan handed out the stored list. A fresh read would have allocated
                // another buffer, even with equal contents.
                QVERIFY2(iarInainte.first.constData() == inainte.first.constData(), pas.schimbare);
            }
            pas.schimba();
            asezat = !QByteArray(pas.schimbare).startsWith("scris pe loc");
            QCOMPARE(rezumat(Campanii::citesteToate()), pas.dupa);
        }
    }

    void faraRadaciniNimic()
    {
        // Undoes what init() recorded, which leaves no root to scan. That is a normal state with
        // an empty result and no error line.
        Setari::instanta().sterge(QStringLiteral("folderPrincipal"));
        Setari::instanta().sterge(QStringLiteral("foldereFirme"));
        QVERIFY(Campanii::radacini().isEmpty());
        const auto [campanii, erori] = Campanii::citesteToate();
        QVERIFY(campanii.isEmpty());
        QVERIFY(erori.isEmpty());
    }

    void postareaCititaCuRegulileEi()
    {
        // Post b gathers the odd values, while a, c and d mostly serve the ordering. The helper's
        // own sfarsit is removed at the end, so the only one left is the early date among the
        // extra root members. "format" and "versiune" have unsuitable types there and still don't
        // stop the reading.
        const QString folder = campanie(QStringLiteral("c"), campanieCu(QString::fromUtf8(R"(
            {"id": "b", "data": "2025-06-03", "ora": "9:30", "retele": ["facebook", "Facebook", "tiktok", "facebook"],
             "pe_retea": {"Instagram": {"text": "nu"}, "x": {"text": "da", "titlu": null}},
             "incadrari": {"facebook": [{"x": 1.4, "y": -0.2}, {"x": 0.5, "y": 0.5, "marire": 7, "proportie": "4:5"},
                                        {"x": 0.5, "y": 0.5, "marire": 0.5}, {"x": 0.5}, null, 5, {"x": "0.5", "y": 0.5}],
                           "myspace": [{"x": 0.1, "y": 0.1}]},
             "fotografii": ["a.jpg", "z01/01-b.jpg", "../alta/c.jpg", "/etc/passwd", "x/../../d.jpg"],
             "story": "", "story_coperta": "story/b coperta aleasa.jpg", "film": [],
             "profil_google": "Cafenea",
             "film_feed": {"1.91:1": "f1.mp4", "16:9": "f2.mp4", "5:4": "f3.mp4", "9:16": ""},
             "fotografii_format": {"9:16": ["", ""], "4:5": ["", "p.jpg"]},
             "cheie_necunoscuta": {"orice": 1}},
            {"id": "a", "data": "2025-06-03", "ora": "10:00", "profil_google": 3},
            {"id": "c", "data": "2025-06-03"},
            {"id": "d", "data": "2025-06-02", "ora": "23:00", "profil_google": []})"),
            R"("format": 7, "versiune": "x", "sfarsit": "2025-05-20", "profil_google": ["Unu", "Doi"])")
            .replace(R"("sfarsit": "2025-06-30", )", ""));
        scrieFisier(folder + QStringLiteral("/stare.json"), R"({"postate": ["a", "nu-exista"]})");

        // Reads a single folder directly, without the scan. Here a fault in campanie.json would be
        // thrown instead of being collected in a list.
        const Campanie c = Campanii::citeste(folder);
        // The file says the end is 2025-05-20, before the start on 2025-06-01, and it is read as
        // equal to the start instead of being refused.
        QCOMPARE(c.sfarsit, c.inceput);
        QCOMPARE(c.profilGoogle, std::optional<QStringList>(QStringList{"Unu", "Doi"}));
        // An id marked as posted is kept even when no post carries it, so "nu-exista" survives
        // reading.
        QCOMPARE(c.postate, QSet<QString>({"a", "nu-exista"}));
        // The day is compared before the hour, so d on 2025-06-02 comes first although its hour is
        // 23:00.
        QStringList ordine;
        for (const PostareCampanie &p : c.postari)
            ordine << p.id;
        // Same day: no hour first, then hours as text ("10:00" before "9:30").
        QCOMPARE(ordine, QStringList({"d", "c", "a", "b"}));

        const PostareCampanie &b = c.postari.at(3);
        // Network names must match exactly: "Facebook" is dropped without an error. The repeated
        // "facebook" is kept, as is the written order.
        QCOMPARE(b.retele, QList<Retea>({Retea::facebook, Retea::tiktok, Retea::facebook}));
        QCOMPARE(b.peRetea.keys(), QList<Retea>{Retea::x});
        // The null title reads as not set, which differs from a title that is set but empty.
        QCOMPARE(b.peRetea.value(Retea::x), (VariantaText{std::nullopt, QStringLiteral("da"), std::nullopt}));
        QCOMPARE(b.incadrari.keys(), QList<Retea>{Retea::facebook});
        const auto &fb = b.incadrari.value(Retea::facebook);
        // Entries that can't be used keep their place as empty values, so the index of the ones
        // after them doesn't shift.
        QCOMPARE(fb.size(), 7);
        // Coordinates are limited to 0..1, so 1.4 becomes 1 and -0.2 becomes 0. A missing marire
        // counts as 1.0.
        QCOMPARE(fb.at(0), std::optional<Incadrare>(Incadrare{QPointF(1, 0), 1.0, std::nullopt}));
        // marire is limited to the range 1 to 3: the 7 here is cut to 3.0 and the 0.5 in the next
        // entry is raised to 1.0.
        QCOMPARE(fb.at(1), std::optional<Incadrare>(Incadrare{QPointF(0.5, 0.5), 3.0, QStringLiteral("4:5")}));
        QCOMPARE(fb.at(2)->marire, 1.0);
        // In order, these are an entry without y, a null, a bare number, and one whose x is text.
        // Numbers written as text aren't converted.
        for (int i = 3; i < 7; ++i)
            QVERIFY(!fb.at(i));
        // Relative paths are joined to the campaign folder. The parent path, the absolute path and
        // x/../../d.jpg, which goes one level down and two up, become empty strings that still
        // hold their position in the list.
        QCOMPARE(b.fotografii, QStringList({folder + "/a.jpg", folder + "/z01/01-b.jpg", "", "", ""}));
        QVERIFY(!b.story);
        QCOMPARE(b.storyCoperta, std::optional<QString>(folder + "/story/b coperta aleasa.jpg"));
        // An empty film list is a choice in itself and means no network, so reteleFilm() is empty
        // too. Leaving the key out, as post a does, gives an unset value.
        QCOMPARE(b.film, std::optional<QList<Retea>>(QList<Retea>{}));
        QVERIFY(b.reteleFilm().isEmpty());
        QCOMPARE(b.profilGoogle, std::optional<QStringList>(QStringList{"Cafenea"}));
        // "5:4" isn't a known proportion and "9:16" has an empty path, so both are left out. In
        // the check below, a list holding nothing but empty names disappears, and a mixed one
        // keeps just its real entries.
        QCOMPARE(b.filmFeed.keys(), QList<Proportie>({Proportie::r191x1, Proportie::r16x9}));
        QCOMPARE(b.fotografiiFormat, (QMap<Proportie, QStringList>{{Proportie::r4x5, {folder + "/p.jpg"}}}));

        const PostareCampanie &a = c.postari.at(2);
        // The number 3 is neither a name nor a list of names, so the profile stays unset; for this
        // key a wrong type isn't a fault that refuses the file.
        QVERIFY(!a.profilGoogle);
        QVERIFY(a.titlu.isEmpty() && a.text.isEmpty() && a.hashtaguri.isEmpty());
        QVERIFY(a.retele.isEmpty());
        QVERIFY(!a.film);
    }

    // The scan reads a file in one pass when it can and through QJsonDocument otherwise: both
    // must give the same campaign, and the one-pass way must not quietly give up on what the
    // application itself writes.
    void decodorulIntrOTrecereCaCelGeneral_data()
    {
        // intrOTrecere says whether DecodorCampanie must manage the text by itself. False means it
        // has to return nothing, even where the general reader would accept the same text.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("intrOTrecere");
        // Mixes good and ignorable values under many keys of a post, including unknown networks,
        // an unknown proportion and nested unknown content. The decoder has to step over these and
        // still agree with the general reader.
        const QString completa = QString::fromUtf8(R"(
            {"id": "z01", "data": "2025-06-03", "ora": "09:30", "retele": ["facebook", "instagram", "Facebook"],
             "titlu": "Cafeaua zilei ☕", "text": "Bună dimineața, Brașov! 👍🏽🇷🇴 👩‍👩‍👧", "hashtaguri": "cafea terasa",
             "fotografii": ["z01/01-a.jpg", "../afara.jpg"], "incadrare": "decupat", "ancora": "sus",
             "buton": "LEARN_MORE", "link": "exemplu.ro/ă", "story": "z01/story.mp4", "story_coperta": "",
             "pe_retea": {"linkedin": {"text": "Pentru LinkedIn", "titlu": null}, "myspace": {"text": "nu"}},
             "incadrari": {"facebook": [{"x": 0.4375, "y": 0.5, "marire": 1.25, "proportie": "4:5"}, null,
                                        {"x": 1.4, "y": -0.2}, 5, {"x": "0.5", "y": 0.5}, {"y": 0.5},
                                        {"x": 1, "y": 0, "marire": 7, "proportie": 4, "alta": [true, false]}],
                           "myspace": [1, "doi"]},
             "film": ["tiktok", "youtube"], "profil_google": ["Cafenea", "Terasă"],
             "film_feed": {"1.91:1": "f.mp4", "9:16": "", "5:4": "x.mp4"}, "film_feed_coperta": {"4:5": "c.jpg"},
             "fotografii_format": {"9:16": ["", ""], "4:5": ["", "p.jpg"], "3:2": ["q.jpg"]},
             "necunoscuta": {"a": [1, -0, 2.5e3, {"b": null}], "c": "\u00e9"}})");
        QTest::newRow("toate cheile") << campanieCu(completa, R"("format": "campanie-corvalina", "versiune": 1, "firma": "Ștefan & Fiii", "descriere": "Vară", "pentru": "terasa", "culoare": "5B8DEF", "incadrare": "intreg", "ancora": "sus", "buton": "CALL", "link": "a.ro", "profil_google": "Cafenea")") << true;
        // The empty text is a marker: the test body replaces it with a file produced by
        // creeazaCampanie.
        QTest::newRow("scris de aplicatie") << QByteArray() << true;
        QTest::newRow("evadari") << campanieCu(QString::fromUtf8(
            "{\"id\": \"z\\u0031\", \"data\": \"2025-06-02\", \"titlu\": \"\\\"Ghilimele\\\"\\n\\t\\\\ \\/ \\u0103\\u021B \\ud83c\\uddf7\\ud83c\\uddf4 \\u0000 \\b\\f\\r\", \"text\": \"a\\\\b\"}")) << true;
        QTest::newRow("null inseamna lipsa") << campanieCu(R"({"id": "a", "data": "2025-06-02", "titlu": null, "retele": null, "film": null, "profil_google": null, "pe_retea": null, "incadrari": null, "film_feed": null, "fotografii": null, "story": null})", R"("firma": null, "descriere": null, "culoare": null)") << true;
        // 9007199254740993 is 2^53 + 1, which a double can't hold exactly, so both readers have to
        // round it alike. Negative zero, exponents and a negative marire are covered as well.
        QTest::newRow("numere") << campanieCu(R"({"id": "a", "data": "2025-06-02", "incadrari": {"x": [{"x": -0, "y": 1E-1, "marire": 2e0}, {"x": 0.1, "y": 9007199254740993, "marire": -1}]}})") << true;
        QTest::newRow("sfarsit inainte de inceput") << QByteArray(R"({"nume": "A", "inceput": "2025-06-10", "sfarsit": "2025-06-01", "postari": []})") << true;

        // Left to the general reader: it settles duplicates, judges unusual texts and words faults.
        QTest::newRow("cheie de doua ori") << campanieCu(R"({"id": "a", "data": "2025-06-02", "titlu": "unu", "titlu": "doi"})") << false;
        QTest::newRow("retea de doua ori") << campanieCu(R"({"id": "a", "data": "2025-06-02", "pe_retea": {"x": {"text": "1"}, "x": {"text": "2"}}})") << false;
        // The keys differ as text but "1.91:1" and "1,91:1" name the same proportion, so
        // duplicates have to be detected after the key is interpreted.
        QTest::newRow("proportie de doua ori") << campanieCu(R"({"id": "a", "data": "2025-06-02", "film_feed": {"1.91:1": "a.mp4", "1,91:1": "b.mp4"}})") << false;
        QTest::newRow("cheie cu evadare") << campanieCu(R"({"\u0069d": "a", "data": "2025-06-02"})") << false;
        QTest::newRow("surogat singur") << campanieCu(R"({"id": "a", "data": "2025-06-02", "titlu": "\ud83c"})") << false;
        // 0xC3 opens a two-byte UTF-8 sequence and 0x28 can't continue one. The bytes are swapped
        // in after campanieCu() because its text passes through QString, which can't carry
        // malformed UTF-8.
        QTest::newRow("utf8 stricat") << campanieCu(R"({"id": "a", "data": "2025-06-02", "titlu": "X"})").replace("\"X\"", "\"\xC3\x28\"") << false;
        QTest::newRow("tab in text") << campanieCu("{\"id\": \"a\", \"data\": \"2025-06-02\", \"titlu\": \"a\tb\"}") << false;
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF") + campanieCu(R"({"id": "a", "data": "2025-06-02"})") << false;
        // 1e400 is beyond the largest double, about 1.8e308. The next row, "1.", breaks the JSON
        // grammar, which requires a digit after the point.
        QTest::newRow("numar prea mare") << campanieCu(R"({"id": "a", "data": "2025-06-02", "incadrari": {"x": [{"x": 1e400, "y": 0}]}})") << false;
        QTest::newRow("numar fara zecimale") << campanieCu(R"({"id": "a", "data": "2025-06-02", "incadrari": {"x": [{"x": 1., "y": 0}]}})") << false;
        // A hundred nested arrays under an unknown key: skipping a value also has a depth limit,
        // so content that would be ignored can still send the text to the general reader.
        QTest::newRow("adancime") << campanieCu(R"({"id": "a", "data": "2025-06-02"})", R"("adanc": )" + QString(100, u'[') + QString(100, u']')) << false;
        QTest::newRow("gunoi la sfarsit") << campanieCu(R"({"id": "a", "data": "2025-06-02"})") + " x" << false;
        QTest::newRow("virgula la final") << campanieCu(R"({"id": "a", "data": "2025-06-02",})") << false;
        QTest::newRow("tip gresit") << campanieCu(R"({"id": "a", "data": "2025-06-02", "retele": ["facebook", 3]})") << false;
        QTest::newRow("varianta gresita") << campanieCu(R"({"id": "a", "data": "2025-06-02", "pe_retea": {"myspace": {"text": 1}}})") << false;
        QTest::newRow("zi gresita") << campanieCu(R"({"id": "a", "data": "31.09.2025"})") << false;
        QTest::newRow("fara id") << campanieCu(R"({"data": "2025-06-02"})") << false;
        // A single space and not an empty text, since the empty one already stands for the file
        // written by the application.
        QTest::newRow("gol") << QByteArray(" ") << false;
    }
    void decodorulIntrOTrecereCaCelGeneral()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, intrOTrecere);
        // The test doesn't create this folder. Both readers receive the bytes directly and need
        // the path just to fill in the campaign's folder and media paths.
        const QString folder = m_firma + QStringLiteral("/01-vară");
        if (text.isEmpty()) {
            // A campaign as the application's own writer lays it out.
            const LocFirma loc{m_principal + QStringLiteral("/Cafeneaua Ană"), QStringLiteral("Cafeneaua Ană"),
                               QStringLiteral("Cafeneaua Ană")};
            const QDateTime inceput(QDate(2025, 6, 2), QTime(9, 0));
            const QString creat = creeazaCampanie(loc, QStringLiteral("Vară 🌞"), QStringLiteral("terasă"),
                                                  QStringLiteral("portocaliu"), inceput, inceput.addDays(13), {2, 5},
                                                  QStringLiteral("08:30"), {Retea::facebook, Retea::instagram});
            text = continut(creat + QStringLiteral("/campanie.json"));
            // Makes sure the writer really produced a campaign, so that a failed read can't pass
            // as an empty text.
            QVERIFY(text.contains("postari"));
        }
        const std::optional<Campanie> rapida = DecodorCampanie::decodeaza(text, folder);
        QCOMPARE(rapida.has_value(), intrOTrecere);
        std::optional<Campanie> generala;
        // The general reader throws on a bad file. That is acceptable where the one-pass decoder
        // gave up too, so the error is swallowed here and becomes a failure below only if the
        // decoder had returned a campaign.
        try {
            generala = Campanii::decodeazaGeneral(text, folder);
        } catch (const Eroare &) {
        }
        if (rapida) {
            QVERIFY(generala);
            // Posts are compared one at a time first so that a failure names the post's id. The
            // comparison of whole campaigns afterwards covers the root fields.
            QCOMPARE(rapida->postari.size(), generala->postari.size());
            for (qsizetype i = 0; i < rapida->postari.size(); ++i)
                QVERIFY2(rapida->postari.at(i) == generala->postari.at(i), qPrintable(rapida->postari.at(i).id));
            QVERIFY(*rapida == *generala);
        }
    }

    void stareStricataNuOpresteCitirea_data()
    {
        // Three ways for the list of posted ids to be unusable. In the last one a valid "a" stands
        // beside a number, and the whole list is dropped, not just the bad item.
        QTest::addColumn<QByteArray>("stare");
        QTest::newRow("postate numar") << QByteArray(R"({"postate": 3})");
        QTest::newRow("nu e JSON") << QByteArray("{");
        QTest::newRow("postate cu numar") << QByteArray(R"({"postate": ["a", 1]})");
    }
    void stareStricataNuOpresteCitirea()
    {
        QFETCH(QByteArray, stare);
        const QString folder = campanie(QStringLiteral("c"), campanieCu(R"({"id": "a", "data": "2025-06-02"})"));
        scrieFisier(folder + QStringLiteral("/stare.json"), stare);
        // When reading, a damaged stare.json counts as nothing posted and the campaign still
        // opens. Writing treats the same damage as an error, see stareIlizibilaNuEsteInlocuita.
        QVERIFY(Campanii::citeste(folder).postate.isEmpty());
    }

    void caleaMediaNuIeseDinFolder()
    {
        const QString folder = campanie(QStringLiteral("c"), campanieCu({}));
        scrieFisier(m_dir->path() + QStringLiteral("/secret.jpg"), "secret");
        // The link sits inside the campaign but leads to the temporary directory above it, where
        // secret.jpg lies.
        QVERIFY(QFile::link(m_dir->path(), folder + QStringLiteral("/legatura")));
        // caleMedia() judges the written path, which has no parent step in it, and accepts it.
        // fisierMedia() also takes into account where the link leads, and refuses the same text.
        QVERIFY(Campanii::caleMedia(folder, QStringLiteral("legatura/secret.jpg")));
        QVERIFY(!Campanii::fisierMedia(folder, QStringLiteral("legatura/secret.jpg")));
        QVERIFY(!Campanii::fisierMedia(folder, QStringLiteral("../secret.jpg")));
        QVERIFY(!Campanii::fisierMedia(folder, m_dir->path() + QStringLiteral("/secret.jpg")));
        // The "." step is removed from the result. No such file was written, so a path inside the
        // folder is accepted without the file being there.
        QCOMPARE(Campanii::fisierMedia(folder, QStringLiteral("z01/./a.jpg")), std::optional<QString>(folder + "/z01/a.jpg"));
    }

    // --- decisions of the model -------------------------------------------------------------

    void etichetaCampaniei_data()
    {
        QTest::addColumn<QString>("pentru");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("profil");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("pentru cu blancuri") << "  Cafeneaua\t" << "https://x.ro" << QStringList() << "Cafeneaua";
        QTest::newRow("pentru gol, link www") << "   " << " https://www.cafea.ro/meniu " << QStringList() << "cafea.ro";
        QTest::newRow("link fara schema") << QString() << "cafea.ro" << QStringList{"Sediu", "Alt"} << "Sediu";
        QTest::newRow("nimic") << QString() << "cafea.ro" << QStringList() << QString();
    }
    void etichetaCampaniei()
    {
        QFETCH(QString, pentru);
        QFETCH(QString, link);
        QFETCH(QStringList, profil);
        QFETCH(QString, eticheta);
        Campanie c;
        // A null string leaves the field unset, while a blank one is stored, so the row with three
        // spaces checks a value that is present but useless.
        if (!pentru.isNull())
            c.pentru = pentru;
        c.link = link;
        if (!profil.isEmpty())
            c.profilGoogle = profil;
        QCOMPARE(c.etichetaPentru().value_or(QString()), eticheta);
    }

    void butonulGoogle_data()
    {
        QTest::addColumn<QString>("butonPostare");
        QTest::addColumn<QString>("linkPostare");
        QTest::addColumn<QString>("butonCampanie");
        QTest::addColumn<QString>("linkCampanie");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("link");
        // Null stands for a field that isn't set and "" for one set to nothing. opt() in the test
        // keeps them apart, and the last row depends on it: the post's empty link hides the
        // campaign's, so ORDER is left without a link and gives no button.
        const QString n; // not set
        QTest::newRow("book litere mici, link cu blancuri") << "book" << "  https://a.ro/r " << n << n << "BOOK" << "https://a.ro/r";
        // With no type anywhere, a usable link is enough and the type becomes LEARN_MORE.
        QTest::newRow("linkul campaniei da LEARN_MORE") << n << n << n << "https://c.ro" << "LEARN_MORE" << "https://c.ro";
        QTest::newRow("nimic nicaieri") << n << n << n << n << n << n;
        // CALL stands without a link and discards the one it was given. The SHOP rows show that
        // another type loses its button when the link has no scheme or isn't a web address.
        QTest::newRow("CALL fara link") << "CALL" << "https://a.ro" << n << n << "CALL" << n;
        QTest::newRow("SHOP fara schema") << "SHOP" << "a.ro" << n << n << n << n;
        QTest::newRow("SHOP ftp") << "SHOP" << "ftp://a.ro" << n << n << n << n;
        QTest::newRow("tip necunoscut") << "DONATE" << "https://a.ro" << n << n << n << n;
        QTest::newRow("link gol ascunde linkul campaniei") << n << "" << "ORDER" << "https://c.ro" << n << n;
    }
    void butonulGoogle()
    {
        QFETCH(QString, butonPostare);
        QFETCH(QString, linkPostare);
        QFETCH(QString, butonCampanie);
        QFETCH(QString, linkCampanie);
        QFETCH(QString, tip);
        QFETCH(QString, link);
        auto opt = [](const QString &s) { return s.isNull() ? std::nullopt : std::optional<QString>(s); };
        Campanie c;
        c.buton = opt(butonCampanie);
        c.link = opt(linkCampanie);
        PostareCampanie p;
        p.buton = opt(butonPostare);
        p.link = opt(linkPostare);
        const auto buton = c.butonGoogle(p);
        // No button and a button without a link both turn into null strings here, which matches
        // how the rows write an expected absence.
        QCOMPARE(buton ? buton->tip : QString(), tip);
        QCOMPARE(buton && buton->link ? buton->link->toString() : QString(), link);
    }

    void deciziiMarunte()
    {
        Campanie c;
        c.incadrare = QStringLiteral("intreg");
        PostareCampanie p;
        // The campaign's value applies as long as the post has none. Once the post sets one, it
        // decides alone: "Intreg" with a capital doesn't match and doesn't fall back to the
        // campaign's "intreg" either.
        QVERIFY(c.incadrareIntreaga(p));
        p.incadrare = QStringLiteral("decupat");
        QVERIFY(!c.incadrareIntreaga(p));
        p.incadrare = QStringLiteral("Intreg");
        QVERIFY(!c.incadrareIntreaga(p));
        QVERIFY(!c.ancoraSus(p));

        // The label lookup is case-sensitive, and a type it doesn't recognise gets the general
        // wording. butonGoogle() has already put the type in capitals by the time it builds a
        // button.
        for (const char *tip : {"LEARN_MORE", "", "book"})
            QCOMPARE((ButonGoogle{QString::fromLatin1(tip), {}}.eticheta()), QStringLiteral("Află mai multe"));
        QCOMPARE((ButonGoogle{"SIGN_UP", {}}.eticheta()), QStringLiteral("Înscrie-te"));

        // With film unset, the list is derived from the post's networks: tiktok is dropped, the
        // others keep their order and youtube is added at the end. An explicit list is returned as
        // it stands, tiktok included.
        p.retele = {Retea::instagram, Retea::tiktok, Retea::facebook};
        QCOMPARE(p.reteleFilm(), QList<Retea>({Retea::instagram, Retea::facebook, Retea::youtube}));
        p.film = QList<Retea>{Retea::tiktok};
        QCOMPARE(p.reteleFilm(), QList<Retea>{Retea::tiktok});
    }

    // --- editors -------------------------------------------------------------------------------

    void editoriiPastreazaCheileSiFormaScrisa()
    {
        // "cheie_noua" and "extra" are keys the editors don't know and must carry through every
        // rewrite. "alta" sits inside a variant that is about to be replaced, so it isn't expected
        // to survive.
        const QString folder = campanie(QStringLiteral("c"), campanieCu(QString::fromUtf8(R"(
            {"id": "z01", "data": "2025-06-02", "cheie_noua": [1, 2], "pe_retea": {"facebook": {"text": "vechi", "alta": 1}}},
            {"id": "z02", "data": "2025-06-03"})"), R"("extra": {"b": 1, "a": "x/y"})"));

        // The map replaces pe_retea as a whole, so the old facebook variant goes away because it
        // isn't listed. An empty VariantaText for x still writes an empty object under that
        // network.
        Campanii::scrieTextePostare(folder, QStringLiteral("z01"), QStringLiteral("Titlu"), QStringLiteral("vezi https://a.ro/b"),
                                    QString(), {{Retea::instagram, VariantaText{std::nullopt, QStringLiteral("doar text"), std::nullopt}},
                                                {Retea::x, VariantaText{}}});
        QMap<Retea, QList<std::optional<Incadrare>>> incadrari;
        // Chosen for rounding: coordinates are stored with four decimals, so 0.123456 becomes
        // 0.1235, and marire with three, so 1.23456 becomes 1.235. The proportion is written back
        // with the comma it came with.
        incadrari.insert(Retea::facebook, {Incadrare{QPointF(0.43750000000000006, 0.123456), 1.0, std::nullopt}, std::nullopt,
                                           Incadrare{QPointF(0.5, 0.5), 1.23456, QStringLiteral("1,91:1")}});
        Campanii::scrieIncadrariPostare(folder, QStringLiteral("z01"), incadrari);
        Campanii::scrieRetelePostare(folder, QStringLiteral("z01"), {});
        Campanii::scrieReteleFilmPostare(folder, {QStringLiteral("z01"), QStringLiteral("z02")}, QList<Retea>{Retea::tiktok});

        const QByteArray text = continut(folder + QStringLiteral("/campanie.json"));
        QVERIFY(text.contains("\"vezi https:/" "/a.ro/b\""));
        QVERIFY(text.contains("\"x/y\""));
        QVERIFY(text.contains("0.4375,"));
        QVERIFY(!text.contains("0.43750000000000006"));
        // "extra" followed "inceput" in the text written above and precedes it now, because a
        // rewrite puts the keys in alphabetical order.
        QVERIFY(text.indexOf("\"extra\"") < text.indexOf("\"inceput\""));
        const QJsonObject radacina = json(folder + QStringLiteral("/campanie.json"));
        QCOMPARE(radacina.value("extra").toObject().value("b").toInt(), 1);
        const QJsonObject p = radacina.value("postari").toArray().at(0).toObject();
        QCOMPARE(p.value("cheie_noua").toArray().size(), 2);
        QCOMPARE(p.value("titlu").toString(), QStringLiteral("Titlu"));
        QCOMPARE(p.value("hashtaguri"), QJsonValue(QString("")));
        QCOMPARE(p.value("pe_retea").toObject(),
                 QJsonObject({{"instagram", QJsonObject{{"text", "doar text"}}}, {"x", QJsonObject()}}));
        const QJsonArray fb = p.value("incadrari").toObject().value("facebook").toArray();
        QCOMPARE(fb.size(), 3);
        // An empty framing is written as null, which keeps the third entry at index 2 when the
        // file is read again.
        QVERIFY(fb.at(1).isNull());
        QCOMPARE(fb.at(0).toObject(), QJsonObject({{"x", 0.4375}, {"y", 0.1235}, {"marire", 1}}));
        QCOMPARE(fb.at(2).toObject().value("marire").toDouble(), 1.235);
        QCOMPARE(fb.at(2).toObject().value("proportie").toString(), QStringLiteral("1,91:1"));
        // An empty network list is stored as [], whereas the key would be missing if it had been
        // removed.
        QCOMPARE(p.value("retele"), QJsonValue(QJsonArray()));
        QCOMPARE(radacina.value("postari").toArray().at(1).toObject().value("film"), QJsonValue(QJsonArray{"tiktok"}));

        // Empty maps take pe_retea and incadrari out of the post, and nullopt does the same for
        // film. Passing an empty list for film would instead store the choice of no network.
        Campanii::scrieTextePostare(folder, QStringLiteral("z01"), {}, {}, {}, {});
        Campanii::scrieIncadrariPostare(folder, QStringLiteral("z01"), {});
        Campanii::scrieReteleFilmPostare(folder, {QStringLiteral("z01"), QStringLiteral("z02")}, std::nullopt);
        const QJsonObject dupa = json(folder + QStringLiteral("/campanie.json"));
        const QJsonObject p1 = dupa.value("postari").toArray().at(0).toObject();
        QVERIFY(!p1.contains("pe_retea") && !p1.contains("incadrari") && !p1.contains("film"));
        QVERIFY(!dupa.value("postari").toArray().at(1).toObject().contains("film"));

        // What the editors wrote reads back.
        const Campanie c = Campanii::citeste(folder);
        QCOMPARE(c.postari.first().text, QString());
    }

    void editoriiRefuzaFaraSaAtingaFisierul_data()
    {
        // There are two error columns because the editors disagree on purpose: those for one post
        // report a missing post, while the film editor, which takes several ids, passes over an id
        // it can't find and complains only about a file it can't use.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("idPostare");
        QTest::addColumn<QString>("eroareTexte");
        QTest::addColumn<QString>("eroareFilm");
        const QString lipsa = QStringLiteral("Postarea nu mai e în campanie.json.");
        const QString citit = QStringLiteral("campanie.json nu poate fi citit.");
        const QString nimic = QStringLiteral("<fără eroare>");
        QTest::newRow("id absent") << campanieCu(R"({"id": "z01", "data": "2025-06-02"})") << "z09" << lipsa << nimic;
        // The post's id is the number 9 and the search is for the text "9"; the two don't match.
        QTest::newRow("id numar") << campanieCu(R"({"id": 9, "data": "2025-06-02"})") << "9" << lipsa << nimic;
        QTest::newRow("radacina lista") << QByteArray(R"([{"id": "z01"}])") << "z01" << lipsa << citit;
        QTest::newRow("radacina goala") << QByteArray("{}") << "z01" << lipsa << citit;
        // The wanted post is there and intact, but the stray 3 makes the whole list unusable for
        // both kinds of editor.
        QTest::newRow("postari cu numar") << QByteArray(R"({"postari": [{"id": "z01"}, 3]})") << "z01" << lipsa << citit;
    }
    void editoriiRefuzaFaraSaAtingaFisierul()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, idPostare);
        QFETCH(QString, eroareTexte);
        QFETCH(QString, eroareFilm);
        const QString folder = campanie(QStringLiteral("c"), text);
        const QString cale = folder + QStringLiteral("/campanie.json");
        QCOMPARE(mesajEroare([&] { Campanii::scrieTextePostare(folder, idPostare, "t", "t", "t", {}); }), eroareTexte);
        QCOMPARE(mesajEroare([&] { Campanii::scrieRetelePostare(folder, idPostare, {Retea::x}); }), eroareTexte);
        // Must be checked before the film editor runs, since a successful call there may rewrite
        // the file in another layout. That is also why the last comparison depends on an error
        // being expected.
        QCOMPARE(continut(cale), text);
        QCOMPARE(mesajEroare([&] { Campanii::scrieReteleFilmPostare(folder, {idPostare}, std::nullopt); }), eroareFilm);
        if (eroareFilm != QStringLiteral("<fără eroare>"))
            QCOMPARE(continut(cale), text);
    }

    void stareaPostarilor()
    {
        const QString folder = campanie(QStringLiteral("c"), campanieCu({}));
        const QString cale = folder + QStringLiteral("/stare.json");
        // The calls come out of order, repeat z01 and unmark z05, which was never marked. The file
        // must end up sorted and without duplicates, and the needless unmarking must neither fail
        // nor add anything.
        Campanii::scrieStare(QStringLiteral("z02"), true, folder);
        Campanii::scrieStare(QStringLiteral("z01"), true, folder);
        Campanii::scrieStare(QStringLiteral("z01"), true, folder);
        Campanii::scrieStare(QStringLiteral("z05"), false, folder);
        Campanii::scrieStare(QStringLiteral("a/b"), true, folder);
        QCOMPARE(json(cale).value("postate"), QJsonValue(QJsonArray({"a/b", "z01", "z02"})));
        // stare.json is written with the slash escaped, unlike campanie.json, where the editors
        // leave it plain. Both forms mean the same id, as the removal below confirms.
        QVERIFY(continut(cale).contains("\"a\\/b\""));
        Campanii::scrieStare(QStringLiteral("a/b"), false, folder);
        QCOMPARE(Campanii::citeste(folder).postate, QSet<QString>({"z01", "z02"}));
    }

    void stareIlizibilaNuEsteInlocuita_data()
    {
        QTest::addColumn<QByteArray>("stare");
        // The first row is a list cut off in the middle, with z01 still visible in it. Starting
        // over from an empty list would erase the record that z01 was posted.
        QTest::newRow("nu e JSON") << QByteArray("{\"postate\": [\"z01\",");
        QTest::newRow("postate numar") << QByteArray(R"({"postate": 3})");
        QTest::newRow("radacina lista") << QByteArray(R"(["z01"])");
    }
    void stareIlizibilaNuEsteInlocuita()
    {
        QFETCH(QByteArray, stare);
        const QString folder = campanie(QStringLiteral("c"), campanieCu({}));
        scrieFisier(folder + QStringLiteral("/stare.json"), stare);
        // Writing needs the old list in order to add to it, so an unreadable one stops the call
        // and the bytes stay as they were.
        QCOMPARE(mesajEroare([&] { Campanii::scrieStare(QStringLiteral("z03"), true, folder); }),
                 QStringLiteral("stare.json nu respectă formatul."));
        QCOMPARE(continut(folder + QStringLiteral("/stare.json")), stare);
    }

    // Another tool wrote the campaign; every edit of post A rewrites the whole file, and post B's
    // emoji must come out of each rewrite byte for byte.
    void editareaUneiPostariPastreazaEmojiCeleilalte()
    {
        // Post B's text contains an escaped half of a surrogate pair. It has no valid UTF-8 form,
        // so a writer that doesn't keep it as an escape would change or lose it.
        const QString folder = campanie(QStringLiteral("c"), campanieCu(QString::fromUtf8(
            "{\"id\": \"z01\", \"data\": \"2025-06-02\", \"titlu\": \"Ciornă\"},"
            "{\"id\": \"z02\", \"data\": \"2025-06-03\", \"titlu\": \"Familia 👩‍👩‍👧 la cafea ☕\","
            " \"text\": \"Mulțumim! 👍🏽 Ne vedem \\ud83d mâine\", \"hashtaguri\": \"#România🇷🇴 #cafea\"}")));
        const QString cale = folder + QStringLiteral("/campanie.json");
        // Reads the file again on each call, so the comparison in the loop is against what is on
        // disk at that moment.
        const auto postareB = [&] { return json(cale).value("postari").toArray().at(1).toObject(); };
        const QJsonObject inainte = postareB();
        QCOMPARE(inainte.value("text").toString(), QStringLiteral("Mulțumim! 👍🏽 Ne vedem ") + QChar(0xD83D) + QStringLiteral(" mâine"));

        QByteArray primaRescriere;
        // Several rounds, because damage that grows with each rewrite may not show after the first
        // one.
        for (int editare = 1; editare <= 4; ++editare) {
            Campanii::scrieTextePostare(folder, QStringLiteral("z01"), QStringLiteral("Ediția %1 ✨").arg(editare),
                                        QStringLiteral("Reducere 🇷🇴"), QStringLiteral("#vară"), {});
            Campanii::scrieRetelePostare(folder, QStringLiteral("z01"), {Retea::instagram});
            QByteArray text = continut(cale);
            // The family emoji is three characters joined by two zero-width joiners (E2 80 8D).
            // Dropping a joiner would split it into separate people while the text still looked
            // valid.
            QVERIFY(text.contains("\"titlu\" : \"Familia \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 la cafea \xE2\x98\x95\""));
            QVERIFY(text.contains("\"text\" : \"Mulțumim! \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD Ne vedem \\ud83d mâine\""));
            QVERIFY(text.contains("\"hashtaguri\" : \"#România\xF0\x9F\x87\xB7\xF0\x9F\x87\xB4 #cafea\""));
            QCOMPARE(postareB(), inainte);
            // Rewrites after the first differ only in post A's title.
            text.replace(QStringLiteral("Ediția %1").arg(editare).toUtf8(), "Ediția");
            // The first rewrite is the reference, not the initial file, whose key order and
            // spacing came from the test's own text.
            if (editare == 1)
                primaRescriere = text;
            QCOMPARE(text, primaRescriere);
        }
    }

    void scriitoriDinFireDiferiteNuPierdNimic()
    {
        // Each writer changes one post but rewrites the whole file, so two overlapping calls that
        // both started from the same old text would lose one of the changes. Twenty-four posts
        // give the threads many chances to overlap.
        QString postari;
        for (int i = 0; i < 24; ++i)
            postari += QString::fromUtf8(R"(%1{"id": "p%2", "data": "2025-06-02"})").arg(i ? "," : "").arg(i);
        const QString folder = campanie(QStringLiteral("c"), campanieCu(postari));
        QList<int> ids;
        for (int i = 0; i < 24; ++i)
            ids << i;
        // Runs the calls on the global thread pool and waits for all of them, so the reading below
        // sees the final files. Texts and state go to two different files, and both must keep
        // every change.
        QtConcurrent::blockingMap(ids, [&](int i) {
            Campanii::scrieTextePostare(folder, QStringLiteral("p%1").arg(i), QStringLiteral("t%1").arg(i), {}, {}, {});
            Campanii::scrieStare(QStringLiteral("p%1").arg(i), true, folder);
        });
        const Campanie c = Campanii::citeste(folder);
        QCOMPARE(c.postate.size(), 24);
        // The post with id p7 must have the title t7. A lost update would leave an empty title
        // behind.
        for (const PostareCampanie &p : c.postari)
            QCOMPARE(p.titlu, QStringLiteral("t") + p.id.mid(1));
    }

    // --- creation --------------------------------------------------------------------------

    void numeleCuratDeFolder_data()
    {
        // Diacritics are reduced to plain letters, runs of other characters become a single
        // hyphen, and hyphens at the ends are dropped. Text with nothing usable gives an empty
        // name, which the caller has to replace.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("curat");
        QTest::newRow("diacritice si semne") << "  Vară la mare!  " << "Vara-la-mare";
        QTest::newRow("virgula de jos") << "Ștefan și Țara" << "Stefan-si-Tara";
        QTest::newRow("simboluri") << "★ ☕ !!" << "";
        QTest::newRow("alt alfabet") << "Кафе" << "";
        // Dots and slashes don't survive cleaning, so a campaign name can't lead to a parent
        // folder, nor, as the next row shows, to a hidden one that the scan would skip.
        QTest::newRow("urcare") << "../.." << "";
        QTest::newRow("ascuns") << ".git" << "git";
        QTest::newRow("separatori") << "a/b\\c" << "a-b-c";
        // 30 letters, a hyphen and 29 letters make exactly 60. In the next row 59 letters and a
        // hyphen also make 60, and that hyphen stays because the cut comes after the ends have
        // been trimmed.
        QTest::newRow("taiat la 60") << QString(30, u'a') + " " + QString(40, u'b') << QString(30, u'a') + "-" + QString(29, u'b');
        QTest::newRow("taiat in cratima") << QString(59, u'a') + " b" << QString(59, u'a') + "-";
    }
    void numeleCuratDeFolder()
    {
        QFETCH(QString, text);
        QFETCH(QString, curat);
        QCOMPARE(curataNumeFolder(text), curat);
    }

    void creareaCampaniei()
    {
        const LocFirma loc{m_principal + QStringLiteral("/Cafeneaua Ană"), QStringLiteral("Cafeneaua Ană"), QStringLiteral("Cafeneaua Ană")};
        // The start hour is later than both the posting hour and the end hour, yet the posts still
        // begin on 2 June: the period is counted in whole days.
        const QDateTime inceput(QDate(2025, 6, 2), QTime(15, 0)); // a Monday
        const QDateTime sfarsit(QDate(2025, 6, 15), QTime(9, 0));
        // Monday (2) and Thursday (5) as the calendar numbers weekdays from Sunday = 1.
        const QString folder = creeazaCampanie(loc, QStringLiteral("  Vară la mare!  "), QStringLiteral("  \tcafea \n"),
                                               QString(), inceput, sfarsit, {2, 5}, QStringLiteral("08:30"),
                                               {Retea::telegram, Retea::facebook});
        QCOMPARE(folder, m_firma + QStringLiteral("/Vara-la-mare"));
        const QByteArray text = continut(folder + QStringLiteral("/campanie.json"));
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        QCOMPARE(o.value("nume").toString(), QStringLiteral("Vară la mare!"));
        QCOMPARE(o.value("format").toString(), QStringLiteral("campanie-corvalina"));
        QVERIFY(text.contains("\"versiune\" : 1\n") || text.contains("\"versiune\" : 1,"));
        QCOMPARE(o.value("firma").toString(), QStringLiteral("Cafeneaua Ană"));
        // The spaces and the tab in front are removed, while the space and line break at the end
        // are kept.
        QCOMPARE(o.value("pentru").toString(), QStringLiteral("cafea \n"));
        // A colour given as a null string is stored as "", while std::nullopt, used further down,
        // leaves the key out.
        QCOMPARE(o.value("culoare"), QJsonValue(QString("")));
        QCOMPARE(o.value("inceput").toString(), QStringLiteral("2025-06-02"));
        QCOMPARE(o.value("sfarsit").toString(), QStringLiteral("2025-06-15"));
        const QJsonArray postari = o.value("postari").toArray();
        // Mondays and Thursdays from 2 to 15 June are the 2nd, 5th, 9th and 12th, so there are
        // four posts and the last is on 2025-06-12.
        QCOMPARE(postari.size(), 4);
        QCOMPARE(postari.at(0).toObject(), QJsonObject({{"id", "z01"}, {"data", "2025-06-02"}, {"ora", "08:30"},
                                                        {"retele", QJsonArray{"facebook", "telegram"}},
                                                        {"titlu", ""}, {"text", ""}, {"hashtaguri", ""}}));
        QCOMPARE(postari.at(3).toObject().value("data").toString(), QStringLiteral("2025-06-12"));
        QCOMPARE(Campanii::citeste(folder).postari.size(), 4);

        // Taken names, in any case, as file or folder, in any root.
        scrieFisier(m_principal + QStringLiteral("/Campanii/VARA-LA-MARE-2"), "un fișier");
        // The cleaned name vara-la-mare clashes with Vara-la-mare although the case differs. The
        // name of the business is added first, and a number follows only when that is taken too,
        // as with the third campaign.
        const QString aDoua = creeazaCampanie(loc, QStringLiteral("vara la mare"), std::nullopt, std::nullopt, inceput,
                                              inceput, {2}, QStringLiteral("10:00"), {});
        QCOMPARE(QFileInfo(aDoua).fileName(), QStringLiteral("vara-la-mare-Cafeneaua-Ana"));
        const QString aTreia = creeazaCampanie(loc, QStringLiteral("vara la mare"), QStringLiteral("  "), std::nullopt,
                                               inceput, inceput, {2}, QStringLiteral("10:00"), {});
        QCOMPARE(QFileInfo(aTreia).fileName(), QStringLiteral("vara-la-mare-Cafeneaua-Ana-2"));
        // A blank "pentru" is treated like a missing one and isn't written.
        QVERIFY(!json(aTreia + QStringLiteral("/campanie.json")).contains("pentru"));
        QVERIFY(!json(aTreia + QStringLiteral("/campanie.json")).contains("culoare"));
        // The name has no letters to keep and cleans to nothing, so the folder gets the fixed name
        // "campanie".
        const QString simboluri = creeazaCampanie(loc, QStringLiteral("☕☕"), std::nullopt, std::nullopt, inceput,
                                                  inceput, {2}, QStringLiteral("10:00"), {});
        QCOMPARE(QFileInfo(simboluri).fileName(), QStringLiteral("campanie"));
    }

    void creariSimultaneIauFiecareUnFolder()
    {
        const LocFirma loc{m_principal + QStringLiteral("/Cafeneaua Ană"), QStringLiteral("Cafeneaua Ană"), QStringLiteral("Cafeneaua Ană")};
        const QDateTime zi(QDate(2025, 6, 2), QTime(10, 0));
        constexpr int numar = 12;
        // Both vectors get their full size before the threads start and each thread writes to its
        // own index, so no lock is needed.
        std::vector<QString> foldere(numar);
        std::vector<QString> erori(numar);
        ruleazaDeodata(numar, [&](int i) {
            // The error is stored and checked later on the test's own thread, so the exception
            // doesn't leave the worker function.
            try {
                foldere[i] = creeazaCampanie(loc, QStringLiteral("Vara ☀️"), QStringLiteral("Campania %1 👩‍👩‍👧").arg(i),
                                             std::nullopt, zi, zi, {2}, QStringLiteral("10:00"), {Retea::facebook});
            } catch (const Eroare &e) {
                erori[i] = e.errorDescription();
            }
        });
        for (const QString &eroare : erori)
            QCOMPARE(eroare, QString());
        // Twelve calls for one name give the plain name, the one with the business added, and then
        // numbers 2 to 11, which makes 2 + 10 = 12 folders.
        QStringList asteptate{QStringLiteral("Vara"), QStringLiteral("Vara-Cafeneaua-Ana")};
        for (int n = 2; n < numar; ++n)
            asteptate << QStringLiteral("Vara-Cafeneaua-Ana-%1").arg(n);
        QStringList gasite;
        QSet<QString> pentru;
        for (int i = 0; i < numar; ++i) {
            gasite << QFileInfo(foldere[i]).fileName();
            // Each call's own file stands in the folder it reported.
            QCOMPARE(json(foldere[i] + QStringLiteral("/campanie.json")).value("pentru").toString(),
                     QStringLiteral("Campania %1 👩‍👩‍👧").arg(i));
        }
        // Which call gets which folder depends on timing, so both lists are sorted and compared as
        // sets of names.
        gasite.sort();
        asteptate.sort();
        QCOMPARE(gasite, asteptate);
    }

    void creareaRefuza_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<int>("zileInPlus");
        QTest::addColumn<int>("ziBifata");
        QTest::addColumn<QString>("eroare");
        // This row also ends three days before it starts and ticks a day that doesn't occur, so it
        // fixes the order of the checks: the name is looked at first.
        QTest::newRow("nume gol") << " \n " << -3 << 1 << "Scrie numele campaniei.";
        QTest::newRow("sfarsit inainte") << "A" << -1 << 2 << "Sfârșitul campaniei e înaintea începutului.";
        // The period is a single Monday and 3 stands for Tuesday, so the dates are valid but no
        // post would result.
        QTest::newRow("nicio zi bifata") << "A" << 0 << 3 << "În perioada aleasă nu cade nicio zi bifată.";
    }
    void creareaRefuza()
    {
        QFETCH(QString, nume);
        QFETCH(int, zileInPlus);
        QFETCH(int, ziBifata);
        QFETCH(QString, eroare);
        const LocFirma loc{m_principal + QStringLiteral("/Cafeneaua Ană"), QStringLiteral("Ana"), QStringLiteral("Ana")};
        const QDateTime inceput(QDate(2025, 6, 2), QTime(10, 0)); // Monday
        QCOMPARE(mesajEroare([&] {
                     creeazaCampanie(loc, nume, {}, {}, inceput, inceput.addDays(zileInPlus), {ziBifata}, "10:00", {});
                 }),
                 eroare);
        // A refused creation must leave nothing behind, not even an empty folder that would take
        // the name.
        QCOMPARE(QDir(m_firma).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void oSutaDePostari()
    {
        const LocFirma loc{m_principal + QStringLiteral("/Cafeneaua Ană"), QStringLiteral("Ana"), QStringLiteral("Ana")};
        const QDateTime inceput(QDate(2025, 1, 1), QTime(0, 0));
        // Both ends count, so 99 days added to 1 January give 100 days, and all seven weekdays are
        // ticked.
        const QString folder = creeazaCampanie(loc, QStringLiteral("Zilnic"), {}, {}, inceput, inceput.addDays(99),
                                               {1, 2, 3, 4, 5, 6, 7}, QStringLiteral("10:00"), {});
        const QJsonArray postari = json(folder + QStringLiteral("/campanie.json")).value("postari").toArray();
        QCOMPARE(postari.size(), 100);
        // Numbers are padded to two digits and simply grow after that, so z99 is followed by z100.
        // As text, z100 sorts before z99, so the ids alone don't give the order of the posts.
        QCOMPARE(postari.at(98).toObject().value("id").toString(), QStringLiteral("z99"));
        QCOMPARE(postari.at(99).toObject().value("id").toString(), QStringLiteral("z100"));
        // January, February and March 2025 have 31 + 28 + 31 = 90 days, so the hundredth day is 10
        // April.
        QCOMPARE(postari.at(99).toObject().value("data").toString(), QStringLiteral("2025-04-10"));
    }

    void campaniaLuniiPentruPostariDirecte()
    {
        Firma firma(QStringLiteral("Ana"), {});
        // A business has no location until its folder has been prepared, so callers must handle
        // the empty result.
        QVERIFY(!LocFirma::din(firma));
        Foldere::pregatesteFolderFirma(firma);
        const auto loc = LocFirma::din(firma);
        QVERIFY(loc);
        // The folder is chosen by month. The period written into it covers all of January,
        // although the date passed is the 17th.
        const QString folder = folderPostariDirecte(*loc, QDateTime(QDate(2025, 1, 17), QTime(12, 0)));
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("Postari directe Ana 2025-01"));
        const QJsonObject o = json(folder + QStringLiteral("/campanie.json"));
        QCOMPARE(o.keys().size(), 7);
        QCOMPARE(o.value("nume").toString(), QStringLiteral("Postări directe · ianuarie 2025"));
        QCOMPARE(o.value("inceput").toString(), QStringLiteral("2025-01-01"));
        QCOMPARE(o.value("sfarsit").toString(), QStringLiteral("2025-01-31"));
        QCOMPARE(o.value("culoare").toString(), QStringLiteral("alb"));

        // The replacement isn't even valid JSON, which shows that a second call for the month
        // finds the folder and leaves its file alone instead of reading or rewriting it.
        scrieFisier(folder + QStringLiteral("/campanie.json"), "atins de utilizator");
        // The last evening of January still belongs to the same month, so the same folder comes
        // back.
        QCOMPARE(folderPostariDirecte(*loc, QDateTime(QDate(2025, 1, 31), QTime(23, 0))), folder);
        QCOMPARE(continut(folder + QStringLiteral("/campanie.json")), QByteArray("atins de utilizator"));
    }
};

// The test class is declared with Q_OBJECT in a .cpp, so the code generated by moc has to be
// included below it. Without that include the class's meta-object would be undefined at link time.
CORVALINA_TEST_MAIN(TestCampanii)
#include "tst_campanii.moc"
