/*
 * Checks how a post leaves the draft: which networks go now, how the sheet words it, and what
 * remains in the draft, the journal and the campaigns afterwards. Most of the decision tests call
 * static functions of StareConfirmarePublicare on a prepared draft. The flow tests build a sheet
 * with foaie(), press its primary button and wait for fluxTerminat, while the fakes note their
 * calls in m_apeluri and the loopback server records the job requests. The business and its folder
 * are made once and shared, so init() empties the journal, the direct posts, the deferred list and
 * the recordings before each test and each data row.
 */
#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "imaginidetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "editor/schitapostare.h"
#include "editor/starepublicare.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/fundal.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "scheduling/reteleprogramare.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QUrlQuery>

using Pregatire = std::function<void(SchitaPostare &)>;

namespace {

// Written out here because the test compares the exact sentence the user sees when the job never
// turns up in the server's list.
const QString nuARaspunsPublicareTest = QStringLiteral("Serverul nu a răspuns încă; uită-te în Calendar.");

// `plecat` and `eroare` are independent: a result with both stands for a post that reached only
// some of its targets. The link is there only for a post that left, and carries the network's
// number so that links of different networks differ.
RezultatPublicare rezultatTest(Retea retea, bool plecat, std::optional<QString> eroare = std::nullopt)
{
    RezultatPublicare r;
    r.retea = retea;
    r.plecat = plecat;
    r.eroare = eroare;
    if (plecat)
        r.link = QUrl(QStringLiteral("https://www.facebook.com/100/posts/%1").arg(int(retea)));
    return r;
}

// `publicat` has three states: true for published, false for refused, and no value while the
// server is still working on it.
RandFilm randTest(const QString &nume, std::optional<bool> publicat)
{
    RandFilm r;
    r.nume = nume;
    r.rezultat.publicat = publicat;
    return r;
}

// One entry of the server's job list. The keys of `rezultate` are the server's own, such as
// facebookVideo or youtube, not the plain network names; an empty object under a key means that
// there is no outcome for it yet.
QJsonObject jobTest(const QString &id, const QString &stare, int incercari = 0, const QJsonObject &rezultate = {})
{
    return QJsonObject{{"cand", 1799316000000.0}, {"id", id}, {"incercari", incercari}, {"rezultate", rezultate},
                       {"stare", stare}};
}

// The body of the answer to GET /programari. An empty array is how a test says that the server
// holds no job.
QByteArray listaTest(const QJsonArray &joburi)
{
    return QJsonDocument(QJsonObject{{"programari", joburi}}).toJson(QJsonDocument::Compact);
}

FotoSchita fotoTest(bool gata = true)
{
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/cozonac-👍🏽.jpg");
    foto.imagine = QImage(4, 5, QImage::Format_RGB32);
    if (gata) {
        foto.pregatita = ImaginePregatita{QStringLiteral("/tmp/cozonac.jpg"), 4, 5};
        // The picture is 4 by 5 pixels, so this 4:5 cut is the whole picture and the preview rows
        // have a cut to show for that proportion.
        foto.decupaje.insert(Proportie::r4x5, QImage(4, 5, QImage::Format_RGB32));
        foto.intreaga = foto.imagine;
    }
    return foto;
}

// Turns the draft into an upright film, 1080 by 1920, which is 9:16. The file does not exist, so a
// test using this must stay with the fakes or with decisions that need only these figures.
void filmTest(SchitaPostare &s, double durata = 40)
{
    s.setTip(TipMedia::video);
    VideoPregatit v;
    v.fisier = QStringLiteral("/tmp/colinde-🇷🇴.mp4");
    v.latime = 1080;
    v.inaltime = 1920;
    v.durata = durata;
    s.setVideo(v);
    // The own cover spares decoding a film that is not there.
    s.setCopertaProprie(QImage(9, 16, QImage::Format_RGB32));
    s.setFolosesteProprie(true);
}

} // namespace

// The publish sheet's decisions and its three flows against fakes of the publishers and a
// loopback server for the job list: what is sent, what the sheet shows, what the draft and the
// business's files keep.
class TestStarePublicare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_radacina;
    // Made in init() and deleted in cleanup(), so neither queued answers nor recorded requests
    // pass from one test to the next.
    ServerDeTest *m_server = nullptr;
    // Made once in initTestCase() and owned by the test object; null before that, so folderFirma()
    // and the sheets cannot be used earlier.
    Firma *m_firma = nullptr;
    QString m_folderCampanie;
    // What the fakes saw and give.
    QStringList m_apeluri;
    // The outcome the publicaAcum fake gives for a network. A network missing from the map
    // succeeds, so a test fills in only the failures it wants.
    QMap<Retea, RezultatPublicare> m_rezultate;
    // Paths of the pictures the fake wrote to disk, kept so that a test can check that the flow
    // removed them.
    QStringList m_imaginiFacute;
    // The networks whose feed film the fake accepts for the server. A test narrows the set to make
    // one of them refused.
    QSet<Retea> m_programabile;
    // What the sheet handed to the TikTok window, including the laFinal callback, which a test
    // calls itself to play the user's later confirmation.
    QList<PlecareTikTok> m_tiktok;

    QString folderFirma() const { return Foldere::folderFirma(*m_firma).value(); }

    // Writes a campaign with the single post z01, for Facebook and Instagram. Its name must not
    // begin with "Postări directe": postariDirecte() would count its post and init() would delete
    // its folder.
    void scrieCampania()
    {
        Json::scrie(m_folderCampanie + QStringLiteral("/campanie.json"),
                    QJsonObject{{"format", "campanie-corvalina"}, {"versiune", 1}, {"firma", m_firma->nume()},
                                {"nume", "Crăciun cu cozonac 🎄"}, {"descriere", QString()}, {"inceput", "2026-12-01"},
                                {"sfarsit", "2026-12-31"},
                                {"postari", QJsonArray{QJsonObject{{"id", "z01"}, {"data", "2026-12-20"}, {"ora", "10:00"},
                                                                   {"retele", QJsonArray{"facebook", "instagram"}},
                                                                   {"titlu", "Cozonac 🇷🇴"}}}}});
    }

    // Computed from the folder and the post id, so a test can queue a server answer about the
    // campaign post's job before the sheet has asked for anything.
    QString idJobCampanie() const { return Programare::idProgramare(m_folderCampanie, QStringLiteral("z01")); }

    // Gathers the posts of all campaigns whose name begins with "Postări directe", read again from
    // disk at each call, so it shows what was really written and not what the draft remembers.
    QList<PostareCampanie> postariDirecte() const
    {
        QList<PostareCampanie> lista;
        for (const Campanie &c : Campanii::citesteToate().first) {
            if (c.nume.startsWith(QStringLiteral("Postări directe")))
                lista << c.postari;
        }
        return lista;
    }

    // Requests in the order the server recorded them, as method, space and path, for example "GET
    // /programari". That makes both the order and the number of calls easy to compare.
    QStringList cereriServer() const
    {
        QStringList l;
        for (const ServerDeTest::Cerere &c : m_server->cereri())
            l << QString::fromLatin1(c.metoda) + QLatin1Char(' ') + c.cale;
        return l;
    }

    // Counts whole entries only: "GET /programari" does not match a DELETE of one job under the
    // same path.
    qsizetype numarCereri(const QString &cerere) const { return cereriServer().count(cerere); }

    // Builds a sheet whose TikTok window and browser are replaced by recorders, so no window
    // opens. The draft is passed by reference; the tests declare it before the sheet, so it is
    // destroyed after it.
    QSharedPointer<StareConfirmarePublicare> foaie(SchitaPostare &s)
    {
        auto st = StareConfirmarePublicare::creeaza(*m_firma, s);
        st->folosesteTikTok([this](const PlecareTikTok &p) {
            m_apeluri << QStringLiteral("tiktok");
            m_tiktok << p;
        });
        st->folosesteBrowser([this](const QUrl &u) { m_apeluri << QStringLiteral("deschide ") + u.toString(); });
        return st;
    }

    // Runs the primary action and waits for the flow's last record.
    void publicaSiAsteapta(StareConfirmarePublicare &st, int secunde = 20)
    {
        // The spy has to listen before the button is pressed, or a flow that ends quickly would be
        // missed. Waiting runs the event loop, which the server's answers and the queued steps
        // need.
        QSignalSpy gata(&st, &StareConfirmarePublicare::fluxTerminat);
        st.apasaPrimar();
        QTRY_COMPARE_WITH_TIMEOUT(gata.count(), 1, secunde * 1000);
    }

    // Starts from the application's own operations and replaces only those set here; the rest stay
    // real, which is why the job requests still reach the loopback server. None of the coroutine
    // fakes awaits anything, so their recordings are complete once they return.
    void fakeuri()
    {
        OperatiiPublicare o = OperatiiPublicare::aplicatiei();
        o.imaginiPregatite = [this](const SchitaPostare &s) -> QCoro::Task<OperatiiPublicare::Imagini> {
            OperatiiPublicare::Imagini imagini;
            for (Retea r : StareConfirmarePublicare::reteleAcum(s, toateConectate())) {
                // A network that gets a feed film takes no photo, so no picture is made for it and
                // publicaAcum never sees it.
                if (s.areFilmFeed(r))
                    continue;
                const QString cale = m_radacina.filePath(QStringLiteral("pregatita-%1.jpg").arg(rawValue(r)));
                // A real file is written, because retragereaJobului checks on disk that the flow
                // cleans up after itself.
                ImaginiDeTest::gradient(40, 50).save(cale, "JPEG");
                m_imaginiFacute << cale;
                imagini.insert(r, {ImaginePregatita{cale, 40, 50}});
            }
            co_return imagini;
        };
        // Answers with one result for each network that has pictures, taken from m_rezultate or
        // else a success. The networks come from the pictures alone, so what the sheet prepared
        // decides what is published.
        o.publicaAcum = [this](OperatiiPublicare::Imagini imagini, QMap<Retea, QString>, Firma &, std::optional<ButonGoogle>,
                               QMap<Retea, QString>, std::optional<QStringList>) -> QCoro::Task<QList<RezultatPublicare>> {
            m_apeluri << QStringLiteral("publicaAcum");
            QList<RezultatPublicare> r;
            for (auto it = imagini.cbegin(); it != imagini.cend(); ++it)
                r << m_rezultate.value(it.key(), rezultatTest(it.key(), true));
            co_return r;
        };
        o.programeazaFilm = [this](Programare::PlecareFilm film, QUuid, std::function<void(QString)> progres) -> QCoro::Task<QString> {
            // The networks are written into the record, so a test sees both that the film was
            // handed over and for whom: for Facebook, YouTube and TikTok chosen together it reads
            // "programeazaFilm facebook,youtube".
            m_apeluri << QStringLiteral("programeazaFilm ") + QStringList(rawValues(QSet<Retea>(film.retele.keyBegin(), film.retele.keyEnd()))).join(u',');
            progres(QStringLiteral("Se predă serverului…"));
            // A fixed id, the same one the film tests put in the server's list; with another id
            // the sheet would not find its job there.
            co_return QStringLiteral("film-🎬-1");
        };
        o.trimiteConturile = [this](QUuid) -> QCoro::Task<QStringList> {
            m_apeluri << QStringLiteral("trimiteConturile");
            co_return QStringList();
        };
        // Keeps the requested networks that are in m_programabile and gives each its key on the
        // server. One left out is simply absent from the answer, which the sheet must treat as a
        // film that did not go.
        o.reteleProgramabile = [this](const QMap<Proportie, QString> &, const QList<Retea> &retele, const QUuid &) {
            QMap<Retea, QString> r;
            for (Retea retea : retele) {
                if (m_programabile.contains(retea))
                    r.insert(retea, Programare::cheiFilmFeed().value(retea));
            }
            return r;
        };
        // Fills `elemente`, passed by reference, with one object per server key. The title and
        // text come from the sheet's callbacks, so a test can read in the posted body what the
        // sheet chose for that network.
        o.pregatesteFilmul = [this](QMap<Proportie, QString>, QMap<Proportie, QString>, QMap<Retea, QString> retele,
                                    QJsonObject &elemente, QUuid, std::function<QString(Retea)> titlu,
                                    std::function<QString(Retea)> text) -> QCoro::Task<> {
            m_apeluri << QStringLiteral("pregatesteFilmul");
            for (auto it = retele.cbegin(); it != retele.cend(); ++it)
                elemente.insert(it.value(), QJsonObject{{"fisiere", QJsonArray{"k1"}}, {"titlu", titlu(it.key())}, {"text", text(it.key())}});
            co_return;
        };
        o.conectate = [](QUuid) { return toateConectate(); };
        // The operations are shared by all sheets and the fakes hold this test object, so
        // cleanup() puts the application's own back.
        StareConfirmarePublicare::operatii() = o;
    }

    // Static, so the `conectate` fake can call it without holding the test object. The tests
    // remove networks from this set to get the cases without an account.
    static QSet<Retea> toateConectate() { return QSet<Retea>(reteleDisponibile().cbegin(), reteleDisponibile().cend()); }

    // A photo post with a youtube feed film of its own beside the photos.
    void filmFeedPe(SchitaPostare &s, const QList<Retea> &retele)
    {
        // Both settings are needed: the targets say which network takes a film and under which
        // server key, and the films say which file there is for each proportion.
        TintePeRetea tinte;
        for (Retea r : retele)
            tinte.insert(r, Programare::cheiFilmFeed().value(r));
        const QString film = m_radacina.filePath(QStringLiteral("feed-16x9.mp4"));
        QFile f(film);
        // Three letters are enough as content: the fake that prepares the film never reads the
        // file.
        if (f.open(QIODevice::WriteOnly))
            f.write("mp4");
        s.setFilmFeed({{Proportie::r16x9, film}});
        s.setTinteFilmFeed(tinte);
    }

public:
    // The identifier is set in the constructor because initTestCase() already reloads the
    // settings, and the variable has to be in place by then.
    TestStarePublicare() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.starepublicare"); }

private slots:
    // Runs once. The main folder has to be set before the business's folder is prepared under it,
    // and the campaign folder comes last because its path starts from the business's. Everything
    // lies in m_radacina, which is removed together with the test object.
    void initTestCase()
    {
        Setari::instanta().reincarca();
        const QString principal = m_radacina.filePath(QStringLiteral("Principal"));
        QVERIFY(QDir().mkpath(principal));
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        m_firma = new Firma(QStringLiteral("Brutăria Bunicii 🥐"), {}, QUuid::createUuid(), this);
        Foldere::pregatesteFolderFirma(*m_firma);
        m_folderCampanie = folderFirma() + QStringLiteral("/Campanii/01-Crăciun");
        QVERIFY(QDir().mkpath(m_folderCampanie));
    }

    // Puts everything the tests share back to a known start, before each data row too. Without it
    // the checks that expect exactly one direct post or one journal entry would count those of
    // earlier rows.
    void init()
    {
        m_server = new ServerDeTest(this);
        // Repeated for each test because the server is a new one and its address has to be passed
        // on again.
        toateInterfeteleSpre(m_server->adresa());
        m_apeluri.clear();
        m_rezultate.clear();
        m_imaginiFacute.clear();
        m_tiktok.clear();
        m_programabile = {Retea::youtube, Retea::instagram, Retea::facebook};
        fakeuri();
        scrieCampania();
        QDir(folderFirma()).remove(QString::fromLatin1(JurnalPublicari::numeFisier));
        // Removes only the direct posts' campaigns; the Christmas one was just rewritten by
        // scrieCampania() and stays.
        for (const Campanie &c : Campanii::citesteToate().first) {
            if (c.nume.startsWith(QStringLiteral("Postări directe")))
                QDir(c.folder).removeRecursively();
        }
        // An empty deferred list, so a copy saved by an earlier test is not found by the next one.
        PostariAmanate::scrie({});
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        StareConfirmarePublicare::operatii() = OperatiiPublicare::aplicatiei();
        // The drafts' film players go now, with their decoding threads.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Decisions ----

    void titlul_data()
    {
        // Both columns are optional: no value means that this kind of publishing did not take
        // place, which is different from an empty list of results.
        QTest::addColumn<std::optional<QList<RezultatPublicare>>>("rezultate");
        QTest::addColumn<std::optional<QList<RandFilm>>>("film");
        QTest::addColumn<QString>("titlu");
        const auto fb = rezultatTest(Retea::facebook, true);
        const auto igEsuat = rezultatTest(Retea::instagram, false, QStringLiteral("Instagram a refuzat fotografia."));
        const auto partial = rezultatTest(Retea::facebook, true, QStringLiteral("Doar o pagină a primit postarea."));
        using LR = QList<RezultatPublicare>;
        using LF = QList<RandFilm>;
        QTest::newRow("toate fotografiile") << std::optional<LR>(LR{fb}) << std::optional<LF>() << "Postarea a plecat";
        // An empty list holds no failure, so it reads as a success and not as "nothing went".
        QTest::newRow("listă goală") << std::optional<LR>(LR{}) << std::optional<LF>() << "Postarea a plecat";
        QTest::newRow("toate cu eroare") << std::optional<LR>(LR{igEsuat}) << std::optional<LF>() << "Postarea n-a plecat";
        // The second result left but carries an error, so it counts as failed: one of two failed,
        // hence "n-a plecat peste tot". Were both failed, the title would be "Postarea n-a
        // plecat".
        QTest::newRow("parțial numără ca eroare") << std::optional<LR>(LR{fb, partial}) << std::optional<LF>()
                                                  << "Postarea n-a plecat peste tot";
        QTest::newRow("filme toate eșuate") << std::optional<LR>() << std::optional<LF>(LF{randTest("Facebook", false), randTest("YouTube", false)})
                                            << "Postarea n-a plecat";
        // A film without an outcome is not counted as published: with one of two confirmed, the
        // title may not claim that the post went everywhere.
        QTest::newRow("film încă în lucru") << std::optional<LR>() << std::optional<LF>(LF{randTest("Facebook", true), randTest("YouTube", std::nullopt)})
                                            << "Postarea n-a plecat peste tot";
        QTest::newRow("filme publicate") << std::optional<LR>() << std::optional<LF>(LF{randTest("Instagram Reel", true)})
                                         << "Postarea a plecat";
        // Photos and films are judged together: the photos succeeded and the only film failed, so
        // the title is the mixed one, although the films alone would give "n-a plecat".
        QTest::newRow("fotografii bune, film eșuat") << std::optional<LR>(LR{fb}) << std::optional<LF>(LF{randTest("YouTube", false)})
                                                     << "Postarea n-a plecat peste tot";
    }

    void titlul()
    {
        QFETCH(std::optional<QList<RezultatPublicare>>, rezultate);
        QFETCH(std::optional<QList<RandFilm>>, film);
        QFETCH(QString, titlu);
        QCOMPARE(StareConfirmarePublicare::titluRezultat(rezultate, film), titlu);
    }

    void reteleleSiButonul_data()
    {
        // Each row holds a function that prepares the draft, because a draft cannot be described
        // by one value; the test runs it on a fresh SchitaPostare. The list columns are compared
        // in order, and that order is the sheet's, not the one in which the networks were chosen.
        QTest::addColumn<Pregatire>("pregatire");
        QTest::addColumn<QList<Retea>>("neconectate");
        QTest::addColumn<QList<Retea>>("acum");
        QTest::addColumn<QList<Retea>>("cuFilmFeed");
        QTest::addColumn<QList<Retea>>("nepublicabile");
        QTest::addColumn<QString>("primar");
        QTest::addColumn<QString>("linieNeconectate");
        using L = QList<Retea>;
        // Two networks are named on the button; with three, as in the next row, it gives their
        // number instead.
        QTest::newRow("două fotografii") << Pregatire([](SchitaPostare &s) {
            s.setAlese({Retea::facebook, Retea::instagram});
        }) << L{} << L{Retea::facebook, Retea::instagram} << L{} << L{} << "Publică pe Facebook și Instagram" << QString();
        QTest::newRow("trei, x și tiktok nu pleacă") << Pregatire([](SchitaPostare &s) {
            // X is in neither expected list: it does not leave and is not reported as
            // unpublishable either. YouTube is reported because this draft has photos and no feed
            // film for it.
            s.setAlese({Retea::facebook, Retea::googleBusiness, Retea::linkedin, Retea::x, Retea::tiktok, Retea::youtube});
        }) << L{} << L{Retea::facebook, Retea::linkedin, Retea::googleBusiness} << L{} << L{Retea::tiktok, Retea::youtube}
           << "Publică pe toate (3)" << QString();
        // TikTok with a film goes on in its own window, so it is not among those leaving now, yet
        // it is not unpublishable either; being alone, it changes the button's text.
        QTest::newRow("film doar pe TikTok") << Pregatire([](SchitaPostare &s) {
            filmTest(s);
            s.setAlese({Retea::tiktok});
        }) << L{} << L{} << L{} << L{} << "Continuă pe TikTok" << QString();
        QTest::newRow("film, Google nu ia filme") << Pregatire([](SchitaPostare &s) {
            filmTest(s);
            s.setAlese({Retea::youtube, Retea::googleBusiness, Retea::tiktok});
        }) << L{} << L{Retea::youtube} << L{} << L{Retea::googleBusiness} << "Publică pe YouTube" << QString();
        QTest::newRow("YouTube cu film de feed") << Pregatire([](SchitaPostare &s) {
            s.setAlese({Retea::youtube, Retea::facebook});
            // The target alone is enough for the decision: YouTube joins those leaving now
            // although no film file is set.
            s.setTinteFilmFeed({{Retea::youtube, QStringLiteral("youtube")}});
        }) << L{} << L{Retea::facebook, Retea::youtube} << L{Retea::youtube} << L{} << "Publică pe Facebook și YouTube"
           << QString();
        // Counted and answered as not connected, never tried.
        QTest::newRow("LinkedIn și Threads neconectate") << Pregatire([](SchitaPostare &s) {
            s.setAlese({Retea::facebook, Retea::instagram, Retea::tiktok, Retea::linkedin, Retea::googleBusiness,
                        Retea::threads});
        }) << L{Retea::linkedin, Retea::threads} << L{Retea::facebook, Retea::instagram, Retea::googleBusiness} << L{}
           << L{Retea::tiktok, Retea::linkedin, Retea::threads} << "Publică pe toate (3)"
           << "Neconectate, deci nu pleacă: LinkedIn, Threads.";
        QTest::newRow("film, YouTube fără cont, TikTok prin fereastra lui") << Pregatire([](SchitaPostare &s) {
            // Three different fates in one draft: Facebook leaves, YouTube is stopped for lack of
            // an account and gets the line below the button, and TikTok stays out of both lists
            // because it has its own window.
            filmTest(s);
            s.setAlese({Retea::youtube, Retea::tiktok, Retea::facebook});
        }) << L{Retea::youtube} << L{Retea::facebook} << L{} << L{Retea::youtube} << "Publică pe Facebook"
           << "Neconectate, deci nu pleacă: YouTube.";
    }

    void reteleleSiButonul()
    {
        QFETCH(Pregatire, pregatire);
        QFETCH(QList<Retea>, neconectate);
        QFETCH(QList<Retea>, acum);
        QFETCH(QList<Retea>, cuFilmFeed);
        QFETCH(QList<Retea>, nepublicabile);
        QFETCH(QString, primar);
        QFETCH(QString, linieNeconectate);
        SchitaPostare s;
        pregatire(s);
        // Starts with everything connected and takes out the row's networks, so a row lists only
        // its exceptions.
        QSet<Retea> conectate = toateConectate();
        for (Retea r : neconectate)
            conectate.remove(r);
        QCOMPARE(StareConfirmarePublicare::reteleAcum(s, conectate), acum);
        QCOMPARE(StareConfirmarePublicare::reteleCuFilmFeed(s, conectate), cuFilmFeed);
        QCOMPARE(StareConfirmarePublicare::reteleNepublicabile(s, conectate), nepublicabile);
        QCOMPARE(StareConfirmarePublicare::etichetaPrimar(s, conectate), primar);
        // No line at all is compared as an empty text, which is what the rows with everything
        // connected expect.
        QCOMPARE(StareConfirmarePublicare::liniaNeconectate(s, conectate).value_or(QString()), linieNeconectate);
        // The sheet's lines are the shared rule's.
        const QList<PlecareRetele::Decizie> decizii = StareConfirmarePublicare::decizii(s, conectate);
        QCOMPARE(PlecareRetele::pleaca(decizii), acum);
        QCOMPARE(PlecareRetele::cu(decizii, PlecareRetele::Motiv::neconectata), neconectate);
    }

    void liniilePrevizualizarii_data()
    {
        // The last two columns use an empty text for "this line is not shown".
        QTest::addColumn<Pregatire>("pregatire");
        QTest::addColumn<QStringList>("antete");
        QTest::addColumn<QString>("story");
        QTest::addColumn<QString>("nuAcum");
        // A single photo gets no carousel note: the header is only the network and the proportion.
        // TikTok is chosen but does not leave with photos, so it has to be named in the last line.
        QTest::newRow("o fotografie, fără notă") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoTest()});
            s.setAlese({Retea::instagram, Retea::tiktok});
            s.setProportiiAlese({{Retea::instagram, Proportie::r4x5}});
        }) << QStringList{"Instagram · 4:5"} << QString()
           << "Nu pleacă acum (publicarea lor vine la pașii următori): TikTok.";
        // Google was given 4:5, but the header shows 4:3 and only the first photo: the chosen
        // proportion does not apply there. Instagram keeps its 4:5 and takes all three.
        QTest::newRow("carusel și doar prima pe Google") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoTest(), fotoTest(), fotoTest()});
            s.setAlese({Retea::instagram, Retea::googleBusiness});
            s.setProportiiAlese({{Retea::instagram, Proportie::r4x5}, {Retea::googleBusiness, Proportie::r4x5}});
        }) << QStringList{"Instagram · 4:5 · carusel, 3 fotografii", "Google · 4:3 · doar prima fotografie"} << QString()
           << QString();
        // The same 9:16 film is shown in another shape per network: 4:5 for Facebook and LinkedIn,
        // 9:16 for the Reel. The story line names only Facebook and Instagram, though LinkedIn
        // leaves too.
        QTest::newRow("film cu story") << Pregatire([](SchitaPostare &s) {
            filmTest(s);
            s.setCaStory(true);
            s.setAlese({Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness});
        }) << QStringList{"Facebook video · 4:5", "Instagram Reel · 9:16", "LinkedIn video · 4:5"}
           << "Și story pe Facebook și Instagram, din filmul în 9:16."
           << "Nu pleacă acum: Google (TikTok se postează de mână până la verificarea TikTok).";
        // The only feed film is 16:9. YouTube takes it whole, while the Reel has to say that it is
        // cut from the centre.
        QTest::newRow("filme de feed") << Pregatire([](SchitaPostare &s) {
            s.setAlese({Retea::instagram, Retea::youtube});
            s.setFilmFeed({{Proportie::r16x9, QStringLiteral("/f/feed.mp4")}});
            s.setTinteFilmFeed({{Retea::instagram, QStringLiteral("instagramReel")}, {Retea::youtube, QStringLiteral("youtube")}});
        }) << QStringList{"Instagram Reel · 16:9 · tăiat pe centru", "YouTube video · 16:9"} << QString() << QString();
    }

    void liniilePrevizualizarii()
    {
        QFETCH(Pregatire, pregatire);
        QFETCH(QStringList, antete);
        QFETCH(QString, story);
        QFETCH(QString, nuAcum);
        SchitaPostare s;
        pregatire(s);
        QStringList vazute;
        // Only the headers are collected; comparing them as a list also fixes the order and the
        // number of rows.
        for (const RandPrevizualizare &r : StareConfirmarePublicare::randuriPrevizualizare(s, {}, toateConectate()))
            vazute << r.antet;
        QCOMPARE(vazute, antete);
        QCOMPARE(StareConfirmarePublicare::liniaStory(s, toateConectate()).value_or(QString()), story);
        QCOMPARE(StareConfirmarePublicare::liniaNuAcum(s, toateConectate()).value_or(QString()), nuAcum);
    }

    void liniaContului_data()
    {
        // Three wordings by number of accounts: none says "neconectat", one follows "Pe contul:",
        // and from two on the names are joined after "Pe:". The emoji made of several joined
        // characters must come through unbroken.
        QTest::addColumn<QStringList>("nume");
        QTest::addColumn<QString>("linie");
        QTest::newRow("niciunul") << QStringList() << "Pe contul: neconectat";
        QTest::newRow("unul") << QStringList{"Brutăria Bunicii 🥐"} << "Pe contul: Brutăria Bunicii 🥐";
        QTest::newRow("două pagini") << QStringList{"Brutăria", "Cofetăria 👩‍👩‍👧"} << "Pe: Brutăria, Cofetăria 👩‍👩‍👧";
    }

    void liniaContului()
    {
        QFETCH(QStringList, nume);
        QFETCH(QString, linie);
        QCOMPARE(StareConfirmarePublicare::liniaCont(nume), linie);
    }

    void linkuriDeschise_data()
    {
        // Only a text with an http or https scheme gives a link to open. An address without a
        // scheme is refused as well, not completed, and so are plain words.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deschis");
        QTest::newRow("https") << "https://www.instagram.com/p/Cx1/" << true;
        QTest::newRow("http") << "http://fb.watch/abc" << true;
        QTest::newRow("fișier") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("fără schemă") << "www.facebook.com/1" << false;
        QTest::newRow("nu e adresă") << "publicat cu bine" << false;
    }

    void linkuriDeschise()
    {
        QFETCH(QString, text);
        QFETCH(bool, deschis);
        QCOMPARE(StareConfirmarePublicare::linkDeschis(std::optional<QString>(text)).has_value(), deschis);
    }

    // The journal's label is searched for in steps: the first title that is not empty, in the
    // sheet's order, then a text, then the post's own title. Networks whose title is an empty
    // string are passed over, so they do not block the later steps.
    void etichetaJurnalului()
    {
        const QMap<Retea, QString> faraTitluri{{Retea::facebook, QString()}, {Retea::telegram, QString()}, {Retea::pinterest, QString()}};
        // Telegram comes before Pinterest in the sheet, though not in the networks' own order.
        QMap<Retea, QString> titluri = faraTitluri;
        titluri[Retea::telegram] = QStringLiteral("Cozonac pe Telegram");
        titluri[Retea::pinterest] = QStringLiteral("Cozonac pe Pinterest");
        QCOMPARE(StareConfirmarePublicare::etichetaJurnal(titluri, {}, QString()), QStringLiteral("Cozonac pe Telegram"));
        const QMap<Retea, QString> texte{{Retea::facebook, QStringLiteral("Cozonac cald 🇷🇴")}};
        QCOMPARE(StareConfirmarePublicare::etichetaJurnal(faraTitluri, texte, QString()), QStringLiteral("Cozonac cald 🇷🇴"));
        QCOMPARE(StareConfirmarePublicare::etichetaJurnal({}, {}, QStringLiteral("Titlul postării")), QStringLiteral("Titlul postării"));
    }

    // ---- Photos from this computer ----

    void retragereaJobului_data()
    {
        QTest::addColumn<QString>("stareJob"); // empty: no job on the server
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<bool>("publicat");
        // A job still waiting is withdrawn and the post goes out from here. Once the server has
        // started or finished it, publishing again would double the post, so those rows expect an
        // error and nothing sent.
        QTest::newRow("așteaptă: șters, apoi publicat") << "asteapta" << QString() << true;
        QTest::newRow("fără job") << QString() << QString() << true;
        QTest::newRow("se publică acum") << "in_curs"
                                         << "Serverul publică postarea chiar acum. Așteaptă un minut și uită-te în Calendar."
                                         << false;
        QTest::newRow("publicat deja") << "gata" << "Postarea a fost deja publicată automat. Vezi Calendarul." << false;
    }

    // Publishes a campaign post now while the server may hold a job for it. The job's state
    // decides the outcome: the test follows the request to the server, the photos, the deferred
    // copy, the campaign's tick and the draft in both cases.
    void retragereaJobului()
    {
        QFETCH(QString, stareJob);
        QFETCH(QString, eroare);
        QFETCH(bool, publicat);
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           listaTest(stareJob.isEmpty() ? QJsonArray() : QJsonArray{jobTest(idJobCampanie(), stareJob)}));
        m_server->raspunde(QStringLiteral("/programari/") + idJobCampanie(), 200);
        // The copy kept on this computer has the same id as the job. It is due in 40 days, so it
        // cannot come due during the test, and whether it is still there depends only on the flow.
        PostariAmanate::Film amanat{idJobCampanie(), m_firma->idSeif(), QStringLiteral("01-Crăciun"), QStringLiteral("z01"),
                                    QStringLiteral("Cozonac 🇷🇴"), QDateTime::currentDateTime().addDays(40)};
        PostariAmanate::scrie({amanat});

        SchitaPostare s;
        s.incarcaDinCampanie(Campanii::citeste(m_folderCampanie).postari.first(), Campanii::citeste(m_folderCampanie),
                             m_firma->idSeif());
        s.setAlese({Retea::facebook, Retea::instagram});
        auto st = foaie(s);
        publicaSiAsteapta(*st);

        QCOMPARE(st->eroare().value_or(QString()), eroare);
        QCOMPARE(m_apeluri.contains(QStringLiteral("publicaAcum")), publicat);
        // Exactly one DELETE for a waiting job and none otherwise: with no job there is nothing to
        // withdraw, and a running or finished one must be left alone.
        QCOMPARE(numarCereri(QStringLiteral("DELETE /programari/") + idJobCampanie()), stareJob == QLatin1String("asteapta") ? 1 : 0);
        QCOMPARE(st->sePublica(), false);
        QCOMPARE(st->rezultate().has_value(), publicat);
        // Checked in the refused rows too. If no picture was made there, the loop has nothing to
        // check.
        for (const QString &cale : std::as_const(m_imaginiFacute))
            QVERIFY2(!QFile::exists(cale), qPrintable(cale));
        // A withdrawn post leaves no deferred copy that would go out again later.
        QCOMPARE(PostariAmanate::gaseste(idJobCampanie()).has_value(), !publicat);
        if (publicat) {
            // Everything went: the campaign post is ticked and the draft emptied. The tick goes to
            // the disk on the business files' writer.
            Fundal::randul().waitForDone();
            QVERIFY(Campanii::citeste(m_folderCampanie).postate.contains(QStringLiteral("z01")));
            QVERIFY(s.titlu().isEmpty());
            // The post belongs to a campaign and is ticked there; a direct post as well would
            // record it twice.
            QVERIFY(postariDirecte().isEmpty());
        } else {
            // After a refusal the draft keeps its title and its networks, so the user can try
            // again without writing anything anew.
            QCOMPARE(s.titlu(), QStringLiteral("Cozonac 🇷🇴"));
            QCOMPARE(s.alese(), (QSet<Retea>{Retea::facebook, Retea::instagram}));
        }
    }

    // Facebook succeeds and Instagram fails, then a second sheet on the same draft sends the rest.
    // What carries over between the two is the draft's link to its direct post, so the second run
    // must add to that post and not make another.
    void publicarePartialaSiDinNou()
    {
        m_rezultate.insert(Retea::instagram, rezultatTest(Retea::instagram, false, QStringLiteral("Instagram a refuzat fotografia.")));
        SchitaPostare s;
        s.setTitlu(QStringLiteral("Cozonac cu nucă 🌰"));
        s.setText(QStringLiteral("Azi la cuptor 👍🏽"));
        s.setAlese({Retea::facebook, Retea::instagram});
        auto st = foaie(s);
        publicaSiAsteapta(*st);

        QCOMPARE(st->titlu(), QStringLiteral("Postarea n-a plecat peste tot"));
        QCOMPARE(st->rezultate()->size(), 2);
        // The network that received the post is taken out of the choice and the failed one stays,
        // so pressing again cannot publish twice on Facebook.
        QCOMPARE(s.alese(), QSet<Retea>{Retea::instagram});
        QCOMPARE(s.titlu(), QStringLiteral("Cozonac cu nucă 🌰"));
        QCOMPARE(st->textDistribuire(), s.textPentru(Retea::facebook));
        QVERIFY(s.postareDirecta());
        QCOMPARE(postariDirecte().size(), 1);
        QCOMPARE(postariDirecte().first().retele, QList<Retea>{Retea::facebook});
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(folderFirma());
        QCOMPARE(jurnal.size(), 1);
        // The journal entry and the draft have to point to the same direct post, since the second
        // run finds it by this id.
        QCOMPARE(jurnal.first().postare, s.postareDirecta()->second);

        // Again, for Instagram only: the same direct post takes the network, and the post is done.
        m_rezultate.clear();
        auto a2 = foaie(s);
        publicaSiAsteapta(*a2);
        QCOMPARE(postariDirecte().size(), 1);
        QCOMPARE(postariDirecte().first().retele, (QList<Retea>{Retea::facebook, Retea::instagram}));
        // Nothing chosen is left unsent after the second run, and only then is the draft emptied.
        QVERIFY(s.titlu().isEmpty());
    }

    void completareaCuTikTok_data()
    {
        QTest::addColumn<QSet<Retea>>("alese");
        QTest::addColumn<bool>("golita");
        // The draft is emptied only when no chosen network remains. TikTok does not leave with
        // photos, so it stays chosen and keeps the draft, even though the sheet's title says that
        // the post went.
        QTest::newRow("doar fotografii") << QSet<Retea>{Retea::facebook} << true;
        QTest::newRow("și TikTok, care nu pleacă de aici") << QSet<Retea>{Retea::facebook, Retea::tiktok} << false;
    }

    void completareaCuTikTok()
    {
        QFETCH(QSet<Retea>, alese);
        QFETCH(bool, golita);
        SchitaPostare s;
        s.setTitlu(QStringLiteral("Colaci 🇷🇴"));
        s.setAlese(alese);
        auto st = foaie(s);
        publicaSiAsteapta(*st);
        QCOMPARE(st->titlu(), QStringLiteral("Postarea a plecat"));
        QCOMPARE(s.titlu().isEmpty(), golita);
    }

    // The shared text is the one edited in the sheet, not the draft's. It travels by clipboard
    // while the browser gets only the link.
    void textulDistribuitEsteCelEditat()
    {
        SchitaPostare s;
        s.setText(QStringLiteral("Cozonac 🇷🇴"));
        s.setAlese({Retea::facebook});
        auto st = foaie(s);
        publicaSiAsteapta(*st);
        const QUrl link = st->rezultate()->first().link.value();
        st->setTextDistribuire(QStringLiteral("Cozonac de la Bunica 👩‍👩‍👧 — veniți azi!"));
        st->copiazaSiDeschideFacebook(link);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cozonac de la Bunica 👩‍👩‍👧 — veniți azi!"));
        QVERIFY(st->textCopiat());
        // The recorder wrote "deschide", a space and the address; section() splits them, and
        // everything after the first space is the address.
        QCOMPARE(m_apeluri.last().section(u' ', 0, 0), QStringLiteral("deschide"));
        const QUrl deschis(m_apeluri.last().section(u' ', 1));
        // The link sits inside another address as the parameter `u`, where it is encoded, so it is
        // fully decoded before comparing it with the original.
        QCOMPARE(QUrlQuery(deschis).queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), link.toString());
    }

    // ---- The film through the server ----

    void urmarireaFilmului_data()
    {
        // The answers are queued in this order, one for a poll, and `cereri` is how many polls the
        // sheet may make before it stops. In `randuri`, -1 means that the sheet has no film
        // results at all, unlike an empty list.
        QTest::addColumn<QList<QByteArray>>("raspunsuri");
        QTest::addColumn<int>("cereri");
        QTest::addColumn<QSet<Retea>>("alese");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("randuri");
        QTest::addColumn<int>("directe");
        const QString id = QStringLiteral("film-🎬-1");
        const QJsonObject inCurs{{"facebookVideo", QJsonObject{}}, {"youtube", QJsonObject{}}};
        // Three outcomes for two networks: Facebook has a video and a story, so the sheet shows
        // three rows. Facebook succeeded and leaves the choice; YouTube was refused and stays,
        // next to TikTok.
        const QJsonObject gata{{"facebookVideo", QJsonObject{{"publicat", true}, {"link", "https://www.facebook.com/v/1"}}},
                               {"facebookStory", QJsonObject{{"publicat", true}}},
                               {"youtube", QJsonObject{{"publicat", false}, {"eroare", "Canalul nu e verificat."}}}};
        QTest::newRow("gata la al treilea poll")
            << QList<QByteArray>{listaTest({jobTest(id, "in_curs", 0, inCurs)}), listaTest({jobTest(id, "in_curs", 0, inCurs)}),
                                 listaTest({jobTest("altul", "asteapta"), jobTest(id, "gata", 1, gata)})}
            << 3 << QSet<Retea>{Retea::youtube, Retea::tiktok} << QString() << 3 << 1;
        QTest::newRow("așteaptă după o încercare")
            << QList<QByteArray>{listaTest({jobTest(id, "asteapta", 1, inCurs)})} << 1
            << QSet<Retea>{Retea::facebook, Retea::youtube, Retea::tiktok} << QString() << 2 << 0;
        QTest::newRow("nu apare niciodată") << QList<QByteArray>{listaTest({})} << 180
                                            << QSet<Retea>{Retea::facebook, Retea::youtube, Retea::tiktok}
                                            << nuARaspunsPublicareTest << -1 << 0;
    }

    void urmarireaFilmului()
    {
        QFETCH(QList<QByteArray>, raspunsuri);
        QFETCH(int, cereri);
        QFETCH(QSet<Retea>, alese);
        QFETCH(QString, eroare);
        QFETCH(int, randuri);
        QFETCH(int, directe);
        for (const QByteArray &r : std::as_const(raspunsuri))
            m_server->raspunde(QStringLiteral("/programari"), 200, r);
        // Takes the place of the pauses between polls and notes their length. The longest row has
        // 180 polls at 5 seconds, which is 15 minutes of real waiting, far over the 60 seconds
        // allowed below.
        DormitorDeTest dormitor;
        SchitaPostare s;
        filmTest(s);
        s.setTitlu(QStringLiteral("Colinde 🎄"));
        s.setAlese({Retea::facebook, Retea::youtube, Retea::tiktok});
        auto st = foaie(s);
        publicaSiAsteapta(*st, 60);

        // TikTok was chosen too but must not be handed to the server with the others.
        QCOMPARE(m_apeluri.first(), QStringLiteral("programeazaFilm facebook,youtube"));
        QCOMPARE(numarCereri(QStringLiteral("GET /programari")), cereri);
        // One pause for each poll, each of 5 seconds, so the number of polls also fixes how long
        // the sheet keeps watching.
        QCOMPARE(dormitor.pauze().size(), cereri);
        QVERIFY(std::all_of(dormitor.pauze().cbegin(), dormitor.pauze().cend(),
                            [](std::chrono::milliseconds p) { return p == std::chrono::seconds(5); }));
        QCOMPARE(st->rezultateFilm() ? int(st->rezultateFilm()->size()) : -1, randuri);
        QCOMPARE(s.alese(), alese);
        QCOMPARE(st->eroare().value_or(QString()), eroare);
        QVERIFY(!st->sePublica());
        // TikTok goes on in its own window once the watching ends.
        QCOMPARE(m_apeluri.last(), QStringLiteral("tiktok"));
        // The job is on the server: this sheet never offers to hand it over again.
        QCOMPARE(st->bara(), StareConfirmarePublicare::Bara::inchide);
        // Called directly, past the button that is no longer offered: the count of handovers has
        // to stay 1, or the same film would be published twice.
        st->publicaFilmul();
        QCOMPARE(m_apeluri.count(QStringLiteral("programeazaFilm facebook,youtube")), 1);
        QCOMPARE(postariDirecte().size(), directe);
    }

    // The keys go in unordered, and some are the film's own, such as linkedinVideo. The rows must
    // come out in the sheet's order and under the networks' names.
    void randurileFilmuluiInOrdine()
    {
        ProgramareServer job;
        job.rezultate.insert(QStringLiteral("youtube"), {});
        job.rezultate.insert(QStringLiteral("linkedinVideo"), {});
        job.rezultate.insert(QStringLiteral("facebook"), {});
        job.rezultate.insert(QStringLiteral("googleBusiness"), {});
        QStringList nume;
        for (const RandFilm &r : StareConfirmarePublicare::randuriFilm(job))
            nume << r.nume;
        QCOMPARE(nume, (QStringList{"Facebook", "Google", "LinkedIn", "YouTube"}));
    }

    void filmDinCampanieRetrageJobul()
    {
        // Two answers to the same path, in the order of the flow: the first is read when looking
        // for a job to withdraw, the second when watching the film, and it holds the film's own
        // id.
        m_server->raspunde(QStringLiteral("/programari"), 200, listaTest({jobTest(idJobCampanie(), "asteapta")}));
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           listaTest({jobTest(QStringLiteral("film-🎬-1"), "gata", 1,
                                              {{"facebookVideo", QJsonObject{{"publicat", true}}}})}));
        m_server->raspunde(QStringLiteral("/programari/") + idJobCampanie(), 200);
        PostariAmanate::scrie({PostariAmanate::Film{idJobCampanie(), m_firma->idSeif(), QStringLiteral("01-Crăciun"),
                                                    QStringLiteral("z01"), QString(), QDateTime::currentDateTime().addDays(40)}});
        DormitorDeTest dormitor;
        SchitaPostare s;
        s.incarcaDinCampanie(Campanii::citeste(m_folderCampanie).postari.first(), Campanii::citeste(m_folderCampanie),
                             m_firma->idSeif());
        // After the campaign post is loaded, because this is what makes the loaded draft a film.
        filmTest(s);
        s.setAlese({Retea::facebook});
        auto st = foaie(s);
        publicaSiAsteapta(*st);

        // The waiting job goes before the film is handed over, or it would publish the post again.
        QCOMPARE(cereriServer().mid(0, 2),
                 (QStringList{"GET /programari", QStringLiteral("DELETE /programari/") + idJobCampanie()}));
        QCOMPARE(m_apeluri.first(), QStringLiteral("programeazaFilm facebook"));
        // The local copy has to go together with the server's job, or it could be handed over
        // again at its time.
        QVERIFY(!PostariAmanate::gaseste(idJobCampanie()));
        QCOMPARE(st->titlu(), QStringLiteral("Postarea a plecat"));
    }

    // ---- Photos with feed films ----

    void filmeDeFeedDinCampanie()
    {
        m_server->raspunde(QStringLiteral("/programari"), 200, listaTest({}));
        // The second answer uses the campaign post's id, since the films of a campaign post are
        // sent under that id and not under a random one.
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           listaTest({jobTest(idJobCampanie(), "gata", 1, {{"youtube", QJsonObject{{"publicat", true}}}})}));
        DormitorDeTest dormitor;
        SchitaPostare s;
        s.incarcaDinCampanie(Campanii::citeste(m_folderCampanie).postari.first(), Campanii::citeste(m_folderCampanie),
                             m_firma->idSeif());
        s.setAlese({Retea::facebook, Retea::youtube});
        filmFeedPe(s, {Retea::youtube});
        auto st = foaie(s);
        // Taken just before and after the flow: the job has to be set for now, in milliseconds, so
        // its `cand` must fall between the two readings, with one millisecond of tolerance.
        const double inainte = double(QDateTime::currentMSecsSinceEpoch());
        publicaSiAsteapta(*st);
        const double dupa = double(QDateTime::currentMSecsSinceEpoch());

        const QList<ServerDeTest::Cerere> postate = [this] {
            QList<ServerDeTest::Cerere> l;
            for (const auto &c : m_server->cereriPentru(QStringLiteral("/programari")))
                if (c.metoda == "POST")
                    l << c;
            return l;
        }();
        QCOMPARE(postate.size(), 1);
        const QJsonObject corp = QJsonDocument::fromJson(postate.first().corp).object();
        // The exact set of keys: an extra or a missing field in the job fails here.
        QCOMPARE(corp.keys(), (QStringList{"cand", "continut", "id"}));
        QCOMPARE(corp.value("id").toString(), idJobCampanie());
        QVERIFY(corp.value("cand").isDouble());
        QVERIFY(corp.value("cand").toDouble() >= inainte && corp.value("cand").toDouble() <= dupa + 1);
        const QJsonObject retele = corp.value("continut").toObject().value("retele").toObject();
        // Only YouTube may be in the job. Facebook already went with photos, and listing it here
        // would publish the post there a second time.
        QCOMPARE(retele.keys(), QStringList{"youtube"});
        QCOMPARE(retele.value("youtube").toObject().value("titlu").toString(), QStringLiteral("Cozonac 🇷🇴"));

        QCOMPARE(st->titlu(), QStringLiteral("Postarea a plecat"));
        QVERIFY(st->stareFilm().isEmpty());
        // The tick is written on another thread; reading the campaign before that work is done
        // could miss it.
        Fundal::randul().waitForDone();
        QVERIFY(Campanii::citeste(m_folderCampanie).postate.contains(QStringLiteral("z01")));
        QVERIFY(s.titlu().isEmpty());
    }

    void filmDeFeedRespinsNuCompleteaza()
    {
        // Instagram has no usable connection: the server never gets its film.
        m_programabile = {Retea::youtube};
        // The first answer holds only somebody else's job, so the sheet cannot take it for its
        // own.
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           listaTest({jobTest(QStringLiteral("x"), "gata")}));
        DormitorDeTest dormitor;
        SchitaPostare s;
        s.setTitlu(QStringLiteral("Cozonac 🇷🇴"));
        s.setAlese({Retea::facebook, Retea::youtube, Retea::instagram});
        filmFeedPe(s, {Retea::youtube, Retea::instagram});
        // The job id is random here: answer every poll with a finished job of whatever was posted.
        connect(m_server, &ServerDeTest::cererePrimita, this, [this] {
            const ServerDeTest::Cerere &c = m_server->cereri().last();
            if (c.metoda == "POST" && c.cale == QLatin1String("/programari")) {
                const QString id = QJsonDocument::fromJson(c.corp).object().value("id").toString();
                m_server->raspunde(QStringLiteral("/programari"), 200,
                                   listaTest({jobTest(id, "gata", 1, {{"youtube", QJsonObject{{"publicat", true}}}})}));
            }
        });
        auto st = foaie(s);
        publicaSiAsteapta(*st);

        // A refused film is not an error of the flow. It shows in the choice instead: Instagram
        // remains, the title is kept, and the direct post lists only the two networks that
        // received something.
        QCOMPARE(st->eroare(), std::nullopt);
        QCOMPARE(s.alese(), QSet<Retea>{Retea::instagram});
        QCOMPARE(s.titlu(), QStringLiteral("Cozonac 🇷🇴"));
        QCOMPARE(postariDirecte().size(), 1);
        QCOMPARE(postariDirecte().first().retele, (QList<Retea>{Retea::facebook, Retea::youtube}));
    }

    // ---- TikTok ----

    void tiktokConfirmatMaiTarziu_data()
    {
        QTest::addColumn<bool>("golita");
        QTest::newRow("aceeași postare") << false;
        QTest::newRow("între timp altă postare") << true;
    }

    // The user may confirm TikTok long after the sheet was closed. The record must then go to the
    // post that was handed over, while the draft on screen changes only if it is still that post.
    void tiktokConfirmatMaiTarziu()
    {
        QFETCH(bool, golita);
        SchitaPostare s;
        filmTest(s);
        s.setTitlu(QStringLiteral("Colinde 🎄"));
        s.setAlese({Retea::tiktok});
        {
            auto st = foaie(s);
            // The inner block gives up the test's hold on the sheet, so the callback called later
            // cannot count on this variable. The flow's end is not awaited, because TikTok is the
            // only network and the handover is checked right after.
            st->apasaPrimar(); // "Continuă pe TikTok"
        }
        QCOMPARE(m_tiktok.size(), 1);
        QCOMPARE(m_tiktok.first().text, s.textPentru(Retea::tiktok));
        // Plays a user who has moved on: the draft is emptied and filled with another post, which
        // has TikTok chosen as well, so a careless removal of TikTok would be noticed.
        if (golita) {
            s.goleste();
            s.setTitlu(QStringLiteral("Altă postare 👍🏽"));
            s.setAlese({Retea::tiktok, Retea::facebook});
        }
        const QSet<Retea> aleseInainte = s.alese();
        RezultatPublicare r = rezultatTest(Retea::tiktok, true);
        r.link = QUrl(QStringLiteral("https://www.tiktok.com/@brutaria/video/7"));
        // Comes from the first handover, made before the draft changed.
        m_tiktok.first().laFinal(r);
        QTRY_COMPARE(JurnalPublicari::citeste(folderFirma()).size(), 1);

        QCOMPARE(postariDirecte().size(), 1);
        // The title is the one at handover in both rows, even when the draft now holds "Altă
        // postare".
        QCOMPARE(postariDirecte().first().titlu, QStringLiteral("Colinde 🎄"));
        QCOMPARE(postariDirecte().first().retele, QList<Retea>{Retea::tiktok});
        if (golita) {
            // The post on screen now is another one: neither its choice nor its link change.
            QCOMPARE(s.alese(), aleseInainte);
            QVERIFY(!s.postareDirecta());
        } else {
            // For the same post TikTok leaves the choice, which becomes empty, and the draft is
            // linked to the direct post just made.
            QCOMPARE(s.alese(), QSet<Retea>());
            QCOMPARE(s.postareDirecta()->second, postariDirecte().first().id);
        }
    }
};

CORVALINA_TEST_MAIN(TestStarePublicare)
#include "tst_starepublicare.moc"
