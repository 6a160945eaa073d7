/*
 * Checks the command that schedules a campaign's posts on the server or cancels them, without a
 * network. trateaza() writes a request file, runs the command with the services from servicii()
 * and returns the answer, which linii() flattens into comparable text. The fake server lives in
 * the members: one map of job states for the first read, another for later reads, and a journal of
 * calls whose order the tests compare. Nothing the command sends changes those maps, so each test
 * sets both the state before and the state after. The last test calls firmaCampaniei() directly,
 * to see which business a campaign belongs to.
 */
#include "asteptaredetest.h"
#include "commands/comandaprogramare.h"
#include "commands/comenzidetest.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "platform/eroare.h"
#include "scheduling/programare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using FisiereDeTest::scrieFisier;

namespace {

// A campaign whose posts meet each check once, against a clock at 09:58:00 on its first day:
// z03 is due exactly two minutes later, z08 a minute after that.
const QString postariProgramare = QStringLiteral(R"(
    {"id": "z03", "data": "2025-03-01", "ora": "10:00", "retele": ["facebook"], "titlu": "Cornuri 🥐"},
    {"id": "z08", "data": "2025-03-01", "ora": "10:01", "retele": ["threads"], "titlu": "Departe"},
    {"id": "z01", "data": "2025-03-10", "retele": ["facebook", "instagram"], "titlu": "Pâine cu maia 🥖"},
    {"id": "z02", "data": "2025-03-11", "retele": ["facebook"], "titlu": "Bifată"},
    {"id": "z04", "data": "2025-03-12", "retele": ["facebook"], "titlu": "Publicată"},
    {"id": "z05", "data": "2025-03-13", "retele": ["facebook"], "titlu": "În curs"},
    {"id": "z06", "data": "2025-03-14", "retele": ["tiktok"], "titlu": "Doar TikTok 👩‍👩‍👧"},
    {"id": "z07", "data": "2025-03-15", "retele": ["instagram"], "titlu": "Așteaptă"})");

} // namespace

// The lambdas from servicii() change the members while a request runs, so init() resets them
// before each data row. A new member that a lambda changes needs a reset there too.
class TestComandaProgramare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folderFirma;
    Campanie m_campanie;
    // Read by the command as the present moment; it moves only when reteleProgramabile is called.
    QDateTime m_ceas;
    QDateTime m_luata; // the clock when the request was written
    // The server: job states by post id for the first read and for the final read.
    QMap<QString, QString> m_inainte;
    // The states here end up in the "server" column of the answer. A DELETE does not remove
    // anything from this map.
    QMap<QString, QString> m_dupa;
    bool m_primaCitireEsuata = false;
    // Counts every read, a failed one included.
    int m_citiri = 0;
    QSet<QString> m_deSters; // post ids whose DELETE the server accepts
    // When set, sending the accounts fails with this text.
    std::optional<QString> m_esecConturi;
    // Calls to the server and to the handover, in the order they came. Reads of the job list are
    // not noted here, only counted.
    QStringList m_jurnal;

    // Makes the server's job list from a map of post ids. The job id is derived from the campaign
    // folder and the post id, as the command must derive it to find its own jobs.
    QList<ProgramareServer> lucrari(const QMap<QString, QString> &stari) const
    {
        QList<ProgramareServer> lista;
        for (auto it = stari.begin(); it != stari.end(); ++it) {
            ProgramareServer p;
            p.id = Programare::idProgramare(m_campanie.folder, it.key());
            p.stare = it.value();
            lista << p;
        }
        return lista;
    }

    // Goes back from a job id to a post id by deriving the job id of each post and comparing. An
    // id that matches none is returned unchanged, so it shows up in the journal.
    QString postaDupaId(const QString &idProgramare) const
    {
        for (const PostareCampanie &p : m_campanie.postari) {
            if (Programare::idProgramare(m_campanie.folder, p.id) == idProgramare)
                return p.id;
        }
        return idProgramare;
    }

    ComandaProgramare::Servicii servicii()
    {
        ComandaProgramare::Servicii s;
        s.acum = [this] { return m_ceas; };
        s.campanii = [this] { return QList<Campanie>{m_campanie}; };
        // A coroutine lambda reaches its captures through the lambda object itself, so the
        // services have to live until the task ends.
        s.citesteProgramari = [this](QUuid id) -> QCoro::Task<QList<ProgramareServer>> {
            if (id != ComenziDeTest::idFirma)
                throw EroareConexiune("altă firmă");
            // The count goes up before the failure is thrown, so the read after a failed first one
            // is already answered from m_dupa.
            if (m_citiri++ == 0) {
                if (m_primaCitireEsuata)
                    throw EroareConexiune("Serverul nu a răspuns. Încearcă din nou.");
                co_return lucrari(m_inainte);
            }
            co_return lucrari(m_dupa);
        };
        s.cerere = [this](QStringList cale, QByteArray metoda, std::optional<QJsonObject> corp,
                          QUuid) -> QCoro::Task<QByteArray> {
            // The path holds the resource and then the job id; value() gives an empty string if
            // the second part is missing.
            const QString post = postaDupaId(cale.value(1));
            // Noted before the outcome is known, so refused calls are in the journal too. A
            // request body would add " cu corp", which the expected DELETE lines do not have.
            m_jurnal << QString::fromLatin1(metoda) + " " + cale.value(0) + "/" + post + (corp ? " cu corp" : "");
            // remove() both asks for the permission and uses it up, so a second DELETE for the
            // same post fails as if the job were gone.
            if (!m_deSters.remove(post))
                throw EroareConexiune("Programarea nu mai există.");
            co_return QByteArray("{}");
        };
        // Reading the connections of a film-only post takes five minutes of this clock.
        s.reteleProgramabile = [this](QMap<Proportie, QString>, QList<Retea>, QUuid) {
            // From 09:58 the clock goes to 10:03, past z08's 10:01. If the command took its time
            // limit again after this call, z08 would be refused. The empty map means that no
            // network of the post can be scheduled.
            m_ceas = m_ceas.addSecs(300);
            return QMap<Retea, QString>();
        };
        s.trimiteConturile = [this](QUuid) -> QCoro::Task<QStringList> {
            // Noted before the failure, so an attempt that fails is still seen in the journal.
            m_jurnal << "conturi";
            if (m_esecConturi)
                throw EroareConexiune(*m_esecConturi);
            // A problem with one account is only reported under "probleme"; the posts are handed
            // over all the same.
            co_return QStringList{"Instagram: tokenul a expirat."};
        };
        s.reimprospateazaContul = [this]() -> QCoro::Task<> {
            m_jurnal << "cont";
            co_return;
        };
        s.programeaza = [this](PostareCampanie p, Campanie, QUuid, bool story) -> QCoro::Task<bool> {
            m_jurnal << "programeaza " + p.id + (story ? " story" : "");
            if (p.id == u"z09")
                throw EroareConexiune("Nicio rețea care se poate programa.");
            // False stands for a post that is not on the server yet, answered as "amanata"; true
            // becomes "programata".
            co_return p.id != u"z08";
        };
        return s;
    }

    // The answer's lines as "id|stare|server|eroare".
    QStringList linii() const
    {
        // A field that is absent reads as an empty string, so "z01|anulata||" means neither a
        // server state nor an error.
        QStringList rezultat;
        const QJsonObject r = ComenziDeTest::raspuns(m_campanie.folder + "/programare-raspuns.json");
        for (const QJsonValue &v : r.value("postari").toArray()) {
            const QJsonObject o = v.toObject();
            rezultat << QStringList{o.value("id").toString(), o.value("stare").toString(), o.value("server").toString(),
                                    o.value("eroare").toString()}
                            .join(u'|');
        }
        return rezultat;
    }

    // Meant for one request per test: m_citiri is not reset here, so a second request would get
    // m_dupa already at its first read.
    QJsonObject trateaza(const QByteArray &cerere)
    {
        scrieFisier(m_campanie.folder + "/programeaza.json", cerere);
        asteapta(ComandaProgramare::verificaCereri(ComenziDeTest::oFirma(m_folderFirma), servicii()));
        return ComenziDeTest::raspuns(m_campanie.folder + "/programare-raspuns.json");
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        m_folderFirma = m_dir.path() + "/Brutăria Ană 🇷🇴";
        const QString folder = m_folderFirma + "/Campanii/Martie 🌷";
        scrieFisier(folder + "/campanie.json", ComenziDeTest::textCampanie(postariProgramare));
        // The tick has to be written before citeste() below, so that the campaign read into
        // m_campanie can carry it.
        Campanii::scrieStare("z02", true, folder);
        m_campanie = Campanii::citeste(folder);
        // The two-minute limit falls at 10:00: z03, due right then, is refused, while z08 at 10:01
        // passes.
        m_ceas = m_luata = QDateTime(QDate(2025, 3, 1), QTime(9, 58));
        m_inainte = {{"z04", "gata"}, {"z05", "in_curs"}, {"z07", "asteapta"}};
        // Differs from the first read only by z01, which now waits on the server as it would after
        // a handover.
        m_dupa = {{"z01", "asteapta"}, {"z04", "gata"}, {"z05", "in_curs"}, {"z07", "asteapta"}};
        m_primaCitireEsuata = false;
        m_citiri = 0;
        m_deSters.clear();
        m_esecConturi.reset();
        m_jurnal.clear();
    }

    void cerereaCitita_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<QStringList>("linii");
        // Starts with a space because it is appended straight after the sentence that names the
        // error.
        const QString forma = R"( Forma: {"actiune": "programeaza" | "reprogrameaza" | "anuleaza", "postari": ["z01"] sau "toate"}.)";
        const QString z01 = "z01|programata|asteapta|";
        // Spaces and tabs around the action are dropped, capitals are accepted, and the unknown
        // "nota" key is ignored.
        QTest::newRow("spatii si majuscule") << QByteArray(R"({"actiune": " Programeaza\t", "postari": ["z01"], "nota": 1})")
                                             << "programeaza" << "" << QStringList{z01};
        QTest::newRow("reprogrameaza") << QByteArray(R"({"actiune": "REPROGRAMEAZA", "postari": ["z01"]})")
                                       << "reprogrameaza" << "" << QStringList{z01};
        // Diacritics are not folded here. The answer repeats the action as it was understood, so
        // the user sees which word was refused.
        QTest::newRow("cu diacritice") << QByteArray(R"({"actiune": "programează", "postari": ["z01"]})") << "programează"
                                       << "Acțiune necunoscută: „programează”. Se poate: programeaza, reprogrameaza, anuleaza."
                                       << QStringList();
        QTest::newRow("rand nou nu se taie") << QByteArray(R"({"actiune": "programeaza\n", "postari": ["z01"]})")
                                             << "programeaza\n"
                                             << "Acțiune necunoscută: „programeaza\n”. Se poate: programeaza, reprogrameaza, anuleaza."
                                             << QStringList();
        // For all posts, the ones that cannot be scheduled are left out without a line. The rest
        // follow the campaign's order, which puts z08 first.
        QTest::newRow("TOATE") << QByteArray(R"({"actiune": "programeaza", "postari": "TOATE"})") << "programeaza" << ""
                               << QStringList{"z08|amanata||E dincolo de fereastra de 10 zile: urcă singură pe server când "
                                              "intră în fereastră (aplicația deschisă).",
                                              z01, "z07|programata|asteapta|"};
        // Inside a list the word is an ordinary id, so it is looked up in the campaign and not
        // found.
        QTest::newRow("lista cu textul toate") << QByteArray(R"({"actiune": "programeaza", "postari": ["toate"]})")
                                               << "programeaza" << "" << QStringList{"toate|eroare||Nu există în campanie."};
        QTest::newRow("lista goala") << QByteArray(R"({"actiune": "programeaza", "postari": []})") << "programeaza" << ""
                                     << QStringList();
        // Unlike the action, this word is not trimmed. When the request cannot be read, the answer
        // carries no action either.
        QTest::newRow("toate cu spatiu") << QByteArray(R"({"actiune": "programeaza", "postari": " toate"})") << ""
                                         << "Fișierul nu se poate citi: cheia „postari” nu are tipul potrivit." + forma
                                         << QStringList();
        QTest::newRow("postari numar") << QByteArray(R"({"actiune": "programeaza", "postari": 5})") << ""
                                       << "Fișierul nu se poate citi: cheia „postari” nu are tipul potrivit." + forma
                                       << QStringList();
        // One element of the wrong type rejects the whole request; z01 is not scheduled on its
        // own.
        QTest::newRow("lista cu numar") << QByteArray(R"({"actiune": "programeaza", "postari": ["z01", 2]})") << ""
                                        << "Fișierul nu se poate citi: cheia „postari” nu are tipul potrivit." + forma
                                        << QStringList();
        QTest::newRow("fara actiune") << QByteArray(R"({"postari": "toate"})") << ""
                                      << "Fișierul nu se poate citi: lipsește cheia „actiune”." + forma << QStringList();
        QTest::newRow("fara postari") << QByteArray(R"({"actiune": "anuleaza"})") << ""
                                      << "Fișierul nu se poate citi: lipsește cheia „postari”." + forma << QStringList();
    }
    void cerereaCitita()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(QString, actiune);
        QFETCH(QString, eroare);
        QFETCH(QStringList, linii);
        const QJsonObject r = trateaza(cerere);
        QCOMPARE(r.value("actiune").toString(), actiune);
        QCOMPARE(r.value("eroare").toString(), eroare);
        // The local from QFETCH has the same name as the member function, hence the explicit this.
        QCOMPARE(this->linii(), linii);
        if (eroare.isEmpty())
            QCOMPARE(m_citiri, 2); // the jobs are read again at the end, also for an empty list
    }

    void verificari_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<QStringList>("linii");
        QTest::addColumn<QStringList>("jurnal");
        const QString amanata = "z08|amanata||E dincolo de fereastra de 10 zile: urcă singură pe server când intră în "
                                "fereastră (aplicația deschisă).";
        // The accounts are sent once, ahead of the first post, and the posts follow in the order
        // of the request.
        const QStringList predate{"conturi", "cont", "programeaza z01", "programeaza z07", "programeaza z08"};
        // z06's connection check moves the clock five minutes: z08 still passes, the limit was taken once.
        QTest::newRow("lista") << QByteArray(R"({"actiune": "programeaza", "postari": ["z01", "z02", "z03", "z04", "z05", "z06", "z07", "z08", "z99"]})")
                               << QStringList{"z99|eroare||Nu există în campanie.",
                                              "z02|neschimbata||Are bifa „Postat”.",
                                              "z03|neschimbata||Ora ei a trecut sau e în mai puțin de două minute.",
                                              "z04|neschimbata|gata|E deja publicată.",
                                              "z05|neschimbata|in_curs|Se publică chiar acum.",
                                              "z06|neschimbata||Nicio rețea a ei nu se poate programa (sau nu e conectată).",
                                              "z01|programata|asteapta|",
                                              "z07|programata|asteapta|",
                                              amanata}
                               << predate;
        QTest::newRow("toate") << QByteArray(R"({"actiune": "programeaza", "postari": "toate"})")
                               << QStringList{amanata, "z01|programata|asteapta|", "z07|programata|asteapta|"}
                               << QStringList{"conturi", "cont", "programeaza z08", "programeaza z01", "programeaza z07"};
        // With nothing left to hand over, even the accounts are not sent, so the journal stays
        // empty.
        QTest::newRow("nimic de predat") << QByteArray(R"({"actiune": "programeaza", "postari": ["z02", "z04"]})")
                                         << QStringList{"z02|neschimbata||Are bifa „Postat”.",
                                                        "z04|neschimbata|gata|E deja publicată."}
                                         << QStringList();
    }
    void verificari()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(QStringList, linii);
        QFETCH(QStringList, jurnal);
        const QJsonObject r = trateaza(cerere);
        QCOMPARE(this->linii(), linii);
        QCOMPARE(m_jurnal, jurnal);
        // Problems come only from sending the accounts, so the list is empty exactly when the
        // journal is.
        QCOMPARE(r.value("probleme").toArray().isEmpty(), jurnal.isEmpty());
        // The end time is read after the work: in the "lista" row the clock stands at 10:03 by
        // then, not at 09:58.
        QCOMPARE(r.value("terminat").toString(), m_ceas.toUTC().toString(Qt::ISODate));
    }

    void liniaPostariiAreTitluSiOra()
    {
        trateaza(R"({"actiune": "programeaza", "postari": ["z01"]})");
        const QJsonObject r = ComenziDeTest::raspuns(m_campanie.folder + "/programare-raspuns.json");
        const QJsonObject linie = r.value("postari").toArray().first().toObject();
        QCOMPARE(linie.value("titlu").toString(), QString("Pâine cu maia 🥖"));
        // z01 has no "ora" of its own in the campaign, and the answer still shows the hour it will
        // go out at.
        QCOMPARE(linie.value("ora").toString(), QString("2025-03-10 10:00"));
        QCOMPARE(r.value("probleme").toArray(), QJsonArray({"Instagram: tokenul a expirat."}));
    }

    // Nothing is handed over when the accounts do not reach the server; the lines made so far
    // stay, without the server's states, and the answer keeps the moment it was taken.
    void conturileNetrimise()
    {
        m_esecConturi = "Serverul nu a răspuns. Încearcă din nou.";
        m_ceas = m_luata;
        const QJsonObject r = trateaza(R"({"actiune": "programeaza", "postari": ["z04", "z01"]})");
        QCOMPARE(r.value("eroare").toString(), *m_esecConturi);
        // z04 was refused before the accounts were tried, so its line stays; z01 was waiting for
        // the handover and gets none. The server column is empty because the final read is not
        // made.
        QCOMPARE(linii(), QStringList{"z04|neschimbata||E deja publicată."});
        QCOMPARE(m_jurnal, QStringList{"conturi"});
        QCOMPARE(m_citiri, 1);
        QCOMPARE(r.value("terminat").toString(), m_luata.toUTC().toString(Qt::ISODate));
    }

    void anulare_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<bool>("primaCitireEsuata");
        QTest::addColumn<QStringList>("linii");
        QTest::addColumn<QStringList>("jurnal");
        // z01 is asked for twice: the first DELETE succeeds and the second is refused. z07 is
        // never in m_deSters, so its DELETE fails and the job still waits. For z02, z04 and z05 no
        // DELETE is sent at all, since they have no job or one past waiting.
        QTest::newRow("lista") << QByteArray(R"({"actiune": "anuleaza", "postari": ["z01", "z02", "z04", "z05", "z07", "z01"]})")
                               << false
                               << QStringList{"z01|anulata||",
                                              "z02|neschimbata||Nu e programată.",
                                              "z04|neschimbata|gata|Pe server e „gata”: nu se mai poate anula.",
                                              "z05|neschimbata|in_curs|Pe server e „in_curs”: nu se mai poate anula.",
                                              "z07|eroare|asteapta|Programarea nu mai există.",
                                              "z01|eroare||Programarea nu mai există."}
                               << QStringList{"DELETE programari/z01", "DELETE programari/z07", "DELETE programari/z01"};
        // Only the waiting jobs are tried; posts without a job and those past waiting get no line.
        QTest::newRow("toate") << QByteArray(R"({"actiune": "anuleaza", "postari": "toate"})") << false
                               << QStringList{"z01|anulata||", "z07|eroare|asteapta|Programarea nu mai există."}
                               << QStringList{"DELETE programari/z01", "DELETE programari/z07"};
        // A failed first read counts as no known jobs, so nothing is deleted. The final read does
        // succeed, which is why z05 still shows "in_curs" beside its message.
        QTest::newRow("prima citire esuata") << QByteArray(R"({"actiune": "anuleaza", "postari": ["z01", "z05"]})") << true
                                             << QStringList{"z01|neschimbata||Nu e programată.",
                                                            "z05|neschimbata|in_curs|Nu e programată."}
                                             << QStringList();
    }
    void anulare()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(bool, primaCitireEsuata);
        QFETCH(QStringList, linii);
        QFETCH(QStringList, jurnal);
        m_inainte = {{"z01", "asteapta"}, {"z04", "gata"}, {"z05", "in_curs"}, {"z07", "asteapta"}};
        // z01 is left out by hand, because the fake DELETE does not touch the states.
        m_dupa = {{"z04", "gata"}, {"z05", "in_curs"}, {"z07", "asteapta"}};
        m_deSters = {"z01"};
        m_primaCitireEsuata = primaCitireEsuata;
        const QJsonObject r = trateaza(cerere);
        QCOMPARE(r.value("actiune").toString(), QString("anuleaza"));
        QCOMPARE(this->linii(), linii);
        QCOMPARE(m_jurnal, jurnal);
    }

    void firmaCampaniei_data()
    {
        QTest::addColumn<QString>("firma");     // written in "campanie.json"; null: none
        QTest::addColumn<bool>("inFolderFirmei"); // the campaign lies in the first business's folder
        QTest::addColumn<int>("numarFirme");
        QTest::addColumn<int>("gasita");        // index in the list, -1 for none
        // Outer spaces, capitals and missing diacritics do not prevent a match. The doubled
        // backslash puts the two characters of a JSON escape into the file, which is read back as
        // a tab.
        QTest::newRow("nume fara diacritice si majuscule") << "  BRUTARIA ANA 🇷🇴\\t" << false << 2 << 1;
        // A name that matches no business ends the search, even though the campaign lies in the
        // first one's folder.
        QTest::newRow("numele castiga asupra folderului") << "Alta" << true << 2 << -1;
        QTest::newRow("dupa folder, prin legatura") << QString() << true << 2 << 0;
        // The campaign lies outside the business's folder and names nobody, yet with a single
        // business there is no other choice.
        QTest::newRow("singura firma") << QString() << false << 1 << 0;
        // The same campaign with two businesses gives no result instead of a guess.
        QTest::newRow("nicio potrivire") << QString() << false << 2 << -1;
    }
    void firmaCampaniei()
    {
        QFETCH(QString, firma);
        QFETCH(bool, inFolderFirmei);
        QFETCH(int, numarFirme);
        QFETCH(int, gasita);
        // The first business's folder is named by a link to it, and a folder whose name is a
        // prefix of it must not count.
        const QString real = m_dir.path() + "/Cofetăria";
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QFile::link(real, m_dir.path() + "/legătură"));
        const QString radacina = inFolderFirmei ? real + "/Campanii" : m_dir.path() + "/Cofetăria Veche/Campanii";
        scrieFisier(radacina + "/Iarnă/campanie.json", ComenziDeTest::textCampanie("", firma));
        const Campanie c = Campanii::citeste(radacina + "/Iarnă");

        // The first business is known by the path of the link while the campaign is read through
        // the real path, so they match only once the link is resolved. The second has no folder
        // and can be found only by name.
        CerereFisier::FirmeComanda firme{{ComenziDeTest::idAlta, "Cofetăria", m_dir.path() + "/legătură"},
                                         {ComenziDeTest::idFirma, ComenziDeTest::numeFirma, std::nullopt}};
        // Keeps the first numarFirme entries, so 1 leaves only the business with the folder.
        firme = firme.mid(0, numarFirme);
        const std::optional<QUuid> rezultat = ComandaProgramare::firmaCampaniei(c, firme);
        // Has to come before the lookup below: QCOMPARE leaves the test on a mismatch, so at() is
        // not reached with -1.
        QCOMPARE(rezultat.has_value(), gasita >= 0);
        if (rezultat)
            QCOMPARE(*rezultat, firme.at(gasita).id);
    }
};

CORVALINA_TEST_MAIN(TestComandaProgramare)
#include "tst_comandaprogramare.moc"
