/*
 * Drives PostariAmanate::verifica() over a stored list of films, with the clock, the campaigns,
 * the account push and the scheduling replaced by lambdas that trecere() builds. A test sets the
 * campaigns and failure flags, stores films through scrie(), runs one pass, then reads two
 * results: m_programate for what was handed to scheduling and ramase() for what is still stored. A
 * film in neither was dropped. The stored list is not part of the test object, so init() empties
 * it before each test.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programarepostare.h"

// The deferred-posts pass with a clock and a scheduler of its own: which posts it hands over,
// which it drops, which it keeps, and that it reads nothing when there is nothing to do.
class TestTreceriAmanate : public QObject
{
    Q_OBJECT

    QDateTime m_acum = QDateTime(QDate(2027, 3, 1), QTime(9, 0), Qt::UTC);
    QList<Campanie> m_campanii;
    int m_citiriCampanii = 0;
    QStringList m_programate;   // post ids handed to scheduling
    bool m_impingereEsueaza = false;
    bool m_programareEsueaza = false;
    // How long one scheduling takes on the test clock.
    qint64 m_durataProgramarii = 0;

    static PostareCampanie postareCu(const QString &id)
    {
        PostareCampanie p;
        p.id = id;
        p.titlu = QStringLiteral("Brioșe cu afine 🫐 ") + id;
        return p;
    }

    // The campaign holds a full path while a film holds only the folder name, so the pass has to
    // match on the last part of the path.
    static Campanie campanie(const QString &folder, const QStringList &postari)
    {
        Campanie c;
        c.folder = QStringLiteral("/date/Campanii/") + folder;
        for (const QString &id : postari)
            c.postari << postareCu(id);
        return c;
    }

    // The moment is counted from m_acum at the call, so secundeInainte is exact whatever an
    // earlier test did to the clock; a negative value is already past. The id is id- plus the post
    // id, and the scheduling lambda in trecere() rebuilds it to remove the film.
    PostariAmanate::Film film(const QString &postare, qint64 secundeInainte,
                              const QString &folder = QStringLiteral("Toamnă 🍂")) const
    {
        return {QStringLiteral("id-") + postare, QUuid::fromString(QStringLiteral("{3f2a8c1e-6b4d-4e7a-9c21-5d8e0f1a2b3c}")),
                folder, postare, QStringLiteral("titlu ") + postare, m_acum.addSecs(secundeInainte)};
    }

    PostariAmanate::Trecere trecere(bool demo = false)
    {
        PostariAmanate::Trecere t;
        t.acum = [this] { return m_acum; };
        t.campanii = [this] {
            ++m_citiriCampanii;
            return m_campanii;
        };
        t.trimiteConturile = [this](QUuid) -> QCoro::Task<QStringList> {
            if (m_impingereEsueaza)
                throw EroareConexiune(QStringLiteral("Serverul nu a răspuns."));
            co_return QStringList();
        };
        t.programeaza = [this](PostareCampanie p, Campanie c, QUuid firma, bool storyAcum) -> QCoro::Task<bool> {
            Q_UNUSED(firma);
            // Checks the call itself as well: for an immediate story or a campaign without posts
            // it throws, so the post does not reach m_programate.
            if (storyAcum || c.postari.isEmpty())
                throw EroareConexiune(QStringLiteral("apel greșit"));
            m_acum = m_acum.addSecs(m_durataProgramarii);
            if (m_programareEsueaza)
                throw EroareConexiune(QStringLiteral("O fotografie nu a putut fi urcată. Încearcă din nou."));
            m_programate << p.id;
            PostariAmanate::scoate(QStringLiteral("id-") + p.id);
            co_return true;
        };
        t.demo = demo;
        return t;
    }

    static QStringList ramase()
    {
        QStringList ids;
        for (const auto &f : PostariAmanate::citeste())
            ids << f.postare;
        return ids;
    }

private slots:
    void init()
    {
        m_campanii = {campanie(QStringLiteral("Toamnă 🍂"), {QStringLiteral("p1")})};
        m_citiriCampanii = 0;
        m_programate.clear();
        m_impingereEsueaza = m_programareEsueaza = false;
        m_durataProgramarii = 0;
        PostariAmanate::scrie({});
    }

    void unFilm_data()
    {
        QTest::addColumn<qint64>("inainte");
        QTest::addColumn<QString>("schimbare");
        QTest::addColumn<bool>("programat");
        QTest::addColumn<bool>("ramas");
        QTest::newRow("chiar acum") << qint64(0) << "" << false << false;
        QTest::newRow("trecut") << qint64(-60) << "" << false << false;
        // The limit is inclusive: 863400 seconds ahead is scheduled now, one second more stays for
        // a later pass. At the other end a film must lie in the future, since 0 seconds is already
        // dropped.
        QTest::newRow("exact 863.400 s") << qint64(863400) << "" << true << false;
        QTest::newRow("o secundă mai departe") << qint64(863401) << "" << false << true;
        // When the folder name or the post is not found, or the post is already marked as posted,
        // the film is dropped for good. A failed push or scheduling keeps it stored, so a later
        // pass can try again.
        QTest::newRow("folder redenumit") << qint64(3600) << "redenumit" << false << false;
        QTest::newRow("postare ștearsă") << qint64(3600) << "stearsa" << false << false;
        QTest::newRow("bifată ca postată") << qint64(3600) << "postata" << false << false;
        QTest::newRow("împingerea eșuează") << qint64(3600) << "impingere" << false << true;
        QTest::newRow("programarea eșuează") << qint64(3600) << "programare" << false << true;
    }

    void unFilm()
    {
        QFETCH(qint64, inainte);
        QFETCH(QString, schimbare);
        QFETCH(bool, programat);
        QFETCH(bool, ramas);
        if (schimbare == QLatin1String("redenumit"))
            m_campanii = {campanie(QStringLiteral("Toamnă 🍁"), {QStringLiteral("p1")})};
        else if (schimbare == QLatin1String("stearsa"))
            m_campanii = {campanie(QStringLiteral("Toamnă 🍂"), {QStringLiteral("p2")})};
        else if (schimbare == QLatin1String("postata"))
            m_campanii[0].postate.insert(QStringLiteral("p1"));
        m_impingereEsueaza = schimbare == QLatin1String("impingere");
        m_programareEsueaza = schimbare == QLatin1String("programare");
        PostariAmanate::scrie({film(QStringLiteral("p1"), inainte)});

        asteapta(PostariAmanate::verifica(trecere()));

        QCOMPARE(m_programate, programat ? QStringList{QStringLiteral("p1")} : QStringList());
        QCOMPARE(ramase(), ramas ? QStringList{QStringLiteral("p1")} : QStringList());
    }

    // The first campaign of that folder name is the one scheduled; later films are still looked
    // at after one fails.
    void maiMulteFilme()
    {
        m_campanii = {campanie(QStringLiteral("Toamnă 🍂"), {QStringLiteral("p1")}),
                      campanie(QStringLiteral("Toamnă 🍂"), {QStringLiteral("p2")}),
                      campanie(QStringLiteral("Iarnă ❄️"), {QStringLiteral("p3")})};
        // The film for p2 comes first, and the first campaign named Toamnă 🍂 holds only p1, so p2
        // is dropped even though the second one has it. The pass goes on: p1 and p3 are scheduled
        // in film order and nothing stays stored.
        PostariAmanate::scrie({film(QStringLiteral("p2"), 100), film(QStringLiteral("p1"), 100),
                               film(QStringLiteral("p3"), 100, QStringLiteral("Iarnă ❄️"))});
        asteapta(PostariAmanate::verifica(trecere()));
        QCOMPARE(m_programate, (QStringList{QStringLiteral("p1"), QStringLiteral("p3")}));
        QVERIFY(ramase().isEmpty());
    }

    // Time spent handing one post over counts for the next: the clock is asked again.
    void acumCititDeFiecareData()
    {
        m_campanii = {campanie(QStringLiteral("Toamnă 🍂"), {QStringLiteral("p1"), QStringLiteral("p2")})};
        m_durataProgramarii = 1;
        // At the start p2 is one second past the 863400 limit. Scheduling p1 moves the clock by 1
        // second, which brings p2 to exactly 863400 and lets it through; a time read once for the
        // whole pass would leave it stored.
        PostariAmanate::scrie({film(QStringLiteral("p1"), 863400), film(QStringLiteral("p2"), 863401)});
        asteapta(PostariAmanate::verifica(trecere()));
        QCOMPARE(m_programate, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    }

    void nimicDeFacut_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("cuFilme");
        QTest::newRow("listă goală") << false << false;
        QTest::newRow("demo") << true << true;
    }

    void nimicDeFacut()
    {
        QFETCH(bool, demo);
        QFETCH(bool, cuFilme);
        // One film past its time and one ready for scheduling: outside demo the first would be
        // dropped and the second handed over, so an unchanged list shows that demo touched
        // neither.
        if (cuFilme)
            PostariAmanate::scrie({film(QStringLiteral("p1"), -10), film(QStringLiteral("p2"), 100)});
        const auto inainte = PostariAmanate::citeste();
        asteapta(PostariAmanate::verifica(trecere(demo)));
        QCOMPARE(m_citiriCampanii, 0);
        QVERIFY(m_programate.isEmpty());
        QCOMPARE(PostariAmanate::citeste(), inainte);
    }
};

CORVALINA_TEST_MAIN(TestTreceriAmanate)
#include "tst_treceriamanate.moc"
