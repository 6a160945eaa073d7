/*
 * Drives the PIN pad with synthetic key events and a clock moved by hand, then reads back its
 * digits, stage, shown text and success signal. The PIN lives in a test store handed to CodPin,
 * while wrong tries are counted in the one GardaPin instance, which outlives the pads. Because of
 * that shared state, init puts in a new store and clock and resets the guard before each test. A
 * PIN is not checked on the fourth key but after a delay, so tests type, advance the clock and
 * only then compare.
 */
#include "app/codpin.h"
#include "app/gardapin.h"
#include "app/views/introducerepin.h"
#include "ceasdetest.h"
#include "mediudetest.h"
#include "seifpindetest.h"

#include <QKeyEvent>
#include <QSignalSpy>

namespace {
// Sends one key-down and says whether the pad took it.
bool apasa(QWidget *w, int tasta, const QString &text = {}, bool repetat = false)
{
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack and
    // its accepted flag is final when the call returns.
    QKeyEvent e(QEvent::KeyPress, tasta, Qt::NoModifier, text, repetat);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

void tasteaza(QWidget *w, const QString &cifre)
{
    // Key_0 to Key_9 are consecutive, so the offset from '0' gives the key: '7' becomes Key_0 + 7.
    // This holds for ASCII digits only.
    for (QChar c : cifre)
        apasa(w, Qt::Key_0 + (c.unicode() - u'0'), QString(c));
}
} // namespace

// Qt Test runs the private slots in declaration order, with init and cleanup around each data row
// as well as each plain test.
class TestPinPad : public QObject
{
    Q_OBJECT

    std::shared_ptr<SeifPinDeTest> m_seif;
    // The pad's waits, its shake and the lock all follow this one clock.
    std::unique_ptr<CeasDeTest> m_ceas;

    // Types four digits and lets the pad's check run.
    void incearca(IntroducerePin &pad, const QString &pin)
    {
        // The pad must be empty here, or leftover digits would shift the entry.
        tasteaza(&pad, pin);
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs);
        // A failed QVERIFY returns from this helper only, so the calling test carries on after the
        // failure is recorded. The bound suits entries that are refused or lead to the next stage;
        // tests expecting succes type and advance by themselves.
        QVERIFY(pad.cifre().size() < 4);
    }

private slots:
    void init()
    {
        // The test keeps its own pointer to the store so that it can make reads or writes fail
        // midway.
        m_seif = std::make_shared<SeifPinDeTest>();
        CodPin::folosesteSeif(m_seif);
        m_ceas = std::make_unique<CeasDeTest>();
        // Without this reset, misses or a lock left by the previous test would count in the next
        // one.
        GardaPin::instanta().reseteaza();
        // The constant start cancels out in differences, so 400 ms on the test clock is also 400
        // ms of lock time.
        GardaPin::instanta().folosesteCeas([this] { return 1'000'000 + m_ceas->acum(); });
    }

    void cleanup()
    {
        // The guard's lambda dereferences m_ceas, so it has to be taken out before the clock is
        // destroyed.
        GardaPin::instanta().folosesteCeas({});
        m_ceas.reset();
    }

    void primulIndemnDupaPinulStocat_data()
    {
        QTest::addColumn<bool>("stocat");
        QTest::addColumn<IntroducerePin::Etapa>("etapa");
        QTest::addColumn<QString>("text");
        QTest::newRow("fara pin") << false << IntroducerePin::Etapa::alege << "Alege un PIN de 4 cifre";
        QTest::newRow("cu pin") << true << IntroducerePin::Etapa::verifica << "Introdu PIN-ul";
    }
    void primulIndemnDupaPinulStocat()
    {
        QFETCH(bool, stocat);
        QFETCH(IntroducerePin::Etapa, etapa);
        QFETCH(QString, text);
        // The PIN is saved before the pad exists because the stage is read straight after
        // construction.
        if (stocat)
            CodPin::salveaza(QStringLiteral("1234"));
        IntroducerePin pad;
        QCOMPARE(pad.etapa(), etapa);
        QCOMPARE(pad.textAfisat(), text);
        // The opening prompt is not a message: areMesaj stays false although textAfisat has text.
        QVERIFY(!pad.areMesaj());
    }

    void pinulCorectDeblocheazaDupaScurtaAsteptare()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        IntroducerePin pad;
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        tasteaza(&pad, QStringLiteral("2468"));
        QCOMPARE(pad.cifre(), QStringLiteral("2468"));
        QCOMPARE(succes.count(), 0);
        // A fifth digit during the wait is dropped; the check runs 0.12 s after the fourth.
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs - 1);
        // The key is accepted even though its digit is dropped, so it does not travel on as an
        // unhandled key.
        QVERIFY(apasa(&pad, Qt::Key_5, QStringLiteral("5")));
        QCOMPARE(pad.cifre(), QStringLiteral("2468"));
        QCOMPARE(succes.count(), 0);
        // One more millisecond completes the delay, which shows that the fifth key did not restart
        // the wait.
        m_ceas->avanseaza(1);
        QCOMPARE(succes.count(), 1);
    }

    void cinciGreseliBlocheazaTreizeciDeSecunde()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        IntroducerePin pad;
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        // Four misses only report a wrong PIN; the fifth, below, starts the lock at the moment its
        // check runs.
        for (int i = 0; i < 4; ++i) {
            incearca(pad, QStringLiteral("1111"));
            QCOMPARE(pad.textAfisat(), QStringLiteral("PIN greșit"));
            QVERIFY(pad.cifre().isEmpty());
        }
        incearca(pad, QStringLiteral("1111"));
        QCOMPARE(pad.textAfisat(), QStringLiteral("Prea multe încercări. Așteaptă 30 de secunde."));

        // Even the right PIN is refused while locked; the countdown is rounded up.
        m_ceas->avanseaza(10'200);
        // 30,000 - 10,200 leaves 19,800 ms, shown as 20 seconds. The key is accepted but adds no
        // digit.
        QVERIFY(apasa(&pad, Qt::Key_2, QStringLiteral("2")));
        QCOMPARE(pad.textAfisat(), QStringLiteral("Prea multe încercări. Încearcă din nou în 20 secunde."));
        QVERIFY(pad.cifre().isEmpty());
        // Now 29,600 ms of the lock have passed; the last 400 ms still show as 1 second, not 0.
        m_ceas->avanseaza(19'400);
        apasa(&pad, Qt::Key_2, QStringLiteral("2"));
        QCOMPARE(pad.textAfisat(), QStringLiteral("Prea multe încercări. Încearcă din nou în 1 secunde."));
        QVERIFY(pad.cifre().isEmpty());

        // Once the lock has run out, digits count again and five new misses lock again.
        m_ceas->avanseaza(400);
        tasteaza(&pad, QStringLiteral("2"));
        QCOMPARE(pad.cifre(), QStringLiteral("2"));
        // Empties the pad for the loop. With the 2 left in, the first entry would be checked as
        // 2999 and the last 9 dropped.
        apasa(&pad, Qt::Key_Backspace);
        for (int i = 0; i < 5; ++i)
            incearca(pad, QStringLiteral("9999"));
        QCOMPARE(pad.textAfisat(), QStringLiteral("Prea multe încercări. Așteaptă 30 de secunde."));
        QCOMPARE(succes.count(), 0);
    }

    void greselileTinPesteUnPadNou()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        {
            // The inner scope destroys this pad before the next is built, so the three misses can
            // only survive outside it.
            IntroducerePin primul;
            for (int i = 0; i < 3; ++i)
                incearca(primul, QStringLiteral("0000"));
        }
        IntroducerePin alDoilea;
        // The earlier misses are remembered but not announced; the new pad opens with its plain
        // prompt.
        QVERIFY(!alDoilea.areMesaj());
        incearca(alDoilea, QStringLiteral("0000"));
        QCOMPARE(alDoilea.textAfisat(), QStringLiteral("PIN greșit"));
        // Three misses on the first pad and two on this one make five, which is what locks.
        incearca(alDoilea, QStringLiteral("0000"));
        QCOMPARE(alDoilea.textAfisat(), QStringLiteral("Prea multe încercări. Așteaptă 30 de secunde."));

        // A pad opened during the lock is locked as well.
        IntroducerePin alTreilea;
        // The clock has not moved since the lock began, so the full 30 seconds remain.
        tasteaza(&alTreilea, QStringLiteral("2"));
        QVERIFY(alTreilea.cifre().isEmpty());
        QCOMPARE(alTreilea.textAfisat(), QStringLiteral("Prea multe încercări. Încearcă din nou în 30 secunde."));
    }

    void pinulCorectIarteGreselileDinainte()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        IntroducerePin pad;
        // Four misses stop one short of the lock. If the right PIN did not clear them, the single
        // miss on the next pad would be the fifth and show the lock message.
        for (int i = 0; i < 4; ++i)
            incearca(pad, QStringLiteral("0000"));
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        tasteaza(&pad, QStringLiteral("2468"));
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs);
        QCOMPARE(succes.count(), 1);
        IntroducerePin urmatorul;
        incearca(urmatorul, QStringLiteral("0000"));
        QCOMPARE(urmatorul.textAfisat(), QStringLiteral("PIN greșit"));
    }

    void stergereaScoateUltimaCifra()
    {
        IntroducerePin pad;
        // Backspace is accepted on an empty pad too, and changes nothing.
        QVERIFY(apasa(&pad, Qt::Key_Backspace));
        QVERIFY(pad.cifre().isEmpty());
        tasteaza(&pad, QStringLiteral("12"));
        QVERIFY(apasa(&pad, Qt::Key_Backspace));
        QCOMPARE(pad.cifre(), QStringLiteral("1"));
    }

    void tasteleCareNuSuntCifreTrecMaiDeparte_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<QString>("text");
        QTest::newRow("litera") << int(Qt::Key_A) << "a";
        QTest::newRow("punct") << int(Qt::Key_Period) << ".";
        QTest::newRow("spatiu") << int(Qt::Key_Space) << " ";
        // QChar::isDigit is true for both this character and the full-width one below, yet the pad
        // must refuse them: only 0 to 9 count. The key code is 0, so the text alone has to decide.
        QTest::newRow("cifra araba") << 0 << QString(QChar(0x0663));
        QTest::newRow("cifra latime plina") << 0 << QString(QChar(0xFF13));
        QTest::newRow("fara text") << int(Qt::Key_Shift) << "";
        // Escape carries a control character as text, so a test for empty text would not be enough
        // to let it through.
        QTest::newRow("escape") << int(Qt::Key_Escape) << QString(QChar(0x1B));
    }
    void tasteleCareNuSuntCifreTrecMaiDeparte()
    {
        QFETCH(int, tasta);
        QFETCH(QString, text);
        IntroducerePin pad;
        QVERIFY(!apasa(&pad, tasta, text));
        QVERIFY(pad.cifre().isEmpty());
    }

    void tastaTinutaApasatNuSeRepeta()
    {
        IntroducerePin pad;
        apasa(&pad, Qt::Key_7, QStringLiteral("7"));
        // An auto-repeated press is left unaccepted and adds nothing; otherwise holding one key
        // would fill in all four digits.
        QVERIFY(!apasa(&pad, Qt::Key_7, QStringLiteral("7"), true));
        QCOMPARE(pad.cifre(), QStringLiteral("7"));
    }

    void alegereSiConfirmareDiferitaRevineLaAlegere()
    {
        IntroducerePin pad;
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        // No PIN is stored, so the pad starts at the choosing stage and the first four digits only
        // move it to confirmation.
        incearca(pad, QStringLiteral("1357"));
        QCOMPARE(pad.etapa(), IntroducerePin::Etapa::confirma);
        QCOMPARE(pad.textAfisat(), QStringLiteral("Introdu din nou PIN-ul, pentru confirmare"));
        incearca(pad, QStringLiteral("1358"));
        QCOMPARE(pad.etapa(), IntroducerePin::Etapa::alege);
        QCOMPARE(pad.textAfisat(), QStringLiteral("PIN-urile nu se potrivesc. Alege din nou."));
        // Nothing is written to the store until both entries match.
        QVERIFY(!CodPin::exista());

        // The message stays while new digits are typed, until the confirm stage.
        tasteaza(&pad, QStringLiteral("2"));
        QCOMPARE(pad.textAfisat(), QStringLiteral("PIN-urile nu se potrivesc. Alege din nou."));
        // Without this the next entry would be taken as 2246, and confirming with 2468 would fail.
        apasa(&pad, Qt::Key_Backspace);

        incearca(pad, QStringLiteral("2468"));
        QVERIFY(!pad.areMesaj());
        tasteaza(&pad, QStringLiteral("2468"));
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs);
        QCOMPARE(succes.count(), 1);
        QVERIFY(CodPin::verifica(QStringLiteral("2468")));
    }

    void salvareRefuzataRamaneLaConfirmare()
    {
        IntroducerePin pad;
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        incearca(pad, QStringLiteral("1357"));
        // From here writes fail with code 5, so the matching confirmation reaches the save and is
        // refused there.
        m_seif->esecScriere = 5;
        incearca(pad, QStringLiteral("1357"));
        QCOMPARE(pad.etapa(), IntroducerePin::Etapa::confirma);
        QCOMPARE(pad.textAfisat(), QStringLiteral("Inelul de chei: cod 5"));
        QCOMPARE(succes.count(), 0);

        // The next four digits are compared with the PIN chosen before.
        m_seif->esecScriere.reset();
        // One entry is enough because the failed save kept both the stage and the first choice.
        tasteaza(&pad, QStringLiteral("1357"));
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs);
        QCOMPARE(succes.count(), 1);
        QVERIFY(CodPin::verifica(QStringLiteral("1357")));
    }

    void seifIndisponibilNuOferaUnPinNou()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        // Reads fail before the pad is built. It must not take this for a missing PIN, or anyone
        // could choose a new one over the stored 2468.
        m_seif->esecCitire = -1;
        IntroducerePin pad;
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        QCOMPARE(pad.etapa(), IntroducerePin::Etapa::seifIndisponibil);
        QCOMPARE(pad.textAfisat(), QStringLiteral("Inelul de chei: colecția este blocată"));
        tasteaza(&pad, QStringLiteral("1357"));
        tasteaza(&pad, QStringLiteral("1357"));
        // Twice the delay gives both entries time to be checked, had either been taken.
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs * 2);
        QVERIFY(pad.cifre().isEmpty());
        QCOMPARE(pad.etapa(), IntroducerePin::Etapa::seifIndisponibil);
        QCOMPARE(succes.count(), 0);
        // With reads failing, even the right PIN does not verify; once they work again it does, so
        // the stored PIN was left untouched.
        QVERIFY(CodPin::verifica(QStringLiteral("2468")) == false);
        m_seif->esecCitire.reset();
        QVERIFY(CodPin::verifica(QStringLiteral("2468")));

        // Once the store answers, the digit is taken and checked against the stored PIN.
        m_seif->esecCitire = -1;
        IntroducerePin altul;
        // The pad was built while reads failed, so its move to the verify stage must come from the
        // key press, which also keeps its digit.
        m_seif->esecCitire.reset();
        tasteaza(&altul, QStringLiteral("2"));
        QCOMPARE(altul.etapa(), IntroducerePin::Etapa::verifica);
        QCOMPARE(altul.cifre(), QStringLiteral("2"));
        QCOMPARE(altul.textAfisat(), QStringLiteral("Introdu PIN-ul"));
    }

    void citireEsuataLaVerificareEsteGreseala()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        IntroducerePin pad;
        QSignalSpy succes(&pad, &IntroducerePin::succes);
        // The failure starts after the pad is built, so it strikes during the check itself. The
        // right PIN is then refused and uses up one of the five tries.
        m_seif->esecCitire = -1;
        incearca(pad, QStringLiteral("2468"));
        QCOMPARE(pad.textAfisat(), QStringLiteral("PIN greșit"));
        QCOMPARE(GardaPin::instanta().esecuri(), 1);
        QCOMPARE(succes.count(), 0);
    }

    void greselaScuturaPunctele()
    {
        CodPin::salveaza(QStringLiteral("2468"));
        IntroducerePin pad;
        pad.show();
        tasteaza(&pad, QStringLiteral("0000"));
        m_ceas->avanseaza(IntroducerePin::asteptareVerificareMs);
        QCOMPARE(pad.textAfisat(), QStringLiteral("PIN greșit"));
        m_ceas->avanseaza(30);
        QVERIFY(pad.tremur() > 0);
        // The dots rest at the far side once the swings end, and come back only at 0.32 s.
        m_ceas->avanseaza(IntroducerePin::durataTremurMs - 31);
        QVERIFY(pad.tremur() > 0);
        m_ceas->avanseaza(1);
        QCOMPARE(pad.tremur(), 0.0);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output must be included after it.
CORVALINA_TEST_MAIN(TestPinPad)
#include "tst_pinpad.moc"
