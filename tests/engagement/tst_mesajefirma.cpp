/*
 * Checks the private messages page and the parts it is built from: the waiting card, the
 * conversation row and their text helpers. The smaller tests put a name or one conversation to a
 * card or a static helper. The larger ones fill a fixture's snapshot, have it build the page in a
 * window, then drive it with clicks, keys and demo commands and read the widgets back. Time is a
 * fixed clock handed in with the services, and the send is a coroutine that either records the
 * text or throws, so no reply reaches a network.
 */
#include "asteptaredetest.h"
#include "capturi.h"
#include "engagement/views/conversatie.h"
#include "engagement/views/implicare.h"
#include "engagement/views/mesajefirma.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "style/baraalegere.h"
#include "style/tema.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A fixed midday: the cards show "today" and "yesterday" the same on every run.
const QDateTime acumMesajePagina(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC);
// The refusal thrown by the faked send. It has a semicolon after "primit" where the card's own
// notice has a colon, so a match on it shows that the card reports the thrown words and not its
// notice.
const QString sentintaFereastra =
    QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit; Meta nu mai permite răspunsul din aplicație. "
                   "Răspunzi direct pe Messenger.");

// A conversation whose messages came one per `minute` entry (minutes before now), the customer's
// alternating with the business's, the last one `ultimulAlNostru`'s.
ConversatiePrivata conversatiePagina(const QString &retea, const QString &id, const QString &interlocutor,
                                     QList<qint64> minute, bool ultimulAlNostru = false)
{
    ConversatiePrivata c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = QStringLiteral("pagina-1");
    c.interlocutor = interlocutor;
    c.idInterlocutor = QStringLiteral("psid-") + id;
    for (qsizetype i = 0; i < minute.size(); ++i) {
        // Counting back from the end fixes the last sender whatever the length. With {90, 60, 30}
        // and the default, i = 0 gives 2 % 2 = 0, the customer's; i = 1 gives 1, the business's; i
        // = 2 gives 0, the customer's again.
        const bool alNostru = (minute.size() - 1 - i) % 2 == (ultimulAlNostru ? 0 : 1);
        const QString text = alNostru ? QStringLiteral("Bună! Da, avem cozonac cu nucă și rahat 🇷🇴")
                                      : QStringLiteral("Îl puteți păstra până sâmbătă? 👍🏽");
        // Entries have to run from the oldest to the newest, since the messages keep the order
        // given. An entry of 90 is dated 10:30, and the first message of conversation "7" gets the
        // id "7-0".
        c.mesaje << MesajPrivat{id + QStringLiteral("-") + QString::number(i), text, acumMesajePagina.addSecs(-60 * minute.at(i)),
                                alNostru};
        // Only a received message moves the start of the reply window. A conversation made of ours
        // alone, such as {10} with true, leaves the field as the struct starts it.
        if (!alNostru)
            c.ultimulPrimit = c.mesaje.constLast().data;
    }
    return c;
}

// The page over a real cache folder, the network send faked.
struct FixturaMesajePagina
{
    // The services below capture the fixture, so each test declares it before the window: the
    // window is then destroyed first and takes the page with it.
    QTemporaryDir dir;
    InstantaneuMesaje instantaneu;
    // Read at the moment of sending, so a test can switch between refusal and success while the
    // page is open.
    std::optional<QString> eroare;
    // Holds the texts of successful sends only; a refused one throws before it is added.
    QStringList trimise;

    StareMesajeFirma::Servicii servicii(bool demo)
    {
        // Whatever is not replaced below keeps its real behaviour, so a service added to the
        // struct later runs for real here until it gets a fake too.
        StareMesajeFirma::Servicii s = StareMesajeFirma::Servicii::reale();
        s.demo = demo;
        s.acum = [] { return acumMesajePagina; };
        s.instantaneuDemo = [this] { return instantaneu; };
        s.aduce = [this](QUuid) -> QCoro::Task<InstantaneuMesaje> { co_return instantaneu; };
        s.trimiteRaspuns = [this](ConversatiePrivata, QString text, QUuid) -> QCoro::Task<MesajPrivat> {
            // Thrown inside the coroutine, the refusal surfaces where the task is awaited, not at
            // the call that starts it.
            if (eroare)
                throw EroareConexiune(*eroare);
            trimise << text;
            co_return MesajPrivat{QStringLiteral("m-nou"), text, acumMesajePagina, true};
        };
        return s;
    }

    MesajeFirma *pagina(QWidget *fereastra, bool demo)
    {
        // 360 seconds are the six minutes that the status line must later show as "Actualizat acum
        // 6 minute".
        instantaneu.adus = acumMesajePagina.addSecs(-360);
        // The file has to exist before the page is built on the folder. A demo page gets no file,
        // so what it shows comes through the services alone.
        if (!demo)
            Mesaje::salveaza(instantaneu, dir.path());
        auto *l = new QVBoxLayout(fereastra);
        l->setContentsMargins(0, 0, 0, 0);
        auto *p = new MesajeFirma(QUuid::createUuid(), dir.path(), servicii(demo), fereastra);
        l->addWidget(p);
        fereastra->setAutoFillBackground(true);
        fereastra->resize(1300, 1500);
        fereastra->show();
        // One round of events delivers the show and the first layout. Content that may arrive
        // later is waited for in the tests with QTRY_COMPARE.
        QCoreApplication::processEvents();
        return p;
    }
};

// Visibility is asked relative to w: labels hidden inside it are left out, whether or not w itself
// is on screen.
QStringList texteEtichete(QWidget *w)
{
    QStringList l;
    for (QLabel *e : w->findChildren<QLabel *>())
        if (e->isVisibleTo(w))
            l << e->text();
    return l;
}

} // namespace

// A slot with a matching _data slot runs once for each row. A failed check leaves the slot at
// once, so later lines may rely on the earlier ones, such as a pointer already verified. Q_OBJECT
// in a source file is why the moc output is included at the end.
class TestMesajeFirma : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(Tema::paletaIntunecata(QApplication::palette())); }

    // The reply window is judged against the card's clock: strictly under a day, and only with
    // someone to answer to.
    void fereastraDeRaspuns_data()
    {
        QTest::addColumn<qint64>("inUrma");
        QTest::addColumn<bool>("cuDestinatar");
        QTest::addColumn<bool>("editor");
        // The limit is 24 * 3600 = 86400 seconds. This row and the next stand one second apart
        // around it: the editor is there at 86399 and gone at exactly 86400.
        QTest::newRow("86.399 s") << qint64(86399) << true << true;
        QTest::newRow("86.400 s") << qint64(86400) << true << false;
        // One minute is well inside the window, so only the missing recipient id can take the
        // editor away here.
        QTest::newRow("fără destinatar") << qint64(60) << false << false;
    }

    void fereastraDeRaspuns()
    {
        QFETCH(qint64, inUrma);
        QFETCH(bool, cuDestinatar);
        QFETCH(bool, editor);
        ConversatiePrivata c = conversatiePagina(QStringLiteral("facebook"), QStringLiteral("1"), QStringLiteral("Ioana Mureșan"), {30});
        // The message itself stays 30 minutes old and only this field moves, which shows that the
        // window is counted from the field and not from the message list.
        c.ultimulPrimit = acumMesajePagina.addSecs(-inUrma);
        if (!cuDestinatar)
            c.idInterlocutor.reset();
        CasetaConversatie caseta(c, [] {}, [](QString) -> QCoro::Task<> { co_return; }, [] { return acumMesajePagina; });
        caseta.resize(560, 500);
        caseta.show();
        QCOMPARE(caseta.poateRaspunde(), editor);
        QCOMPARE(caseta.editor()->isVisible(), editor);
        QCOMPARE(caseta.butonTrimite()->isVisible(), editor);
        QCOMPARE(caseta.notificare()->isVisible(), !editor);
        // The notice carries its text in all three rows, also while the editor is open and the
        // notice hidden.
        QCOMPARE(caseta.notificare()->text(),
                 QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit: Meta nu mai permite răspunsul din aplicație. "
                                "Răspunzi direct pe Messenger."));
        QVERIFY(caseta.butonRezolvat()->isVisible());
        if (!editor)
            Capturi::fa(&caseta, QStringLiteral("caseta-mesaj-in-afara-ferestrei"));
    }

    void legatura_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("link"); // null: none
        QTest::addColumn<QString>("deschide"); // empty: no button
        QTest::newRow("Messenger cu adresă") << "facebook" << "https://www.facebook.com/brutaria/inbox/1" << "https://www.facebook.com/brutaria/inbox/1";
        QTest::newRow("Messenger fără adresă") << "facebook" << QString() << QString();
        QTest::newRow("Instagram fără adresă") << "instagram" << QString() << "https://www.instagram.com/direct/inbox/";
        // The space in the host makes the URL invalid. Such a link counts as absent, so Instagram
        // falls back to its general inbox.
        QTest::newRow("Instagram cu adresă stricată") << "instagram" << "https://exa mple.com/ș" << "https://www.instagram.com/direct/inbox/";
        // An address that parses but has a scheme other than the web's gives no button. The
        // Instagram row below shows that the inbox does not step in for it either.
        QTest::newRow("altă schemă") << "facebook" << "javascript:alert(1)" << QString();
        QTest::newRow("fișier local") << "instagram" << "file:///etc/passwd" << QString();
    }

    void legatura()
    {
        QFETCH(QString, retea);
        QFETCH(QString, link);
        QFETCH(QString, deschide);
        ConversatiePrivata c = conversatiePagina(retea, QStringLiteral("1"), QStringLiteral("@ana.pop"), {5});
        if (!link.isNull())
            c.link = link;
        const std::optional<QUrl> adresa = CasetaConversatie::legatura(c);
        QCOMPARE(adresa ? adresa->toString() : QString(), deschide);

        QList<QUrl> deschise;
        Implicare::deschizator() = [&](const QUrl &u) { deschise << u; };
        CasetaConversatie caseta(c, [] {}, [](QString) -> QCoro::Task<> { co_return; }, [] { return acumMesajePagina; });
        caseta.show();
        QCOMPARE(caseta.butonDeschide()->isVisible(), !deschide.isEmpty());
        // click() needs a button that is enabled, not one that is visible, so a hidden button may
        // still react here and must open nothing.
        caseta.butonDeschide()->click();
        QCOMPARE(deschise.size(), deschide.isEmpty() ? 0 : 1);
        if (!deschide.isEmpty())
            QCOMPARE(caseta.butonDeschide()->text(), QStringLiteral("Deschide pe ") + CasetaConversatie::numeCanal(retea));
    }

    void initiala_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("litera");
        QTest::newRow("@ și cuvânt") << "@ ștefan.munteanu" << "Ș";
        QTest::newRow("doar @ și spații") << " @@ " << "";
        // The family is several emoji held together by zero-width joiners. The first whole code
        // point is kept, both halves of its UTF-16 pair, and not the joined picture.
        QTest::newRow("emoji") << "👩‍👩‍👧 Familia Pop" << "👩";
    }

    void initiala()
    {
        QFETCH(QString, nume);
        QFETCH(QString, litera);
        QCOMPARE(Chip::initiala(nume), litera);
    }

    // The texts of the card and of its dialog name the channel and the sender.
    void texte_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("numeCont"); // null: none
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("Messenger fără pagină")
            << "facebook" << QString() << "Messenger · contul firmei" << "Trimiți mesajul pe Messenger?"
            << "Mesajul pleacă privat către Radu Șerban 👨‍🍳, din partea contului firmei:\n\n„Vă așteptăm! 🥐”";
        QTest::newRow("Instagram cu cont")
            << "instagram" << "@brutaria.spicul" << "Instagram · @brutaria.spicul" << "Trimiți mesajul pe Instagram?"
            << "Mesajul pleacă privat către Radu Șerban 👨‍🍳, din partea @brutaria.spicul:\n\n„Vă așteptăm! 🥐”";
    }

    void texte()
    {
        QFETCH(QString, retea);
        QFETCH(QString, numeCont);
        QFETCH(QString, subtitlu);
        QFETCH(QString, titlu);
        QFETCH(QString, mesaj);
        ConversatiePrivata c = conversatiePagina(retea, QStringLiteral("1"), QStringLiteral("Radu Șerban 👨‍🍳"), {5});
        if (!numeCont.isNull())
            c.numeCont = numeCont;
        QCOMPARE(CasetaConversatie::subtitlu(c), subtitlu);
        QCOMPARE(CasetaConversatie::titluConfirmare(c), titlu);
        // The reply is passed with spaces and a newline around it, yet the closing quote must
        // follow the text directly: the dialog shows the trimmed form, which is also what gets
        // sent.
        QCOMPARE(CasetaConversatie::mesajConfirmare(c, QStringLiteral("  Vă așteptăm! 🥐\n")), mesaj);
    }

    void ultimulMesaj_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alNostru");
        QTest::addColumn<QString>("linie");
        QTest::newRow("al clientului") << "Mulțumesc! 🙏🏽" << false << "Mulțumesc! 🙏🏽";
        QTest::newRow("al nostru") << "Cu plăcere!" << true << "Tu: Cu plăcere!";
        // An empty text stands for an attachment. The row says so in one word, after the "Tu: "
        // that marks our own messages, while the bubble uses a full sentence.
        QTest::newRow("atașament al nostru") << "" << true << "Tu: atașament";
        QTest::newRow("atașament primit") << "" << false << "atașament";
    }

    void ultimulMesaj()
    {
        QFETCH(QString, text);
        QFETCH(bool, alNostru);
        QFETCH(QString, linie);
        ConversatiePrivata c = conversatiePagina(QStringLiteral("instagram"), QStringLiteral("1"), QStringLiteral("@ana"), {9});
        c.mesaje.last().text = text;
        c.mesaje.last().alNostru = alNostru;
        QCOMPARE(RandConversatie::textUltimul(c), linie);
        QCOMPARE(Bule::textBula(c.mesaje.last()),
                 text.isEmpty() ? QStringLiteral("Fără text (fotografie, film sau atașament).") : text);
        // Without messages there is no last line at all, which is a different result from an empty
        // one.
        c.mesaje.clear();
        QVERIFY(!RandConversatie::textUltimul(c));
    }

    // A send the network refuses keeps the text and shows the refusal; the next one clears the
    // line, goes out trimmed, and takes the conversation out of the waiting cards.
    void trimitereEsuataApoiReusita()
    {
        FixturaMesajePagina f;
        // The last message was received 30 minutes ago, so the card is waiting and its window is
        // open. The tags in the name are there for the plain text check on the dialog.
        const ConversatiePrivata c = conversatiePagina(QStringLiteral("facebook"), QStringLiteral("7"),
                                                       QStringLiteral("Ioana <b>Mureșan</b> 👩‍👩‍👧"), {90, 60, 30});
        f.instantaneu.conversatii.insert(c.cheie(), c);
        f.eroare = sentintaFereastra;
        QWidget fereastra;
        MesajeFirma *pagina = f.pagina(&fereastra, false);
        QTRY_COMPARE(pagina->casete().size(), 1);
        CasetaConversatie *caseta = pagina->casete().constFirst();
        QVERIFY(!caseta->butonTrimite()->isEnabled());
        caseta->editor()->setPlainText(QStringLiteral(" \n "));
        QVERIFY(!caseta->butonTrimite()->isEnabled());
        caseta->editor()->setPlainText(QStringLiteral("  Da, vi-l păstrăm! 🎉\n"));
        QVERIFY(caseta->butonTrimite()->isEnabled());

        // The click has to bring up the confirmation; the send starts from that dialog's default
        // button, and Escape stands for "Încă nu".
        caseta->butonTrimite()->click();
        QVERIFY(caseta->confirmare());
        // What people wrote is shown as it stands, never read as markup.
        for (QLabel *e : caseta->confirmare()->findChildren<QLabel *>())
            if (e->text().contains(QStringLiteral("Ioana")))
                QCOMPARE(e->textFormat(), Qt::PlainText);
        QCOMPARE(caseta->confirmare()->windowModality(), Qt::WindowModal);
        QCOMPARE(caseta->confirmare()->escapeButton()->text(), QStringLiteral("Încă nu"));
        caseta->confirmare()->defaultButton()->click();
        // The send runs as a coroutine, so its result is read only after the card stops reporting
        // one in progress.
        QTRY_VERIFY(!caseta->trimitere());
        QCOMPARE(caseta->eroare(), sentintaFereastra);
        QVERIFY(caseta->linieEroare()->isVisible());
        // The editor keeps the text exactly as typed, outer spaces included; trimming applies only
        // to what is sent.
        QCOMPARE(caseta->editor()->toPlainText(), QStringLiteral("  Da, vi-l păstrăm! 🎉\n"));
        // Still the three messages saved at the start: a refused reply must not get into the cache
        // file.
        QCOMPARE(Mesaje::citeste(f.dir.path()).conversatii.value(c.cheie()).mesaje.size(), 3);
        QCOMPARE(pagina->casete().size(), 1);
        Capturi::fa(caseta, QStringLiteral("caseta-mesaj-eroare"));

        f.eroare.reset();
        // The card outlived the failure, so the same pointer serves the second attempt, this time
        // without the dialog. Once the card list is empty below, the pointer is not to be used
        // again.
        caseta->trimiteMesajul();
        QTRY_COMPARE(pagina->casete().size(), 0);
        QCOMPARE(f.trimise, QStringList{QStringLiteral("Da, vi-l păstrăm! 🎉")});
        QCOMPARE(Mesaje::citeste(f.dir.path()).conversatii.value(c.cheie()).mesaje.size(), 4);
        RandConversatie *rand = pagina->rand(c.cheie());
        QVERIFY(rand);
        QCOMPARE(rand->linieUltimul()->text(), QStringLiteral("Tu: Da, vi-l păstrăm! 🎉"));
        QVERIFY(!rand->eticheta());
        QCOMPARE(pagina->golAsteapta()->text(), QStringLiteral("Niciun mesaj nu așteaptă răspuns. Mesajele noi apar aici."));
    }

    // The demo bakery's page: the filter bar, errors in key order, the badge, cards of the last
    // four messages, rows that open to every message, resolving, and the demo command.
    void pagina()
    {
        FixturaMesajePagina f;
        const ConversatiePrivata lunga = conversatiePagina(QStringLiteral("instagram"), QStringLiteral("lung"),
                                                           QStringLiteral("@maria.ionescu 👍🏽"), {700, 600, 500, 400, 300, 200, 100});
        // 3000 minutes are 50 hours, so this conversation waits for a reply but can no longer get
        // one from the card. Its text is cleared below to make it an attachment.
        ConversatiePrivata veche = conversatiePagina(QStringLiteral("facebook"), QStringLiteral("vechi"),
                                                     QStringLiteral("Cristina Mărgărit"), {3000});
        veche.mesaje.last().text.clear();
        // Our message is the last, so this one gets a row but no card: three rows and two cards in
        // all.
        const ConversatiePrivata raspunsa = conversatiePagina(QStringLiteral("facebook"), QStringLiteral("ok"),
                                                              QStringLiteral("Radu Șerban"), {50, 40}, true);
        for (const ConversatiePrivata &c : {lunga, veche, raspunsa})
            f.instantaneu.conversatii.insert(c.cheie(), c);
        // Put in before Facebook's error, yet expected after it: the order comes from the keys,
        // where "facebook" sorts ahead of "instagram".
        f.instantaneu.erori.insert(QStringLiteral("instagram"), QStringLiteral("Conectează din nou Instagram în Setări."));
        f.instantaneu.erori.insert(QStringLiteral("facebook"), QStringLiteral("Pagina nu mai e conectată."));
        QWidget fereastra;
        MesajeFirma *pagina = f.pagina(&fereastra, true);
        QTRY_COMPARE(pagina->casete().size(), 2);

        QVERIFY(pagina->baraFiltru());
        QCOMPARE(pagina->baraFiltru()->width(), 348);
        QCOMPARE(pagina->liniiEroare(),
                 (QStringList{QStringLiteral("⚠ Messenger: Pagina nu mai e conectată."),
                              QStringLiteral("⚠ Instagram: Conectează din nou Instagram în Setări.")}));
        QCOMPARE(pagina->antetAsteapta()->insigna()->numar(), 2);
        QVERIFY(!pagina->antetToate()->insigna()->isVisible());
        QCOMPARE(pagina->cadru()->textStare()->text(), QStringLiteral("Actualizat acum 6 minute"));
        QCOMPARE(pagina->randuri().size(), 3);
        QCOMPARE(pagina->randuri().constLast()->conversatie().cheie(), veche.cheie());

        // The card shows the last four messages in stored order; the open row all seven.
        CasetaConversatie *cardLung = pagina->caseta(lunga.cheie());
        QVERIFY(cardLung);
        // Of the seven messages, mid(3) drops indexes 0 to 2 and leaves the last four.
        QCOMPARE(cardLung->bule()->mesaje(), lunga.mesaje.mid(3));
        QVERIFY(cardLung->poateRaspunde());
        CasetaConversatie *cardVechi = pagina->caseta(veche.cheie());
        QVERIFY(!cardVechi->poateRaspunde());
        QVERIFY(texteEtichete(cardVechi).contains(QStringLiteral("Fără text (fotografie, film sau atașament).")));

        RandConversatie *rand = pagina->rand(lunga.cheie());
        // A closed row has no bubbles at all. They exist once Space opens the row and are gone
        // again after Return closes it.
        QVERIFY(!rand->bule());
        rand->antet()->setFocus();
        QTest::keyClick(rand->antet(), Qt::Key_Space);
        QVERIFY(pagina->stare()->deschise().contains(lunga.cheie()));
        QCOMPARE(rand->bule()->mesaje().size(), 7);
        QTest::keyClick(rand->antet(), Qt::Key_Return);
        QVERIFY(!rand->bule());

        // Every row opens on the demo command, which also scrolls the page.
        pagina->stare()->laComandaDemo({{QStringLiteral("mesaje"), QStringLiteral("deschise")},
                                        {QStringLiteral("derulare"), QStringLiteral("250")}});
        for (RandConversatie *r : pagina->randuri())
            QVERIFY(r->deschisa() && r->bule());
        // A scroll bar limits its value to its range, so 250 is reached only if the opened rows
        // make the content at least that much taller than the view. The range follows the layout,
        // hence the wait.
        QTRY_COMPARE(pagina->cadru()->derulare()->verticalScrollBar()->value(), 250);
        pagina->stare()->laComandaDemo({{QStringLiteral("derulare"), QStringLiteral("nan")}});
        QCoreApplication::processEvents();
        QCOMPARE(pagina->cadru()->derulare()->verticalScrollBar()->value(), 250);
        pagina->cadru()->derulare()->verticalScrollBar()->setValue(0);
        // The bubbles fade in, and the fading ends.
        for (RandConversatie *r : pagina->randuri())
            QTRY_VERIFY(!r->bule()->graphicsEffect());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        Capturi::fa(&fereastra, QStringLiteral("pagina-mesaje"));
        Capturi::fa(cardLung, QStringLiteral("caseta-mesaj"));
        Capturi::fa(rand, QStringLiteral("rand-conversatie-deschis"));

        // "Rezolvat" takes the card out; the row stays, without its marker.
        QVERIFY(pagina->rand(veche.cheie())->eticheta());
        cardVechi->butonRezolvat()->click();
        QTRY_COMPARE(pagina->casete().size(), 1);
        QCOMPARE(pagina->antetAsteapta()->insigna()->numar(), 1);
        QVERIFY(!pagina->rand(veche.cheie())->eticheta());
        // Without a valid temporary folder the missing file would prove nothing. On a demo page,
        // resolving must leave no trace on disk.
        QVERIFY(f.dir.isValid() && !QFileInfo::exists(f.dir.path() + QStringLiteral("/.mesaje-rezolvate.json")));

        // The filter narrows both lists, not the errors.
        pagina->stare()->setFiltru(QStringLiteral("facebook"));
        QCOMPARE(pagina->randuri().size(), 2);
        QCOMPARE(pagina->casete().size(), 0);
        QCOMPARE(pagina->liniiEroare().size(), 2);
    }

    // One network: no bar; nothing at all: the texts of an empty page.
    void paginaGoala_data()
    {
        QTest::addColumn<QStringList>("retele");
        QTest::addColumn<bool>("bara");
        QTest::newRow("o rețea") << QStringList{"instagram"} << false;
        QTest::newRow("nimic") << QStringList() << false;
    }

    void paginaGoala()
    {
        QFETCH(QStringList, retele);
        QFETCH(bool, bara);
        FixturaMesajePagina f;
        for (const QString &r : retele) {
            // Our message is the last, so even the page with one conversation has nothing waiting.
            // Only the page without conversations shows the second empty text as well.
            const ConversatiePrivata c = conversatiePagina(r, QStringLiteral("1"), QStringLiteral("@ana"), {10}, true);
            f.instantaneu.conversatii.insert(c.cheie(), c);
        }
        QWidget fereastra;
        MesajeFirma *pagina = f.pagina(&fereastra, true);
        QCOMPARE(pagina->baraFiltru() != nullptr, bara);
        QVERIFY(!pagina->antetAsteapta()->insigna()->isVisible());
        QVERIFY(pagina->golAsteapta()->isVisible());
        QCOMPARE(pagina->golToate()->isVisible(), retele.isEmpty());
        QVERIFY(!pagina->blocErori()->isVisible());
    }
};

CORVALINA_TEST_MAIN(TestMesajeFirma)
#include "tst_mesajefirma.moc"
