#pragma once

#include "engagement/listemesaje.h"
#include "engagement/mesaje.h"
#include "engagement/stareimplicare.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// What the messages page's state is made of and how it reaches the messages subsystem.
struct DateStareMesaje
{
    using Instantaneu = InstantaneuMesaje;
    using Element = ConversatiePrivata;
    using Raspuns = MesajPrivat;
    using Rezolvate = ListeMesaje::Rezolvate;
    using Liste = ListeMesaje::Liste;
    using Index = ListeMesaje::Index;

    // What the page uses of the messages subsystem, replaceable in tests.
    struct Servicii
    {
        std::function<QCoro::Task<InstantaneuMesaje>(QUuid)> aduce;
        std::function<void(const InstantaneuMesaje &, const QString &)> salveaza;
        std::function<QCoro::Task<MesajPrivat>(ConversatiePrivata, QString, QUuid)> trimiteRaspuns;
        std::function<void(const MesajPrivat &, const QString &, const QString &)> adaugaMesajTrimis;
        std::function<void(const ListeMesaje::Rezolvate &, const QString &)> salveazaRezolvate;
        std::function<InstantaneuMesaje()> instantaneuDemo;
        std::function<QDateTime()> acum;
        bool demo = false;

        static Servicii reale();
    };

    // The demo command's key that opens every shown conversation.
    static constexpr char comandaDeschise[] = "mesaje";

    // The cache file of a folder, which the page follows.
    static QString caleCache(const QString &folder);
    static InstantaneuMesaje citeste(const QString &folder);
    static ListeMesaje::Rezolvate citesteRezolvate(const QString &folder);
    // The lists are worked out from an index of the snapshot, taken with the read.
    static Index indexeaza(const InstantaneuMesaje &instantaneu);
    static void reindexeaza(Index &index, const QString &cheie);
    static Liste calculeaza(const Index &index, const ListeMesaje::Rezolvate &rezolvate, const QString &filtru);
    // The keys of every shown conversation.
    static QSet<QString> cheiAratate(const Liste &liste);
    static QCoro::Task<InstantaneuMesaje> aduce(const Servicii &servicii, QUuid idSeif, const QString &folder);
    static QCoro::Task<MesajPrivat> trimite(const Servicii &servicii, ConversatiePrivata conversatie, QString text,
                                            QUuid idSeif);
    static void inregistreaza(const Servicii &servicii, const MesajPrivat &mesaj, const QString &cheie, const QString &folder);
    static MesajPrivat raspunsDemo(const ConversatiePrivata &conversatie, const QString &text, const QDateTime &acum);
    static QMap<QString, ConversatiePrivata> &elemente(InstantaneuMesaje &instantaneu) { return instantaneu.conversatii; }
    static void adauga(ConversatiePrivata &conversatie, const MesajPrivat &mesaj);
    // Up to the conversation's last received message, or now without one; an earlier mark goes.
    static void marcheaza(ListeMesaje::Rezolvate &rezolvate, const ConversatiePrivata &conversatie, const QDateTime &acum);
};

extern template class StareImplicareFirma<DateStareMesaje>;

// The state of one business's messages page: the conversations, the resolved marks, the filter
// and the open rows.
class StareMesajeFirma : public StareImplicareFirma<DateStareMesaje>
{
    Q_OBJECT

public:
    using StareImplicareFirma::StareImplicareFirma;

    const Pozitii<ConversatiePrivata> &filtrate() const { return liste().filtrate; }
    const Pozitii<ConversatiePrivata> &deRaspuns() const { return liste().deRaspuns; }
    bool esteRezolvata(const ConversatiePrivata &c) const { return ListeMesaje::esteRezolvata(c, rezolvate()); }
    const QList<ListeMesaje::Chip> &chipuri() const { return liste().chipuri; }
    const QList<std::pair<QString, QString>> &eroriOrdonate() const { return liste().erori; }

    // Sends the reply; see trimiteRaspuns.
    QCoro::Task<> trimite(ConversatiePrivata conversatie, QString text)
    {
        return trimiteRaspuns(std::move(conversatie), std::move(text));
    }
    // The shared demo command, and "derulare", which asks the page to scroll to a finite vertical
    // offset.
    void laComandaDemo(const QMap<QString, QString> &comanda);

    // A scroll offset of the demo command: a finite decimal number, or none.
    static std::optional<double> derulareDin(const QString &text);

signals:
    // The user marked the conversation resolved; a sent message joined the conversation.
    void rezolvata(const QString &cheie);
    void mesajAdaugat(const QString &cheie);
    void derulareCeruta(double y);

protected:
    void laRezolvare(const QString &cheie) override { emit rezolvata(cheie); }
    void laRaspunsAdaugat(const QString &cheie) override { emit mesajAdaugat(cheie); }
};
