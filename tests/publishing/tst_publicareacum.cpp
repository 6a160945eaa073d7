/*
 * Runs publicaAcum against a local server that plays both the own hosting server and the networks.
 * init starts a fresh server and refills the vault, each case queues the answers it needs, and
 * publica waits for one result per network. The case then compares the results, the number of
 * hosting requests and the keys deleted. Answers must be queued before publishing and are used in
 * order, so "k1" belongs to the first photo hosted, "k2" to the second accepted one, and so on.
 */
#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "model/firma.h"
#include "publishing/jurnalpublicari.h"
#include "publishing/publicareacum.h"
#include "server/seif.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QUrlQuery>

// Publishing one post at once on several networks: their order, hosting each photo once,
// the copies Google keeps and those deleted at the end, and one network failing alone.
class TestPublicareAcum : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Lives as long as the test object, so photo files made by one case are still there for the
    // next.
    QTemporaryDir m_dosar;
    const QUuid m_idSeif = QUuid::fromString(QStringLiteral("{5e6f7081-92a3-4bb4-8d5e-6f708192a3b4}"));
    Firma *m_firma = nullptr;
    // Hostings accepted so far in the current case; init sets it back to 0 so that keys start from
    // k1 each time.
    int m_gazduite = 0;

    // The same name gives the same path, so foto("b") in two networks' lists is one photo; the
    // cases about reusing a hosted copy rest on this. The name is also written into the contents,
    // so differently named photos differ in their bytes.
    ImaginePregatita foto(const QString &nume)
    {
        const QString cale = m_dosar.filePath(nume + QStringLiteral(".jpg"));
        if (!QFile::exists(cale)) {
            QFile f(cale);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("nu pot scrie %s", qPrintable(cale));
            f.write("\xFF\xD8\xFF\xE0 " + nume.toUtf8() + " \xFF\xD9");
        }
        return {cale, 1080, 1080};
    }

    // The next hosting the own server accepts gets the key "k<n>".
    void gazduireAcceptata(int statusStergere = 204)
    {
        const QString cheie = QStringLiteral("k%1").arg(++m_gazduite);
        // The answers follow a photo through the server: this one hands out the key, the upload
        // address and the public address, the next accepts the upload, and the last answers the
        // deletion.
        m_server->raspundeJson("/fisiere", 200,
                               QJsonObject{{"cheie", cheie},
                                           {"urcare", m_server->adresa().toString() + "/incarcare/" + cheie},
                                           {"adresa", "https://cdn.corvalina.ro/" + cheie + ".jpg"}});
        m_server->raspunde("/incarcare/" + cheie, 200);
        // Queued even for copies that a case expects to be kept; sterse() looks at the requests
        // received, so a wrong deletion still shows.
        m_server->raspunde("/fisiere/" + cheie, statusStergere);
    }

    // Takes the last path segment of each DELETE, so "/fisiere/k1" gives "k1". Sorting frees the
    // cases from the order of deletion, while a key deleted twice would appear twice and fail the
    // comparison.
    QStringList sterse() const
    {
        QStringList chei;
        for (const auto &c : m_server->cereri())
            if (c.metoda == "DELETE")
                chei << c.cale.section('/', -1);
        chei.sort();
        return chei;
    }

    // Sends with the optional arguments left empty and blocks until the list of results is ready,
    // so a case can inspect the server's requests right afterwards.
    QList<RezultatPublicare> publica(const QMap<Retea, QList<ImaginePregatita>> &imagini, const QMap<Retea, QString> &texte = QMap<Retea, QString>())
    {
        return asteapta(publicaAcum(imagini, texte, *m_firma, std::nullopt, {}, std::nullopt));
    }

    // The sentence expected from a network that can be connected but has no publisher yet; these
    // cases meet it on TikTok and X.
    static QString nuEInca(const QString &retea) { return "Publicarea pe " + retea + " vine în curând."; }

public:
    TestPublicareAcum() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.acum"); }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        // The server has to exist by now, since its address is what the interfaces are pointed at.
        toateInterfeteleSpre(m_server->adresa());
        qputenv("CORVALINA_GOOGLE_BUSINESS", m_server->adresa().toString().toUtf8());
        qputenv("CORVALINA_SITE_FACEBOOK", "https://www.facebook.com");
        // The identifier is the same in every case, so pages or locations written by the previous
        // one would otherwise still be connected.
        Seif::stergeFirma(m_idSeif);
        Seif::scrieSesiunea("sesiune");
        // These two are connected in every case; the Facebook and Google entries are written by
        // the cases that need them.
        for (Retea retea : {Retea::tiktok, Retea::x})
            scrieInSeif(m_idSeif, retea, QJsonObject{{"access_token", "cheie-" + rawValue(retea)}});
        m_firma = new Firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, m_idSeif, this);
        m_gazduite = 0;
    }

    void cleanup()
    {
        delete m_firma;
        // A new server per case means that neither leftover answers nor recorded requests reach
        // the next one.
        delete m_server;
    }

    void reteleleMergInOrdineaLorSiUnaCazutaNuLeOpresteCelelalte()
    {
        // A page receives the post only when its id is also in paginiAlese, so both lists name
        // 101.
        scrieInSeif(m_idSeif, Retea::facebook,
                    QJsonObject{{"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", QStringLiteral("Cofetăria Brașov")}, {"access_token", "cheie-pagina"}}}},
                                {"paginiAlese", QJsonArray{"101"}}});
        gazduireAcceptata();
        m_server->raspunde("/v26.0/101/photos", 200, R"({"id":"9","post_id":"101_9"})");
        QMap<Retea, QList<ImaginePregatita>> imagini;
        // Telegram was not connected in the vault, which makes it the network that fails here. It
        // is inserted before Facebook to show that the results do not follow the order of
        // insertion.
        imagini.insert(Retea::telegram, {foto("tort")});
        imagini.insert(Retea::facebook, {foto("tort")});
        imagini.insert(Retea::youtube, {});

        const QList<RezultatPublicare> rezultate = publica(imagini, {{Retea::facebook, QStringLiteral("Tort 🎂 de Ziua Națională 🇷🇴")}});

        // Three networks were asked for, but YouTube has no photos and so yields no result at all,
        // not even an error.
        QCOMPARE(rezultate.size(), 2);
        QCOMPARE(rezultate[0].retea, Retea::facebook);
        QVERIFY2(!rezultate[0].eroare, qPrintable(rezultate[0].eroare.value_or("")));
        QVERIFY(rezultate[0].plecat);
        QCOMPARE(rezultate[0].postari.size(), 1);
        // With a single page reached, the network's link is that of its only post.
        QCOMPARE(rezultate[0].link, rezultate[0].postari.first().link);
        // Facebook must be given the hosted address of the photo, not the path on disk.
        QCOMPARE(QUrlQuery(QString::fromUtf8(m_server->cereriPentru("/v26.0/101/photos").first().corp)).queryItemValue("url", QUrl::FullyDecoded),
                 QStringLiteral("https://cdn.corvalina.ro/k1.jpg"));
        QCOMPARE(rezultate[1].retea, Retea::telegram);
        QVERIFY(!rezultate[1].plecat);
        // Only the presence of a sentence is checked, as its wording is not this case's subject.
        QVERIFY(rezultate[1].eroare && !rezultate[1].eroare->isEmpty());
        QVERIFY(rezultate[1].postari.isEmpty());
        // Telegram sends its own files: only Facebook's copy was hosted, and it goes at the end.
        QCOMPARE(m_server->cereriPentru("/fisiere").size(), 1);
        QCOMPARE(sterse(), QStringList{"k1"});
    }

    // A network that quotes the page's token back, in its error sentence, in the post's
    // identifier or in a header: neither the outcome shown nor the published-posts log holds it.
    void tokenulCitatNuAjungeNicaieri_data()
    {
        QTest::addColumn<QString>("unde");
        QTest::newRow("în mesajul erorii") << "mesaj";
        QTest::newRow("în identificatorul postării") << "camp";
        QTest::newRow("într-un antet") << "antet";
    }
    void tokenulCitatNuAjungeNicaieri()
    {
        QFETCH(QString, unde);
        // Used both as the page's key in the vault and as the text quoted back, so finding it
        // anywhere later means that it leaked.
        const QString token = QStringLiteral("EAAGpaginaCofetarie7ZBq");
        scrieInSeif(m_idSeif, Retea::facebook,
                    QJsonObject{{"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", QStringLiteral("Cofetăria Brașov")}, {"access_token", token}}}},
                                {"paginiAlese", QJsonArray{"101"}}});
        gazduireAcceptata();
        ServerDeTest::Raspuns raspuns;
        // Only the first variant is a refusal. In the other two the post goes out, with the token
        // inside post_id or in a response header.
        if (unde == "mesaj") {
            raspuns.status = 400;
            raspuns.corp = QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", "Invalid OAuth access token: " + token}, {"code", 190}}}})
                               .toJson();
        } else if (unde == "camp") {
            raspuns.corp = QJsonDocument(QJsonObject{{"id", "9"}, {"post_id", "101_" + token}}).toJson();
        } else {
            raspuns.corp = R"({"id":"9","post_id":"101_9"})";
            raspuns.antete = {{"WWW-Authenticate", "Bearer error=\"invalid_token\", token=\"" + token.toUtf8() + "\""}};
        }
        m_server->raspunde("/v26.0/101/photos", raspuns);
        QTemporaryDir folder;

        const QList<RezultatPublicare> rezultate = publica({{Retea::facebook, {foto("tort")}}}, {{Retea::facebook, QStringLiteral("Tort 🎂")}});
        // The outcome goes through the log as well, because a token kept in a result would be
        // written to disk from there.
        JurnalPublicari::adaugaDePeMac(rezultate, QStringLiteral("Tort 🎂"), folder.path(),
                                       QDateTime(QDate(2026, 12, 17), QTime(12, 0)));

        QCOMPARE(rezultate.size(), 1);
        QCOMPARE(rezultate[0].plecat, unde != "mesaj");
        // The token is replaced by "…" while the rest of the network's sentence stays readable;
        // endsWith leaves room for the page's name in front.
        if (unde == "mesaj")
            QVERIFY2(rezultate[0].eroare && rezultate[0].eroare->endsWith("Invalid OAuth access token: …"), qPrintable(rezultate[0].eroare.value_or("")));
        QVERIFY(!rezultate[0].eroare.value_or("").contains(token));
        // An id or link may be absent altogether, which also passes; what may not happen is that
        // either contains the token.
        for (const PostarePlecata &p : rezultate[0].postari)
            QVERIFY(!p.id.value_or("").contains(token) && !p.link.value_or(QUrl()).toString().contains(token));
        // A refused post leaves nothing to record, so the log file is not even created.
        QCOMPARE(QFile::exists(folder.filePath(".postari-publicate.json")), unde != "mesaj");
        // Searches the files under the test environment's root, so a copy left anywhere there
        // fails the case, not just one in the log.
        QCOMPARE(FisiereDeTest::fisiereCu(MediuDeTest::radacina(), token), QStringList());
    }

    void reteleleFaraPublicatorGazduiescOdataSiSterg()
    {
        // Two hostings are queued for three uses: "a" becomes k1, "b" becomes k2, and X reuses k2.
        // Hosting "b" again would show as a third request to /fisiere.
        gazduireAcceptata();
        gazduireAcceptata();
        QMap<Retea, QList<ImaginePregatita>> imagini{{Retea::tiktok, {foto("a"), foto("b")}}, {Retea::x, {foto("b")}}};

        const QList<RezultatPublicare> rezultate = publica(imagini);

        QCOMPARE(rezultate, (QList<RezultatPublicare>{{Retea::tiktok, std::nullopt, nuEInca("TikTok"), false, {}},
                                                      {Retea::x, std::nullopt, nuEInca(nume(Retea::x)), false, {}}}));
        QCOMPARE(m_server->cereriPentru("/fisiere").size(), 2);
        // Nothing was published, so no copy is still needed and both are removed.
        QCOMPARE(sterse(), (QStringList{"k1", "k2"}));
    }

    void googlePastreazaCopiileFolosite()
    {
        // The key is marked as received now and valid for 3600 seconds, so it has not expired when
        // Google's turn comes. Both locations are ticked, which is why the sentence below counts
        // two profiles.
        scrieInSeif(m_idSeif, Retea::googleBusiness,
                    QJsonObject{{"access_token", "cheie-g"},
                                {"primitLa", double(QDateTime::currentMSecsSinceEpoch())},
                                {"expires_in", 3600},
                                {"locatii", QJsonArray{QJsonObject{{"cont", "accounts/7"}, {"id", "locations/1"}, {"nume", QStringLiteral("Brașov")}},
                                                       QJsonObject{{"cont", "accounts/7"}, {"id", "locations/2"}, {"nume", QStringLiteral("Iași")}}}},
                                {"alese", QJsonArray{"locations/1", "locations/2"}}});
        // Keys follow the order of hosting: TikTok's turn takes k1 for "a" and k2 for "c", then
        // Google's takes k3 for "b".
        for (int i = 0; i < 3; ++i)
            gazduireAcceptata();
        m_server->raspunde("/v4/accounts/7/locations/1/localPosts", 200, "{\"searchUrl\":\"https://www.google.com/search?q=cofetaria\"}");
        m_server->raspunde("/v4/accounts/7/locations/2/localPosts", 400, R"({"error":{"message":"Profil suspendat"}})");
        // "a" is hosted for TikTok and reused by Google, "b" hosted in Google's own turn, "c"
        // only TikTok's.
        QMap<Retea, QList<ImaginePregatita>> imagini{{Retea::tiktok, {foto("a"), foto("c")}},
                                                     {Retea::googleBusiness, {foto("a"), foto("b")}}};

        const QList<RezultatPublicare> rezultate = publica(imagini);

        QCOMPARE(rezultate.size(), 2);
        const RezultatPublicare &google = rezultate[1];
        QCOMPARE(google.retea, Retea::googleBusiness);
        // One profile accepted and one refused, so the result carries an error and still counts as
        // sent, with the link of the post that went out.
        QCOMPARE(google.eroare, std::optional<QString>(QStringLiteral("A plecat pe 1 din 2 profiluri. Refuzat: Iași: Profil suspendat")));
        QVERIFY(google.plecat);
        QCOMPARE(google.link, std::optional<QUrl>(QUrl("https://www.google.com/search?q=cofetaria")));
        const auto corp = QJsonDocument::fromJson(m_server->cereriPentru("/v4/accounts/7/locations/1/localPosts").first().corp).object();
        // k1 was hosted during TikTok's turn, which shows that Google was given the existing copy
        // of "a".
        QCOMPARE(corp.value("media").toArray().first().toObject().value("sourceUrl").toString(), QStringLiteral("https://cdn.corvalina.ro/k1.jpg"));
        QCOMPARE(m_server->cereriPentru("/fisiere").size(), 3);
        // Google's posts refer to k1 and k3, so those stay; k2 served only TikTok, which published
        // nothing.
        QCOMPARE(sterse(), QStringList{"k2"});
    }

    void gazduireCazutaLaADouaFotografie()
    {
        gazduireAcceptata();
        // Answers the second hosting request, for "b". The refusal does not raise the counter, so
        // the next accepted photo is k2 and not k3.
        m_server->raspundeJson("/fisiere", 507, QJsonObject{{"eroare", QStringLiteral("Spațiul de pe server e plin.")}});
        // Goes to X's "d", whose deletion will be answered with 500.
        gazduireAcceptata(500);
        QMap<Retea, QList<ImaginePregatita>> imagini{{Retea::tiktok, {foto("a"), foto("b"), foto("c")}}, {Retea::x, {foto("d")}}};

        const QList<RezultatPublicare> rezultate = publica(imagini);

        // A deletion that fails changes nothing the user reads.
        QCOMPARE(rezultate, (QList<RezultatPublicare>{{Retea::tiktok, std::nullopt, QStringLiteral("Spațiul de pe server e plin."), false, {}},
                                                      {Retea::x, std::nullopt, nuEInca(nume(Retea::x)), false, {}}}));
        // The requests are for "a", "b" and "d": after "b" is refused TikTok gives up without
        // trying "c", and X still gets its turn.
        QCOMPARE(m_server->cereriPentru("/fisiere").size(), 3);
        // The copy of "a" is cleaned up too, although the network it was made for failed halfway.
        QCOMPARE(sterse(), (QStringList{"k1", "k2"}));
    }
};

CORVALINA_TEST_MAIN(TestPublicareAcum)
#include "tst_publicareacum.moc"
