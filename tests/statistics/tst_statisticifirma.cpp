#include "capturi.h"
#include "engagement/views/implicare.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "scheduling/starecampanii.h"
#include "statistics/graficestatistici.h"
#include "statistics/views/casetacont.h"
#include "statistics/views/graficezile.h"
#include "statistics/views/statisticicampanii.h"
#include "statistics/views/statisticifirma.h"
#include "style/baraalegere.h"
#include "style/tema.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <qcoro/qcorosignal.h>

namespace {

class PoartaVedere : public QObject
{
    Q_OBJECT
signals:
    void deschisa();
};

StatisticiCont contPlinStatisticiFirma()
{
    StatisticiCont c;
    c.id = QStringLiteral("instagram/17841");
    c.retea = QStringLiteral("instagram");
    c.cont = QStringLiteral("@boabebune ☕🇷🇴");
    c.urmaritori = 12345;
    c.etichetaUrmaritori = QStringLiteral("urmăritori");
    c.cifre = {{QStringLiteral("Vizualizări"), 61200}, {QStringLiteral("Interacțiuni"), 3410}};
    QList<ValoareZi> serie;
    for (int zi = 1; zi <= 30; ++zi) {
        if (zi == 12 || zi == 13)
            continue;
        serie.append({QStringLiteral("2026-12-%1").arg(zi, 2, 10, QLatin1Char('0')), 400 + (zi * 37) % 300});
    }
    c.serie = serie;
    c.etichetaSerie = QStringLiteral("Oameni ajunși pe zi");
    return c;
}

StatisticiCont contCuEroare()
{
    StatisticiCont c;
    c.id = QStringLiteral("threads");
    c.retea = QStringLiteral("threads");
    c.cont = QStringLiteral("@ana.nutritie 👩‍👩‍👧");
    c.eroare = QStringLiteral("Threads a refuzat citirea: lipsește dreptul <b>threads_manage_insights</b>.");
    c.nota = QStringLiteral("Conectează din nou Threads din Setări, ca aplicația să primească dreptul la statistici.");
    c.reconectare = true;
    return c;
}

QColor culoareText(QLabel *eticheta)
{
    return eticheta->palette().color(QPalette::WindowText);
}

// The labels of a card from top to bottom.
QStringList texteInOrdine(QWidget *caseta)
{
    QList<QLabel *> etichete = caseta->findChildren<QLabel *>();
    std::stable_sort(etichete.begin(), etichete.end(), [caseta](QLabel *a, QLabel *b) {
        return a->mapTo(caseta, QPoint()).y() < b->mapTo(caseta, QPoint()).y();
    });
    QStringList texte;
    for (QLabel *e : etichete) {
        if (e->isVisibleTo(caseta) && !e->text().isEmpty())
            texte << e->text();
    }
    return texte;
}

struct FalsVedere
{
    bool tine = false;
    QList<StatisticiCont> conturi;
    std::vector<std::unique_ptr<PoartaVedere>> porti;

    static QCoro::Task<QList<StatisticiCont>> citeste(FalsVedere *f)
    {
        if (f->tine) {
            f->porti.push_back(std::make_unique<PoartaVedere>());
            PoartaVedere *p = f->porti.back().get();
            co_await qCoro(p, &PoartaVedere::deschisa);
        }
        // A copy: the task would move a member it is handed by name.
        QList<StatisticiCont> conturi = f->conturi;
        co_return conturi;
    }

    StareStatisticiFirma::Servicii servicii()
    {
        StareStatisticiFirma::Servicii s;
        s.potriveste = [](QUuid, QString, QString) -> QCoro::Task<int> { co_return 0; };
        s.citesteConturile = [this](QUuid, qint64, bool, std::optional<QString>) { return citeste(this); };
        s.citesteCifrePostari = [](QList<PostarePublicata>, QUuid, bool) -> QCoro::Task<QList<CifrePostare>> {
            co_return QList<CifrePostare>{};
        };
        s.actualizeazaCifre = [](QList<CifrePostare>, QString) -> QCoro::Task<> { co_return; };
        s.salveazaInstantaneu = [](const InstantaneuStatistici &, const QString &) {};
        s.acum = [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 5)); };
        return s;
    }
};

// The campaigns' section scans the folders from its first showing: a test that ends while that scan
// runs leaves work behind it, so each one waits for the scan before the page goes.
void asteaptaCampaniile(QWidget &pagina)
{
    for (StatisticiCampanii *campanii : pagina.findChildren<StatisticiCampanii *>())
        QTRY_VERIFY(!campanii->stare()->scaneaza());
}

} // namespace

class TestStatisticiFirma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(Tema::paletaIntunecata(QApplication::palette())); }
    void init() { Setari::instanta().sterge(QString::fromLatin1(StareStatisticiFirma::cheiePerioada)); }

    void blocuriCaseta_data();
    void blocuriCaseta();
    void noteSiErori_data();
    void noteSiErori();
    void retelaNecunoscuta();
    void crestereaUrmaritorilor_data();
    void crestereaUrmaritorilor();
    void capturiCasete();
    void paginaGoalaSiCitirea();
    void perioadaDinBara();
};

void TestStatisticiFirma::blocuriCaseta_data()
{
    QTest::addColumn<StatisticiCont>("cont");
    QTest::addColumn<qint64>("zile");
    QTest::addColumn<int>("istoric");
    QTest::addColumn<QString>("urmaritori"); // empty: none shown
    QTest::addColumn<bool>("graficUrmaritori");
    QTest::addColumn<QString>("graficZile"); // its title; empty: none
    QTest::addColumn<QString>("perioada");   // empty: no figures

    QTest::newRow("plin") << contPlinStatisticiFirma() << qint64(30) << 2 << "12.345" << true << "OAMENI AJUNȘI PE ZI"
                          << "ÎN ULTIMELE 30 DE ZILE";
    StatisticiCont zero = contPlinStatisticiFirma();
    zero.urmaritori = 0;
    zero.etichetaSerie.reset();
    QTest::newRow("zero urmăritori, fără nume de serie") << zero << qint64(7) << 1 << "0" << false << "PE ZI"
                                                          << "ÎN ULTIMELE 7 ZILE";
    StatisticiCont zerouri = contPlinStatisticiFirma();
    for (ValoareZi &v : *zerouri.serie)
        v.valoare = 0;
    zerouri.cifre.clear();
    QTest::newRow("serie de zerouri, fără cifre") << zerouri << qint64(90) << 0 << "12.345" << false << "" << "";
    StatisticiCont oZi = contPlinStatisticiFirma();
    oZi.serie = QList<ValoareZi>{{"2026-12-03", 40}};
    QTest::newRow("o singură zi") << oZi << qint64(90) << 0 << "12.345" << false << "" << "ÎN ULTIMELE 90 DE ZILE";
    StatisticiCont faraUrmaritori = contPlinStatisticiFirma();
    faraUrmaritori.urmaritori.reset();
    faraUrmaritori.serie.reset();
    QTest::newRow("fără urmăritori și fără serie") << faraUrmaritori << qint64(30) << 3 << "" << true << ""
                                                    << "ÎN ULTIMELE 30 DE ZILE";
}

void TestStatisticiFirma::blocuriCaseta()
{
    QFETCH(StatisticiCont, cont);
    QFETCH(qint64, zile);
    QFETCH(int, istoric);
    QFETCH(QString, urmaritori);
    QFETCH(bool, graficUrmaritori);
    QFETCH(QString, graficZile);
    QFETCH(QString, perioada);

    QList<ValoareZi> urm;
    for (int i = 0; i < istoric; ++i)
        urm.append({QStringLiteral("2026-12-%1").arg(3 + i, 2, 10, QLatin1Char('0')), 4800 + 6 * i});
    CasetaCont caseta(cont, zile, urm);
    QCOMPARE(caseta.numarUrmaritori() ? caseta.numarUrmaritori()->text() : QString(), urmaritori);
    QCOMPARE(caseta.graficUrmaritori() != nullptr, graficUrmaritori);
    QCOMPARE(caseta.graficZile() ? caseta.graficZile()->titlu()->text() : QString(), graficZile);
    QCOMPARE(caseta.perioada() ? caseta.perioada()->text() : QString(), perioada);
    QVERIFY(caseta.pictograma());
    QCOMPARE(caseta.retea()->text(), QStringLiteral("INSTAGRAM"));
}

void TestStatisticiFirma::noteSiErori_data()
{
    QTest::addColumn<StatisticiCont>("cont");
    QTest::addColumn<QStringList>("texte");
    QTest::addColumn<bool>("portocaliu");

    StatisticiCont doarNota;
    doarNota.id = doarNota.retea = QStringLiteral("tiktok");
    doarNota.cont = QStringLiteral("@boabebune");
    doarNota.nota = QStringLiteral("TikTok nu dă încă cifre.");
    QTest::newRow("doar notă") << doarNota << QStringList{"TIKTOK", "@boabebune", "TikTok nu dă încă cifre."} << false;
    StatisticiCont faraNota = doarNota;
    faraNota.nota.reset();
    faraNota.reconectare = true;
    QTest::newRow("reconectare fără notă") << faraNota << QStringList{"TIKTOK", "@boabebune"} << false;
    // Texts from the networks are shown as they are: markup stays visible text.
    const StatisticiCont eroare = contCuEroare();
    QTest::newRow("eroare, apoi nota") << eroare
                                       << QStringList{"THREADS", eroare.cont, *eroare.eroare, *eroare.nota}
                                       << true;
}

void TestStatisticiFirma::noteSiErori()
{
    QFETCH(StatisticiCont, cont);
    QFETCH(QStringList, texte);
    QFETCH(bool, portocaliu);
    CasetaCont caseta(cont, 30, {});
    caseta.resize(360, caseta.sizeHint().height());
    caseta.show();
    QVERIFY(QTest::qWaitForWindowExposed(&caseta));
    QCOMPARE(texteInOrdine(&caseta), texte);
    if (caseta.eroare())
        QCOMPARE(caseta.eroare()->textFormat(), Qt::PlainText);
    if (caseta.nota()) {
        const QColor asteptata = portocaliu ? culoareStatistici() : Tema::textSecundar().rezolva(caseta.palette());
        QCOMPARE(culoareText(caseta.nota()), asteptata);
    }
}

void TestStatisticiFirma::retelaNecunoscuta()
{
    StatisticiCont c;
    c.id = c.retea = QStringLiteral("myspace");
    c.cont = QStringLiteral("Boabe Bune");
    CasetaCont caseta(c, 30, {});
    QCOMPARE(caseta.retea()->text(), QStringLiteral("MYSPACE"));
    QVERIFY(!caseta.pictograma());
}

void TestStatisticiFirma::crestereaUrmaritorilor_data()
{
    QTest::addColumn<QList<ValoareZi>>("istoric");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("portocaliu");
    QTest::newRow("creștere") << QList<ValoareZi>{{"2026-12-03", 4800}, {"2026-12-20", 4812}} << "+12 din 3 dec." << true;
    QTest::newRow("nimic") << QList<ValoareZi>{{"2026-12-03", 4800}, {"2026-12-20", 4800}} << "+0 din 3 dec." << false;
    QTest::newRow("scădere") << QList<ValoareZi>{{"2026-12-03", 4800}, {"2026-12-09", 4790}, {"2026-12-20", 4797}}
                             << "-3 din 3 dec." << false;
    // Counts from a file other tools write: the difference saturates instead of wrapping round.
    QTest::newRow("la margine") << QList<ValoareZi>{{"2026-12-03", std::numeric_limits<qint64>::min()},
                                                    {"2026-12-20", std::numeric_limits<qint64>::max()}}
                                << "+9223372036854775807 din 3 dec." << true;
}

void TestStatisticiFirma::crestereaUrmaritorilor()
{
    QFETCH(QList<ValoareZi>, istoric);
    QFETCH(QString, text);
    QFETCH(bool, portocaliu);
    CasetaCont caseta(contPlinStatisticiFirma(), 30, istoric);
    QVERIFY(caseta.graficUrmaritori());
    QLabel *crestere = caseta.graficUrmaritori()->crestere();
    QCOMPARE(crestere->text(), text);
    QCOMPARE(culoareText(crestere),
             portocaliu ? culoareStatistici() : Tema::textSecundar().rezolva(caseta.palette()));
}

void TestStatisticiFirma::capturiCasete()
{
    const QList<ValoareZi> istoric{{"2026-12-03", 12280}, {"2026-12-07", 12301}, {"2026-12-10", 12298},
                                   {"2026-12-14", 12330}, {"2026-12-20", 12345}};
    CasetaCont plina(contPlinStatisticiFirma(), 30, istoric);
    plina.seteazaLatime(380);
    const QImage imagine = Capturi::fa(&plina, "caseta-plina");
    QVERIFY(!imagine.isNull());
    // The bars are drawn in the accent colour somewhere in the card.
    bool portocaliu = false;
    for (int y = 0; y < imagine.height() && !portocaliu; ++y) {
        for (int x = 0; x < imagine.width() && !portocaliu; ++x) {
            const QColor c = imagine.pixelColor(x, y);
            portocaliu = qAbs(c.red() - 243) < 30 && qAbs(c.green() - 161) < 40 && c.blue() < 120;
        }
    }
    QVERIFY(portocaliu);

    CasetaCont eroare(contCuEroare(), 30, {});
    eroare.seteazaLatime(300);
    QVERIFY(!Capturi::fa(&eroare, "caseta-eroare").isNull());
}

void TestStatisticiFirma::paginaGoalaSiCitirea()
{
    Firma firma(QStringLiteral("Cafeneaua Boabe Bune"), {Retea::instagram});
    FalsVedere fals;
    fals.tine = true;
    StatisticiFirma pagina(firma, [] { return std::nullopt; }, fals.servicii());
    pagina.resize(800, 700);
    pagina.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pagina));

    // The first reading runs: the column stands with the progress, and the button stays usable.
    QTRY_COMPARE(fals.porti.size(), size_t(1));
    QVERIFY(pagina.cadru()->derulare()->isVisible());
    QVERIFY(!pagina.gol()->isVisible());
    QCOMPARE(pagina.cadru()->textStare()->text(), StatisticiFirma::textSeAduc);
    QVERIFY(pagina.cadru()->butonActualizeaza()->isEnabled());

    // It brings no account: the sentence takes the place of the column.
    emit fals.porti.at(0)->deschisa();
    QTRY_VERIFY(pagina.gol()->isVisible());
    QVERIFY(!pagina.cadru()->derulare()->isVisible());
    QCOMPARE(pagina.gol()->text(), StatisticiFirma::textGol);
    QCOMPARE(pagina.cadru()->textStare()->text(), QStringLiteral("Actualizat azi la 09:05"));
    Capturi::fa(&pagina, "pagina-goala");

    // "Actualizează" brings two accounts: two cards.
    fals.conturi = {contPlinStatisticiFirma(), contCuEroare()};
    QTest::mouseClick(pagina.cadru()->butonActualizeaza(), Qt::LeftButton);
    QTRY_COMPARE(fals.porti.size(), size_t(2));
    emit fals.porti.at(1)->deschisa();
    QTRY_COMPARE(pagina.casete().size(), 2);
    QVERIFY(pagina.cadru()->derulare()->isVisible());
    // One account read well: the page was updated.
    QCOMPARE(pagina.cadru()->textStare()->text(), QStringLiteral("Actualizat azi la 09:05"));
    CasetaCont *eroare = pagina.casete().at(1);
    QCOMPARE(eroare->objectName(), QStringLiteral("caseta-threads"));
    Capturi::fa(&pagina, "pagina-casete");
    // At the narrowest column the long error wraps and is shown whole, not cut by the card.
    QTRY_VERIFY(eroare->width() >= 300 && eroare->width() <= 420);
    QVERIFY(eroare->eroare()->height() >= eroare->eroare()->heightForWidth(eroare->eroare()->width()));
    QVERIFY(eroare->nota()->geometry().bottom() < eroare->height() - 22 + 1);

    // A reading in which every network failed is not shown as an update.
    StatisticiCont faraRaspuns = contPlinStatisticiFirma();
    faraRaspuns.cifre.clear();
    faraRaspuns.eroare = QStringLiteral("Rețeaua nu a răspuns.");
    fals.conturi = {faraRaspuns, contCuEroare()};
    QTest::mouseClick(pagina.cadru()->butonActualizeaza(), Qt::LeftButton);
    QTRY_COMPARE(fals.porti.size(), size_t(3));
    emit fals.porti.at(2)->deschisa();
    QTRY_COMPARE(pagina.cadru()->textStare()->text(), QStringLiteral("Citire eșuată azi la 09:05"));
    asteaptaCampaniile(pagina);
}

void TestStatisticiFirma::perioadaDinBara()
{
    Firma firma(QStringLiteral("Atelier Lemn Viu"), {Retea::facebook});
    FalsVedere fals;
    fals.conturi = {contPlinStatisticiFirma()};
    StatisticiFirma pagina(firma, [] { return std::nullopt; }, fals.servicii());
    pagina.resize(1000, 700);
    pagina.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pagina));
    QTRY_COMPARE(pagina.casete().size(), 1);
    QCOMPARE(pagina.casete().at(0)->perioada()->text(), QStringLiteral("ÎN ULTIMELE 30 DE ZILE"));

    // From the keyboard: the bar takes focus, End moves to "90 de zile" and Space picks it.
    pagina.bara()->setFocus();
    QTest::keyClick(pagina.bara(), Qt::Key_End);
    QTest::keyClick(pagina.bara(), Qt::Key_Space);
    QTRY_COMPARE(pagina.stare()->zile(), qint64(90));
    QCOMPARE(Setari::instanta().valoare(QString::fromLatin1(StareStatisticiFirma::cheiePerioada)).toLongLong(), 90);
    QTRY_VERIFY(!pagina.stare()->seAduc());
    QTRY_COMPARE(pagina.casete().value(0) ? pagina.casete().value(0)->perioada()->text() : QString(),
                 QStringLiteral("ÎN ULTIMELE 90 DE ZILE"));

    // Another business's page opens on the same period.
    Firma alta(QStringLiteral("Ana Popescu"), {Retea::instagram});
    StatisticiFirma adoua(alta, [] { return std::nullopt; }, fals.servicii());
    QCOMPARE(adoua.stare()->zile(), qint64(90));
    asteaptaCampaniile(pagina);
}

CORVALINA_TEST_MAIN(TestStatisticiFirma)
#include "tst_statisticifirma.moc"
