/*
 * Shows a post's comments as a card that folds and opens, and the comments a network counts but
 * does not give as a note with one row for each post. PostareCuComentarii builds its header and,
 * when open, its list from the same stored comments; seteaza replaces that data and rebuilds both.
 * A click on the header only calls the callback it was given, and the card opens or closes when
 * seteaza brings the new state. Stele and Raspunsuri are the parts inside one comment. NotaAscunse
 * builds its head at once, but its rows appear only as adaugaRanduri is called, a batch at a time.
 */
#include "engagement/views/postarecucomentarii.h"

#include "engagement/comentarii.h"
#include "engagement/listecomentarii.h"
#include "engagement/timprelativ.h"
#include "engagement/views/antetpliabil.h"
#include "engagement/views/miniatura.h"
#include "style/arc.h"
#include "style/tema.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Returns the label it was given, so it can wrap the making of one inside an addWidget call.
QLabel *selectabilPostare(QLabel *e)
{
    e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return e;
}

} // namespace

// ---- Stele ----

Stele::Stele(qint64 numar, QWidget *parinte)
    : QWidget(parinte)
    , m_numar(numar)
{
    // The stars are only painted, so the rating is also given in words, to screen readers and as a
    // tooltip.
    setAccessibleName(QString::number(numar) + QStringLiteral(" din 5 stele"));
    setToolTip(accessibleName());
    setFixedSize(sizeHint());
}

QSize Stele::sizeHint() const
{
    // Five stars of 14 points with four gaps of 3: 82 by 14. paintEvent places the stars by the
    // same measures, so the two change together.
    return {5 * 14 + 4 * 3, 14};
}

void Stele::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        QPainterPath stea;
        // The step of 17 is a star and its gap, and 7 is half a star: the third star, i = 2, is
        // centred at x = 41.
        const QPointF centru(7 + i * 17, 7);
        for (int k = 0; k < 10; ++k) {
            // Ten corners, 36 degrees apart, alternate between the tips at 6.8 and the notches at
            // 2.9. The walk starts at -90 degrees, straight up since y grows downwards, so k = 0
            // is the top tip and k = 5 the notch at the bottom.
            const double raza = k % 2 == 0 ? 6.8 : 2.9;
            const double unghi = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
            const QPointF v = centru + QPointF(std::cos(unghi) * raza, std::sin(unghi) * raza);
            if (k == 0)
                stea.moveTo(v);
            else
                stea.lineTo(v);
        }
        stea.closeSubpath();
        // A rating of 3 fills the stars 0, 1 and 2 and outlines the other two; 0 fills none, and
        // anything above 5 fills all five.
        if (i < m_numar) {
            p.setPen(Qt::NoPen);
            p.setBrush(portocaliuAccent());
        } else {
            p.setPen(QPen(Implicare::secundar(this, 0.5), 1.2));
            p.setBrush(Qt::NoBrush);
        }
        p.drawPath(stea);
    }
}

// ---- Raspunsuri ----

std::optional<QString> Raspunsuri::textInca(qint64 total, qint64 cititi)
{
    // Compares the network's count with the replies at hand: 7 against 5 says that 2 more are
    // there. A count equal to or below what was read gives no text, since the two numbers need not
    // agree.
    const qint64 m = total - cititi;
    if (m <= 0)
        return std::nullopt;
    if (m == 1)
        return QStringLiteral("încă un răspuns pe rețea");
    return QStringLiteral("încă %1 răspunsuri pe rețea").arg(m);
}

Raspunsuri::Raspunsuri(const QList<RaspunsComentariu> &lista, qint64 total, const QDateTime &acum, QWidget *parinte)
    : QWidget(parinte)
{
    const QColor secundar = Implicare::secundar(this);
    auto *coloana = new QVBoxLayout(this);
    // The 16 points on the left leave room for the upright line that paintEvent draws along the
    // edge.
    coloana->setContentsMargins(16, 0, 0, 0);
    coloana->setSpacing(12);
    for (const RaspunsComentariu &r : lista) {
        auto *unul = new QVBoxLayout;
        unul->setSpacing(4);
        auto *nume = new QHBoxLayout;
        nume->setSpacing(8);
        nume->addWidget(Implicare::eticheta(r.autor, 13, QFont::DemiBold, r.alNostru ? portocaliuAccent() : QColor(), true, this), 0);
        nume->addWidget(Implicare::eticheta(TimpRelativ::text(r.data, acum), 13, QFont::Normal, secundar, true, this), 0);
        nume->addStretch(1);
        unul->addLayout(nume);
        unul->addWidget(selectabilPostare(Implicare::eticheta(r.text, 14, QFont::Normal, secundar, false, this)));
        coloana->addLayout(unul);
    }
    // The closing line appears only when the network counts more replies than `lista` holds.
    if (const auto inca = textInca(total, lista.size()))
        coloana->addWidget(Implicare::eticheta(*inca, 13, QFont::Normal, secundar, false, this));
}

void Raspunsuri::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRectF(0, 0, 2, height()), QColor::fromRgbF(1, 1, 1, 0.1f));
}

// ---- PostareCuComentarii ----

qint64 PostareCuComentarii::asteapta(const QList<Comentariu> &comentarii, const QSet<QString> &rezolvate)
{
    // The header's waiting count comes from here, so a comment whose key enters `rezolvate` can
    // change it without any change to the comments.
    return std::count_if(comentarii.cbegin(), comentarii.cend(),
                         [&](const Comentariu &c) { return ListeComentarii::asteapta(c, rezolvate); });
}

QString PostareCuComentarii::titlu(const Comentariu &primul)
{
    // A post without text is named after its network, taken from the first comment.
    return primul.textPostare.value_or(QStringLiteral("Postarea de pe ") + Comentarii::numeRetea(primul.retea));
}

QString PostareCuComentarii::textNumar(const QList<Comentariu> &comentarii)
{
    // The first comment decides for the whole post: if it has stars, all are counted as reviews.
    // An empty list is counted as comments.
    const bool recenzii = !comentarii.isEmpty() && comentarii.constFirst().stele.has_value();
    return recenzii ? Implicare::numar(comentarii.size(), QStringLiteral("1 review"), QStringLiteral("review-uri"))
                    : Implicare::numar(comentarii.size(), QStringLiteral("1 comentariu"), QStringLiteral("comentarii"));
}

QString PostareCuComentarii::marca(const Comentariu &comentariu, const QSet<QString> &rezolvate)
{
    // Our own answer is checked first, so a comment both answered and marked resolved shows only
    // the answer. An empty result tells construiesteLista to add no label.
    if (ListeComentarii::areRaspunsulNostru(comentariu))
        return QStringLiteral("✓ ai răspuns");
    if (rezolvate.contains(comentariu.cheie()))
        return QStringLiteral("rezolvat");
    return {};
}

PostareCuComentarii::PostareCuComentarii(QList<Comentariu> comentarii, bool deschisa, QSet<QString> rezolvate,
                                         std::function<void()> comuta, QDateTime acum, QWidget *parinte)
    : CardImplicare(parinte)
    , m_comentarii(std::move(comentarii))
    , m_deschisa(deschisa)
    , m_rezolvate(std::move(rezolvate))
    , m_comuta(std::move(comuta))
    , m_acum(std::move(acum))
{
    // The members are already set here, and the two builders read them. `comentarii` must hold at
    // least one entry, because the header takes the first and the last without checking.
    m_coloana = new QVBoxLayout(this);
    m_coloana->setContentsMargins(22, 22, 22, 22);
    m_coloana->setSpacing(20);
    construiesteAntetul();
    construiesteLista();
}

void PostareCuComentarii::seteaza(QList<Comentariu> comentarii, bool deschisa, QSet<QString> rezolvate, QDateTime acum)
{
    // Compared before anything is moved, while the old values are still there. A newer `acum`
    // alone does not count as a change.
    const bool aceleasi = comentarii == m_comentarii && rezolvate == m_rezolvate;
    if (aceleasi && deschisa == m_deschisa)
        return;
    // Read before the header is destroyed, so a keyboard user who was on the old header is put on
    // the new one.
    const bool focus = m_antet->hasFocus();
    // Needs the old m_deschisa, so it is worked out before the assignment below. Only the step
    // from closed to open fades in; a list that was already open is replaced without animation.
    const bool seDeschide = deschisa && !m_deschisa;
    m_comentarii = std::move(comentarii);
    m_deschisa = deschisa;
    m_rezolvate = std::move(rezolvate);
    m_acum = std::move(acum);
    // The header's counts and chevron follow every change; the open list only its content.
    delete m_antet;
    construiesteAntetul();
    if (focus)
        m_antet->setFocus();
    construiesteLista();
    if (seDeschide && m_lista) {
        // The list fades in on a critically damped spring of 0.3 s.
        auto *efect = new QGraphicsOpacityEffect(m_lista);
        efect->setOpacity(0);
        m_lista->setGraphicsEffect(efect);
        auto *animatie = new QVariantAnimation(m_lista);
        animatie->setStartValue(0.0);
        animatie->setEndValue(1.0);
        // The animation lasts as long as the spring needs to settle, turned from seconds into
        // milliseconds.
        animatie->setDuration(int(std::lround(Arc::durata(0.3, 1.0) * 1000)));
        QEasingCurve curba;
        // Turns progress from 0 to 1 back into seconds on the spring: halfway through, it asks for
        // the position at half the settling time. setCustomType takes a plain function, so the
        // lambda can capture nothing and repeats 0.3 and 1.0; they must match the values in the
        // duration above.
        curba.setCustomType([](qreal progres) { return Arc::pozitie(0.3, 1.0, progres * Arc::durata(0.3, 1.0)); });
        animatie->setEasingCurve(curba);
        QWidget *lista = m_lista;
        connect(animatie, &QVariantAnimation::valueChanged, efect, [efect](const QVariant &v) { efect->setOpacity(v.toDouble()); });
        // Once the list is fully visible the effect is removed, which also deletes it, so the list
        // is no longer painted through an off-screen image.
        connect(animatie, &QVariantAnimation::finished, lista, [lista] { lista->setGraphicsEffect(nullptr); });
        animatie->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void PostareCuComentarii::construiesteAntetul()
{
    const QColor secundar = Implicare::secundar(this);
    // The first comment stands for the post: title, image, network and campaign come from it. The
    // time after "ultimul" comes from the last one, so the order of m_comentarii matters.
    const Comentariu &primul = m_comentarii.constFirst();
    auto *buton = new AntetPliabil(this);
    buton->setObjectName(QStringLiteral("antetPostare"));
    buton->setAccessibleName(titlu(primul));
    auto *rand = new QHBoxLayout(buton);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(18);
    auto *miniatura = new Miniatura(primul.imaginePostare, primul.retea, 56, buton);
    miniatura->setAttribute(Qt::WA_TransparentForMouseEvents);
    rand->addWidget(miniatura);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(6);
    QLabel *t = Implicare::eticheta(titlu(primul), 15, QFont::Medium, QColor(), true, buton);
    t->setObjectName(QStringLiteral("titluPostare"));
    texte->addWidget(t);
    auto *numere = new QHBoxLayout;
    numere->setSpacing(14);
    QLabel *n = Implicare::eticheta(textNumar(m_comentarii), 13, QFont::Normal, secundar, true, buton);
    n->setObjectName(QStringLiteral("numarPostare"));
    numere->addWidget(n);
    // With nothing waiting the label is left out, so no "0" is shown.
    if (const qint64 a = asteapta(m_comentarii, m_rezolvate); a > 0) {
        QLabel *e = Implicare::eticheta(QString::number(a) + QStringLiteral(" așteaptă răspuns"), 13, QFont::Normal,
                                        portocaliuAccent(), true, buton);
        e->setObjectName(QStringLiteral("asteaptaPostare"));
        numere->addWidget(e);
    }
    if (primul.campanie)
        numere->addWidget(Implicare::eticheta(*primul.campanie, 13, QFont::Normal, secundar, true, buton));
    numere->addWidget(Implicare::eticheta(QStringLiteral("ultimul ") + TimpRelativ::text(m_comentarii.constLast().data, m_acum),
                                          13, QFont::Normal, secundar, true, buton));
    numere->addStretch(1);
    texte->addLayout(numere);
    // The texts take all the spare width, which pushes the chevron to the trailing edge.
    rand->addLayout(texte, 1);
    rand->addSpacing(12);
    rand->addWidget(new ChevronPliabil(m_deschisa, buton), 0, Qt::AlignVCenter);
    // Labels and thumbnail would otherwise take the mouse themselves; passing it through makes the
    // whole header one button. findChildren sees only what exists, so this comes after the last
    // child is made.
    for (QWidget *copil : buton->findChildren<QWidget *>())
        copil->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(buton, &QAbstractButton::clicked, this, [this] {
        if (m_comuta)
            m_comuta();
    });
    m_antet = buton;
    // Inserted at the top and not appended: when seteaza rebuilds the header, the old list may
    // still be in the column.
    m_coloana->insertWidget(0, buton);
}

void PostareCuComentarii::construiesteLista()
{
    // The old list always goes first, and the pointer is cleared so that a closed card holds none;
    // seteaza checks it before starting the fade. A closed card makes no widgets for its comments.
    delete m_lista;
    m_lista = nullptr;
    if (!m_deschisa)
        return;
    const QColor secundar = Implicare::secundar(this);
    m_lista = new QWidget(this);
    m_lista->setObjectName(QStringLiteral("listaPostare"));
    auto *coloana = new QVBoxLayout(m_lista);
    // Lines the comments up with the title: the thumbnail is 56 points plus 7 for its badge, and
    // the header's spacing adds 18, which makes 81.
    coloana->setContentsMargins(81, 0, 0, 0);
    coloana->setSpacing(20);
    for (const Comentariu &c : m_comentarii) {
        auto *intrare = new QVBoxLayout;
        intrare->setSpacing(10);
        auto *rand = new QHBoxLayout;
        rand->setSpacing(10);
        rand->addWidget(Implicare::eticheta(c.autor, 14, QFont::DemiBold, c.alNostru ? portocaliuAccent() : QColor(), true, m_lista));
        rand->addWidget(Implicare::eticheta(TimpRelativ::text(c.data, m_acum), 13, QFont::Normal, secundar, true, m_lista));
        if (const QString m = marca(c, m_rezolvate); !m.isEmpty())
            rand->addWidget(Implicare::eticheta(m, 13, QFont::Normal, secundar, true, m_lista));
        rand->addStretch(1);
        // A comment's own link comes before the post's. The button is made only if adresaWeb
        // returns an address.
        const std::optional<QUrl> adresa = Implicare::adresaWeb(c.link ? c.link : c.linkPostare);
        if (adresa) {
            auto *deschide = new QPushButton(QStringLiteral("Deschide"), m_lista);
            deschide->setFont(Implicare::fontScris(12, QFont::Medium));
            connect(deschide, &QPushButton::clicked, deschide, [adresa] { Implicare::deschideAdresa(*adresa); });
            rand->addWidget(deschide);
        }
        intrare->addLayout(rand);
        // Stars and text are each optional: a review with stars alone gets no blank line under
        // them.
        if (c.stele)
            intrare->addWidget(new Stele(*c.stele, m_lista));
        if (!c.text.isEmpty())
            intrare->addWidget(selectabilPostare(Implicare::eticheta(c.text, 14, QFont::Normal, QColor(), false, m_lista)));
        // Passes both the replies at hand and the network's own count, from which Raspunsuri works
        // out how many are left to mention.
        if (!c.raspunsuri.isEmpty())
            intrare->addWidget(new Raspunsuri(c.raspunsuri, c.numarRaspunsuri, m_acum, m_lista));
        coloana->addLayout(intrare);
    }
    m_coloana->addWidget(m_lista);
}

// ---- NotaAscunse ----

qint64 NotaAscunse::total(const QList<ComentariiAscunse> &postari)
{
    // Adds up the comments, not the posts: three posts with 2, 1 and 4 hidden comments give 7.
    qint64 t = 0;
    for (const ComentariiAscunse &a : postari)
        t += a.numar;
    return t;
}

QString NotaAscunse::textAntet(const QString &retea, qint64 total)
{
    // Only a total of exactly 1 takes the singular; every other number, 0 included, is written
    // with the plural.
    return Comentarii::numeRetea(retea) + QStringLiteral(": ")
        + (total == 1 ? QStringLiteral("un comentariu ascuns") : QString::number(total) + QStringLiteral(" comentarii ascunse"))
        + QStringLiteral(" de Meta până la verificarea aplicației");
}

QString NotaAscunse::textExplicatie(const QString &retea)
{
    const QString n = Comentarii::numeRetea(retea);
    return n + QStringLiteral(" arată numărul, dar nu dă textul comentariilor până când Meta verifică aplicația. "
                              "Le citești și le răspunzi direct pe ")
        + n + QStringLiteral(".");
}

QString NotaAscunse::textRand(const ComentariiAscunse &postare, const QDateTime &acum)
{
    // The same choice between singular and plural as in the head, but for one post, followed by
    // the post's age at `acum`.
    return (postare.numar == 1 ? QStringLiteral("un comentariu") : QString::number(postare.numar) + QStringLiteral(" comentarii"))
        + QStringLiteral(" · ") + TimpRelativ::text(postare.data, acum);
}

namespace {

// The crossed eye of the note's head.
class OchiTaiatNota : public QWidget
{
public:
    explicit OchiTaiatNota(QWidget *parinte)
        : QWidget(parinte)
    {
        // The drawing below uses fixed coordinates inside these 20 by 18 points and does not scale
        // with the widget.
        setFixedSize(20, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(portocaliuAccent(), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Two curves meet at the corners (2, 10) and (18, 10). A quadratic curve goes only halfway
        // to its control point, so those at y = 2 and y = 18 give lids at y = 6 and y = 14, with
        // the pupil centred between them.
        QPainterPath ochi;
        ochi.moveTo(2, 10);
        ochi.quadTo(10, 2, 18, 10);
        ochi.quadTo(10, 18, 2, 10);
        p.drawPath(ochi);
        p.drawEllipse(QPointF(10, 10), 2.6, 2.6);
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
    }
};

} // namespace

NotaAscunse::NotaAscunse(QString retea, QList<ComentariiAscunse> postari, QDateTime acum, QWidget *parinte)
    : CardImplicare(parinte, [] {
        // The base class takes the colour before the constructor's body runs, so a lambda called
        // on the spot prepares the accent at 35 percent opacity.
        QColor c = portocaliuAccent();
        c.setAlphaF(0.35f);
        return c;
    }())
{
    const QColor secundar = Implicare::secundar(this);
    m_numeRetea = Comentarii::numeRetea(retea);
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(24, 24, 24, 24);
    coloana->setSpacing(18);

    auto *cap = new QHBoxLayout;
    cap->setSpacing(14);
    auto *ochi = new OchiTaiatNota(this);
    cap->addWidget(ochi, 0, Qt::AlignTop | Qt::AlignLeft);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(8);
    // The total is read from `postari` here, before the list is moved into m_postari at the end.
    QLabel *primul = Implicare::eticheta(textAntet(retea, total(postari)), 15, QFont::DemiBold, QColor(), false, this);
    primul->setObjectName(QStringLiteral("antetNota"));
    texte->addWidget(primul);
    QLabel *doi = Implicare::eticheta(textExplicatie(retea), 14, QFont::Normal, secundar, false, this);
    doi->setMaximumWidth(720);
    texte->addWidget(doi);
    cap->addLayout(texte, 1);
    cap->addStretch(0);
    coloana->addLayout(cap);

    // Left empty: the rows are added to this layout by adaugaRanduri, which reads the posts and
    // the time stored below.
    m_lista = new QVBoxLayout;
    m_lista->setContentsMargins(30, 0, 0, 0);
    m_lista->setSpacing(14);
    coloana->addLayout(m_lista);
    m_postari = std::move(postari);
    m_acum = std::move(acum);
}

void NotaAscunse::adaugaRanduri()
{
    // A busy business has thousands of such posts: the page asks for the rows a batch at a time,
    // the first as soon as the note is shown, the next as it scrolls near the note's end.
    constexpr qsizetype lotRanduriNota = 5;
    const QColor secundar = Implicare::secundar(this);
    // m_facute counts the rows made so far and carries over between calls. From 0, 12 posts give 5
    // rows, then 5, then 2; after that the loop does not run and a further call adds nothing.
    const qsizetype pana = qMin(m_postari.size(), m_facute + lotRanduriNota);
    for (; m_facute < pana; ++m_facute) {
        const ComentariiAscunse &a = m_postari.at(m_facute);
        const QString &n = m_numeRetea;
        auto *rand = new QHBoxLayout;
        rand->setSpacing(16);
        rand->addWidget(new Miniatura(a.imaginePostare, a.retea, 48, this));
        auto *t = new QVBoxLayout;
        t->setSpacing(4);
        // A post without text is named after the network, as in the header of a post with
        // comments.
        t->addWidget(Implicare::eticheta(a.textPostare.value_or(QStringLiteral("Postarea de pe ") + n), 14, QFont::Medium,
                                         QColor(), true, this));
        t->addWidget(Implicare::eticheta(textRand(a, m_acum), 13, QFont::Normal, secundar, true, this));
        rand->addLayout(t, 1);
        rand->addSpacing(12);
        // A post without a usable web address gets its row but no button. The lambda keeps its own
        // copy of the address, since the local one ends with this turn of the loop.
        if (const std::optional<QUrl> adresa = Implicare::adresaWeb(a.linkPostare)) {
            auto *deschide = new QPushButton(QStringLiteral("Deschide pe ") + n, this);
            connect(deschide, &QPushButton::clicked, deschide, [adresa] { Implicare::deschideAdresa(*adresa); });
            rand->addWidget(deschide, 0, Qt::AlignVCenter);
        }
        m_lista->addLayout(rand);
    }
}

#include "moc_postarecucomentarii.cpp"
