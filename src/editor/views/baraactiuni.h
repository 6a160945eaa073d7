#pragma once

#include "editor/modpublicare.h"
#include "editor/views/randretea.h"
#include "model/retea.h"

#include <QDateTime>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class AlegereZiOra;
class ButonPublica;
class CasetaCamp;
class LuminaContur;
class PostariMacheta;
class QLabel;
class QMenu;
class QMessageBox;
class QProgressBar;
class QPushButton;
template <typename T>
class BaraAlegere;

// The editor's action column: the networks, the mode, the moment, the main button with its
// status line, a new post and, for a post opened from a campaign, saving it back. It reads and
// writes the screen's state and the draft; it owns nothing.
class BaraActiuni : public QWidget
{
    Q_OBJECT

public:
    explicit BaraActiuni(PostariMacheta &macheta, QWidget *parinte = nullptr);

    // What a network's row shows for the screen's draft.
    static RandRetea::Date dateRand(const PostariMacheta &macheta, Retea retea);
    // "Salvează în campanie" is orange while something is unsaved, else a warm light grey.
    static QColor culoareSalvare(bool nesalvat);

    RandRetea *rand(Retea retea) const { return m_randuri.value(retea); }
    BaraAlegere<ModPublicare> *baraMod() const { return m_mod; }
    QWidget *sectiuneZiOra() const { return m_ziOra; }
    QWidget *sectiuneCampanie() const { return m_campanie; }
    QLabel *faraCampanii() const { return m_faraCampanii; }
    CasetaCamp *alegeCampania() const { return m_alegeCampania; }
    // Filled with the offered campaigns each time it opens.
    QMenu *meniuCampanii() const { return m_meniuCampanii; }
    QWidget *ziCampanie() const { return m_ziCampanie; }
    AlegereZiOra *alegereZiCampanie() const { return m_alegereZiCampanie; }
    QLabel *textZiCampanie() const { return m_textZiCampanie; }
    ButonPublica *butonPublica() const { return m_publica; }
    QWidget *randMesaj() const { return m_randMesaj; }
    QLabel *textMesaj() const { return m_textMesaj; }
    QPushButton *postareNoua() const { return m_postareNoua; }
    QWidget *randSalvare() const { return m_randSalvare; }
    QPushButton *butonSalveaza() const { return m_salveaza; }
    QLabel *textSalvare() const { return m_textSalvare; }
    LuminaContur *luminaSalvare() const { return m_lumina; }
    // The question open now, if any.
    QMessageBox *intrebare() const { return m_intrebare; }

public slots:
    void reimprospateaza();

private:
    void deschideIntrebarile();
    QMessageBox *intreaba(const QString &titlu, const QString &mesaj);
    void construiesteSectiuneaCampaniei();
    void reimprospateazaCampania();
    void deschideMeniulCampaniilor();

    PostariMacheta &m_macheta;
    QMap<Retea, RandRetea *> m_randuri;
    BaraAlegere<ModPublicare> *m_mod;
    QWidget *m_ziOra;
    AlegereZiOra *m_alegereZiOra;
    QWidget *m_campanie;
    bool m_campanieVizibila = false;
    QLabel *m_faraCampanii = nullptr;
    CasetaCamp *m_alegeCampania = nullptr;
    QMenu *m_meniuCampanii = nullptr;
    QWidget *m_ziCampanie = nullptr;
    AlegereZiOra *m_alegereZiCampanie = nullptr;
    QLabel *m_textZiCampanie = nullptr;
    ButonPublica *m_publica;
    QWidget *m_randMesaj;
    QProgressBar *m_progresMesaj;
    QLabel *m_textMesaj;
    QPushButton *m_postareNoua;
    QWidget *m_randSalvare;
    QPushButton *m_salveaza;
    LuminaContur *m_lumina;
    QProgressBar *m_progresSalvare;
    QLabel *m_textSalvare;
    QPointer<QMessageBox> m_intrebare;
};
