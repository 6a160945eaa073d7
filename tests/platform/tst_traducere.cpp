/*
 * Checks that Qt's own texts come out in Romanian once the translation is installed. One table
 * test asks the translator directly, by context, source text and disambiguation; the other builds
 * real widgets and reads the labels they show. Both rely on the installation done once before the
 * first test.
 */
#include "mediudetest.h"
#include "platform/traducere.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

class TestTraducere : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs none of the test slots when this check fails, so a failed installation shows up
    // once and not as a long list of English texts.
    void initTestCase() { QVERIFY(Traducere::instaleaza()); }

    // Each context and text exactly as Qt 6.4 asks for it: a wrong context or a missing "&" would
    // silently leave the English text on screen.
    void textulQtEsteRomanesc_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("sursa");
        QTest::addColumn<QString>("dezambiguizare");
        QTest::addColumn<QString>("romana");
        // Adds one row named after its context and source, with line breaks turned into spaces so
        // that the name stays on one line. The source is plain Latin-1, the Romanian text UTF-8.
        // Without a disambiguation the column is a null string, not an empty one, and the test
        // relies on that difference.
        const auto rand = [](const char *context, const char *sursa, const char *romana, const char *dez = nullptr) {
            QTest::addRow("%s: %s", context, qPrintable(QString::fromLatin1(sursa).replace(QLatin1Char('\n'), QLatin1Char(' '))))
                << QString::fromLatin1(context) << QString::fromLatin1(sursa) << QString::fromLatin1(dez)
                << QString::fromUtf8(romana);
        };
        rand("QPlatformTheme", "OK", "Bine");
        rand("QPlatformTheme", "Cancel", "Anulează");
        rand("QPlatformTheme", "Open", "Deschide");
        rand("QPlatformTheme", "&Yes", "&Da");
        rand("QPlatformTheme", "&No", "&Nu");
        rand("QPlatformTheme", "Close", "Închide");
        rand("QGnomeTheme", "&OK", "&Bine");
        rand("QGnomeTheme", "&Cancel", "&Anulează");
        rand("QFileDialog", "&Choose", "&Alege");
        rand("QFileDialog", "&Open", "&Deschide");
        rand("QFileDialog", "Look in:", "Caută în:");
        rand("QFileDialog", "File &name:", "&Numele fișierului:");
        rand("QFileDialog", "Directory:", "Folder:");
        rand("QFileDialog", "Files of type:", "Fișiere de tipul:");
        rand("QFileDialog", "All Files (*)", "Toate fișierele (*)");
        rand("QFileDialog", "&New Folder", "Folder &nou");
        rand("QFileDialog", "Show &hidden files", "Arată fișierele &ascunse");
        rand("QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
             "%1\nFolderul nu a fost găsit.\nVerifică dacă numele folderului este scris corect.");
        rand("QFileDialog", "Are you sure you want to delete '%1'?", "Sigur vrei să ștergi „%1”?");
        rand("QFileSystemModel", "Name", "Nume");
        rand("QFileSystemModel", "Type", "Tip", "All other platforms");
        rand("QAbstractFileIconProvider", "Folder", "Folder", "All other platforms");
        rand("QLineEdit", "&Undo", "&Anulează");
        rand("QLineEdit", "Cu&t", "&Taie");
        rand("QLineEdit", "&Copy", "&Copiază");
        rand("QLineEdit", "&Paste", "&Lipește");
        rand("QLineEdit", "Select All", "Selectează tot");
        rand("QWidgetTextControl", "&Copy", "&Copiază");
        rand("QWidgetTextControl", "Copy &Link Location", "Copiază a&dresa legăturii");
    }
    void textulQtEsteRomanesc()
    {
        QFETCH(QString, context);
        QFETCH(QString, sursa);
        QFETCH(QString, dezambiguizare);
        QFETCH(QString, romana);
        // Kept in a variable of its own so that the pointer handed to translate stays valid during
        // the call. A null column goes on as a null pointer, the way Qt asks when a text has no
        // disambiguation.
        const QByteArray dez = dezambiguizare.toLatin1();
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), sursa.toLatin1().constData(),
                                             dezambiguizare.isNull() ? nullptr : dez.constData()),
                 romana);
    }

    // What the widgets themselves show once the translation is in place.
    void butoaneleSiMeniulContextualSuntInRomana()
    {
        // The expected labels are the QPlatformTheme ones, without an ampersand, and not the
        // "&Bine" of QGnomeTheme.
        QDialogButtonBox butoane(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(butoane.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Bine"));
        QCOMPARE(butoane.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anulează"));

        QLineEdit camp(QStringLiteral("Brutăria Ionescu 🇷🇴"));
        // The caller owns the menu that createStandardContextMenu returns.
        std::unique_ptr<QMenu> meniu(camp.createStandardContextMenu());
        QStringList texte;
        // Separators have no label, and a shortcut follows the label after a tab, so
        // "&Copiază\tCtrl+C" is cut to "&Copiază".
        for (QAction *a : meniu->actions())
            if (!a->isSeparator())
                texte << a->text().section(QLatin1Char('\t'), 0, 0);
        // The whole list is compared, so the order counts and one entry left in English fails the
        // test.
        QCOMPARE(texte, QStringList({"&Anulează", "&Refă", "&Taie", "&Copiază", "&Lipește", "Șterge", "Selectează tot"}));
    }
};

CORVALINA_TEST_MAIN(TestTraducere)
#include "tst_traducere.moc"
