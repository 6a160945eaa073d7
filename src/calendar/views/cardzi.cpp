/*
 * Builds a post's full card from child widgets and replaces them all when its values change.
 * construieste retires the old content and fills a new widget from top to bottom out of m_date,
 * while textStory and titluButonStory decide the story row's words for it and for outside readers
 * alike. Clicks go through m_actiuni as it stands at that moment, so seteaza can swap actions
 * without a rebuild. The picture takes its own path: incarcaMiniatura asks for it, aseazaMiniatura
 * keeps it and hands it to the current picture area, and later rebuilds start from the kept copy.
 * The veil stays outside the content and survives rebuilds.
 */
#include "calendar/views/cardzi.h"

#include "calendar/miniaturapostare.h"
#include "calendar/views/culoricalendar.h"
#include "scheduling/programare.h"
#include "scheduling/regulicarduri.h"
#include "style/asezareimagine.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The picture area: the post's picture filling it, else a placeholder text, and the photo count.
class ImagineCardZi : public QWidget
{
public:
    ImagineCardZi(QWidget *parinte)
        : QWidget(parinte)
    {
        setFixedHeight(190);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Plain fields without setters: whoever changes them on a visible widget has to call update().
    // A usable picture wins over the placeholder, while the count is drawn over either.
    std::optional<QImage> imagine;
    QString inlocuitor;
    std::optional<QString> numar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = rect();
        QPainterPath forma;
        forma.addRoundedRect(r, 10, 10);
        // Set before any drawing, so the picture, the dark field and the count are all cut to the
        // rounded corners.
        p.setClipPath(forma);
        p.fillRect(r, QColor(0, 0, 0, 77));
        if (imagine && !imagine->isNull()) {
            p.drawImage(AsezareImagine::centrata(imagine->size(), r), *imagine);
        } else if (!inlocuitor.isEmpty()) {
            p.setPen(Tema::textSecundar().rezolva(palette()));
            p.setFont(CuloriCalendar::font(13));
            p.drawText(r.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, inlocuitor);
        }
        if (numar) {
            p.setFont(CuloriCalendar::font(13, QFont::DemiBold));
            const QFontMetricsF fm(p.font());
            // The text's own size plus 8 at each side and 3 above and below; the capsule then
            // grows leftwards from a point 8 inside the bottom right corner.
            const QSizeF m(fm.horizontalAdvance(*numar) + 16, fm.height() + 6);
            const QRectF capsula(r.right() - 8 - m.width(), r.bottom() - 8 - m.height(), m.width(), m.height());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 153));
            p.drawRoundedRect(capsula, m.height() / 2, m.height() / 2);
            p.setPen(Qt::white);
            p.drawText(capsula, Qt::AlignCenter, *numar);
        }
    }
};

namespace {

QLabel *etichetaCardZi(const QString &text, const QFont &font, const QColor &culoare, QWidget *parinte)
{
    QLabel *e = CuloriCalendar::eticheta(text, font, culoare, parinte);
    e->setWordWrap(true);
    return e;
}

// A network's logo with the dot of its result in the corner.
class SemnReteaCardZi : public QWidget
{
public:
    SemnReteaCardZi(QPixmap sigla, std::optional<QColor> punct, QWidget *parinte)
        : QWidget(parinte)
        , m_sigla(std::move(sigla))
        , m_punct(std::move(punct))
    {
        // The logo takes 20 by 20; the other 4 leave room for the dot that hangs over its corner.
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(QPointF(0, 0), m_sigla);
        if (m_punct) {
            // Runs from 14 to 23: 3 beyond the logo and still inside the widget's 24.
            const QRectF cerc(20 - 9 + 3, 20 - 9 + 3, 9, 9);
            p.setPen(Qt::NoPen);
            p.setBrush(*m_punct);
            p.drawEllipse(cerc);
            p.setPen(QPen(QColor(0, 0, 0, 153), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(cerc.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    QPixmap m_sigla;
    std::optional<QColor> m_punct;
};

// The story row's film strip, drawn in the row's colour: an emoji would keep its own colours and
// show as an empty box where no emoji font is installed.
class FilmCardZi : public QWidget
{
public:
    FilmCardZi(const QColor &culoare, const QFont &font, QWidget *parinte)
        : QWidget(parinte)
        , m_culoare(culoare)
    {
        // As tall as the font's capitals, in the proportions of a frame of film.
        const double inaltime = std::max(8.0, QFontMetricsF(font).capHeight() * 1.25);
        // Capitals 10 high give 12.5, so the widget is 17 + 2 wide and 13 + 2 high. The extra 2 is
        // a margin of 1 on each side, which the painting skips with its translate.
        setFixedSize(int(std::ceil(inaltime * 4 / 3)) + 2, int(std::ceil(inaltime)) + 2);
        setAccessibleName(QStringLiteral("Film"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Laid out on a grid of 16 by 12: the strip, its picture window split in two frames, and
        // three holes down each edge.
        p.translate(1, 1);
        // Each axis has its own scale because the two sizes were rounded up separately: 17 / 16
        // across but 13 / 12 down in that example.
        p.scale((width() - 2) / 16.0, (height() - 2) / 12.0);
        QPainterPath banda;
        // With this rule a shape inside the strip becomes a hole, and a shape inside that hole is
        // filled again. The window is thus cut out, and the bar across it comes back in colour,
        // leaving two frames 3.9 high. The edge holes must stay clear of the window, or the
        // overlap would be filled.
        banda.setFillRule(Qt::OddEvenFill);
        banda.addRoundedRect(QRectF(0, 0, 16, 12), 2, 2);
        banda.addRect(QRectF(4, 1.5, 8, 9));
        banda.addRect(QRectF(4, 5.4, 8, 1.2));
        for (const double x : {1.2, 13.2})
            for (const double y : {1.6, 5.2, 8.8})
                banda.addRect(QRectF(x, y, 1.6, 1.6));
        p.fillPath(banda, m_culoare);
    }

private:
    QColor m_culoare;
};

// What is behind the card, laid over it at 30 %: the card and everything on it looks drawn at 70 %.
class VoalCardZi : public QWidget
{
public:
    explicit VoalCardZi(QWidget *parinte)
        : QWidget(parinte)
    {
        // The veil covers the whole card, so without this it would take the clicks meant for the
        // buttons and the text below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Resolved at each painting, so the veil follows a palette change without being made
        // again.
        QColor fundal = Tema::fundal().rezolva(palette());
        fundal.setAlphaF(0.3f);
        p.setPen(Qt::NoPen);
        p.setBrush(fundal);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

} // namespace

CardZi::CardZi(Date date, Actiuni actiuni, QWidget *parinte)
    : QFrame(parinte)
    , m_date(std::move(date))
    , m_actiuni(std::move(actiuni))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // construieste reaches this layout through layout(), so it has to exist before the first
    // build.
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(0);
    construieste();
    incarcaMiniatura();
}

void CardZi::seteaza(Date date, Actiuni actiuni)
{
    // Taken before the comparison, since functions can't be compared; the existing buttons look
    // the action up when clicked and so use the new one.
    m_actiuni = std::move(actiuni);
    if (date == m_date)
        return;
    m_date = std::move(date);
    // The rebuilt card shows the picture held so far, until the request that follows brings its
    // result.
    construieste();
    incarcaMiniatura();
    update();
}

void CardZi::changeEvent(QEvent *eveniment)
{
    QFrame::changeEvent(eveniment);
    // The labels and logos got fixed colours when they were built, so a new palette reaches them
    // only through a rebuild. The picture is not asked for again.
    if (eveniment->type() == QEvent::PaletteChange && m_continut)
        construieste();
}

void CardZi::resizeEvent(QResizeEvent *eveniment)
{
    QFrame::resizeEvent(eveniment);
    // The veil is in no layout, so nothing else makes it follow the card's size.
    if (m_voal)
        m_voal->setGeometry(rect());
}

bool CardZi::storyPeDisc() const
{
    // False for a post without a story, for an empty path and for a file that is gone. The disk is
    // asked at each call and the answer is not kept.
    return m_date.postare.story && !m_date.postare.story->isEmpty() && QFileInfo::exists(*m_date.postare.story);
}

QString CardZi::textInsigna() const
{
    // A cancelled job counts as no job here, just as it does when construieste builds the job's
    // block and the scheduling button.
    if (!m_date.programare || m_date.programare->stare == u"anulata")
        return {};
    return ReguliCalendar::insigna(*m_date.programare).text;
}

std::optional<QString> CardZi::textStory() const
{
    if (!m_date.postare.story)
        return std::nullopt;
    // Checked before the modification date is read, because a missing file has none to compare
    // with the server's job.
    if (!storyPeDisc())
        return QStringLiteral("Story-ul lipsește din folder");
    if (ReguliCalendar::storyNouPentruServer(m_date.programare, Programare::dataModificarii(*m_date.postare.story)))
        return QStringLiteral("Story nou: apasă „Reprogramează”");
    return QStringLiteral("Story și Short");
}

std::optional<QString> CardZi::titluButonStory() const
{
    if (!m_date.postare.story || !storyPeDisc())
        return std::nullopt;
    // The rule may also give no title, and then construieste adds no publishing button.
    return ReguliCalendar::butonStory(m_date.postata, m_date.tinteLipsa, m_date.programare);
}

QStringList CardZi::butoane() const
{
    QStringList titluri;
    // The search goes through all descendants, and replaced content stays among them until its
    // deferred deletion has run; read the list after that. The "Postat" box is not a push button
    // and is left out.
    for (QPushButton *b : findChildren<QPushButton *>())
        titluri << b->text();
    return titluri;
}

QPushButton *CardZi::buton(const QString &text, std::function<void()> Actiuni::*actiune, bool mic, QWidget *parinte)
{
    auto *b = new QPushButton(text, parinte);
    b->setFont(CuloriCalendar::font(mic ? 12 : 13, QFont::Medium));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Holds which member of Actiuni to call, not the function itself, so a later seteaza takes
    // effect on this button too. An action left empty makes the click do nothing. bifeaza takes an
    // argument and doesn't fit this type, so the check box makes its own connection.
    connect(b, &QPushButton::clicked, this, [this, actiune] {
        // The action may rebuild this card: take a copy before calling it.
        const std::function<void()> f = m_actiuni.*actiune;
        if (f)
            f();
    });
    return b;
}

void CardZi::construieste()
{
    // The old content may hold the button being clicked: it goes once the event is handled.
    QWidget *vechi = m_continut;
    if (vechi) {
        // Hidden and taken out of the layout at once, since it lives on for a while and would
        // otherwise show beside the new content.
        vechi->hide();
        layout()->removeWidget(vechi);
        vechi->deleteLater();
    }
    m_continut = new QWidget(this);
    layout()->addWidget(m_continut);
    // Made the first time the post is a published one; afterwards it is only shown or hidden.
    if (m_date.postata && !m_voal)
        m_voal = new VoalCardZi(this);
    if (m_voal) {
        m_voal->setVisible(m_date.postata);
        m_voal->setGeometry(rect());
        // The content just created lies above its older siblings, so the veil has to be lifted
        // over it after each rebuild.
        m_voal->raise();
    }
    auto *coloana = new QVBoxLayout(m_continut);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(12);

    const PostareCampanie &p = m_date.postare;
    const QPalette &paleta = palette();
    const QColor estompat = Tema::textSecundar().rezolva(paleta);
    const QColor principal = paleta.color(QPalette::WindowText);
    const QColor portocaliu = portocaliuAccent();
    const QColor verde = ReguliCalendar::verdeCalendar();

    // 1. Day and hour.
    auto *data = etichetaCardZi(ReguliCalendar::liniaDatei(p), CuloriCalendar::font(13, QFont::DemiBold, 1.6),
                                m_date.postata ? verde : portocaliu, m_continut);
    data->setObjectName(QStringLiteral("data"));
    coloana->addWidget(data);

    // 2. The job.
    const auto &job = m_date.programare;
    // A cancelled job shows nothing in this place; the scheduling button further down is offered
    // again instead.
    if (job && job->stare != u"anulata") {
        auto *bloc = new QVBoxLayout;
        bloc->setSpacing(6);
        const ReguliCalendar::Stare s = ReguliCalendar::insigna(*job);
        auto *insigna = etichetaCardZi(s.text, CuloriCalendar::font(13, QFont::DemiBold, 1.6),
                                       CuloriCalendar::ton(s.ton, QColor(), paleta), m_continut);
        insigna->setWordWrap(false);
        insigna->setObjectName(QStringLiteral("insigna"));
        bloc->addWidget(insigna);
        // A waiting job can be cancelled in any case, but rescheduled only when the caller offers
        // scheduling. A postponed one, below, gets an explanation and the cancel button alone.
        if (job->stare == u"asteapta") {
            auto *rand = new QHBoxLayout;
            rand->setSpacing(10);
            if (m_date.programeaza)
                rand->addWidget(buton(QStringLiteral("Reprogramează"), &Actiuni::programeaza, true, m_continut));
            rand->addWidget(buton(QStringLiteral("Anulează"), &Actiuni::anuleaza, true, m_continut));
            rand->addStretch();
            bloc->addLayout(rand);
        }
        if (job->stare == u"amanat") {
            bloc->addWidget(etichetaCardZi(
                QStringLiteral("Pe server stau doar următoarele %1 zile ale campaniei. Postarea urcă singură în ziua "
                               "aceasta, cu calculatorul deschis, cu textul și fotografiile de atunci din campanie.")
                    .arg(10),
                CuloriCalendar::font(13), estompat, m_continut));
            auto *rand = new QHBoxLayout;
            rand->addWidget(buton(QStringLiteral("Anulează"), &Actiuni::anuleaza, true, m_continut));
            rand->addStretch();
            bloc->addLayout(rand);
        }
        QColor rosu = CuloriCalendar::rosu();
        rosu.setAlphaF(0.9f);
        // Errors and notes are listed for every state but the cancelled one, so a job can show
        // both its badge and what went wrong.
        for (const QString &linie : job->erori())
            bloc->addWidget(etichetaCardZi(linie, CuloriCalendar::font(13), rosu, m_continut));
        for (const QString &linie : job->note())
            bloc->addWidget(etichetaCardZi(linie, CuloriCalendar::font(13), CuloriCalendar::portocaliuSistem(), m_continut));
        coloana->addLayout(bloc);
    }

    // 3. The story.
    if (const auto story = textStory()) {
        const bool peDisc = storyPeDisc();
        // A story missing from the disk turns the film and its text red and gets no buttons, as
        // there is no file to look at or publish.
        const QColor culoareStory = peDisc ? portocaliu : CuloriCalendar::rosu();
        auto *rand = new QHBoxLayout;
        rand->setSpacing(10);
        auto *film = new FilmCardZi(culoareStory, CuloriCalendar::font(14, QFont::DemiBold), m_continut);
        film->setObjectName(QStringLiteral("film"));
        rand->addWidget(film);
        auto *text = etichetaCardZi(*story, CuloriCalendar::font(13, QFont::DemiBold), culoareStory, m_continut);
        text->setObjectName(QStringLiteral("story"));
        rand->addWidget(text, 1);
        rand->addSpacing(8);
        if (peDisc) {
            auto *vezi = buton(QStringLiteral("Vezi story-ul"), &Actiuni::deschide, true, m_continut);
            vezi->setToolTip(QStringLiteral("Deschide postarea în Postări: fotografia, story-ul și textele, de corectat acolo"));
            rand->addWidget(vezi);
            if (const auto titlu = titluButonStory())
                rand->addWidget(buton(*titlu, &Actiuni::publicaStory, true, m_continut));
        }
        coloana->addLayout(rand);
    }

    // 4. The picture.
    m_imagine = new ImagineCardZi(m_continut);
    m_imagine->setObjectName(QStringLiteral("imagine"));
    // The picture already loaded goes in right away; a rebuild for a new palette brings no other.
    m_imagine->imagine = m_miniatura;
    // The fuller message is tried first, so an empty day isn't described merely as lacking a
    // photo. Either one shows only while there is no picture.
    if (p.eGoala())
        m_imagine->inlocuitor = QStringLiteral("Zi goală\nAdaugă fotografia sau filmul în Postări");
    else if (p.fotografii.isEmpty())
        m_imagine->inlocuitor = QStringLiteral("Fără fotografie");
    m_imagine->numar = ReguliCalendar::numarFotografii(p);
    coloana->addWidget(m_imagine);

    // 5–7. Title, text, hashtags.
    if (!p.titlu.isEmpty()) {
        auto *titlu = etichetaCardZi(p.titlu, CuloriCalendar::font(15, QFont::DemiBold), principal, m_continut);
        titlu->setObjectName(QStringLiteral("titlu"));
        coloana->addWidget(titlu);
    }
    // Added even when the text is empty, unlike the title and the hashtags, which get no row then.
    auto *text = etichetaCardZi(p.text, CuloriCalendar::font(13), estompat, m_continut);
    text->setObjectName(QStringLiteral("text"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    coloana->addWidget(text);
    if (!p.hashtaguri.isEmpty()) {
        QColor c = portocaliu;
        c.setAlphaF(0.85f);
        coloana->addWidget(etichetaCardZi(p.hashtaguri, CuloriCalendar::font(13), c, m_continut));
    }

    // 8. Networks.
    auto *retele = new QHBoxLayout;
    retele->setSpacing(6);
    for (Retea r : p.retele) {
        const QPixmap sigla = pictogramaRetea(r, QSize(20, 20), culoare(r), devicePixelRatioF());
        if (sigla.isNull())
            continue;
        const auto ton = ReguliCalendar::culoareStareRetea(r, job);
        // Stays empty when the rules give no tone for this network, and the logo is then drawn
        // without a dot.
        std::optional<QColor> punct;
        if (ton)
            punct = CuloriCalendar::ton(*ton, QColor(), paleta);
        auto *semn = new SemnReteaCardZi(sigla, punct, m_continut);
        semn->setToolTip(CuloriCalendar::textSimpluSfat(ReguliCalendar::ajutorRetea(r, ton)));
        retele->addWidget(semn);
    }
    retele->addStretch();
    coloana->addLayout(retele);

    // 9. Scheduling the one post.
    if (m_date.programeaza && p.areMedia() && (!job || job->stare == u"anulata")) {
        // Needs the caller's offer, some media to send and no live job; a waiting job has its own
        // rescheduling button above.
        auto *rand = new QHBoxLayout;
        auto *programeaza = buton(QStringLiteral("Programează postarea"), &Actiuni::programeaza, false, m_continut);
        programeaza->setToolTip(QStringLiteral("Pleacă singură la ora ei, și cu calculatorul închis"));
        rand->addWidget(programeaza);
        rand->addStretch();
        coloana->addLayout(rand);
    }

    // 10. The tick and the way to the editor.
    auto *jos = new QHBoxLayout;
    jos->setSpacing(12);
    auto *postat = new QCheckBox(QStringLiteral("Postat"), m_continut);
    postat->setObjectName(QStringLiteral("postat"));
    postat->setFont(CuloriCalendar::font(14, QFont::Medium));
    postat->setChecked(m_date.postata);
    // clicked, unlike toggled, is not emitted by setChecked, so setting the box from code never
    // reports a tick. The function is copied first because it may replace m_actiuni while it runs.
    connect(postat, &QCheckBox::clicked, this, [this](bool bifat) {
        const std::function<void(bool)> f = m_actiuni.bifeaza;
        if (f)
            f(bifat);
    });
    jos->addWidget(postat);
    jos->addStretch();
    // Publishing again takes the place of the plain way to the editor; the row never shows both.
    if (m_date.republica) {
        auto *dinNou = buton(QStringLiteral("Publică din nou"), &Actiuni::republica, false, m_continut);
        dinNou->setToolTip(QStringLiteral("Deschide postarea în Postări ca postare nouă, cu textul, fișierele și toate "
                                          "rețelele ei. Postarea de aici rămâne cum a plecat."));
        jos->addWidget(dinNou);
    } else {
        jos->addWidget(buton(p.eGoala() ? QStringLiteral("Completează în Postări") : QStringLiteral("Deschide în Postări"),
                             &Actiuni::deschide, false, m_continut));
    }
    coloana->addLayout(jos);

    if (vechi && isVisible()) {
        // Content made in place is laid out now, as a new card's is before it is first shown:
        // left to a later turn it would show the old card's size with the new rows crammed in, or
        // nothing at all until then. Whoever places the card learns its new height.
        m_continut->show();
        // The outer layout goes first: it gives the content its size, and only then can the column
        // place its rows within it.
        layout()->activate();
        coloana->activate();
        updateGeometry();
    }
}

void CardZi::incarcaMiniatura()
{
    m_incarcare.incarca(m_date.postare, laturaMiniatura, this,
                        [this](std::optional<QImage> imagine) { aseazaMiniatura(std::move(imagine)); });
}

void CardZi::aseazaMiniatura(std::optional<QImage> imagine)
{
    // Kept here as well as in the picture area, which is destroyed with the content at the next
    // rebuild. An empty result clears the old picture and lets the placeholder show.
    m_miniatura = std::move(imagine);
    if (m_imagine) {
        m_imagine->imagine = m_miniatura;
        m_imagine->update();
    }
}

void CardZi::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Tema::caseta().rezolva(palette()));
    p.drawRoundedRect(r, 14, 14);
    // Without this the outline below would be filled too, painting the card's colour a second
    // time.
    p.setBrush(Qt::NoBrush);
    if (m_date.aleasa)
        p.setPen(QPen(portocaliuAccent(), 2));
    else
        p.setPen(QPen(QColor(255, 255, 255, 15), 1));
    // Now 1 inside the card's edge, so the chosen card's pen of 2 covers exactly 0 to 2 and no
    // part of it is cut off.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

#include "moc_cardzi.cpp"
