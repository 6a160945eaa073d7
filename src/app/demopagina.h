#pragma once

#include "model/campanie.h"
#include "model/instantaneupostare.h"
#include "model/retea.h"
#include "publishing/rezultatpublicare.h"
#include "publishing/videopregatit.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Firma;
class SchitaPostare;

// The business page's share of the demo build's scripted control: a file staged in the settings
// and the demo command fill the draft, open a network's panel, frame, export a film, prepare a
// story cover and simulate publishing the post from this computer. The simulation contacts no
// network: it leaves a ticked post in the month's direct-posts campaign and entries in the log of
// published posts. Outside the demo build nothing here acts.
class DemoPagina : public QObject
{
    Q_OBJECT

public:
    // The wait between the staged file and its simulated publication.
    static constexpr std::chrono::milliseconds asteptareFisier{3000};
    // The base of the placeholder links of simulated results: plainly no real post.
    static QString bazaLinkuri();

    DemoPagina(SchitaPostare &schita, std::function<Firma *()> firma, bool demo, QObject *parinte = nullptr);

    // The command's keys this page acts on, in their fixed order.
    void laComanda(const QMap<QString, QString> &comanda);
    // The staged file under "demoDirecta", consumed once, published 3 s later.
    void incarcaFisier();
    // Returns at once; the save and the log entries follow.
    void publicaDirect();
    static RezultatPublicare rezultat(Retea retea);
    // The four exports and the cover; only into a folder inside the demo folder.
    QCoro::Task<> exportaFilm(VideoPregatit video, QString folder);

    // The three numbers of "incadrare", or none.
    static std::optional<Incadrare> incadrareDin(const QString &text);

signals:
    // A simulated publication has been logged (tests wait for it).
    void publicata();
    void exportat();

private:
    QCoro::Task<> publica(QList<RezultatPublicare> rezultate, QList<Retea> retele, InstantaneuPostare instantaneu,
                          QString titlu);

    SchitaPostare &m_schita;
    std::function<Firma *()> m_firma;
    bool m_demo;
};
