#pragma once

#include "model/postarepublicata.h"
#include "statistics/cifrepostare.h"
#include "statistics/plecaricampanie.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class CadruImplicare;
class CasetaCampanieStatistici;

// The rows of every campaign and their display order, as worked out off the GUI thread.
struct CalculCampaniiStatistici
{
    PlecariCampanii plecari;
    QList<Campanie> ordonate;
    // The order differs from the one shown when the calculation began.
    bool alteCampanii = false;
};
class Firma;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StareCampanii;

// The campaigns part of a business's statistics page: a box per campaign with its posts gone out
// and their summed figures, opening to posting hours, networks and posts; under them the row that
// attaches a post published by hand to its campaign.
class StatisticiCampanii : public QWidget
{
    Q_OBJECT

public:
    // `adaugat` is called with every entry added by hand, after it is in the business's log.
    StatisticiCampanii(Firma &firma, std::function<void(const PostarePublicata &)> adaugat, QWidget *parinte = nullptr);
    ~StatisticiCampanii() override;

    // The business's log and post figures as the page read them, each time they change.
    void seteazaDate(const QList<PostarePublicata> &jurnal, const InstantaneuPostari &cifre);

    StareCampanii *stare() const { return m_stare; }
    const StareLinkManual &stareLink() const { return m_link; }
    const QSet<QString> &deschise() const { return m_link.deschise; }

    // The rows of every campaign and the campaigns in display order, as last shown: they follow a
    // change of the campaigns, the log or the figures once worked out off the GUI thread
    // (`redesenat`).
    const PlecariCampanii &plecari() const { return m_plecari; }
    const QList<Campanie> &campaniiOrdonate() const { return m_ordonate; }

    // Opens or closes the box of the campaign folder.
    void comutaCaseta(const QString &folder);
    // The manual-link row's action (Return in the field, or "Adaugă"). The address goes into the
    // log off the window's thread; the row shows the outcome once it is in.
    void adauga();
    // The demo build's command: "deschide" opens the first campaign whose name holds the text.
    void laComandaDemo(const QMap<QString, QString> &comanda);

    // The campaign reload while the page is shown; tests shorten it.
    void setIntervalReincarcare(std::chrono::milliseconds interval);
    // Reloads the campaigns now, as the periodic reload does; ends once their rows are shown.
    QCoro::Task<> urmaresteCampaniile();

    // Within a scrolled column, the boxes are made as they come within a screenful of the view,
    // rather than hundreds at once; alone, the part makes every box.
    void urmaresteDerularea(CadruImplicare *cadru);
    // Makes the next few boxes when the end of those made is within a screenful below the view.
    void completeazaCasete();

    // The boxes made so far, in display order.
    QList<CasetaCampanieStatistici *> casete() const;
    CasetaCampanieStatistici *caseta(const QString &folder) const;
    QLabel *textGol() const { return m_gol; }
    QLineEdit *campLink() const { return m_camp; }
    QComboBox *alegereCampanie() const { return m_alegere; }
    QPushButton *butonAdauga() const { return m_butonAdauga; }
    QLabel *eroareLink() const { return m_eroare; }

signals:
    // The boxes were laid out anew (campaigns, log or figures changed).
    void redesenat();

protected:
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    void recalculeaza();
    // Adds the address off the window's thread, then shows the row as `arataLinkul` does.
    QCoro::Task<> adaugaLinkul(CerereLinkManual cerere);
    // The manual-link row as its state stands; the boxes opened since `deschiseInainte` open.
    void arataLinkul(const QSet<QString> &deschiseInainte);
    void reconstruiesteCasete();
    // The box of the campaign at `index` in display order, kept from `vechi` when still the same.
    void puneCaseta(qsizetype index, QHash<QString, CasetaCampanieStatistici *> &vechi);
    void reconstruiesteAlegerea();
    void arataEroareLink();

    QPointer<Firma> m_firma;
    QString m_numeFirma;
    std::function<void(const PostarePublicata &)> m_adaugat;
    bool m_demo;
    QList<PostarePublicata> m_jurnal;
    InstantaneuPostari m_cifre;
    StareCampanii *m_stare;
    StareLinkManual m_link;
    bool m_linkInCurs = false;
    PlecariCampanii m_plecari;
    QList<Campanie> m_ordonate;
    // The latest working-out of the rows, and a promise kept once it is shown.
    quint64 m_calcul = 0;
    std::shared_ptr<QPromise<void>> m_aplicare;
    QFuture<void> m_aplicat;
    QTimer m_reincarcare;

    QLabel *m_gol;
    QPointer<CadruImplicare> m_cadru;
    QWidget *m_zonaCasete;
    QVBoxLayout *m_locCasete;
    QHash<QString, CasetaCampanieStatistici *> m_casete;
    // How many of the ordered campaigns have been given their place so far.
    qsizetype m_facute = 0;
    QLineEdit *m_camp;
    QComboBox *m_alegere;
    QPushButton *m_butonAdauga;
    QLabel *m_eroare;
};
