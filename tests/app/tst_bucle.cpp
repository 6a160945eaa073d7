/*
 * Runs the background loops against a bench where time moves only when a loop sleeps and each
 * operation writes a line to a journal. Banc supplies the environment and the operations, while
 * TestBucle opens a new business store for each test. Single passes are called directly; whole
 * loops run until the bench cancels them after a set number of sleeps. The bench's coroutines
 * never suspend, so the journal is compared right after the call. Two tests leave the bench and
 * check the real sleeps.
 */
#include "app/bucle.h"
#include "app/somntrezibil.h"
#include "mediudetest.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "platform/setari.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// A clock, a sleep that only moves the clock, and operations that write what they were given.
struct Banc
{
    QDateTime ceas = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    QList<qint64> somnuri; // seconds
    QStringList jurnal;
    // Counts sleeps, not passes: a loop that works before its first sleep makes as many passes as
    // sleeps, one that sleeps first makes one fewer.
    int treceriRamase = 1; // sleeps left before the loop is cancelled
    bool anulat = false;
    bool esecLaCitire = false;
    DepozitFirme *depozit = nullptr;
    bool demo = false;

    // The lambdas point back to this bench, so it must outlive whatever runs with the environment.
    // The clock, the failure flag, the store and the cancel flag are read at each call, but demo
    // is copied here and has to be set before.
    std::shared_ptr<Bucle::Mediu> mediu()
    {
        auto m = std::make_shared<Bucle::Mediu>();
        m->firme = [this] {
            if (esecLaCitire)
                throw std::runtime_error("store");
            return depozit ? depozit->firme(false) : QList<Firma *>{};
        };
        m->folderFirma = [](Firma *f) { return Bucle::folderFirmaImplicit(f); };
        m->acum = [this] { return ceas; };
        // Notes the length asked for and moves the clock by the same amount without waiting, so
        // half-hour sleeps cost no real time.
        m->dormi = [this](std::chrono::milliseconds d) -> QCoro::Task<> {
            somnuri << d.count() / 1000;
            ceas = ceas.addMSecs(d.count());
            // The flag rises inside the last allowed sleep: with 3, the loop records three sleeps
            // and finds itself cancelled after the third.
            if (--treceriRamase <= 0)
                anulat = true;
            co_return;
        };
        m->anulat = [this] { return anulat; };
        m->demo = demo;
        return m;
    }

    static QString text(const Bucle::ListaFirme &l)
    {
        QStringList nume;
        for (const auto &f : l)
            nume << f.nume;
        return nume.join(u',');
    }

    std::shared_ptr<Bucle::OperatiiFundal> operatii()
    {
        auto op = std::make_shared<Bucle::OperatiiFundal>();
        // Makes an operation that writes its name and the businesses it got, for example
        // "programari(Brutăria,Atelier)"; an empty list gives "programari()".
        auto cuLista = [this](const QString &nume) {
            return [this, nume](Bucle::ListaFirme l) -> QCoro::Task<> {
                jurnal << nume + u'(' + text(l) + u')';
                co_return;
            };
        };
        op->verificaProgramari = cuLista("programari");
        op->cereriProgramare = cuLista("programeaza");
        op->cereriPrevizualizare = cuLista("previzualizeaza");
        op->cereriRaspuns = cuLista("raspunde");
        op->rezumatDimineata = cuLista("rezumat");
        op->postariAmanate = [this]() -> QCoro::Task<> {
            jurnal << "amanate";
            co_return;
        };
        // Writes the names, which are the second half of each pair, and whether the check was
        // forced.
        op->stareConexiuni = [this](Bucle::ListaNume l, bool fortat) -> QCoro::Task<> {
            QStringList nume;
            for (const auto &p : l)
                nume << p.second;
            jurnal << QStringLiteral("conexiuni(%1,%2)").arg(nume.join(u','), fortat ? "fortat" : "nefortat");
            co_return;
        };
        op->potrivestePostari = [this](QUuid, QString nume, QString) -> QCoro::Task<> {
            jurnal << "potriveste(" + nume + ")";
            co_return;
        };
        // The daily operations write only how many businesses they got, for example
        // "statistici(3)".
        auto zilnic = [this](const QString &nume) {
            return [this, nume](Bucle::ListaZilnica l) -> QCoro::Task<> {
                jurnal << nume + QStringLiteral("(%1)").arg(l.size());
                co_return;
            };
        };
        op->statisticiZilnic = zilnic("statistici");
        op->cifreStory = zilnic("story");
        op->cifrePostari = zilnic("cifre");
        // Only the last part of the path is written, which keeps the random temporary directory
        // out of the expected text.
        op->comentarii = [this](QUuid, QString folder) -> QCoro::Task<> {
            jurnal << "comentarii(" + QFileInfo(folder).fileName() + ")";
            co_return;
        };
        op->mesaje = [this](QUuid, QString folder) -> QCoro::Task<> {
            jurnal << "mesaje(" + QFileInfo(folder).fileName() + ")";
            co_return;
        };
        return op;
    }
};

} // namespace

class TestBucle : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory that holds its file.
    std::unique_ptr<DepozitFirme> m_depozit;

    // Without a folder name the business has no folder, and the loops see nullopt for it.
    Firma *adauga(const QString &nume, const QString &folder = {})
    {
        auto *f = new Firma(nume, {});
        f->setNumeFolder(folder);
        m_depozit->insereaza(f);
        return f;
    }

private slots:
    // A new file name for each test keeps businesses from one test out of the next. The main
    // folder setting is what turns a folder name such as "cu-folder" into a full path under m_dir.
    void init()
    {
        m_depozit = std::make_unique<DepozitFirme>(m_dir.filePath(QUuid::createUuid().toString() + ".sqlite"));
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
    }

    void cleanup() { m_depozit.reset(); }

    void treceriPrincipaleFaraFirme()
    {
        // No businesses: the poll still runs with an empty list, the command files do not.
        Banc b;
        // A new state has no stamps yet, so both timed steps run on the first pass.
        Bucle::StareBuclaPrincipala stare;
        Bucle::trecerePrincipala(b.mediu(), b.operatii(), &stare);
        QCOMPARE(b.jurnal, QStringList({"programari()", "amanate", "rezumat()", "conexiuni(,nefortat)"}));
    }

    void trecerePrincipalaInOrdine()
    {
        adauga("Brutăria", "brutaria");
        // Atelier has no folder, yet the main pass hands it to the same steps as Brutăria.
        adauga("Atelier");
        Banc b;
        b.depozit = m_depozit.get();
        Bucle::StareBuclaPrincipala stare;
        Bucle::trecerePrincipala(b.mediu(), b.operatii(), &stare);
        const QString l = "Brutăria,Atelier"; // store order, not name order
        QCOMPARE(b.jurnal, QStringList({"programari(" + l + ")", "programeaza(" + l + ")", "previzualizeaza(" + l + ")",
                                        "raspunde(" + l + ")", "amanate", "rezumat(" + l + ")",
                                        "conexiuni(" + l + ",nefortat)"}));
    }

    void portileMasoaraCeasulDePerete_data()
    {
        // Each number is the age of the last run in milliseconds: 0 means it ran just now, and -1
        // leaves the stamp unset.
        QTest::addColumn<int>("msDeLaVerificare"); // -1: never
        QTest::addColumn<int>("msDeLaAmanate");
        QTest::addColumn<bool>("verifica");
        QTest::addColumn<bool>("amanate");
        QTest::newRow("prima trecere") << -1 << -1 << true << true;
        QTest::newRow("59.999 s") << 59'999 << 0 << false << false;
        // The two gates differ at their edge: the check opens at exactly 60 000 ms, while the
        // deferred posts need more than 600 000 ms.
        QTest::newRow("exact 60 s verifica") << 60'000 << 0 << true << false;
        QTest::newRow("exact 600 s nu ruleaza amanatele") << 0 << 600'000 << false << false;
        QTest::newRow("peste 600 s") << 0 << 600'001 << false << true;
        // Both stamps lie an hour ahead of the clock, so the elapsed time is negative and neither
        // gate opens.
        QTest::newRow("ceas dat inapoi") << -3'600'000 << -3'600'000 << false << false;
    }
    void portileMasoaraCeasulDePerete()
    {
        QFETCH(int, msDeLaVerificare);
        QFETCH(int, msDeLaAmanate);
        QFETCH(bool, verifica);
        QFETCH(bool, amanate);
        Banc b;
        Bucle::StareBuclaPrincipala stare;
        // Negative values other than -1 are real offsets: -3 600 000 gives a stamp of 13:00
        // against the bench's 12:00.
        if (msDeLaVerificare >= 0 || msDeLaVerificare < -1)
            stare.ultimaVerificare = b.ceas.addMSecs(-msDeLaVerificare);
        if (msDeLaAmanate >= 0 || msDeLaAmanate < -1)
            stare.ultimeleAmanate = b.ceas.addMSecs(-msDeLaAmanate);
        // Copied first, because the pass writes its new stamps into stare.
        const Bucle::StareBuclaPrincipala inainte = stare;
        Bucle::trecerePrincipala(b.mediu(), b.operatii(), &stare);
        QCOMPARE(b.jurnal.contains("programari()"), verifica);
        QCOMPARE(b.jurnal.contains("amanate"), amanate);
        // A stamp moves to the present only when its step ran. If a closed gate moved it too,
        // passes 10 s apart would keep restarting the wait and 60 s would never be reached.
        QCOMPARE(stare.ultimaVerificare, verifica ? b.ceas : inainte.ultimaVerificare);
        QCOMPARE(stare.ultimeleAmanate, amanate ? b.ceas : inainte.ultimeleAmanate);
    }

    void listaDaIdentificatoriSiFoldere()
    {
        Firma *fara = adauga("Fără folder");
        adauga("Cu folder", "cu-folder");
        Firma *propriu = adauga("Proprie");
        propriu->setCaleFolderPropriu("/altundeva/propriu");
        // The business starts without a saved vault identifier; building the list is what gives it
        // one, as the checks below show.
        QVERIFY(fara->idSeifSalvat().isNull());
        Banc b;
        b.depozit = m_depozit.get();
        const Bucle::ListaFirme prima = Bucle::listaFirme(*b.mediu());
        QCOMPARE(prima.size(), 3);
        QVERIFY(!fara->idSeifSalvat().isNull());
        QCOMPARE(prima.at(0).id, fara->idSeifSalvat());
        QCOMPARE(prima.at(0).folder, std::nullopt);
        QCOMPARE(prima.at(1).folder, std::optional(QDir(m_dir.path()).filePath("cu-folder")));
        // A folder of the business's own is used as written, not placed under the main folder.
        QCOMPARE(prima.at(2).folder, std::optional(QStringLiteral("/altundeva/propriu")));
        // A second call must give an equal list, which also shows that identifiers are created
        // once and then reused.
        QCOMPARE(Bucle::listaFirme(*b.mediu()), prima);
    }

    void esecLaCitireDaOTrecereGoala()
    {
        adauga("Brutăria", "brutaria");
        Banc b;
        b.depozit = m_depozit.get();
        // The store holds a business, but reading it throws. The pass must then look exactly like
        // one with no businesses instead of ending early.
        b.esecLaCitire = true;
        Bucle::StareBuclaPrincipala stare;
        Bucle::trecerePrincipala(b.mediu(), b.operatii(), &stare);
        QCOMPARE(b.jurnal, QStringList({"programari()", "amanate", "rezumat()", "conexiuni(,nefortat)"}));
    }

    void unPasCareEsueazaNuOpresteTrecerea()
    {
        Banc b;
        auto op = b.operatii();
        // The co_return after the throw is never reached, but it makes the lambda a coroutine, so
        // the error is carried by the task instead of leaving the call directly.
        op->verificaProgramari = [](Bucle::ListaFirme) -> QCoro::Task<> {
            throw std::runtime_error("server");
            co_return;
        };
        op->cereriProgramare = nullptr; // an area that has not landed yet is skipped
        adauga("Brutăria", "brutaria");
        b.depozit = m_depozit.get();
        Bucle::StareBuclaPrincipala stare;
        Bucle::trecerePrincipala(b.mediu(), op, &stare);
        // The check failed and the scheduling requests are null, so neither wrote a line and the
        // third step comes first. The connections line at the end shows that the pass went
        // through.
        QCOMPARE(b.jurnal.first(), QStringLiteral("previzualizeaza(Brutăria)"));
        QCOMPARE(b.jurnal.last(), QStringLiteral("conexiuni(Brutăria,nefortat)"));
    }

    void ritmulBuclelor_data()
    {
        QTest::addColumn<int>("bucla"); // 0 main, 1 daily, 2 reply-only
        QTest::addColumn<QList<qint64>>("somnuri");
        QTest::addColumn<QStringList>("jurnal");
        const QStringList principala = {"programari()", "amanate", "rezumat()", "conexiuni(,nefortat)"};
        // The passes fall at 12:00:00, 12:00:10 and 12:00:20. Only the first finds the gates open,
        // so the later two write just the summary and the connections.
        QTest::newRow("principala: imediat, apoi la 10 s; portile raman inchise")
            << 0 << QList<qint64>{10, 10, 10}
            << (principala + QStringList{"rezumat()", "conexiuni(,nefortat)", "rezumat()", "conexiuni(,nefortat)"});
        // This loop sleeps before its first pass, so three sleeps enclose two passes.
        QTest::newRow("zilnica: 20 s, apoi 1800 s") << 1 << QList<qint64>{20, 1800, 1800}
                                                    << QStringList{"statistici(0)", "story(0)", "cifre(0)",
                                                                   "statistici(0)", "story(0)", "cifre(0)"};
        QTest::newRow("doar raspunsuri: si fara firme, la 10 s")
            << 2 << QList<qint64>{10, 10} << QStringList{"raspunde()", "raspunde()"};
    }
    void ritmulBuclelor()
    {
        QFETCH(int, bucla);
        QFETCH(QList<qint64>, somnuri);
        QFETCH(QStringList, jurnal);
        Banc b;
        // The number of expected sleeps decides when the bench cancels, so a loop with the wrong
        // rhythm still ends and fails on the comparison.
        b.treceriRamase = int(somnuri.size());
        if (bucla == 0)
            Bucle::buclaPrincipala(b.mediu(), b.operatii());
        else if (bucla == 1)
            Bucle::buclaZilnica(b.mediu(), b.operatii());
        else
            Bucle::buclaRaspunsuri(b.mediu(), b.operatii());
        QCOMPARE(b.somnuri, somnuri);
        QCOMPARE(b.jurnal, jurnal);
    }

    void somnulAdevaratFolosesteCeasulMonoton()
    {
        QElapsedTimer t;
        t.start();
        bool gata = false;
        // Named: the captures live in the lambda object, which must outlast the suspended coroutine.
        auto doarme = [&]() -> QCoro::Task<> {
            co_await Bucle::Mediu::dormiMonoton(50ms);
            gata = true;
        };
        doarme();
        // The call returns at the first suspension and its task is dropped; the coroutine goes on
        // once QTRY_VERIFY runs the event loop.
        QVERIFY(!gata);
        QTRY_VERIFY(gata);
        // Only the lower bound is checked, since a busy machine may wake the coroutine later.
        QVERIFY(t.elapsed() >= 50);
    }

    void somnulTrezibilSeIncheieOdataCuProprietarul()
    {
        // A day's sleep whose owner ends: the coroutine finishes at once, inside the owner's end,
        // without the event loop, and leaves nothing waiting.
        auto *proprietar = new QObject;
        bool gata = false;
        auto doarme = [&]() -> QCoro::Task<> {
            SomnTrezibil somn(24h, proprietar, &QObject::destroyed);
            co_await somn.asteapta();
            gata = true;
        };
        doarme();
        QVERIFY(!gata);
        // The destroyed signal is emitted inside delete, so the flag must already be set on the
        // next line, with no event loop in between.
        delete proprietar;
        QVERIFY(gata);
    }

    void potrivireaOdataPeZiUtc()
    {
        // Only brutaria exists on disk; nu-exista is a folder name with no directory behind it.
        QDir(m_dir.path()).mkpath("brutaria");
        Firma *cuFolder = adauga("Brutăria", "brutaria");
        Firma *faraFolder = adauga("Atelier");
        Firma *disparut = adauga("Dispărut", "nu-exista");
        Banc b;
        b.depozit = m_depozit.get();
        // 21:30 UTC is already 00:30 on 2 June in Bucharest, so the stored date 2026-06-01 shows
        // that days are counted in UTC.
        b.ceas = QDateTime(QDate(2026, 6, 1), QTime(21, 30), Qt::UTC);
        Bucle::trecereZilnica(b.mediu(), b.operatii());
        // The steps ask for different things: matching needs a folder name, even if the directory
        // is missing; comments and messages need the directory itself; the statistics take all
        // three businesses.
        QCOMPARE(b.jurnal, QStringList({"potriveste(Brutăria)", "potriveste(Dispărut)", "statistici(3)", "story(3)",
                                        "cifre(3)", "comentarii(brutaria)", "mesaje(brutaria)"}));
        // The day is stored for Atelier too, although it has no folder and was not matched.
        for (Firma *f : {cuFolder, faraFolder, disparut})
            QCOMPARE(Setari::instanta().text(Bucle::cheiePotrivire(f->idSeif())), QStringLiteral("2026-06-01"));
        // The key ends in the vault identifier in upper case and without braces, so each business
        // keeps its own day.
        QVERIFY(QRegularExpression("^potrivire-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                    .match(Bucle::cheiePotrivire(cuFolder->idSeif()))
                    .hasMatch());

        // Later the same UTC day: no matching. Past midnight UTC, while it is still the same
        // evening in Bucharest: matching again.
        b.jurnal.clear();
        b.ceas = QDateTime(QDate(2026, 6, 1), QTime(23, 59), Qt::UTC);
        Bucle::trecereZilnica(b.mediu(), b.operatii());
        QVERIFY(!b.jurnal.join(' ').contains("potriveste"));
        b.jurnal.clear();
        b.ceas = QDateTime(QDate(2026, 6, 2), QTime(0, 1), Qt::UTC);
        Bucle::trecereZilnica(b.mediu(), b.operatii());
        // The same two businesses as in the first pass, Brutăria and Dispărut.
        QCOMPARE(b.jurnal.filter("potriveste").size(), 2);
    }

    void inDemoNuSePotrivesteSiNuSeCitescComentarii()
    {
        QDir(m_dir.path()).mkpath("brutaria");
        Firma *f = adauga("Brutăria", "brutaria");
        Banc b;
        b.depozit = m_depozit.get();
        // Set before mediu() is called, which copies the flag.
        b.demo = true;
        Bucle::trecereZilnica(b.mediu(), b.operatii());
        QCOMPARE(b.jurnal, QStringList({"statistici(1)", "story(1)", "cifre(1)"}));
        // No day is stored in demo mode, yet the business still gets its vault identifier, because
        // the list is built as usual.
        QVERIFY(!Setari::instanta().contine(Bucle::cheiePotrivire(f->idSeif())));
        QVERIFY(!f->idSeifSalvat().isNull());
    }
};

CORVALINA_TEST_MAIN(TestBucle)
#include "tst_bucle.moc"
