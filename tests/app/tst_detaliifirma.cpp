/*
 * Drives the settings page of one business through keys, clicks, focus moves and emitted signals,
 * then reads the result back from the widgets, the stored settings, the Firma object and the
 * folders on disk. Qt Test runs init() and cleanup() around each test and each data row, so the
 * businesses, the account and the main folder are new, while Setari is shared by the process and
 * has to be put back by hand. Pages come from ecran() and live inside the test, so they are gone
 * before cleanup() frees what they point to.
 */
#include "app/views/detaliifirma.h"
#include "app/views/editorecran.h"
#include "app/views/previzualizareecran.h"
#include "capturi.h"
#include "connections/views/conexiuniretele.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "notifications/rezumatdimineata.h"
#include "platform/amanare.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "server/comandademo.h"
#include "server/contcorvalina.h"
#include "server/seif.h"
#include "style/bilaalegere.h"
#include "style/butonpower.h"
#include "style/campsticla.h"
#include "style/dosardosaria.h"
#include "style/estomparederulare.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

using ComandaDetalii = QMap<QString, QString>;

// The business's settings screen on a temporary main folder: the name field and its commit, the
// working folder, the morning summary, the opening-screen editor and the demo's scrolling.
class TestDetaliiFirma : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_principal;
    // The business that ecran() shows. One row of numeleTastatRamaneLaFirmaLui frees it while the
    // page is still open, so code after that point has to test it for null.
    std::unique_ptr<Firma> m_a;
    std::unique_ptr<Firma> m_b;
    std::unique_ptr<ContCorvalina> m_cont;

    // Builds a hidden page for m_a, with the same palette and size each time so the tests start
    // from one layout. The caller owns it and decides when to show it, because some tests look at
    // the page before its first frame.
    std::unique_ptr<DetaliiFirma> ecran(bool demo = false)
    {
        auto d = std::make_unique<DetaliiFirma>(m_a.get(), MeniuCont{}, demo, *m_cont);
        d->setPalette(Tema::paletaIntunecata(d->palette()));
        d->arataFolder = [](Firma &) {};
        d->resize(1000, 700);
        return d;
    }

    // Tests of focus need this first, since a widget in an inactive window does not report
    // hasFocus(). QVERIFY returns from this helper only: after a timeout the test is marked as
    // failed, but the caller runs on.
    static void arataActiv(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // What a keyboard types, emoji and diacritics included: one key event carrying the text.
    static void tasteaza(QWidget *w, const QString &text)
    {
        QKeyEvent apasare(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &apasare);
    }

    // The controls Tab reaches, in the order it reaches them.
    static QStringList ordineTab(QWidget &fereastra)
    {
        QStringList ordine;
        for (QWidget *w = fereastra.nextInFocusChain(); w && w != &fereastra; w = w->nextInFocusChain()) {
            // isVisibleTo leaves out controls hidden inside the window. Qt::TabFocus is one bit of
            // the policy: StrongFocus and WheelFocus contain it and are listed, ClickFocus and
            // NoFocus are not.
            if (w->isVisibleTo(&fereastra) && (w->focusPolicy() & Qt::TabFocus))
                ordine << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
                              + QLatin1Char(' ') + w->accessibleName();
        }
        return ordine;
    }

    QStringList foldere() const { return QDir(m_principal).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

public:
    TestDetaliiFirma() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.detalii"); }

private slots:
    // The main folder has to exist and be stored in Setari before pregatesteFolderFirma runs,
    // because the businesses' folders are made under it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_principal = m_dir->path() + QStringLiteral("/Principal");
        QDir().mkpath(m_principal);
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
        // rezumatul() stores an hour and flips the switch, and Setari outlives a test, so both
        // keys are cleared to bring the defaults back.
        Setari::instanta().sterge(RezumatDimineata::cheiePornit);
        Setari::instanta().sterge(RezumatDimineata::cheieOra);
        m_a = std::make_unique<Firma>(QStringLiteral("Brutăria Ionescu 🥐"), QSet<Retea>{Retea::facebook});
        m_b = std::make_unique<Firma>(QStringLiteral("Cafeneaua Boabe Bune ☕"), QSet<Retea>{Retea::instagram});
        Foldere::pregatesteFolderFirma(*m_a);
        Foldere::pregatesteFolderFirma(*m_b);
        Seif::stergeSesiunea();
        m_cont = std::make_unique<ContCorvalina>();
    }

    // Frees the account and the businesses while their folders still exist; the temporary
    // directory goes last and deletes its contents with it. Qt Test calls this after a failed test
    // too.
    void cleanup()
    {
        m_cont.reset();
        m_a.reset();
        m_b.reset();
        m_dir.reset();
    }

    // ---- the name ----

    // First, while nothing in this process has been painted: a launch holds its work for the first
    // frame. The page makes only what that frame shows; the networks' cards and the sections below
    // are made after it, and end up with the height and the Tab order of a page made whole.
    void laLansareSubLiniaVineDupaPrimulCadru()
    {
        QObject lansare;
        bool pictat = false;
        // The callback marks the first paint. Until then a page made by ecran() holds back its
        // lower sections, which is what the checks before arataActiv look at.
        Amanare::dupaPrimaPictare(&lansare, [&] { pictat = true; });
        auto amanat = ecran();
        QVERIFY(!amanat->conexiuni()->listaVizibila());
        QVERIFY(amanat->conexiuni()->carduriAfisate().isEmpty());
        for (const char *ancora : {"cheiProprii", "rezumat"})
            QVERIFY(!amanat->ancora(QString::fromLatin1(ancora)));
        QVERIFY(!amanat->previzualizare());
        QVERIFY(!amanat->conexiuni()->isHidden());
        arataActiv(*amanat);
        QTRY_VERIFY(pictat);
        QVERIFY(amanat->conexiuni()->listaVizibila());
        for (const char *ancora : {"cheiProprii", "rezumat"})
            QVERIFY(amanat->ancora(QString::fromLatin1(ancora))->isVisible());

        auto imediat = ecran();
        arataActiv(*imediat);
        QCoreApplication::processEvents();
        QCOMPARE(amanat->zona()->widget()->height(), imediat->zona()->widget()->height());
        QCOMPARE(ordineTab(*amanat), ordineTab(*imediat));
        // Two empty lists would compare equal as well; the lower bound shows that the walk really
        // found the page's controls.
        QVERIFY(ordineTab(*imediat).size() > 20);
    }

    void numeleTastatRamaneLaFirmaLui_data()
    {
        // dupa is what happens between the typing and the field's loss of focus, and numeA is the
        // name the first business must end up with. Only plain leaving stores the typed text:
        // putting another business on the page or hiding the page drops it.
        QTest::addColumn<QString>("dupa");
        QTest::addColumn<QString>("numeA");
        QTest::newRow("plecare din câmp") << "nimic" << QStringLiteral("Brutăria Ionescu 🥐 și fiii 🇷🇴");
        QTest::newRow("altă firmă pe ecran") << "altaFirma" << QStringLiteral("Brutăria Ionescu 🥐");
        QTest::newRow("firma ștearsă") << "stearsa" << QString();
        QTest::newRow("ecranul dispare") << "ascuns" << QStringLiteral("Brutăria Ionescu 🥐");
    }

    void numeleTastatRamaneLaFirmaLui()
    {
        QFETCH(QString, dupa);
        QFETCH(QString, numeA);
        QWidget fereastra;
        auto *rand = new QVBoxLayout(&fereastra);
        // Declared after fereastra, so the page is destroyed first and takes itself out of its
        // parent. In the other order the window would delete it as a child and the unique_ptr
        // would delete it again.
        auto d = ecran();
        auto *alt = new QPushButton(QStringLiteral("alt"), &fereastra);
        rand->addWidget(d.get());
        rand->addWidget(alt);
        fereastra.resize(1000, 700);
        arataActiv(fereastra);
        QLineEdit *camp = d->campNume()->camp();
        camp->setFocus();
        QVERIFY(camp->hasFocus());
        camp->end(false);
        tasteaza(camp, QStringLiteral(" și fiii 🇷🇴"));
        QCOMPARE(camp->text(), QStringLiteral("Brutăria Ionescu 🥐 și fiii 🇷🇴"));
        if (dupa == QLatin1String("altaFirma"))
            d->setFirma(m_b.get());
        else if (dupa == QLatin1String("stearsa"))
            m_a.reset();
        else if (dupa == QLatin1String("ascuns"))
            d->hide();
        // The field's focus loss comes after the change.
        alt->setFocus();
        QVERIFY(!camp->hasFocus());
        if (m_a)
            QCOMPARE(m_a->nume(), numeA);
        QCOMPARE(m_b->nume(), QStringLiteral("Cafeneaua Boabe Bune ☕"));
        if (dupa == QLatin1String("altaFirma")) {
            QCOMPARE(camp->text(), m_b->nume());
            // From now on the field is the other business's own.
            camp->setFocus();
            camp->selectAll();
            tasteaza(camp, QStringLiteral("Cafeneaua 👍🏽"));
            QTest::keyClick(camp, Qt::Key_Return);
            QCOMPARE(m_b->nume(), QStringLiteral("Cafeneaua 👍🏽"));
            QCOMPARE(m_a->nume(), QStringLiteral("Brutăria Ionescu 🥐"));
        }
    }

    // Return and the later loss of focus are two chances to store the same name. The first stores
    // it with the outer spaces cut and the folder takes the new name; the second finds nothing to
    // change, so one signal is counted.
    void returSiPlecareaSchimbaNumeleOdata()
    {
        auto d = ecran();
        arataActiv(*d);
        QLineEdit *camp = d->campNume()->camp();
        camp->setFocus();
        camp->selectAll();
        tasteaza(camp, QStringLiteral("  Cofetăria Dulce 👩‍👩‍👧  "));
        QSignalSpy scrieri(m_a.get(), &Firma::numeChanged);
        QTest::keyClick(camp, Qt::Key_Return);
        d->butonFolder()->setFocus();
        QCOMPARE(scrieri.size(), 1);
        QCOMPARE(m_a->nume(), QStringLiteral("Cofetăria Dulce 👩‍👩‍👧"));
        QCOMPARE(camp->text(), QStringLiteral("Cofetăria Dulce 👩‍👩‍👧"));
        QCOMPARE(foldere(), (QStringList{QStringLiteral("Cafeneaua Boabe Bune ☕"), QStringLiteral("Cofetăria Dulce 👩‍👩‍👧")}));
        QCOMPARE(d->textCale()->text(), QStringLiteral(".../ Cofetăria Dulce 👩‍👩‍👧"));
        QVERIFY(!d->alerta());
    }

    void folderulCareNuUrmeazaAratAlerta()
    {
        auto d = ecran();
        arataActiv(*d);
        // The setting is removed once the page is built, so storing the name works and renaming
        // the folder fails. The name stays changed even so: the alert is about the folder alone.
        Setari::instanta().sterge(QStringLiteral("folderPrincipal"));
        QLineEdit *camp = d->campNume()->camp();
        camp->setFocus();
        camp->selectAll();
        tasteaza(camp, QStringLiteral("Ana și Ion"));
        QTest::keyClick(camp, Qt::Key_Return);
        // QPointer turns null when the box is deleted. That can happen later, from the event loop,
        // so the test waits for it after accept().
        QPointer<QMessageBox> alerta = d->alerta();
        QVERIFY(alerta);
        QCOMPARE(alerta->windowTitle(), QStringLiteral("Problemă cu folderul"));
        QCOMPARE(alerta->informativeText(), QStringLiteral("Nu este ales folderul principal."));
        QCOMPARE(m_a->nume(), QStringLiteral("Ana și Ion"));
        alerta->accept();
        QTRY_VERIFY(!alerta);
        // The same name again is stored already: nothing is tried and nothing shows.
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Return);
        QVERIFY(!d->alerta());
    }

    // Choosing one ball clears the other, sets persoanaFizica on the business and swaps the hint
    // in the name field. The name itself must come through both changes untouched.
    void formaJuridicaSchimbaIndiciul()
    {
        auto d = ecran();
        arataActiv(*d);
        QCOMPARE(d->campNume()->camp()->placeholderText(), QStringLiteral("Numele firmei"));
        QVERIFY(d->bilaJuridica()->aleasa());
        // From the keyboard: Tab reaches the ball, Space chooses.
        d->bilaFizica()->setFocus();
        QTest::keyClick(d->bilaFizica(), Qt::Key_Space);
        QVERIFY(m_a->persoanaFizica());
        QVERIFY(d->bilaFizica()->aleasa());
        QVERIFY(!d->bilaJuridica()->aleasa());
        QCOMPARE(d->campNume()->camp()->placeholderText(), QStringLiteral("Numele"));
        // Clicking the title chooses as well as the ball does.
        QTest::mouseClick(d->bilaJuridica(), Qt::LeftButton, {}, QPoint(d->bilaJuridica()->width() - 4, d->bilaJuridica()->height() / 2));
        QVERIFY(!m_a->persoanaFizica());
        QCOMPARE(d->campNume()->camp()->placeholderText(), QStringLiteral("Numele firmei"));
        QCOMPARE(m_a->nume(), QStringLiteral("Brutăria Ionescu 🥐"));
    }

    // ---- the working folder ----

    void folderulDeLucru_data()
    {
        // plin tells whether the working folder exists on disk, buton is the button's text, and an
        // empty linie means that the page has no path line. A missing folder looks the same
        // whether it was the default one or one set on the business.
        QTest::addColumn<QString>("caz");
        QTest::addColumn<bool>("plin");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("linie");
        QTest::newRow("în folderul principal") << "principal" << true << "Schimbă" << QStringLiteral(".../ Brutăria Ionescu 🥐");
        QTest::newRow("șters din afară") << "sters" << false << "Alege" << QString();
        QTest::newRow("folder propriu") << "propriu" << true << "Schimbă" << QStringLiteral(".../ Dosarul meu 👍🏽");
        QTest::newRow("folder propriu dispărut") << "propriuDisparut" << false << "Alege" << QString();
    }

    void folderulDeLucru()
    {
        QFETCH(QString, caz);
        QFETCH(bool, plin);
        QFETCH(QString, buton);
        QFETCH(QString, linie);
        const QString propriu = m_dir->path() + QStringLiteral("/Dosarul meu 👍🏽");
        if (caz == QLatin1String("sters"))
            QVERIFY(QDir(*Foldere::folderFirma(*m_a)).removeRecursively());
        // startsWith takes in both propriu and propriuDisparut. The second is created, assigned
        // and then removed, which leaves the business holding a path that leads nowhere.
        if (caz.startsWith(QLatin1String("propriu"))) {
            QDir().mkpath(propriu);
            m_a->setCaleFolderPropriu(propriu);
            if (caz == QLatin1String("propriuDisparut"))
                QDir(propriu).removeRecursively();
        }
        auto d = ecran();
        int aratari = 0;
        d->arataFolder = [&aratari](Firma &) { ++aratari; };
        d->show();
        QCOMPARE(d->folderulExista(), plin);
        QCOMPARE(d->dosarPlin(), plin);
        QCOMPARE(d->butonFolder()->text(), buton);
        QCOMPARE(d->dosar()->toolTip(), plin ? QDir::cleanPath(*Foldere::folderFirma(*m_a)) : QStringLiteral("Alege folderul de lucru"));
        QCOMPARE(d->textCale() ? d->textCale()->text() : QString(), linie);
        // The middle of the tab is level with the middle of the button, the path line below it.
        const QRect dosar(d->dosar()->mapTo(d.get(), QPoint()), d->dosar()->size());
        const QRect b(d->butonFolder()->mapTo(d.get(), QPoint()), d->butonFolder()->size());
        QVERIFY(qAbs(dosar.center().y() - b.center().y()) <= 1);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1; the 10 is the gap.
        // A button at y 100 with height 40 has its bottom at 139, so the line starts at 150.
        if (d->textCale())
            QCOMPARE(d->textCale()->mapTo(d.get(), QPoint()).y(), b.bottom() + 1 + 10);

        // One click has two outcomes: a folder that exists is shown through arataFolder, a missing
        // one opens the folder dialog, and the checks rule out both at once.
        emit d->dosar()->clicked();
        QCOMPARE(aratari, plin ? 1 : 0);
        QCOMPARE(d->dialogFolder() != nullptr, !plin);
        if (d->dialogFolder())
            d->dialogFolder()->reject();
    }

    void folderulAlesDevinePropriu()
    {
        // A campaign in the old folder gives the comparison below something to lose: choosing a
        // new folder neither moves nor copies what the old one holds.
        FisiereDeTest::scrieFisier(*Foldere::folderFirma(*m_a) + QStringLiteral("/Campanii/Toamnă 🍂/campanie.json"), "{}");
        const QString nou = m_dir->path() + QStringLiteral("/Noul folder 🇷🇴");
        QDir().mkpath(nou);
        const QString vechi = *Foldere::folderFirma(*m_a);
        const QStringList continutVechi = QDir(vechi).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        auto d = ecran();
        d->show();
        d->butonFolder()->click();
        QVERIFY(d->dialogFolder());
        emit d->dialogFolder()->fileSelected(nou);
        QCOMPARE(m_a->caleFolderPropriu(), nou);
        QCOMPARE(d->textCale()->text(), QStringLiteral(".../ Noul folder 🇷🇴"));
        QCOMPARE(QDir(vechi).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), continutVechi);
        QVERIFY(QDir(nou).isEmpty());
        // A cancelled choice changes nothing.
        d->dialogFolder()->reject();
        d->laFolderAles(QString());
        QCOMPARE(m_a->caleFolderPropriu(), nou);
    }

    void aratareaEsuataAfiseazaAlerta()
    {
        auto d = ecran();
        // The function throws where the page calls it. laClicDosar() has to catch the error and
        // put its text in the alert, because an exception must not travel through Qt's event loop.
        d->arataFolder = [](Firma &) { throw EroareFoldere(QStringLiteral("Folderul de lucru ales nu mai este disponibil: /x. Alege-l din nou din Setări.")); };
        d->show();
        d->laClicDosar();
        QVERIFY(d->alerta());
        QCOMPARE(d->alerta()->informativeText(),
                 QStringLiteral("Folderul de lucru ales nu mai este disponibil: /x. Alege-l din nou din Setări."));
    }

    // ---- the morning summary ----

    void rezumatul()
    {
        // 14 lies outside the entries from 6 to 12, which lets the test see the list with no entry
        // selected before an hour is chosen.
        Setari::instanta().seteaza(RezumatDimineata::cheieOra, 14);
        auto d = ecran();
        d->show();
        QStringList intrari;
        for (int i = 0; i < d->alegereOra()->count(); ++i)
            intrari << d->alegereOra()->itemText(i);
        QCOMPARE(intrari, (QStringList{"6:00", "7:00", "8:00", "9:00", "10:00", "11:00", "12:00"}));
        QVERIFY(d->comutatorRezumat()->isChecked());
        QVERIFY(d->randOra()->isVisible());
        // An hour outside the list matches no entry.
        QCOMPARE(d->alegereOra()->currentIndex(), -1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand. Index 1 is the hour 6 + 1, and 7 is what must be stored.
        d->alegereOra()->setCurrentIndex(1);
        emit d->alegereOra()->activated(1);
        QCOMPARE(Setari::instanta().valoare(RezumatDimineata::cheieOra).toInt(), 7);
        d->comutatorRezumat()->click();
        QCOMPARE(Setari::instanta().boolean(RezumatDimineata::cheiePornit, true), false);
        QVERIFY(!d->randOra()->isVisible());
        d->comutatorRezumat()->click();
        QVERIFY(d->randOra()->isVisible());
        QCOMPARE(d->alegereOra()->currentText(), QStringLiteral("7:00"));
    }

    // ---- the opening screen ----

    void editorulReconstruiestePrevizualizarea()
    {
        auto d = ecran();
        d->show();
        const int inainte = d->previzualizare()->reconstruiri();
        d->previzualizare()->butonEditeaza()->click();
        QPointer<QWidget> editor = d->editorEcran();
        QVERIFY(editor);
        QVERIFY(qobject_cast<EditorEcran *>(editor));
        // Even a rejected editor raises versiuneEcran and has the preview rebuilt once.
        static_cast<EditorEcran *>(editor.data())->reject();
        QTRY_VERIFY(!editor);
        QCOMPARE(d->versiuneEcran(), 1);
        QCOMPARE(d->previzualizare()->reconstruiri(), inainte + 1);
    }

    void butonulEditeazaSeAjungeDinTastatura()
    {
        auto d = ecran();
        arataActiv(*d);
        QCOMPARE(d->previzualizare()->voal(), 0.0);
        QVERIFY(!d->previzualizare()->butonEditeaza()->isVisible());
        // Focus brings up the veil and the edit button with it. The veil may still be rising when
        // setFocus returns, so its end value is waited for and not compared at once.
        d->previzualizare()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(d->previzualizare()->voal(), 1.0);
        QVERIFY(d->previzualizare()->butonEditeaza()->isVisible());
        QTest::keyClick(d->previzualizare(), Qt::Key_Space);
        QVERIFY(d->editorEcran());
        static_cast<QDialog *>(d->editorEcran())->reject();
    }

    // ---- the demo's scrolling ----

    void derulareaDemo_data()
    {
        // An empty ancora means that the scroll bar must stay where it is, because the command has
        // no derulare key or the page is not in demo mode. A derulare value the page does not know
        // leads to the top anchor.
        QTest::addColumn<bool>("demo");
        QTest::addColumn<ComandaDetalii>("comanda");
        QTest::addColumn<QString>("ancora");
        using Comanda = ComandaDetalii;
        QTest::newRow("chei") << true << Comanda{{"derulare", "chei"}} << "cheiProprii";
        QTest::newRow("rezumat") << true << Comanda{{"derulare", "rezumat"}} << "rezumat";
        QTest::newRow("altceva") << true << Comanda{{"derulare", "🇷🇴 sus"}} << "sus";
        QTest::newRow("fără cheie") << true << Comanda{{"sectiune", "setari"}} << QString();
        QTest::newRow("în afara demo") << false << Comanda{{"derulare", "chei"}} << QString();
    }

    void derulareaDemo()
    {
        QFETCH(bool, demo);
        QFETCH(ComandaDetalii, comanda);
        QFETCH(QString, ancora);
        auto d = ecran(demo);
        d->resize(1000, 500);
        d->show();
        QScrollBar *bara = d->zona()->verticalScrollBar();
        QVERIFY(bara->maximum() > 0);
        bara->setValue(bara->maximum() / 2);
        const int inainte = bara->value();
        emit ComandaDemo::instanta().primita(comanda);
        if (ancora.isEmpty()) {
            QCOMPARE(bara->value(), inainte);
            return;
        }
        const int y = d->ancora(ancora)->mapTo(d->zona()->widget(), QPoint()).y();
        // The bar stops at its maximum, so an anchor near the end cannot reach the top edge: with
        // the anchor at 900 and a maximum of 700 the bar ends at 700.
        QCOMPARE(bara->value(), std::min(y, bara->maximum()));
        QCOMPARE(d->estompare()->sus() > 0, bara->value() > 0);
    }

    void conectareaNuMutaPagina()
    {
        auto d = ecran();
        d->resize(1280, 819);
        arataActiv(*d);
        QList<ButonPower *> butoane = d->findChildren<ButonPower *>();
        QVERIFY(butoane.size() > 2);
        QScrollBar *bara = d->zona()->verticalScrollBar();
        // Puts the first button 200 pixels below the top of the viewport, where it is in view and
        // a scroll in either direction would show in the bar's value.
        bara->setValue(butoane.first()->mapTo(d->zona()->widget(), QPoint()).y() - 200);
        const int inainte = bara->value();
        QVERIFY(inainte > 0);
        butoane.first()->setFocus(Qt::MouseFocusReason);
        QVERIFY(butoane.first()->hasFocus());
        // While a network connects its button gives way to the waiting sign and the others turn
        // off: the focus goes on to the next control, further down the page.
        for (ButonPower *b : butoane.mid(1))
            b->setEnabled(false);
        // Hiding the focused button makes Qt pass the focus on, and a QScrollArea by itself
        // scrolls to the control that receives it. The page has to hold still here, or it would
        // jump while the user waits.
        butoane.first()->setVisible(false);
        QVERIFY(!butoane.first()->hasFocus());
        QCOMPARE(bara->value(), inainte);

        // Tab still brings the control it reaches into view.
        bara->setValue(0);
        QWidget *cu = QApplication::focusWidget();
        QVERIFY(cu);
        QTest::keyClick(cu, Qt::Key_Tab);
        QWidget *urmatorul = QApplication::focusWidget();
        QVERIFY(urmatorul && urmatorul != cu);
        const QRect vazut = d->zona()->viewport()->rect();
        QVERIFY(vazut.intersects(QRect(urmatorul->mapTo(d->zona()->viewport(), QPoint()), urmatorul->size())));
    }

    void captura()
    {
        auto d = ecran();
        m_cont->setStare(ContCorvalina::Stare{QStringLiteral("ana.ionescu@brutăria.ro")});
        d->resize(1000, 1600);
        arataActiv(*d);
        d->campNume()->camp()->setFocus();
        // The account line arrived after the page was built: its layout settles first.
        QCoreApplication::processEvents();
        Capturi::fa(d.get(), QStringLiteral("detalii-firma"));
        d->deruleazaLa(QStringLiteral("rezumat"));
        Capturi::fa(d.get(), QStringLiteral("detalii-firma-rezumat"));
        d->previzualizare()->setFocus(Qt::TabFocusReason);
        // The veil has to be fully up first, or the picture would depend on how far it had risen.
        QTRY_COMPARE(d->previzualizare()->voal(), 1.0);
        Capturi::fa(d->previzualizare(), QStringLiteral("detalii-firma-previzualizare"));

    }
};

CORVALINA_TEST_MAIN(TestDetaliiFirma)
#include "tst_detaliifirma.moc"
