/*
 * Tests how three commands take a JSON request file from a business or campaign folder, rename it
 * under a time-stamped name and leave an answer file. Each test writes a request, runs a pass of
 * the command with fake services, then checks the request's path, the taken copy and the answer.
 * The paths for a command name come from one lookup, and the fakes share a campaign and a clock
 * that the fixture resets before each test. Most of the cases are about timing and odd input: a
 * request swapped between reading and moving, a link or pipe in its place, broken JSON, a pass
 * already under way.
 */
#include "asteptaredetest.h"
#include "commands/cererefisier.h"
#include "commands/comandaprevizualizare.h"
#include "commands/comandaprogramare.h"
#include "commands/comandaraspuns.h"
#include "commands/comenzidetest.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/setari.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

#include <sys/stat.h>

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

namespace {

// Where each command's request and answer live in the fixture.
struct Comanda
{
    QString cerere;  // the request's path
    QString prefix;  // of the taken-aside name
    QString raspuns; // the answer's path
    QString forma;   // the fixed end of its bad-file sentence
};

// Crossed by the data functions: with the three kinds below they give 9 rows, with the four bad
// contents 12.
const char *const numeComenzi[] = {"programeaza", "previzualizeaza", "raspunde"};
const char *const feluriNepreluate[] = {"legatura", "pipe", "folder"};

} // namespace

// What a fake server waits for before it answers.
class Poarta : public QObject
{
    Q_OBJECT
signals:
    // A signal is not remembered: a coroutine that starts awaiting after the emit would wait for
    // another one, so the test also keeps a flag.
    void deschisa();
};

// Tests that apply to all three commands receive the command's name as data and find paths and
// services through the helpers, so a new command needs a branch in comanda() and in ruleaza().
class TestCerereFisier : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folderFirma;
    Campanie m_campanie;
    // The only clock the commands see. It stands still unless a test moves it, so the stamp in a
    // taken file's name is known in advance: 2025-03-01 09-30-05.
    QDateTime m_ceas = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 5));

    // Two of the commands keep their request in the campaign's folder, while "raspunde" keeps it
    // in the business folder. A name that is neither of the first two falls through to "raspunde".
    Comanda comanda(const QString &nume) const
    {
        if (nume == u"programeaza")
            return {m_campanie.folder + "/programeaza.json", "programeaza-", m_campanie.folder + "/programare-raspuns.json",
                    R"( Forma: {"actiune": "programeaza" | "reprogrameaza" | "anuleaza", "postari": ["z01"] sau "toate"}.)"};
        if (nume == u"previzualizeaza")
            return {m_campanie.folder + "/previzualizeaza.json", "previzualizeaza-",
                    m_campanie.folder + "/previzualizare/previzualizare-raspuns.json",
                    R"( Forma: {"postari": ["z01"] sau "toate"}.)"};
        // The form stays empty because this command's bad-file sentence is compared whole in
        // fisierStricatPrimesteRaspuns.
        return {m_folderFirma + "/raspunde.json", "raspunde-", m_folderFirma + "/raspunde-raspuns.json", {}};
    }

    ComandaProgramare::Servicii serviciiProgramare()
    {
        ComandaProgramare::Servicii s;
        // Reads the member at each call, so a test that changes m_ceas between passes changes the
        // next stamp without building new services.
        s.acum = [this] { return m_ceas; };
        s.campanii = [this] { return QList<Campanie>{m_campanie}; };
        // Finishes at once with no posts; ocupatIntoarceImediat replaces it with one that waits.
        s.citesteProgramari = [](QUuid) -> QCoro::Task<QList<ProgramareServer>> { co_return {}; };
        s.reteleProgramabile = [](QMap<Proportie, QString>, QList<Retea>, QUuid) { return QMap<Retea, QString>(); };
        return s;
    }

    ComandaPrevizualizare::Servicii serviciiPrevizualizare()
    {
        ComandaPrevizualizare::Servicii s;
        s.acum = [this] { return m_ceas; };
        s.campanii = [this] { return QList<Campanie>{m_campanie}; };
        s.mediaPeRetele = [](PostareCampanie, Campanie, QUuid) -> QCoro::Task<Programare::MediaPeRetele> { co_return {}; };
        return s;
    }

    ComandaRaspuns::Servicii serviciiRaspuns()
    {
        // Starts from the application's own services and replaces the clock, the flags and the
        // fetches; whatever is not assigned below stays as aplicatiei() gave it.
        ComandaRaspuns::Servicii s = ComandaRaspuns::Servicii::aplicatiei();
        s.acum = [this] { return m_ceas; };
        s.demo = false;
        s.lucru = false;
        s.aduceMesaje = [](QUuid) -> QCoro::Task<InstantaneuMesaje> { co_return {}; };
        s.aduceComentarii = [](QString, QUuid) -> QCoro::Task<InstantaneuComentarii> { co_return {}; };
        s.reteleConectate = [](QUuid) { return QSet<QString>(); };
        return s;
    }

    // Runs one whole pass and waits for its end, so the caller can check the files straight after.
    // Services are built anew each time, and only the demo flag differs between callers.
    void ruleaza(const QString &nume, bool demo = false)
    {
        const CerereFisier::FirmeComanda firme = ComenziDeTest::oFirma(m_folderFirma);
        if (nume == u"programeaza") {
            ComandaProgramare::Servicii s = serviciiProgramare();
            s.demo = demo;
            asteapta(ComandaProgramare::verificaCereri(firme, s));
        } else if (nume == u"previzualizeaza") {
            ComandaPrevizualizare::Servicii s = serviciiPrevizualizare();
            s.demo = demo;
            asteapta(ComandaPrevizualizare::verificaCereri(firme, s));
        } else {
            ComandaRaspuns::Servicii s = serviciiRaspuns();
            s.demo = demo;
            asteapta(ComandaRaspuns::verificaCereri(firme, s));
        }
    }

    // Names of the taken requests, found by prefix in the folder where the request was written.
    // Only files count, so a folder put in the request's place is not listed.
    QStringList luate(const Comanda &c) const
    {
        QStringList nume = QDir(QFileInfo(c.cerere).absolutePath()).entryList({c.prefix + "*"}, QDir::Files);
        // Needed for "raspunde": its answer, raspunde-raspuns.json, lies beside the request and
        // matches the prefix "raspunde-*" too.
        nume.removeAll(QFileInfo(c.raspuns).fileName());
        return nume;
    }

    // Adds the first column, so each data function must call it before adding its own: the values
    // of a row are streamed in column order.
    static void comenzi()
    {
        QTest::addColumn<QString>("comanda");
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files left by another.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // This deletes the temporary folder itself as well, not just its content; writing the
        // campaign below brings the path back.
        QDir(m_dir.path()).removeRecursively();
        m_ceas = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 5));
        m_folderFirma = m_dir.path() + "/Brutăria Ană 🇷🇴";
        // One post, z01, dated 19 days after the clock and inside the campaign's span of 1 March
        // to 30 April.
        m_campanie = ComenziDeTest::campanie(m_folderFirma, "Toamnă 👩‍👩‍👧 2025",
                                             ComenziDeTest::textCampanie(R"({"id": "z01", "data": "2025-03-20"})"));
    }

    // Three requests taken while the clock stands still must all survive: the first gets the plain
    // stamp, the next ones " 2" and " 3".
    void cerereaLuataInAceeasiSecunda()
    {
        const Comanda c = comanda("programeaza");
        QByteArray anterioare[3];
        for (int i = 0; i < 3; ++i) {
            // The number in "nota" makes the three contents differ, so the comparisons below would
            // show a taken file that was overwritten by a later one.
            anterioare[i] = QStringLiteral(R"({"actiune": "anuleaza", "postari": [], "nota": "a %1-a 👍🏽"})").arg(i + 1).toUtf8();
            scrieFisier(c.cerere, anterioare[i]);
            ruleaza("programeaza");
            QVERIFY(!QFileInfo::exists(c.cerere));
        }
        const QString stampila = "programeaza-2025-03-01 09-30-05";
        // The plain name sorts last because a space comes before a dot: "05 2.json", "05 3.json",
        // "05.json".
        QCOMPARE(luate(c), QStringList({stampila + " 2.json", stampila + " 3.json", stampila + ".json"}));
        QCOMPARE(continut(m_campanie.folder + "/" + stampila + ".json"), anterioare[0]);
        QCOMPARE(continut(m_campanie.folder + "/" + stampila + " 2.json"), anterioare[1]);
        QCOMPARE(continut(m_campanie.folder + "/" + stampila + " 3.json"), anterioare[2]);
        // The answer file is replaced at each pass, so it names the last request.
        QCOMPARE(ComenziDeTest::raspuns(c.raspuns).value("cerere").toString(), stampila + " 3.json");
    }

    // A request written in place of the one just read is answered as itself, never with what was
    // read before it; one its taker does not serve (a dry-run-only taker here) goes back under its
    // name, or, when a third one arrived there meanwhile, waits beside it for the main build.
    void cerereInlocuitaIntreCitireSiMutare_data()
    {
        QTest::addColumn<QString>("inlocuire");
        QTest::addColumn<bool>("doarProba");
        QTest::addColumn<bool>("aTreia");
        QTest::newRow("rescrisă pe loc") << "peLoc" << false << false;
        QTest::newRow("ștearsă, alta redenumită în loc") << "redenumita" << false << false;
        QTest::newRow("rescrisă pe loc, nepotrivită celui care o ia") << "peLoc" << true << false;
        QTest::newRow("nepotrivită, și alta sosită între timp") << "peLoc" << true << true;
    }
    void cerereInlocuitaIntreCitireSiMutare()
    {
        QFETCH(QString, inlocuire);
        QFETCH(bool, doarProba);
        QFETCH(bool, aTreia);
        const QString cale = m_folderFirma + "/raspunde.json";
        const QByteArray citita =
            R"({"raspunsuri": [{"retea": "facebook", "id": "c1", "text": "Mulțumim! 🙏", "aprobat": true, "proba": true}]})";
        const QByteArray noua =
            R"({"raspunsuri": [{"retea": "facebook", "id": "c2", "text": "Vă așteptăm 🥐", "aprobat": true, "proba": false}]})";
        scrieFisier(cale, citita);
        // The reading is done apart from the move, which leaves room to swap the file between the
        // two steps, as a writer could.
        const std::optional<CerereFisier::Citire> citire = CerereFisier::citeste(cale);
        QVERIFY(citire);
        QCOMPARE(citire->date, citita);

        // Truncating keeps the same inode with new bytes, so a check of the file's identity alone
        // cannot notice the change. The file is closed at the end of the block, before the move.
        if (inlocuire == u"peLoc") {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(noua);
        } else {
            // QFile::rename does not overwrite, so the old file must go first. Its inode number
            // becomes free and the new file may receive it, which is why this row accepts both
            // outcomes below.
            QVERIFY(QFile::remove(cale));
            scrieFisier(m_folderFirma + "/.raspunde.json.nou", noua);
            QVERIFY(QFile::rename(m_folderFirma + "/.raspunde.json.nou", cale));
        }
        const QByteArray aTreiaCerere =
            R"({"raspunsuri": [{"tip": "mesaj", "retea": "instagram", "id": "m3", "text": "Comanda e gata 👩‍🍳", "aprobat": true}]})";
        // Left empty when the taker serves everything; muta then has no one to ask.
        std::function<bool(const CerereFisier::Citire &)> primeste;
        if (doarProba)
            primeste = [&](const CerereFisier::Citire &c) {
                // The writer hands over another request while the taken one is being looked at.
                if (aTreia)
                    scrieFisier(cale, aTreiaCerere);
                // True for the request first read and false for its replacement, so the refusal
                // expected below also proves that the taker is shown the new bytes.
                return !c.date.contains(R"("proba": false)");
            };
        const std::optional<CerereFisier::Luata> luata =
            CerereFisier::muta(cale, *citire, "raspunde-", [this] { return m_ceas; }, primeste);

        // No answer has been written yet, so everything that matches here is a taken or left
        // request.
        const QStringList luate = QDir(m_folderFirma).entryList({"raspunde-*"}, QDir::Files);
        if (aTreia) {
            QVERIFY(!luata);
            QCOMPARE(continut(cale), aTreiaCerere);
            // The old name is occupied by the third request, and putting the second back would
            // destroy it; it stays beside it under "raspunde-lasat-" and the stamp.
            QCOMPARE(luate, QStringList{"raspunde-lasat-" + CerereFisier::stampila(m_ceas) + ".json"});
            QCOMPARE(continut(m_folderFirma + "/" + luate.first()), noua);
            // The main build answers both, the one left first, each in a pass of its own.
            for (const QByteArray &asteptata : {noua, aTreiaCerere}) {
                // Gives each pass a stamp of its own: 09-30-15, then 09-30-25.
                m_ceas = m_ceas.addSecs(10);
                ruleaza("raspunde");
                const QString numeLuat =
                    ComenziDeTest::raspuns(m_folderFirma + "/raspunde-raspuns.json").value("cerere").toString();
                // The "2" is the first digit of the year, so this rejects a "raspunde-lasat-"
                // name: the left request must be renamed with a normal stamp when it is taken.
                QVERIFY2(numeLuat.startsWith("raspunde-2"), qPrintable(numeLuat));
                QCOMPARE(continut(m_folderFirma + "/" + numeLuat), asteptata);
            }
            QVERIFY(!QFileInfo::exists(cale));
            QCOMPARE(CerereFisier::lasate(m_folderFirma, "raspunde.json"), QStringList());
            return;
        }
        // Only the renamed file and the declined one may end here; a file rewritten in place for a
        // taker without conditions must have been taken.
        if (!luata) {
            // Not taken (another inode, or declined): the new request waits under its name.
            QVERIFY(inlocuire == u"redenumita" || doarProba);
            QCOMPARE(continut(cale), noua);
            QCOMPARE(luate, QStringList());
            // The next pass of the main build takes it and answers it as itself.
            ruleaza("raspunde");
            const QString numeLuat = ComenziDeTest::raspuns(m_folderFirma + "/raspunde-raspuns.json").value("cerere").toString();
            QCOMPARE(continut(m_folderFirma + "/" + numeLuat), noua);
            return;
        }
        // When the request was taken, the data handed over, the file under the new name and the
        // replacement must be the same bytes.
        QVERIFY(!doarProba);
        QCOMPARE(luata->citire.date, noua);
        QCOMPARE(luate, QStringList{luata->nume});
        QCOMPARE(continut(m_folderFirma + "/" + luata->nume), noua);
        QVERIFY(!QFileInfo::exists(cale));
    }

    void cerereNepreluata_data()
    {
        comenzi();
        QTest::addColumn<QString>("fel");
        for (const char *comanda : numeComenzi) {
            for (const char *fel : feluriNepreluate)
                QTest::addRow("%s %s", comanda, fel) << QString::fromLatin1(comanda) << QString::fromLatin1(fel);
        }
    }
    // What is not a regular file of its own is neither read, nor moved, nor answered; a link's
    // target is left alone. A real file that takes its place later is taken.
    void cerereNepreluata()
    {
        QFETCH(QString, comanda);
        QFETCH(QString, fel);
        // QFETCH declares a local named like the method and hides it, hence this->.
        const Comanda c = this->comanda(comanda);
        // The content is valid for the command, so the kind of file is the only reason left for
        // not taking it.
        const QByteArray valida = comanda == u"raspunde"
                                      ? QByteArray(R"({"raspunsuri": []})")
                                      : QByteArray(R"({"actiune": "anuleaza", "postari": []})");
        const QString tinta = m_dir.path() + "/în afară.json";
        scrieFisier(tinta, valida);
        if (fel == u"legatura")
            QVERIFY(QFile::link(tinta, c.cerere));
        else if (fel == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(c.cerere).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkpath(c.cerere));

        // With the pipe, an ordinary blocking open for reading would wait for a writer that never
        // comes, so the pass must recognise it without opening it that way.
        ruleaza(comanda);

        const QFileInfo ramasa(c.cerere);
        // exists() follows a link to its target, while isSymLink() looks at the link itself.
        QVERIFY(ramasa.exists() || ramasa.isSymLink());
        QCOMPARE(ramasa.isSymLink(), fel == u"legatura");
        QVERIFY(!QFileInfo::exists(c.raspuns));
        QVERIFY(luate(c).isEmpty());
        QCOMPARE(continut(tinta), valida);

        // QFile::remove deletes a link and not its target, but does not delete folders. The path
        // must be cleared first, since writing through the link would change the target.
        if (fel == u"folder")
            QVERIFY(QDir(c.cerere).removeRecursively());
        else
            QVERIFY(QFile::remove(c.cerere));
        scrieFisier(c.cerere, valida);
        ruleaza(comanda);
        QVERIFY(!QFileInfo::exists(c.cerere));
        QCOMPARE(luate(c).size(), 1);
        QVERIFY(QFileInfo::exists(c.raspuns));
    }

    void fisierStricatPrimesteRaspuns_data()
    {
        comenzi();
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<QString>("descriere"); // between "Fișierul nu se poate citi: " and the form; empty: any
        // Valid JSON of the right shape, only too large: taken aside unparsed.
        const QByteArray mare = "{\"actiune\": \"anuleaza\", \"postari\": [], \"raspunsuri\": [], \"umplutura\": \""
                                + QByteArray(1024 * 1024, 'a') + "\"}";
        // The first two contents leave the description empty, so only the start and end of their
        // sentence are checked; the other two fix it word for word.
        for (const char *comanda : numeComenzi) {
            QTest::addRow("%s gol", comanda) << QString::fromLatin1(comanda) << QByteArray() << QString();
            QTest::addRow("%s nu e JSON", comanda) << QString::fromLatin1(comanda) << QByteArray("{postari: toate}") << QString();
            QTest::addRow("%s lista", comanda) << QString::fromLatin1(comanda) << QByteArray(R"([{"postari": "toate"}])")
                                              << "rădăcina nu e un obiect JSON.";
            // The filler alone is 1,048,576 bytes, exactly 1 MiB; the keys around it push the file
            // a few dozen bytes over.
            QTest::addRow("%s peste 1 MiB", comanda) << QString::fromLatin1(comanda) << mare << "are peste 1 MiB.";
        }
    }
    void fisierStricatPrimesteRaspuns()
    {
        QFETCH(QString, comanda);
        QFETCH(QByteArray, cerere);
        QFETCH(QString, descriere);
        const Comanda c = this->comanda(comanda);
        scrieFisier(c.cerere, cerere);

        ruleaza(comanda);

        QVERIFY(!QFileInfo::exists(c.cerere));
        const QString luata = c.prefix + "2025-03-01 09-30-05.json";
        QCOMPARE(luate(c), QStringList{luata});
        // Even a file that cannot be parsed is kept byte for byte under its new name.
        QCOMPARE(continut(QFileInfo(c.cerere).absolutePath() + "/" + luata), cerere);
        const QJsonObject r = ComenziDeTest::raspuns(c.raspuns);
        QCOMPARE(r.value("cerere").toString(), luata);
        // The answer gives the time in UTC, while the file name uses the clock's own time: at
        // UTC+2 it would be 2025-03-01T07:30:05Z beside 09-30-05.
        QCOMPARE(r.value("terminat").toString(), m_ceas.toUTC().toString(Qt::ISODate));
        const QString eroare = r.value("eroare").toString();
        if (comanda == u"raspunde") {
            // One sentence serves all four bad contents here, without the description that the
            // other two commands add.
            QCOMPARE(eroare, QStringLiteral(R"(Fișierul nu se poate citi. Forma: {"raspunsuri": [{"retea": "facebook", "id": "…", "text": "…", "aprobat": true}]}.)"));
            // A missing key would give an undefined value, which differs from an empty array, so
            // this also checks that the list is present.
            QCOMPARE(r.value("raspunsuri"), QJsonValue(QJsonArray()));
            return;
        }
        QVERIFY2(eroare.startsWith("Fișierul nu se poate citi: ") && eroare.endsWith(c.forma), qPrintable(eroare));
        if (!descriere.isEmpty())
            QCOMPARE(eroare, "Fișierul nu se poate citi: " + descriere + c.forma);
        QCOMPARE(r.value("postari"), QJsonValue(QJsonArray()));
        if (comanda == u"programeaza")
            QCOMPARE(r.value("actiune").toString(), QString(""));
    }

    void demoNuAtingeNimic_data()
    {
        comenzi();
        QTest::newRow("programeaza") << "programeaza";
        QTest::newRow("previzualizeaza") << "previzualizeaza";
        QTest::newRow("raspunde") << "raspunde";
    }
    // The "{}" would be taken and answered in a normal pass; in demo mode the file must keep its
    // name and content, with nothing written beside it.
    void demoNuAtingeNimic()
    {
        QFETCH(QString, comanda);
        const Comanda c = this->comanda(comanda);
        scrieFisier(c.cerere, "{}");
        ruleaza(comanda, true);
        QCOMPARE(continut(c.cerere), QByteArray("{}"));
        QVERIFY(luate(c).isEmpty());
        QVERIFY(!QFileInfo::exists(c.raspuns));
    }

    // The look that spares a pass the reading of every campaign finds a request where the scan would.
    void cautareaCererilor()
    {
        // existaInCampanii receives only a file name, so the folder to search has to come from
        // this setting.
        Setari::instanta().seteaza("folderPrincipal", m_folderFirma);
        // The campaign's folder already exists with its "campanie.json", so the answer depends on
        // the request and not on an empty main folder.
        QVERIFY(!CerereFisier::existaInCampanii("programeaza.json"));
        scrieFisier(comanda("programeaza").cerere, "{}");
        QVERIFY(CerereFisier::existaInCampanii("programeaza.json"));
        QVERIFY(!CerereFisier::existaInCampanii("previzualizeaza.json"));
    }

    // A second call while the first waits on the server returns at once and leaves its request;
    // another command still runs, since each keeps its own flag.
    void ocupatIntoarceImediat()
    {
        Poarta poarta;
        ComandaProgramare::Servicii suspendat = serviciiProgramare();
        // The coroutine reaches the gate and this flag by reference, so both must live until the
        // first pass has finished.
        bool deschisa = false;
        suspendat.citesteProgramari = [&poarta, &deschisa](QUuid) -> QCoro::Task<QList<ProgramareServer>> {
            if (!deschisa)
                co_await qCoro(&poarta, &Poarta::deschisa);
            co_return {};
        };
        const CerereFisier::FirmeComanda firme = ComenziDeTest::oFirma(m_folderFirma);
        const Comanda programeaza = comanda("programeaza");
        scrieFisier(programeaza.cerere, R"({"actiune": "anuleaza", "postari": ["z01"]})");
        // The task starts running at the call and returns here at its first suspension; it goes on
        // only when the event loop runs.
        QCoro::Task<> prima = ComandaProgramare::verificaCereri(firme, suspendat);
        QVERIFY(!prima.isReady());
        // A call while the first still looks through the campaigns (off the GUI thread) does not
        // look again.
        QCoro::Task<> inTimpulCautarii = ComandaProgramare::verificaCereri(firme, serviciiProgramare());
        QVERIFY(inTimpulCautarii.isReady());
        // The request is taken once the look is done.
        QTRY_VERIFY(!QFileInfo::exists(programeaza.cerere));

        // The name is free again while the first request is still being served, so a new one can
        // arrive under it. Its empty list tells it apart from the first, which asks for one post.
        scrieFisier(programeaza.cerere, R"({"actiune": "anuleaza", "postari": []})");
        QCoro::Task<> aDoua = ComandaProgramare::verificaCereri(firme, serviciiProgramare());
        QVERIFY(aDoua.isReady());
        QVERIFY(QFileInfo::exists(programeaza.cerere));

        const Comanda raspunde = comanda("raspunde");
        scrieFisier(raspunde.cerere, R"({"raspunsuri": []})");
        ruleaza("raspunde");
        QVERIFY(QFileInfo::exists(raspunde.raspuns));

        // Set before the emit, so that a later call to the fake returns at once and does not wait
        // for a second signal.
        deschisa = true;
        emit poarta.deschisa();
        asteapta(std::move(prima));
        // One post means the answer belongs to the first request; the waiting one would have given
        // none.
        QCOMPARE(ComenziDeTest::raspuns(programeaza.raspuns).value("postari").toArray().size(), 1);
        // Free again: the waiting request goes on the next pass.
        ruleaza("programeaza");
        QVERIFY(!QFileInfo::exists(programeaza.cerere));
    }
};

// Both Q_OBJECT classes are defined in this .cpp, so the moc include must follow them here.
CORVALINA_TEST_MAIN(TestCerereFisier)
#include "tst_cererefisier.moc"
