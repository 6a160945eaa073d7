#include "campaniedetest.h"
#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/urmaprogramarii.h"
#include "fondocupatdetest.h"
#include "imaginidetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "serverdetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

const QString textInitialFluxuriEditor = QStringLiteral("Ceai de tei cu miere 🍯");

} // namespace

// The editor's flows with no screen over them: the questions the save button raises, the
// scheduling refusals, and what an answer that comes back after the editor closed still does.
class TestFluxuriEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_radacina;
    ServerDeTest *m_server = nullptr;
    Firma *m_firma = nullptr;
    QString m_folder;
    QDateTime m_acum;

    QString cale(const QString &nume) const { return m_folder + QLatin1Char('/') + nume; }

    // A photo post "p1" with a story film that goes to Facebook, and an empty day after it.
    void scrieCampaniaCuStory()
    {
        if (!ImaginiDeTest::gradient(400, 500).save(cale(QStringLiteral("tei 🍵.jpg")), "JPEG", 95))
            qFatal("nu pot scrie fotografia");
        QFile story(cale(QStringLiteral("story 🎬.mp4")));
        if (!story.open(QIODevice::WriteOnly))
            qFatal("nu pot scrie filmul");
        story.close();
        const QJsonObject cuStory{{"text", textInitialFluxuriEditor},
                                  {"fotografii", QJsonArray{"tei 🍵.jpg"}},
                                  {"story", "story 🎬.mp4"},
                                  {"film", QJsonArray{"facebook"}}};
        scrieCampanieDeTest(m_folder, m_firma->nume(), QStringLiteral("Ianuarie cu ceai"),
                            {postareCampanieDeTest("p1", "2027-01-12", cuStory), postareCampanieDeTest("p2", "2027-01-14")});
    }

    void deschide(SchitaPostare &s, const QString &id)
    {
        const Campanie c = Campanii::citeste(m_folder);
        for (const PostareCampanie &p : c.postari) {
            if (p.id == id)
                s.incarcaDinCampanie(p, c, m_firma->idSeif());
        }
    }

    // A ready photo of a post about to be scheduled.
    FotoSchita fotoTei() const
    {
        FotoSchita foto;
        foto.id = QUuid::createUuid();
        foto.sursa = cale(QStringLiteral("tei 🍵.jpg"));
        foto.imagine = ImaginiDeTest::gradient(40, 50);
        return foto;
    }

    PostareCampanie postareDinFisier(const QString &id) const
    {
        for (const PostareCampanie &p : Campanii::citeste(m_folder).postari) {
            if (p.id == id)
                return p;
        }
        return {};
    }

    // The answers of the background reads come back once the pool is done and the loop has run.
    static void lasaRaspunsurileSaVina()
    {
        asteaptaFondurileDeTest();
        QTest::qWait(50);
    }

public:
    TestFluxuriEditor() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.fluxurieditor"); }

private slots:
    void initTestCase()
    {
        Setari::instanta().reincarca();
        const QString principal = m_radacina.filePath(QStringLiteral("Principal"));
        QVERIFY(QDir().mkpath(principal));
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        m_firma = new Firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid(), this);
        Foldere::pregatesteFolderFirma(*m_firma);
        m_folder = Foldere::folderFirma(*m_firma).value() + QStringLiteral("/Campanii/2027-01 Ianuarie cu ceai");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        scrieCampaniaCuStory();
        m_acum = QDateTime(QDate(2027, 1, 10), QTime(9, 0));
        Programare::seteazaCeas([this] { return m_acum; });
    }

    void cleanup()
    {
        Programare::seteazaCeas({});
        delete m_server;
        m_server = nullptr;
    }

    // The film moved to other scheduled posts is told with the count, one post in the singular.
    void frazaFilmuluiMutat_data()
    {
        QTest::addColumn<int>("mutate");
        QTest::addColumn<QString>("fraza");
        QTest::newRow("niciuna") << 0 << QString();
        QTest::newRow("una") << 1 << " Filmul s-a mutat pe rețelele noi și la încă o postare programată.";
        QTest::newRow("trei") << 3 << " Filmul s-a mutat pe rețelele noi și la alte 3 postări programate.";
    }
    void frazaFilmuluiMutat()
    {
        QFETCH(int, mutate);
        QFETCH(QString, fraza);
        QCOMPARE(FluxuriEditor::frazaFilmMutat(mutate), fraza);
    }

    // Saving asks first about a campaign file written elsewhere since the post was read, then
    // about a story film sent to other networks; only with nothing to ask does the save start.
    void intrebarileSalvarii_data()
    {
        QTest::addColumn<QString>("situatie");
        QTest::addColumn<QString>("intrebare"); // "campanie", "film" or none
        QTest::addColumn<bool>("salvata");
        QTest::newRow("fișierul s-a schimbat între timp") << "fisier" << "campanie" << false;
        QTest::newRow("fișierul schimbat întrebat înaintea filmului") << "fisier+film" << "campanie" << false;
        QTest::newRow("filmul pleacă pe alte rețele") << "film" << "film" << false;
        QTest::newRow("nimic de întrebat") << "text" << QString() << true;
        QTest::newRow("postare din afara campaniilor") << "fara" << QString() << false;
    }

    void intrebarileSalvarii()
    {
        QFETCH(QString, situatie);
        QFETCH(QString, intrebare);
        QFETCH(bool, salvata);
        SchitaPostare s(m_acum);
        FluxuriEditor f(*m_firma, s);
        QStringList salvari;
        f.inlocuiesteFluxurile(
            [&salvari](const QString &folder, const QString &id, bool laToate) {
                salvari << folder + QLatin1Char('|') + id + (laToate ? QStringLiteral("|la toate") : QString());
            },
            {});
        QSignalSpy despreCampanie(&f, &FluxuriEditor::intrebareCampanieSchimbataCeruta);
        QSignalSpy despreFilm(&f, &FluxuriEditor::intrebareFilmCeruta);
        f.setSalvare(QStringLiteral("Salvat în campanie."));

        if (situatie != QLatin1String("fara"))
            deschide(s, QStringLiteral("p1"));
        QVERIFY(s.areStory() || situatie == QLatin1String("fara"));
        s.schimbaText(QStringLiteral("Ceai de tei, fără zahăr 🇷🇴"));
        if (situatie.contains(QLatin1String("film")))
            s.setFilmPe({Retea::facebook, Retea::instagram});
        if (situatie.contains(QLatin1String("fisier"))) {
            QFile fisier(cale(QStringLiteral("campanie.json")));
            QVERIFY(fisier.open(QIODevice::ReadWrite));
            QVERIFY(fisier.setFileTime(s.campanieCitita().value().addSecs(3600), QFileDevice::FileModificationTime));
        }

        f.apasaSalveaza();
        QCOMPARE(despreCampanie.size(), intrebare == QLatin1String("campanie") ? 1 : 0);
        QCOMPARE(despreFilm.size(), intrebare == QLatin1String("film") ? 1 : 0);
        QCOMPARE(f.seSalveaza(), salvata);
        QCOMPARE(f.salvare().has_value(), !salvata);
        QCOMPARE(salvari, salvata ? QStringList{m_folder + QStringLiteral("|p1")} : QStringList());
    }

    // A refused schedule ends at once in the draft's outcome line, drawn as a failure: nothing is
    // written and nothing asked of the server.
    void programareaRefuzata_data()
    {
        QTest::addColumn<bool>("cuFolder");
        QTest::addColumn<qint64>("secunde");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("firma fără folder de lucru") << false << qint64(86400) << "Firma nu are folder de lucru.";
        QTest::newRow("ora e peste un minut") << true << qint64(60) << "Alege o oră de peste cel puțin două minute.";
    }

    void programareaRefuzata()
    {
        QFETCH(bool, cuFolder);
        QFETCH(qint64, secunde);
        QFETCH(QString, mesaj);
        std::unique_ptr<Firma> faraFolder;
        if (!cuFolder) {
            // The main folder has no folder for this business.
            Setari::instanta().sterge(QStringLiteral("folderPrincipal"));
            faraFolder = std::make_unique<Firma>(QStringLiteral("Cofetăria Ana 👩‍👩‍👧"), QSet<Retea>{}, QUuid::createUuid());
        }
        SchitaPostare s(m_acum);
        FluxuriEditor f(cuFolder ? *m_firma : *faraFolder, s);
        s.setFotografii({fotoTei()});
        s.setAlese({Retea::facebook});
        s.setTitlu(QStringLiteral("Cafeaua de duminică ☕"));
        s.setMod(ModPublicare::programat);
        s.setCand(m_acum.addSecs(secunde));
        QSignalSpy mesaje(&f, &FluxuriEditor::mesajProgramareChanged);

        f.programeaza();
        if (!cuFolder)
            Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_radacina.filePath(QStringLiteral("Principal")));
        QTRY_VERIFY_WITH_TIMEOUT(!f.seProgrameaza(), 30000);
        QCOMPARE(f.mesajProgramare(), std::optional<QString>(mesaj));
        QVERIFY(f.mesajProgramareEsec());
        QVERIFY(!mesaje.isEmpty());
        QCOMPARE(s.titlu(), QStringLiteral("Cafeaua de duminică ☕"));
        QVERIFY(!UrmaProgramarii::a(s).pastrata());
        for (const Campanie &c : Campanii::citesteToate().first)
            QVERIFY2(!QFileInfo(c.folder).fileName().startsWith(QLatin1String("Postari directe")), qPrintable(c.folder));
        QVERIFY(m_server->cereri().isEmpty());
    }

    // An editor closed while a read of its was still running is not reached by the answer: what
    // waited on the read does not run, the draft keeps what the user made of it, and a put that
    // waited for the campaigns ends with the editor without writing anything.
    void raspunsulTarziuDupaInchidere_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::newRow("citirea campaniilor") << "citire";
        QTest::newRow("redeschiderea din campanie") << "redeschidere";
        QTest::newRow("verificarea fișierului") << "verificare";
        QTest::newRow("punerea care aștepta campaniile") << "punere";
    }

    void raspunsulTarziuDupaInchidere()
    {
        QFETCH(QString, actiune);
        SchitaPostare s(m_acum);
        auto f = std::make_unique<FluxuriEditor>(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        bool dupaCitire = false;
        FondOcupatDeTest fond;
        if (actiune == QLatin1String("citire")) {
            f->citesteCampaniile([&dupaCitire] { dupaCitire = true; });
        } else if (actiune == QLatin1String("redeschidere")) {
            s.schimbaText(QStringLiteral("Ceai de soc 🌸"));
            f->redeschideDinCampanie();
        } else if (actiune == QLatin1String("verificare")) {
            QFile fisier(cale(QStringLiteral("campanie.json")));
            QVERIFY(fisier.open(QIODevice::ReadWrite));
            QVERIFY(fisier.setFileTime(s.campanieCitita().value().addSecs(3600), QFileDevice::FileModificationTime));
            fisier.close();
            f->verificaCampania();
        } else {
            s.setMod(ModPublicare::campanie);
            s.setCampanieAleasa(m_folder);
            f->citesteCampaniile();
            f->puneInCampanie();
            QVERIFY(f->seProgrameaza());
        }
        const std::optional<QDateTime> cititaInainte = s.campanieCitita();
        const QString textInainte = s.text();
        f.reset();
        QVERIFY(!UrmaProgramarii::a(s).seProgrameaza());
        fond.elibereaza();
        lasaRaspunsurileSaVina();

        QVERIFY(!dupaCitire);
        QCOMPARE(s.text(), textInainte);
        QCOMPARE(s.campanieCitita(), cititaInainte);
        QVERIFY(!UrmaProgramarii::a(s).mesaj());
        QCOMPARE(Campanii::citeste(m_folder).postari.size(), 2);
        QVERIFY(postareDinFisier(QStringLiteral("p2")).eGoala());
    }

    // The save goes on with the campaign file and the draft once the editor is gone: the user
    // finds the post saved when the editor comes back.
    void salvareaContinuaDupaInchidere()
    {
        m_server->raspunde(QStringLiteral("/programari"), 200, R"({"programari":[]})");
        SchitaPostare s(m_acum);
        auto f = std::make_unique<FluxuriEditor>(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        s.schimbaText(QStringLiteral("Ceai de tei cu lămâie 🍋"));
        f->salveazaInCampanie(false);
        QVERIFY(f->seSalveaza());
        f.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!s.areModificariNesalvate(), 30000);
        QCOMPARE(postareDinFisier(QStringLiteral("p1")).text, QStringLiteral("Ceai de tei cu lămâie 🍋"));
        QCOMPARE(s.campanieCitita(), dataModificareCampanie(m_folder));
    }

    // An outcome speaks of the draft it came from: the first change the user makes to the draft
    // after it takes it away, a failure and a success alike; showing the editor again does not.
    void urmaPleacaCuSchimbareaSchitei_data()
    {
        QTest::addColumn<bool>("esec");
        QTest::addColumn<std::function<void(SchitaPostare &)>>("schimbare");
        QTest::addColumn<bool>("ramane");
        using S = std::function<void(SchitaPostare &)>;
        QTest::newRow("eșec, alt mod") << true << S([](SchitaPostare &s) { s.setMod(ModPublicare::acum); }) << false;
        QTest::newRow("eșec, fără fotografii") << true << S([](SchitaPostare &s) { s.stergeMaterialul(); }) << false;
        QTest::newRow("eșec, altă oră") << true << S([](SchitaPostare &s) { s.setCand(s.cand().addSecs(3600)); }) << false;
        QTest::newRow("eșec, altă rețea") << true << S([](SchitaPostare &s) { s.setAlese({Retea::instagram}); }) << false;
        QTest::newRow("reușită, postarea următoare") << false
                                                     << S([](SchitaPostare &s) { s.schimbaTitlu(QStringLiteral("Plăcintă 🥧")); })
                                                     << false;
        QTest::newRow("nimic schimbat") << true << S([](SchitaPostare &s) { s.setMod(s.mod()); }) << true;
        QTest::newRow("doar orientarea") << false
                                         << S([](SchitaPostare &s) { s.setOrientare(OrientareVideo::orizontal); }) << true;
    }
    void urmaPleacaCuSchimbareaSchitei()
    {
        QFETCH(bool, esec);
        QFETCH(std::function<void(SchitaPostare &)>, schimbare);
        QFETCH(bool, ramane);
        SchitaPostare s(m_acum);
        s.setFotografii({fotoTei()});
        s.setAlese({Retea::facebook});
        s.setMod(ModPublicare::programat);
        FluxuriEditor f(*m_firma, s);
        const QString text = esec ? QStringLiteral("Alege o oră de peste cel puțin două minute.")
                                  : QStringLiteral("Programată mâine. O vezi în Calendar. 👍🏽");
        f.setMesajProgramare(text, esec);
        schimbare(s);
        QCOMPARE(f.mesajProgramare(), ramane ? std::optional<QString>(text) : std::nullopt);
        QCOMPARE(f.mesajProgramareEsec(), ramane && esec);
    }
};

CORVALINA_TEST_MAIN(TestFluxuriEditor)
#include "tst_fluxurieditor.moc"
