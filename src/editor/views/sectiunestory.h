#pragma once

#include "model/retea.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BandaCadre;
class CasetaCoperta;
class IconitaFilm;
class QLabel;
class QPushButton;
class RameFilmStory;
class RoataProgres;
class SchitaPostare;

// Under the preview cards of a photo post that carries a story film: the networks the film goes
// to ("Filmul pleacă pe"), the film as each of them shows it, and its cover, with a chooser that
// takes a frame of the film or an image of the user's own. Reads and writes the draft only.
class SectiuneStory : public QWidget
{
    Q_OBJECT

public:
    SectiuneStory(SchitaPostare &schita, QString fisier, QWidget *parinte = nullptr);

    const QString &fisier() const { return m_fisier; }

    // The networks offered for the story film, in the preview order: those a film job can reach.
    static QList<Retea> reteleOferite();
    // The offered networks the film goes to now.
    static QList<Retea> reteleAlese(const SchitaPostare &schita);
    // The cover shown: the new one, else the stored file's picture, else none.
    static std::optional<QImage> copertaAfisata(const SchitaPostare &schita);
    // The stored cover's picture, read again only when the file's path or date changes.
    static std::optional<QImage> citesteCoperta(const QString &cale);
    static QString legenda(const SchitaPostare &schita);

    // The cover box's action: opens the chooser (preparing the strip the first time) or closes it.
    void comutaAlegereaCopertei();
    // A file dropped on the cover box or chosen with "Imagine proprie": an image becomes the new
    // cover; anything else changes nothing.
    void primesteCoperta(const QString &cale);
    void alegeImagineProprie();

    QList<IconitaFilm *> iconite() const { return m_iconite; }
    RameFilmStory *rame() const { return m_rame; }
    CasetaCoperta *caseta() const { return m_caseta; }
    QLabel *eticheta() const { return m_legenda; }
    QWidget *alegere() const { return m_alegere; }
    QPushButton *butonInapoi() const { return m_inapoi; }

private:
    void actualizeaza();

    SchitaPostare &m_schita;
    QString m_fisier;
    QList<IconitaFilm *> m_iconite;
    RameFilmStory *m_rame;
    CasetaCoperta *m_caseta;
    QLabel *m_legenda;
    QWidget *m_alegere;
    BandaCadre *m_banda;
    RoataProgres *m_roata;
    QPushButton *m_inapoi;
};
