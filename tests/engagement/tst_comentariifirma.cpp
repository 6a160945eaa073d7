/*
 * Drives the comments page and its parts as widgets: thumbnails, the opening of links, the texts,
 * a single comment card and the whole page. Thumbnails fetch from a local test server that records
 * each request, while the page gets its snapshot and its clock from a fixture. The card sends
 * through a coroutine that waits on a gate signal, so the test can look at the state in between.
 * Changes that arrive through the event loop are awaited with QTRY macros or a signal spy, and
 * selected states are passed to Capturi.
 */
#include "asteptaredetest.h"
#include "capturi.h"
#include "engagement/comentarii.h"
#include "engagement/views/casetacomentariu.h"
#include "engagement/views/comentariifirma.h"
#include "engagement/views/implicare.h"
#include "engagement/views/miniatura.h"
#include "engagement/views/postarecucomentarii.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "server/contcorvalina.h"
#include "server/http.h"
#include "serverdetest.h"
#include "style/baraalegere.h"
#include "style/tema.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

// Holds a faked send until the test lets it go.
class PoartaCaseta : public QObject
{
    Q_OBJECT

signals:
    // Each emission wakes a send that is already waiting. One emitted before the wait begins is
    // not remembered, so the test must start the send first.
    void deschisa();
};

namespace {

// The page's clock stands at midday, so a moment minutes or hours back is still today wherever
// the test runs.
const QDateTime acumPagina(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC);

// The age is given in minutes before the page's clock: 200 is 08:40 on the same day, 3000 is fifty
// hours back, at 10:00 on December 16. No account name is set, which the texts for unnamed
// accounts rely on.
Comentariu comentariuPagina(const QString &retea, const QString &id, const QString &post, qint64 minute)
{
    Comentariu c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = QStringLiteral("cont");
    c.idPostare = post;
    c.autor = QStringLiteral("Ioana Ciocan 👩‍👩‍👧");
    c.text = QStringLiteral("Faceți și tort cu fructe de pădure pentru botez? 🇷🇴");
    c.textPostare = QStringLiteral("Tortul săptămânii: ciocolată și vișine 🍒");
    c.data = acumPagina.addSecs(-60 * minute);
    return c;
}

// Gives a real encoded picture, so the thumbnail's decoder is exercised too. The buffer writes
// straight into the byte array and has to be open before save().
QByteArray pngPagina(int latura)
{
    QImage poza(latura, latura, QImage::Format_RGB32);
    poza.fill(QColor(200, 120, 60));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    poza.save(&b, "PNG");
    return png;
}

// The page as the demo build runs it: a given snapshot, replies answered in the page, no file.
struct FixturaPagina
{
    InstantaneuComentarii instantaneu;

    // Starts from the real services and replaces only what the tests must control. The snapshot
    // function reads the fixture through this when called, so the fixture has to outlive the page;
    // the tests declare it first, so it is destroyed last.
    StareComentariiFirma::Servicii servicii()
    {
        StareComentariiFirma::Servicii s = StareComentariiFirma::Servicii::reale();
        s.demo = true;
        s.instantaneuDemo = [this] { return instantaneu; };
        s.acum = [] { return acumPagina; };
        return s;
    }
};

} // namespace

// One server serves the whole class and keeps its request list from test to test, so a test that
// counts requests must clear the list first.
class TestComentariiFirma : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;

private slots:
    void initTestCase()
    {
        QApplication::setPalette(Tema::paletaIntunecata(QApplication::palette()));
        // Created once and owned by the test object. The interfaces are pointed at its address
        // before any test can build a widget that asks for something.
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // Names the loopback origin as a test one, so plain http may reach it.
        ContCorvalina::adresaServer();
    }

    // Runs before each row too, so a picture remembered from an earlier one cannot stand in for a
    // request the next row counts.
    void init() { Miniatura::golesteMemoria(); }

    // The thumbnail asks for a picture with a plain GET, nothing of the user's with it, and keeps
    // the ground of a missing image when the reply is too big or the address is not a web one.
    void miniatura_data()
    {
        QTest::addColumn<QString>("adresa"); // "$" stands for the test server
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<int>("stare");
        QTest::addColumn<int>("cereri");
        QTest::addColumn<bool>("insigna");
        const QByteArray mica = pngPagina(12);
        QTest::newRow("imagine mică") << "$/poze/tort%20🍒.png" << mica << int(Miniatura::Stare::incarcata) << 1 << true;
        // The reply begins with the valid small picture and is padded by 4 MiB, so the expected
        // failure comes from its size and not from broken image data.
        QTest::newRow("răspuns prea mare") << "$/poze/mare.png" << mica + QByteArray(4 * 1024 * 1024, 'x')
                                           << int(Miniatura::Stare::esuata) << 1 << true;
        // The body is not a picture although the server labels it image/png, so the state must
        // follow from the decoding and not from the header.
        QTest::newRow("nu e imagine") << "$/poze/text.png" << QByteArray("<html>") << int(Miniatura::Stare::esuata) << 1 << true;
        // A well-formed address that is not a web one ends as failed with no request made. Text
        // that is no address ends as having none, but keeps its badge; the badge is missing only
        // when no address was given at all.
        QTest::newRow("adresă file:") << "file:///etc/passwd" << QByteArray() << int(Miniatura::Stare::esuata) << 0 << true;
        QTest::newRow("adresă care nu se înțelege") << "nu e o adresă" << QByteArray() << int(Miniatura::Stare::faraAdresa) << 0
                                                   << true;
        QTest::newRow("fără adresă") << QString() << QByteArray() << int(Miniatura::Stare::faraAdresa) << 0 << false;
    }

    void miniatura()
    {
        QFETCH(QString, adresa);
        QFETCH(QByteArray, corp);
        QFETCH(int, stare);
        QFETCH(int, cereri);
        QFETCH(bool, insigna);
        // A cookie set earlier by the same server must not travel with the picture's request.
        m_server->raspunde(QStringLiteral("/prajitura"),
                           ServerDeTest::Raspuns{200, "{}", {{"Set-Cookie", "sesiune=secret-123; Path=/"}}, 0});
        // This first request goes out so that the cookie is really received. The list is then
        // cleared, leaving only the picture's own request to be counted.
        asteapta(Http::trimite(Http::cerere(Http::adresaCu(m_server->adresa(), QStringLiteral("prajitura"))), "GET"));
        m_server->golesteCererile();
        const QString baza = m_server->adresa().toString();
        // path() gives the decoded form, with %20 turned into a space. The same string registers
        // the answer and is later compared with the path the server saw.
        const QString cale = QUrl(QString(adresa).replace(QLatin1Char('$'), baza)).path();
        if (!corp.isEmpty())
            m_server->raspunde(cale, ServerDeTest::Raspuns{200, corp, {{"Content-Type", "image/png"}}, 0});

        // A null address in the table becomes an absent optional, which is a different case from
        // an address that cannot be understood.
        Miniatura m(adresa.isNull() ? std::nullopt : std::optional(QString(adresa).replace(QLatin1Char('$'), baza)),
                    QStringLiteral("instagram"), 72);
        // A picture side of 72 asks for 79 by 79, so the widget claims 7 pixels beyond the picture
        // itself.
        QCOMPARE(m.sizeHint(), QSize(79, 79));
        // Rows without a request are already settled when the constructor returns and would send
        // no signal to wait for. For the others the reply needs the event loop, so a spy made only
        // now still catches it.
        if (m.stare() == Miniatura::Stare::seIncarca) {
            QSignalSpy gata(&m, &Miniatura::stareSchimbata);
            QVERIFY(gata.wait(20000));
        }
        QCOMPARE(int(m.stare()), stare);
        QCOMPARE(m.areInsigna(), insigna);
        QCOMPARE(m_server->cereri().size(), cereri);
        for (const ServerDeTest::Cerere &c : m_server->cereri()) {
            QCOMPARE(c.metoda, QByteArray("GET"));
            QCOMPARE(c.cale, cale);
            QVERIFY(c.corp.isEmpty());
            QVERIFY(c.antet("Cookie").isEmpty());
            QVERIFY(c.antet("Authorization").isEmpty());
        }
    }

    // Only http and https addresses with a host may be opened; a file, another program's scheme or
    // an address without a host is turned down.
    void deschideDoarAdreseWeb_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("deschisa");
        QTest::newRow("https") << "https://www.facebook.com/1/posts/2" << true;
        QTest::newRow("http") << "http://exemplu.ro/postare" << true;
        QTest::newRow("file") << "file:///home/ana/.ssh/id_ed25519" << false;
        QTest::newRow("alt program") << "corvalinasocial://oauth?cod=1" << false;
        QTest::newRow("fără gazdă") << "https:///cale" << false;
    }

    void deschideDoarAdreseWeb()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, deschisa);
        QList<QUrl> deschise;
        const auto inainte = Implicare::deschizator();
        // Replaces the function that opens addresses with one that records them, so the test
        // starts no browser. The recorder refers to a local list, so the earlier function is put
        // back before the test ends.
        Implicare::deschizator() = [&](const QUrl &u) { deschise << u; };
        QCOMPARE(Implicare::deschideAdresa(QUrl(adresa)), deschisa);
        Implicare::deschizator() = inainte;
        // Checked beside the return value: a refused address must not have reached the opener, and
        // an accepted one must reach it exactly once.
        QCOMPARE(deschise.size(), deschisa ? 1 : 0);
    }

    void legatura_data()
    {
        QTest::addColumn<QString>("link"); // null: absent
        QTest::addColumn<QString>("linkPostare");
        QTest::addColumn<QString>("asteptat"); // null: no open button
        QTest::newRow("al comentariului") << "https://fb.com/c/1" << "https://fb.com/p/1" << "https://fb.com/c/1";
        QTest::newRow("fără link, al postării") << QString() << "https://fb.com/p/1" << "https://fb.com/p/1";
        // A link that is present but broken still counts as the comment's own, so the post's link
        // is not used in its place and no button appears.
        QTest::newRow("link stricat, postarea nu se mai încearcă") << "https://fb .com/%zz" << "https://fb.com/p/1" << QString();
        QTest::newRow("niciunul") << QString() << QString() << QString();
    }

    void legatura()
    {
        QFETCH(QString, link);
        QFETCH(QString, linkPostare);
        QFETCH(QString, asteptat);
        Comentariu c = comentariuPagina(QStringLiteral("facebook"), QStringLiteral("1"), QStringLiteral("p"), 5);
        if (!link.isNull())
            c.link = link;
        if (!linkPostare.isNull())
            c.linkPostare = linkPostare;
        const std::optional<QUrl> l = CasetaComentariu::legatura(c);
        QCOMPARE(l ? l->toString() : QString(), asteptat);
    }

    // The texts are computed here, while the table is built, so the later changes to r and c
    // affect only the rows added after them.
    void texte_data()
    {
        QTest::addColumn<QString>("obtinut");
        QTest::addColumn<QString>("asteptat");
        Comentariu c = comentariuPagina(QStringLiteral("facebook"), QStringLiteral("1"), QStringLiteral("p"), 5);
        Comentariu r = comentariuPagina(QStringLiteral("googleBusiness"), QStringLiteral("r"), QStringLiteral("loc"), 5);
        r.stele = 3;
        r.text.clear();
        QTest::newRow("un comentariu") << PostareCuComentarii::textNumar({c}) << "1 comentariu";
        QTest::newRow("25 de comentarii, fără de") << PostareCuComentarii::textNumar(QList<Comentariu>(25, c)) << "25 comentarii";
        QTest::newRow("un review") << PostareCuComentarii::textNumar({r}) << "1 review";
        QTest::newRow("două review-uri") << PostareCuComentarii::textNumar({r, r}) << "2 review-uri";
        // The first comment picks the noun for the whole group, so a comment followed by a review
        // gives "2 comentarii".
        QTest::newRow("primul decide") << PostareCuComentarii::textNumar({c, r}) << "2 comentarii";
        // The first number is the count the network reports, the second the replies shown: 4 and 3
        // leave one, 5 and 2 leave three. With 2 and 3 nothing is left over and there is no text,
        // which the row turns into "-".
        QTest::newRow("încă unul") << *Raspunsuri::textInca(4, 3) << "încă un răspuns pe rețea";
        QTest::newRow("încă trei") << *Raspunsuri::textInca(5, 2) << "încă 3 răspunsuri pe rețea";
        QTest::newRow("niciunul în plus") << Raspunsuri::textInca(2, 3).value_or(QStringLiteral("-")) << "-";
        QTest::newRow("nota, unul") << NotaAscunse::textAntet(QStringLiteral("instagram"), 1)
                                    << "Instagram: un comentariu ascuns de Meta până la verificarea aplicației";
        QTest::newRow("nota, mai multe") << NotaAscunse::textAntet(QStringLiteral("facebook"), 7)
                                         << "Facebook: 7 comentarii ascunse de Meta până la verificarea aplicației";
        QTest::newRow("review doar cu stele") << CasetaComentariu::textAfisat(r) << "Doar steluțele, fără text.";
        // Only a text that is truly empty is replaced by the sentence about stars; a single space
        // is shown as it is.
        r.text = QStringLiteral(" ");
        QTest::newRow("review cu un spațiu") << CasetaComentariu::textAfisat(r) << " ";
        // The review still carries a textPostare, yet its line names the Google profile, since the
        // account name is absent.
        QTest::newRow("profilul Google fără nume") << CasetaComentariu::liniePostare(r) << "Profilul Google";
        c.textPostare.reset();
        QTest::newRow("postarea fără text") << CasetaComentariu::liniePostare(c) << "Postarea de pe Facebook";
        // Title and message are joined with a bar to fit one row. The reply is quoted without its
        // outer spaces and newline, and the missing account name becomes "contului firmei".
        QTest::newRow("confirmarea unui review")
            << CasetaComentariu::titluConfirmare(r) + u'|' + CasetaComentariu::mesajConfirmare(r, QStringLiteral("  Mulțumim! 👍🏽\n"))
            << "Trimiți răspunsul pe Google?|Răspunsul apare public sub review-ul lui Ioana Ciocan 👩‍👩‍👧, din partea contului "
               "firmei:\n\n„Mulțumim! 👍🏽”";
    }

    void texte()
    {
        QFETCH(QString, obtinut);
        QFETCH(QString, asteptat);
        QCOMPARE(obtinut, asteptat);
    }

    // The reply leaves only after the dialog; while it goes the card cannot act again; a failure
    // keeps the text and shows its sentence, and the next send clears it.
    void trimitereaDinCaseta()
    {
        PoartaCaseta poarta;
        QStringList trimise;
        bool esueaza = true;
        QWidget fereastra;
        auto *asezare = new QVBoxLayout(&fereastra);
        Comentariu c = comentariuPagina(QStringLiteral("instagram"), QStringLiteral("9"), QStringLiteral("p"), 5);
        c.numeCont = QStringLiteral("@boabebune");
        auto *caseta = new CasetaComentariu(
            c, [] {},
            [&](QString text) -> QCoro::Task<> {
                // Suspends the faked send until the gate opens. The flag is read only after that,
                // so the test decides between failure and success while the send is under way.
                co_await qCoro(&poarta, &PoartaCaseta::deschisa);
                if (esueaza)
                    throw EroareConexiune(QStringLiteral("Instagram nu a primit răspunsul. Încearcă din nou."));
                trimise << text;
            },
            acumPagina, &fereastra);
        asezare->addWidget(caseta);
        asezare->addStretch(1);
        fereastra.resize(620, 620);
        // isVisible() is true only inside a shown window, so the checks on the error line need
        // this.
        fereastra.show();
        QVERIFY(!caseta->butonRaspunde()->isEnabled());
        // Spaces and newlines alone do not count as a reply, so the button has to stay disabled.
        caseta->editor()->setPlainText(QStringLiteral(" \n "));
        QVERIFY(!caseta->butonRaspunde()->isEnabled());
        caseta->editor()->setPlainText(QStringLiteral("  Da, cu drag! 🍓\n"));
        QVERIFY(caseta->butonRaspunde()->isEnabled());

        caseta->butonRaspunde()->click();
        QVERIFY(caseta->confirmare());
        QCOMPARE(caseta->confirmare()->informativeText(),
                 QStringLiteral("Răspunsul apare public sub comentariul lui Ioana Ciocan 👩‍👩‍👧, din partea @boabebune:\n\n„Da, cu drag! 🍓”"));
        QCOMPARE(caseta->confirmare()->windowModality(), Qt::WindowModal);
        // The escape button is the one that Esc triggers, so leaving the dialog that way must mean
        // "not yet" and start no send.
        QAbstractButton *nu = caseta->confirmare()->escapeButton();
        QCOMPARE(nu->text(), QStringLiteral("Încă nu"));
        nu->click();
        // The dialog is let go through the event loop, so its absence is awaited and not checked
        // at once.
        QTRY_VERIFY(!caseta->confirmare());
        QVERIFY(!caseta->trimite());

        caseta->butonRaspunde()->click();
        caseta->confirmare()->defaultButton()->click();
        // The send runs up to the gate within the click itself, so the busy state can be checked
        // straight away.
        QVERIFY(caseta->trimite());
        QVERIFY(!caseta->editor()->isEnabled() && !caseta->butonRaspunde()->isEnabled() && !caseta->butonRezolvat()->isEnabled());
        emit poarta.deschisa();
        QTRY_VERIFY(!caseta->trimite());
        QCOMPARE(caseta->eroare(), QStringLiteral("Instagram nu a primit răspunsul. Încearcă din nou."));
        QVERIFY(caseta->linieEroare()->isVisible());
        // After a failure the editor holds the text exactly as typed, outer spaces and newline
        // included; trimming applies to what is sent, not to the draft.
        QCOMPARE(caseta->editor()->toPlainText(), QStringLiteral("  Da, cu drag! 🍓\n"));
        Capturi::fa(&fereastra, QStringLiteral("caseta-eroare"));

        esueaza = false;
        // Called directly, which skips the dialog already covered above. The old error must be
        // gone before the gate opens, so it is cleared when the send starts and not when it
        // succeeds.
        caseta->trimiteRaspunsul();
        QVERIFY(!caseta->eroare());
        QVERIFY(!caseta->linieEroare()->isVisible());
        emit poarta.deschisa();
        QTRY_VERIFY(!caseta->trimite());
        // Only the second attempt got past the failure, and its text arrived trimmed.
        QCOMPARE(trimise, QStringList{QStringLiteral("Da, cu drag! 🍓")});
        QVERIFY(caseta->editor()->toPlainText().isEmpty());
    }

    // The page with a business's comments: cards for what waits, groups per post, notes, and the
    // actions that take a comment out of the waiting list.
    void pagina()
    {
        FixturaPagina f;
        Comentariu a = comentariuPagina(QStringLiteral("facebook"), QStringLiteral("1"), QStringLiteral("p1"), 3);
        a.link = QStringLiteral("https://www.facebook.com/1/posts/2?comment_id=1");
        Comentariu b = comentariuPagina(QStringLiteral("instagram"), QStringLiteral("2"), QStringLiteral("p2"), 200);
        b.autor = QStringLiteral("@stefan.munteanu");
        // A reply from somebody else does not answer the comment for the business, so this one
        // still waits and keeps its card.
        b.raspunsuri = {RaspunsComentariu{QStringLiteral("x"), QStringLiteral("@ana 👍🏽"), QStringLiteral("Și eu aș vrea!"),
                                          acumPagina.addSecs(-600), false}};
        // One more than the single reply present, which is what makes the "încă un răspuns pe
        // rețea" line appear further down.
        b.numarRaspunsuri = 2;
        Comentariu r = comentariuPagina(QStringLiteral("googleBusiness"), QStringLiteral("r"), QStringLiteral("loc"), 3000);
        r.stele = 4;
        r.autor = QStringLiteral("Cristina Mărgărit");
        r.textPostare = QStringLiteral("Review-uri pe Cafeneaua Boabe Bune");
        // The business's own comment gets no card, so four comments give three. It shares post p1
        // with the first one, so there are three groups as well.
        Comentariu nostru = comentariuPagina(QStringLiteral("facebook"), QStringLiteral("3"), QStringLiteral("p1"), 1);
        nostru.alNostru = true;
        nostru.autor = QStringLiteral("Cafeneaua Boabe Bune");
        for (const Comentariu &c : {a, b, r, nostru})
            f.instantaneu.comentarii.insert(c.cheie(), c);
        f.instantaneu.adus = acumPagina.addSecs(-120);
        ComentariiAscunse ascunse;
        ascunse.retea = QStringLiteral("instagram");
        ascunse.idPostare = QStringLiteral("p5");
        ascunse.numar = 1;
        ascunse.data = acumPagina.addSecs(-7200);
        ascunse.linkPostare = QStringLiteral("https://www.instagram.com/p/5/");
        f.instantaneu.ascunse = QList<ComentariiAscunse>{ascunse};
        f.instantaneu.erori.insert(QStringLiteral("youtube"), QStringLiteral("Conectează din nou YouTube în Setări."));

        QWidget fereastra;
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        l->setContentsMargins(0, 0, 0, 0);
        // The folder does not exist, and the page must still show everything from the fixture's
        // snapshot.
        auto *pagina = new ComentariiFirma(QUuid::createUuid(), QStringLiteral("/nu/exista"), f.servicii(), &fereastra);
        l->addWidget(pagina);
        fereastra.resize(1300, 1800);
        fereastra.show();
        QTRY_COMPARE(pagina->casete().size(), 3);

        QCOMPARE(pagina->antetDeRaspuns()->insigna()->numar(), 3);
        QVERIFY(pagina->antetDeRaspuns()->insigna()->isVisible());
        QCOMPARE(pagina->antetPePostari()->insigna()->numar(), 3);
        QVERIFY(pagina->baraFiltru());
        // Four options of 108 pixels: one for all networks, then Facebook, Instagram and Google.
        // YouTube appears only among the errors and gets none.
        QCOMPARE(pagina->baraFiltru()->width(), 108 * 4);
        QCOMPARE(pagina->note().size(), 1);
        QVERIFY(pagina->blocErori()->isVisible());
        // Only the 15 characters up to the hour are compared, since the hour shown may depend on
        // the time zone.
        QCOMPARE(pagina->cadru()->textStare()->text().left(15), QStringLiteral("Actualizat azi "));

        // Every group opens on the demo command; the review shows its stars, the Instagram
        // comment its replies and the one the network did not hand over.
        pagina->stare()->laComandaDemo({{QStringLiteral("comentarii"), QStringLiteral("deschise")}});
        QCOMPARE(pagina->grupuri().size(), 3);
        for (PostareCuComentarii *g : pagina->grupuri())
            QVERIFY(g->deschisa() && g->lista());
        QVERIFY(!pagina->findChildren<Stele *>().isEmpty());
        bool inca = false;
        for (QLabel *e : pagina->findChildren<QLabel *>())
            inca = inca || e->text() == QStringLiteral("încă un răspuns pe rețea");
        QVERIFY(inca);
        // Gives the newly opened groups a few rounds of the event loop to settle their layout
        // before the pictures are taken.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        Capturi::fa(&fereastra, QStringLiteral("pagina-comentarii"));
        Capturi::fa(pagina->note().constFirst(), QStringLiteral("nota-ascunse"));
        Capturi::fa(pagina->grupuri().constLast(), QStringLiteral("grup-deschis"));

        // "Rezolvat" takes a card out; the group keeps the comment, marked.
        CasetaComentariu *primul = pagina->casete().constFirst();
        // Taken before the click, because the card leaves the page afterwards and must not be used
        // again.
        const QString cheie = primul->comentariu().cheie();
        primul->butonRezolvat()->click();
        QTRY_COMPARE(pagina->casete().size(), 2);
        QCOMPARE(pagina->antetDeRaspuns()->insigna()->numar(), 2);
        QVERIFY(pagina->stare()->rezolvate().contains(cheie));

        // A confirmed reply takes its card out too.
        CasetaComentariu *alDoilea = pagina->casete().constFirst();
        alDoilea->editor()->setPlainText(QStringLiteral("Mulțumim frumos! 🇷🇴"));
        alDoilea->trimiteRaspunsul();
        QTRY_COMPARE(pagina->casete().size(), 1);
        QCOMPARE(pagina->antetDeRaspuns()->insigna()->numar(), 1);

        // The filter narrows the lists, not the errors.
        pagina->stare()->setFiltru(QStringLiteral("googleBusiness"));
        QCOMPARE(pagina->grupuri().size(), 1);
        QVERIFY(pagina->blocErori()->isVisible());
        // The hidden comments belong to Instagram, so their note goes away with the Google filter
        // while the YouTube error stays.
        QVERIFY(pagina->note().isEmpty());
    }

    // The bar makes sense only when there is something to choose between, so it needs at least two
    // networks. Two of them give three options: 3 times 108 is the width of 324.
    void filtrulSiInsignele_data()
    {
        QTest::addColumn<QStringList>("retele");
        QTest::addColumn<bool>("bara");
        QTest::newRow("o rețea: fără bară") << QStringList{"facebook"} << false;
        QTest::newRow("două rețele: trei opțiuni") << QStringList{"facebook", "youtube"} << true;
        QTest::newRow("nimic") << QStringList() << false;
    }

    void filtrulSiInsignele()
    {
        QFETCH(QStringList, retele);
        QFETCH(bool, bara);
        FixturaPagina f;
        for (const QString &retea : retele) {
            Comentariu c = comentariuPagina(retea, QStringLiteral("1"), QStringLiteral("p"), 5);
            // Comments of our own never wait for a reply. The waiting list is thus empty in every
            // row, while the groups, and with them the badge beside the posts, depend on whether
            // there are comments at all.
            c.alNostru = true;
            f.instantaneu.comentarii.insert(c.cheie(), c);
        }
        ComentariiFirma pagina(QUuid::createUuid(), std::nullopt, f.servicii());
        pagina.resize(1200, 800);
        pagina.show();
        QCoreApplication::processEvents();
        QCOMPARE(pagina.baraFiltru() != nullptr, bara);
        if (bara)
            QCOMPARE(pagina.baraFiltru()->width(), 324);
        QVERIFY(!pagina.antetDeRaspuns()->insigna()->isVisible());
        QCOMPARE(pagina.antetPePostari()->insigna()->isVisible(), !retele.isEmpty());
        QVERIFY(pagina.golDeRaspuns()->isVisible());
        // The snapshot has no adus in this test, so the empty list says that the comments are
        // still being read.
        QCOMPARE(pagina.golDeRaspuns()->text(), QStringLiteral("Comentariile se citesc din rețele…"));
    }
};

// Both Q_OBJECT classes are declared in this source and not in a header, so their meta-object code
// has to be included at the end; the gate's signal and the test slots need it.
CORVALINA_TEST_MAIN(TestComentariiFirma)
#include "tst_comentariifirma.moc"
