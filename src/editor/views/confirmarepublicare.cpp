/*
 * Shows the sheet that asks for confirmation before publishing and then lists the outcomes in the
 * same window. A shared state object does the work and signals its changes; the dialog answers by
 * refreshing the title, the error, the content and the bottom bar, and sends clicks back through
 * weak references. Content and bar are each rebuilt only when a text key made from what they show
 * differs from the last one. Account lines are read into a map beforehand, because the preview
 * rows take them from there. While publishing runs, Escape, cancelling and the window's close
 * button have no effect.
 */
#include "editor/views/confirmarepublicare.h"

#include "editor/schitapostare.h"
#include "model/firma.h"
#include "publishing/views/ecrantiktok.h"
#include "style/roataprogres.h"
#include "style/rosueroare.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QColor &accentFoaiePublicare()
{
    static const QColor c(243, 161, 73);
    return c;
}

QColor estompatFoaiePublicare()
{
    return Tema::textSecundar().rezolva(true);
}

QColor rosuFoaiePublicare()
{
    return Tema::rosuEroare();
}

// A line of the sheet: plain text always, since names and messages come from networks and the
// server.
QLabel *liniePublicare(const QString &text, int marime, bool semibold, const std::optional<QColor> &culoare = std::nullopt)
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(marime);
    f.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    l->setFont(f);
    if (culoare) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, *culoare);
        l->setPalette(p);
    }
    return l;
}

QLabel *simbolPublicare(const QString &glifa, const QColor &culoare)
{
    auto *l = liniePublicare(glifa, 18, false, culoare);
    l->setWordWrap(false);
    // The fixed width lines up the names of all rows, whichever symbol stands before them.
    l->setFixedWidth(22);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

// A row of the outcome: its symbol, the name above an optional dimmed line, and a button on the
// right when there is one; the symbol and the button stand as `aliniere` says.
QWidget *randRezultatPublicare(QLabel *simbol, Qt::Alignment aliniere, const QString &nume, const QString &linie,
                               QPushButton *buton)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(14);
    h->addWidget(simbol, 0, aliniere);
    auto *v = new QVBoxLayout;
    v->setSpacing(6);
    v->addWidget(liniePublicare(nume, 14, true));
    // An empty line adds no label at all, since an empty one would still take up height and
    // spacing under the name.
    if (!linie.isEmpty())
        v->addWidget(liniePublicare(linie, 13, false, estompatFoaiePublicare()));
    h->addLayout(v, 1);
    if (buton) {
        // Buttons in a QDialog are auto-default unless told otherwise, so Enter could open a link
        // here when it is meant for the button in the bottom bar.
        buton->setAutoDefault(false);
        h->addWidget(buton, 0, aliniere);
    }
    return w;
}

// "Deschide" for a link the outcome can open; none without one.
QPushButton *butonDeschidePublicare(const std::optional<QUrl> &link, QObject *context,
                                    const QWeakPointer<StareConfirmarePublicare> &slab)
{
    if (!link)
        return nullptr;
    auto *deschide = new QPushButton(QStringLiteral("Deschide"));
    // The state is held weakly, so a row never prolongs its life, and a click after it is gone
    // does nothing. The link is copied into the function, because the outcome it came from may be
    // replaced.
    QObject::connect(deschide, &QPushButton::clicked, context, [slab, link] {
        if (const auto st = slab.toStrongRef())
            st->deschideLinkul(*link);
    });
    return deschide;
}

// The 120 × 150 picture of a preview row, corners rounded to 8.
class CasetaImaginePublicare : public QWidget
{
public:
    CasetaImaginePublicare(QImage imagine, bool umple)
        : m_imagine(std::move(imagine))
        , m_umple(umple)
    {
        setFixedSize(120, 150);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath cale;
        cale.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(cale);
        // Without a picture the box stays empty but keeps its size, so the text beside it starts
        // where it does in the other rows.
        if (m_imagine.isNull())
            return;
        // Filling crops and fitting leaves room. A 1080 × 1920 frame fills the box as 120 × 213.3,
        // drawn from y = -31.7, and the clip cuts the excess at top and bottom. Fitted, it becomes
        // 84.4 × 150 with 17.8 free on each side.
        const QSizeF marime = QSizeF(m_imagine.size()).scaled(QSizeF(size()), m_umple ? Qt::KeepAspectRatioByExpanding
                                                                                       : Qt::KeepAspectRatio);
        const double x = (width() - marime.width()) / 2;
        // A fitted picture stays at the top, level with the first line of text: a square one takes
        // 120 × 120 and leaves 30 free below.
        const double y = m_umple ? (height() - marime.height()) / 2 : 0;
        p.drawImage(QRectF(QPointF(x, y), marime), m_imagine);
    }

private:
    QImage m_imagine;
    bool m_umple;
};

QString textRezultatFilmPublicare(const ProgramareServer::RezultatServer &r)
{
    // The error comes first, then the server's note; only without either does a missing result
    // read as still running. An empty text means there is nothing to add, and the row then has no
    // second line.
    if (r.eroare)
        return *r.eroare;
    if (r.nota)
        return *r.nota;
    if (!r.publicat)
        return QStringLiteral("Se publică…");
    return {};
}

} // namespace

ConfirmarePublicare::ConfirmarePublicare(Firma &firma, SchitaPostare &schita, QWidget *parinte)
    : QDialog(parinte)
    , m_firma(firma)
    , m_schita(schita)
    , m_stare(StareConfirmarePublicare::creeaza(firma, schita))
    , m_titlu(new QLabel(titlu(schita)))
    , m_continut(new QWidget)
    , m_sectiune(new QVBoxLayout(m_continut))
    , m_eroare(liniePublicare(QString(), 13, false, rosuFoaiePublicare()))
    , m_bara(new QHBoxLayout)
{
    // Blocks only the parent window and its ancestors, so other windows of the application stay
    // usable.
    setWindowModality(Qt::WindowModal);
    // A dialog is a window of its own and would not otherwise inherit the palette and font set on
    // its parent.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowTitle(firma.nume());
    setFixedSize(680, 720);
    // Captures nothing from the dialog, so the state can call it no matter what has become of the
    // sheet.
    m_stare->folosesteTikTok([](const PlecareTikTok &plecare) { EcranTikTok::comun().deschide(plecare); });

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(36, 36, 36, 36);
    l->setSpacing(24);
    m_titlu->setTextFormat(Qt::PlainText);
    QFont f = fontAfacad(28, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_titlu->setFont(f);
    l->addWidget(m_titlu);

    auto *derulare = new QScrollArea;
    derulare->setWidgetResizable(true);
    derulare->setFrameShape(QFrame::NoFrame);
    derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always present keeps the content's width constant, so wrapped lines do not
    // break differently when the rows outgrow the sheet.
    derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    derulare->viewport()->setAutoFillBackground(false);
    m_continut->setAutoFillBackground(false);
    m_sectiune->setContentsMargins(0, 0, 0, 0);
    m_sectiune->setSpacing(22);
    derulare->setWidget(m_continut);
    l->addWidget(derulare, 1);

    m_eroare->setObjectName(QStringLiteral("eroarePublicare"));
    l->addWidget(m_eroare);
    l->addLayout(m_bara);
    m_bara->setSpacing(14);

    connect(m_stare.data(), &StareConfirmarePublicare::schimbat, this, &ConfirmarePublicare::reimprospateaza);
    // Connected to accept(), which does not pass through the check in reject(), so the state can
    // close the sheet by itself.
    connect(m_stare.data(), &StareConfirmarePublicare::inchideCerut, this, &QDialog::accept);
    // Accounts are read from the vault only when the sheet opens and when the choice changes.
    connect(&m_schita, &SchitaPostare::aleseChanged, this, [this] {
        // The accounts must be read before the refresh, because a rebuilt preview row takes its
        // account line from the map.
        citesteConturile();
        reimprospateaza();
    });
    citesteConturile();
    reimprospateaza();
}

ConfirmarePublicare::~ConfirmarePublicare() = default;

QString ConfirmarePublicare::titlu(const SchitaPostare &schita)
{
    return schita.tip() == TipMedia::video ? QStringLiteral("Publici filmul?") : QStringLiteral("Publici postarea?");
}

void ConfirmarePublicare::reject()
{
    // Also covers the cancel button, which is connected to this slot. The sheet stays open so that
    // the outcomes have a place to appear.
    if (m_stare->sePublica())
        return;
    QDialog::reject();
}

void ConfirmarePublicare::closeEvent(QCloseEvent *eveniment)
{
    if (m_stare->sePublica()) {
        // Ignoring the event tells Qt to keep the window open.
        eveniment->ignore();
        return;
    }
    QDialog::closeEvent(eveniment);
}

void ConfirmarePublicare::keyPressEvent(QKeyEvent *eveniment)
{
    // Escape is consumed here while publishing runs; other keys go on to QDialog, so Enter still
    // reaches the default button.
    if (eveniment->key() == Qt::Key_Escape && m_stare->sePublica()) {
        eveniment->accept();
        return;
    }
    QDialog::keyPressEvent(eveniment);
}

void ConfirmarePublicare::citesteConturile()
{
    // Emptied first, so that networks no longer chosen do not keep an old line.
    m_conturi.clear();
    const QUuid idSeif = m_firma.idSeif();
    QList<Retea> retele = StareConfirmarePublicare::reteleAcum(m_schita, m_stare->conectate());
    // TikTok has a row of its own and may be absent from the list of networks that go now, so it
    // is added by hand. The check avoids reading its accounts twice.
    if (m_schita.filmulPleacaPeTikTok() && !retele.contains(Retea::tiktok))
        retele << Retea::tiktok;
    for (Retea r : std::as_const(retele))
        m_conturi.insert(r, StareConfirmarePublicare::liniaCont(StareConfirmarePublicare::numeConturi(idSeif, r)));
}

void ConfirmarePublicare::reimprospateaza()
{
    const StareConfirmarePublicare &s = *m_stare;
    // Title and error are cheap and set at each signal, while the two functions at the end decide
    // by their keys whether to rebuild anything.
    m_titlu->setText(s.titlu());
    m_eroare->setVisible(s.eroare().has_value());
    m_eroare->setText(s.eroare().value_or(QString()));
    // The label exists only while the Facebook section is shown. Switching it here, outside the
    // content key, shows the confirmation without rebuilding the text the user may have edited.
    if (m_copiat)
        m_copiat->setVisible(s.textCopiat());
    refaContinutul();
    refaBara();
}

void ConfirmarePublicare::refaContinutul()
{
    const StareConfirmarePublicare &s = *m_stare;
    // Rebuilt only when what it shows changes, so the sharing text keeps its cursor.
    QStringList cheie;
    // These fields decide which sections appear: whether there are outcomes, whether publishing
    // still runs, whether TikTok takes part and which networks are chosen.
    cheie << QString::number(int(s.rezultate().has_value())) << QString::number(int(s.sePublica()))
          << QString::number(int(m_schita.filmulPleacaPeTikTok())) << rawValues(m_schita.alese()).join(u',');
    if (s.rezultateFilm()) {
        // Each film row adds all it displays, so an answer from the server that changes nothing
        // visible causes no rebuild. The publishing state is written as 0 for failed, 1 for
        // published and 2 for not known yet.
        for (const RandFilm &r : *s.rezultateFilm())
            cheie << r.nume << textRezultatFilmPublicare(r.rezultat) << QString::number(r.rezultat.publicat ? int(*r.rezultat.publicat) : 2)
                  << r.rezultat.link.value_or(QString());
    }
    // A control character separates the fields, so that neighbours such as "ab", "c" and "a", "bc"
    // do not join into the same key.
    const QString text = cheie.join(QChar(0x1f));
    // The count makes sure that the first call builds; after that the closing stretch keeps it
    // above zero.
    if (text == m_cheieContinut && m_sectiune->count() > 0)
        return;
    m_cheieContinut = text;
    // Cleared before its widget is scheduled for deletion, otherwise a later refresh would use a
    // dangling pointer. distribuireFacebook() sets it again if the section returns.
    m_copiat = nullptr;
    // takeAt() hands over the layout item but not its widget, so each is released separately.
    while (QLayoutItem *element = m_sectiune->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            w->hide();
            // The rebuild may be running inside the click of a button in one of these rows, so
            // deletion has to wait until the event loop is reached again.
            w->deleteLater();
        }
        delete element;
    }

    // The preview stays until a first outcome of either kind exists, so it can still be seen while
    // publishing is under way.
    if (!s.rezultate() && !s.rezultateFilm()) {
        const QSet<Retea> &conectate = s.conectate();
        for (const RandPrevizualizare &rand : StareConfirmarePublicare::randuriPrevizualizare(m_schita, m_conturi, conectate))
            m_sectiune->addWidget(randPrevizualizare(rand));
        // The argument says whether other networks go as well, which changes the explanation in
        // the TikTok row.
        if (m_schita.filmulPleacaPeTikTok())
            m_sectiune->addWidget(randTikTok(!StareConfirmarePublicare::reteleAcum(m_schita, conectate).isEmpty()));
        if (const auto story = StareConfirmarePublicare::liniaStory(m_schita, conectate))
            m_sectiune->addWidget(liniePublicare(*story, 13, false, estompatFoaiePublicare()));
        if (const auto nuAcum = StareConfirmarePublicare::liniaNuAcum(m_schita, conectate))
            m_sectiune->addWidget(liniePublicare(*nuAcum, 13, false, estompatFoaiePublicare()));
        if (const auto neconectate = StareConfirmarePublicare::liniaNeconectate(m_schita, conectate))
            m_sectiune->addWidget(liniePublicare(*neconectate, 13, false, estompatFoaiePublicare()));
    } else {
        if (s.rezultateFilm()) {
            for (const RandFilm &r : *s.rezultateFilm())
                m_sectiune->addWidget(randRezultatFilm(r));
        }
        // Offered only once publishing has ended, because the TikTok screen comes after the other
        // networks.
        if (m_schita.filmulPleacaPeTikTok() && !s.sePublica())
            m_sectiune->addWidget(randTikTokDupa());
        if (s.rezultate()) {
            std::optional<QUrl> linkFacebook;
            for (const RezultatPublicare &r : *s.rezultate()) {
                m_sectiune->addWidget(randRezultat(r));
                // Keeps the first Facebook link, so that several Facebook outcomes still give a
                // single sharing section.
                if (!linkFacebook && r.retea == Retea::facebook && r.link)
                    linkFacebook = r.link;
            }
            if (linkFacebook)
                m_sectiune->addWidget(distribuireFacebook(*linkFacebook));
        }
    }
    // Takes the spare height, so that a few rows stay at the top and are not spread over the
    // sheet.
    m_sectiune->addStretch(1);
}

void ConfirmarePublicare::refaBara()
{
    const StareConfirmarePublicare &s = *m_stare;
    const StareConfirmarePublicare::Bara bara = s.bara();
    const QString primar = bara == StareConfirmarePublicare::Bara::confirmare
                               ? StareConfirmarePublicare::etichetaPrimar(m_schita, s.conectate())
                               : QString();
    // The film's progress counts only while publishing, when it is on screen. In the other states
    // a change of it leaves the buttons, and the focus on them, as they are.
    const QString cheie = QString::number(int(bara)) + u'|' + primar + u'|'
                          + (bara == StareConfirmarePublicare::Bara::publicare ? s.stareFilm() : QString());
    if (cheie == m_cheieBara)
        return;
    m_cheieBara = cheie;
    // Points into the bar that is about to be emptied, and stays null unless the confirmation
    // buttons are built again below.
    m_primar = nullptr;
    while (QLayoutItem *element = m_bara->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            w->hide();
            // Pressing a button of this bar can itself lead here, so the button must survive until
            // its click has been handled.
            w->deleteLater();
        }
        delete element;
    }
    // Pushes what follows to the right edge.
    m_bara->addStretch(1);
    switch (bara) {
    case StareConfirmarePublicare::Bara::inchide: {
        auto *inchide = new QPushButton(QStringLiteral("Închide"));
        inchide->setDefault(true);
        inchide->setAutoDefault(true);
        connect(inchide, &QPushButton::clicked, this, &QDialog::accept);
        m_bara->addWidget(inchide);
        // The button that had the focus is being removed, so the new one takes it and the keyboard
        // keeps working.
        inchide->setFocus();
        break;
    }
    case StareConfirmarePublicare::Bara::publicare: {
        m_bara->addWidget(new RoataProgres);
        // Until the state reports a step for the film, a general text is shown, so the wheel never
        // stands alone.
        const QString pas = s.stareFilm().isEmpty() ? QStringLiteral("Se publică…") : s.stareFilm();
        auto *l = liniePublicare(pas, 14, false, estompatFoaiePublicare());
        l->setWordWrap(false);
        m_bara->addWidget(l);
        break;
    }
    case StareConfirmarePublicare::Bara::confirmare: {
        auto *renunta = new QPushButton(QStringLiteral("Renunță"));
        renunta->setAutoDefault(false);
        // Goes through reject(), so the check for running publishing applies here too.
        connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
        m_bara->addWidget(renunta);
        m_primar = new QPushButton(primar);
        m_primar->setObjectName(QStringLiteral("butonPrimar"));
        m_primar->setDefault(true);
        m_primar->setAutoDefault(true);
        // While the editor would not let the draft go, neither does the sheet.
        m_primar->setEnabled(!StareConfirmarePublicare::reteleAcum(m_schita, s.conectate()).isEmpty()
                             || m_schita.filmulPleacaPeTikTok());
        const QWeakPointer<StareConfirmarePublicare> slab = m_stare.toWeakRef();
        connect(m_primar, &QPushButton::clicked, this, [slab] {
            // The strong reference lasts for the whole call, so the state survives it even if the
            // press leads to the sheet being closed and destroyed.
            if (const auto st = slab.toStrongRef())
                st->apasaPrimar();
        });
        m_bara->addWidget(m_primar);
        m_primar->setFocus();
        break;
    }
    }
}

QWidget *ConfirmarePublicare::randPrevizualizare(const RandPrevizualizare &rand)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(18);
    QImage imagine;
    bool umple = true;
    if (rand.filmFeed) {
        imagine = m_schita.copertaFilmFeed(rand.retea).value_or(QImage());
    } else {
        if (m_schita.tip() == TipMedia::video) {
            // The order is the user's own cover if it is switched on and present, then the chosen
            // cover frame, then the film's current frame. With the switch on but no own image, the
            // cover frame is used.
            if (m_schita.folosesteProprie() && m_schita.copertaProprie())
                imagine = *m_schita.copertaProprie();
            else if (m_schita.copertaCadru())
                imagine = *m_schita.copertaCadru();
            else if (m_schita.cadruVideo())
                imagine = *m_schita.cadruVideo();
        }
        // Reached by photo posts and by films without a usable cover. The network's own picture is
        // fitted and not cropped, so it is seen in its real proportion.
        if (imagine.isNull()) {
            imagine = m_schita.imaginePentru(rand.retea).value_or(QImage());
            umple = false;
        }
    }
    h->addWidget(new CasetaImaginePublicare(imagine, umple), 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(8);
    v->addWidget(liniePublicare(rand.antet, 14, true));
    if (rand.titlu)
        v->addWidget(liniePublicare(*rand.titlu, 13, false));
    if (rand.buton)
        v->addWidget(liniePublicare(*rand.buton, 13, false, estompatFoaiePublicare()));
    v->addWidget(liniePublicare(rand.cont, 13, false, accentFoaiePublicare()));
    // A missing text is stated in words, so the user notices it before publishing.
    if (rand.text.isEmpty()) {
        v->addWidget(liniePublicare(QStringLiteral("Fără text"), 13, false, estompatFoaiePublicare()));
    } else {
        auto *text = liniePublicare(rand.text, 13, false);
        // Lets the user select and copy the text, which an ordinary label does not allow.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        v->addWidget(text);
    }
    v->addStretch(1);
    h->addLayout(v, 1);
    return w;
}

QWidget *ConfirmarePublicare::randTikTok(bool altele)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(18);
    // Only frames of the film are considered here: the chosen cover frame first, then the current
    // one. With neither, the picture box is left out and the text starts at the left edge.
    const std::optional<QImage> imagine = m_schita.copertaCadru() ? m_schita.copertaCadru() : m_schita.cadruVideo();
    if (imagine)
        h->addWidget(new CasetaImaginePublicare(*imagine, true), 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    v->setSpacing(8);
    v->addWidget(liniePublicare(QStringLiteral("TikTok video · 9:16"), 14, true));
    // If no account was read for TikTok, the fallback is the line that liniaCont() gives for an
    // empty list.
    v->addWidget(liniePublicare(m_conturi.value(Retea::tiktok, StareConfirmarePublicare::liniaCont({})), 13, false,
                                accentFoaiePublicare()));
    v->addWidget(liniePublicare(
        altele ? QStringLiteral("Se deschide ecranul TikTok după celelalte rețele: acolo alegi cine vede filmul și apeși „Postează”.")
               : QStringLiteral("În ecranul TikTok alegi cine vede filmul și apeși „Postează”."),
        13, false, estompatFoaiePublicare()));
    v->addStretch(1);
    h->addLayout(v, 1);
    return w;
}

QWidget *ConfirmarePublicare::randTikTokDupa()
{
    auto *buton = new QPushButton(QStringLiteral("Deschide ecranul TikTok"));
    const QWeakPointer<StareConfirmarePublicare> slab = m_stare.toWeakRef();
    connect(buton, &QPushButton::clicked, this, [slab] {
        if (const auto st = slab.toStrongRef())
            st->deschideTikTok();
    });
    // Shown as waiting and not as done, since the post still needs the user's confirmation on the
    // TikTok screen.
    return randRezultatPublicare(simbolPublicare(QStringLiteral("◷"), estompatFoaiePublicare()), Qt::AlignTop,
                                 QStringLiteral("TikTok"), QStringLiteral("Așteaptă confirmarea ta în ecranul TikTok."),
                                 buton);
}

QWidget *ConfirmarePublicare::randRezultat(const RezultatPublicare &r)
{
    // An error is the only sign of failure in this kind of outcome; without one the row gets the
    // tick and no second line.
    QLabel *simbol = r.eroare ? simbolPublicare(QStringLiteral("⚠"), rosuFoaiePublicare())
                              : simbolPublicare(QStringLiteral("✔"), accentFoaiePublicare());
    return randRezultatPublicare(
        simbol, Qt::AlignVCenter, r.retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(r.retea),
        r.eroare.value_or(QString()),
        butonDeschidePublicare(StareConfirmarePublicare::linkDeschis(r.link), this, m_stare.toWeakRef()));
}

QWidget *ConfirmarePublicare::randRezultatFilm(const RandFilm &rand)
{
    // The value has three states, so its presence is tested before its content: absent means still
    // running, false failed, true published. Reading it before that test would be undefined for a
    // film that is still running.
    QLabel *simbol = !rand.rezultat.publicat  ? simbolPublicare(QStringLiteral("◷"), estompatFoaiePublicare())
                     : !*rand.rezultat.publicat ? simbolPublicare(QStringLiteral("⚠"), rosuFoaiePublicare())
                                                : simbolPublicare(QStringLiteral("✔"), accentFoaiePublicare());
    return randRezultatPublicare(
        simbol, Qt::AlignTop, rand.nume, textRezultatFilmPublicare(rand.rezultat),
        butonDeschidePublicare(StareConfirmarePublicare::linkDeschis(rand.rezultat.link), this, m_stare.toWeakRef()));
}

QWidget *ConfirmarePublicare::distribuireFacebook(const QUrl &link)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 8, 0, 0);
    v->setSpacing(14);
    auto *antet = liniePublicare(QStringLiteral("DISTRIBUIE PE PROFILUL TĂU"), 13, true, accentFoaiePublicare());
    QFont f = antet->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    antet->setFont(f);
    v->addWidget(antet);
    v->addWidget(liniePublicare(
        QStringLiteral("Textul de mai jos se copiază, apoi se deschide Facebook. Acolo îl lipești cu Ctrl+V în caseta distribuirii."),
        13, false, estompatFoaiePublicare()));
    auto *editor = new QPlainTextEdit;
    editor->setObjectName(QStringLiteral("textDistribuire"));
    // Filled before the signal is connected, so the initial text is not sent back to the state as
    // an edit.
    editor->setPlainText(m_stare->textDistribuire());
    editor->setTabChangesFocus(true);
    editor->setFixedHeight(170);
    QFont fe = editor->font();
    fe.setPixelSize(14);
    editor->setFont(fe);
    editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(0,0,0,64); border: 1px solid rgba(255,255,255,20);"
                                         " border-radius: 10px; padding: 12px; }"));
    const QWeakPointer<StareConfirmarePublicare> slab = m_stare.toWeakRef();
    // Each edit is kept in the state, and a rebuilt section starts from it, so the user's changes
    // survive a rebuild. The raw editor pointer is valid here because the editor is the sender of
    // the signal.
    connect(editor, &QPlainTextEdit::textChanged, this, [slab, editor] {
        if (const auto st = slab.toStrongRef())
            st->setTextDistribuire(editor->toPlainText());
    });
    v->addWidget(editor);
    auto *h = new QHBoxLayout;
    h->setSpacing(14);
    auto *buton = new QPushButton(QStringLiteral("Copiază textul și deschide Facebook"));
    buton->setObjectName(QStringLiteral("copiazaSiDeschide"));
    buton->setAutoDefault(false);
    // The link is copied into the function, since the reference received here is not valid once
    // the section has been built.
    connect(buton, &QPushButton::clicked, this, [slab, link] {
        if (const auto st = slab.toStrongRef())
            st->copiazaSiDeschideFacebook(link);
    });
    h->addWidget(buton);
    m_copiat = liniePublicare(QStringLiteral("Copiat. Lipește cu Ctrl+V."), 13, false, accentFoaiePublicare());
    // The state may already hold a copied text when the section is rebuilt, so the label starts
    // from it and not hidden by default.
    m_copiat->setVisible(m_stare->textCopiat());
    h->addWidget(m_copiat);
    h->addStretch(1);
    v->addLayout(h);
    return w;
}

#include "moc_confirmarepublicare.cpp"
