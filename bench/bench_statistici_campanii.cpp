// The campaign statistics recompute their rows, their order and every box's sums whenever the
// log, the post figures or the loaded campaigns change. This measures that work for 40 campaigns
// x 30 posts over a log of 20,000 entries with figures, beside the parsing of the log file and of
// the figures file that precedes it. Target: at most as long as the parse.
#include "bench_comun.h"

#include "scheduling/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "scheduling/programareserver.h"
#include "statistics/cifrepostare.h"
#include "statistics/plecaricampanie.h"
#include "statistics/sectiunicampanie.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>

namespace {

constexpr int campaniiBanc = 40;
constexpr int postariBanc = 30;
constexpr int intrariBanc = 20000;

QString folderBancStatistici(int c)
{
    return QStringLiteral("Campania-%1-toamnă-🍂").arg(c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    const QDate azi(2026, 12, 16);
    const QStringList tinte{"facebook/101", "instagram", "instagramReel", "linkedin", "threads", "telegram"};

    QList<Campanie> campanii;
    for (int c = 0; c < campaniiBanc; ++c) {
        Campanie campanie;
        campanie.folder = QStringLiteral("/firme/Cafeneaua ☕/Campanii/") + folderBancStatistici(c);
        campanie.nume = QStringLiteral("Campania %1 🇷🇴").arg(c);
        campanie.inceput = azi.addDays(c * 3 - 60);
        campanie.sfarsit = campanie.inceput.addDays(30);
        for (int p = 0; p < postariBanc; ++p) {
            PostareCampanie postare;
            postare.id = QStringLiteral("z%1").arg(p + 1, 2, 10, QChar(u'0'));
            postare.data = campanie.inceput.addDays(p);
            campanie.postari.append(postare);
        }
        campanii.append(campanie);
    }

    QList<PostarePublicata> jurnal;
    QList<CifrePostare> toateCifrele;
    for (int i = 0; i < intrariBanc; ++i) {
        const int c = i % campaniiBanc;
        const QString postare = QStringLiteral("z%1").arg((i / campaniiBanc) % postariBanc + 1, 2, 10, QChar(u'0'));
        PostarePublicata p;
        p.tinta = tinte[i % tinte.size()];
        p.data = QDateTime(azi.addDays(-(i % 90)), QTime(i % 24, (i * 7) % 60), Qt::UTC);
        p.text = QStringLiteral("Cafea cu scorțișoară 👩‍👩‍👧 %1").arg(i);
        p.id = QString::number(1000000 + i);
        switch (i % 4) {
        case 0: // a job of a campaign post, found through the job map; one page per entry keeps keys apart
            p.tinta = Programare::primaParte(p.tinta) + QStringLiteral("/%1").arg(i);
            p.sursa = QStringLiteral("programare:") + Programare::idProgramare(folderBancStatistici(c), postare);
            break;
        case 1: // published from this computer for a campaign post
            p.sursa = QStringLiteral("mac:%1").arg(i);
            p.campanie = folderBancStatistici(c);
            p.postare = postare;
            break;
        case 2: // added by its link
            p.sursa = QStringLiteral("link:https://www.instagram.com/p/C%1/").arg(i);
            p.campanie = folderBancStatistici(c);
            break;
        default: // no campaign
            p.sursa = QStringLiteral("mac:%1").arg(i);
        }
        jurnal.append(p);
        CifrePostare cifre;
        cifre.cheie = Statistici::cheieCifrePostare(p);
        cifre.cifre = {{"Vizualizări", 1000 + i}, {"Aprecieri", 50 + i % 70}, {"Comentarii", i % 9}, {"Distribuiri", i % 5}};
        cifre.adus = p.data.addDays(3);
        cifre.la24h = CitireLaVarsta{{{"Vizualizări", 800 + i}}, p.data.addDays(1), 24.2};
        toateCifrele.append(cifre);
    }
    InstantaneuPostari instantaneu;
    for (const CifrePostare &c : toateCifrele)
        instantaneu.postari.insert(c.cheie, c);
    const QByteArray fisierJurnal = JurnalPublicari::codeaza(jurnal);
    const QByteArray fisierCifre = QJsonDocument(instantaneu.json()).toJson(QJsonDocument::Indented);

    QMap<QString, CifrePostare> citite;
    QList<PostarePublicata> jurnalCitit;
    const auto parseaza = [&] {
        jurnalCitit = JurnalPublicari::decodeaza(fisierJurnal).value_or(QList<PostarePublicata>{});
        citite = InstantaneuPostari::decodeaza(fisierCifre).value_or(InstantaneuPostari{}).postari;
    };
    qint64 control = 0;
    int randuri = 0;
    const auto recalculeaza = [&] {
        const PlecariCampanii plecari = DateCampanii::plecari(campanii, jurnalCitit, citite);
        const QList<Campanie> ordonate = DateCampanii::campaniiOrdonate(campanii, azi);
        randuri = 0;
        for (const Campanie &c : ordonate) {
            const QList<PlecareCampanie> ale = plecari.value(DateCampanii::numeFolder(c));
            randuri += int(ale.size());
            for (const QString &eticheta : SectiuniCampanie::eticheteCifre())
                control += sumaCifrei(eticheta, ale).value_or(0);
            control += SectiuniCampanie::postariPlecate(ale);
        }
    };
    parseaza();
    recalculeaza();
    if (jurnalCitit.size() != intrariBanc || citite.size() != intrariBanc || randuri != intrariBanc * 3 / 4) {
        std::printf("EROARE: %lld intrari, %lld cifre, %d randuri\n", qint64(jurnalCitit.size()), qint64(citite.size()),
                    randuri);
        return 1;
    }
    // Alternate the two so that a busy machine weighs on both alike.
    QList<double> timpiParsare, timpiCalcul;
    for (int runda = 0; runda < 9; ++runda) {
        timpiParsare.append(Banc::mediana(1, parseaza));
        timpiCalcul.append(Banc::mediana(1, recalculeaza));
    }
    std::sort(timpiParsare.begin(), timpiParsare.end());
    std::sort(timpiCalcul.begin(), timpiCalcul.end());
    const double parsare = timpiParsare[timpiParsare.size() / 2];
    const double calcul = timpiCalcul[timpiCalcul.size() / 2];
    std::printf("%d campanii x %d postari, jurnal de %d intrari cu cifre (mediana din 9 runde alternate)\n", campaniiBanc,
                postariBanc, intrariBanc);
    std::printf("parsarea jurnalului si a \".statistici-postari.json\": %.2f ms\n", parsare);
    std::printf("plecari + ordine + sumele fiecarei casete: %.2f ms (%d randuri)\n", calcul, randuri);
    std::printf("raport: %.2fx fata de parsare (tinta <= 1x)\n", calcul / parsare);
    return control == 0 ? 1 : 0;
}
