/*
 * Tests what the calendar's state does in answer to the user: moving between months, weeks and
 * days, choosing, filtering and opening campaigns, ticking, cancelling and opening posts. The
 * campaigns are real files in a temporary folder, while the hooks given to StareCalendar only
 * record their calls, so a test can tell a cancel on the server from the dropping of a held film.
 * Today is fixed at 16 December 2026, on which the expected titles and jumps depend. Jobs are put
 * in by hand with setProgramari(), after a load has given the campaigns whose folders form the
 * ids.
 */
#include "asteptaredetest.h"
#include "calendar/starecalendar.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/setari.h"
#include "scheduling/programare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The job's id is left unset, because the tests hand the jobs over in a map keyed by it. Each
// network in `publicate` gets a result marked as published.
ProgramareServer jobCuStare(const QString &stare, const QStringList &publicate = {})
{
    ProgramareServer p;
    p.stare = stare;
    for (const QString &retea : publicate) {
        ProgramareServer::RezultatServer r;
        r.publicat = true;
        p.rezultate.insert(retea, r);
    }
    return p;
}

} // namespace

// Qt Test runs all the tests on one object, so the records the hooks write into its members must
// be emptied by init() before each test.
class TestStareCalendar : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_campanii;
    // Ids passed to the hook that cancels on the server; those of held films go to
    // `m_amanateScoase` instead.
    QStringList m_anulate;
    int m_reimprospatari = 0;
    QStringList m_amanateScoase;
    QList<StareCalendar::Pereche> m_deschise;

    // With `firma` empty the campaign is still shown to the calendar's business; with another
    // business's name it is not. The posts are p1 and p2 in every campaign, so only the folder
    // tells two of them apart.
    QString campanie(const QString &folder, const QString &firma = {})
    {
        const QString cale = m_campanii + u'/' + folder;
        const QByteArray text = QStringLiteral(
            R"({"nume": "Crăciun 🎄 %1", "firma": "%2", "inceput": "2026-12-01", "sfarsit": "2027-01-10", "postari": [
                {"id": "p1", "data": "2026-12-20", "ora": "09:00", "titlu": "Colinde 👩‍👩‍👧", "retele": ["facebook", "instagram", "linkedin"]},
                {"id": "p2", "data": "2026-12-24", "titlu": "Ajun 🇷🇴"}]})").arg(folder, firma).toUtf8();
        FisiereDeTest::scrieFisier(cale + QStringLiteral("/campanie.json"), text);
        return cale;
    }

    // Loads no campaigns: a test has to call reincarca() or incarcaAcum() before it reads them.
    // `navigare` is needed only where the history is tested.
    std::unique_ptr<StareCalendar> calendar(Navigare *navigare = nullptr)
    {
        StareCalendar::Carlige c;
        c.deschide = [this](const PostareCampanie &p, const Campanie &k) { m_deschise.append({p, k}); };
        c.anuleazaPeServer = [this](const QString &id) { m_anulate << id; };
        c.reimprospateaza = [this] { ++m_reimprospatari; };
        c.scoateAmanata = [this](const QString &id) { m_amanateScoase << id; };
        // A Wednesday, in the week from 14 to 20 December.
        c.azi = [] { return QDate(2026, 12, 16); };
        auto stare = std::make_unique<StareCalendar>(QStringLiteral("Cafeneaua Boabe Bune"), c,
                                                     new StareCampanii(false), navigare);
        // Makes the calendar the owner of the campaigns' state, which is created with new.
        stare->stare()->setParent(stare.get());
        return stare;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        const QString principal = m_dir->path() + QStringLiteral("/Principal");
        m_campanii = principal + QStringLiteral("/Campanii");
        QDir().mkpath(m_campanii);
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        Setari::instanta().sterge(QStringLiteral("foldereFirme"));
        // setVedere() stores the view in the settings, so without this a test would open in the
        // view the one before it left.
        Setari::instanta().sterge(StareCalendar::cheieVedere());
        m_anulate.clear();
        m_amanateScoase.clear();
        m_deschise.clear();
        m_reimprospatari = 0;
    }
    void cleanup()
    {
        delete m_dir;
    }

    void modulStocat_data()
    {
        QTest::addColumn<QString>("stocat");
        QTest::addColumn<QString>("titlu");
        QTest::newRow("nimic") << QString() << QStringLiteral("Decembrie 2026");
        QTest::newRow("saptamana") << QStringLiteral("saptamana") << QStringLiteral("14 – 20 decembrie 2026");
        QTest::newRow("zi") << QStringLiteral("zi") << QStringLiteral("Miercuri, 16 decembrie 2026");
        // An unknown stored value falls back to the month view, just as a missing one does.
        QTest::newRow("altceva") << QStringLiteral("an") << QStringLiteral("Decembrie 2026");
    }
    void modulStocat()
    {
        QFETCH(QString, stocat);
        QFETCH(QString, titlu);
        // Has to come before calendar(), since the stored view is taken up when the calendar is
        // made.
        if (!stocat.isEmpty())
            Setari::instanta().seteaza(StareCalendar::cheieVedere(), stocat);
        auto c = calendar();
        QCOMPARE(c->titlu(), titlu);
    }

    void mutaInapoiDinIanuarieSiInSaptamani()
    {
        auto c = calendar();
        c->setLuna(QDate(2027, 1, 1));
        c->setZi(QDate(2027, 1, 14));
        // In the month view only `luna` moves, here back over the turn of the year; the day chosen
        // stays on 14 January.
        c->muta(-1);
        QCOMPARE(c->luna(), QDate(2026, 12, 1));
        QCOMPARE(c->zi(), QDate(2027, 1, 14));
        c->setVedere(QStringLiteral("saptamana"));
        QCOMPARE(Setari::instanta().text(StareCalendar::cheieVedere()), QStringLiteral("saptamana"));
        // In the week view a step is seven days: two back from 14 January 2027 is 31 December
        // 2026, and `luna` is the month of that day.
        c->muta(-2);
        QCOMPARE(c->zi(), QDate(2026, 12, 31));
        QCOMPARE(c->luna(), QDate(2026, 12, 1));
        c->mergiAzi();
        QCOMPARE(c->zi(), QDate(2026, 12, 16));
    }

    void inapoiInIstoricRefaceVedereaSiStergePostareaAleasa()
    {
        const QString folder = campanie(QStringLiteral("Craciun"));
        // Declared before the calendar that gets its address, and so destroyed after it.
        Navigare navigare;
        navigare.modificaCurent([](Navigare::Pas &p) {
            p.firma = QUuid::createUuid();
            p.sectiune = QStringLiteral("calendar");
        });
        QCoreApplication::processEvents();
        auto c = calendar(&navigare);
        asteapta(c->reincarca());
        c->laAparitie();
        QCoreApplication::processEvents();
        QCOMPARE(navigare.curent().calendar, c->vedereIstoric());

        const Campanie craciun = c->stare()->campanii().first();
        c->alegePostarea(craciun.postari.first(), craciun);
        // Running the event loop closes a step of the history. The three changes that follow are
        // made without running it in between, so a single step back undoes them all.
        QCoreApplication::processEvents();
        c->comutaCampania(craciun); // clears the choice
        c->setVedere(QStringLiteral("saptamana"));
        c->muta(1);
        QCoreApplication::processEvents();
        QVERIFY(!c->aleasa());

        navigare.mergiInapoi();
        QCOMPARE(c->vedere(), QStringLiteral("luna"));
        QCOMPARE(c->luna(), QDate(2026, 12, 1));
        QCOMPARE(c->aleasa(), folder);

        // Chosen but not yet recorded when the history goes back; the step before any choice must
        // clear the post along with the campaign.
        c->setPostareAleasa(QStringLiteral("p2"));
        navigare.mergiInapoi();
        QCOMPARE(c->luna(), QDate(2026, 12, 1));
        QVERIFY(!c->aleasa());
        QVERIFY(!c->postareAleasa());
    }

    void deschiderePierdeReteleleDejaPublicate()
    {
        campanie(QStringLiteral("Craciun"));
        auto c = calendar();
        asteapta(c->reincarca());
        const Campanie k = c->stare()->campanii().first();
        const PostareCampanie p = k.postari.first();
        // Opened first without a job, as the measure: all three networks are offered.
        c->deschidePostarea(p, k);
        // A failed job can have gone out in part. Here facebook and instagram are published, so
        // the second opening must offer only linkedin, or the post would appear twice on the
        // others.
        c->setProgramari({{Programare::idProgramare(k.folder, p.id), jobCuStare(QStringLiteral("esuat"), {QStringLiteral("facebook"), QStringLiteral("instagram")})}});
        c->deschidePostarea(p, k);
        QCOMPARE(m_deschise.size(), 2);
        QCOMPARE(m_deschise.at(0).first.retele, (QList<Retea>{Retea::facebook, Retea::instagram, Retea::linkedin}));
        QCOMPARE(m_deschise.at(1).first.retele, QList<Retea>{Retea::linkedin});
    }

    // A cancel is expected in one row only: ticking a post by hand while its job still waits,
    // since the job would otherwise publish it again. Finished or missing jobs leave nothing to
    // cancel, and unticking cancels nothing.
    void bifareaScrieStareaSiAnuleazaDoarCeAsteapta_data()
    {
        QTest::addColumn<QString>("stareJob");
        QTest::addColumn<bool>("bifeaza");
        QTest::addColumn<bool>("anuleaza");
        QTest::newRow("asteapta") << QStringLiteral("asteapta") << true << true;
        QTest::newRow("gata") << QStringLiteral("gata") << true << false;
        QTest::newRow("fara job") << QString() << true << false;
        QTest::newRow("debifare") << QStringLiteral("asteapta") << false << false;
    }
    void bifareaScrieStareaSiAnuleazaDoarCeAsteapta()
    {
        QFETCH(QString, stareJob);
        QFETCH(bool, bifeaza);
        QFETCH(bool, anuleaza);
        const QString folder = campanie(QStringLiteral("Craciun"));
        // The untick row needs p2 ticked on disk before the load; otherwise the check at the end
        // would hold without any work done.
        if (!bifeaza)
            FisiereDeTest::scrieFisier(folder + QStringLiteral("/stare.json"), R"({"postate": ["p2"]})");
        auto c = calendar();
        asteapta(c->reincarca());
        const Campanie k = c->stare()->campanii().first();
        const PostareCampanie p = k.postari.at(1);
        const QString id = Programare::idProgramare(k.folder, p.id);
        if (!stareJob.isEmpty())
            c->setProgramari({{id, jobCuStare(stareJob)}});
        asteapta(c->bifeazaPostarea(p, bifeaza, k));
        QCOMPARE(c->stare()->campanii().first().postate.contains(QStringLiteral("p2")), bifeaza);
        QCOMPARE(m_anulate, anuleaza ? QStringList{id} : QStringList());
    }

    void anulareaUneiAmanateNuCheamaServerul()
    {
        campanie(QStringLiteral("Craciun"));
        auto c = calendar();
        asteapta(c->reincarca());
        const Campanie k = c->stare()->campanii().first();
        const QString id1 = Programare::idProgramare(k.folder, QStringLiteral("p1"));
        // p1 is only held on this side, so its cancel drops the film and makes no call to the
        // server. p2 has no known job, and its cancel still goes to the server.
        c->setProgramari({{id1, jobCuStare(QStringLiteral("amanat"))}});
        c->anuleazaPostarea(k.postari.at(0), k);
        c->anuleazaPostarea(k.postari.at(1), k);
        QCOMPARE(m_amanateScoase, QStringList{id1});
        QCOMPARE(m_reimprospatari, 1);
        QCOMPARE(m_anulate, QStringList{Programare::idProgramare(k.folder, QStringLiteral("p2"))});
    }

    // The day lists come from one pass over the weeks around the day asked: a day far from it,
    // a changed filter and a reload each give the posts of that moment.
    void postarileZilelorDupaSchimbari()
    {
        auto c = calendar();
        const QString craciun = campanie(QStringLiteral("Craciun"), QStringLiteral("Cafeneaua Boabe Bune"));
        c->stare()->incarcaAcum(c->numeFirma());
        // Copies the ids out at once, because the list holds pointers to posts that a later reload
        // could replace.
        const auto ziua = [&](const QDate &zi) {
            QStringList id;
            for (const ReguliCalendar::PostareInZi &p : c->postariInZiua(zi))
                id << p.postare->id;
            return id;
        };
        QCOMPARE(ziua(QDate(2026, 12, 20)), QStringList{QStringLiteral("p1")});
        QCOMPARE(ziua(QDate(2026, 12, 24)), QStringList{QStringLiteral("p2")});
        // A year away from the weeks gathered so far, so the lists are made for another span; the
        // question after it goes back and must find p2 again.
        QVERIFY(ziua(QDate(2025, 12, 24)).isEmpty());
        QCOMPARE(ziua(QDate(2026, 12, 24)), QStringList{QStringLiteral("p2")});
        // Two filter changes with no day asked in between: the answer must follow the second.
        c->setFiltru(QStringLiteral("/nicio-campanie"));
        c->setFiltru(craciun);
        QCOMPARE(ziua(QDate(2026, 12, 20)), QStringList{QStringLiteral("p1")});
        campanie(QStringLiteral("Ajun"), QStringLiteral("Cafeneaua Boabe Bune"));
        c->setFiltru(std::nullopt);
        c->stare()->incarcaAcum(c->numeFirma());
        // Both campaigns have a p1 on the 20th; an equal id in another folder is another post, so
        // both are listed.
        QCOMPARE(ziua(QDate(2026, 12, 20)), (QStringList{QStringLiteral("p1"), QStringLiteral("p1")}));
    }

    void campaniaNouaSeDeschideDoarDacaEAFirmei()
    {
        auto c = calendar();
        c->setAleasa(QStringLiteral("/altundeva"));
        // The folder is valid but belongs to another business: nothing is opened, and one error is
        // reported.
        const QString straina = campanie(QStringLiteral("Straina"), QStringLiteral("Brutăria Ană"));
        asteapta(c->laCampanieCreata(QUrl::fromLocalFile(straina)));
        QVERIFY(!c->deschisa());
        QCOMPARE(c->stare()->erori().size(), 1);
        // The name differs from the calendar's only by its capitals and still counts as the same
        // business. Opening the campaign also clears the earlier choice.
        const QString noua = campanie(QStringLiteral("Noua"), QStringLiteral("cafeneaua boabe bune"));
        asteapta(c->laCampanieCreata(QUrl::fromLocalFile(noua)));
        QCOMPARE(c->deschisa(), noua);
        QVERIFY(!c->aleasa());
    }


    // Each row sets what is shown, the open panel, the filter and the campaign's dates, then gives
    // what one press must leave behind.
    void alegereaCampaniei_data()
    {
        QTest::addColumn<QString>("vedere");
        QTest::addColumn<QDate>("arataInainte"); // `luna` in the month, `zi` otherwise
        QTest::addColumn<bool>("panouDeschis");
        QTest::addColumn<bool>("dejaFiltrata");
        QTest::addColumn<QDate>("inceput");
        QTest::addColumn<QDate>("sfarsit");
        QTest::addColumn<bool>("filtrata");
        QTest::addColumn<QDate>("arataDupa");
        QTest::addColumn<bool>("aleasaRamane");

        const QDate dec(2026, 12, 1), ian(2027, 1, 10), feb(2027, 2, 10), feb20(2027, 2, 20);
        // With a panel open the press only sets the filter and closes the panel; March stays shown
        // although the campaign runs in February.
        QTest::newRow("panou deschis: doar filtrul") << u"luna"_qs << QDate(2027, 3, 1) << true << false << feb << feb20
                                                   << true << QDate(2027, 3, 1) << true;
        QTest::newRow("a doua apăsare scoate filtrul") << u"zi"_qs << QDate(2027, 5, 5) << false << true << dec << ian
                                                       << false << QDate(2027, 5, 5) << true;
        // Neither December nor today falls within 10 to 20 February, so the view goes to the month
        // in which the campaign begins.
        QTest::newRow("lună: începe după luna arătată") << u"luna"_qs << dec << false << false << feb << feb20 << true
                                                        << QDate(2027, 2, 1) << false;
        // The campaign ends on 10 January, so January is partly covered, and that is enough to
        // stay there.
        QTest::newRow("lună: luna arătată o acoperă") << u"luna"_qs << QDate(2027, 1, 1) << false << false << dec << ian
                                                      << true << QDate(2027, 1, 1) << false;
        // March is outside the campaign, but 16 December is inside it, so today's month comes
        // before the campaign's start as the place to go.
        QTest::newRow("lună: rulează azi, altă lună") << u"luna"_qs << QDate(2027, 3, 1) << false << false << dec << ian
                                                      << true << dec << false;
        QTest::newRow("zi: acoperă ziua arătată") << u"zi"_qs << QDate(2026, 12, 20) << false << false << dec << ian << true
                                                  << QDate(2026, 12, 20) << false;
        // 20 January is past the end on the 10th, and the campaign runs today, so the day shown
        // becomes 16 December.
        QTest::newRow("zi: rulează azi") << u"zi"_qs << QDate(2027, 1, 20) << false << false << dec << ian << true
                                         << QDate(2026, 12, 16) << false;
        QTest::newRow("săptămână: începe mai târziu") << u"saptamana"_qs << QDate(2026, 12, 16) << false << false << feb
                                                      << feb20 << true << feb << false;
    }
    void alegereaCampaniei()
    {
        QFETCH(QString, vedere);
        QFETCH(QDate, arataInainte);
        QFETCH(bool, panouDeschis);
        QFETCH(bool, dejaFiltrata);
        QFETCH(QDate, inceput);
        QFETCH(QDate, sfarsit);
        QFETCH(bool, filtrata);
        QFETCH(QDate, arataDupa);
        QFETCH(bool, aleasaRamane);
        auto c = calendar();
        Campanie k;
        k.folder = m_campanii + QStringLiteral("/Iarnă ❄️");
        k.inceput = inceput;
        k.sfarsit = sfarsit;
        c->setVedere(vedere);
        const bool luna = vedere == u"luna";
        if (luna)
            c->setLuna(arataInainte);
        else
            c->setZi(arataInainte);
        // The date the current view does not show, kept to check whether the press moved it.
        const QDate alta = luna ? c->zi() : c->luna();
        c->setAleasa(QStringLiteral("/altundeva"));
        if (panouDeschis)
            c->setDeschisa(QStringLiteral("/altundeva/deschisa"));
        if (dejaFiltrata)
            c->setFiltru(k.folder);

        c->alegeCampania(k);
        QCOMPARE(c->filtru().has_value(), filtrata);
        if (filtrata)
            QCOMPARE(*c->filtru(), k.folder);
        QVERIFY(!c->deschisa());
        QCOMPARE(luna ? c->luna() : c->zi(), arataDupa);
        // The month view never touches the day. In the other views the month follows only when the
        // day moved: 10 February gives 1 February.
        if (luna || arataDupa == arataInainte)
            QCOMPARE(luna ? c->zi() : c->luna(), alta);
        else
            QCOMPARE(c->luna(), QDate(arataDupa.year(), arataDupa.month(), 1));
        QCOMPARE(c->aleasa().has_value(), aleasaRamane);
    }

    void intrebareaPostariiDupaJob()
    {
        campanie(QStringLiteral("Craciun"));
        auto c = calendar();
        asteapta(c->reincarca());
        const Campanie k = c->stare()->campanii().first();
        c->ceriConfirmarePostare(k.postari.first(), k);
        QCOMPARE(c->intrebarePostare(), QStringLiteral("Programezi postarea?"));
        QCOMPARE(c->butonPostare(), QStringLiteral("Programează"));
        // The job arrives while the question is already open, and both texts must follow it
        // without the question being asked again.
        c->setProgramari({{Programare::idProgramare(k.folder, QStringLiteral("p1")), jobCuStare(QStringLiteral("asteapta"))}});
        QCOMPARE(c->intrebarePostare(), QStringLiteral("Reprogramezi postarea?"));
        // The button says what the question asks.
        QCOMPARE(c->butonPostare(), QStringLiteral("Reprogramează"));
    }
};

// As the class is declared in this .cpp, its moc output is included below.
CORVALINA_TEST_MAIN(TestStareCalendar)
#include "tst_starecalendar.moc"
