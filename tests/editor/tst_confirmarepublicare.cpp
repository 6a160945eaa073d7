/*
 * Takes the publish confirmation sheet from opening to closing with no real publishing behind it.
 * initTestCase replaces three entries in the operations shared through StareConfirmarePublicare:
 * preparing the images, publishing, and listing the connected networks. The replaced publishing
 * step stops at m_poarta, so the test can look at the sheet before, during and after the run; it
 * then reports success for Facebook and failure for the other networks it was given. textePeFoaie
 * reads the sheet back as a list of strings, which most of the checks search.
 */
#include "capturi.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "editor/schitapostare.h"
#include "editor/starepublicare.h"
#include "editor/views/confirmarepublicare.h"
#include "model/firma.h"
#include "style/stilgrafit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <qcoro/qcorosignal.h>

namespace {

// Holds a publication back until the test lets it go.
class PoartaPublicare : public QObject
{
    Q_OBJECT

signals:
    void deschisa();
};

// Collects what a user could read: labels first, then buttons in square brackets, so that a button
// can't be mistaken for a label with the same words. isVisibleTo asks about visibility relative to
// the sheet, so the result doesn't depend on the sheet itself being shown.
QStringList textePeFoaie(const QWidget &foaie)
{
    QStringList texte;
    for (const QLabel *l : foaie.findChildren<QLabel *>()) {
        if (l->isVisibleTo(&foaie) && !l->text().isEmpty())
            texte << l->text();
    }
    for (const QPushButton *b : foaie.findChildren<QPushButton *>()) {
        if (b->isVisibleTo(&foaie))
            texte << QStringLiteral("[") + b->text() + QStringLiteral("]");
    }
    return texte;
}

// Every offered network but LinkedIn has its account.
QSet<Retea> conectateFoaie()
{
    QSet<Retea> r(reteleDisponibile().cbegin(), reteleDisponibile().cend());
    r.remove(Retea::linkedin);
    return r;
}

} // namespace

// The sheet on screen: it cannot be dismissed while a publication runs, and it shows the
// preview, the progress and the outcome rows of the shared states.
class TestConfirmarePublicare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dosar;
    PoartaPublicare m_poarta;

private slots:
    void initTestCase()
    {
        StilGrafit::instaleaza();
        OperatiiPublicare o = OperatiiPublicare::aplicatiei();
        // One image per network that can leave now. The keys of this map decide which networks get
        // a result below, and the paths are only names, since no file is written at them.
        o.imaginiPregatite = [this](const SchitaPostare &s) -> QCoro::Task<OperatiiPublicare::Imagini> {
            OperatiiPublicare::Imagini imagini;
            for (Retea r : StareConfirmarePublicare::reteleAcum(s, conectateFoaie()))
                imagini.insert(r, {ImaginePregatita{m_dosar.filePath(rawValue(r) + QStringLiteral(".jpg")), 4, 5}});
            co_return imagini;
        };
        // The images come in by value, so they live in the coroutine's own frame and are still
        // there after the wait.
        o.publicaAcum = [this](OperatiiPublicare::Imagini imagini, QMap<Retea, QString>, Firma &, std::optional<ButonGoogle>,
                               QMap<Retea, QString>, std::optional<QStringList>) -> QCoro::Task<QList<RezultatPublicare>> {
            co_await qCoro(&m_poarta, &PoartaPublicare::deschisa);
            QList<RezultatPublicare> r;
            for (auto it = imagini.cbegin(); it != imagini.cend(); ++it) {
                RezultatPublicare rezultat;
                rezultat.retea = it.key();
                rezultat.plecat = it.key() == Retea::facebook;
                if (rezultat.plecat)
                    rezultat.link = QUrl(QStringLiteral("https://www.facebook.com/100/posts/7"));
                else
                    rezultat.eroare = QStringLiteral("<b>Contul</b> nu mai este conectat.");
                r << rezultat;
            }
            co_return r;
        };
        o.conectate = [](QUuid) { return conectateFoaie(); };
        StareConfirmarePublicare::operatii() = o;
    }

    void nuSeInchideCatTimpPublica()
    {
        Firma firma(QStringLiteral("Brutăria Bunicii 🥐"), {}, QUuid::createUuid());
        SchitaPostare s;
        s.setTitlu(QStringLiteral("Cozonac cu nucă 🌰"));
        s.setText(QStringLiteral("Azi la cuptor 👍🏽 🇷🇴"));
        FotoSchita foto;
        foto.id = QUuid::createUuid();
        foto.sursa = QStringLiteral("/Poze/cozonac.jpg");
        foto.imagine = ImaginiDeTest::gradient(400, 500);
        s.setFotografii({foto});
        // Four networks picked, two that leave: TikTok can't be published to yet and LinkedIn has
        // no account. The button must therefore name only Facebook and Threads, and each network
        // left out gets its own line.
        s.setAlese({Retea::facebook, Retea::threads, Retea::tiktok, Retea::linkedin});
        QWidget fereastra;
        fereastra.resize(900, 800);
        fereastra.show();
        auto *foaie = new ConfirmarePublicare(firma, s, &fereastra);
        foaie->open();
        QVERIFY(QTest::qWaitForWindowExposed(foaie));
        const QStringList inainte = textePeFoaie(*foaie);
        QVERIFY2(inainte.contains(QStringLiteral("[Publică pe Facebook și Threads]")), qPrintable(inainte.join(u'|')));
        QVERIFY(inainte.contains(QStringLiteral("Nu pleacă acum (publicarea lor vine la pașii următori): TikTok.")));
        QVERIFY(inainte.contains(QStringLiteral("Neconectate, deci nu pleacă: LinkedIn.")));
        QVERIFY(inainte.contains(QStringLiteral("Pe contul: neconectat")));
        Capturi::fa(foaie, QStringLiteral("confirmare-inainte"));

        // In a dialog, Return presses the default button, so the key below publishes only if the
        // primary button is the default one.
        QVERIFY(foaie->butonPrimar()->isDefault());
        QTest::keyClick(foaie, Qt::Key_Return);
        QVERIFY(foaie->stare()->sePublica());
        // Three ways out are tried in turn: the Escape key, reject() and close(). The sheet must
        // stay visible after all of them.
        QTest::keyClick(foaie, Qt::Key_Escape);
        foaie->reject();
        foaie->close();
        QVERIFY(foaie->isVisible());
        QTRY_VERIFY(textePeFoaie(*foaie).contains(QStringLiteral("Se publică…")));
        Capturi::fa(foaie, QStringLiteral("confirmare-publica"));

        // A signal isn't remembered: sent before the publishing step waits on it, it would be lost
        // and the run would never end.
        emit m_poarta.deschisa();
        QTRY_VERIFY(!foaie->stare()->sePublica());
        QTRY_VERIFY(textePeFoaie(*foaie).contains(QStringLiteral("[Închide]")));
        const QStringList dupa = textePeFoaie(*foaie);
        QCOMPARE(foaie->etichetaTitlu()->text(), QStringLiteral("Postarea n-a plecat peste tot"));
        // A network's message stays plain text.
        QVERIFY2(dupa.contains(QStringLiteral("<b>Contul</b> nu mai este conectat.")), qPrintable(dupa.join(u'|')));
        // Only Facebook left and carries a link, so there is one button to open a post; Threads
        // failed and has none.
        QCOMPARE(dupa.count(QStringLiteral("[Deschide]")), 1);
        QVERIFY(dupa.contains(QStringLiteral("[Copiază textul și deschide Facebook]")));
        auto *text = foaie->findChild<QPlainTextEdit *>(QStringLiteral("textDistribuire"));
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), s.textPentru(Retea::facebook));
        Capturi::fa(foaie, QStringLiteral("confirmare-dupa"));

        QSignalSpy inchisa(foaie, &QDialog::finished);
        QTest::keyClick(foaie, Qt::Key_Escape);
        QCOMPARE(inchisa.count(), 1);
        // Deleting the sheet also takes it out of its parent window, which then doesn't delete it
        // a second time.
        delete foaie;
    }
};

CORVALINA_TEST_MAIN(TestConfirmarePublicare)
#include "tst_confirmarepublicare.moc"
