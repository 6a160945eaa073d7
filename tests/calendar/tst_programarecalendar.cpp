/*
 * Checks how the calendar schedules a campaign, a single post or a story: which posts are picked,
 * what the confirmation texts say and how the running task reports itself. The clock is fixed, so
 * posts count as past, too close or future in the same way on each run. Accounts are written to
 * the stores for one firm and cleared before each test or row. The tasks run either on fake server
 * steps that keep a journal or on the real steps against a local server. A task starts inside the
 * call and goes on in the event loop, so its end is awaited through the progress text becoming
 * empty.
 */
#include "asteptaredetest.h"
#include "calendar/starecalendar.h"
#include "scheduling/plecareretele.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "server/paginisiprofiluri.h"
#include "server/seif.h"
#include "serverdetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <qcoro/qcorotimer.h>


namespace {

// Part of the job identifier as well: campanieCu() and jobCu() must use the same folder, or a job
// would not be matched to its post.
const QString folderCampanie = QStringLiteral("/date/Firme/Cofetăria Ana 🍰/Campanii/Martie 🇷🇴");
// A Monday morning; posts fall later that week.
const QDateTime acumFix(QDate(2027, 3, 1), QTime(9, 0));

// The day is counted in March 2027 and defaults to the 1st, the day of the fixed clock, so with
// the default the hour alone decides whether the post is past. With foto false the post has no
// media and counts as an empty day.
PostareCampanie postareCu(const QString &id, const QString &ora, const QList<Retea> &retele, bool foto = true,
                          int zi = 1)
{
    PostareCampanie p;
    p.id = id;
    p.data = QDate(2027, 3, zi);
    p.ora = ora;
    p.retele = retele;
    p.titlu = QStringLiteral("Tort cu vișine 👍🏽 %1").arg(id);
    if (foto)
        p.fotografii = {folderCampanie + QStringLiteral("/tort ☕.jpg")};
    return p;
}

// The ids in postate are the posts ticked by hand. The posts keep the order they are given in,
// which the expected lists and texts rely on.
Campanie campanieCu(const QList<PostareCampanie> &postari, const QSet<QString> &postate = {})
{
    Campanie c;
    c.folder = folderCampanie;
    c.nume = QStringLiteral("Martie 🇷🇴 la cofetărie");
    c.inceput = QDate(2027, 3, 1);
    c.sfarsit = QDate(2027, 3, 31);
    c.postari = postari;
    c.postate = postate;
    return c;
}

// Builds the job as the server would report it. Its id is worked out from the campaign folder and
// the post id, which is how the calendar finds the job belonging to a post.
ProgramareServer jobCu(const QString &postare, const QString &stare)
{
    ProgramareServer j;
    j.id = Programare::idProgramare(folderCampanie, postare);
    j.stare = stare;
    j.cand = 1.8e12;
    return j;
}

// What the fake server steps saw, in order.
struct JurnalServerFals
{
    // Holds one entry per step: conturi, cont, or postare or story followed by the post id.
    QStringList pasi;
    // The progress text seen at the start of each post or story step, empty if there was none.
    // Nothing is added once the calendar is gone.
    QStringList progrese;
};

} // namespace

// Scheduling from the calendar: which posts a campaign sends, the three questions' texts, and the
// three tasks with their progress and error texts, the guard against a second action and the
// screen going away while the server works.
class TestProgramareCalendar : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::createUuid();
    ServerDeTest *m_server = nullptr;

    // Starts without any jobs and with the real server steps; a test that wants the fake ones sets
    // them afterwards. The campaign state is parented to the calendar and goes away with it.
    std::unique_ptr<StareCalendar> calendar()
    {
        auto stare = std::make_unique<StareCalendar>(QStringLiteral("Cofetăria Ana 🍰"), StareCalendar::Carlige{},
                                                     new StareCampanii(false), nullptr);
        stare->stare()->setParent(stare.get());
        stare->setServer(m_firma, [] { return std::optional<QString>(); });
        return stare;
    }

    // Facebook counts as connected through a page that is both stored and ticked, so it needs two
    // writes. The other networks get an access token in the vault. YouTube is signed in separately
    // by the story test, because there a refresh token is what matters.
    void conecteaza(Retea retea)
    {
        if (retea == Retea::facebook) {
            const PaginaFacebook pagina{QStringLiteral("17"), QStringLiteral("Cofetăria Ana 🍰"), QStringLiteral("p")};
            Conturi::scriePaginiFacebook({pagina}, m_firma);
            Conturi::bifeazaPaginaFacebook(pagina.id, true, m_firma);
            return;
        }
        Seif::scrie(R"({"access_token":"t"})", m_firma, retea);
    }

    // Fake server steps that wait a turn of the event loop, like a real request; the post sent
    // `esueaza`-th (from 1; 0 for none) fails.
    static StareCalendar::ServerProgramare serverFals(JurnalServerFals &jurnal, StareCalendar *stare, int esueaza = 0,
                                                      QStringList probleme = {})
    {
        // The steps keep a reference to the journal, so it must live until the task has finished,
        // even when the calendar is destroyed earlier.
        StareCalendar::ServerProgramare s;
        s.trimiteConturile = [&jurnal, probleme](QUuid) -> QCoro::Task<QStringList> {
            // The journal is written before the wait, so the order of the entries is the order in
            // which the steps began, not the order in which they ended.
            jurnal.pasi << QStringLiteral("conturi");
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            co_return probleme;
        };
        s.reimprospateazaContul = [&jurnal]() -> QCoro::Task<> {
            jurnal.pasi << QStringLiteral("cont");
            co_return;
        };
        // Becomes null when the calendar is destroyed. The steps may still run after that, and a
        // plain pointer would then be read after its object is gone.
        QPointer<StareCalendar> viu(stare);
        // The post and the campaign are taken by value because a coroutine keeps its parameters
        // across a wait, whereas a reference could outlive what it refers to.
        s.programeazaPostarea = [&jurnal, viu, esueaza](PostareCampanie p, Campanie, QUuid,
                                                        bool storyAcum) -> QCoro::Task<bool> {
            jurnal.pasi << (storyAcum ? QStringLiteral("story ") : QStringLiteral("postare ")) + p.id;
            if (viu)
                jurnal.progrese << viu->progres().value_or(QString());
            // The current post is already in the journal, so the count starts from 1. With esueaza
            // 3, the third post counts 3 and fails after its wait; with 0 no post matches. Stories
            // count too, as do steps from earlier tasks that used the same journal.
            const int trimise = int(std::count_if(jurnal.pasi.cbegin(), jurnal.pasi.cend(), [](const QString &pas) {
                return pas.startsWith(u"postare ") || pas.startsWith(u"story ");
            }));
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            // Thrown after the wait, so the error reaches the task on a later turn of the event
            // loop, as a refused request would.
            if (trimise == esueaza)
                throw EroareConexiune(QStringLiteral("Postarea nu are fotografii."));
            co_return true;
        };
        return s;
    }

private slots:
    // Runs once, before the rows and tests. The clock is not put back afterwards, so the whole
    // class works at 1 March 2027, 09:00.
    void initTestCase()
    {
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.programarecalendar");
        Programare::seteazaCeas([] { return acumFix; });
    }
    void init()
    {
        // A new server for each test or row starts with no recorded requests, which the exact
        // request counts below depend on.
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // An empty job list, so the pass over the server's jobs that ends a task gets a valid
        // answer.
        m_server->raspunde(QStringLiteral("/programari"), 200, R"({"programari":[]})");
        // The firm's id stays the same for the whole class, so accounts connected by one row would
        // otherwise still be there for the next. Facebook pages are kept apart from the vault and
        // are emptied separately.
        for (Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
        Conturi::scriePaginiFacebook({}, m_firma);
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void postariDeProgramat_data()
    {
        QTest::addColumn<PostareCampanie>("postare");
        QTest::addColumn<bool>("bifata");
        QTest::addColumn<QString>("stareJob");
        QTest::addColumn<bool>("pleaca");

        const QList<Retea> fb{Retea::facebook};
        // The post's network is not connected in any of these rows, yet the post goes: a missing
        // account does not take a post out of the list.
        QTest::newRow("a post with a photo, later today") << postareCu("p", "11:00", fb) << false << QString() << true;
        QTest::newRow("ticked by hand") << postareCu("p", "11:00", fb) << true << QString() << false;
        QTest::newRow("no media") << postareCu("p", "11:00", fb, false) << false << QString() << false;
        // With the clock at 09:00, this row and the next fix the limit: 09:02 is left out and
        // 09:03 is sent, so exactly three minutes is enough.
        QTest::newRow("two minutes ahead is too close") << postareCu("p", "09:02", fb) << false << QString() << false;
        QTest::newRow("three minutes ahead goes") << postareCu("p", "09:03", fb) << false << QString() << true;
        QTest::newRow("TikTok and YouTube only")
            << postareCu("p", "11:00", {Retea::tiktok, Retea::youtube}) << false << QString() << false;
        QTest::newRow("Pinterest only, outside the work build")
            << postareCu("p", "11:00", {Retea::pinterest}) << false << QString() << false;
        // A job that is finished or under way must not be sent a second time. The states in the
        // next loop are sent again, including one that is still waiting.
        for (const char *stare : {"gata", "in_curs"})
            QTest::addRow("job %s is skipped", stare) << postareCu("p", "11:00", fb) << false << QString(stare) << false;
        for (const char *stare : {"asteapta", "esuat", "anulata", "amanat", "reincearca"})
            QTest::addRow("job %s is sent again", stare) << postareCu("p", "11:00", fb) << false << QString(stare) << true;
    }
    void postariDeProgramat()
    {
        QFETCH(PostareCampanie, postare);
        QFETCH(bool, bifata);
        QFETCH(QString, stareJob);
        QFETCH(bool, pleaca);
        auto s = calendar();
        // A post that qualifies in each row, so the result shows that leaving out the other one
        // does not stop the rest. It is at 12:00 but comes before the 11:00 post in the expected
        // list: the campaign's order is kept, not sorted by time.
        const PostareCampanie inainte = postareCu(QStringLiteral("inainte"), QStringLiteral("12:00"), {Retea::instagram});
        const Campanie c = campanieCu({inainte, postare}, bifata ? QSet<QString>{postare.id} : QSet<QString>{});
        // Without a state in the row the calendar has no jobs at all, which is the case of a post
        // not yet scheduled.
        if (!stareJob.isEmpty()) {
            const ProgramareServer j = jobCu(postare.id, stareJob);
            s->setProgramari({{j.id, j}});
        }
        QStringList ids;
        for (const PostareCampanie &p : s->postariDeProgramat(c))
            ids << p.id;
        QCOMPARE(ids, pleaca ? QStringList({QStringLiteral("inainte"), postare.id}) : QStringList({QStringLiteral("inainte")}));
    }

    void rezumatCampanie_data()
    {
        QTest::addColumn<QList<PostareCampanie>>("postari");
        QTest::addColumn<QList<Retea>>("conectate");
        QTest::addColumn<QString>("mesaj");

        // The closing sentence of each message in which something is scheduled. The rows where no
        // post can go do not have it.
        const QString final = QStringLiteral(" Schimbările făcute după aceea în campanie ajung pe server doar cu „Reprogramează”.");
        QTest::newRow("one post, one network")
            << QList<PostareCampanie>{postareCu("z01", "10:00", {Retea::instagram}, true, 3)} << QList<Retea>{Retea::instagram}
            << QStringLiteral("1 postare, de pe 3 martie, 10:00 până pe 3 martie, 10:00. Pleacă singură la ora ei pe "
                              "Instagram, și cu calculatorul închis.") + final;
        // The range names the first and last post in the campaign's order, not the earliest and
        // latest, so it runs from 12 March to 5 March here. The networks of both posts are
        // gathered and split three ways: connected, not connected and not yet scheduled by the
        // server.
        QTest::newRow("two connected, one not, TikTok among them")
            << QList<PostareCampanie>{postareCu("z01", "18:30", {Retea::instagram, Retea::tiktok}, true, 12),
                                      postareCu("z02", "08:05", {Retea::linkedin, Retea::googleBusiness}, true, 5)}
            << QList<Retea>{Retea::instagram, Retea::linkedin}
            << QStringLiteral("2 postări, de pe 12 martie, 18:30 până pe 5 martie, 08:05. Pleacă singure la ora lor pe "
                              "Instagram și LinkedIn, și cu calculatorul închis. Neconectate, deci nu pleacă: Google. "
                              "Nu se programează încă: TikTok.") + final;
        QTest::newRow("three connected, no grouping of numbers")
            << QList<PostareCampanie>{postareCu("z01", "10:00", {Retea::instagram, Retea::linkedin, Retea::threads}, true, 2)}
            << QList<Retea>{Retea::instagram, Retea::linkedin, Retea::threads}
            << QStringLiteral("1 postare, de pe 2 martie, 10:00 până pe 2 martie, 10:00. Pleacă singură la ora ei pe "
                              "Instagram, LinkedIn și Threads, și cu calculatorul închis.") + final;
        // A missing account does not empty the summary: the post is still counted, and the text
        // says it goes to no network.
        QTest::newRow("nothing connected")
            << QList<PostareCampanie>{postareCu("z01", "10:00", {Retea::instagram}, true, 2)} << QList<Retea>{}
            << QStringLiteral("1 postare, de pe 2 martie, 10:00 până pe 2 martie, 10:00. Pleacă singură la ora ei pe "
                              "nicio rețea, și cu calculatorul închis. Neconectate, deci nu pleacă: Instagram.") + final;
        // The second post is today at 17:00, after the fixed 09:00, but has no media. It is
        // reported as an empty day and left out of both the count and the date range.
        QTest::newRow("an empty day later today")
            << QList<PostareCampanie>{postareCu("z01", "10:00", {Retea::instagram}, true, 2),
                                      postareCu("z02", "17:00", {Retea::instagram}, false, 1)}
            << QList<Retea>{Retea::instagram}
            << QStringLiteral("1 postare, de pe 2 martie, 10:00 până pe 2 martie, 10:00. Pleacă singură la ora ei pe "
                              "Instagram, și cu calculatorul închis. 1 zi e încă goală și nu pleacă; le completezi în "
                              "Postări și apeși „Reprogramează”.") + final;
        // Future posts exist but none has media, so the text asks for them to be filled in. This
        // differs from the next row, where the single post at 08:00 is already an hour in the
        // past.
        QTest::newRow("every future day empty")
            << QList<PostareCampanie>{postareCu("z01", "10:00", {Retea::instagram}, false, 2),
                                      postareCu("z02", "10:00", {Retea::instagram}, false, 3)}
            << QList<Retea>{Retea::instagram}
            << QStringLiteral("Toate zilele viitoare sunt încă goale. Completează-le în Postări (fotografia sau filmul, "
                              "textul), apoi programează campania.");
        QTest::newRow("only past posts")
            << QList<PostareCampanie>{postareCu("z01", "08:00", {Retea::instagram}, true, 1)} << QList<Retea>{Retea::instagram}
            << QStringLiteral("Nu e nicio postare viitoare de programat.");
    }
    void rezumatCampanie()
    {
        QFETCH(QList<PostareCampanie>, postari);
        QFETCH(QList<Retea>, conectate);
        QFETCH(QString, mesaj);
        for (Retea r : conectate)
            conecteaza(r);
        auto s = calendar();
        QCOMPARE(s->rezumatCampanie(campanieCu(postari)), mesaj);
        // What one post's campaign says of the networks left out is the shared rule's sentence.
        if (postari.size() == 1 && mesaj.contains(QStringLiteral("Pleacă singură"))) {
            // The check is limited to one-post campaigns that have something to schedule, since
            // the shared rule works on a single post. If the rule has nothing to add, its sentence
            // is empty and only the ending before it is looked for.
            const QSet<Retea> cuCont(conectate.cbegin(), conectate.cend());
            QVERIFY(mesaj.contains(QStringLiteral("închis.")
                                   + PlecareRetele::frazaNuPleaca(PlecareRetele::decide(
                                       PlecareRetele::dinPostare(postari.first(), cuCont)))));
        }
    }

    // The day card's question names where the post goes, and what stays behind, by the rule every
    // other screen uses: the job carries exactly the networks it names.
    void intrebareaPostariiNumesteReteleleCarePleaca_data()
    {
        QTest::addColumn<QList<Retea>>("retele");
        QTest::addColumn<QList<Retea>>("conectate");
        QTest::addColumn<QString>("mesaj");
        const QString inceput = QStringLiteral("„Tort cu vișine 👍🏽 z01” pleacă singură pe 12 martie, 18:30, pe ");
        const QString campania = QStringLiteral(", cu textele și fotografiile de acum din campanie.");
        // Left out of the row with nothing connected, where no new job would replace the old one.
        const QString inlocuieste = QStringLiteral(" Dacă era deja programată, programarea veche se înlocuiește.");
        QTest::newRow("every network connected")
            << QList<Retea>{Retea::facebook, Retea::instagram} << QList<Retea>{Retea::facebook, Retea::instagram}
            << inceput + QStringLiteral("Facebook și Instagram") + campania + inlocuieste;
        QTest::newRow("two networks without an account")
            << QList<Retea>{Retea::facebook, Retea::linkedin, Retea::threads} << QList<Retea>{Retea::facebook}
            << inceput + QStringLiteral("Facebook") + campania
                   + QStringLiteral(" Neconectate, deci nu pleacă: LinkedIn, Threads.") + inlocuieste;
        // TikTok gets its own sentence instead of being listed as not connected, although it has
        // no account here either: what the server cannot schedule is told apart first.
        QTest::newRow("a network the server does not publish at an hour")
            << QList<Retea>{Retea::instagram, Retea::tiktok} << QList<Retea>{Retea::instagram}
            << inceput + QStringLiteral("Instagram") + campania + QStringLiteral(" Nu se programează încă: TikTok.")
                   + inlocuieste;
        QTest::newRow("nothing connected")
            << QList<Retea>{Retea::facebook, Retea::googleBusiness} << QList<Retea>{}
            << QStringLiteral("„Tort cu vișine 👍🏽 z01” nu pleacă pe nicio rețea. Neconectate, deci nu pleacă: Facebook, "
                              "Google.");
    }
    void intrebareaPostariiNumesteReteleleCarePleaca()
    {
        QFETCH(QList<Retea>, retele);
        QFETCH(QList<Retea>, conectate);
        QFETCH(QString, mesaj);
        for (Retea r : conectate)
            conecteaza(r);
        auto s = calendar();
        PostareCampanie p = postareCu(QStringLiteral("z01"), QStringLiteral("18:30"), retele, true, 12);
        QCOMPARE(s->textConfirmarePostare(p), mesaj);
        // A post without a title is named as such, not by empty quotes.
        p.titlu.clear();
        // The replacement is made on a copy, because replace() changes the string it is called on.
        // The rest of the sentence has to stay the same, for instance „Postarea” pleacă singură
        // without the quotes.
        QCOMPARE(s->textConfirmarePostare(p), QString(mesaj).replace(QStringLiteral("„Tort cu vișine 👍🏽 z01”"),
                                                                      QStringLiteral("Postarea")));
    }

    void intrebarilePostariiSiStoryului()
    {
        QTemporaryDir dir;
        const QString film = dir.filePath(QStringLiteral("story 🎬.mp4"));
        FisiereDeTest::scrieFisier(film, QByteArray("film"));
        conecteaza(Retea::facebook);
        conecteaza(Retea::instagram);
        auto s = calendar();
        PostareCampanie p = postareCu(QStringLiteral("z01"), QStringLiteral("18:30"), {Retea::facebook, Retea::instagram},
                                      true, 12);
        // Both accounts are connected, but the post has no story file yet, so the text still says
        // there is no network for a story.
        QCOMPARE(s->textConfirmareStory(p), QStringLiteral("Nicio rețea conectată pentru story."));
        p.story = film;
        QCOMPARE(s->textConfirmareStory(p),
                 QStringLiteral("„Tort cu vișine 👍🏽 z01”: filmul pleacă în următorul minut ca Story Facebook, Story "
                                "Instagram. Fotografia nu se publică din nou, nici story-ul unde a plecat deja. Story-ul nu "
                                "are text și nici link."));
    }

    // The campaign question tells where the stories go as their jobs will carry them, with the
    // verb agreeing with the count of posts.
    void rezumatulSpuneUndePleacaStoryurile_data()
    {
        QTest::addColumn<QList<Retea>>("conectate");
        // Kept apart from the connected list because conecteaza() would write an access token, not
        // the refresh token this case needs.
        QTest::addColumn<bool>("youtube"); // YouTube signed in (it keeps a refresh token)
        QTest::addColumn<int>("postari");
        QTest::addColumn<QList<Retea>>("film"); // empty: a photo post's story
        QTest::addColumn<QString>("fraza");     // none when empty
        const QList<Retea> fbIg{Retea::facebook, Retea::instagram};
        QTest::newRow("one post, both photo networks, YouTube not signed in")
            << fbIg << false << 1 << QList<Retea>{} << QStringLiteral(" 1 are și story (Facebook, Instagram).");
        QTest::newRow("Instagram not connected")
            << QList<Retea>{Retea::facebook} << false << 1 << QList<Retea>{} << QStringLiteral(" 1 are și story (Facebook).");
        // The posts name Facebook, Instagram and LinkedIn but not YouTube. The Short still
        // appears, so for a photo post it depends on YouTube being signed in and not on the post's
        // own list.
        QTest::newRow("two posts and a Short")
            << fbIg << true << 2 << QList<Retea>{}
            << QStringLiteral(" 2 au și story (Facebook, Instagram) și Short pe YouTube.");
        // The film's list replaces the usual networks. Facebook is connected but not in the list,
        // and Instagram is in the list but not connected, so both drop out and YouTube and
        // LinkedIn remain.
        QTest::newRow("a film story on its own networks")
            << QList<Retea>{Retea::linkedin, Retea::facebook} << true << 1
            << QList<Retea>{Retea::youtube, Retea::linkedin, Retea::instagram}
            << QStringLiteral(" 1 are și Short pe YouTube și film pe LinkedIn.");
        // LinkedIn is connected and among the post's networks, yet no story is announced: without
        // a film list of its own, the story does not go there.
        QTest::newRow("nothing connected for a story") << QList<Retea>{Retea::linkedin} << false << 1 << QList<Retea>{}
                                                       << QString();
    }
    void rezumatulSpuneUndePleacaStoryurile()
    {
        QFETCH(QList<Retea>, conectate);
        QFETCH(bool, youtube);
        QFETCH(int, postari);
        QFETCH(QList<Retea>, film);
        QFETCH(QString, fraza);
        QTemporaryDir dir;
        const QString story = dir.filePath(QStringLiteral("story 👩‍🍳.mp4"));
        FisiereDeTest::scrieFisier(story, QByteArray("film"));
        for (Retea r : conectate)
            conecteaza(r);
        if (youtube)
            Seif::scrie(R"({"refresh_token":"r"})", m_firma, Retea::youtube);
        QList<PostareCampanie> lista;
        // The days start at 11 March, so each post is in the future and has a photo. That keeps
        // them in the summary, and the count in the story sentence equals the row's number of
        // posts.
        for (int i = 1; i <= postari; ++i) {
            PostareCampanie p = postareCu(QStringLiteral("z0%1").arg(i), QStringLiteral("18:30"),
                                          {Retea::facebook, Retea::instagram, Retea::linkedin}, true, 10 + i);
            p.story = story;
            if (!film.isEmpty())
                p.film = film;
            lista << p;
        }
        auto s = calendar();
        const QString mesaj = s->rezumatCampanie(campanieCu(lista));
        // The search for the story sentence starts here, so the count and dates at the beginning
        // cannot match it. indexOf() gives -1 when the text is absent, which the next check
        // catches before the value is used as an offset.
        const qsizetype dupaRetele = mesaj.indexOf(QStringLiteral(", și cu calculatorul închis."));
        QVERIFY(dupaRetele > 0);
        // The sentence stands before the closing one; nothing is said of stories that go nowhere.
        static const QRegularExpression storyuri(QStringLiteral(" \\d+ (are|au) și [^.]*\\."));
        const QRegularExpressionMatch gasit = storyuri.match(mesaj, dupaRetele);
        // A missing match becomes an empty string, so a row with an empty fraza demands that no
        // story sentence is there.
        QCOMPARE(gasit.hasMatch() ? gasit.captured(0) : QString(), fraza);
    }

    void campaniaSeOpresteLaPrimaPostareCareEsueaza()
    {
        auto s = calendar();
        JurnalServerFals jurnal;
        s->setServerProgramare(serverFals(jurnal, s.get(), 3));
        QList<PostareCampanie> postari;
        for (int i = 1; i <= 5; ++i)
            postari << postareCu(QStringLiteral("z0%1").arg(i), QStringLiteral("10:00"), {Retea::instagram}, true, i + 1);
        // An old error is put in place to show that starting a task clears it, which is checked
        // straight after the call, before any step has finished.
        s->setEroareProgramare(QStringLiteral("o eroare de data trecută"));
        s->programeazaCampania(campanieCu(postari));
        // Can be seen because the first fake step waits: the call returns while the task is still
        // sending the accounts.
        QCOMPARE(s->progres(), QStringLiteral("Se pregătește…"));
        QCOMPARE(s->eroareProgramare(), std::nullopt);
        QTRY_COMPARE(s->progres(), std::nullopt);
        // The accounts are sent and the account refreshed once, before the first post. The third
        // post fails, so z04 and z05 are not attempted, while the two already sent are not undone.
        QCOMPARE(jurnal.pasi, (QStringList{u"conturi"_qs, u"cont"_qs, u"postare z01"_qs, u"postare z02"_qs,
                                           u"postare z03"_qs}));
        QCOMPARE(jurnal.progrese, (QStringList{u"Se programează 1 din 5…"_qs, u"Se programează 2 din 5…"_qs,
                                               u"Se programează 3 din 5…"_qs}));
        QCOMPARE(s->eroareProgramare(), QStringLiteral("Postarea nu are fotografii."));
        // The task ends with a pass over the server's jobs.
        QTRY_COMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), 1);
    }

    void oActiuneInTimpCeAltaRuleazaEIgnorata()
    {
        auto s = calendar();
        JurnalServerFals jurnal;
        // The problems returned by the account step do not stop the task. They are kept and shown
        // at the end, joined by a space into one line.
        s->setServerProgramare(serverFals(jurnal, s.get(), 0, {u"instagram: tokenul a expirat"_qs, u"threads: reconectează"_qs}));
        const PostareCampanie p = postareCu(QStringLiteral("z01"), QStringLiteral("10:00"), {Retea::instagram}, true, 4);
        const Campanie c = campanieCu({p});
        s->programeazaPostarea(p, c);
        QCOMPARE(s->progres(), QStringLiteral("Se programează „Tort cu vișine 👍🏽 z01”…"));
        // Both calls come while the first task is still waiting. They must leave its progress text
        // unchanged and add no steps to the journal; they are dropped, not queued for later.
        s->publicaStory(p, c);
        s->programeazaCampania(c);
        QCOMPARE(s->progres(), QStringLiteral("Se programează „Tort cu vișine 👍🏽 z01”…"));
        QTRY_COMPARE(s->progres(), std::nullopt);
        // The post task does not refresh the account; problem lines stay shown after a success.
        QCOMPARE(jurnal.pasi, (QStringList{u"conturi"_qs, u"postare z01"_qs}));
        QCOMPARE(s->eroareProgramare(), QStringLiteral("instagram: tokenul a expirat threads: reconectează"));

        // Once the progress is empty a new action is accepted, so the guard lasts no longer than
        // the task. Starting it also clears the problem lines left by the previous one.
        s->publicaStory(p, c);
        QCOMPARE(s->progres(), QStringLiteral("Se urcă story-ul…"));
        QCOMPARE(s->eroareProgramare(), std::nullopt);
        QTRY_COMPARE(s->progres(), std::nullopt);
        QCOMPARE(jurnal.pasi.last(), QStringLiteral("story z01"));
    }

    void conturileRefuzateDeServerOpresc()
    {
        // The real steps against the loopback server: the account push is refused.
        m_server->raspunde(QStringLiteral("/programari/firma"), 500,
                           QJsonDocument(QJsonObject{{"eroare", "Cheia firmei nu e validă 🇷🇴 <b>"}}).toJson());
        // No fake steps are set here. The server's own message must reach the screen exactly as
        // sent, with the emoji and the <b> left as they are, neither escaped nor removed.
        auto s = calendar();
        const PostareCampanie p = postareCu(QStringLiteral("z01"), QStringLiteral("10:00"), {Retea::instagram}, true, 4);
        s->programeazaPostarea(p, campanieCu({p}));
        QTRY_COMPARE(s->progres(), std::nullopt);
        QCOMPARE(s->eroareProgramare(), QStringLiteral("Cheia firmei nu e validă 🇷🇴 <b>"));
        // One request shows that the refused push is not repeated. The pass over the jobs still
        // follows the failure, and its path is counted apart from the account path.
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari/firma")).size(), 1);
        QTRY_COMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), 1);
    }

    void ecranulPleacaIarPostarilePleacaMaiDeparte()
    {
        auto s = calendar();
        JurnalServerFals jurnal;
        s->setServerProgramare(serverFals(jurnal, s.get()));
        QList<PostareCampanie> postari;
        for (int i = 1; i <= 3; ++i)
            postari << postareCu(QStringLiteral("z0%1").arg(i), QStringLiteral("10:00"), {Retea::instagram}, true, i + 1);
        s->programeazaCampania(campanieCu(postari));
        // The task has only begun when the calendar is destroyed. The five steps awaited next are
        // the accounts, the refresh and three posts, so the campaign is still sent in full.
        s.reset();
        QTRY_COMPARE(jurnal.pasi.size(), 5);
        QCOMPARE(jurnal.pasi.last(), QStringLiteral("postare z03"));
        // Nothing is left to synchronise for a screen that is gone.
        QTest::qWait(20);
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), 0);
    }
};

CORVALINA_TEST_MAIN(TestProgramareCalendar)
#include "tst_programarecalendar.moc"
