/*
 * Data-driven Qt tests for the ReguliCalendar rules, which turn a post, its campaign and an
 * optional server job into flags, badge texts, tones and button titles. The helpers in the
 * anonymous namespace build those inputs, then a slot ending in _data fills a table and Qt Test
 * runs the slot of the same name once per row. Rules that look at a campaign get their jobs in a
 * map keyed by Programare::idProgramare(folder, post id), so a test must build the key from the
 * same folder and id it passes to the rule. QTEST finds the expected value by column name, so its
 * string has to match the one given to addColumn.
 */
#include "mediudetest.h"
#include "scheduling/programare.h"
#include "scheduling/regulicarduri.h"

namespace {

using Rezultate = QList<std::tuple<QString, bool, QString>>; // key, published, error

// Builds a job in the given state with one RezultatServer per tuple, stored under the tuple's key.
// With no tuples the job has a state and no results, which is enough for rules that look at the
// state alone.
ProgramareServer jobCarduri(const QString &stare, const Rezultate &rezultate = {})
{
    ProgramareServer p;
    p.stare = stare;
    for (const auto &[cheie, publicat, eroare] : rezultate) {
        ProgramareServer::RezultatServer r;
        // Both fields are written only when the tuple has something to say. A false flag or an
        // empty error leaves the field at its default, so a row such as {"threads", false, {}}
        // stands for a target with no outcome yet.
        if (publicat)
            r.publicat = true;
        if (!eroare.isEmpty())
            r.eroare = eroare;
        p.rezultate.insert(cheie, r);
    }
    return p;
}

// Every campaign built here has the same folder and December 2026 period, and the folder goes into
// the job key. The second argument holds the ids of the ticked posts; it may be empty or, as
// textePostarii shows, name a post the campaign doesn't have.
Campanie campanieCarduri(QList<PostareCampanie> postari, QSet<QString> postate = {})
{
    Campanie c;
    c.folder = QStringLiteral("/tmp/Campanii/Crăciun 🎄");
    c.nume = QStringLiteral("Crăciun în familie 👩‍👩‍👧");
    c.inceput = QDate(2026, 12, 1);
    c.sfarsit = QDate(2026, 12, 31);
    c.postari = std::move(postari);
    c.postate = std::move(postate);
    return c;
}

// The hour is optional: passing std::nullopt, or resetting it later, gives a post with a date
// alone. Photos stay unset here, and textePostarii adds its own.
PostareCampanie postareCarduri(const QString &id, const QDate &data = QDate(2026, 12, 20),
                               std::optional<QString> ora = QStringLiteral("18:30"))
{
    PostareCampanie p;
    p.id = id;
    p.data = data;
    p.ora = std::move(ora);
    p.titlu = QStringLiteral("Colinde la cafenea 🇷🇴");
    p.retele = {Retea::facebook, Retea::instagram};
    return p;
}

} // namespace

// The macro specialises a template from Qt's own namespace, so these declarations stand at global
// scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<ReguliCalendar::Ton>)

class TestReguliCarduri : public QObject
{
    Q_OBJECT

private slots:
    // The column secundeInainte is the time left until the post's moment: positive while it is
    // still ahead, negative once it has passed. The last three columns are the expected flags and
    // missing story targets.
    void starePostarii_data()
    {
        QTest::addColumn<bool>("bifata");
        QTest::addColumn<std::optional<ProgramareServer>>("job");
        QTest::addColumn<int>("secundeInainte");
        QTest::addColumn<QStringList>("cheiStory");
        QTest::addColumn<bool>("republica");
        QTest::addColumn<bool>("programeaza");
        QTest::addColumn<QStringList>("lipsa");

        const std::optional<ProgramareServer> niciun;
        // Being ticked outweighs the date: a full day ahead, the post can be published again but
        // not scheduled.
        QTest::newRow("bifată în viitor: doar din nou") << true << niciun << 86400 << QStringList{} << true << false << QStringList{};
        // A finished job is enough to offer publishing again even though the post isn't ticked.
        // The tick itself must stay false, which the first check in starePostarii confirms.
        QTest::newRow("gata dar nebifată") << false << std::optional(jobCarduri(u"gata"_qs)) << -3600 << QStringList{} << true
                                           << false << QStringList{};
        // These two rows bracket a limit of two minutes: at 119 seconds scheduling is refused, at
        // 121 it is offered. Exactly 120 seconds is left untested.
        QTest::newRow("peste 119 s") << false << niciun << 119 << QStringList{} << false << false << QStringList{};
        QTest::newRow("peste 121 s") << false << niciun << 121 << QStringList{} << false << true << QStringList{};
        // With no job there is no result to match, so both requested keys come back as missing, in
        // the order they were given.
        QTest::newRow("story fără job: toate cheile")
            << false << niciun << 3600 << QStringList{u"facebookStory"_qs, u"instagramStory"_qs} << false << true
            << QStringList{u"facebookStory"_qs, u"instagramStory"_qs};
        // The part of a result key after the slash is ignored when matching: "facebookStory/99" is
        // published and so covers facebookStory. The instagramStory result has just an error, so
        // that target still counts as missing.
        QTest::newRow("story cu job publicat pe o cheie")
            << true
            << std::optional(jobCarduri(u"gata"_qs, {{u"facebookStory/99"_qs, true, {}}, {u"instagramStory"_qs, false, u"Token expirat"_qs}}))
            << -60 << QStringList{u"facebookStory"_qs, u"instagramStory"_qs} << true << false
            << QStringList{u"instagramStory"_qs};
    }
    // Rebuilds the campaign, job map and clock from the row, then checks the returned state field
    // by field.
    void starePostarii()
    {
        QFETCH(bool, bifata);
        QFETCH(std::optional<ProgramareServer>, job);
        QFETCH(int, secundeInainte);
        QFETCH(QStringList, cheiStory);
        const PostareCampanie p = postareCarduri(u"p1"_qs);
        const Campanie c = campanieCarduri({p}, bifata ? QSet<QString>{p.id} : QSet<QString>{});
        ReguliCalendar::Programari programari;
        // Without a job the map stays empty, and the rule must hand back an empty optional in
        // s.programare. The rule finds the job by this id, so another folder or post id here would
        // look like no job at all.
        if (job)
            programari.insert(Programare::idProgramare(c.folder, p.id), *job);
        // The current time is derived from the post's own moment, so the result doesn't depend on
        // when the test runs. For a post at 18:30, 119 gives 18:28:01 and -3600 gives 19:30.
        const QDateTime acum = Programare::momentPostare(p).addSecs(-secundeInainte);
        const auto s = ReguliCalendar::starePostare(c, p, programari, cheiStory, acum);
        QCOMPARE(s.postata, bifata);
        QCOMPARE(s.programare, job);
        QTEST(s.republica, "republica");
        QTEST(s.programeaza, "programeaza");
        QTEST(s.tinteLipsa, "lipsa");
    }

    // Covers the badge for each job state and the cases where results or the log change it. The
    // tone is carried as an int on both sides of the comparison.
    void insigna_data()
    {
        QTest::addColumn<ProgramareServer>("job");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ton");

        ProgramareServer jurnal = jobCarduri(u"gata"_qs);
        jurnal.dinJurnal = true;
        ProgramareServer amanat = jobCarduri(u"amanat"_qs);
        // The field cand holds milliseconds since 1970, while storyData in storyNou_data holds
        // seconds; mixing them up would move the date by a factor of a thousand.
        amanat.cand = double(QDateTime(QDate(2027, 3, 12), QTime(10, 0)).toMSecsSinceEpoch());
        const auto ton = [](ReguliCalendar::Ton t) { return int(t); };
        QTest::newRow("din jurnal") << jurnal << u"PUBLICAT"_qs << ton(ReguliCalendar::Ton::verde);
        QTest::newRow("gata de pe server") << jobCarduri(u"gata"_qs) << u"PUBLICAT SINGUR"_qs << ton(ReguliCalendar::Ton::verde);
        QTest::newRow("în curs") << jobCarduri(u"in_curs"_qs) << u"SE PUBLICĂ ACUM"_qs
                                 << ton(ReguliCalendar::Ton::portocaliuCalendar);
        QTest::newRow("eșuat") << jobCarduri(u"esuat"_qs) << u"NU A PLECAT"_qs << ton(ReguliCalendar::Ton::rosu);
        // One published target among the failures changes both text and tone: compared with the
        // row above, red becomes portocaliuSistem, because part of the post did go out.
        QTest::newRow("eșuat după ce a plecat pe unele")
            << jobCarduri(u"esuat"_qs, {{u"facebook"_qs, true, {}}, {u"linkedin"_qs, false, u"Conexiunea a expirat"_qs}})
            << u"NU A PLECAT PESTE TOT"_qs << ton(ReguliCalendar::Ton::portocaliuSistem);
        // The server no longer lists the job; the log still says its own job published the post.
        PostarePublicata dinServer;
        dinServer.tinta = u"instagram"_qs;
        dinServer.data = QDateTime(QDate(2026, 12, 3), QTime(7, 0), Qt::UTC);
        // The part after "programare:" equals the id "abc" passed to dinPostariPublicate below,
        // which is how a log entry is recognised as the job's own work.
        dinServer.sursa = u"programare:abc"_qs;
        dinServer.text = u"Turtă dulce 👍🏽"_qs;
        // A copy that differs in target and source: "mac:7f3e" doesn't name the job, so this entry
        // counts as published by other means.
        PostarePublicata deAici = dinServer;
        deAici.tinta = u"facebook"_qs;
        deAici.sursa = u"mac:7f3e"_qs;
        // The returned optional is dereferenced at once, so both log rows rely on the entries
        // yielding a job. With the job's own entry alone the badge says it was published by
        // itself; adding the foreign entry in the next row brings back the plain PUBLICAT.
        QTest::newRow("din jurnal, lăsat de server") << *ProgramareServer::dinPostariPublicate({dinServer}, u"abc"_qs)
                                                    << u"PUBLICAT SINGUR"_qs << ton(ReguliCalendar::Ton::verde);
        QTest::newRow("din jurnal, și de pe calculator")
            << *ProgramareServer::dinPostariPublicate({dinServer, deAici}, u"abc"_qs) << u"PUBLICAT"_qs
            << ton(ReguliCalendar::Ton::verde);
        QTest::newRow("amânat spune ziua") << amanat << u"SE PROGRAMEAZĂ PE 12 MARTIE"_qs
                                           << ton(ReguliCalendar::Ton::portocaliuCalendar);
        // A waiting job with an error on an unpublished target is shown as being retried. The next
        // row has the same error on a target already published, and there the badge stays
        // PROGRAMAT.
        QTest::newRow("așteaptă cu eroare") << jobCarduri(u"asteapta"_qs, {{u"facebook"_qs, false, u"Limită atinsă"_qs}})
                                            << u"SE REÎNCEARCĂ"_qs << ton(ReguliCalendar::Ton::portocaliuSistem);
        QTest::newRow("eroare deja publicată nu contează")
            << jobCarduri(u"asteapta"_qs, {{u"facebook"_qs, true, u"Limită atinsă"_qs}}) << u"PROGRAMAT"_qs
            << ton(ReguliCalendar::Ton::portocaliuCalendar);
        // A state the rule doesn't know falls back to the badge of a waiting job instead of
        // failing or showing nothing.
        QTest::newRow("stare necunoscută") << jobCarduri(u"reincearca"_qs) << u"PROGRAMAT"_qs
                                           << ton(ReguliCalendar::Ton::portocaliuCalendar);
    }
    void insigna()
    {
        QFETCH(ProgramareServer, job);
        const auto s = ReguliCalendar::insigna(job);
        QTEST(s.text, "text");
        QTEST(int(s.ton), "ton");
    }

    // An empty optional in titlu means no button is offered. The title depends on three things:
    // the tick, the story targets still missing, and the state and story flag of the job.
    void butonulStory_data()
    {
        QTest::addColumn<bool>("bifata");
        QTest::addColumn<QStringList>("lipsa");
        QTest::addColumn<std::optional<ProgramareServer>>("job");
        QTest::addColumn<std::optional<QString>>("titlu");

        const QStringList ambele{u"facebookStory"_qs, u"instagramStory"_qs};
        const std::optional<ProgramareServer> niciun;
        ProgramareServer cuStory = jobCarduri(u"gata"_qs);
        cuStory.story = true;
        const std::optional<QString> fara;
        QTest::newRow("nebifată") << false << ambele << niciun << fara;
        QTest::newRow("nimic lipsă") << true << QStringList{} << niciun << fara;
        QTest::newRow("fără job") << true << ambele << niciun << std::optional(u"Publică story-ul acum"_qs);
        // A job that is waiting or running hides the button even though both targets are missing
        // and the job has no story of its own.
        QTest::newRow("job care așteaptă") << true << ambele << std::optional(jobCarduri(u"asteapta"_qs)) << fara;
        QTest::newRow("job în curs") << true << ambele << std::optional(jobCarduri(u"in_curs"_qs)) << fara;
        // When a finished job had a story, the title names just the targets it missed. With both
        // missing, the next row expects the names joined by a comma in the order of the list.
        QTest::newRow("job cu story îi lipsește instagram")
            << true << QStringList{u"instagramStory"_qs} << std::optional(cuStory)
            << std::optional(u"Trimite pe Story Instagram"_qs);
        QTest::newRow("job cu story, ambele lipsă") << true << ambele << std::optional(cuStory)
                                                    << std::optional(u"Trimite pe Story Facebook, Story Instagram"_qs);
        // A finished job that never carried a story gives the same title as having no job: nothing
        // was sent, so there is nothing to resend.
        QTest::newRow("job fără story") << true << ambele << std::optional(jobCarduri(u"gata"_qs))
                                        << std::optional(u"Publică story-ul acum"_qs);
    }
    void butonulStory()
    {
        QFETCH(bool, bifata);
        QFETCH(QStringList, lipsa);
        QFETCH(std::optional<ProgramareServer>, job);
        QTEST(ReguliCalendar::butonStory(bifata, lipsa, job), "titlu");
    }

    void storyNou_data()
    {
        QTest::addColumn<std::optional<ProgramareServer>>("job");
        QTest::addColumn<std::optional<double>>("dataFisier");
        QTest::addColumn<bool>("nou");

        // Both moments count from 1970: a film replaced a minute after the job was sent is new.
        const double trimis = double(QDateTime(QDate(2026, 12, 10), QTime(9, 0)).toSecsSinceEpoch());
        ProgramareServer cuStory = jobCarduri(u"asteapta"_qs);
        cuStory.story = true;
        cuStory.storyData = trimis;
        // Copies of cuStory that differ in one field each: this one has no recorded file date, the
        // next one is finished.
        ProgramareServer faraData = cuStory;
        faraData.storyData.reset();
        ProgramareServer gata = cuStory;
        gata.stare = u"gata"_qs;
        // Sixty seconds later than the date recorded in the job, so wherever the two dates are
        // compared, the file on disk is the newer one.
        const std::optional<double> citita = trimis + 60;
        QTest::newRow("fără job") << std::optional<ProgramareServer>() << citita << false;
        // The newer file changes nothing here, since a finished job can no longer take a new
        // story.
        QTest::newRow("job terminat") << std::optional(gata) << citita << false;
        // A pending job that lacks a story, or in the next row lacks the story's date, counts as
        // needing the file whenever the file's date could be read.
        QTest::newRow("job fără story") << std::optional(jobCarduri(u"asteapta"_qs)) << citita << true;
        QTest::newRow("job fără dată") << std::optional(faraData) << citita << true;
        QTest::newRow("fișier înlocuit după") << std::optional(cuStory) << citita << true;
        // Equal dates mean the same file, so the comparison is strict. In the next row the file's
        // date is unknown, and that too must answer false.
        QTest::newRow("același fișier") << std::optional(cuStory) << std::optional(trimis) << false;
        QTest::newRow("dată necitită") << std::optional(cuStory) << std::optional<double>() << false;
    }
    void storyNou()
    {
        QFETCH(std::optional<ProgramareServer>, job);
        QFETCH(std::optional<double>, dataFisier);
        QTEST(ReguliCalendar::storyNouPentruServer(job, dataFisier), "nou");
    }

    void culoareStareRetea_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<std::optional<ProgramareServer>>("job");
        QTest::addColumn<std::optional<ReguliCalendar::Ton>>("ton");
        QTest::addColumn<QString>("ajutor");

        const auto verde = std::optional(ReguliCalendar::Ton::verde);
        const auto rosu = std::optional(ReguliCalendar::Ton::rosu);
        const std::optional<ReguliCalendar::Ton> niciuna;
        QTest::newRow("fără job") << Retea::facebook << std::optional<ProgramareServer>() << niciuna << u"Facebook"_qs;
        // Two results belong to Facebook, "facebook/123" failed and "facebookStory" published. One
        // success is enough for green, whatever else failed.
        QTest::newRow("publicat bate eșuat")
            << Retea::facebook
            << std::optional(jobCarduri(u"gata"_qs, {{u"facebook/123"_qs, false, u"Nu"_qs}, {u"facebookStory"_qs, true, {}}}))
            << verde << u"Facebook: a plecat"_qs;
        QTest::newRow("doar eșuat") << Retea::instagram
                                    << std::optional(jobCarduri(u"esuat"_qs, {{u"instagram"_qs, false, u"Nu"_qs}}))
                                    << rosu << u"Instagram: eroare (vezi sus)"_qs;
        QTest::newRow("facebookStory marchează Facebook")
            << Retea::facebook << std::optional(jobCarduri(u"gata"_qs, {{u"facebookStory"_qs, true, {}}})) << verde
            << u"Facebook: a plecat"_qs;
        // Matching is not by prefix: "facebookVideo" leaves Facebook without a tone, while
        // "linkedinVideo" in the next row does mark LinkedIn.
        QTest::newRow("facebookVideo nu marchează nimic")
            << Retea::facebook << std::optional(jobCarduri(u"gata"_qs, {{u"facebookVideo"_qs, true, {}}})) << niciuna
            << u"Facebook"_qs;
        QTest::newRow("linkedinVideo marchează LinkedIn")
            << Retea::linkedin << std::optional(jobCarduri(u"gata"_qs, {{u"linkedinVideo"_qs, true, {}}})) << verde
            << u"LinkedIn: a plecat"_qs;
        // A result that is neither published nor failed gives no tone, and the help text falls
        // back to the bare network name.
        QTest::newRow("fără rezultat nici eroare")
            << Retea::threads << std::optional(jobCarduri(u"asteapta"_qs, {{u"threads"_qs, false, {}}})) << niciuna
            << u"Threads"_qs;
    }
    void culoareStareRetea()
    {
        QFETCH(Retea, retea);
        QFETCH(std::optional<ProgramareServer>, job);
        QFETCH(std::optional<ReguliCalendar::Ton>, ton);
        // The help text is then computed from the expected tone, not from the one the rule
        // returned, so the two functions are checked independently of each other.
        QCOMPARE(ReguliCalendar::culoareStareRetea(retea, job), ton);
        QTEST(ReguliCalendar::ajutorRetea(retea, ton), "ajutor");
    }

    // A trailing "!" on a state adds an Instagram error to that job. An empty text means the panel
    // shows no status line.
    void stareaPanoului_data()
    {
        QTest::addColumn<QStringList>("stari"); // one job per post; "" for none, "jurnal" from the log
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("buton");

        const std::optional<QString> fara;
        QTest::newRow("fără joburi") << QStringList{u""_qs, u""_qs} << fara << u"Programează campania"_qs;
        // Jobs taken from the log count neither as scheduled nor as published by themselves, so
        // the panel looks as it does with no jobs.
        QTest::newRow("doar din jurnal") << QStringList{u"jurnal"_qs, u"jurnal"_qs} << fara << u"Programează campania"_qs;
        // A running job counts as scheduled: two waiting plus one running make 3, and the finished
        // one is counted apart.
        QTest::newRow("trei așteaptă, unul gata")
            << QStringList{u"asteapta"_qs, u"in_curs"_qs, u"asteapta"_qs, u"gata"_qs}
            << std::optional(u"3 programate  ·  1 publicată singură"_qs) << u"Reprogramează"_qs;
        QTest::newRow("unul programat, unul gata: fiecare la singular")
            << QStringList{u"asteapta"_qs, u"gata"_qs} << std::optional(u"1 programată  ·  1 publicată singură"_qs)
            << u"Reprogramează"_qs;
        // The second job is counted under both headings, as scheduled and as having an error, so
        // the numbers may add up to more than the posts: 2 + 1 for two posts.
        QTest::newRow("așteaptă cu eroare numără de două ori")
            << QStringList{u"asteapta"_qs, u"asteapta!"_qs} << std::optional(u"2 programate  ·  1 cu eroare"_qs)
            << u"Reprogramează"_qs;
        // The scheduled count opens the line even when it is zero, as long as another count is
        // not. The other parts appear only when above zero, as the rows above show.
        QTest::newRow("0 programate e mereu primul") << QStringList{u"gata"_qs, u"gata"_qs, u"esuat"_qs}
                                                      << std::optional(u"0 programate  ·  2 publicate singure  ·  1 cu eroare"_qs)
                                                      << u"Reprogramează"_qs;
        // Neither state adds to a count, so there is no line and the button keeps its first-time
        // title.
        QTest::newRow("amânat și anulat nu contează") << QStringList{u"amanat"_qs, u"anulata"_qs} << fara
                                                       << u"Programează campania"_qs;
    }
    // Turns each state into a job for the post at the same position, then checks the status line
    // and button title over the whole campaign.
    void stareaPanoului()
    {
        QFETCH(QStringList, stari);
        QList<PostareCampanie> postari;
        // Ids p0, p1 and so on keep the posts apart; a repeated id would give two jobs the same
        // key in the map.
        for (int i = 0; i < stari.size(); ++i)
            postari << postareCarduri(QStringLiteral("p%1").arg(i));
        const Campanie c = campanieCarduri(postari);
        ReguliCalendar::Programari programari;
        for (int i = 0; i < stari.size(); ++i) {
            QString s = stari.at(i);
            if (s.isEmpty())
                continue;
            ProgramareServer job = s.endsWith(u'!') ? jobCarduri(s.chopped(1), {{u"instagram"_qs, false, u"Cont deconectat"_qs}})
                                                    : jobCarduri(s);
            // "jurnal" is a marker of this table, not a job state, so it is replaced with a
            // finished job flagged as coming from the log.
            if (s == u"jurnal") {
                job.stare = u"gata"_qs;
                job.dinJurnal = true;
            }
            programari.insert(Programare::idProgramare(c.folder, postari.at(i).id), job);
        }
        QTEST(ReguliCalendar::textStarePanou(c, programari), "text");
        QTEST(ReguliCalendar::titluProgramarePanou(c, programari), "buton");
    }

    // Reuses one post and changes it between checks, so the order of the steps matters: the hour
    // is removed before the lines that expect none, and photos are added gradually.
    void textePostarii()
    {
        PostareCampanie p = postareCarduri(u"p1"_qs, QDate(2027, 3, 1), QStringLiteral("09:30"));
        QCOMPARE(ReguliCalendar::liniaDatei(p), u"LUNI, 1 MARTIE · 09:30"_qs);
        p.ora.reset();
        QCOMPARE(ReguliCalendar::liniaDatei(p), u"LUNI, 1 MARTIE"_qs);
        // With no hour set, the date line leaves it out, yet oraAfisata still answers with 10:00.
        QCOMPARE(ReguliCalendar::oraAfisata(p), u"10:00"_qs);
        p.fotografii = {u"/a.jpg"_qs};
        // A single photo gives no counter. With four, the text is the first position over the
        // total, "1/4".
        QCOMPARE(ReguliCalendar::numarFotografii(p), std::nullopt);
        p.fotografii << u"/b.jpg"_qs << u"/c.jpg"_qs << u"/d.jpg"_qs;
        QCOMPARE(ReguliCalendar::numarFotografii(p), std::optional(u"1/4"_qs));
        // The ticked set holds p1 and an id that no post has. Counting the set would give 2 out of
        // 2; the expected 1 out of 2 shows that just the campaign's own posts are counted.
        Campanie c = campanieCarduri({p, postareCarduri(u"p2"_qs)}, {u"p1"_qs, u"necunoscut"_qs});
        c.inceput = QDate(2027, 3, 3);
        c.sfarsit = QDate(2027, 3, 28);
        QCOMPARE(ReguliCalendar::liniaPerioadei(c), u"3 martie până la 28 martie  ·  1 din 2 postate"_qs);
        // The word agrees with the campaign's count of posts.
        c.postari.removeLast();
        QCOMPARE(ReguliCalendar::liniaPerioadei(c), u"3 martie până la 28 martie  ·  1 din 1 postată"_qs);
    }
};

CORVALINA_TEST_MAIN(TestReguliCarduri)
#include "tst_regulicarduri.moc"
