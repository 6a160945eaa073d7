// The comments and messages pages read their caches (and index them, with the read, off the
// window's thread) and work their lists out again on every change of filter or state. This
// measures both on the demo business grown 1x, 10x and 100x (bench/implicarebanc.h), each beside
// its floor: reading the same cache file and parsing its JSON, nothing more. Timings are processor
// time of the measuring thread (the machine is shared), taken in turns after a warm-up; each figure
// is a median. Then each page is opened on the grown cache, and the longest the event loop went
// without a 10 ms tick meanwhile is its stall (a median too); and the messages cache is read again
// unchanged and after one conversation was added.
#include "implicarebanc.h"

#include "engagement/comentarii.h"
#include "engagement/listecomentarii.h"
#include "engagement/listemesaje.h"
#include "engagement/mesaje.h"
#include "engagement/views/comentariifirma.h"
#include "engagement/views/mesajefirma.h"
#include "platform/fisiere.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct TimpiImplicare
{
    double podea = 0, decodare = 0, liste = 0;
};

// Medians of the three, taken in turns so that a busy machine weighs on them alike. The cache
// file gets a new version before every decoding (untimed): an unchanged file is not decoded again.
TimpiImplicare masoaraImplicare(int runde, const QString &cale, const std::function<void()> &podea,
                                const std::function<void()> &decodare, const std::function<void()> &liste)
{
    const QByteArray continut = Banc::citesteIntregBanc(cale);
    const auto rescrie = [&] { Fisiere::scrieAtomic(cale, continut); };
    podea();
    rescrie();
    decodare();
    liste();
    QList<double> p, d, l;
    for (int r = 0; r < runde; ++r) {
        p << Banc::timpProcesorBanc(podea);
        rescrie();
        d << Banc::timpProcesorBanc(decodare);
        l << Banc::timpProcesorBanc(liste);
    }
    for (QList<double> *v : {&p, &d, &l})
        std::sort(v->begin(), v->end());
    return {p.at(runde / 2), d.at(runde / 2), l.at(runde / 2)};
}

// The page's services with the cache counting as just read: opening it reads the file alone.
template<typename Servicii>
Servicii serviciiPaginaBanc(const QDateTime &adus)
{
    Servicii s = Servicii::reale();
    s.demo = false;
    s.acum = [adus] { return adus; };
    return s;
}

// The stall of opening `Pagina` on `folder` until its state holds `numar` entries: the median of
// three openings after one untimed, since the first page a process shows also pays what the
// application pays once at start-up (the font database, the style).
template<typename Pagina, typename Servicii>
double golPaginaBanc(const QString &folder, const QDateTime &adus, const std::function<qsizetype(Pagina &)> &numar,
                     qsizetype asteptat)
{
    QList<double> goluri;
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<Pagina> pagina;
        const double gol = Banc::golMaximBucla(
            [&] {
                pagina = std::make_unique<Pagina>(QUuid::createUuid(), folder, serviciiPaginaBanc<Servicii>(adus));
                pagina->resize(1280, 900);
                pagina->show();
            },
            [&] { return pagina && numar(*pagina) == asteptat; });
        pagina.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i > 0)
            goluri << gol;
    }
    std::sort(goluri.begin(), goluri.end());
    return goluri.at(1);
}

// Wall time of `lucru`, median of `runde`, in milliseconds.
double medianaReluareBanc(int runde, const std::function<void()> &lucru)
{
    QList<double> t;
    for (int r = 0; r < runde; ++r) {
        QElapsedTimer ceas;
        ceas.start();
        lucru();
        t << double(ceas.nsecsElapsed()) / 1e6;
    }
    std::sort(t.begin(), t.end());
    return t.at(runde / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicatie(argc, argv);
    Q_INIT_RESOURCE(demo);
    QTemporaryDir radacina;
    Banc::mediuIzolat(radacina.path());
    const QString folder = radacina.path() + QStringLiteral("/Cafeneaua Boabe Bune ☕");
    QDir().mkpath(folder);
    const QString caleComentarii = QDir(folder).filePath(QString::fromLatin1(Comentarii::numeFisier));
    const QString caleMesaje = QDir(folder).filePath(QString::fromLatin1(Mesaje::numeFisier));

    qsizetype control = 0;
    QMap<int, TimpiImplicare> comentarii, mesaje;
    QMap<int, double> golComentarii, golMesaje;
    for (const int scara : Banc::scari()) {
        const int runde = scara == 100 ? 5 : scara == 10 ? 9 : 21;
        qint64 octetiComentarii = 0, octetiMesaje = 0;
        qsizetype numarComentarii = 0, numarConversatii = 0;
        {
            const InstantaneuComentarii s = Banc::comentariiCrescute(scara);
            numarComentarii = s.comentarii.size();
            InstantaneuFisier::scrie(caleComentarii, s);
            const InstantaneuMesaje m = Banc::mesajeCrescute(scara);
            numarConversatii = m.conversatii.size();
            InstantaneuFisier::scrie(caleMesaje, m);
            octetiComentarii = Banc::octetiFisierBanc(caleComentarii);
            octetiMesaje = Banc::octetiFisierBanc(caleMesaje);
        }

        // The floor: the file read and parsed, nothing decoded.
        const auto podea = [&](const QString &cale) {
            return [&control, cale] { control += QJsonDocument::fromJson(Banc::citesteIntregBanc(cale)).object().size(); };
        };

        // A cache past what the application reads of a file reads as none: the page shows
        // nothing, and there is nothing to measure.
        const std::optional<InstantaneuComentarii> cititOptional = Comentarii::citeste(folder);
        const InstantaneuComentarii citit = cititOptional.value_or(InstantaneuComentarii{});
        QSet<QString> rezolvate;
        for (auto it = citit.comentarii.cbegin(); it != citit.comentarii.cend(); it = std::next(it, 17))
            rezolvate.insert(it.key());
        const QStringList filtre{"toate", "facebook", "instagram", "googleBusiness"};
        // As the page does: the index is taken with the read, off the window's thread; a change of
        // filter works the lists out from it.
        const ListeComentarii::Index index = ListeComentarii::indexeaza(citit);
        if (cititOptional)
            comentarii[scara] = masoaraImplicare(
                runde, caleComentarii, podea(caleComentarii),
                [&] { control += ListeComentarii::indexeaza(Comentarii::citeste(folder).value()).intrari.size(); },
                [&] {
                    for (const QString &f : filtre) {
                        const ListeComentarii::Liste l = ListeComentarii::calculeaza(index, rezolvate, f);
                        control += l.deRaspuns.size() + l.grupuri.size() + l.ascunse.size() + l.chipuri.size() + l.erori.size();
                    }
                });

        const InstantaneuMesaje cititeMesaje = Mesaje::citeste(folder);
        ListeMesaje::Rezolvate rezolvateMesaje;
        for (auto it = cititeMesaje.conversatii.cbegin(); it != cititeMesaje.conversatii.cend(); it = std::next(it, 7))
            rezolvateMesaje.insert(it.key(), it->ultimulPrimit.value_or(QDateTime()));
        const QStringList filtreMesaje{"toate", "facebook", "instagram"};
        const ListeMesaje::Index indexMesaje = ListeMesaje::indexeaza(cititeMesaje);
        mesaje[scara] = masoaraImplicare(
            runde, caleMesaje, podea(caleMesaje),
            [&] { control += ListeMesaje::indexeaza(Mesaje::citeste(folder)).intrari.size(); },
            [&] {
                for (const QString &f : filtreMesaje) {
                    const ListeMesaje::Liste l = ListeMesaje::calculeaza(indexMesaje, rezolvateMesaje, f);
                    control += l.filtrate.size() + l.deRaspuns.size() + l.chipuri.size() + l.erori.size();
                }
            });

        if (cititOptional)
            golComentarii[scara] = golPaginaBanc<ComentariiFirma, StareComentariiFirma::Servicii>(
                folder, citit.adus.value_or(QDateTime()),
                [](ComentariiFirma &p) { return p.stare()->instantaneu().comentarii.size(); }, numarComentarii);
        golMesaje[scara] = golPaginaBanc<MesajeFirma, StareMesajeFirma::Servicii>(
            folder, cititeMesaje.adus.value_or(QDateTime()),
            [](MesajeFirma &p) { return p.stare()->instantaneu().conversatii.size(); }, numarConversatii);

        // Reading the messages cache again: unchanged (its version settled, as a file the page
        // did not just write), then once after one conversation more was written.
        QThread::msleep(2100);
        const double neschimbat =
            medianaReluareBanc(runde, [&] { control += Mesaje::citeste(folder).conversatii.size(); });
        InstantaneuMesaje unaInPlus = cititeMesaje;
        {
            ConversatiePrivata c = cititeMesaje.conversatii.first();
            c.idRetea += QStringLiteral("-noua");
            unaInPlus.conversatii.insert(c.cheie(), c);
        }
        InstantaneuFisier::scrie(caleMesaje, unaInPlus);
        const double schimbat = medianaReluareBanc(1, [&] { control += Mesaje::citeste(folder).conversatii.size(); });

        const TimpiImplicare &c = comentarii[scara];
        const TimpiImplicare &m = mesaje[scara];
        std::printf("\n%dx: %lld comentarii (%lld octeti), %lld conversatii (%lld octeti); mediana din %d runde\n", scara,
                    qint64(numarComentarii), octetiComentarii, qint64(numarConversatii), octetiMesaje, runde);
        std::printf("  podea: fisierul citit intreg si parsat JSON, nimic decodat\n");
        if (cititOptional)
            std::printf("  comentarii: podea %.2f ms | decodare+index %.2f ms (%.2fx) | listele, 4 filtre %.2f ms (%.2fx)\n",
                        c.podea, c.decodare, c.decodare / c.podea, c.liste, c.liste / c.podea);
        else
            std::printf("  comentarii: fisierul nu s-a putut citi, nemasurate\n");
        std::printf("  mesaje:     podea %.2f ms | decodare+index %.2f ms (%.2fx) | listele, 3 filtre %.2f ms (%.2fx)\n",
                    m.podea, m.decodare, m.decodare / m.podea, m.liste, m.liste / m.podea);
        std::printf("  deschiderea paginii: comentarii %s, mesaje %.1f ms cel mai lung gol al buclei (tinta <= 50 ms)\n",
                    cititOptional ? qPrintable(QStringLiteral("%1 ms").arg(golComentarii[scara], 0, 'f', 1)) : "nemasurata",
                    golMesaje[scara]);
        std::printf("  recitirea mesajelor: neschimbat %.2f ms | cu o conversatie in plus %.2f ms\n", neschimbat,
                    schimbat);
    }
    QFile::remove(caleComentarii);
    QFile::remove(caleMesaje);
    std::printf("\n");
    Banc::cresterePrintBanc("decodarea comentariilor", comentarii[10].decodare, comentarii[100].decodare);
    Banc::cresterePrintBanc("listele comentariilor", comentarii[10].liste, comentarii[100].liste);
    Banc::cresterePrintBanc("decodarea mesajelor", mesaje[10].decodare, mesaje[100].decodare);
    Banc::cresterePrintBanc("listele mesajelor", mesaje[10].liste, mesaje[100].liste);
    return control > 0 ? 0 : 1;
}
