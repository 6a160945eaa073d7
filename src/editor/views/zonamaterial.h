#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class BifaFilm;
class FilmInRama;
class PostariMacheta;
class QLabel;
class QPushButton;
class RoataProgres;
class SchitaPostare;
class SirCarusel;
class StergereLaMaus;
class ZonaTragere;

// The media box: the film playing, the shown photo with the carousel under it when there are
// several, or the prompt with the last intake error. Files dropped on it go to `primeste`.
class CasetaMaterial : public QWidget
{
    Q_OBJECT

public:
    // Room around the box for its shadow.
    static constexpr int margineUmbra = 8;

    CasetaMaterial(SchitaPostare &schita, std::function<void(const QString &)> primeste, QWidget *parinte = nullptr);

    // 520 for an upright film, 300 for another film, 380 for several photos, else 280.
    static int inaltime(const SchitaPostare &schita);
    static bool maiMulteFotografii(const SchitaPostare &schita);
    static bool areFilm(const SchitaPostare &schita);
    // The box itself, inside the shadow's room.
    QRectF caseta() const;

    FilmInRama *film() const { return m_film; }
    SirCarusel *carusel() const { return m_carusel; }
    RoataProgres *roata() const { return m_roata; }
    StergereLaMaus *stergere() const { return m_stergere; }
    ZonaTragere *zonaTragere() const { return m_zona; }

public slots:
    void reimprospateaza();

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void aseaza();
    QRectF locContinut() const;

    SchitaPostare &m_schita;
    FilmInRama *m_film;
    SirCarusel *m_carusel = nullptr;
    RoataProgres *m_roata;
    StergereLaMaus *m_stergere;
    ZonaTragere *m_zona;
};

// The media area of the editor's column: the box, the "Bibliotecă" and "Alege" / "Adaugă" buttons
// and, for a film, the story tick with the film's length. Every file taken in goes to the draft,
// then to the business's library.
class ZonaMaterial : public QWidget
{
    Q_OBJECT

public:
    explicit ZonaMaterial(PostariMacheta &macheta, QWidget *parinte = nullptr);

    // One file dropped on the box.
    void primesteMaterial(const QString &cale);
    // The open dialog for several photos and films; each chosen file as if dropped, in name order.
    void alegeMaterial();

    // The reason the story tick is locked: no film, or a film of 60 seconds or more.
    static std::optional<QString> motivStory(const SchitaPostare &schita);

    CasetaMaterial *caseta() const { return m_caseta; }
    QPushButton *butonBiblioteca() const { return m_biblioteca; }
    QPushButton *butonAlege() const { return m_alege; }
    // The film options row, present while a film is.
    QWidget *optiuniFilm() const { return m_optiuni; }
    BifaFilm *bifaStory() const { return m_story; }
    QLabel *durata() const { return m_durata; }

public slots:
    void reimprospateaza();

private:
    PostariMacheta &m_macheta;
    SchitaPostare &m_schita;
    CasetaMaterial *m_caseta;
    QPushButton *m_biblioteca;
    QPushButton *m_alege;
    QWidget *m_optiuni;
    BifaFilm *m_story;
    QLabel *m_durata;
};
