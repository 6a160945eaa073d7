/*
 * Checks the list logic of ListeMesaje on snapshots built in memory: the filtered list, the
 * conversations that wait for an answer, the chips, the reply window and the moment a resolved
 * mark takes. The helpers make conversations at offsets from one fixed noon and key them into an
 * InstantaneuMesaje, and the results are reduced to keys or strings before they are compared. The
 * reindexing test changes one conversation inside an existing index and requires the same outcome
 * as a full indexing.
 */
#include "mediudetest.h"
#include "engagement/listemesaje.h"

#include <QTest>

// Test columns travel through QVariant, so a type used in addColumn and QFETCH has to be known to
// the meta-type system.
Q_DECLARE_METATYPE(ListeMesaje::Rezolvate)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Stands in for the current time, so the minute and second limits below do not depend on when the
// test runs.
const QDateTime acumListeMesaje = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// A conversation whose messages came `minute` minutes ago, alternately; `ultimul` says who wrote last.
ConversatiePrivata conversatieLista(const QString &retea, const QString &id, QList<qint64> minute, bool ultimulAlNostru,
                                    std::optional<qint64> primitInUrma = std::nullopt)
{
    ConversatiePrivata c;
    c.retea = retea;
    c.idRetea = id;
    c.interlocutor = QStringLiteral("Ioana Mureșan 👩‍👩‍👧");
    for (qsizetype i = 0; i < minute.size(); ++i) {
        MesajPrivat m;
        // The position makes ids distinct inside a conversation: "a" with two messages gets "a0"
        // and "a1".
        m.id = id + QString::number(i);
        m.text = QStringLiteral("Aveți cozonac cu nucă? 🇷🇴");
        // Minutes are given largest first, so the list runs from oldest to newest: {30, 10} gives
        // 11:30 and 11:50. Nothing sorts it here.
        m.data = acumListeMesaje.addSecs(-60 * minute.at(i));
        // Only the last message follows `ultimulAlNostru`; the ones before it are from the other
        // party. With {30, 20} and true, the message at 11:30 is theirs and the one at 11:40 ours.
        m.alNostru = (i == minute.size() - 1) ? ultimulAlNostru : false;
        c.mesaje << m;
    }
    // The last received moment is not derived from the messages. Without the argument it stays
    // unset even when they hold a received one, which several rows below depend on.
    if (primitInUrma)
        c.ultimulPrimit = acumListeMesaje.addSecs(-60 * *primitInUrma);
    return c;
}

InstantaneuMesaje instantaneuLista(const QList<ConversatiePrivata> &conversatii)
{
    // Conversations are stored under their own key, so two with the same network and id would end
    // up as one.
    InstantaneuMesaje i;
    for (const ConversatiePrivata &c : conversatii)
        i.conversatii.insert(c.cheie(), c);
    return i;
}

QStringList chei(const Pozitii<ConversatiePrivata> &lista)
{
    // Keeps the order of the list, since that order is what the expected values check.
    QStringList c;
    for (const ConversatiePrivata &x : lista)
        c << x.cheie();
    return c;
}

} // namespace

// The messages page's lists: order, the filter, what waits for an answer and when a resolved
// conversation opens again, and the chips.
class TestListeMesaje : public QObject
{
    Q_OBJECT

    // What an index says, to compare one brought up to date with one made whole.
    static QStringList descrie(const ListeMesaje::Index &index)
    {
        // Entries are listed in index order, because a wrong position must make the comparison
        // fail.
        QStringList d;
        for (const ListeMesaje::Index::Intrare &i : index.intrari)
            d << i.conversatie->cheie() + u' ' + QString::number(i.moment) + (i.asteapta ? QStringLiteral(" asteapta") : QString());
        QStringList asteptate;
        for (auto it = index.asteptate.cbegin(); it != index.asteptate.cend(); ++it)
            asteptate << it.key() + u'@' + QString::number(it.value());
        // The waiting conversations are sorted first, so that only their keys and values count and
        // not the order in which the container is walked.
        asteptate.sort();
        return d + asteptate;
    }

private slots:
    // A message added in place to one conversation: its entry alone is worked out again and lands
    // where indexing everything again would put it.
    void reindexareaUneiConversatii_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("minute");
        QTest::addColumn<bool>("alNostru");
        QTest::newRow("răspunsul nostru o urcă în vârf") << QStringLiteral("c") << qint64(0) << true;
        QTest::newRow("un mesaj al lor, tot în vârf") << QStringLiteral("e") << qint64(1) << false;
        // Five minutes ago is also when "b" last had a message, so the two tie and only the key
        // can order them.
        QTest::newRow("același moment cu alta: ordinea cheilor") << QStringLiteral("a") << qint64(5) << true;
        QTest::newRow("conversația fără mesaje") << QStringLiteral("d") << qint64(15) << true;
        // The added message is 90 minutes old while "b" already has one from 5 minutes ago, so the
        // last message in the list is not the newest one.
        QTest::newRow("mai veche decât ultimul ei mesaj") << QStringLiteral("b") << qint64(90) << false;
    }
    void reindexareaUneiConversatii()
    {
        QFETCH(QString, id);
        QFETCH(qint64, minute);
        QFETCH(bool, alNostru);
        ListeMesaje::Index index = ListeMesaje::indexeaza(instantaneuLista(
            {conversatieLista(QStringLiteral("facebook"), QStringLiteral("a"), {30, 10}, false),
             conversatieLista(QStringLiteral("instagram"), QStringLiteral("b"), {20, 5}, true),
             conversatieLista(QStringLiteral("facebook"), QStringLiteral("c"), {40, 20}, false),
             conversatieLista(QStringLiteral("instagram"), QStringLiteral("d"), {}, false),
             conversatieLista(QStringLiteral("facebook"), QStringLiteral("e"), {20}, false)}));
        // The snapshot is moved out, not copied. A second holder of the map would make the write
        // below detach it and change a separate copy; isDetached confirms there is none.
        InstantaneuMesaje actual = std::move(index.instantaneu);
        QVERIFY(actual.conversatii.isDetached());
        QString cheie;
        // The loop goes over a const view because a range-for over a non-const Qt container may
        // detach it. The key is looked up by id since it also contains the network.
        for (const ConversatiePrivata &c : std::as_const(actual.conversatii))
            if (c.idRetea == id)
                cheie = c.cheie();
        MesajPrivat m;
        m.id = QStringLiteral("nou");
        m.text = QStringLiteral("Da, până la 18:00 👍🏽");
        m.data = acumListeMesaje.addSecs(-60 * minute);
        m.alNostru = alNostru;
        actual.conversatii[cheie].mesaje.append(m);
        // The changed snapshot must be back in the index before reindexeaza runs, as that call
        // receives only the index and the key.
        index.instantaneu = std::move(actual);
        ListeMesaje::reindexeaza(index, cheie);
        // The expected value is a full indexing of the very same snapshot, so the row needs no
        // hand-written order.
        QCOMPARE(descrie(index), descrie(ListeMesaje::indexeaza(index.instantaneu)));
    }

    void liste_data()
    {
        QTest::addColumn<InstantaneuMesaje>("instantaneu");
        QTest::addColumn<QString>("filtru");
        QTest::addColumn<ListeMesaje::Rezolvate>("rezolvate");
        QTest::addColumn<QStringList>("toate");
        QTest::addColumn<QStringList>("asteapta");

        // The newest messages are 80 minutes old for "v", 5 for "n" and 20 for "r", while "g" has
        // none. That gives the order n, r, v, g. Only "n" and "v" end with a message from the
        // other party, so only they wait.
        const ConversatiePrivata veche = conversatieLista(QStringLiteral("facebook"), QStringLiteral("v"), {90, 80}, false, 80);
        const ConversatiePrivata noua = conversatieLista(QStringLiteral("instagram"), QStringLiteral("n"), {10, 5}, false, 5);
        const ConversatiePrivata raspunsa = conversatieLista(QStringLiteral("facebook"), QStringLiteral("r"), {30, 20}, true, 30);
        const ConversatiePrivata goala = conversatieLista(QStringLiteral("facebook"), QStringLiteral("g"), {}, false);
        const InstantaneuMesaje toate = instantaneuLista({goala, veche, raspunsa, noua});
        // Exactly the last received moment of "v", so the row that uses it tests the limit: a mark
        // equal to that moment still counts as resolved.
        const QDateTime momentVeche = acumListeMesaje.addSecs(-60 * 80);

        QTest::newRow("ordinea și așteptarea") << toate << QStringLiteral("toate") << ListeMesaje::Rezolvate()
                                               << QStringList{"instagram|n", "facebook|r", "facebook|v", "facebook|g"}
                                               << QStringList{"instagram|n", "facebook|v"};
        QTest::newRow("filtrul Messenger") << toate << QStringLiteral("facebook") << ListeMesaje::Rezolvate()
                                           << QStringList{"facebook|r", "facebook|v", "facebook|g"}
                                           << QStringList{"facebook|v"};
        // The mark removes "v" from the waiting list only; the full list still shows it.
        QTest::newRow("rezolvată la ultimul primit")
            << toate << QStringLiteral("toate") << ListeMesaje::Rezolvate{{QStringLiteral("facebook|v"), momentVeche}}
            << QStringList{"instagram|n", "facebook|r", "facebook|v", "facebook|g"} << QStringList{"instagram|n"};

        // A message from the other party after the mark opens it again.
        InstantaneuMesaje dupaMarcare = toate;
        // The new message is from 11:59 and the mark from 10:40, so "v" waits again and also moves
        // to the top of both lists. The write goes to a copy, leaving `toate` as it was for the
        // other rows.
        dupaMarcare.conversatii[QStringLiteral("facebook|v")] =
            conversatieLista(QStringLiteral("facebook"), QStringLiteral("v"), {90, 80, 1}, false, 1);
        QTest::newRow("deschisă de un mesaj mai nou")
            << dupaMarcare << QStringLiteral("toate")
            << ListeMesaje::Rezolvate{{QStringLiteral("facebook|v"), momentVeche}}
            << QStringList{"facebook|v", "instagram|n", "facebook|r", "facebook|g"}
            << QStringList{"facebook|v", "instagram|n"};

        // Marked while nothing had been received: resolved until something is.
        const ConversatiePrivata faraPrimit = conversatieLista(QStringLiteral("instagram"), QStringLiteral("f"), {3}, false);
        // The mark is three days older than the message from 3 minutes ago and still holds,
        // because no last received moment is set to compare it with.
        QTest::newRow("rezolvată fără ultimul primit")
            << instantaneuLista({faraPrimit}) << QStringLiteral("toate")
            << ListeMesaje::Rezolvate{{QStringLiteral("instagram|f"), acumListeMesaje.addDays(-3)}}
            << QStringList{"instagram|f"} << QStringList();
        // Keys are matched exactly, so a mark under "Instagram|f" does nothing for "instagram|f".
        QTest::newRow("cheia cu altă literă mare nu rezolvă")
            << instantaneuLista({faraPrimit}) << QStringLiteral("toate")
            << ListeMesaje::Rezolvate{{QStringLiteral("Instagram|f"), acumListeMesaje}} << QStringList{"instagram|f"}
            << QStringList{"instagram|f"};
    }
    void liste()
    {
        QFETCH(InstantaneuMesaje, instantaneu);
        QFETCH(QString, filtru);
        QFETCH(ListeMesaje::Rezolvate, rezolvate);
        QFETCH(QStringList, toate);
        QFETCH(QStringList, asteapta);
        QCOMPARE(chei(ListeMesaje::filtrate(instantaneu, filtru)), toate);
        QCOMPARE(chei(ListeMesaje::deRaspuns(instantaneu, filtru, rezolvate)), asteapta);
    }

    void chipuri_data()
    {
        QTest::addColumn<QStringList>("retele");
        QTest::addColumn<QStringList>("etichete");
        QTest::newRow("nimic") << QStringList() << QStringList{"Toate"};
        QTest::newRow("doar Instagram") << QStringList{"instagram"} << QStringList{"Toate", "Instagram"};
        // The networks are given with Instagram first, yet the Messenger chip is expected before
        // it, and facebook is labelled "Messenger". "Toate" comes first even when there are no
        // conversations.
        QTest::newRow("amândouă") << QStringList{"instagram", "facebook"} << QStringList{"Toate", "Messenger", "Instagram"};
    }
    void chipuri()
    {
        QFETCH(QStringList, retele);
        QFETCH(QStringList, etichete);
        QList<ConversatiePrivata> conversatii;
        for (const QString &r : retele)
            conversatii << conversatieLista(r, QStringLiteral("c") + r, {1}, false);
        QStringList gasite;
        for (const ListeMesaje::Chip &c : ListeMesaje::chipuri(instantaneuLista(conversatii)))
            gasite << c.second;
        QCOMPARE(gasite, etichete);
    }

    void fereastraDeRaspuns_data()
    {
        QTest::addColumn<std::optional<qint64>>("secundeDeLaPrimit");
        QTest::addColumn<bool>("cuInterlocutor");
        QTest::addColumn<bool>("poate");
        // The window is one day with the end left out: 86,399 seconds still allows a reply, 86,400
        // does not.
        QTest::newRow("86.399 s") << std::optional<qint64>(86399) << true << true;
        QTest::newRow("86.400 s") << std::optional<qint64>(86400) << true << false;
        QTest::newRow("fără interlocutor") << std::optional<qint64>(60) << false << false;
        // The conversation does hold a message from a minute ago, but without a last received
        // moment no reply is possible.
        QTest::newRow("nimic primit") << std::optional<qint64>() << true << false;
    }
    void fereastraDeRaspuns()
    {
        QFETCH(std::optional<qint64>, secundeDeLaPrimit);
        QFETCH(bool, cuInterlocutor);
        QFETCH(bool, poate);
        ConversatiePrivata c = conversatieLista(QStringLiteral("instagram"), QStringLiteral("w"), {1}, false);
        if (secundeDeLaPrimit)
            c.ultimulPrimit = acumListeMesaje.addSecs(-*secundeDeLaPrimit);
        if (cuInterlocutor)
            c.idInterlocutor = QStringLiteral("1784💐");
        QCOMPARE(ListeMesaje::poateRaspunde(c, acumListeMesaje), poate);
    }

    // The mark takes the last received moment when there is one, here 11:55, and otherwise the
    // moment passed in. Since an equal mark counts as resolved, the conversation stays closed
    // until something later arrives.
    void momentRezolvare()
    {
        const ConversatiePrivata cu = conversatieLista(QStringLiteral("facebook"), QStringLiteral("a"), {5}, false, 5);
        const ConversatiePrivata fara = conversatieLista(QStringLiteral("facebook"), QStringLiteral("b"), {5}, false);
        QCOMPARE(ListeMesaje::momentRezolvare(cu, acumListeMesaje), acumListeMesaje.addSecs(-300));
        QCOMPARE(ListeMesaje::momentRezolvare(fara, acumListeMesaje), acumListeMesaje);
    }
};

CORVALINA_TEST_MAIN(TestListeMesaje)
#include "tst_listemesaje.moc"
