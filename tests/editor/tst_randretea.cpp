/*
 * Tests three small controls of the editor: the row of a network, the icon that sends the story
 * film to a network, and the bar that picks one of several options. Each control gets its data
 * when it is built and reports a click through a function the test supplies, so the tests count
 * calls in local variables declared before the control. Tooltips are compared word for word,
 * because they carry the reason why a network cannot be used. Hover is simulated by calls or
 * events sent by hand, with no real pointer involved.
 */
#include "editor/views/randretea.h"
#include "mediudetest.h"
#include "style/baraalegere.h"

#include <QApplication>

class TestRandRetea : public QObject
{
    Q_OBJECT

private slots:
    void ajutorulRanduluiDeRetea_data()
    {
        // The network goes through the table as an int and is turned back in the test. A row that
        // is off shows the network's full name and the reason, or a general sentence when there is
        // none. A row that is on has a tooltip only for the label "Short"; "Video" needs no
        // explanation.
        QTest::addColumn<int>("retea");
        QTest::addColumn<bool>("stins");
        QTest::addColumn<QString>("motiv");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QString>("ajutor");
        QTest::newRow("stins fără motiv") << int(Retea::facebook) << true << QString() << QString()
                                          << QStringLiteral("Facebook: nu acceptă acest material");
        QTest::newRow("stins cu motiv") << int(Retea::telegram) << true << QStringLiteral("cel mult 40 s (50 MB)")
                                        << QString() << QStringLiteral("Telegram: cel mult 40 s (50 MB)");
        QTest::newRow("Google cu numele întreg") << int(Retea::googleBusiness) << true
                                                 << QStringLiteral("postările Google nu primesc filme") << QString()
                                                 << QStringLiteral("Google Business Profile: postările Google nu primesc filme");
        QTest::newRow("Short") << int(Retea::youtube) << false << QString() << QStringLiteral("Short")
                               << QStringLiteral("Pleacă ca Short pe YouTube");
        QTest::newRow("Video") << int(Retea::youtube) << false << QString() << QStringLiteral("Video") << QString();
    }

    void ajutorulRanduluiDeRetea()
    {
        QFETCH(int, retea);
        QFETCH(bool, stins);
        QFETCH(QString, motiv);
        QFETCH(QString, eticheta);
        QFETCH(QString, ajutor);
        RandRetea::Date d;
        d.retea = Retea(retea);
        d.stins = stins;
        // An empty text in the table leaves the optional unset. Set to an empty string it would
        // count as a reason, and the general sentence expected for Facebook would not be asked
        // for.
        if (!motiv.isEmpty())
            d.motiv = motiv;
        if (!eticheta.isEmpty())
            d.eticheta = eticheta;
        int apasari = 0;
        RandRetea rand(d, [&apasari] { ++apasari; });
        // The height is asked for the same width the row gets, so the click, which goes to the
        // middle, lands on a properly laid out row.
        rand.resize(300, rand.heightForWidth(300));
        QCOMPARE(rand.toolTip(), ajutor);
        QCOMPARE(rand.isEnabled(), !stins);
        QTest::mouseClick(&rand, Qt::LeftButton);
        // A row that is off is also disabled, so the click must not reach the callback.
        QCOMPARE(apasari, stins ? 0 : 1);
    }

    void numeleAfisat()
    {
        // The row uses the short name, while the tooltip of a row that is off spells out Google
        // Business Profile. LinkedIn has the same name in both.
        QCOMPARE(RandRetea::numeAfisat(Retea::googleBusiness), QStringLiteral("Google"));
        QCOMPARE(RandRetea::numeAfisat(Retea::linkedin), QStringLiteral("LinkedIn"));
    }

    void unMotivLungCereMaiMulteRanduri()
    {
        RandRetea::Date d;
        d.retea = Retea::instagram;
        // Built before the reason is added, so both rows have the same network and differ by the
        // reason and the off state it comes with. Heights are compared at the same 240 points,
        // where the long text has to wrap.
        RandRetea scurt(d, {});
        d.stins = true;
        d.motiv = QStringLiteral("Reel de cel mult 15 min, iar filmul acesta are 17 min și 👩‍👩‍👧 trei protagoniști");
        RandRetea lung(d, {});
        QVERIFY(lung.heightForWidth(240) > scurt.heightForWidth(240));
    }

    void iconitaFilm_data()
    {
        // The tooltip says what a click will do, so it changes with the state. A reason takes its
        // place, since a click then does nothing.
        QTest::addColumn<int>("retea");
        QTest::addColumn<bool>("aprinsa");
        QTest::addColumn<QString>("motiv");
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("ajutor");
        QTest::newRow("aprinsă") << int(Retea::instagram) << true << QString() << QStringLiteral("story")
                                 << QStringLiteral("Filmul pleacă pe Instagram. Clic: nu mai pleacă.");
        QTest::newRow("stinsă") << int(Retea::youtube) << false << QString() << QStringLiteral("Short")
                                << QStringLiteral("Clic: filmul pleacă și pe YouTube.");
        QTest::newRow("cu motiv") << int(Retea::threads) << false << QStringLiteral("cel mult 5 min")
                                  << QStringLiteral("film") << QStringLiteral("Threads: cel mult 5 min");
    }

    void iconitaFilm()
    {
        QFETCH(int, retea);
        QFETCH(bool, aprinsa);
        QFETCH(QString, motiv);
        QFETCH(QString, fel);
        QFETCH(QString, ajutor);
        int apasari = 0;
        // The reason alone decides whether the icon works: an empty text becomes no reason, and
        // the icon is then enabled whether it is on or off.
        IconitaFilm i(Retea(retea), aprinsa, motiv.isEmpty() ? std::nullopt : std::optional<QString>(motiv),
                      [&apasari] { ++apasari; });
        i.resize(i.sizeHint());
        i.show();
        QCOMPARE(IconitaFilm::felFilm(Retea(retea)), fel);
        QCOMPARE(i.toolTip(), ajutor);
        // The enter event is sent by hand, as no real pointer is over the icon. The scale is read
        // straight after it, so 1.06 is the value set on entry.
        QEnterEvent intrare(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&i, &intrare);
        // A disabled icon does not grow under the pointer nor take clicks.
        QCOMPARE(i.scaraSigla(), motiv.isEmpty() ? 1.06 : 1.0);
        QTest::mouseClick(&i, Qt::LeftButton);
        QCOMPARE(apasari, motiv.isEmpty() ? 1 : 0);
    }

    void baraAlegerePastreazaVecinulCandIntrareaVineInainteaIesirii()
    {
        QString ales = QStringLiteral("b");
        BaraAlegere<QString> bara({{QStringLiteral("a"), QStringLiteral("Publică")},
                                   {QStringLiteral("b"), QStringLiteral("Programează")},
                                   {QStringLiteral("c"), QStringLiteral("În campanie")}},
                                  Legatura<QString>::la(ales));
        bara.resize(360, bara.sizeHint().height());
        QVERIFY(!bara.peste());
        // Moving from one option to its neighbour can report the entry into 1 before the exit from
        // 0. Leaving 0 may therefore clear the hover only if 0 still has it: after the three calls
        // it stays at 1, and leaving 1 empties it.
        bara.intra(0);
        bara.intra(1);
        bara.iese(0);
        QCOMPARE(bara.peste(), std::optional<int>(1));
        bara.iese(1);
        QVERIFY(!bara.peste());
        // Once nothing is hovered, every option must be back at its normal size.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(bara.scaraOptiune(i), 1.0);
    }

    void baraAlegereScrieAlegereaLaClicSiDinTastatura()
    {
        int ales = 1;
        int scrieri = 0;
        // A hand-written pair of functions is used in place of a plain binding, so that writes can
        // be counted even when the value stays the same.
        BaraAlegere<int> bara({{1, QStringLiteral("Unu")}, {2, QStringLiteral("Doi")}, {3, QStringLiteral("Trei")}},
                              {[&ales] { return ales; }, [&ales, &scrieri](const int &v) { ales = v; ++scrieri; }});
        bara.resize(360, bara.sizeHint().height());
        bara.show();
        QTest::mouseClick(&bara, Qt::LeftButton, {}, bara.cadruOptiune(2).center().toPoint());
        QCOMPARE(ales, 3);
        // The bar reports the index of the shown option, not its value: value 3 stands at index 2.
        QCOMPARE(bara.afisata(), 2);
        // The option already chosen is written again and nothing else moves.
        QTest::mouseClick(&bara, Qt::LeftButton, {}, bara.cadruOptiune(2).center().toPoint());
        QCOMPARE(scrieri, 2);
        // The third option is the chosen one, so Left leads to the second and Space chooses it,
        // which stores 2. The writes were counted before this, so the keys do not enter that
        // count.
        bara.setFocus();
        QTest::keyClick(&bara, Qt::Key_Left);
        QTest::keyClick(&bara, Qt::Key_Space);
        QCOMPARE(ales, 2);
        // Options share the width equally.
        QCOMPARE(bara.cadruOptiune(0).width(), bara.cadruOptiune(2).width());
    }

    void baraAlegereFaraOptiuni()
    {
        int ales = 0;
        BaraAlegere<int> bara({}, Legatura<int>::la(ales));
        // With no options there is no index and no capsule to draw. The width is then just the
        // inner and outer margins on both sides, rounded up to a whole number.
        QCOMPARE(bara.afisata(), -1);
        QVERIFY(bara.capsulaAleasa().isNull());
        QCOMPARE(bara.sizeHint().width(),
                 int(std::ceil(2 * (BaraAlegereBaza::margineInterioara + BaraAlegereBaza::margineExterioara))));
    }
};

CORVALINA_TEST_MAIN(TestRandRetea)
#include "tst_randretea.moc"
