/*
 * Drives one checking pass of the reply command at a time: a request file goes into a business
 * folder, the pass runs, and the answer file beside it is compared. Network calls are replaced by
 * lambdas that serve in-memory snapshots and record what would have been sent, while the cache
 * files are real and sit in a temporary folder. Before each test the cache and the snapshots are
 * made equal, so a target counts as new only when a test adds it to a snapshot afterwards. The
 * clock is fixed, which makes the 24-hour limit testable to the second.
 */
#include "asteptaredetest.h"
#include "commands/cererefisier.h"
#include "commands/comandaraspuns.h"
#include "commands/comenzidetest.h"
#include "engagement/comentarii.h"
#include "engagement/mesaje.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/eroare.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

namespace {

// Compared with the "eroare" field character for character, so a change of wording in the command
// has to be made here too. The raw string is needed for the straight quotes around aprobat.
const QString textAprobare =
    QStringLiteral(R"(Lipsește "aprobat": true (proprietarul firmei dă „da” pe textul exact). Nu s-a trimis nimic.)");
const QString textGol = QStringLiteral("Mesajul e gol.");
const QString textFereastra =
    QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit; Meta nu mai permite răspunsul din aplicație.");
const QString textUltimul = QStringLiteral("Ultimul mesaj e deja al firmei; nu se trimite altul.");
const QString textAlDoilea = QStringLiteral("Are deja răspunsul firmei; nu se trimite al doilea.");

// The one source of time: the service clock and the age of each built message or comment come from
// it, so an age of 86400 seconds is exactly 24 hours however slowly the test runs.
QDateTime ceasRaspuns()
{
    return QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
}

// Without primitAcumSecunde there is neither a time of last receipt nor a received message. With
// cuMesaje false the time stays but the list is empty, a state the rules must handle apart from an
// old conversation.
ConversatiePrivata conversatie(const QString &retea, const QString &id, std::optional<qint64> primitAcumSecunde,
                               bool ultimulAlNostru = false, bool cuInterlocutor = true, bool cuMesaje = true)
{
    ConversatiePrivata c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = "pagina-1";
    c.numeCont = "Brutăria Ană 🇷🇴";
    c.interlocutor = "Ioana Popescu 👍🏽";
    if (cuInterlocutor)
        c.idInterlocutor = "u-" + id;
    if (primitAcumSecunde) {
        c.ultimulPrimit = ceasRaspuns().addSecs(-*primitAcumSecunde);
        if (cuMesaje)
            c.mesaje << MesajPrivat{"m-" + id, "Aveți cozonac cu nucă? 🇷🇴", *c.ultimulPrimit, false};
    }
    // Appended after the received message, because the order in the list decides which one is
    // last. At 60 seconds before the clock it is also the newer one for the ages used here, such
    // as 7200.
    if (ultimulAlNostru)
        c.mesaje << MesajPrivat{"n-" + id, "Da, până la 18:00.", ceasRaspuns().addSecs(-60), true};
    return c;
}

// The comment is two days old and the optional reply one day old. Comments have no 24-hour limit,
// so the approved reply to k1 is still expected to go out.
Comentariu comentariu(const QString &retea, const QString &id, bool alNostru = false, bool cuRaspunsulNostru = false)
{
    Comentariu c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = "pagina-1";
    c.autor = "Mihai Ștefănescu";
    c.text = "Cel mai bun covrig din oraș 👩‍👩‍👧";
    c.data = ceasRaspuns().addDays(-2);
    c.idPostare = "p-1";
    c.alNostru = alNostru;
    if (cuRaspunsulNostru)
        c.raspunsuri << RaspunsComentariu{"r-vechi", "Brutăria Ană 🇷🇴", "Mulțumim!", ceasRaspuns().addDays(-1), true};
    return c;
}

} // namespace

// Holds the fake networks and the records of what the command did with them. One object serves all
// the tests, so whatever a test changes here has to be put back in init().
class TestComandaRaspuns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The business folder inside m_dir, holding request, answer and cache files. Its name has
    // diacritics and a flag so that paths are exercised beyond ASCII.
    QString m_folder;
    // What the networks hold: a refresh brings all of it.
    InstantaneuMesaje m_mesajeRetea;
    InstantaneuComentarii m_comentariiRetea;
    // googleBusiness is left out in init(), which is what makes the reply to k2 fail on the
    // connection rule.
    QSet<QString> m_conectate;
    // Makes the fetch of messages throw; the fetch of comments does not look at it.
    bool m_aducereEsuata = false;
    int m_aduceriMesaje = 0;
    int m_aduceriComentarii = 0;
    // Counts reads made through the service. The test's own calls to Comentarii::citeste go around
    // it and leave the number alone.
    int m_citiriComentarii = 0;
    // One "key: text" entry for each reply handed to a network. Messages and comments share the
    // list, so the reply ids taken from its size run across both kinds.
    QStringList m_trimise;

    // Starts from the application's services and replaces the clock, the build flags and the
    // network calls. The fetches return the snapshots as they are at the moment of the call, so a
    // test may change them after init().
    ComandaRaspuns::Servicii servicii(bool lucru = false)
    {
        ComandaRaspuns::Servicii s = ComandaRaspuns::Servicii::aplicatiei();
        s.acum = [] { return ceasRaspuns(); };
        s.demo = false;
        s.lucru = lucru;
        s.aduceMesaje = [this](QUuid id) -> QCoro::Task<InstantaneuMesaje> {
            // A pass that asked for another business would get an error instead of this one's
            // conversations, and the tests that rely on a refresh would fail.
            if (id != ComenziDeTest::idFirma)
                throw EroareConexiune("altă firmă");
            // Counted before the failure is thrown, so a failed refresh counts as an attempt as
            // well.
            ++m_aduceriMesaje;
            if (m_aducereEsuata)
                throw EroareConexiune("Facebook nu răspunde.");
            co_return m_mesajeRetea;
        };
        s.trimiteMesaj = [this](ConversatiePrivata c, QString text, QUuid) -> QCoro::Task<MesajPrivat> {
            // The text itself chooses the failure, so a data row can ask for it without a further
            // column. It throws before m_trimise grows, hence a failed send leaves no record.
            if (text.contains(u"eșec"))
                throw EroareConexiune("Pagina nu mai e conectată.");
            m_trimise << c.cheie() + ": " + text;
            co_return MesajPrivat{"trimis-" + QString::number(m_trimise.size()), text, ceasRaspuns(), true};
        };
        // The original reader is copied out before the member is overwritten and captured by
        // value. Calling s.citesteComentarii inside the new lambda instead would have it refer to
        // its own replacement.
        const auto citeste = s.citesteComentarii;
        s.citesteComentarii = [this, citeste](QString folder) {
            ++m_citiriComentarii;
            return citeste(folder);
        };
        s.aduceComentarii = [this](QString, QUuid) -> QCoro::Task<InstantaneuComentarii> {
            ++m_aduceriComentarii;
            co_return m_comentariiRetea;
        };
        s.reteleConectate = [this](QUuid) { return m_conectate; };
        s.raspundeComentariu = [this](Comentariu c, QString text, QUuid) -> QCoro::Task<RaspunsComentariu> {
            // Recorded before the id is built from the size, so the first reply gets "trimis-1"
            // and not "trimis-0".
            m_trimise << c.cheie() + ": " + text;
            co_return RaspunsComentariu{"trimis-" + QString::number(m_trimise.size()), "Brutăria Ană 🇷🇴", text,
                                        ceasRaspuns(), true};
        };
        return s;
    }

    // One whole round: write raspunde.json, run a single pass to its end, read the answer. With
    // lucru set the request may be left in place without an answer, so callers check for the files
    // before relying on the returned object.
    QJsonObject trateaza(const QByteArray &cerere, bool lucru = false)
    {
        scrieFisier(m_folder + "/raspunde.json", cerere);
        asteapta(ComandaRaspuns::verificaCereri(ComenziDeTest::oFirma(m_folder), servicii(lucru)));
        return ComenziDeTest::raspuns(m_folder + "/raspunde-raspuns.json");
    }

    static QJsonArray raspunsuri(const QJsonObject &r) { return r.value("raspunsuri").toArray(); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The temporary folder lives as long as the test object, so files of the previous test or
        // data row would still be there. This removes the folder itself too, and mkpath below
        // creates it again together with m_folder.
        QDir(m_dir.path()).removeRecursively();
        m_folder = m_dir.path() + "/Brutăria Ană 🇷🇴";
        QVERIFY(QDir().mkpath(m_folder));
        m_mesajeRetea = {};
        // One conversation for each rule: c1 can be answered, c2 is exactly 24 hours old, c3 one
        // second younger, c4 ends with the firm's message, c5 has a time of receipt but no
        // messages, c6 has no recipient id.
        for (const ConversatiePrivata &c :
             {conversatie("facebook", "c1", 3600), conversatie("instagram", "c2", 86400),
              conversatie("instagram", "c3", 86399), conversatie("facebook", "c4", 7200, true),
              conversatie("facebook", "c5", 3600, false, true, false), conversatie("facebook", "c6", 3600, false, false)})
            m_mesajeRetea.conversatii.insert(c.cheie(), c);
        m_comentariiRetea = {};
        // k1 can be answered, k2 belongs to a network that is not connected, k3 was written by the
        // firm and k4 already has the firm's reply.
        for (const Comentariu &c : {comentariu("facebook", "k1"), comentariu("googleBusiness", "k2"),
                                    comentariu("instagram", "k3", true), comentariu("facebook", "k4", false, true)})
            m_comentariiRetea.comentarii.insert(c.cheie(), c);
        // The cache on disk starts equal to the networks, so the targets above are found without a
        // refresh and the fetch counters stay at 0 for them.
        Mesaje::salveaza(m_mesajeRetea, m_folder);
        Comentarii::salveaza(m_comentariiRetea, m_folder);
        m_conectate = {"facebook", "instagram"};
        m_aduceriMesaje = m_aduceriComentarii = m_citiriComentarii = 0;
        m_aducereEsuata = false;
        m_trimise.clear();
    }

    void forme_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<int>("elemente"); // -1: unreadable
        // Unknown keys such as "autor" are ignored, and a null "proba" is taken like a missing
        // one.
        QTest::newRow("lista") << QByteArray(R"({"raspunsuri": [{"retea": "facebook", "id": "k1", "text": "Mulțumim! 🥐"}, {"retea": "instagram", "id": "c2", "text": "Da", "tip": "mesaj", "aprobat": true, "proba": null}], "autor": "asistent"})") << 2;
        QTest::newRow("un element singur") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Mulțumim!", "aprobat": true})") << 1;
        // An empty list is a readable request with nothing to do, which is why it gives 0 and not
        // -1.
        QTest::newRow("lista goala") << QByteArray(R"({"raspunsuri": []})") << 0;
        QTest::newRow("lista la radacina") << QByteArray(R"([{"retea": "facebook", "id": "k1", "text": "Da"}])") << -1;
        QTest::newRow("fara text") << QByteArray(R"({"raspunsuri": [{"retea": "facebook", "id": "k1"}]})") << -1;
        QTest::newRow("id numeric") << QByteArray(R"({"retea": "facebook", "id": 17, "text": "Da"})") << -1;
        // Approval has to be a JSON boolean. The string "true" makes the request unreadable
        // instead of being taken for consent.
        QTest::newRow("aprobat text") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Da", "aprobat": "true"})") << -1;
        QTest::newRow("tip numeric") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Da", "tip": 1})") << -1;
        QTest::newRow("raspunsuri obiect") << QByteArray(R"({"raspunsuri": {"retea": "facebook", "id": "k1", "text": "Da"}})") << -1;
        QTest::newRow("obiect gol") << QByteArray("{}") << -1;
    }
    void forme()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(int, elemente);
        const std::optional<QList<ComandaRaspuns::Element>> decodat = ComandaRaspuns::decodeaza(cerere);
        // Maps an undecodable request to -1, so that it can't be mistaken for the empty list,
        // whose size is 0.
        QCOMPARE(decodat ? int(decodat->size()) : -1, elemente);
    }

    // Besides the rules themselves, the rows fix which one speaks first when several are broken.
    // For messages an empty text comes before the missing approval and so does a closed window;
    // for comments the missing approval comes before the connection.
    void reguli_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<bool>("trimis");
        QTest::addColumn<QString>("cont"); // null: the target was not found
        const QString pagina = "Brutăria Ană 🇷🇴";
        QTest::newRow("mesaj aprobat") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": " Da, avem! 🎉\n", "aprobat": true})") << QString() << true << pagina;
        // The dry run wins over the approval: no error, and nothing is sent.
        QTest::newRow("mesaj proba si aprobat") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da", "aprobat": true, "proba": true})") << QString() << false << pagina;
        QTest::newRow("mesaj neaprobat") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da"})") << textAprobare << false << pagina;
        QTest::newRow("mesaj aprobat false") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da", "aprobat": false})") << textAprobare << false << pagina;
        QTest::newRow("mesaj gol inaintea aprobarii") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": " \n\t"})") << textGol << false << pagina;
        // The limit belongs to the closed side: at 86400 seconds the reply is refused, while c3 in
        // the next row, at 86399, still gets it.
        QTest::newRow("mesaj la exact 24 de ore") << QByteArray(R"({"tip": "mesaj", "retea": "instagram", "id": "c2", "text": "Da", "aprobat": true})") << textFereastra << false << pagina;
        QTest::newRow("mesaj la o secunda sub 24 de ore") << QByteArray(R"({"tip": "mesaj", "retea": "instagram", "id": "c3", "text": "Da", "aprobat": true})") << QString() << true << pagina;
        QTest::newRow("fereastra inaintea aprobarii") << QByteArray(R"({"tip": "mesaj", "retea": "instagram", "id": "c2", "text": "Da"})") << textFereastra << false << pagina;
        QTest::newRow("ultimul mesaj al firmei") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c4", "text": "Da", "aprobat": true})") << textUltimul << false << pagina;
        // c5 was written to an hour ago, so its window is open, yet there is no message to answer.
        // It gets the same error as a conversation that ends with the firm's message.
        QTest::newRow("conversatie fara mesaje") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c5", "text": "Da", "aprobat": true})") << textUltimul << false << pagina;
        // A missing recipient id is reported with the text of the closed window, although the
        // message is only an hour old.
        QTest::newRow("fara destinatar") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c6", "text": "Da", "aprobat": true})") << textFereastra << false << pagina;
        QTest::newRow("trimitere esuata") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "un eșec", "aprobat": true})") << "Pagina nu mai e conectată." << false << pagina;
        // The id is looked up as a plain key. The dots and slashes lead nowhere, and neither c1
        // nor c2 is found.
        QTest::newRow("conversatie negasita") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1/../c2", "text": "Da", "aprobat": true})")
                                              << "Conversația nu e în .mesaje.json nici după o citire nouă (rețeaua sau id-ul greșite?)." << false << QString();
        QTest::newRow("comentariu aprobat") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Mulțumim! 🥐", "aprobat": true})") << QString() << true << "pagina-1";
        // The kind is compared exactly: anything but "mesaj" in small letters is looked up among
        // the comments, as "review" is in the next row.
        QTest::newRow("Mesaj cu majuscula e comentariu") << QByteArray(R"({"tip": "Mesaj", "retea": "facebook", "id": "k1", "text": "Mulțumim!", "aprobat": true})") << QString() << true << "pagina-1";
        QTest::newRow("review de proba") << QByteArray(R"({"tip": "review", "retea": "facebook", "id": "k1", "text": "Mulțumim!", "proba": true})") << QString() << false << "pagina-1";
        QTest::newRow("comentariu gol") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "  "})") << "Răspunsul e gol." << false << "pagina-1";
        QTest::newRow("comentariu neaprobat") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Mulțumim!", "aprobat": null})") << textAprobare << false << "pagina-1";
        // A dry run gets past the approval but not past the connection, so it shows the error a
        // real reply would meet.
        QTest::newRow("Google neconectat, de proba") << QByteArray(R"({"retea": "googleBusiness", "id": "k2", "text": "Mulțumim!", "proba": true})") << "Google nu e conectat în Setări." << false << "pagina-1";
        QTest::newRow("aprobarea inaintea conexiunii") << QByteArray(R"({"retea": "googleBusiness", "id": "k2", "text": "Mulțumim!"})") << textAprobare << false << "pagina-1";
        QTest::newRow("comentariul firmei") << QByteArray(R"({"retea": "instagram", "id": "k3", "text": "Da", "aprobat": true})") << "Comentariul e al firmei; nu cere răspuns." << false << "pagina-1";
        QTest::newRow("are deja raspunsul firmei") << QByteArray(R"({"retea": "facebook", "id": "k4", "text": "Da", "aprobat": true})") << textAlDoilea << false << "pagina-1";
        QTest::newRow("retea fara comentarii") << QByteArray(R"({"retea": "tiktok", "id": "k1", "text": "Da", "aprobat": true})")
                                               << "Comentariul nu e în .comentarii.json nici după o citire nouă (rețeaua sau id-ul greșite?)." << false << QString();
    }
    void reguli()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, eroare);
        QFETCH(bool, trimis);
        QFETCH(QString, cont);
        const QJsonObject r = trateaza(element);
        // An error at the top level is about the request as a whole. A refused reply carries its
        // error inside its own element.
        QVERIFY(!r.contains("eroare"));
        QCOMPARE(raspunsuri(r).size(), 1);
        const QJsonObject o = raspunsuri(r).first().toObject();
        const QJsonObject cerere = QJsonDocument::fromJson(element).object();
        QCOMPARE(o.value("retea"), cerere.value("retea"));
        QCOMPARE(o.value("id"), cerere.value("id"));
        // The kind is echoed for "mesaj" alone; for "Mesaj", "review" or no kind the answer has no
        // text there.
        QCOMPARE(o.value("tip").toString(), cerere.value("tip") == QJsonValue("mesaj") ? QString("mesaj") : QString());
        QCOMPARE(o.value("proba").toBool(), cerere.value("proba").toBool());
        QCOMPARE(o.value("eroare").toString(), eroare);
        // A null and an empty QString compare equal, so the line above can't tell a missing key
        // from an empty error. This one requires the key to be absent on success.
        QCOMPARE(o.contains("eroare"), !eroare.isNull());
        QCOMPARE(o.value("trimis").toBool(), trimis);
        QCOMPARE(o.value("cont").toString(), cont);
        // The author is given whenever the target was found, for messages too and even when the
        // reply was refused.
        QCOMPARE(o.contains("autor_comentariu"), !cont.isNull());
        QCOMPARE(o.contains("id_raspuns"), trimis);
        // Only what went out was sent, trimmed, and it is in the cache now.
        QCOMPARE(m_trimise.size(), trimis ? 1 : 0);
        if (trimis) {
            // The first row sends " Da, avem! 🎉\n" and expects "Da, avem! 🎉" both at the network
            // and in the cache.
            const QString text = cerere.value("text").toString().trimmed();
            QVERIFY(m_trimise.first().endsWith(": " + text));
            // Built the way the caches key their entries, network and id joined by a bar, as in
            // "facebook|c1".
            const QString cheie = cerere.value("retea").toString() + "|" + cerere.value("id").toString();
            if (o.contains("tip"))
                QCOMPARE(Mesaje::citeste(m_folder).conversatii.value(cheie).mesaje.last().text, text);
            else
                QCOMPARE(Comentarii::citeste(m_folder)->comentarii.value(cheie).raspunsuri.last().text, text);
        }
    }

    // Messages answer first; a second reply to the same target meets the first one in the cache.
    void douaPeAcelasiTinta()
    {
        // The request alternates k1, c1, k1, c1, so an answer in the order of the request would
        // differ from the expected one.
        const QJsonObject r = trateaza(R"({"raspunsuri": [
            {"retea": "facebook", "id": "k1", "text": "Mulțumim! 🥐", "aprobat": true},
            {"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da, avem.", "aprobat": true},
            {"retea": "facebook", "id": "k1", "text": "Încă o dată", "aprobat": true},
            {"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Și mâine.", "aprobat": true}]})");
        QStringList rezultat;
        for (const QJsonValue &v : raspunsuri(r)) {
            const QJsonObject o = v.toObject();
            // An element has either a reply id or an error; the absent one adds an empty string,
            // so a single line shows the outcome.
            rezultat << o.value("id").toString() + " " + o.value("id_raspuns").toString() + o.value("eroare").toString();
        }
        // c1 gets trimis-1 although k1 stands first in the request, which shows that messages were
        // sent first and not merely listed first.
        QCOMPARE(rezultat, QStringList({"c1 trimis-1", "c1 " + textUltimul, "k1 trimis-2", "k1 " + textAlDoilea}));
    }

    void reimprospatare_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<int>("aduceriMesaje");
        QTest::addColumn<int>("aduceriComentarii");
        QTest::addColumn<bool>("comentariiCitite");
        // When all targets are cached messages there is no fetch, and the comment cache isn't even
        // opened.
        QTest::newRow("doar mesaje gasite") << QByteArray(R"({"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da", "proba": true})") << 0 << 0 << false;
        // The refresh is made once for the whole request, not once for each target that isn't
        // found.
        QTest::newRow("doua mesaje lipsa, o citire") << QByteArray(R"({"raspunsuri": [{"tip": "mesaj", "retea": "facebook", "id": "x1", "text": "Da"}, {"tip": "mesaj", "retea": "facebook", "id": "x2", "text": "Da"}]})") << 1 << 0 << false;
        // A dry run refreshes too, since it must tell whether the target exists. The failed lookup
        // of x1 and that of x2 share one fetch.
        QTest::newRow("comentarii lipsa la proba, o citire") << QByteArray(R"({"raspunsuri": [{"retea": "tiktok", "id": "x1", "text": "Da", "proba": true}, {"retea": "facebook", "id": "x2", "text": "Da", "proba": true}]})") << 0 << 1 << true;
        QTest::newRow("comentariu gasit") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Da", "proba": true})") << 0 << 0 << true;
    }
    void reimprospatare()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(int, aduceriMesaje);
        QFETCH(int, aduceriComentarii);
        QFETCH(bool, comentariiCitite);
        trateaza(cerere);
        QCOMPARE(m_aduceriMesaje, aduceriMesaje);
        QCOMPARE(m_aduceriComentarii, aduceriComentarii);
        // Checks whether the cache was read and not how often, because the number of reads is no
        // part of the rule.
        QCOMPARE(m_citiriComentarii > 0, comentariiCitite);
    }

    // A target the refresh brings is answered from the fresh cache.
    void tintaAdusaDeReimprospatare()
    {
        ConversatiePrivata noua = conversatie("instagram", "nou", 60);
        // Added after init() has saved the cache, so the conversation exists on the network alone
        // and can be found through a refresh only.
        m_mesajeRetea.conversatii.insert(noua.cheie(), noua);
        const QJsonObject r = trateaza(R"({"tip": "mesaj", "retea": "instagram", "id": "nou", "text": "Bună! 👋", "aprobat": true})");
        QCOMPARE(m_aduceriMesaje, 1);
        QCOMPARE(raspunsuri(r).first().toObject().value("trimis").toBool(), true);
    }

    // A refresh that fails still leaves an answer for every element.
    void reimprospatareEsuata()
    {
        m_aducereEsuata = true;
        const QJsonObject r = trateaza(R"({"raspunsuri": [{"tip": "mesaj", "retea": "facebook", "id": "x1", "text": "Da"}, {"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da", "proba": true}]})");
        QCOMPARE(raspunsuri(r).size(), 2);
        // The answer names the target that wasn't found, not the network failure behind it. c1,
        // which was in the cache all along, is answered as usual.
        QVERIFY(raspunsuri(r).at(0).toObject().value("eroare").toString().startsWith("Conversația nu e în"));
        QVERIFY(!raspunsuri(r).at(1).toObject().contains("eroare"));
    }

    void lasatNeobisnuit_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::newRow("legatura la o cerere") << "legatura";
        QTest::newRow("legatura fara tinta") << "legatura-moarta";
        QTest::newRow("teava") << "teava";
    }
    // A left-aside request that is no plain file is answered as unreadable and taken aside, so the
    // business's next request is answered at the next pass instead of waiting behind it for ever.
    void lasatNeobisnuit()
    {
        QFETCH(QString, fel);
        // Dated the day before the fixed clock, so that the new name it gets when taken aside can
        // be told from this one.
        const QString lasat = m_folder + "/raspunde-lasat-2025-02-28 10-00-00.json";
        // Valid on purpose: in the first row the link leads to a request that could be answered,
        // so the expected error shows that the link itself is refused, whatever it points to.
        const QByteArray cerereValida = R"({"retea": "facebook", "id": "k1", "text": "Mulțumim 🇷🇴!", "proba": true})";
        if (fel == "legatura") {
            scrieFisier(m_dir.path() + "/alta.json", cerereValida);
            QVERIFY(QFile::link(m_dir.path() + "/alta.json", lasat));
        } else if (fel == "legatura-moarta") {
            QVERIFY(QFile::link(m_dir.path() + "/nu-exista.json", lasat));
        } else {
            // Opening a pipe for reading normally blocks until someone writes to it, so a pass
            // that opened it like a file would hang here instead of failing.
            QCOMPARE(::mkfifo(QFile::encodeName(lasat).constData(), 0600), 0);
        }
        scrieFisier(m_folder + "/raspunde.json", cerereValida);

        // The first pass deals with the left-aside entry; the fresh raspunde.json waits for the
        // second pass below.
        asteapta(ComandaRaspuns::verificaCereri(ComenziDeTest::oFirma(m_folder), servicii()));
        QJsonObject r = ComenziDeTest::raspuns(m_folder + "/raspunde-raspuns.json");
        QVERIFY(r.value("eroare").toString().startsWith("Fișierul nu se poate citi."));
        // The day is that of the fixed clock and not 2025-02-28: the entry got a new name when it
        // was taken aside.
        QVERIFY(r.value("cerere").toString().startsWith("raspunde-2025-03-01"));
        QVERIFY(CerereFisier::lasate(m_folder, "raspunde.json").isEmpty());

        asteapta(ComandaRaspuns::verificaCereri(ComenziDeTest::oFirma(m_folder), servicii()));
        r = ComenziDeTest::raspuns(m_folder + "/raspunde-raspuns.json");
        QVERIFY(!r.contains("eroare"));
        QCOMPARE(raspunsuri(r).size(), 1);
        QVERIFY(!QFileInfo::exists(m_folder + "/raspunde.json"));
        QVERIFY(m_trimise.isEmpty());
    }

    void buildDeLucru_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<bool>("luata");
        QTest::newRow("toate de proba") << QByteArray(R"({"raspunsuri": [{"retea": "facebook", "id": "k1", "text": "Da", "proba": true}, {"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da", "proba": true, "aprobat": true}]})") << true;
        QTest::newRow("lista goala") << QByteArray(R"({"raspunsuri": []})") << true;
        // One element that isn't a dry run holds back the entire request, the dry run beside it
        // included. Answering half would leave the main build a request already partly handled.
        QTest::newRow("unul fara proba") << QByteArray(R"({"raspunsuri": [{"retea": "facebook", "id": "k1", "text": "Da", "proba": true}, {"retea": "facebook", "id": "k1", "text": "Da", "aprobat": true}]})") << false;
        QTest::newRow("proba false") << QByteArray(R"({"retea": "facebook", "id": "k1", "text": "Da", "proba": false})") << false;
        // An unreadable request isn't reported by the work build; it stays for the main one.
        QTest::newRow("nu se poate citi") << QByteArray(R"([])") << false;
    }
    // The work build answers dry runs only; anything else waits for the main build, untouched.
    void buildDeLucru()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(bool, luata);
        const QJsonObject r = trateaza(cerere, true);
        QCOMPARE(!QFileInfo::exists(m_folder + "/raspunde.json"), luata);
        QCOMPARE(QFileInfo::exists(m_folder + "/raspunde-raspuns.json"), luata);
        QVERIFY(m_trimise.isEmpty());
        if (!luata) {
            // Untouched means byte for byte, and the next line adds that neither the networks nor
            // the comment cache were consulted.
            QCOMPARE(continut(m_folder + "/raspunde.json"), cerere);
            QCOMPARE(m_aduceriMesaje + m_aduceriComentarii + m_citiriComentarii, 0);
        } else {
            QVERIFY(!r.contains("eroare"));
        }
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included below for its
// meta-object and test slots to exist.
CORVALINA_TEST_MAIN(TestComandaRaspuns)
#include "tst_comandaraspuns.moc"
