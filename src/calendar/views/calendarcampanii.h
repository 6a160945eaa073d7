#pragma once

#include "calendar/starecalendar.h"
#include "calendar/views/campanienoua.h"
#include "calendar/views/panoucampanie.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class CasetaCampanie;
class Firma;
class GrilaLuna;
class PanouCampanie;
class RandProgres;
class VedereSaptamana;
class VedereZi;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class BaraAlegereBaza;
class ZileSaptamaniiAntet;

// The calendar section of a business page: the campaigns on the left, on the right the period
// header and the month grid (or an opened campaign's panel).
class CalendarCampanii : public QWidget
{
    Q_OBJECT

public:
    CalendarCampanii(QUuid idSeif, QString numeFirma, StareCalendar::Actiune deschide,
                     StareCalendar::Actiune republica, QWidget *parinte = nullptr,
                     StareCampanii *stare = nullptr, Navigare *navigare = &Navigare::comun());

    StareCalendar *stare() const { return m_stare; }
    // Where the business's working folder is now, read at each synchronisation for its log.
    void setFolderFirma(std::function<std::optional<QString>()> folderFirma);
    // The business the new-campaign sheet and the demo's ready-made campaign are for.
    void setFirma(Firma *firma);
    // The question on screen (campaign, post or story), and the new-campaign sheet, while shown.
    QMessageBox *intrebare() const { return m_dialog; }
    CampanieNoua *foaieCampanieNoua() const { return m_foaie; }
    QUuid idSeif() const { return m_idSeif; }
    GrilaLuna *grila() const { return m_grila; }
    QList<CasetaCampanie *> casete() const;
    QLabel *titlu() const { return m_titlu; }
    QLabel *notaAscunse() const { return m_notaAscunse; }
    QLabel *numar() const { return m_numar; }
    QScrollArea *derulareGrila() const { return m_derulareGrila; }
    VedereSaptamana *vedereSaptamana() const { return m_vedereSaptamana; }
    VedereZi *vedereZi() const { return m_vedereZi; }
    // The opened campaign's panel and the chosen campaign's, shown while there is one.
    PanouCampanie *panouDeschis() const { return m_panouDeschis; }
    PanouCampanie *panouAles() const { return m_panouAles; }
    // The side list's titles and texts, top to bottom, as shown.
    QStringList texteLista() const;
    // How many times the view was rebuilt from its state (an unchanged reload adds nothing).
    int reconstruiri() const { return m_reconstruiri; }
    // How many campaign boxes were made so far: a box that would show the same is kept.
    int caseteFacute() const { return m_caseteFacute; }

    static QString textNumar(qsizetype campanii);
    static QString textAscunse(qsizetype intrari);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;

private:
    void construieste();
    void reconstruieste();
    // `refa`: every box made again, as after a change of the colours.
    void reconstruiesteCasetele(bool refa = false);
    void aseazaGrila();
    void aseazaPanoulAles();
    void aplicaCulorile();
    void reconstruiestePanourile();
    PanouCampanie::Actiuni actiuniPanou(const Campanie &campanie, bool deschisa);
    void deschideIntrebarile();
    void deschideFoaia();

    QUuid m_idSeif;
    StareCalendar *m_stare;
    int m_reconstruiri = 0;
    int m_caseteFacute = 0;
    bool m_aratat = false;

    QVBoxLayout *m_listaCasete = nullptr;
    QList<QPointer<CasetaCampanie>> m_casete;
    QStackedWidget *m_dreapta = nullptr;
    QWidget *m_zonaCalendar = nullptr;
    PanouCampanie *m_panouDeschis = nullptr;
    QList<QWidget *> m_elementeLista;
    // The campaign whose scheduling the user last confirmed: its outcome is shown under its box.
    std::optional<QString> m_campanieProgramata;
    // The outcome last brought into view, so a rebuild does not scroll the list again for it.
    QString m_rezultatAratat;
    QScrollArea *m_derulareLista = nullptr;
    QLabel *m_antetCampanii = nullptr;
    QLabel *m_titlu = nullptr;
    QLabel *m_notaAscunse = nullptr;
    QLabel *m_numar = nullptr;
    BaraAlegereBaza *m_bara = nullptr;
    QStackedWidget *m_moduri = nullptr;
    // The month view scrolls as a whole when a chosen campaign's weeks and its panel do not fit one
    // above the other.
    QScrollArea *m_derulareLuna = nullptr;
    QWidget *m_vedereLuna = nullptr;
    ZileSaptamaniiAntet *m_zileAntet = nullptr;
    QScrollArea *m_derulareGrila = nullptr;
    GrilaLuna *m_grila = nullptr;
    PanouCampanie *m_panouAles = nullptr;
    // The chosen campaign and post whose panel was last brought into view.
    QString m_alegereAratata;
    VedereSaptamana *m_vedereSaptamana = nullptr;
    VedereZi *m_vedereZi = nullptr;
    QPointer<QMessageBox> m_dialog;
    QPointer<CampanieNoua> m_foaie;
    QPointer<Firma> m_firma;
    QMetaObject::Connection m_comenziDemo;
    QMetaObject::Connection m_rezultateNoi;
};
