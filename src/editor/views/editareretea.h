#pragma once

#include "editor/derulare.h"
#include "model/retea.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class EfectAparitie;
class QLayout;
class QLineEdit;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class SchitaPostare;

// The thin scroll handle drawn beside the panel's field list; it only shows, it takes no input.
class ManerDerulare : public QWidget
{
    Q_OBJECT

public:
    explicit ManerDerulare(QWidget *parinte = nullptr);
    void setDerulare(const Derulare &derulare);
    const Derulare &derulare() const { return m_derulare; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    Derulare m_derulare;
    // What is drawn: the last geometry with something to scroll, kept while the handle fades out.
    Derulare m_desenata;
    double m_opacitate = 0;
    QVariantAnimation *m_aparitie;
};

// One network of the post in a large panel: its framing at full size, the fields only it has and
// the film's cover. It lives while the draft's `inEditare` names its network and closes by
// clearing it.
class EditareRetea : public QWidget
{
    Q_OBJECT

public:
    EditareRetea(Retea retea, SchitaPostare &schita, QWidget *parinte = nullptr);
    ~EditareRetea() override;

    Retea retea() const { return m_retea; }
    void inchide();

    // The panel's own choices, switches and collaborators. They live only while the panel is open
    // and reach nothing else: not the draft, not the saved post, not any network. Do not wire them
    // to anything without deciding first where such values should be kept.
    QString alegere(const QString &camp) const;
    void setAlegere(const QString &camp, const QString &valoare);
    bool comutator(const QString &camp) const;
    void setComutator(const QString &camp, bool valoare);
    const QStringList &colaboratori() const { return m_colaboratori; }
    void adaugaColaborator(const QString &text);
    void stergeColaborator(const QString &nume);
    QLineEdit *intrareColaborator() const { return m_intrareColaborator; }

    QStringList numeCampuri() const;
    QWidget *zonaIncadrare() const { return m_zona; }
    ManerDerulare *maner() const { return m_maner; }

    // How far the entrance has come: 0 just built, 1 in place.
    double progresAparitie() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;

private:
    QWidget *coloanaIncadrare();
    QWidget *coloanaCampuri();
    QWidget *randCamp(const struct CampRetea &camp);
    QWidget *campCoperta();
    QWidget *campColaboratori();
    void refaColaboratori();
    void masoaraDerulare();
    void aseazaZona();
    void aseazaScrim();
    void pleaca(QWidget *pagina);

    Retea m_retea;
    SchitaPostare &m_schita;
    QMap<QString, QString> m_alegeri;
    QMap<QString, bool> m_comutatoare;
    QStringList m_colaboratori;
    QPointer<QWidget> m_scrim;
    QPointer<EfectAparitie> m_efect;
    QVariantAnimation *m_aparitie = nullptr;
    QWidget *m_gazdaZona = nullptr;
    QWidget *m_zona = nullptr;
    QWidget *m_subZona = nullptr;
    QWidget *m_caLaInceput = nullptr;
    QLayout *m_antet = nullptr;
    QScrollArea *m_lista = nullptr;
    QWidget *m_bara = nullptr;
    ManerDerulare *m_maner = nullptr;
    QWidget *m_insigne = nullptr;
    QLineEdit *m_intrareColaborator = nullptr;
    QWidget *m_campColaborator = nullptr;
    QString m_colaboratorNou;
    QStringList m_campuri;
};
