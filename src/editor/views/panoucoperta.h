#pragma once

#include <QWidget>

class CasetaCoperta;
class BandaCadre;
class Firma;
class SchitaPostare;

// The editor's cover of a film post: the film's frame and the user's own image side by side, and
// under them, once the film is prepared, the strip on which a frame is picked.
class PanouCoperta : public QWidget
{
    Q_OBJECT

public:
    PanouCoperta(SchitaPostare &schita, Firma &firma, QWidget *parinte = nullptr);

    // A file dropped on the boxes: it becomes the cover and a copy joins the business's covers.
    void primesteCoperta(const QString &cale);

    CasetaCoperta *casetaCadru() const { return m_cadru; }
    CasetaCoperta *casetaProprie() const { return m_proprie; }
    BandaCadre *banda() const { return m_banda; }

private:
    void actualizeaza();

    SchitaPostare &m_schita;
    Firma &m_firma;
    CasetaCoperta *m_cadru;
    CasetaCoperta *m_proprie;
    BandaCadre *m_banda = nullptr;
    QWidget *m_indiciu = nullptr;
};
