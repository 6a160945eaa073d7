#pragma once

#include "engagement/comentariu.h"
#include "engagement/listecomentarii.h"
#include "engagement/stareimplicare.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// What the comments page's state is made of and how it reaches the comments subsystem.
struct DateStareComentarii
{
    using Instantaneu = InstantaneuComentarii;
    using Element = Comentariu;
    using Raspuns = RaspunsComentariu;
    using Rezolvate = QSet<QString>;
    using Liste = ListeComentarii::Liste;
    using Index = ListeComentarii::Index;

    // What the page uses of the comments subsystem, replaceable in tests.
    struct Servicii
    {
        std::function<QCoro::Task<InstantaneuComentarii>(QUuid, std::optional<QString>, bool, double)> aduce;
        std::function<void(const InstantaneuComentarii &, const QString &)> salveaza;
        std::function<QCoro::Task<RaspunsComentariu>(Comentariu, QString, QUuid)> raspunde;
        std::function<void(const RaspunsComentariu &, const QString &, const QString &)> adaugaRaspunsul;
        std::function<void(const QSet<QString> &, const QString &)> salveazaRezolvate;
        std::function<InstantaneuComentarii()> instantaneuDemo;
        std::function<QDateTime()> acum;
        bool demo = false;

        static Servicii reale();
    };

    // The span of comments read, in days.
    static constexpr int zile = 60;
    // The demo command's key that opens every shown post group.
    static constexpr char comandaDeschise[] = "comentarii";

    // The cache file of a folder, which the page follows.
    static QString caleCache(const QString &folder);
    // The stored cache of a folder; empty when missing or unreadable.
    static InstantaneuComentarii citeste(const QString &folder);
    static QSet<QString> citesteRezolvate(const QString &folder);
    // The lists are worked out from an index of the snapshot, taken with the read.
    static Index indexeaza(const InstantaneuComentarii &instantaneu);
    static void reindexeaza(Index &index, const QString &cheie);
    static Liste calculeaza(const Index &index, const QSet<QString> &rezolvate, const QString &filtru);
    // The keys of every shown post group.
    static QSet<QString> cheiAratate(const Liste &liste);
    static QCoro::Task<InstantaneuComentarii> aduce(const Servicii &servicii, QUuid idSeif, const QString &folder);
    static QCoro::Task<RaspunsComentariu> trimite(const Servicii &servicii, Comentariu comentariu, QString text, QUuid idSeif);
    static void inregistreaza(const Servicii &servicii, const RaspunsComentariu &raspuns, const QString &cheie,
                              const QString &folder);
    static RaspunsComentariu raspunsDemo(const Comentariu &comentariu, const QString &text, const QDateTime &acum);
    static QMap<QString, Comentariu> &elemente(InstantaneuComentarii &instantaneu) { return instantaneu.comentarii; }
    static void adauga(Comentariu &comentariu, const RaspunsComentariu &raspuns);
    static void marcheaza(QSet<QString> &rezolvate, const Comentariu &comentariu, const QDateTime &acum);
};

extern template class StareImplicareFirma<DateStareComentarii>;

// The state of one business's comments page: the comments and reviews, the resolved ones, the
// filter and the open post groups.
class StareComentariiFirma : public StareImplicareFirma<DateStareComentarii>
{
    Q_OBJECT

public:
    static constexpr int zile = DateStareComentarii::zile;

    using StareImplicareFirma::StareImplicareFirma;

    // Posts the reply; see trimiteRaspuns.
    QCoro::Task<> raspunde(Comentariu comentariu, QString text) { return trimiteRaspuns(std::move(comentariu), std::move(text)); }
};
