#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class EstompareDerulare;
class RoataProgres;

// The pieces that the comments, messages and notifications pages share: their type, the opening
// of web addresses, count badges, section headings and the page frame.
namespace Implicare {

// The system face at `marime`, tracking 0.8 up to 16 and 0.6 above.
QFont fontScris(double marime, QFont::Weight greutate = QFont::Normal);
// A plain-text label (data from the networks is never read as markup); an invalid colour keeps
// the palette's text colour. `oLinie` cuts a long text at its end instead of wrapping it.
QLabel *eticheta(const QString &text, double marime, QFont::Weight greutate, const QColor &culoare, bool oLinie,
                 QWidget *parinte = nullptr);
void coloreaza(QWidget *widget, const QColor &culoare);

// A web address from the networks' data: only http and https, with a host; none for anything
// else, an absent text included.
std::optional<QUrl> adresaWeb(const std::optional<QString> &text);
// Opens an http or https address in the user's browser; any other address is ignored (false).
bool deschideAdresa(const QUrl &adresa);
// What opens an address; tests replace it.
std::function<void(const QUrl &)> &deschizator();

// "1 comentariu" or "N comentarii": exactly 1 takes the singular, every other number the plural
// with the number in front.
QString numar(qint64 n, const QString &unul, const QString &maiMulte);

} // namespace Implicare

// The card of the engagement pages: a rounded surface in the card colour with a thin rim drawn
// inside its edge (white at 6 % unless given).
class CardImplicare : public QWidget
{
    Q_OBJECT

public:
    explicit CardImplicare(QWidget *parinte = nullptr, QColor margine = QColor());

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QColor m_margine;
};

// A count on an orange capsule.
class InsignaNumar : public QWidget
{
    Q_OBJECT

public:
    explicit InsignaNumar(QWidget *parinte = nullptr);
    void setNumar(qint64 numar);
    qint64 numar() const { return m_numar; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    qint64 m_numar = 0;
};

// A section heading: the title as it stands and, from 1 on, its count on a badge.
class AntetSectiune : public QWidget
{
    Q_OBJECT

public:
    explicit AntetSectiune(const QString &titlu, QWidget *parinte = nullptr);
    void setNumar(qint64 numar);
    QLabel *titlu() const { return m_titlu; }
    InsignaNumar *insigna() const { return m_insigna; }

private:
    QLabel *m_titlu;
    InsignaNumar *m_insigna;
};

// The frame of the comments and messages pages: the header (title, the page's filter bar, the
// status and "Actualizează") over a scroll area that hides its bars and fades its edges.
class CadruImplicare : public QWidget
{
    Q_OBJECT

public:
    explicit CadruImplicare(const QString &titlu, QWidget *parinte = nullptr);

    QLabel *titlu() const { return m_titlu; }
    // The header row, for a page that puts its own controls after the status.
    QHBoxLayout *antet() const { return m_antet; }
    // Where the page puts its filter bar (8 points after the title).
    QHBoxLayout *locFiltru() const { return m_locFiltru; }
    QPushButton *butonActualizeaza() const { return m_actualizeaza; }
    QLabel *textStare() const { return m_stare; }
    RoataProgres *roata() const { return m_roata; }
    QScrollArea *derulare() const { return m_derulare; }
    // The scrolled column: 34 points between sections.
    QVBoxLayout *continut() const { return m_continut; }
    QWidget *suprafata() const { return m_suprafata; }

    // While a read runs: the wheel and `textCitire`, the button disabled; otherwise `text` (none: empty).
    void setStare(bool seAduc, const QString &textCitire, const QString &text);

    // A busy business has thousands of cards and rows: a page makes the first screenful of a list,
    // then the next batch whenever the bottom of what it made (`zona`, inside the scrolled column)
    // comes within a screenful below the view.
    bool aproapeDeVedere(const QWidget *zona) const { return aproapeDeVedere(m_derulare, zona); }
    // The same for any scrolled list: `zona` lies inside what `derulare` scrolls.
    static bool aproapeDeVedere(const QScrollArea *derulare, const QWidget *zona);
    // Shows what a batch just added to `zona` and lays the column out from it upwards, at once. A
    // widget added to a shown page is shown only on the loop's next pass and counts for nothing in
    // the layouts until then: `aproapeDeVedere` would still find room, and the page would make
    // batch after batch before any took its place, then show them all in one long pass.
    void aseazaAcum(QWidget *zona) const;
    // What makes the page's next batches: run once on the loop's next pass however often it is
    // asked for meanwhile (the view scrolling or growing asks, and so does each batch made), so that
    // a pass makes one batch of each list and stays short.
    void setCompletare(std::function<void()> completeaza);
    void cereCompletarea();
    // How many of a list's first `marime` entries to make: `primele`, and at least every entry up
    // to the last one already made (`facut`; `facute` of them were made), so that what is made
    // stays one unbroken run from the top and the next batch goes on where it ends. The list is
    // read only as far as the last made entry: a busy business's list has thousands.
    static qsizetype deFacut(qsizetype marime, qsizetype primele, qsizetype facute,
                             const std::function<bool(qsizetype)> &facut);

private:
    QLabel *m_titlu;
    QHBoxLayout *m_antet;
    QHBoxLayout *m_locFiltru;
    RoataProgres *m_roata;
    QLabel *m_stare;
    QPushButton *m_actualizeaza;
    QScrollArea *m_derulare;
    std::function<void()> m_completeaza;
    bool m_completareCeruta = false;
    QWidget *m_suprafata;
    QVBoxLayout *m_continut;
    EstompareDerulare *m_estompare;
};
