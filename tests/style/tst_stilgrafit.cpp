#include "capturi.h"
#include "mediudetest.h"
#include "platform/traducere.h"
#include "style/casetacamp.h"
#include "style/fereastradespre.h"
#include "style/intrebare.h"
#include "style/stilcamp.h"
#include "style/stilgrafit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The lightest pixel of `zona` in `imagine`: a chevron or a handle shows as text-coloured pixels.
int celMaiLuminos(const QImage &imagine, const QRect &zona)
{
    int maxim = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            maxim = std::max(maxim, qGray(imagine.pixel(x, y)));
    return maxim;
}

} // namespace

class TestStilGrafit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { StilGrafit::instaleaza(); }

    // A reply's confirmation quotes the other party's name and words, an alert the server's
    // sentence: neither may turn into markup or a link that opens.
    void textulInformativAlCasetelorEsteSimplu()
    {
        QMessageBox caseta;
        caseta.setText(QStringLiteral("Trimiți răspunsul?"));
        const QString dinAfara =
            QStringLiteral("<a href=\"file:///etc/passwd\">Ioana Mureșan</a> <b>👩‍👩‍👧</b> a scris: „Mersi 👍🏽🇷🇴”");
        caseta.setInformativeText(dinAfara);
        caseta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caseta));
        auto *eticheta = caseta.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(eticheta);
        QCOMPARE(eticheta->textFormat(), Qt::PlainText);
        QVERIFY(!eticheta->openExternalLinks());
        QCOMPARE(eticheta->text(), dinAfara);
    }

    // A question is as wide as its sentence up to a comfortable line, never a narrow column, and
    // wears the application's buttons without a stock icon.
    void intrebareaIaLatimeaTextului_data()
    {
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("lung");
        QTest::newRow("scurt") << QStringLiteral("Se șterge 🍰.") << false;
        QTest::newRow("lung") << QStringLiteral("Firma, setările și conexiunile ei la rețele se șterg din aplicație. "
                                                "Folderul ei rămâne pe disc, cu toate fișierele 👩‍🍳.")
                              << true;
    }
    void intrebareaIaLatimeaTextului()
    {
        QFETCH(QString, mesaj);
        QFETCH(bool, lung);
        Intrebare q(nullptr, QStringLiteral("Ștergi firma „Cofetăria Dulce”?"), mesaj);
        q.addButton(QStringLiteral("Șterge"), QMessageBox::DestructiveRole);
        q.addButton(QStringLiteral("Anulează"), QMessageBox::RejectRole);
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        QCOMPARE(q.icon(), QMessageBox::NoIcon);
        auto *informativ = q.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(informativ);
        QCOMPARE(informativ->text(), mesaj);
        if (lung)
            QVERIFY2(informativ->width() >= 420 && q.width() <= 600, qPrintable(QString::number(q.width())));
        else
            QVERIFY(informativ->width() >= informativ->fontMetrics().horizontalAdvance(mesaj));
        QVERIFY(informativ->height() >= informativ->heightForWidth(informativ->width()));
        for (QAbstractButton *b : q.buttons())
            QVERIFY(StilGrafit::seAplica(b));
        Capturi::fa(&q, QStringLiteral("intrebare-") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // The boxes a person picks from or types in, and the scroll bars, in the application's own
    // look in any window: rounded fields with a chevron where a list opens, thin bars without
    // arrow buttons.
    void controaleleAuAspectulAplicatiei()
    {
        QWidget panou;
        panou.setPalette(QApplication::palette());
        panou.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&panou);
        l->setContentsMargins(20, 20, 20, 20);
        l->setSpacing(14);
        auto *ora = new QComboBox;
        for (const char *o : {"7:00", "8:00", "9:00", "10:00"})
            ora->addItem(QString::fromLatin1(o));
        ora->setCurrentIndex(2);
        auto *campanie = new QComboBox;
        campanie->addItems({QStringLiteral("Fără campanie"), QStringLiteral("Postări directe · decembrie 2026 🎄")});
        StilCamp::aplica(campanie);
        auto *caseta = new CasetaCamp([] { return QStringLiteral("Ceai & prăjituri 🍰"); });
        auto *panouPinterest = new QToolButton;
        panouPinterest->setText(QStringLiteral("Panou: Torturi de nuntă 👰🏽"));
        panouPinterest->setPopupMode(QToolButton::InstantPopup);
        panouPinterest->setAutoRaise(true);
        panouPinterest->setToolButtonStyle(Qt::ToolButtonTextOnly);
        panouPinterest->setMenu(new QMenu(panouPinterest));
        auto *nume = new QLineEdit;
        nume->setPlaceholderText(QStringLiteral("Numele firmei"));
        auto *derulare = new QScrollArea;
        auto *lung = new QLabel(QStringLiteral("Rând 🇷🇴\n").repeated(40).trimmed());
        derulare->setWidget(lung);
        derulare->setFixedHeight(120);
        for (QWidget *w : std::initializer_list<QWidget *>{ora, campanie, caseta, panouPinterest, nume, derulare})
            l->addWidget(w, 0, w == derulare ? Qt::Alignment() : Qt::AlignLeft);
        panou.resize(420, panou.sizeHint().height());
        panou.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panou));
        const QImage imagine = Capturi::fa(&panou, QStringLiteral("controale-aplicatie"));
        const QColor fundal = imagine.pixelColor(5, 5);

        for (QWidget *w : std::initializer_list<QWidget *>{ora, campanie, caseta, panouPinterest, nume}) {
            const QRect r = w->geometry();
            // Rounded: the corner shows the window behind it.
            QCOMPARE(imagine.pixelColor(r.topLeft()).rgb(), fundal.rgb());
            QVERIFY2(r.height() >= 34, qPrintable(QString::number(r.height())));
        }
        for (QWidget *w : std::initializer_list<QWidget *>{ora, campanie, caseta, panouPinterest}) {
            // A chevron at the trailing edge: the list box of the statistics page had none.
            const QRect r = w->geometry();
            const QRect sageata(r.right() - 24, r.top() + 8, 18, r.height() - 16);
            QVERIFY2(celMaiLuminos(imagine, sageata) > 150, qPrintable(w->metaObject()->className()));
        }

        QScrollBar *bara = derulare->verticalScrollBar();
        QVERIFY(bara->isVisible());
        QCOMPARE(bara->width(), int(StilGrafit::grosimeDerulare));
        QStyleOptionSlider optiune;
        optiune.initFrom(bara);
        optiune.orientation = Qt::Vertical;
        optiune.minimum = bara->minimum();
        optiune.maximum = bara->maximum();
        optiune.pageStep = bara->pageStep();
        optiune.sliderPosition = bara->sliderPosition();
        optiune.rect = bara->rect();
        for (const QStyle::SubControl buton : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            QVERIFY(bara->style()->subControlRect(QStyle::CC_ScrollBar, &optiune, buton, bara).isEmpty());
        // The handle starts at the very top: no arrow button above it.
        const QRect maner = bara->style()->subControlRect(QStyle::CC_ScrollBar, &optiune, QStyle::SC_ScrollBarSlider, bara);
        QCOMPARE(maner.top(), 0);
        QVERIFY(maner.height() >= 28 && maner.height() < bara->height());

        // The open list marks the hour that stands.
        ora->showPopup();
        QWidget *lista = ora->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(lista));
        Capturi::fa(lista, QStringLiteral("controale-lista-deschisa"));
        ora->hidePopup();
    }

    // A menu opened from a small label reads at the size of the application's menus, and marks
    // the choice that stands.
    void meniulUnuiButonMicEsteLizibil()
    {
        QToolButton proportie;
        QFont mic = proportie.font();
        mic.setPixelSize(11);
        proportie.setFont(mic);
        proportie.setText(QStringLiteral("4:5 ▾"));
        auto *meniu = new QMenu(&proportie);
        auto *grup = new QActionGroup(meniu);
        for (const char *p : {"1:1", "4:5", "1,91:1"}) {
            QAction *a = meniu->addAction(QString::fromUtf8(p));
            a->setCheckable(true);
            a->setChecked(qstrcmp(p, "4:5") == 0);
            grup->addAction(a);
        }
        proportie.setMenu(meniu);
        proportie.show();
        meniu->popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(meniu));
        QCOMPARE(meniu->font().pixelSize(), QApplication::font(meniu).pixelSize());
        QCOMPARE(meniu->font().pointSizeF(), QApplication::font(meniu).pointSizeF());
        Capturi::fa(meniu, QStringLiteral("meniu-proportie"));
        meniu->close();
    }

    // What an About window shows on this desktop: icon, name, version, the copyright line, and in
    // the demo build that this is the demo; "Bine" or Escape closes it.
    void fereastraDespre_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("tasta");
        QTest::newRow("normal, Escape") << false << int(Qt::Key_Escape);
        QTest::newRow("demo, Return") << true << int(Qt::Key_Return);
    }
    void fereastraDespre()
    {
        QFETCH(bool, demo);
        QFETCH(int, tasta);
        FereastraDespre despre(QStringLiteral("Corvalina Dezido"), QStringLiteral("0.1.0"), demo);
        despre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&despre));
        QCOMPARE(despre.windowTitle(), QStringLiteral("Despre Corvalina Dezido"));
        QVERIFY(!despre.eticheta(QStringLiteral("iconita"))->pixmap().isNull());
        QCOMPARE(despre.eticheta(QStringLiteral("nume"))->text(), QStringLiteral("Corvalina Dezido"));
        QCOMPARE(despre.eticheta(QStringLiteral("versiune"))->text(), QStringLiteral("Versiunea 0.1.0"));
        // The maker's line, as the help window shows it.
        QVERIFY(FereastraDespre::drepturi().startsWith(QStringLiteral("©")));
        QCOMPARE(despre.eticheta(QStringLiteral("drepturi"))->text(), FereastraDespre::drepturi());
        QCOMPARE(despre.eticheta(QStringLiteral("demo")) != nullptr, demo);
        Capturi::fa(&despre, demo ? QStringLiteral("despre-demo") : QStringLiteral("despre"));
        QTest::keyClick(&despre, Qt::Key(tasta));
        QVERIFY(!despre.isVisible());
    }

    // The application's file dialog writes dates and sizes in Romanian whatever the system's
    // language, and its columns take the width of what they hold when the dialog is widened.
    void dialogulDeFisiereInRomana()
    {
        QTemporaryDir dir;
        const QString cale = dir.path() + QStringLiteral("/Tort cu vișine 🍒 și 👩‍🍳.mp4");
        QFile film(cale);
        QVERIFY(film.open(QIODevice::ReadWrite));
        QVERIFY(film.resize(13 * 1024 * 1024 + 300 * 1024));
        const QDateTime cand(QDate(2026, 12, 17), QTime(20, 23, 35));
        QVERIFY(film.setFileTime(cand, QFileDevice::FileModificationTime));
        film.close();

        // Qt's own words in Romanian, as the application installs them at start.
        QVERIFY(Traducere::instaleaza());
        QFileDialog dialog(nullptr, QStringLiteral("Alege un fișier"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setDirectory(dir.path());
        dialog.resize(1100, 520);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *detalii = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(detalii);
        QAbstractItemModel *model = detalii->model();
        QModelIndex rand;
        QTRY_VERIFY((rand = model->match(model->index(0, 0, detalii->rootIndex()), Qt::DisplayRole,
                                         QFileInfo(cale).fileName(), 1, Qt::MatchExactly).value(0)).isValid());
        const QLocale romana(QLocale::Romanian, QLocale::Romania);
        QCOMPARE(model->index(rand.row(), 3, rand.parent()).data().toString(), romana.toString(cand, QLocale::ShortFormat));
        QCOMPARE(model->index(rand.row(), 1, rand.parent()).data().toString(), QStringLiteral("13,29 MiB"));
        QTest::qWait(50);
        Capturi::fa(&dialog, QStringLiteral("dialog-fisiere"));
        for (int coloana = 1; coloana < 4; ++coloana) {
            const QString text = model->index(rand.row(), coloana, rand.parent()).data().toString();
            QVERIFY2(detalii->header()->sectionSize(coloana) > detalii->fontMetrics().horizontalAdvance(text),
                     qPrintable(text));
        }
        // Choosing from the rewritten list still hands back the file.
        detalii->setCurrentIndex(rand);
        detalii->selectionModel()->select(rand, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(dialog.selectedFiles(), QStringList{cale});
    }
};

CORVALINA_TEST_MAIN(TestStilGrafit)
#include "tst_stilgrafit.moc"
