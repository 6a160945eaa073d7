/*
 * Installs the demo's prepared data and checks that it is consistent: every job in a company's
 * list must belong to a post found in that company's campaign folders and fall at that post's
 * moment. initTestCase() must succeed first, since it installs the files and fills m_firme, which
 * both tests read. Posts and jobs are joined by the id that Programare::idProgramare() computes.
 * The last test checks that calls which would send something are refused with the demo's message.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "server/demo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <ctime>

// The shipped job moments are the posts' wall-clock moments in Bucharest.
static const bool fusOrarDemo = [] {
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

// The demo build's job lists, answered from its prepared files, against its prepared posts.
class TestProgramareDemo : public QObject
{
    Q_OBJECT

    struct PostareDemo
    {
        // The post is kept whole because momentPostare() needs its day and hour to check the job's
        // time.
        PostareCampanie postare;
        QString campanie;
    };

    QList<QPair<QUuid, QString>> m_firme; // vault id, folder name

public:
    // Set in the constructor, so the demo identifier is in place before any test slot runs.
    TestProgramareDemo() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    void initTestCase()
    {
        // Drops a server address inherited from the environment before the settings are read
        // again, so it cannot steer the demo.
        qunsetenv("CORVALINA_SERVER");
        Setari::instanta().reincarca();
        // Stops here if the identifier did not take effect, before any demo data is installed.
        QVERIFY(Demo::esteDemo());
        Demo::porneste();
        // Registers the compiled-in resource, so that the :/demo path below can be opened.
        Q_INIT_RESOURCE(demo);
        // The moment the shipped data describes: its posts keep their hours.
        Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        // An unreadable file becomes an empty array, which then fails the size check below.
        const QJsonArray firme =
            QJsonDocument::fromJson(Fisiere::citeste(Demo::folder() + QStringLiteral("/firme.json")).value_or(QByteArray())).array();
        for (const QJsonValue &f : firme)
            m_firme << qMakePair(QUuid::fromString(f.toObject().value(QStringLiteral("id")).toString()),
                                 f.toObject().value(QStringLiteral("folder")).toString());
        QCOMPARE(m_firme.size(), 3);
    }

    void jobulFiecareiFirmeEAlUneiPostari()
    {
        QSet<QString> stari;
        for (const auto &[idSeif, folderFirma] : m_firme) {
            // Filled anew for each company, so a job that belongs to another company's post is not
            // accepted.
            QHash<QString, PostareDemo> postari;
            const QString radacina = Demo::folder() + QStringLiteral("/Folder principal/") + folderFirma + QStringLiteral("/Campanii");
            for (const QString &nume : QDir(radacina).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const Campanie campanie = Campanii::citeste(radacina + QLatin1Char('/') + nume);
                for (const PostareCampanie &p : campanie.postari)
                    postari.insert(Programare::idProgramare(campanie.folder, p.id), {p, nume});
            }

            const QList<ProgramareServer> joburi = asteapta(Programare::citesteProgramari(idSeif));
            // With an empty list the loop below would check nothing and pass.
            QVERIFY(!joburi.isEmpty());
            for (const ProgramareServer &job : joburi) {
                // Has to come before the lookup below, because QHash's operator[] would insert an
                // empty post for an unknown id. The message names the company and the job.
                QVERIFY2(postari.contains(job.id), qPrintable(folderFirma + QStringLiteral(": ") + job.id));
                const PostareDemo &p = postari[job.id];
                QCOMPARE(qint64(job.cand), Programare::momentPostare(p.postare).toMSecsSinceEpoch());
                // Gathered over all companies; the final comparison wants these five states and no
                // other, so the demo shows each state at least once.
                stari.insert(job.stare);
                if (job.stare == QLatin1String("gata")) {
                    QVERIFY(!job.rezultate.isEmpty());
                    for (const auto &r : job.rezultate)
                        QVERIFY(r.ePublicat() && r.link);
                }
                // A failed job may have other results too; one with an error, a note and no
                // publication is enough.
                if (job.stare == QLatin1String("esuat")) {
                    const bool cuEroareSiNota = std::any_of(job.rezultate.begin(), job.rezultate.end(),
                                                            [](const auto &r) { return r.eroare && r.nota && !r.ePublicat(); });
                    QVERIFY(cuEroareSiNota);
                }
            }
        }
        QCOMPARE(stari, (QSet<QString>{"asteapta", "in_curs", "gata", "esuat", "anulata"}));
    }

    void nimicNuPleaca()
    {
        // Written out in full, so a failure for another reason, such as an unreachable server,
        // does not pass as the refusal.
        const QString refuz = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
        const QUuid firma = m_firme.first().first;
        QCOMPARE(textulErorii(Programare::trimiteConturile(firma)), refuz);
        QCOMPARE(textulErorii(Programare::stergeContul(Retea::tiktok, firma)), refuz);
    }
};

CORVALINA_TEST_MAIN(TestProgramareDemo)
#include "tst_programaredemo.moc"
