#pragma once

#include "calendar/views/cardzi.h"
#include "model/campanie.h"
#include "scheduling/regulicalendar.h"

#include <QColor>
#include <QImage>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class GrilaCarduri;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class RandProgres;

// One campaign whole: colour, name, period and progress, what the server does with its posts, the
// buttons that schedule, reveal and close it, and every post as a day card. It keeps nothing of
// its own but the scroll position; every action goes out through `Actiuni`.
class PanouCampanie : public QWidget
{
    Q_OBJECT

public:
    using ActiunePostare = std::function<void(const PostareCampanie &)>;

    struct Date
    {
        Campanie campanie;
        QUuid firma;
        QColor culoare;
        std::optional<QString> postareAleasa;
        ReguliCalendar::Programari programari;
        std::optional<QString> progres;
        std::optional<QString> eroareProgramare;
        // With a text the close control is a button with it, else an icon.
        std::optional<QString> textInchide;
        // Whether scheduling one post is offered (the campaign opened over the calendar).
        bool programeazaPostare = false;
    };
    struct Actiuni
    {
        std::function<void()> programeaza;
        ActiunePostare anuleaza;
        ActiunePostare publicaStory;
        ActiunePostare programeazaPostare;
        std::function<void()> inchide;
        ActiunePostare deschide;
        ActiunePostare republica;
        std::function<void(const PostareCampanie &, bool)> bifeaza;
    };

    explicit PanouCampanie(QWidget *parinte = nullptr);
    ~PanouCampanie() override;

    void seteaza(Date date, Actiuni actiuni);
    const Date &date() const { return m_date; }

    QLabel *textStare() const { return m_stare; }
    QPushButton *butonProgramare() const { return m_programeaza; }
    QPushButton *butonInchide() const { return m_inchide; }
    QPushButton *butonArata() const { return m_arata; }
    QScrollArea *derulare() const { return m_derulare; }
    CardZi *card(const QString &idPostare) const;
    // Reveals a folder in the file manager; tests replace it.
    std::function<void(const QString &folder)> arataFolder;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;

private:
    void aplicaCulorile();
    void deruleazaLa(const QString &idPostare, bool animat);
    CardZi::Date dateCard(const PostareCampanie &postare, const QDateTime &acum) const;
    CardZi::Actiuni actiuniCard(const PostareCampanie &postare) const;

    Date m_date;
    Actiuni m_actiuni;
    bool m_areDate = false;
    bool m_derulatLaPrima = false;
    QImage m_umbra;

    QWidget *m_punct = nullptr;
    QLabel *m_titlu = nullptr;
    QLabel *m_perioada = nullptr;
    RandProgres *m_progres = nullptr;
    QPushButton *m_programeaza = nullptr;
    QPushButton *m_arata = nullptr;
    QPushButton *m_inchide = nullptr;
    QLabel *m_stare = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_descriere = nullptr;
    QScrollArea *m_derulare = nullptr;
    GrilaCarduri *m_grila = nullptr;
    QPropertyAnimation *m_animatie = nullptr;
};
