/*
 * Runs the calendar for the demo business on a copy of its folder, with a local test server
 * answering in place of the real one. The interfaces, the folders and the saved mode are set
 * before the calendar is built, as it reads them from then on. The test waits for campaigns and
 * jobs to arrive, walks the days reading the badge of one post at a time, then asks to schedule a
 * campaign and follows the server's refusal back into the list.
 */
#include "asteptaredetest.h"
#include "calendar/views/calendarcampanii.h"
#include "calendar/views/cardzi.h"
#include "calendar/views/vederezi.h"
#include "capturi.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "serverdetest.h"
#include "style/tema.h"

#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Serves both as the business's name and as the name of its folder, in the shipped resources and
// in the copy.
const QString folderDemoCafenea = QStringLiteral("Cafeneaua Boabe Bune");
// Has to match the shipped jobs, whose file name carries this id; the calendar is given the same
// one.
const QUuid idDemoCafenea(QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));

} // namespace

// The demo business's shipped Christmas campaign against its shipped jobs and log: the badges,
// the post published from the log, the first pass's tick, and the campaign question.
class TestCalendarDemo : public QObject
{
    Q_OBJECT

private slots:
    void campaniaDeCraciunDinFisiereleLivrate()
    {
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.calendardemo");
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        const QString demo = QFINDTESTDATA("../../resources/demo");
        // QUuid::toString gives lower case while the shipped file is named in capitals, which
        // matters on a file system that tells them apart.
        server.raspunde(QStringLiteral("/programari"), 200,
                        FisiereDeTest::continut(demo + QStringLiteral("/server/programari_") +
                                                idDemoCafenea.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json")));
        QTemporaryDir dir;
        const QString principal = dir.path() + QStringLiteral("/Folder principal");
        const QString firma = principal + u'/' + folderDemoCafenea;
        // The test writes ticks into the campaign, so it works on a copy and leaves the shipped
        // files as they are.
        FisiereDeTest::copiaza(demo + QStringLiteral("/Folder principal/") + folderDemoCafenea, firma);
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        Setari::instanta().seteaza(QStringLiteral("foldereFirme"), QStringList{firma});
        Setari::instanta().seteaza(StareCalendar::cheieVedere(), QStringLiteral("zi"));
        const QString craciun = firma + QStringLiteral("/Campanii/2026-12 Crăciun la Boabe Bune");
        // Starts with z04 unticked, so the tick awaited further down can only come from the pass
        // over the log.
        Campanii::scrieStare(QStringLiteral("z04"), false, craciun);

        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        l->setContentsMargins(0, 0, 0, 0);
        auto *calendar = new CalendarCampanii(idDemoCafenea, folderDemoCafenea, {}, {}, nullptr, new StareCampanii(true),
                                              nullptr);
        calendar->stare()->stare()->setParent(calendar);
        calendar->setFolderFirma([firma] { return std::optional<QString>(firma); });
        // Two clocks are set to the same day: this one decides which day the calendar calls today,
        // the one below what can still be scheduled.
        calendar->stare()->setAzi([] { return QDate(2026, 12, 16); });
        calendar->stare()->mergiAzi();
        // The shipped January campaign is still ahead: its posts can be scheduled.
        Programare::seteazaCeas([] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); });
        // The scheduling clock is static and would outlast the test. The guard resets it even when
        // a failed check returns early.
        const auto faraCeas = qScopeGuard([] { Programare::seteazaCeas({}); });
        l->addWidget(calendar);
        fereastra.resize(1440, 900);
        fereastra.show();
        StareCalendar *s = calendar->stare();
        // Campaigns come from the disk and jobs from the server, independently, so each is awaited
        // on its own.
        QTRY_VERIFY(!s->stare()->campanii().isEmpty());
        QTRY_VERIFY(!s->programari().isEmpty());

        // The cancelled job's post is published according to the log, and the pass ticks it.
        const QString idCadou = Programare::idProgramare(craciun, QStringLiteral("z04"));
        QCOMPARE(s->programari().value(idCadou).stare, QStringLiteral("gata"));
        QCOMPARE(s->programari().value(idCadou).dinJurnal, true);
        QTRY_VERIFY(s->campania(craciun)->postate.contains(QStringLiteral("z04")));

        // Moves to the day and reads the badge of one post. A post without a card gives an empty
        // text, so the comparison fails with a readable message instead of dereferencing null.
        const auto insigna = [&](const QDate &zi, const QString &id) {
            s->setZi(zi);
            QCoreApplication::processEvents();
            CardZi *card = calendar->vedereZi()->card(craciun + u'/' + id);
            return card ? card->textInsigna() : QString();
        };
        QCOMPARE(insigna(QDate(2026, 12, 3), QStringLiteral("z01")), QStringLiteral("PUBLICAT SINGUR"));
        QCOMPARE(insigna(QDate(2026, 12, 17), QStringLiteral("z03")), QStringLiteral("SE PUBLICĂ ACUM"));
        // It went out on some networks before the others refused it.
        QCOMPARE(insigna(QDate(2026, 12, 10), QStringLiteral("z02")), QStringLiteral("NU A PLECAT PESTE TOT"));
        Capturi::fa(&fereastra, QStringLiteral("demo-zi-esuat"));
        // Published early, from another computer: on the day it went out, before today.
        QCOMPARE(insigna(QDate(2026, 12, 15), QStringLiteral("z04")), QStringLiteral("PUBLICAT"));
        Capturi::fa(&fereastra, QStringLiteral("demo-zi-jurnal"));

        // The campaign's question, then the demo's refusal in red, under the box whose button asked
        // it, in view: the calendar as short as in a window of 1280 × 819 whose boxes show their next post.
        fereastra.resize(1280, 520);
        s->setVedere(QStringLiteral("luna"));
        s->ceriConfirmareCampanie(*s->campania(firma + QStringLiteral("/Campanii/2027-01 Ianuarie fără zahăr")));
        QTRY_VERIFY(calendar->intrebare());
        QVERIFY(QTest::qWaitForWindowExposed(calendar->intrebare()));
        QCOMPARE(calendar->intrebare()->text(), QStringLiteral("Programezi campania?"));
        Capturi::fa(calendar->intrebare(), QStringLiteral("demo-intrebare"));
        // The refusal must be in place before Return is pressed, since confirming is what sends
        // the request. Its "eroare" text is what the state must then hold, word for word.
        server.raspunde(QStringLiteral("/programari/firma"), 503,
                        QByteArray(R"({"eroare":"În versiunea demo nu se trimite nimic pe internet."})"));
        QTest::keyClick(calendar->intrebare(), Qt::Key_Return);
        QTRY_COMPARE(s->eroareProgramare(), QStringLiteral("În versiunea demo nu se trimite nimic pe internet."));
        QTRY_VERIFY(!s->progres());
        QCoreApplication::processEvents();
        Capturi::fa(&fereastra, QStringLiteral("demo-refuz"));
        QLabel *eroare = nullptr;
        // More than one label can bear this name, so the visible one is picked.
        for (QLabel *l : calendar->findChildren<QLabel *>(QStringLiteral("eroareProgramare")))
            if (l->isVisible())
                eroare = l;
        QVERIFY(eroare);
        const QStringList lista = calendar->texteLista();
        // The error's text must come directly after the campaign's name in the list, not merely
        // somewhere in it.
        QCOMPARE(lista.indexOf(eroare->text()), lista.indexOf(QStringLiteral("Ianuarie fără zahăr")) + 1);
        auto *derulare = calendar->findChild<QScrollArea *>(QStringLiteral("listaCampanii"));
        QVERIFY(derulare);
        // The label's rectangle is brought into the viewport's coordinates and must lie wholly
        // inside. Scrolling may happen after the error appears, hence the wait.
        QTRY_VERIFY(derulare->viewport()->rect().contains(QRect(eroare->mapTo(derulare->viewport(), QPoint(0, 0)), eroare->size())));
    }
};

CORVALINA_TEST_MAIN(TestCalendarDemo)
#include "tst_calendardemo.moc"
