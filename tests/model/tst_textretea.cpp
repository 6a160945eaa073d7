/*
 * Checks how compuneTextRetea joins title, text and hashtags: each part is trimmed, blank parts
 * are dropped and a blank line separates the rest. The first table covers the common texts, the
 * second the variants that replace them for one network.
 */
#include "model/textretea.h"
#include "mediudetest.h"

#include <QTest>


// The one text a post sends to each network.
class TestTextRetea : public QObject
{
    Q_OBJECT

private slots:
    void compunere_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hashtaguri");
        QTest::addColumn<bool>("cuTitlu");
        QTest::addColumn<QString>("asteptat");

        const QString titlu = QStringLiteral("Crăciun la Boabe 🎄");
        const QString text = QStringLiteral("Latte cu turtă dulce 👍🏽\n\nVino lângă brad!");
        const QString etichete = QStringLiteral("#cafea #🇷🇴");
        // The title shows only when the network is Facebook and cuTitlu is true; the next two rows
        // each take away one of these conditions.
        QTest::newRow("facebook cu titlu") << Retea::facebook << titlu << text << etichete << true
                                           << titlu + "\n\n" + text + "\n\n" + etichete;
        QTest::newRow("instagram fără titlu") << Retea::instagram << titlu << text << etichete << true
                                              << text + "\n\n" + etichete;
        QTest::newRow("facebook film") << Retea::facebook << titlu << text << etichete << false << text + "\n\n" + etichete;
        // The text is only white space, including a Unicode line separator. It must vanish
        // together with its separator, leaving one blank line between title and hashtags, not two.
        QTest::newRow("text doar spații") << Retea::facebook << titlu << QStringLiteral(" \n\t\u2028 ") << etichete << true
                                          << titlu + "\n\n" + etichete;
        // Trimming has to know Unicode spaces such as the no-break and the ideographic one, not
        // just ASCII blanks.
        QTest::newRow("margini tăiate") << Retea::threads << QString() << QStringLiteral("\u00a0\n  Bună 👩‍👩‍👧 \r\n")
                                        << QStringLiteral("\u2003#zi\u3000") << false << QStringLiteral("Bună 👩‍👩‍👧\n\n#zi");
        QTest::newRow("nimic") << Retea::facebook << QStringLiteral("  ") << QString() << QStringLiteral("\n") << true << QString();
    }

    void compunere()
    {
        QFETCH(Retea, retea);
        QFETCH(QString, titlu);
        QFETCH(QString, text);
        QFETCH(QString, hashtaguri);
        QFETCH(bool, cuTitlu);
        QFETCH(QString, asteptat);
        QCOMPARE(compuneTextRetea(retea, titlu, text, hashtaguri, {}, cuTitlu), asteptat);
    }

    void variante_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("text gol pe linkedin") << Retea::linkedin << QStringLiteral("#pro");
        QTest::newRow("doar etichetele pe instagram") << Retea::instagram << QStringLiteral("Textul comun ă\n\n#insta 📸");
        QTest::newRow("titlul facebook") << Retea::facebook << QStringLiteral("Titlu FB 🇷🇴\n\nTextul comun ă\n\n#comun");
        QTest::newRow("titlul altei rețele nu contează") << Retea::tiktok << QStringLiteral("Textul comun ă\n\n#comun");
        QTest::newRow("fără variantă") << Retea::threads << QStringLiteral("Textul comun ă\n\n#comun");
    }

    // In a variant, std::nullopt falls back to the common part, while an engaged empty text
    // replaces it with nothing.
    void variante()
    {
        QFETCH(Retea, retea);
        QFETCH(QString, asteptat);
        QMap<Retea, VariantaText> variante;
        // The text is present but empty, so LinkedIn gets only "#pro". Had it been std::nullopt,
        // the common text would come first.
        variante[Retea::linkedin] = VariantaText{std::nullopt, QString(), QStringLiteral("#pro")};
        variante[Retea::instagram] = VariantaText{std::nullopt, std::nullopt, QStringLiteral("#insta 📸")};
        variante[Retea::facebook] = VariantaText{QStringLiteral("Titlu FB 🇷🇴"), std::nullopt, std::nullopt};
        // This title must have no effect, because the title is used for Facebook alone; TikTok
        // still gets the common text and hashtags.
        variante[Retea::tiktok] = VariantaText{QStringLiteral("Titlu TikTok"), std::nullopt, std::nullopt};
        QCOMPARE(compuneTextRetea(retea, QStringLiteral("Titlul comun"), QStringLiteral("Textul comun ă"),
                                  QStringLiteral("#comun"), variante, true),
                 asteptat);
    }
};

CORVALINA_TEST_MAIN(TestTextRetea)
#include "tst_textretea.moc"
