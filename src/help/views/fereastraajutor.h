#pragma once

#include "help/ghidajutor.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class EstompareDerulare;

// The help window's content: a sidebar with the search field and the chapters, and one scrolling
// page with the whole guide, or with the sections a search finds. The chapter being read is
// remembered between runs.
class FereastraAjutor : public QWidget
{
    Q_OBJECT

public:
    // The waits of the window, in milliseconds: after choosing a chapter the reading position is
    // not followed while the page scrolls to it; a left search and a shown pane go back to the
    // chapter being read once the page is laid out.
    struct Intarzieri
    {
        int tinta = 600;
        int iesireCautare = 50;
        int revenire = 150;
        int restaurat = 300;
        int animatie = 450;
    };

    explicit FereastraAjutor(const GhidAjutor &ghid, Intarzieri intarzieri, QWidget *parinte = nullptr);
    explicit FereastraAjutor(QWidget *parinte = nullptr);

    const GhidAjutor &ghid() const { return m_ghid; }
    QString ales() const;
    QString cautare() const;
    void setCautare(const QString &text);
    bool cautareActiva() const;
    const GhidAjutor::Capitol *capitolCurent() const;
    std::optional<QString> tinta() const { return m_tinta; }
    bool restaurat() const { return m_restaurat; }

    // Empties the search and scrolls the page to the chapter.
    void mergiLaCapitol(const GhidAjutor::Capitol &capitol);

    QLineEdit *campCautare() const { return m_campCautare; }
    QToolButton *butonStergere() const { return m_butonStergere; }
    QList<QAbstractButton *> randuriCapitole() const { return m_randuri; }
    QScrollArea *pagina() const { return m_pagina; }
    QLabel *rezumat() const { return m_rezumat; }
    // The chapter titles above the results, in order.
    QList<QAbstractButton *> eticheteRezultate() const { return m_eticheteRezultate; }
    // The top of the chapter's block on the page, or -1 when it is not on the page (yet).
    int pozitieCapitol(const QString &id) const;

protected:
    void showEvent(QShowEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    QWidget *construiesteBaraLaterala();
    QWidget *construiestePagina();
    QWidget *blocCapitol(const GhidAjutor::Capitol &capitol);
    // The next chapter not yet on the page; the one after it follows a frame later.
    void construiesteCapitolul();
    void construiesteToateCapitolele();
    void reconstruiesteRezultatele();
    void actualizeazaModul();
    void actualizeazaRandurile();
    void setAles(const QString &id);
    void setTinta(std::optional<QString> tinta);
    void deruleazaLa(const QString &id, bool animat);
    void masoaraPozitiile();
    void laSchimbarePozitii();

    GhidAjutor m_ghid;
    Intarzieri m_intarzieri;
    std::optional<QString> m_tinta;
    bool m_restaurat = false;
    bool m_eraActiva = false;
    QHash<QString, double> m_pozitii;

    QLineEdit *m_campCautare = nullptr;
    QToolButton *m_butonStergere = nullptr;
    QWidget *m_campFundal = nullptr;
    QList<QAbstractButton *> m_randuri;
    QScrollArea *m_pagina = nullptr;
    QWidget *m_continut = nullptr;
    QWidget *m_lectura = nullptr;
    QVBoxLayout *m_capitole = nullptr;
    qsizetype m_construite = 0;
    bool m_urmatorulPlanificat = false;
    // About a frame of a 60 Hz screen.
    static constexpr std::chrono::milliseconds intervalCapitole{16};
    QWidget *m_rezultate = nullptr;
    QVBoxLayout *m_listaRezultate = nullptr;
    QLabel *m_rezumat = nullptr;
    QList<QAbstractButton *> m_eticheteRezultate;
    QHash<QString, QWidget *> m_blocuri;
    QHash<QString, QWidget *> m_titluri;
    QPointer<QPropertyAnimation> m_animatie;
    EstompareDerulare *m_estompare = nullptr;
};
