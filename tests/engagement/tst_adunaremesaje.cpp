/*
 * Drives the message code against a local test server and checks what it asks for, what it makes
 * of the replies, what it stores and what it announces. Most tests follow one path: a fixture puts
 * tokens in the vault and canned Graph replies on the server, a Mesaje call is awaited, then its
 * result is compared along with the requests the server recorded. The vault is keyed by one fixed
 * business id and the shared notification centre outlives a test, so leftovers have to be cleared
 * between tests. Moments are mostly built relative to the current time, because both the notices
 * and the reply window depend on a message's age.
 */
#include "asteptaredetest.h"
#include "citiredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "serviciunotificaridetest.h"
#include "engagement/mesaje.h"
#include "notifications/istoricnotificari.h"
#include "notifications/mesajenoi.h"
#include "platform/centrunotificari.h"
#include "platform/eroare.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

// Moments relative to now: the notices only look at the last day.
QString graphMesaje(qint64 secundeInUrma)
{
    // Milliseconds are dropped and the offset is written without a colon, so the text carries
    // whole seconds and moment() can turn it back into an equal value.
    return QDateTime::currentDateTimeUtc().addSecs(-secundeInUrma).toString("yyyy-MM-ddTHH:mm:ss") + "+0000";
}

// Keeps the first 19 characters, which cuts off "+0000", then relabels the parsed clock time as
// UTC. setTimeZone() leaves the clock reading alone: "2026-03-01T10:00:00+0000" gives 10:00 UTC on
// any machine, where converting from local time would shift it.
QDateTime moment(const QString &textGraph)
{
    QDateTime m = QDateTime::fromString(textGraph.left(19), "yyyy-MM-ddTHH:mm:ss");
    m.setTimeZone(QTimeZone::utc());
    return m;
}

// The "data" envelope serves at several levels: permissions, conversations, and the participants
// and messages nested in a conversation. Some tests name a local variable listaMesaje too; from
// there on it hides this function within that test.
QJsonObject listaMesaje(const QJsonArray &elemente)
{
    return {{"data", elemente}};
}

// An undefined value leaves the key out, while QJsonValue() is null and is inserted as JSON null.
// Message m1 uses the second form for its text and n1 for its sender, so the readers meet a key
// that is present but empty.
QJsonObject mesajGraph(const QString &id, const QJsonValue &text, const QString &creat, const QJsonValue &de)
{
    QJsonObject o{{"id", id}, {"created_time", creat}};
    if (!text.isUndefined())
        o.insert("message", text);
    if (!de.isUndefined())
        o.insert("from", de);
    return o;
}

// Compared with the raw request target, so parameter order and the encoded braces count. The
// Facebook list asks for the conversation link; the Instagram one below does not.
const QString campuriGraph =
    "fields=id,link,updated_time,participants,messages.limit(20)%7Bid,message,created_time,from%7D&limit=25";
const QString campuriInstagram =
    "fields=id,updated_time,participants,messages.limit(20)%7Bid,message,created_time,from%7D&limit=25";

// Keeps the order in which the server recorded the requests, so comparing the whole list checks
// the number of requests and their sequence as well.
QStringList tinte(const ServerDeTest &server)
{
    QStringList r;
    for (const ServerDeTest::Cerere &c : server.cereri())
        r << QString::fromUtf8(c.tinta);
    return r;
}

} // namespace

// The Messenger and Instagram readers, the gathering with its notice, and the private replies,
// against a loopback network.
class TestAdunareMesaje : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Like the server, created in init() and deleted in cleanup(), so neither pointer may be used
    // outside a running test.
    QTemporaryDir *m_dir = nullptr;
    // The same id in each test, which is why init() has to empty this business's vault entries.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5e6f7a8b-9c0d-4e1f-8a2b-3c4d5e6f7a8b}"));
    // These three are computed once with the test object, so the replies and the expected values
    // hold identical text however long the run takes. They are 50, 40 and 20 minutes old:
    // customer, page, customer again.
    const QString m_client1 = graphMesaje(3000);
    const QString m_pagina1 = graphMesaje(2400);
    const QString m_client2 = graphMesaje(1200);

    // The spaces, diacritics and emoji make the file code work with a path that is not plain
    // ASCII.
    QString folder() const { return m_dir->path() + "/Cofetăria Dulcinela 🍰"; }

    // Stores four pages and ticks two. Page 202 has a token but no tick, which the reply test
    // needs; "../me" has a token under an id that is not a number, which must never end up in a
    // request path.
    void paginiFacebook()
    {
        scrieInSeif(m_firma, Retea::facebook,
                    {{"access_token", "tok-utilizator"},
                     {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Cofetăria Dulcinela 🍰"}, {"access_token", "tok-101"}},
                                           QJsonObject{{"id", "202"}, {"nume", "Dulcinela Express"}, {"access_token", "tok-202"}},
                                           QJsonObject{{"id", "303"}, {"nume", "Dulcinela Botoșani"}, {"access_token", "tok-303"}},
                                           QJsonObject{{"id", "../me"}, {"nume", "Pagină ciudată"}, {"access_token", "tok-x"}}}},
                     {"paginiAlese", QJsonArray{"101", "303"}}});
    }

    // Page 101: one customer, messages newest first; page 303: a conversation without names. An
    // empty body stands for those replies.
    void fixturaMessenger(int stare101 = 200, QJsonObject corp101 = {}, int stare303 = 200, QJsonObject corp303 = {})
    {
        paginiFacebook();
        // One permission is granted and one declined, so a gathering that copied the names without
        // looking at the status would report two instead of one.
        m_server->raspundeJson("/v26.0/me/permissions", 200,
                               listaMesaje({QJsonObject{{"permission", "pages_messaging"}, {"status", "granted"}},
                                      QJsonObject{{"permission", "pages_read_engagement"}, {"status", "declined"}}}));
        // Besides the readable t_1, this reply has a conversation without an id and one without
        // messages. An empty object selects it, so a test that wants a page with no conversations
        // must pass listaMesaje({}), which still has its "data" key.
        if (corp101.isEmpty())
            corp101 = listaMesaje({QJsonObject{
                       {"id", "t_1"},
                       {"link", "/latest/inbox/1"},
                       {"participants", listaMesaje({QJsonObject{{"id", "101"}, {"name", "Cofetăria Dulcinela 🍰"}},
                                               QJsonObject{{"id", "c1"}, {"name", "Ioana Mărgărit"}}})},
                       {"messages", listaMesaje({mesajGraph("m3", "Super, vin la 5 👍🏽", m_client2, QJsonObject{{"id", "c1"}}),
                                           mesajGraph("m2", "Da, până la 18.", m_pagina1, QJsonObject{{"id", "101"}}),
                                           mesajGraph("m1", QJsonValue(), m_client1, QJsonObject{{"id", "c1"}}),
                                           mesajGraph("m0", "fără oră", "ieri", QJsonObject{{"id", "c1"}}),
                                           QJsonObject{{"message", "fără id"}, {"created_time", m_client1}}})}},
                   QJsonObject{{"link", "/fara/id"}},
                   QJsonObject{{"id", "t_2"},
                               {"participants", listaMesaje({QJsonObject{{"name", "Fără id"}}, QJsonObject{{"id", "c9"}}})}}});
        // Here the senders are the odd part: null for n1, and an object with a name but no id for
        // n2. Neither can be matched to page 303.
        if (corp303.isEmpty())
            corp303 = listaMesaje({QJsonObject{{"id", "t_3"},
                               {"link", "https://business.facebook.com/inbox/3"},
                               {"participants", listaMesaje({QJsonObject{{"id", "c7"}}, QJsonObject{{"id", "303"}}})},
                               {"messages", listaMesaje({mesajGraph("n1", "Program de sărbători? 🇷🇴", m_client1, QJsonValue()),
                                                   mesajGraph("n2", "Mersi", m_client2, QJsonObject{{"name", "fără id"}})})}}});
        // Registered by path alone; the query is left to the tests that compare whole targets.
        m_server->raspundeJson("/v26.0/101/conversations", stare101, corp101);
        m_server->raspundeJson("/v26.0/303/conversations", stare303, corp303);
    }

    // The parameter changes the stored account and not the replies, so a test can take the account
    // id away and see the same conversations read. The senders vary on purpose: i3 has id and
    // username, i2 a username alone, i1 an id alone.
    void fixturaInstagram(const QJsonObject &cont = {{"id", "17841"}, {"utilizator", "dulcinela.ro"}})
    {
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}, {"cont", cont}});
        m_server->raspundeJson(
            "/v26.0/me/conversations", 200,
            listaMesaje({QJsonObject{
                       {"id", "ig_1"},
                       {"participants", listaMesaje({QJsonObject{{"id", "17841"}, {"username", "dulcinela.ro"}},
                                               QJsonObject{{"id", "555"}, {"username", "mihai.pop"}}})},
                       {"messages", listaMesaje({mesajGraph("i3", "Rezerv două 👩‍👩‍👧", m_client2, QJsonObject{{"id", "555"}, {"username", "mihai.pop"}}),
                                           mesajGraph("i2", "Avem!", m_pagina1, QJsonObject{{"username", "dulcinela.ro"}}),
                                           mesajGraph("i1", "Aveți eclere?", m_client1, QJsonObject{{"id", "555"}})})}},
                   QJsonObject{{"id", "ig_2"},
                               {"participants", listaMesaje({QJsonObject{{"id", "17841"}, {"username", "dulcinela.ro"}}})},
                               {"messages", listaMesaje({mesajGraph("j1", "Vă așteptăm!", m_pagina1, QJsonObject{{"id", "17841"}})})}}}));
    }

    // A conversation that may be answered: it has a recipient, and the customer wrote an hour ago,
    // inside the 24 hours. The refusal tests start from it and spoil one thing at a time.
    ConversatiePrivata conversatieDeRaspuns(const QString &retea, const QString &cont)
    {
        ConversatiePrivata c;
        c.retea = retea;
        c.idRetea = "t_1";
        c.cont = cont;
        c.interlocutor = "Ioana Mărgărit";
        c.idInterlocutor = "c1";
        c.mesaje = {{"m1", "Aveți tort? 🎂", QDateTime::currentDateTimeUtc().addSecs(-3600), false}};
        // Copied from the message rather than computed again, so the two moments cannot differ by
        // the time between two clock readings.
        c.ultimulPrimit = c.mesaje.constFirst().data;
        return c;
    }

private slots:
    // Qt Test runs this before each test function and each data row. The server has to exist
    // before the interfaces can be pointed at its address.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_dir = new QTemporaryDir;
        QDir().mkpath(folder());
        // Tokens written by an earlier test would otherwise make a network look connected, and
        // tests that expect no request or a "not connected" error would depend on the order of the
        // run.
        for (const Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
    }
    void cleanup()
    {
        // The server was given this object as its parent; deleting it here detaches it from the
        // parent, so it is not deleted a second time at the end and does not pile up row after
        // row.
        delete m_server;
        delete m_dir;
    }

    void messenger()
    {
        fixturaMessenger();
        // From here to the end of the test, listaMesaje means this result and no longer the helper
        // function.
        const QList<ConversatiePrivata> listaMesaje = asteapta(Mesaje::aduceMessenger(m_firma));

        // Ticked pages only, in list order, each with its own token; ids and braces encoded.
        QCOMPARE(tinte(*m_server), (QStringList{"/v26.0/101/conversations?platform=messenger&" + campuriGraph,
                                                "/v26.0/303/conversations?platform=messenger&" + campuriGraph}));
        QCOMPARE(m_server->cereri().at(0).antet("Authorization"), QByteArray("Bearer tok-101"));
        QCOMPARE(m_server->cereri().at(1).antet("Authorization"), QByteArray("Bearer tok-303"));

        // Page 101 sent three conversations, but the one without an id is dropped; t_1 and t_2
        // remain, and page 303 adds t_3.
        QCOMPARE(listaMesaje.size(), 3);
        ConversatiePrivata asteptata;
        asteptata.retea = "facebook";
        asteptata.idRetea = "t_1";
        asteptata.cont = "101";
        asteptata.numeCont = "Cofetăria Dulcinela 🍰";
        asteptata.interlocutor = "Ioana Mărgărit";
        asteptata.idInterlocutor = "c1";
        // The network sent "/latest/inbox/1"; a relative link gets the Facebook address in front.
        asteptata.link = "https://www.facebook.com/latest/inbox/1";
        // Five messages arrive newest first and three come out oldest first. The one dated "ieri"
        // and the one without an id are dropped, while m1 stays with an empty text because its id
        // and moment are readable.
        asteptata.mesaje = {{"m1", "", moment(m_client1), false},
                            {"m2", "Da, până la 18.", moment(m_pagina1), true},
                            {"m3", "Super, vin la 5 👍🏽", moment(m_client2), false}};
        // The latest message from the customer, here m3. The page's own m2 would not count; the
        // reply window is measured from this moment.
        asteptata.ultimulPrimit = moment(m_client2);
        QCOMPARE(listaMesaje.at(0), asteptata);

        // The first participant without an id is the other party, unnamed and unanswerable.
        QCOMPARE(listaMesaje.at(1).interlocutor, QStringLiteral("Fără id"));
        QCOMPARE(listaMesaje.at(1).idInterlocutor, std::nullopt);
        QVERIFY(listaMesaje.at(1).mesaje.isEmpty());
        // Without messages there is no received moment, which trimiteRaspuns() later treats as a
        // closed window.
        QCOMPARE(listaMesaje.at(1).ultimulPrimit, std::nullopt);
        QCOMPARE(listaMesaje.at(1).link, std::nullopt);

        // No name: "Cineva"; an absolute link kept; a sender without a text id is not the page.
        QCOMPARE(listaMesaje.at(2).cont, QStringLiteral("303"));
        QCOMPARE(listaMesaje.at(2).interlocutor, QStringLiteral("Cineva"));
        QCOMPARE(listaMesaje.at(2).idInterlocutor, QStringLiteral("c7"));
        QCOMPARE(listaMesaje.at(2).link, QStringLiteral("https://business.facebook.com/inbox/3"));
        QCOMPARE(listaMesaje.at(2).mesaje.at(0).alNostru, false);
        QCOMPARE(listaMesaje.at(2).mesaje.at(1).alNostru, false);
    }

    // Page 101 answers well and page 303 refuses, yet the call fails as a whole with the network's
    // own text. A partial list would hide that a page was not read.
    void messengerCadeIntreg()
    {
        fixturaMessenger(200, {}, 400, QJsonObject{{"error", QJsonObject{{"message", "(#10) This endpoint requires pages_messaging"}}}});
        QCOMPARE(textulErorii(Mesaje::aduceMessenger(m_firma)), QStringLiteral("(#10) This endpoint requires pages_messaging"));

        // Without a ticked page nothing is asked.
        m_server->golesteCererile();
        // Rewrites the entry with a token but no pages. This is an empty result and not an error,
        // unlike Instagram without a vault entry.
        scrieInSeif(m_firma, Retea::facebook, {{"access_token", "tok"}});
        QVERIFY(asteapta(Mesaje::aduceMessenger(m_firma)).isEmpty());
        QVERIFY(m_server->cereri().isEmpty());
    }

    void instagram()
    {
        fixturaInstagram();
        const QList<ConversatiePrivata> listaMesaje = asteapta(Mesaje::aduceInstagram(m_firma));
        // A single request covers the account, addressed as "me", where Messenger makes one for
        // each ticked page.
        QCOMPARE(tinte(*m_server), QStringList{"/v26.0/me/conversations?platform=instagram&" + campuriInstagram});
        QCOMPARE(m_server->cereri().at(0).antet("Authorization"), QByteArray("Bearer tok-ig"));

        ConversatiePrivata asteptata;
        asteptata.retea = "instagram";
        asteptata.idRetea = "ig_1";
        asteptata.cont = "17841";
        asteptata.numeCont = "@dulcinela.ro";
        asteptata.interlocutor = "@mihai.pop";
        asteptata.idInterlocutor = "555";
        // The reply is reversed into time order here too. Message i2 counts as ours although its
        // sender has no id, because the username matches the stored account.
        asteptata.mesaje = {{"i1", "Aveți eclere?", moment(m_client1), false},
                            {"i2", "Avem!", moment(m_pagina1), true},
                            {"i3", "Rezerv două 👩‍👩‍👧", moment(m_client2), false}};
        asteptata.ultimulPrimit = moment(m_client2);
        QCOMPARE(listaMesaje.size(), 2);
        QCOMPARE(listaMesaje.at(0), asteptata);
        // Only the business takes part, and only it wrote.
        QCOMPARE(listaMesaje.at(1).interlocutor, QStringLiteral("Cineva"));
        QCOMPARE(listaMesaje.at(1).idInterlocutor, std::nullopt);
        QCOMPARE(listaMesaje.at(1).ultimulPrimit, std::nullopt);
    }

    void instagramFaraIdCont()
    {
        // The account id cannot be found: "instagram" as the account, the business known by name.
        fixturaInstagram({{"utilizator", "dulcinela.ro"}});
        const QList<ConversatiePrivata> listaMesaje = asteapta(Mesaje::aduceInstagram(m_firma));
        QCOMPARE(listaMesaje.at(0).cont, QStringLiteral("instagram"));
        QCOMPARE(listaMesaje.at(0).interlocutor, QStringLiteral("@mihai.pop"));
        // After sorting, index 1 is i2, recognised by its username.
        QCOMPARE(listaMesaje.at(0).mesaje.at(1).alNostru, true);

        // With the entry gone the reader throws before it reaches the network, hence the cleared
        // request list and the check that it stays empty.
        Seif::sterge(m_firma, Retea::instagram);
        m_server->golesteCererile();
        QCOMPARE(textulErorii(Mesaje::aduceInstagram(m_firma)), QStringLiteral("Instagram nu este conectat."));
        QVERIFY(m_server->cereri().isEmpty());
    }

    void afacereaInstagram_data()
    {
        // Held as a QJsonValue so that a row can also stand for a missing sender, which a
        // QJsonObject column could not tell from an empty one.
        QTest::addColumn<QJsonValue>("obiect");
        QTest::addColumn<QString>("idCont");   // empty: unknown
        QTest::addColumn<QString>("eticheta"); // empty: none
        QTest::addColumn<bool>("afacerea");
        const QJsonObject dulcinela{{"id", "17841"}, {"username", "dulcinela.ro"}};
        QTest::newRow("fără obiect") << QJsonValue() << "17841" << "@dulcinela.ro" << false;
        QTest::newRow("după id") << QJsonValue(QJsonObject{{"id", "17841"}}) << "17841" << QString() << true;
        // The known id differs and there is no label to compare, so a matching-looking username in
        // the object proves nothing.
        QTest::newRow("id străin, fără etichetă") << QJsonValue(QJsonObject{{"id", "9"}, {"username", "dulcinela.ro"}})
                                                  << "17841" << QString() << false;
        QTest::newRow("după nume, fără id") << QJsonValue(dulcinela) << QString() << "@dulcinela.ro" << true;
        // The label matches with or without its leading "@".
        QTest::newRow("eticheta fără @") << QJsonValue(QJsonObject{{"username", "dulcinela.ro"}}) << QString()
                                         << "dulcinela.ro" << true;
        // The comparison is case sensitive: "Dulcinela.ro" is not "dulcinela.ro".
        QTest::newRow("litere mari") << QJsonValue(QJsonObject{{"username", "Dulcinela.ro"}}) << QString()
                                     << "@dulcinela.ro" << false;
        // A number is not turned into text first; otherwise 5 would match the label "@5".
        QTest::newRow("nume nu e text") << QJsonValue(QJsonObject{{"username", 5}}) << QString() << "@5" << false;
    }

    void afacereaInstagram()
    {
        QFETCH(QJsonValue, obiect);
        QFETCH(QString, idCont);
        QFETCH(QString, eticheta);
        QFETCH(bool, afacerea);
        // The table has no way to hold an absent optional, so null objects and blank strings are
        // turned into nullopt here, before the call.
        const auto o = obiect.isObject() ? std::optional(obiect.toObject()) : std::nullopt;
        QCOMPARE(Mesaje::esteAfacereaInstagram(o, idCont.isEmpty() ? std::nullopt : std::optional(idCont),
                                               eticheta.isEmpty() ? std::nullopt : std::optional(eticheta)),
                 afacerea);
    }

    // A 200 whose conversations cannot be read (no id, or no conversations at all) fails the
    // network as a refusal does, so the conversations stored for it stay.
    void conversatiiNecitibileCadCaUnRefuz_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::newRow("Messenger fără id") << "facebook";
        QTest::newRow("Instagram fără conversații") << "instagram";
    }
    void conversatiiNecitibileCadCaUnRefuz()
    {
        QFETCH(QString, retea);
        if (retea == "facebook") {
            // Page 101 still gives readable conversations, but none can be read from page 303, and
            // that is enough to fail Facebook. A page that honestly has no conversations, as in
            // actualizareAnuntaOData(), is not an error.
            fixturaMessenger(200, {}, 200, listaMesaje({QJsonObject{{"link", "/fara/id"}, {"updated_time", m_client1}}}));
        } else {
            fixturaMessenger();
            scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "17841"}}}});
            // The list is not empty, but it holds a number and a string instead of objects, so
            // nothing in it can become a conversation.
            m_server->raspundeJson("/v26.0/me/conversations", 200, QJsonObject{{"data", QJsonArray{1, "ig_1 👩‍🍳"}}});
        }
        const InstantaneuMesaje s = asteapta(Mesaje::aduce(m_firma));
        QCOMPARE(s.erori.value(retea), QStringLiteral("Rețeaua nu a răspuns."));
    }

    void adunareMessengerCazutInstagramCitit()
    {
        // Page 101 fails, so Facebook contributes no conversations even though page 303 has a good
        // reply waiting.
        fixturaMessenger(500, QJsonObject{{"error", QJsonObject{{"message", "Eroare internă 🙁"}}}});
        fixturaInstagram();
        const InstantaneuMesaje s = asteapta(Mesaje::aduce(m_firma));
        QCOMPARE(s.erori, (QMap<QString, QString>{{"facebook", "Eroare internă 🙁"}}));
        // The permissions are reported although the conversations failed, and the declined one is
        // left out.
        QCOMPARE(s.permisiuniFacebook, QStringList{"pages_messaging"});
        // Keys are the network and its conversation id joined by "|", which keeps equal ids on two
        // networks apart. QMap returns them sorted.
        QCOMPARE(s.conversatii.keys(), (QStringList{"instagram|ig_1", "instagram|ig_2"}));
        // One network read is enough to set the moment of reading; it stays unset when each
        // connected network fails.
        QVERIFY(s.adus);
        // Facebook first, then Instagram, one after the other.
        QCOMPARE(m_server->cereri().last().cale, QStringLiteral("/v26.0/me/conversations"));
    }

    // Page after page of conversations stops at the reading's bounds: the pages read stay, the
    // stored conversations of the pages not reached are kept, and the row says it was cut.
    void citireaPesteLimiteSeOpreste_data()
    {
        randuriCitireTaiata(1);
    }
    void citireaPesteLimiteSeOpreste()
    {
        QFETCH(qint64, cereri);
        QFETCH(qint64, octeti);
        QFETCH(QString, nota);
        const QString lung = QString("Aveți tort de ciocolată? 🎂👩‍🍳 ").repeated(40000); // over a megabyte
        fixturaMessenger(200, listaMesaje({QJsonObject{
                                  {"id", "t_1"},
                                  {"participants", listaMesaje({QJsonObject{{"id", "c1"}, {"name", "Ioana Mărgărit"}}})},
                                  {"messages", listaMesaje({mesajGraph("m1", lung, "2026-03-01T10:00:00+0000", QJsonObject{{"id", "c1"}})})}}}));
        // Puts on disk an older conversation of page 303, the page that the cut reading will not
        // reach.
        InstantaneuMesaje stocat;
        ConversatiePrivata veche;
        veche.retea = "facebook";
        veche.idRetea = "t_3";
        veche.cont = "303";
        veche.interlocutor = "Radu Ștefănescu 🇷🇴";
        stocat.conversatii.insert(veche.cheie(), veche);
        Mesaje::salveaza(stocat, folder());
        const LimiteCitireDeTest limite({cereri, octeti});

        const InstantaneuMesaje s = asteapta(Mesaje::aduce(m_firma));
        // The reading was never given the folder, so it cannot know about t_3. It is this save
        // that merges the file's older conversations with the new ones; a plain overwrite would
        // lose t_3.
        Mesaje::salveaza(s, folder());

        // Shows that the reading stopped after page 101, so t_3 below can come from the file
        // alone.
        QVERIFY(m_server->cereriPentru("/v26.0/303/conversations").isEmpty());
        QCOMPARE(s.erori, (QMap<QString, QString>{{"facebook", nota}}));
        const InstantaneuMesaje citit = Mesaje::citeste(folder());
        QCOMPARE(citit.conversatii.keys(), (QStringList{"facebook|t_1", "facebook|t_3"}));
        // The message that went past the limit is kept whole, not shortened.
        QCOMPARE(citit.conversatii.value("facebook|t_1").mesaje.at(0).text, lung);
        QCOMPARE(citit.conversatii.value("facebook|t_3"), veche);
    }

    // Every network failing reads nothing: no moment of reading, so the page keeps the last one.
    void adunareaCazutaPeToateReteleleNuEsteOCitire()
    {
        fixturaMessenger(500, QJsonObject{{"error", QJsonObject{{"message", "Eroare internă 🙁"}}}});
        // Instagram has to be connected for its failure to count: a network without a vault entry
        // is not listed among the errors, and Facebook would be the only one.
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "17841"}}}});
        m_server->raspunde("/v26.0/me/conversations", 500, {});
        const InstantaneuMesaje s = asteapta(Mesaje::aduce(m_firma));
        QCOMPARE(s.erori.keys(), (QStringList{"facebook", "instagram"}));
        QVERIFY(!s.adus);
    }

    void actualizareAnuntaOData()
    {
        // What the notification centre holds in this process: requests wait until it is started.
        CentruNotificari &centru = CentruNotificari::comun();
        // The centre is shared by the whole process, so requests left under these ids would spoil
        // the counts below.
        centru.retrage({"mesaj-m3", "mesaj-i3", "mesaj-m4"});
        // Page 303 answers with an empty list, leaving t_1 and t_2 as the stored conversations.
        fixturaMessenger(200, {}, 200, listaMesaje({}));

        // First pass: the file is written and nothing announced, although the customer wrote minutes ago.
        asteapta(Mesaje::actualizeaza(m_firma, folder()));
        QCOMPARE(Mesaje::citeste(folder()).conversatii.keys(), (QStringList{"facebook|t_1", "facebook|t_2"}));
        // With no earlier file there is nothing to compare with, so m3, 20 minutes old, is taken
        // as already known instead of flooding a newly connected business with notices.
        QCOMPARE(centru.inAsteptare().size(), 0);

        // The customer writes again: one notice; the same reading later gives none.
        QJsonObject raspuns = listaMesaje({QJsonObject{
            {"id", "t_1"},
            {"participants", listaMesaje({QJsonObject{{"id", "101"}}, QJsonObject{{"id", "c1"}, {"name", "Ioana <b>Mărgărit</b> & co"}}})},
            {"messages", listaMesaje({mesajGraph("m4", "Și o cutie de macarons 🇷🇴", graphMesaje(60), QJsonObject{{"id", "c1"}}),
                                mesajGraph("m3", "Super, vin la 5 👍🏽", m_client2, QJsonObject{{"id", "c1"}})})}}});
        // Replaces the reply for page 101: m4 is a minute old and new, m3 is the same message as
        // in the first pass.
        m_server->raspundeJson("/v26.0/101/conversations", 200, raspuns);
        asteapta(Mesaje::actualizeaza(m_firma, folder()));
        // The second identical pass is the point of the test: the first stored m4, so this one
        // must find nothing new.
        asteapta(Mesaje::actualizeaza(m_firma, folder()));
        QCOMPARE(centru.inAsteptare().size(), 1);
        const CerereNotificare c = centru.inAsteptare().constFirst();
        QCOMPARE(c.identificator, QStringLiteral("mesaj-m4"));
        // The name is still raw here. Escaping belongs to the hand-over to the desktop; doing it
        // in the title as well would show the user escaped text.
        QCOMPARE(c.titlu, QStringLiteral("Mesaj nou de la Ioana <b>Mărgărit</b> & co"));
        QCOMPARE(c.corp, QStringLiteral("Pe Messenger: „Și o cutie de macarons 🇷🇴”"));
        QCOMPARE(c.info.value("istoric"), QStringLiteral("mesaj-m4"));
        // The history must also have gained a single entry, with the same id as the notice, so the
        // two can be matched.
        const QList<IstoricNotificari::Element> intrari = IstoricNotificari::comun().elementePentru(m_firma);
        QCOMPARE(intrari.size(), 1);
        QCOMPARE(intrari.constFirst().id, QStringLiteral("mesaj-m4"));
        QCOMPARE(intrari.constFirst().deschide, std::optional<QString>(QStringLiteral("mesaje")));
        QCOMPARE(intrari.constFirst().firma, std::optional<QUuid>(m_firma));
        centru.retrage({"mesaj-m4"});
    }

    void faraReteleDeMesaje()
    {
        // A business with comment networks only: not even the file is written.
        scrieInSeif(m_firma, Retea::youtube, {{"access_token", "tok-yt"}, {"canal", QJsonObject{{"id", "UC1"}, {"nume", "Dulcinela"}}}});
        asteapta(Mesaje::actualizeaza(m_firma, folder()));
        QVERIFY(!QFileInfo::exists(folder() + "/.mesaje.json"));
        QVERIFY(m_server->cereri().isEmpty());
    }

    void anuntulAjungeCaText()
    {
        // A stranger's text in the notice: a desktop that reads markup gets it escaped, once.
        ServiciuNotificariDeTest serviciu;
        QVERIFY2(serviciu.pornit(), qPrintable(serviciu.eroare()));
        serviciu.seteazaCapabilitati({"body", "actions", "body-markup"});
        // A separate centre on the test bus, so that unlike the shared one it can be started and
        // its calls observed.
        CentruNotificari centru(m_dir->path(), serviciu.magistrala());
        centru.porneste();
        Mesaje::Anunt a;
        a.id = "mesaj-x1";
        a.titlu = "Mesaj nou de la Ioana";
        a.corp = "Pe Instagram: „<b>Reducere</b> & livrare 👍🏽”";
        a.firma = m_firma;
        a.deschide = "mesaje";
        IstoricNotificari istoric(m_dir->filePath("notificari.json"), &centru, false);
        Mesaje::noteaza(a, istoric, QDateTime::currentDateTimeUtc());
        // The call reaches the service over the bus, so the check has to wait for it.
        QTRY_COMPARE(serviciu.apeluri().size(), 1);
        // "&" became "&amp;" and not "&amp;amp;", which is how a second escaping would show.
        QCOMPARE(serviciu.apeluri().constFirst().corp, QStringLiteral("Pe Instagram: „&lt;b&gt;Reducere&lt;/b&gt; &amp; livrare 👍🏽”"));
        QCOMPARE(istoric.elemente().size(), 1);
        // The history keeps the text as it was given; the escaped form exists just for the
        // desktop.
        QCOMPARE(istoric.elemente().constFirst().corp, a.corp);
    }

    void raspunsTrimis_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("cont");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QByteArray>("token");
        // Compared byte for byte. That is stable because QJsonObject writes its keys in sorted
        // order: message, messaging_type, recipient.
        QTest::addColumn<QByteArray>("corp");
        // The page that owns the conversation answers, ticked or not.
        QTest::newRow("Messenger, pagină nebifată")
            << "facebook" << "202" << "/v26.0/202/messages" << QByteArray("Bearer tok-202")
            << QByteArray("{\"message\":{\"text\":\"Da, avem 🎂 & cutii\"},\"messaging_type\":\"RESPONSE\",\"recipient\":{\"id\":\"c1\"}}");
        // Instagram is addressed as "me" whatever the conversation's account, and its body has no
        // messaging_type.
        QTest::newRow("Instagram") << "instagram" << "17841" << "/v26.0/me/messages" << QByteArray("Bearer tok-ig")
                                   << QByteArray("{\"message\":{\"text\":\"Da, avem 🎂 & cutii\"},\"recipient\":{\"id\":\"c1\"}}");
    }

    void raspunsTrimis()
    {
        QFETCH(QString, retea);
        QFETCH(QString, cont);
        QFETCH(QString, cale);
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, corp);
        paginiFacebook();
        fixturaInstagram();
        m_server->raspundeJson(cale, 200, QJsonObject{{"message_id", "mid.777"}, {"recipient_id", "c1"}});
        const QDateTime inainte = QDateTime::currentDateTimeUtc();
        const MesajPrivat m = asteapta(Mesaje::trimiteRaspuns(conversatieDeRaspuns(retea, cont), "Da, avem 🎂 & cutii", m_firma));
        QCOMPARE(m.id, QStringLiteral("mid.777"));
        QCOMPARE(m.text, QStringLiteral("Da, avem 🎂 & cutii"));
        QVERIFY(m.alNostru);
        // The second of slack allows for a moment that was rounded down to whole seconds.
        QVERIFY(m.data >= inainte.addSecs(-1));

        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere c = m_server->cereri().constFirst();
        QCOMPARE(c.metoda, QByteArray("POST"));
        // The target equals the bare path, so the token travels in the header and never in the
        // address.
        QCOMPARE(QString::fromUtf8(c.tinta), cale);
        QCOMPARE(c.antet("Authorization"), token);
        QCOMPARE(c.antet("Content-Type"), QByteArray("application/json"));
        QCOMPARE(c.corp, corp);
    }

    void raspunsulRetelei_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // empty: sent, with a made-up id
        // A 200 means the message has left, even if the body gives no id or cannot be parsed.
        // Reporting a failure would invite the user to send it twice.
        QTest::newRow("200 fără message_id") << 200 << QByteArray("{\"recipient_id\":\"c1\"}") << QString();
        QTest::newRow("200 care nu e JSON") << 200 << QByteArray("trimis") << QString();
        QTest::newRow("400 cu mesaj") << 400
                                      << QByteArray("{\"error\":{\"message\":\"(#551) This person isn't available right now.\"}}")
                                      << "(#551) This person isn't available right now.";
        // A 201 is treated as a failure even though it carries a message_id.
        QTest::newRow("201 fără eroare") << 201 << QByteArray("{\"message_id\":\"mid.1\"}") << "Mesajul nu a plecat.";
        // The error message is a number, not text, so the general sentence is used instead.
        QTest::newRow("400 fără text") << 400 << QByteArray("{\"error\":{\"message\":5}}") << "Mesajul nu a plecat.";
    }

    void raspunsulRetelei()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        paginiFacebook();
        m_server->raspunde("/v26.0/101/messages", status, corp);
        // A lambda because calling it starts the sending; each branch below calls it once.
        auto trimite = [&] { return Mesaje::trimiteRaspuns(conversatieDeRaspuns("facebook", "101"), "Mulțumim!", m_firma); };
        if (!eroare.isEmpty()) {
            QCOMPARE(textulErorii(trimite()), eroare);
            return;
        }
        const MesajPrivat m = asteapta(trimite());
        // A made-up id is a UUID, while a network id such as "mid.777" would parse to a null one.
        QVERIFY(!QUuid::fromString(m.id).isNull());
    }

    void refuzuriFaraCerere_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("cont");
        QTest::addColumn<bool>("faraDestinatar");
        QTest::addColumn<qint64>("secundeInUrma"); // -1: nothing received
        QTest::addColumn<QString>("eroare");
        // The sentence ends with the network's name, which the rows add, so a wrong name for the
        // network would show.
        const QString zi = "Au trecut 24 de ore de la ultimul mesaj primit; Meta nu mai permite răspunsul din aplicație. "
                           "Răspunzi direct pe ";
        QTest::newRow("fără destinatar") << "facebook" << "101" << true << qint64(60) << "Conversația nu are destinatarul.";
        // Instagram is not connected in this test, yet the 24-hour text is expected: the window is
        // checked before the connection.
        QTest::newRow("nimic primit") << "instagram" << "17841" << false << qint64(-1) << zi + "Instagram.";
        QTest::newRow("de două zile") << "facebook" << "101" << false << qint64(2 * 86400) << zi + "Facebook.";
        QTest::newRow("pagina nu mai e conectată") << "facebook" << "999" << false << qint64(60)
                                                   << "Pagina conversației nu mai e conectată.";
        // The vault does hold a token for "../me", so finding the page is not enough; an id in
        // this form is refused before it can shape a request path.
        QTest::newRow("id de pagină în altă formă") << "facebook" << "../me" << false << qint64(60)
                                                    << "Pagina conversației nu mai e conectată.";
        QTest::newRow("Instagram neconectat") << "instagram" << "17841" << false << qint64(60) << "Instagram nu este conectat.";
        QTest::newRow("altă rețea") << "threads" << "th" << false << qint64(60) << "Rețea fără mesaje.";
    }

    void refuzuriFaraCerere()
    {
        QFETCH(QString, retea);
        QFETCH(QString, cont);
        QFETCH(bool, faraDestinatar);
        QFETCH(qint64, secundeInUrma);
        QFETCH(QString, eroare);
        paginiFacebook();
        ConversatiePrivata c = conversatieDeRaspuns(retea, cont);
        if (faraDestinatar)
            c.idInterlocutor.reset();
        // A negative age removes the moment altogether, which is a different case from an old one.
        if (secundeInUrma < 0)
            c.ultimulPrimit.reset();
        else
            c.ultimulPrimit = QDateTime::currentDateTimeUtc().addSecs(-secundeInUrma);
        QCOMPARE(textulErorii(Mesaje::trimiteRaspuns(c, "Bună ziua!", m_firma)), eroare);
        // The refusals are decided locally; a request here would mean that a message might have
        // been sent.
        QVERIFY(m_server->cereri().isEmpty());
    }

    void fereastraDe24DeOre_data()
    {
        QTest::addColumn<qint64>("msInUrma");
        QTest::addColumn<bool>("permis");
        // The limit itself is outside: 86,399,999 ms is allowed and 86,400,000 ms, exactly 24
        // hours, is refused.
        QTest::newRow("86.399 s") << qint64(86'399'000) << true;
        QTest::newRow("86.399,999 s") << qint64(86'399'999) << true;
        QTest::newRow("86.400 s") << qint64(86'400'000) << false;
        // A moment five seconds ahead, as when two clocks disagree, counts as recent.
        QTest::newRow("mesaj din viitor") << qint64(-5000) << true;
    }

    void fereastraDe24DeOre()
    {
        QFETCH(qint64, msInUrma);
        QFETCH(bool, permis);
        // A fixed present passed to the check, because with the real clock the one-millisecond
        // cases would depend on how fast the test runs.
        const QDateTime acum(QDate(2026, 12, 16), QTime(9, 30), Qt::UTC);
        ConversatiePrivata c = conversatieDeRaspuns("instagram", "17841");
        c.ultimulPrimit = acum.addMSecs(-msInUrma);
        // refuzRaspuns() returns the reason for refusing, so no value means the reply is allowed.
        QCOMPARE(!Mesaje::refuzRaspuns(c, acum).has_value(), permis);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below,
// after the definition, or the program would not link.
CORVALINA_TEST_MAIN(TestAdunareMesaje)
#include "tst_adunaremesaje.moc"
