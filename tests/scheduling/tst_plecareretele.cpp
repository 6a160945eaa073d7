/*
 * Checks how PlecareRetele::decide sorts the chosen networks of a post into those that go out and
 * those that do not, with one reason for each. The same list of decisions then feeds the sentences
 * shown to the user, so every table row checks both the reasons and the wording. Rows differ by
 * path, now or scheduled, by whether the post is a film, and by the sets of networks that are
 * connected, have a feed film or cannot take the film. A separate test builds the same input from
 * a campaign post through dinPostare.
 */
#include "mediudetest.h"
#include "scheduling/plecareretele.h"

#include <QTest>

// Where a post goes and why not elsewhere: one table for every screen that says it.
class TestPlecareRetele : public QObject
{
    Q_OBJECT

    using L = QList<Retea>;
    using M = PlecareRetele::Motiv;

    // A set forgets the order of the list, so the order of the answer cannot come from the order
    // in which networks were chosen.
    static QSet<Retea> set(const L &retele) { return QSet<Retea>(retele.cbegin(), retele.cend()); }

    // "facebook=pleaca linkedin=neconectata …" in the answer's order.
    static QString text(const QList<PlecareRetele::Decizie> &decizii)
    {
        // A reason added to the enum needs an entry here; without one, value() returns an empty
        // string and the text shows only "facebook=".
        static const QMap<M, QString> nume{{M::pleaca, "pleaca"},           {M::prinTikTok, "prinTikTok"},
                                           {M::neconectata, "neconectata"}, {M::neprogramabila, "neprogramabila"},
                                           {M::nuAcum, "nuAcum"},           {M::faraFilm, "faraFilm"}};
        QStringList parti;
        for (const PlecareRetele::Decizie &d : decizii)
            parti << rawValue(d.retea) + u'=' + nume.value(d.motiv);
        return parti.join(u' ');
    }

private slots:
    void decide_data()
    {
        QTest::addColumn<bool>("acum");
        QTest::addColumn<bool>("film");
        QTest::addColumn<L>("alese");
        // Networks that have a feed film of their own, even when the post itself is not a film.
        QTest::addColumn<L>("cuFilmFeed");
        // Networks that cannot take the post's film, for example because of its length.
        QTest::addColumn<L>("faraFilm");
        QTest::addColumn<L>("conectate");
        QTest::addColumn<QString>("decizii");
        // For a post sent now this holds two sentences joined by a bar; for a scheduled one it is
        // a single text.
        QTest::addColumn<QString>("fraza");

        const L toate = reteleDisponibile();
        const L foto{Retea::facebook, Retea::instagram, Retea::tiktok, Retea::linkedin, Retea::googleBusiness, Retea::threads};
        // TikTok, LinkedIn and Threads have no account here. TikTok is still expected as
        // neprogramabila or nuAcum, so those reasons come before the missing account.
        const L conectateFoto{Retea::facebook, Retea::instagram, Retea::googleBusiness};

        // At an hour.
        QTest::newRow("programată: neconectate și TikTok")
            << false << false << foto << L{} << L{} << conectateFoto
            << "facebook=pleaca instagram=pleaca tiktok=neprogramabila linkedin=neconectata googleBusiness=pleaca "
               "threads=neconectata"
            << " Neconectate, deci nu pleacă: LinkedIn, Threads. Nu se programează încă: TikTok.";
        // YouTube is connected, but without any film it cannot be scheduled. Telegram goes out and
        // so is not mentioned in the sentence.
        QTest::newRow("programată: YouTube fără film de feed, Telegram conectat")
            << false << false << L{Retea::youtube, Retea::telegram} << L{} << L{} << toate
            << "youtube=neprogramabila telegram=pleaca" << " Nu se programează încă: YouTube.";
        // YouTube is chosen first yet comes second in the answer, which keeps its own order. When
        // everything goes out there is no sentence; a null QString compares equal to an empty one.
        QTest::newRow("programată: YouTube cu filmul lui de feed")
            << false << false << L{Retea::youtube, Retea::facebook} << L{Retea::youtube} << L{} << toate
            << "facebook=pleaca youtube=pleaca" << QString();
        // The feed film removes the obstacle of the row before last, and the missing account
        // becomes the reason.
        QTest::newRow("programată: YouTube cu film de feed, fără cont")
            << false << false << L{Retea::youtube} << L{Retea::youtube} << L{} << L{} << "youtube=neconectata"
            << " Neconectate, deci nu pleacă: YouTube.";
        // Neither an account nor a feed film helps: on the scheduled path TikTok is refused
        // whatever else is set.
        QTest::newRow("programată: TikTok cu film de feed tot nu se programează")
            << false << false << L{Retea::tiktok} << L{Retea::tiktok} << L{} << toate << "tiktok=neprogramabila"
            << " Nu se programează încă: TikTok.";
        // Google is both without an account and unable to take the film, and the film is the
        // reason given. The sentence groups networks by reason: first the unconnected, then those
        // that cannot be scheduled, then those that cannot take the film.
        QTest::newRow("programată: film pe TikTok, Google și YouTube neconectat")
            << false << true << L{Retea::facebook, Retea::tiktok, Retea::youtube, Retea::googleBusiness} << L{}
            << L{Retea::googleBusiness} << L{Retea::facebook}
            << "facebook=pleaca tiktok=neprogramabila youtube=neconectata googleBusiness=faraFilm"
            << " Neconectate, deci nu pleacă: YouTube. Nu se programează încă: TikTok. Filmul nu poate pleca pe: Google.";
        // The film reason holds only for the networks in its set; LinkedIn still takes the same
        // film.
        QTest::newRow("programată: film prea lung pentru Instagram")
            << false << true << L{Retea::instagram, Retea::linkedin} << L{} << L{Retea::instagram} << toate
            << "instagram=faraFilm linkedin=pleaca" << " Filmul nu poate pleca pe: Instagram.";
        QTest::newRow("programată: nimic conectat")
            << false << false << L{Retea::facebook, Retea::instagram} << L{} << L{} << L{}
            << "facebook=neconectata instagram=neconectata" << " Neconectate, deci nu pleacă: Facebook, Instagram.";

        // Now.
        QTest::newRow("acum: neconectate nu se numără")
            << true << false << foto << L{} << L{} << conectateFoto
            << "facebook=pleaca instagram=pleaca tiktok=nuAcum linkedin=neconectata googleBusiness=pleaca "
               "threads=neconectata"
            << "Nu pleacă acum (publicarea lor vine la pașii următori): TikTok.|Neconectate, deci nu pleacă: LinkedIn, "
               "Threads.";
        // TikTok has no account in this row and still gets prinTikTok, so that way needs none. It
        // is not counted as held back, which leaves nothing before the bar.
        QTest::newRow("acum: film pe TikTok prin fereastra lui")
            << true << true << L{Retea::facebook, Retea::tiktok, Retea::youtube} << L{} << L{} << L{Retea::facebook}
            << "facebook=pleaca tiktok=prinTikTok youtube=neconectata"
            << "|Neconectate, deci nu pleacă: YouTube.";
        // A film TikTok cannot take turns prinTikTok into faraFilm, even with the account
        // connected. For a film post the first sentence also has another wording than for photos.
        QTest::newRow("acum: film prea scurt pentru TikTok, Google nu ia filme")
            << true << true << L{Retea::tiktok, Retea::googleBusiness, Retea::linkedin} << L{}
            << L{Retea::tiktok, Retea::googleBusiness} << toate << "tiktok=faraFilm linkedin=pleaca googleBusiness=faraFilm"
            << "Nu pleacă acum: TikTok, Google (TikTok se postează de mână până la verificarea TikTok).|";
        // The post itself is not a film, yet YouTube goes out thanks to its feed film. Both
        // sentences are empty and only the bar remains.
        QTest::newRow("acum: YouTube cu film de feed pleacă prin server")
            << true << false << L{Retea::youtube, Retea::googleBusiness} << L{Retea::youtube} << L{} << toate
            << "youtube=pleaca googleBusiness=pleaca" << "|";
    }

    void decide()
    {
        QFETCH(bool, acum);
        QFETCH(bool, film);
        QFETCH(L, alese);
        QFETCH(L, cuFilmFeed);
        QFETCH(L, faraFilm);
        QFETCH(L, conectate);
        QFETCH(QString, decizii);
        QFETCH(QString, fraza);
        PlecareRetele::Postare p;
        p.cale = acum ? PlecareRetele::Cale::acum : PlecareRetele::Cale::programat;
        p.film = film;
        p.alese = set(alese);
        p.cuFilmFeed = set(cuFilmFeed);
        p.faraFilm = set(faraFilm);
        p.conectate = set(conectate);
        const QList<PlecareRetele::Decizie> d = PlecareRetele::decide(p);
        QCOMPARE(text(d), decizii);
        // The trim removes the blanks around the second sentence. The scheduled text is compared
        // untrimmed, because its leading space belongs to the expected value.
        if (acum)
            QCOMPARE(PlecareRetele::frazaNuAcum(d, film) + u'|' + PlecareRetele::frazaNeconectate(d).trimmed(), fraza);
        else
            QCOMPARE(PlecareRetele::frazaNuPleaca(d), fraza);
    }

    // A campaign post: photos with a feed film of their own for some networks, or only feed films.
    void dinPostare()
    {
        // One post is changed step by step, and each check builds on the state left by the one
        // before it.
        PostareCampanie p;
        p.id = QStringLiteral("z01");
        p.titlu = QStringLiteral("Cozonac 🇷🇴");
        // The four networks react differently to the same content, so each step below shows which
        // of them depend on a film and which on a photo.
        p.retele = {Retea::facebook, Retea::youtube, Retea::googleBusiness, Retea::tiktok};
        p.filmFeed = {{Proportie::r9x16, QStringLiteral("/c/z01/film 👩‍🍳.mp4")}};
        const QSet<Retea> toate(reteleDisponibile().cbegin(), reteleDisponibile().cend());

        // Only a film: Google takes no film, TikTok is not scheduled.
        QCOMPARE(text(PlecareRetele::decide(PlecareRetele::dinPostare(p, toate))),
                 QStringLiteral("facebook=pleaca tiktok=neprogramabila youtube=pleaca googleBusiness=faraFilm"));
        // With a photo the photo goes to Google, the film to YouTube.
        p.fotografii = {QStringLiteral("/c/z01/01-cozonac.jpg")};
        QCOMPARE(text(PlecareRetele::decide(PlecareRetele::dinPostare(p, toate))),
                 QStringLiteral("facebook=pleaca tiktok=neprogramabila youtube=pleaca googleBusiness=pleaca"));
        // With the film gone and no account connected, YouTube falls back to neprogramabila,
        // TikTok keeps it, and Facebook and Google, which could take the photo, lack only the
        // account.
        p.filmFeed.clear();
        QCOMPARE(text(PlecareRetele::decide(PlecareRetele::dinPostare(p, {}))),
                 QStringLiteral("facebook=neconectata tiktok=neprogramabila youtube=neprogramabila googleBusiness=neconectata"));
    }
};

CORVALINA_TEST_MAIN(TestPlecareRetele)
#include "tst_plecareretele.moc"
