#pragma once

#include "model/biblioteca.h"

#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Firma;
class PostariMacheta;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class RoataProgres;
class SchitaPostare;
template <typename T>
class BaraAlegere;

// One file of the library drawer: its square preview, a play mark for films, "Publicat dd.MM" for
// a published file, and the name under it. A click reports `alege`; dragging it carries the
// library file's own address out, for any drop target that takes files.
class MiniaturaBiblioteca : public QWidget
{
    Q_OBJECT

public:
    MiniaturaBiblioteca(ElementBiblioteca element, std::function<void()> alege, QWidget *parinte = nullptr);

    const ElementBiblioteca &element() const { return m_element; }
    bool peste() const { return m_peste; }
    const std::optional<QImage> &imagine() const { return m_imagine; }

    // The file name without its extension, as shown under the card.
    QString nume() const;
    bool esteFilm() const;
    // "Publicat 05.03" for a file published on 05.03.2026; none when it has no date.
    std::optional<QString> textPublicat() const;
    // What a drag carries: the library file's address and nothing else.
    QMimeData *dateTragere() const;
    // The 90 x 90 drag preview; empty until the preview has loaded.
    QPixmap previzualizareTragere() const;

    // Starts loading the preview unless it has been asked for already.
    void incarcaMiniatura();
    // Card width to tile height.
    static int inaltimePentru(int latime, const QFont &font);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    ElementBiblioteca m_element;
    std::function<void()> m_alege;
    std::optional<QImage> m_imagine;
    bool m_cerut = false;
    bool m_peste = false;
    std::optional<QPoint> m_apasare;
    QVariantAnimation m_animatiePeste;
};

// The library panel over the editor's trailing edge: the business's photos, films and covers (and
// the licensed library when one is set), searchable by name; a click puts a file into the post.
// It keeps its list current while open: the folder is listed off the GUI thread when the panel
// opens, when the tab changes, and again at every interval.
class SertarBiblioteca : public QWidget
{
    Q_OBJECT

public:
    static constexpr int latimeSertar = 440;

    SertarBiblioteca(Firma &firma, SchitaPostare &schita, std::function<void()> inchide, QWidget *parinte = nullptr);
    ~SertarBiblioteca() override;

    CategorieBiblioteca categorie() const { return m_categorie; }
    void setCategorie(CategorieBiblioteca categorie);
    QString cautare() const;
    void setCautare(const QString &text);
    const QList<ElementBiblioteca> &elemente() const { return m_elemente; }
    bool seCiteste() const { return m_seCiteste; }
    // The files whose base name holds the search text, compared without case and diacritics.
    QList<ElementBiblioteca> filtrate() const;
    static QList<ElementBiblioteca> filtreaza(const QList<ElementBiblioteca> &elemente, const QString &cautare);

    // The note under the search field, and the empty state's two lines (the second may be empty).
    QString nota() const;
    std::pair<QString, QString> mesajGol() const;
    static QString eticheta(CategorieBiblioteca categorie);

    // A click on a file, acted on by the current tab.
    void alege(const ElementBiblioteca &element);
    void inchide();
    void arataFolderul();

    // The tab a demo command asks for: only in the demo build, only for a known tab.
    static std::optional<CategorieBiblioteca> categorieDinComanda(const QMap<QString, QString> &comanda, bool demo);
    void laComandaDemo(const QMap<QString, QString> &comanda);

    // The wait between two listings while the panel is open (3 seconds).
    void setIntervalUrmarire(std::chrono::milliseconds interval);
    QList<MiniaturaBiblioteca *> miniaturi() const;
    QLabel *etichetaNota() const { return m_nota; }

signals:
    void elementeSchimbate();

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    void citeste(bool primaData);
    void primesteListare(quint64 generatie, bool primaData, const QList<ElementBiblioteca> &lista);
    void reconstruiesteGrila();
    void actualizeazaTexte();

    Firma &m_firma;
    SchitaPostare &m_schita;
    std::function<void()> m_inchide;
    CategorieBiblioteca m_categorie = CategorieBiblioteca::fotografii;
    QList<ElementBiblioteca> m_elemente;
    bool m_seCiteste = false;
    // Bumped by every change of tab: a listing of another tab lands nowhere.
    quint64 m_generatie = 0;
    bool m_inCurs = false;
    QTimer m_urmarire;

    BaraAlegere<CategorieBiblioteca> *m_file;
    QLineEdit *m_cautare;
    QLabel *m_nota;
    QStackedLayout *m_corp;
    QScrollArea *m_derulare;
    QWidget *m_grila;
    QHash<QString, MiniaturaBiblioteca *> m_miniaturi;
    QList<MiniaturaBiblioteca *> m_ordine;
    RoataProgres *m_roata;
    QLabel *m_mesaj;
    QLabel *m_mesajDoi;
};

// Shows the library panel over the editor while its `biblioteca` flag is set: slid in from the
// trailing edge with a fade, and made afresh at every opening.
class GazdaSertar : public QObject
{
    Q_OBJECT

public:
    explicit GazdaSertar(PostariMacheta &macheta);

    SertarBiblioteca *sertar() const { return m_sertar; }
    // Where the panel stands when fully shown.
    QRect locSertar() const;

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void actualizeaza();
    void aseaza();

    PostariMacheta &m_macheta;
    QPointer<SertarBiblioteca> m_sertar;
    QGraphicsOpacityEffect *m_opacitate = nullptr;
    QVariantAnimation m_animatie;
    bool m_deschis = false;
};
