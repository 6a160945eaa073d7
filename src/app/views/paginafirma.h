#pragma once

#include "app/meniucont.h"
#include "model/campanie.h"
#include "model/retea.h"
#include "model/sectiune.h"
#include "style/legatura.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class DemoPagina;
class DiagnosticFirma;
class Firma;
class MemorieCiorna;
class MeniuSectiuni;
class Navigare;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class SchitaPostare;
class SiglaFirma;

// The footer of every section: the product's name and version, and the copyright line.
class SubsolAplicatie : public QWidget
{
    Q_OBJECT

public:
    explicit SubsolAplicatie(QWidget *parinte = nullptr);
    // "v." and the application's version; "v." alone when it has none.
    static QString textVersiune();

protected:
    void showEvent(QShowEvent *eveniment) override;

private:
    QLabel *m_versiune;
};

// The account button of the header: the business's name and a chevron on a card that shows
// while the pointer is over it or its menu is open.
class ButonCont : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ButonCont(QWidget *parinte = nullptr);
    void setNume(const QString &nume);
    void setEvidentiat(bool pointer, bool meniu);
    QSize sizeHint() const override;
    // A long name gives way to the section row and is cut with an ellipsis.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

signals:
    void pesteSchimbat(bool peste);

private:
    QString m_nume;
    bool m_peste = false;
    bool m_meniu = false;
};

// The working surface of one business: the header with its logo and account menu, the section
// row, the current section's view and the footer. It owns the post draft, so a draft survives
// switching sections, and keeps it in memory across runs. While a network's editing panel is
// open the page is blurred behind it and takes no input.
class PaginaFirma : public QWidget
{
    Q_OBJECT

public:
    // An item of the account menu; a divider has no title.
    struct ElementMeniu
    {
        QString titlu;
        QString pictograma;
        bool distructiv = false;
        QKeySequence scurtatura;
        std::function<void()> MeniuCont::*actiune = nullptr;
    };
    // The items in order; "Ieși din cont" only when a PIN is asked for.
    static QList<ElementMeniu> butoaneCont(bool cerePin);
    // The name the header shows.
    static QString etichetaNume(const QString &nume);

    // What stands in for the areas still being built: the network's editing panel and the
    // unread count of the notification history.
    static std::function<QWidget *(Retea, SchitaPostare &)> &fabricaEditare();
    static std::function<qint64(QUuid)> &numarNecitite();
    // Calls the function, for as long as the context object lives, whenever the count may have
    // changed.
    static std::function<void(QObject *, std::function<void()>)> &urmaresteNecitite();

    // `navigare` is the window's history, which the calendar follows.
    PaginaFirma(Firma *firma, Legatura<Sectiune> sectiune, MeniuCont cont, bool demo, Navigare &navigare,
                QWidget *parinte = nullptr);
    ~PaginaFirma() override;

    Firma *firma() const { return m_firma; }
    SchitaPostare &schita() const { return *m_schita; }
    MemorieCiorna &memorie() const { return *m_memorie; }
    DemoPagina &demo() const { return *m_demo; }
    QWidget *vedereSectiune() const { return m_vedere; }
    QWidget *continut() const { return m_continut; }
    QWidget *antet() const { return m_antet; }
    QWidget *panouEditare() const { return m_panou; }
    QFrame *meniuDeschis() const;
    bool meniu() const { return m_meniu; }
    bool peste() const { return m_peste; }

    // Shows another business without leaving the page: what waits is saved under the previous
    // one and the new business's draft restored.
    void setFirma(Firma *firma);

    // The calendar's two actions.
    void deschide(const PostareCampanie &postare, const Campanie &campanie);
    void republica(const PostareCampanie &postare, const Campanie &campanie);

    void comutaMeniul();
    void schimbaPeste(bool peste);
    void alegeDinMeniu(const std::function<void()> &actiune);

public slots:
    // The section changed, here or by the root view.
    void reimprospateazaSectiunea();

protected:
    void resizeEvent(QResizeEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    void construiesteAntetul();
    void actualizeazaInsigna();
    void arataVedereaSectiunii();
    void laSchimbareEditare();
    void aseaza();
    void deschideMeniul();

    QPointer<Firma> m_firma;
    Legatura<Sectiune> m_sectiune;
    MeniuCont m_cont;
    bool m_esteDemo;
    bool m_meniu = false;
    bool m_peste = false;
    std::optional<Sectiune> m_sectiuneAratata;
    Navigare &m_navigare;

    SchitaPostare *m_schita;
    MemorieCiorna *m_memorie;
    DemoPagina *m_demo;
    DiagnosticFirma *m_diagnostic;

    QWidget *m_fundal;
    QWidget *m_continut;
    QWidget *m_antet;
    SiglaFirma *m_sigla = nullptr;
    ButonCont *m_butonCont;
    MeniuSectiuni *m_meniuSectiuni;
    QVBoxLayout *m_zona;
    QWidget *m_vedere = nullptr;
    QPointer<QFrame> m_popup;
    QWidget *m_panou = nullptr;
};
