#pragma once

#include "editor/schitapostare.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

// One of the three round buttons a carousel thumbnail shows on hover.
class ButonCarusel : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Semn { sterge, stanga, dreapta };
    ButonCarusel(Semn semn, QWidget *parinte = nullptr);
    Semn semn() const { return m_semn; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    Semn m_semn;
};

// One numbered photo of the carousel, 72 by 72. A click shows the photo in the editor; on hover it
// offers removal and a move by one place (the arrows vanish at the ends).
class MiniaturaCarusel : public QWidget
{
    Q_OBJECT

public:
    struct Actiuni
    {
        std::function<void()> arata;
        std::function<void()> sterge;
        std::function<void(int)> muta;
    };

    explicit MiniaturaCarusel(QWidget *parinte = nullptr);

    void seteaza(const FotoSchita &foto, int numar, bool aleasa, bool primul, bool ultimul, Actiuni actiuni);

    const QUuid &id() const { return m_id; }
    int numar() const { return m_numar; }
    bool aleasa() const { return m_aleasa; }
    bool peste() const { return m_peste; }
    // The photo has no prepared picture or no crops yet: a spinner turns over it.
    bool arataProgres() const { return m_progres; }
    // The small copy the thumbnail draws; made again, in the background, only when the photo's
    // picture changes. Null until it is ready.
    const QImage &imagineMica() const { return m_mica; }
    ButonCarusel *butonSterge() const { return m_sterge; }
    ButonCarusel *butonStanga() const { return m_stanga; }
    ButonCarusel *butonDreapta() const { return m_dreapta; }

    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    void actualizeazaButoane();

    QUuid m_id;
    qint64 m_cheieImagine = 0;
    qreal m_scara = 0;
    QImage m_mica;
    int m_numar = 0;
    bool m_aleasa = false;
    bool m_primul = false;
    bool m_ultimul = false;
    bool m_progres = false;
    bool m_peste = false;
    Actiuni m_actiuni;
    ButonCarusel *m_sterge;
    ButonCarusel *m_stanga;
    ButonCarusel *m_dreapta;
    QTimer m_rotire;
    int m_unghi = 0;
};

// The draft's photos as a numbered row under the shown photo, with the count over the limit of 20.
// Each photo keeps its thumbnail while it moves; numbers follow the positions.
class SirCarusel : public QWidget
{
    Q_OBJECT

public:
    explicit SirCarusel(SchitaPostare &schita, QWidget *parinte = nullptr);

    QString textNumar() const;
    // The thumbnails in the row's order.
    QList<MiniaturaCarusel *> miniaturi() const;

public slots:
    void reimprospateaza();

private:
    SchitaPostare &m_schita;
    QLabel *m_numar;
    QScrollArea *m_derulare;
    QWidget *m_rand;
    QHBoxLayout *m_asezare;
    QHash<QUuid, MiniaturaCarusel *> m_dupaId;
};
