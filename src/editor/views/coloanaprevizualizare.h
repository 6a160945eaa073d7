#pragma once

#include "editor/planificatorgrila.h"
#include "editor/views/sectiunestory.h"
#include "model/retea.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

struct FotoSchita;
class GrilaPrevizualizari;
class QLabel;
class QVBoxLayout;
class SchitaPostare;

// The editor's right-hand column: one preview card per chosen network in the planned grid, and,
// for a photo post carrying a story film, the story film section under it. Without networks it
// asks for some. Reads the draft whenever one of the fields it shows changes.
class ColoanaPrevizualizare : public QWidget
{
    Q_OBJECT

public:
    static constexpr double spatiu = 26;

    explicit ColoanaPrevizualizare(SchitaPostare &schita, QWidget *parinte = nullptr);

    // The networks shown, in the preview order.
    QList<Retea> retele() const;
    // Each network with the width-to-height ratio of the proportion it is shown in.
    static QList<PlanificatorGrila::Element> elemente(const SchitaPostare &schita, const QList<Retea> &retele);
    // The badge of a photo post's card: "doar prima" where only the first photo goes, else the
    // shown photo's place and the number of photos ("3/5"), capped by a format set of its own.
    static std::optional<QString> insignaRetea(const SchitaPostare &schita, Retea retea);
    static bool esteFotografiaAratata(const SchitaPostare &schita, const FotoSchita &foto);
    // Opens the network in the per-network editing panel.
    void editeazaReteaua(Retea retea);

    QLabel *indiciu() const { return m_indiciu; }
    GrilaPrevizualizari *grila() const { return m_grila; }
    SectiuneStory *sectiuneStory() const { return m_story; }

    // Rebuilds at once what a change of the draft would rebuild on the next turn of the loop.
    void reimprospateaza();

private:
    void planifica();
    QWidget *cardRetea(Retea retea, double latime, double inaltime, QWidget *existent);
    QString semnaturaFotografii() const;

    SchitaPostare &m_schita;
    QVBoxLayout *m_stiva;
    QLabel *m_indiciu;
    GrilaPrevizualizari *m_grila;
    QPointer<SectiuneStory> m_story;
    bool m_planificat = false;
    bool m_dateNoi = false;
    QString m_fotografii;
};
