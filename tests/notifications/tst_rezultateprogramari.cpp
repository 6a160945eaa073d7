/*
 * Checks how NotificariPublicare turns the per-network results of a scheduled job into the notice
 * a user reads and into the links of its history entry. The helpers build JSON, and the job is
 * decoded from it with ProgramareServer::dinJson, so a row states what the server would send and
 * not a hand-filled struct. Each _data slot supplies the rows for the slot of the same name. The
 * rows share no state, so they can be reordered or run alone.
 */
#include "mediudetest.h"
#include "notifications/notificaripublicare.h"
#include "server/programareserver.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString idJobRezultate = QStringLiteral("9f2c4e1a7b3d5f60a1b2c3d4e5f60718");

// Only the state, the results and the attempt count vary between rows; the identifier stays fixed
// so that the expected notice identifier can be written as that constant plus a suffix.
ProgramareServer jobRezultate(const QString &stare, const QJsonObject &rezultate, qint64 incercari = 1)
{
    const QJsonObject json{{"id", idJobRezultate}, {"cand", 1796112000000.0}, {"stare", stare},
                           {"rezultate", rezultate}, {"incercari", incercari}};
    // QVERIFY cannot be used here because it expands to a bare return, which a function returning
    // a value does not allow. qFatal stops the run instead, before an empty optional is
    // dereferenced.
    const std::optional<ProgramareServer> job = ProgramareServer::dinJson(json);
    if (!job)
        qFatal("job de test nedecodabil");
    return *job;
}

QJsonObject publicatRezultate(const QString &link = QString())
{
    // The link key is left out when there is no address, so these rows cover a result without the
    // key and not one with an empty string.
    QJsonObject r{{"publicat", true}};
    if (!link.isEmpty())
        r.insert("link", link);
    return r;
}

QJsonObject eroareRezultate(const QString &eroare)
{
    return {{"publicat", false}, {"eroare", eroare}};
}

// Empty retea and url arguments leave those fields as constructed. That is how a row expects a
// link with no known network or no address, which is different from one holding an empty string.
IstoricNotificari::Link linkRezultate(const QString &nume, const QString &retea, bool publicat,
                                      const QString &url = QString())
{
    IstoricNotificari::Link l;
    l.nume = nume;
    if (!retea.isEmpty())
        l.retea = retea;
    l.publicat = publicat;
    if (!url.isEmpty())
        l.url = url;
    return l;
}

} // namespace


// What the user reads of a timed job's outcome, and the chips its history entry shows.
class TestRezultateProgramari : public QObject
{
    Q_OBJECT

private slots:
    void textRezultat_data()
    {
        QTest::addColumn<ProgramareServer>("job");
        QTest::addColumn<std::optional<QString>>("titluPostare");
        QTest::addColumn<QString>("titlu"); // empty: no notice
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("sufix"); // after the job identifier

        // No title at all gives the generic "Postarea programată" without quotes. A title that is
        // present but empty is still quoted, as the row with titlu("") shows.
        const std::optional<QString> faraTitlu;
        const auto titlu = [](const char *t) { return std::optional<QString>(QString::fromUtf8(t)); };

        // A waiting job with at least one error announces a retry: first the networks that worked,
        // then one line per error. The attempt number ends the identifier, so attempt 1 and
        // attempt 2 of the same job give different notices.
        QTest::newRow("reîncercare după ce a plecat pe două rețele")
            << jobRezultate("asteapta", {{"facebook", publicatRezultate("https://www.facebook.com/1")},
                                         {"instagram", publicatRezultate()},
                                         {"linkedin", eroareRezultate("conexiunea a expirat.")}})
            << titlu("Lumina de dimineață") << "Nu a plecat peste tot: „Lumina de dimineață”"
            << "A plecat pe Facebook, Instagram. Se reîncearcă în 10 minute:\nLinkedIn: conexiunea a expirat."
            << "|reincearca|1";
        QTest::newRow("eșuat")
            << jobRezultate("esuat", {{"tiktok", eroareRezultate("filmul e mai scurt de 3 secunde.")}})
            << titlu("Atelierul de vineri") << "N-a plecat: „Atelierul de vineri”"
            << "TikTok: filmul e mai scurt de 3 secunde." << "|esuat";
        // With no error to list the body is empty, but the notice itself still exists.
        QTest::newRow("eșuat fără erori: corp gol") << jobRezultate("esuat", {}) << faraTitlu
            << "N-a plecat: Postarea programată" << "" << "|esuat";
        // The state decides the title, not the results: "gata" reads as published even when no
        // network reports it, and the body then drops the list of networks.
        QTest::newRow("gata fără nimic publicat")
            << jobRezultate("gata", {{"facebook", QJsonObject{{"publicat", false}}}}) << faraTitlu
            << "Publicat: Postarea programată" << "A plecat." << "|gata";
        // Notes follow the sentence on the same line, separated by spaces, while errors go on
        // lines of their own. The LinkedIn note appears although that network did not publish.
        QTest::newRow("notele pe același rând")
            << jobRezultate("gata", {{"facebook", QJsonObject{{"publicat", true}, {"nota", "fără previzualizare 🖼️"}}},
                                     {"linkedin", QJsonObject{{"publicat", false}, {"nota", "doar text"}}}})
            << titlu("Tort 🎂 pentru 👩‍👩‍👧") << "Publicat: „Tort 🎂 pentru 👩‍👩‍👧”"
            << "A plecat pe Facebook. Facebook: fără previzualizare 🖼️ LinkedIn: doar text" << "|gata";
        QTest::newRow("încercarea 2, nimic plecat")
            << jobRezultate("asteapta", {{"threads", eroareRezultate("limita zilnică 👍🏽")}}, 2) << faraTitlu
            << "Nu a plecat peste tot: Postarea programată"
            << "Se reîncearcă în 10 minute:\nThreads: limita zilnică 👍🏽" << "|reincearca|2";
        // The two Facebook keys differ after the slash but share a label and an error text, so
        // they collapse into one line. Instagram has another text and keeps its own.
        QTest::newRow("erori identice o singură dată")
            << jobRezultate("esuat", {{"facebook/111", eroareRezultate("pagina nu mai e a ta.")},
                                      {"facebook/222", eroareRezultate("pagina nu mai e a ta.")},
                                      {"instagram", eroareRezultate("imaginea e prea mare.")}})
            << titlu("Sarmale 🇷🇴") << "N-a plecat: „Sarmale 🇷🇴”"
            << "Facebook: pagina nu mai e a ta.\nInstagram: imaginea e prea mare." << "|esuat";
        // By key, facebookStory would come first; by label, "Story Facebook" falls between
        // LinkedIn and YouTube. The list must be sorted after keys are turned into labels.
        QTest::newRow("etichete în ordinea textului, nu a cheilor")
            << jobRezultate("gata", {{"youtube", publicatRezultate()}, {"linkedin", publicatRezultate()},
                                     {"googleBusiness", publicatRezultate()}, {"facebookStory", publicatRezultate()}})
            << titlu("") << "Publicat: „”" << "A plecat pe Google, LinkedIn, Story Facebook, YouTube." << "|gata";
        // U+FB01 comes before U+1F600 by code point, after it by UTF-16 unit.
        QTest::newRow("ordine după punct de cod")
            << jobRezultate("gata", {{"😀", publicatRezultate()}, {"ﬁlm", publicatRezultate()}}) << faraTitlu
            << "Publicat: Postarea programată" << "A plecat pe ﬁlm, 😀." << "|gata";
        // Different keys can map to one label, here facebook and facebookVideo, and the label is
        // then written once.
        QTest::newRow("aceeași etichetă o dată")
            << jobRezultate("gata", {{"facebook", publicatRezultate()}, {"facebookVideo", publicatRezultate()}})
            << faraTitlu << "Publicat: Postarea programată" << "A plecat pe Facebook." << "|gata";
        // Waiting without an error means there is nothing to report yet, even though one network
        // has already published.
        QTest::newRow("așteaptă fără erori") << jobRezultate("asteapta", {{"facebook", publicatRezultate()}})
            << faraTitlu << "" << "" << "";
        // A running or cancelled job gives no notice even when its results hold an error, so the
        // state is decisive here too.
        QTest::newRow("în curs") << jobRezultate("in_curs", {{"facebook", eroareRezultate("x")}}) << faraTitlu
            << "" << "" << "";
        QTest::newRow("anulată") << jobRezultate("anulata", {{"facebook", eroareRezultate("x")}}) << faraTitlu
            << "" << "" << "";
    }
    void textRezultat()
    {
        QFETCH(ProgramareServer, job);
        QFETCH(std::optional<QString>, titluPostare);
        QFETCH(QString, titlu);
        QFETCH(QString, corp);
        QFETCH(QString, sufix);
        const std::optional<NotificariPublicare::TextRezultat> text = NotificariPublicare::textRezultat(job, titluPostare);
        // An empty expected title stands for an empty optional. The return keeps the checks below
        // from dereferencing it.
        if (titlu.isEmpty()) {
            QVERIFY(!text);
            return;
        }
        QVERIFY(text);
        QCOMPARE(text->titlu, titlu);
        QCOMPARE(text->corp, corp);
        QCOMPARE(text->identificator, idJobRezultate + sufix);
    }

    void linkuriRezultat_data()
    {
        QTest::addColumn<QJsonObject>("rezultate");
        QTest::addColumn<QList<IstoricNotificari::Link>>("linkuri");

        const QString fb = QStringLiteral("https://www.facebook.com/p/1");
        const QString fb2 = QStringLiteral("https://www.facebook.com/p/2");
        // Links follow the order of the JSON keys, which QJsonObject keeps sorted: facebookStory,
        // googleBusiness, linkedin, youtube. The notice text orders the same four by label, so the
        // two orders must not be merged into one.
        QTest::newRow("ordinea cheilor")
            << QJsonObject{{"youtube", publicatRezultate("https://youtu.be/x")}, {"linkedin", publicatRezultate()},
                           {"googleBusiness", publicatRezultate()}, {"facebookStory", publicatRezultate(fb)}}
            << QList{linkRezultate("Story Facebook", "facebook", true, fb), linkRezultate("Google", "googleBusiness", true),
                     linkRezultate("LinkedIn", "linkedin", true), linkRezultate("YouTube", "youtube", true, "https://youtu.be/x")};
        // The part after the slash is dropped from the name. An unknown key such as vimeo is still
        // listed under its raw key, with no network set.
        QTest::newRow("variantă cu subcheie și cheie necunoscută")
            << QJsonObject{{"youtubeShort/canal", publicatRezultate()}, {"vimeo", eroareRezultate("necunoscut")}}
            << QList{linkRezultate("vimeo", "", false), linkRezultate("youtubeShort", "youtube", true)};
        QTest::newRow("adresa unui rezultat nepublicat nu se arată")
            << QJsonObject{{"instagram", QJsonObject{{"publicat", false}, {"link", "https://www.instagram.com/p/z"}}}}
            << QList{linkRezultate("Instagram", "instagram", false)};
        // Both keys are named Facebook, so one link remains. The first result has no "publicat"
        // key and counts as unpublished, so the later published one replaces it together with its
        // address.
        QTest::newRow("nepublicat, apoi publicat: cel publicat")
            << QJsonObject{{"facebook", QJsonObject{{"eroare", "x"}, {"link", fb}}}, {"facebookVideo", publicatRezultate(fb2)}}
            << QList{linkRezultate("Facebook", "facebook", true, fb2)};
        // The reverse order: a published link is not overwritten by a later failure under the same
        // name.
        QTest::newRow("publicat, apoi nepublicat: primul rămâne")
            << QJsonObject{{"facebook", publicatRezultate(fb)}, {"facebookVideo", eroareRezultate("x")}}
            << QList{linkRezultate("Facebook", "facebook", true, fb)};
    }
    void linkuriRezultat()
    {
        QFETCH(QJsonObject, rezultate);
        QFETCH(QList<IstoricNotificari::Link>, linkuri);
        QCOMPARE(NotificariPublicare::linkuriRezultat(jobRezultate("gata", rezultate)), linkuri);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp; without
// it the class's meta-object code would be missing at link time.
CORVALINA_TEST_MAIN(TestRezultateProgramari)
#include "tst_rezultateprogramari.moc"
