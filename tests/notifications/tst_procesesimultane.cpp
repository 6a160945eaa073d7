/*
 * Checks that several processes can add to the same stored data without losing entries, using this
 * test program as its own writers. Started normally, it runs the tests; started with "--scrie", it
 * becomes one writer and exits with a code. A table gives, for each kind of storage, how to
 * prepare the folder, write and read back, and parent and children look it up by the same key. The
 * parent prepares the folder, starts the children, releases them by creating a start file, waits
 * for them and compares the ids found with those expected.
 */
#include "engagement/comentarii.h"
#include "engagement/mesaje.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "notifications/istoricnotificari.h"
#include "publishing/jurnalpublicari.h"
#include "statistics/cifrepostare.h"
#include "statistics/statisticicont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

// The normal and the work build write the files of one business, and the shared notification
// history, at the same time. Here several processes of the application's own code each add their
// entries, one at a time, to the same file, all starting together: afterwards the file reads and
// holds every entry of every writer.

namespace {

// Together with intrariPeProces this gives 4 × 25 = 100 ids expected in each row.
constexpr int procese = 4;
constexpr int intrariPeProces = 25;

// A fixed instant, so separate processes compute the same dates without passing them along.
const QDateTime momentProcese(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
// Must equal the cheie() of the comment saved by the "comentarii" preparation, made from network
// "facebook" and idRetea "101_777"; otherwise the reader finds no replies.
const QString cheieComentariuProcese = QStringLiteral("facebook|101_777");

// Unique across writers and entries: process 2, entry 7 gives "p2-7". The parent builds its
// expected list with the same function.
QString idProces(int proces, int i)
{
    return QStringLiteral("p%1-%2").arg(proces).arg(i);
}

// What each process adds, and how the test reads the file back.
struct FelProcese
{
    // pregateste runs once in the parent before a child exists, scrie runs in each child, and
    // gasite runs in the parent after all have exited. gasite returns plain ids without hiding
    // duplicates, so that the comparison can catch them.
    std::function<void(const QString &folder)> pregateste;
    std::function<void(const QString &folder, int proces)> scrie;
    std::function<QStringList(const QString &folder)> gasite;
};

QString caleIstoricProcese(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("notificari.json"));
}

// The map is built once per process and then returned by reference. scrieCaProces relies on this:
// it compares an iterator from one call with the end from another.
const QMap<QString, FelProcese> &feluriProcese()
{
    static const QMap<QString, FelProcese> feluri{
        {QStringLiteral("jurnal"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              // One call per entry rather than one batch, so the processes have many chances to
              // collide.
              for (int i = 0; i < intrariPeProces; ++i) {
                  PostarePublicata p;
                  p.tinta = QStringLiteral("instagram");
                  p.id = idProces(proces, i);
                  // Gives each entry its own minute: process 1 with i = 2 lands 2 × 4 + 1 = 9
                  // minutes after the start, at 09:39. No two writers share a time.
                  p.data = momentProcese.addSecs(60 * (i * procese + proces));
                  p.text = QStringLiteral("Cozonac cu nucă 🇷🇴 👩‍🍳");
                  p.sursa = QStringLiteral("potrivire:") + idProces(proces, i);
                  JurnalPublicari::adauga({p}, folder);
              }
          },
          [](const QString &folder) {
              QStringList ids;
              // An entry without an id becomes an empty string, which fails the comparison instead
              // of being dropped.
              for (const PostarePublicata &p : JurnalPublicari::citeste(folder))
                  ids.append(p.id.value_or(QString()));
              return ids;
          }}},
        {QStringLiteral("comentarii"),
         {[](const QString &folder) {
              // Replies need a comment to hang on, so the folder starts with one saved comment
              // that all writers answer.
              InstantaneuComentarii c;
              Comentariu comentariu;
              comentariu.retea = QStringLiteral("facebook");
              comentariu.idRetea = QStringLiteral("101_777");
              comentariu.cont = QStringLiteral("101");
              comentariu.autor = QStringLiteral("Ioana Țăranu 👍🏽");
              comentariu.text = QStringLiteral("Mai aveți tort de ciocolată? 🍫");
              comentariu.data = momentProcese;
              comentariu.idPostare = QStringLiteral("101_555");
              c.comentarii.insert(comentariu.cheie(), comentariu);
              c.adus = momentProcese;
              Comentarii::salveaza(c, folder);
          },
          [](const QString &folder, int proces) {
              for (int i = 0; i < intrariPeProces; ++i) {
                  RaspunsComentariu r;
                  r.id = idProces(proces, i);
                  r.autor = QStringLiteral("Cofetăria Dulce 🇷🇴");
                  r.text = QStringLiteral("Da, până la ora 18 👩‍🍳");
                  r.data = momentProcese.addSecs(i);
                  r.alNostru = true;
                  Comentarii::adaugaRaspunsul(r, cheieComentariuProcese, folder);
              }
          },
          [](const QString &folder) {
              QStringList ids;
              const std::optional<InstantaneuComentarii> c = Comentarii::citeste(folder);
              // An unreadable snapshot or a lost comment yields an empty list, which then fails
              // against the 100 expected ids.
              if (c && c->comentarii.contains(cheieComentariuProcese)) {
                  for (const RaspunsComentariu &r : c->comentarii.value(cheieComentariuProcese).raspunsuri)
                      ids.append(r.id);
              }
              return ids;
          }}},
        // One history per process, as each build keeps its own for as long as it runs.
        {QStringLiteral("istoric"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              // The function passed last returns the fixed moment, and the entries below are dated
              // from it backwards, up to 24 seconds earlier, so none lies after it.
              IstoricNotificari istoric(caleIstoricProcese(folder), nullptr, false, [] { return momentProcese; });
              for (int i = 0; i < intrariPeProces; ++i) {
                  IstoricNotificari::Element e;
                  e.id = idProces(proces, i);
                  e.data = momentProcese.addSecs(-i);
                  e.titlu = QStringLiteral("Publicat: „Mărțișoare 🇷🇴”");
                  e.corp = QStringLiteral("A plecat pe Instagram 👍🏽");
                  istoric.adauga(e);
              }
              // The process ends right after this function, so the save must be finished before
              // the history object goes away.
              istoric.asteaptaSalvarea();
          },
          [](const QString &folder) {
              QStringList ids;
              // Reads the bytes on disk instead of asking a history object, so only what was
              // really saved counts. A file that does not open or decode gives no ids, and the
              // test fails.
              QFile f(caleIstoricProcese(folder));
              if (!f.open(QIODevice::ReadOnly))
                  return ids;
              for (const IstoricNotificari::Element &e : IstoricNotificari::decodeaza(f.readAll()).value_or(
                       QList<IstoricNotificari::Element>()))
                  ids.append(e.id);
              return ids;
          }}},
        {QStringLiteral("cifrele postărilor"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              for (int i = 0; i < intrariPeProces; ++i) {
                  CifrePostare c;
                  // The key carries a network prefix, "instagram/p1-3", which the reader cuts off
                  // again to get "p1-3".
                  c.cheie = QStringLiteral("instagram/") + idProces(proces, i);
                  c.adus = momentProcese;
                  c.nota = QStringLiteral("Citit pe Instagram 👍🏽");
                  InstantaneuPostari::actualizeaza({c}, folder);
              }
          },
          [](const QString &folder) {
              QStringList ids;
              for (const QString &cheie : InstantaneuPostari::citeste(folder).keys())
                  ids.append(cheie.mid(QStringLiteral("instagram/").size()));
              return ids;
          }}},
        {QStringLiteral("urmăritorii"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              for (int i = 0; i < intrariPeProces; ++i) {
                  StatisticiCont cont;
                  cont.id = idProces(proces, i);
                  cont.retea = QStringLiteral("instagram");
                  cont.cont = QStringLiteral("Florăria Ană 🌷");
                  // The follower counts differ by entry but are not compared; the test looks only
                  // at the ids.
                  cont.urmaritori = 1000 + i;
                  Statistici::actualizeazaUrmaritori({cont}, momentProcese, folder);
              }
          },
          [](const QString &folder) {
              QStringList ids;
              // Joins the accounts of all stored days. The writers use the same moment, so an
              // account filed under two days would appear twice and fail.
              for (const QMap<QString, qint64> &zi : Statistici::citesteUrmaritori(folder))
                  ids.append(zi.keys());
              return ids;
          }}},
        // Each process marks one more at a time, with the whole set it knows, as the pages do.
        {QStringLiteral("comentarii rezolvate"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              // Starts empty and never reads the file, so a process saves only its own marks: at i
              // = 2, process 0 saves p0-0, p0-1 and p0-2. The row passes only if saving keeps the
              // marks of the others; a plain overwrite would leave at most 25.
              QSet<QString> rezolvate;
              for (int i = 0; i < intrariPeProces; ++i) {
                  rezolvate.insert(idProces(proces, i));
                  Comentarii::salveazaRezolvate(rezolvate, folder);
              }
          },
          [](const QString &folder) {
              const QSet<QString> chei = Comentarii::citesteRezolvate(folder);
              // The set has no fixed order, which is fine because the test sorts before comparing.
              return QStringList(chei.cbegin(), chei.cend());
          }}},
        {QStringLiteral("conversații rezolvate"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              // Same pattern as the resolved comments, but with a time for each id; only the ids
              // are read back.
              QMap<QString, QDateTime> rezolvate;
              for (int i = 0; i < intrariPeProces; ++i) {
                  rezolvate.insert(idProces(proces, i), momentProcese.addSecs(i));
                  Mesaje::salveazaRezolvate(rezolvate, folder);
              }
          },
          [](const QString &folder) { return Mesaje::citesteRezolvate(folder).keys(); }}},
        {QStringLiteral("postările bifate"),
         {[](const QString &) {},
          [](const QString &folder, int proces) {
              for (int i = 0; i < intrariPeProces; ++i)
                  Campanii::scrieStare(idProces(proces, i), true, folder);
          },
          [](const QString &folder) {
              QStringList ids;
              // Takes the ids straight from the "postate" array. Damaged JSON parses to an empty
              // document and so to no ids, which fails the comparison.
              QFile f(QDir(folder).filePath(QStringLiteral("stare.json")));
              if (!f.open(QIODevice::ReadOnly))
                  return ids;
              for (const QJsonValue &id : QJsonDocument::fromJson(f.readAll()).object().value(u"postate").toArray())
                  ids.append(id.toString());
              return ids;
          }}},
    };
    return feluri;
}

// A writer's part: waits for the start, so that every writer runs at once, then adds its entries.
int scrieCaProces(const QString &fel, const QString &folder, const QString &start, int proces)
{
    const auto gasit = feluriProcese().constFind(fel);
    if (gasit == feluriProcese().cend())
        return 2;
    // Polls for the start file with half a millisecond between tries. Some 60000 tries make at
    // least 30 seconds, after which the child gives up instead of staying behind if the parent
    // failed.
    for (int i = 0; !QFile::exists(start); ++i) {
        if (i > 60000)
            return 3;
        QThread::usleep(500);
    }
    gasit->scrie(folder, proces);
    return 0;
}

} // namespace

class TestProceseSimultane : public QObject
{
    Q_OBJECT

private slots:
    void scriitoriInProceseDiferite_data()
    {
        QTest::addColumn<QString>("fel");
        // Takes the rows from the table, so a new kind of storage added there is tested without a
        // change here.
        for (auto it = feluriProcese().cbegin(); it != feluriProcese().cend(); ++it)
            QTest::newRow(it.key().toUtf8().constData()) << it.key();
    }
    void scriitoriInProceseDiferite()
    {
        QFETCH(QString, fel);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Cofetăria Dulce 🇷🇴"));
        QVERIFY(QDir().mkpath(folder));
        // Lies beside the business folder, not inside it, so the signal does not mix with the data
        // being tested.
        const QString start = dir.filePath(QStringLiteral("start"));
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the function.
        const FelProcese &f = feluriProcese().value(fel);
        f.pregateste(folder);

        std::vector<std::unique_ptr<QProcess>> copii;
        for (int proces = 0; proces < procese; ++proces) {
            auto copil = std::make_unique<QProcess>();
            // Joins error output to normal output, so the readAll in the failure message below
            // shows both.
            copil->setProcessChannelMode(QProcess::MergedChannels);
            // The order must match main: with the program name these make the 6 arguments it
            // checks for, and the writer number comes last.
            copil->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--scrie"), fel, folder, start, QString::number(proces)});
            // All children are confirmed as started before the signal is given. An early return
            // here destroys the QProcess objects, which kills the children still running.
            QVERIFY(copil->waitForStarted());
            copii.push_back(std::move(copil));
        }
        // Opening for writing creates the file; its existence alone is the signal, so it stays
        // empty.
        QFile semnal(start);
        QVERIFY(semnal.open(QIODevice::WriteOnly));
        semnal.close();
        for (const auto &copil : copii) {
            // The 60 seconds are longer than the child's own wait for the start, so a child that
            // gave up is reported by its exit code.
            QVERIFY(copil->waitForFinished(60000));
            QVERIFY2(copil->exitStatus() == QProcess::NormalExit && copil->exitCode() == 0, copil->readAll().constData());
        }

        QStringList asteptate;
        for (int proces = 0; proces < procese; ++proces) {
            for (int i = 0; i < intrariPeProces; ++i)
                asteptate.append(idProces(proces, i));
        }
        // Both lists are sorted as text, so "p0-10" comes before "p0-2" on both sides. Comparing
        // whole lists catches lost, repeated and foreign ids alike.
        QStringList gasite = f.gasite(folder);
        gasite.sort();
        asteptate.sort();
        QCOMPARE(gasite, asteptate);
    }
};

int main(int argc, char **argv)
{
    // Decided before any test setup, so a writer skips MediuDeTest::pregateste and the test
    // runner. Another argument count falls through to the normal test run.
    if (argc == 6 && qstrcmp(argv[1], "--scrie") == 0) {
        QCoreApplication aplicatie(argc, argv);
        // Positions follow the parent's call: 2 is the kind, 3 the folder, 4 the start file and 5
        // the writer number.
        const QStringList a = QCoreApplication::arguments();
        return scrieCaProces(a.at(2), a.at(3), a.at(4), a.at(5).toInt());
    }
    MediuDeTest::pregateste();
    CORVALINA_TEST_RULARE(TestProceseSimultane, argc, argv)
}

#include "tst_procesesimultane.moc"
