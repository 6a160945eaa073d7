/*
 * Builds the two fixed snapshots of the demo, one of public comments and one of private
 * conversations, without any network or file read. Each function holds a table of rows, turns each
 * row into a record and inserts it in the snapshot's map under the record's own key. Rows carry
 * ages in seconds instead of dates, and these are subtracted from the clock at each call, so the
 * demo looks equally recent whenever it is opened. Pictures are stored as file names and become
 * addresses on the answering service only while the comments are built.
 */
#include "engagement/comentarii.h"
#include "engagement/mesaje.h"

#include "server/contcorvalina.h"
#include "server/demo.h"
#include "server/http.h"

#include <QUrl>

namespace {

// The demo business whose December campaign the comments and messages pages show: the same one
// the demo statistics speak for.
const QString numeCofetarieDemo = QString::fromUtf8(Demo::numeFirma);
const QString numeScurtCofetarieDemo = QString::fromUtf8(Demo::numeScurtFirma);
const QString utilizatorCofetarieDemo = QString::fromUtf8(Demo::utilizatorFirma);
const QString campanieDemo = QStringLiteral("2026-12 Dulciuri de sărbători");

// The campaign's pictures, served by the demo's answering service from the shipped files.
QString fotoDemo(const QString &fisier)
{
    return Http::adresaCu(ContCorvalina::adresaServer(), QStringLiteral("imagini/") + fisier).toString(QUrl::FullyEncoded);
}

// Reads the clock on each call, so two moments of one snapshot may lie a few milliseconds apart;
// rows meant to be ordered need ages that differ by whole seconds.
QDateTime inUrmaDemo(qint64 secunde)
{
    return QDateTime::currentDateTimeUtc().addSecs(-secunde);
}

// Rows fill this by position, so a field added or moved here has to be added or moved in each row
// of the table too.
struct RandComentariuDemo
{
    const char *retea;
    const char *idRetea;
    const char *cont;
    QString numeCont;
    QString autor;
    QString text;
    // Age in seconds when the snapshot is built: 2160 is 36 minutes ago, 165600 is 46 hours ago.
    qint64 varsta;
    const char *idPostare;
    QString textPostare;
    const char *foto; // none for the review
    // Read only when `foto` is set; the review row has null in both.
    const char *postareCampanie;
};

// Also filled by position: text, age in seconds, then whether the business wrote it.
struct RandMesajDemo
{
    QString text;
    qint64 varsta;
    bool alNostru;
};

struct RandConversatieDemo
{
    const char *retea;
    const char *idRetea;
    QString interlocutor;
    // Written oldest first, so the ages go down within a conversation: 5040, 4320, 1440.
    QList<RandMesajDemo> mesaje;
};

} // namespace

InstantaneuComentarii Comentarii::instantaneuDemo()
{
    // The rows need no order of age, since the indexing sorts them by moment. d1 and d6 share
    // network and post p3 on purpose: they give the page one group with two comments, while the
    // other posts have one each.
    const QList<RandComentariuDemo> randuri{
        {"instagram", "d1", "ig", utilizatorCofetarieDemo, QStringLiteral("@ioana.ciocan"),
         QStringLiteral("Arată superb! Se pot comanda macarons pentru botez, cu culori personalizate?"), 2160, "p3",
         QStringLiteral("Macarons în culorile iernii"), "03-macarons.jpg", "z03"},
        {"facebook", "d2", "fb", numeCofetarieDemo, QStringLiteral("Ștefan Munteanu"),
         QStringLiteral("Până când se pot face comenzi pentru cozonacul de Crăciun?"), 9000, "p4",
         QStringLiteral("Cozonacul de sărbători, copt în fiecare dimineață"), "04-sarbatori.jpg", "z04"},
        {"youtube", "d3", "yt", numeScurtCofetarieDemo, QStringLiteral("Elena Stănescu"),
         QStringLiteral("Ce cremă folosiți la tarte? Filmul e foarte frumos."), 72000, "p2",
         QStringLiteral("Mâinile cofetarului, într-o dimineață de decembrie"), "02-mainile.jpg", "z02"},
        {"facebook", "d4", "fb", numeCofetarieDemo, QStringLiteral("Radu Georgescu"),
         QStringLiteral("Am luat ieri o cutie, au fost minunate. Mulțumim!"), 108000, "p6",
         QStringLiteral("Cutiile-cadou sunt gata"), "06-cutia.jpg", "z06"},
        {"threads", "d5", "th", utilizatorCofetarieDemo, QStringLiteral("@mihai.vlad"),
         QStringLiteral("Vitrina asta e motivul pentru care trec pe aici în fiecare dimineață."), 165600, "p1",
         QStringLiteral("Vitrina de dimineață"), "01-vitrina.jpg", "z01"},
        {"instagram", "d6", "ig", utilizatorCofetarieDemo, QStringLiteral("@ana.mariana"),
         QStringLiteral("Și eu vreau unul pentru ziua fiicei mele!"), 11520, "p3",
         QStringLiteral("Macarons în culorile iernii"), "03-macarons.jpg", "z03"},
        {"googleBusiness", "d7", "gb", numeCofetarieDemo, QStringLiteral("Cristina Marin"),
         QStringLiteral("Cel mai bun tort de ciocolată din oraș. Personal foarte amabil, comanda a fost gata exact la "
                        "ora stabilită."),
         18000, "gb", QStringLiteral("Review-uri pe ") + numeCofetarieDemo, nullptr, nullptr},
    };

    InstantaneuComentarii s;
    // Six minutes ago, which is later than the youngest comment (36 minutes). A new row needs an
    // age above 360, or it would be newer than the reading said to have brought it.
    s.adus = inUrmaDemo(360);
    for (const RandComentariuDemo &r : randuri) {
        Comentariu c;
        c.retea = QString::fromLatin1(r.retea);
        c.idRetea = QString::fromLatin1(r.idRetea);
        c.cont = QString::fromLatin1(r.cont);
        c.numeCont = r.numeCont;
        c.autor = r.autor;
        c.text = r.text;
        c.data = inUrmaDemo(r.varsta);
        c.idPostare = QString::fromLatin1(r.idPostare);
        c.textPostare = r.textPostare;
        // The missing picture is what marks the review: it gets stars instead of a picture and a
        // campaign. A row for an ordinary post without a picture would therefore turn into a
        // five-star review.
        if (r.foto) {
            c.imaginePostare = fotoDemo(QString::fromLatin1(r.foto));
            c.campanie = campanieDemo;
            c.postareCampanie = QString::fromLatin1(r.postareCampanie);
        } else {
            c.stele = 5;
        }
        // The one answered comment, so that the demo also shows one that no longer waits. The
        // reply is 100800 seconds old and the comment 108000, which puts the answer two hours
        // after the question.
        if (c.idRetea == QLatin1String("d4")) {
            c.raspunsuri.append(RaspunsComentariu{QStringLiteral("r1"), numeCofetarieDemo,
                                                  QStringLiteral("Mulțumim din suflet, Radu! Vă așteptăm cu drag oricând."),
                                                  inUrmaDemo(100800), true});
            // Set by hand to match the single reply appended above; nothing here derives it from
            // the list.
            c.numarRaspunsuri = 1;
        }
        // Inserted after all its fields are set, since the key comes from the comment itself. Two
        // rows with the same key would leave only the later one.
        s.comentarii.insert(c.cheie(), c);
    }

    // Two hidden comments on p5, a post that no row above uses, so it shows up only among the
    // hidden ones.
    ComentariiAscunse a;
    a.retea = QStringLiteral("instagram");
    a.idPostare = QStringLiteral("p5");
    a.numar = 2;
    a.data = inUrmaDemo(93600);
    a.textPostare = QStringLiteral("Tortul de sărbători, în vitrină");
    a.linkPostare = QStringLiteral("https://www.instagram.com/");
    a.imaginePostare = fotoDemo(QStringLiteral("07-tortul.jpg"));
    s.ascunse = QList<ComentariiAscunse>{a};
    return s;
}

InstantaneuMesaje Mesaje::instantaneuDemo()
{
    // m2 has no answer at all, m1 and m3 end with a message from the other person, and m4 ends
    // with the business's own, so both kinds of ending are on show.
    const QList<RandConversatieDemo> randuri{
        {"instagram", "m1", QStringLiteral("@ioana.ciocan"),
         {{QStringLiteral("Bună ziua! Faceți și macarons pentru botez?"), 5040, false},
          {QStringLiteral("Bună ziua! Da, în orice culori doriți. Pentru câte persoane?"), 4320, true},
          {QStringLiteral("Cam 60 de invitați, pe 20 decembrie. Ce preț ar avea?"), 1440, false}}},
        {"facebook", "m2", QStringLiteral("Ștefan Munteanu"),
         {{QStringLiteral("Mai pot comanda cozonac pentru 24 decembrie?"), 11160, false}}},
        {"facebook", "m3", QStringLiteral("Alina Dobre"),
         {{QStringLiteral("Ridic tortul mâine la 10, e în regulă?"), 108000, false},
          {QStringLiteral("Sigur, vă așteptăm la 10. Tortul va fi gata."), 104400, true},
          {QStringLiteral("Mulțumesc frumos!"), 102600, false}}},
        {"instagram", "m4", QStringLiteral("@vlad.fara.zahar"),
         {{QStringLiteral("Aveți și prăjituri fără zahăr?"), 180000, false},
          {QStringLiteral("Da, în fiecare zi avem trei feluri fără zahăr adăugat."), 176400, true}}},
    };

    InstantaneuMesaje s;
    s.adus = inUrmaDemo(360);
    for (const RandConversatieDemo &r : randuri) {
        ConversatiePrivata c;
        c.retea = QString::fromLatin1(r.retea);
        c.idRetea = QString::fromLatin1(r.idRetea);
        c.cont = c.retea;
        // Any network other than Facebook gets the user name, which suits the two networks used in
        // this table.
        c.numeCont = c.retea == QLatin1String("facebook") ? numeCofetarieDemo : utilizatorCofetarieDemo;
        c.interlocutor = r.interlocutor;
        c.idInterlocutor = QStringLiteral("om-") + c.idRetea;
        // Message identifiers are made anew on each call, so they differ between two demo
        // snapshots; the conversation's own m1 to m4 stay the same.
        for (const RandMesajDemo &m : r.mesaje)
            c.mesaje.append(MesajPrivat{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), m.text,
                                        inUrmaDemo(m.varsta), m.alNostru});
        // Worked out from the messages, so it has to come after the loop that appends them.
        c.ultimulPrimit = ultimulPrimit(c.mesaje);
        s.conversatii.insert(c.cheie(), c);
    }
    return s;
}
