#include "app/bucle.h"
#include "asteptaredetest.h"
#include "commands/comandaraspuns.h"
#include "commands/comenzidetest.h"
#include "engagement/mesaje.h"
#include "mediudetest.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/aplicatie.h"
#include "platform/depozitsecrete.h"
#include "platform/instantaunica.h"
#include "platform/setari.h"
#include "server/autentificareweb.h"
#include "server/demo.h"
#include "server/seif.h"

#include <QJsonArray>
#include <QTimer>

namespace {

const QString idNormal = QStringLiteral("ro.corvalina.social");
const QString idLucru = QStringLiteral("ro.corvalina.social.lucru");

// The variable has to change before the reload, because the settings object is shared by the whole
// process and must be read again for the new identifier.
void devino(const QString &identificator)
{
    qputenv("CORVALINA_IDENTIFICATOR", identificator.toUtf8());
    Setari::instanta().reincarca();
}

// A plain function, so its address can serve as the clock of the reply services, while the
// conversation is dated from the same moment.
QDateTime ceasLucru()
{
    return QDateTime(QDate(2026, 12, 16), QTime(10, 30), Qt::UTC);
}

// A client wrote an hour ago and waits for an answer.
InstantaneuMesaje oConversatie(const QString &id)
{
    ConversatiePrivata c;
    c.retea = QStringLiteral("facebook");
    c.idRetea = id;
    c.cont = QStringLiteral("pagina-1");
    c.interlocutor = QStringLiteral("Ioana Popescu 👍🏽");
    c.idInterlocutor = QStringLiteral("u-") + id;
    c.ultimulPrimit = ceasLucru().addSecs(-3600);
    // The message bears the same time as ultimulPrimit, 09:30 against the clock's 10:30, so the
    // conversation and its only message agree.
    c.mesaje << MesajPrivat{QStringLiteral("m-") + id, QStringLiteral("Aveți cozonac cu nucă? 🌰"), *c.ultimulPrimit, false};
    InstantaneuMesaje m;
    // Stored under the key the conversation computes for itself.
    m.conversatii.insert(c.cheie(), c);
    return m;
}

} // namespace

// The work build started beside the normal build: it works on the normal build's businesses,
// session and folders, and a sign-in it starts comes back to it, not to the normal build.
class TestBuildLucru : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Deletes the session under both identifiers, whichever of them it was written under, so
    // nothing from these tests stays in the secret store.
    void cleanupTestCase()
    {
        for (const QString &id : {idNormal, idLucru})
            DepozitSecrete::sterge(id, Seif::contSesiune());
    }

    void lucreazaPeFirmeleSiSesiuneaBuilduluiNormal()
    {
        const QString principal = m_dir.path() + QStringLiteral("/Firme");
        QVERIFY(QDir().mkpath(principal));
        const QStringList nume{QStringLiteral("Brutăria Ană 🥐"), QStringLiteral("Cafeneaua Boabe Bune ☕")};

        // The normal build: signed in, two businesses in the main folder.
        devino(idNormal);
        // Set only under the normal identifier; the folder check further down passes only if the
        // work build finds this value as well.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        Seif::scrieSesiunea("sesiune-normal");
        {
            // The inner scope closes this store before the work build opens its own.
            DepozitFirme normal(Demo::caleDepozit());
            for (const QString &n : nume) {
                auto *f = new Firma(n, {Retea::facebook});
                normal.insereaza(f);
                Foldere::pregatesteFolderFirma(*f);
            }
        }

        devino(idLucru);
        // Nothing was written under the work identifier, so this value can only come from the
        // normal build's session.
        QCOMPARE(Seif::citesteSesiunea(), std::optional<QByteArray>("sesiune-normal"));
        // The path is worked out again after the switch; finding both names here means that it
        // leads to the same businesses.
        DepozitFirme lucru(Demo::caleDepozit());
        auto mediu = std::make_shared<Bucle::Mediu>();
        mediu->firme = [&lucru] { return lucru.firme(false); };
        const Bucle::ListaFirme lista = Bucle::listaFirme(*mediu);
        QStringList vazute;
        CerereFisier::FirmeComanda firme;
        for (const Bucle::IntrareFirma &f : lista) {
            vazute << f.nume;
            // The path is tested before it is dereferenced, and the loops below rely on that when
            // they use *f.folder.
            QVERIFY2(f.folder && f.folder->startsWith(principal), qPrintable(f.nume));
            firme.append({f.id, f.nume, f.folder});
        }
        QCOMPARE(vazute, nume);

        // Each business holds a dry-run request; the work build answers both.
        for (const CerereFisier::FirmaComanda &f : firme) {
            // The request refers to the conversation by its id, c1, so the conversation is saved
            // in the same folder first.
            Mesaje::salveaza(oConversatie(QStringLiteral("c1")), *f.folder);
            FisiereDeTest::scrieFisier(*f.folder + QStringLiteral("/raspunde.json"),
                                       R"({"raspunsuri": [{"tip": "mesaj", "retea": "facebook", "id": "c1", "text": "Da, avem până la 18:00! 🎉", "proba": true}]})");
        }
        // Starts from the application's own services and replaces only the clock and the two mode
        // flags.
        ComandaRaspuns::Servicii servicii = ComandaRaspuns::Servicii::aplicatiei();
        servicii.acum = &ceasLucru;
        servicii.demo = false;
        servicii.lucru = true;
        asteapta(ComandaRaspuns::verificaCereri(firme, servicii));
        for (const CerereFisier::FirmaComanda &f : firme) {
            // Each request must leave one answer without an error, and its file must be gone, so
            // that a later check does not find it again.
            const QJsonArray raspunsuri =
                ComenziDeTest::raspuns(*f.folder + QStringLiteral("/raspunde-raspuns.json")).value("raspunsuri").toArray();
            QCOMPARE(raspunsuri.size(), 1);
            QVERIFY2(!raspunsuri.at(0).toObject().contains("eroare"), qPrintable(f.nume));
            QVERIFY(!QFile::exists(*f.folder + QStringLiteral("/raspunde.json")));
        }
    }

    void callbackulAjungeLaBuildulCareACerut_data()
    {
        // cere starts the sign-in, primeste is the build the browser launches with the address,
        // and predat says whether primeste has to pass it on.
        QTest::addColumn<QString>("cere");
        QTest::addColumn<QString>("primeste");
        QTest::addColumn<bool>("predat");
        QTest::newRow("lucrul cere, browserul pornește buildul normal") << idLucru << idNormal << true;
        QTest::newRow("normalul cere și primește") << idNormal << idNormal << false;
        QTest::newRow("lucrul cere și primește") << idLucru << idLucru << false;
    }
    void callbackulAjungeLaBuildulCareACerut()
    {
        QFETCH(QString, cere);
        QFETCH(QString, primeste);
        QFETCH(bool, predat);

        devino(cere);
        InstantaUnica instanta(cere);
        // The asking build takes its single-instance place, as a running application would, so a
        // handed-over address has somewhere to arrive and goes on to the waiting sign-in.
        QVERIFY(instanta.preia());
        connect(&instanta, &InstantaUnica::adresaPrimita, this, [](const QUrl &a) { FereastraWeb::livreaza(a); });
        const QString stare = AutentificareWeb::stareNoua();
        // The state text carries the identifier of the build that asked, so any build that gets
        // the address can tell where it belongs.
        QCOMPARE(AutentificareWeb::identificatorCerut(QUrl(QStringLiteral("corvalinasocial://logare?stare=") + stare)), cere);
        const QUrl callback(QStringLiteral("corvalinasocial://logare?stare=%1&preluare=p-1").arg(stare));

        // Takes the browser's place. The callback waits for the event loop, so the opener returns
        // true first and the address comes back afterwards, as it would from a real browser.
        FereastraWeb::seteazaDeschizator([&](const QUrl &) {
            // The browser's hand-back launches `primeste` with the address.
            QTimer::singleShot(0, this, [&] {
                devino(primeste);
                // Another build's process has no waiting sign-in: only the hand-over reaches it.
                if (!AutentificareWeb::predaBuilduluiCareACerut(callback) && primeste == cere)
                    FereastraWeb::livreaza(callback);
            });
            return true;
        });
        FereastraWeb fereastra;
        // If the address never arrives, the sign-in is cancelled after five seconds and the
        // comparison fails instead of the test hanging.
        QTimer::singleShot(5000, &fereastra, &FereastraWeb::anuleaza);
        const QUrl primit = asteapta(fereastra.autentifica(QUrl(QStringLiteral("http://127.0.0.1/start")), stare, true,
                                                           {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
        QCOMPARE(primit, callback);
        // Asked once more as the receiver, with instanta still holding the asker's place: true
        // only where the two builds differ, since a build has nothing to hand over to itself.
        devino(primeste);
        QCOMPARE(AutentificareWeb::predaBuilduluiCareACerut(callback), predat);
    }
};

CORVALINA_TEST_MAIN(TestBuildLucru)
#include "tst_buildlucru.moc"
