/*
 * Draws private conversations in two shapes: a row that folds open in the full list, and a card
 * for one that waits for an answer. Both build their parts from the conversation they hold, with
 * Chip for the avatar and Bule for the messages, and seteaza replaces that data and rebuilds what
 * shows it. The row reports a click to its owner and gets its open flag back through seteaza. The
 * card follows a clock: judecaFereastra switches it between the reply editor and a notice, and a
 * timer calls it again when the reply window ends.
 */
#include "engagement/views/conversatie.h"

#include "engagement/listemesaje.h"
#include "engagement/views/antetpliabil.h"
#include "model/retea.h"
#include "style/arc.h"
#include "style/etichetatext.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// judecaFereastra counts the time left from this, while ListeMesaje::poateRaspunde decides whether
// the window is open; the two have to agree on the length.
constexpr qint64 fereastraRaspunsSecunde = 24 * 3600;

QVariantAnimation *animatieArcConversatie(QObject *parinte, double raspuns, double de, double la)
{
    // Parented but not started: the caller connects it first, then starts it. The seconds from
    // Arc::durata become milliseconds, and the curve turns progress back into seconds: if durata
    // gives 0.5, the animation runs 500 ms and p = 0.5 asks for the position at 0.25 s.
    auto *animatie = new QVariantAnimation(parinte);
    animatie->setStartValue(de);
    animatie->setEndValue(la);
    const double durata = Arc::durata(raspuns, 1.0);
    animatie->setDuration(int(std::lround(durata * 1000)));
    // A response between the constants would run for its own duration on the curve of the next
    // larger one, 0.32 on that of 0.35, so a new spring needs a branch of its own.
    QEasingCurve curba;
    // The curve takes no capture: the response is looked up by duration, which the three springs
    // of the page keep apart.
    if (raspuns <= AnimatieConversatii::deschidere)
        curba.setCustomType([](qreal p) {
            return Arc::pozitie(AnimatieConversatii::deschidere, 1.0, p * Arc::durata(AnimatieConversatii::deschidere, 1.0));
        });
    else if (raspuns <= AnimatieConversatii::rezolvare)
        curba.setCustomType([](qreal p) {
            return Arc::pozitie(AnimatieConversatii::rezolvare, 1.0, p * Arc::durata(AnimatieConversatii::rezolvare, 1.0));
        });
    else
        curba.setCustomType([](qreal p) {
            return Arc::pozitie(AnimatieConversatii::trimitere, 1.0, p * Arc::durata(AnimatieConversatii::trimitere, 1.0));
        });
    animatie->setEasingCurve(curba);
    return animatie;
}

// A message's bubble: the text on a rounded ground, the business's own tinted orange. It is as
// wide as its text and wraps when the row is narrower.
class BulaMesaj : public EtichetaText
{
public:
    BulaMesaj(const MesajPrivat &mesaj, QWidget *parinte)
        : EtichetaText(parinte)
        , m_alNostru(mesaj.alNostru)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setFont(Implicare::fontScris(14));
        setText(Bule::textBula(mesaj));
        setContentsMargins(14, 10, 14, 10);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // A new policy would drop the height-for-width that wrapping set: it is asked again.
        QSizePolicy politica(QSizePolicy::Maximum, QSizePolicy::Preferred);
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
        // textBula has put its substitute sentence here, and the paler colour tells it from words
        // someone wrote.
        if (mesaj.text.isEmpty())
            Implicare::coloreaza(this, Implicare::secundar(this));
    }

    QSize sizeHint() const override
    {
        // The longest line of the text, unwrapped: a short message gets a short bubble.
        const int latime = latimeNaturala() + contentsMargins().left() + contentsMargins().right() + 4;
        return {latime, heightForWidth(latime)};
    }

protected:
    void paintEvent(QPaintEvent *eveniment) override
    {
        {
            // The inner block ends this painter before QLabel opens its own: two painters may not
            // be active on one widget.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            QColor fundal = Tema::panou().rezolva(palette());
            if (m_alNostru) {
                fundal = portocaliuAccent();
                fundal.setAlphaF(0.18f);
            }
            p.setBrush(fundal);
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }
        QLabel::paintEvent(eveniment);
    }

private:
    bool m_alNostru;
};

// A card's height follows the wrapping of its bubbles at the width it was given: the grid and
// the list it sits in would otherwise keep the height of unwrapped text and cut the rest off.
void potrivesteInaltimeaConversatiei(QWidget *card)
{
    // With a width of 0 nothing is fixed yet; the resize event that brings a real width calls this
    // again.
    QLayout *asezare = card->layout();
    if (!asezare || !asezare->hasHeightForWidth() || card->width() <= 0)
        return;
    const int h = asezare->totalHeightForWidth(card->width());
    // A new minimum height can itself cause a resize event, which calls this again; an unchanged
    // height ends that round. The minimum goes down as well as up.
    if (card->minimumHeight() != h)
        card->setMinimumHeight(h);
}

} // namespace

// ---- AnimatieConversatii ----

void AnimatieConversatii::apare(QWidget *widget, double raspuns)
{
    if (!widget)
        return;
    // The widget owns the effect and the animation, so both go with it if it is deleted midway.
    // The connection that sets the opacity ends with the effect.
    auto *efect = new QGraphicsOpacityEffect(widget);
    efect->setOpacity(0);
    widget->setGraphicsEffect(efect);
    QVariantAnimation *animatie = animatieArcConversatie(widget, raspuns, 0.0, 1.0);
    QObject::connect(animatie, &QVariantAnimation::valueChanged, efect,
                     [efect](const QVariant &v) { efect->setOpacity(v.toDouble()); });
    QObject::connect(animatie, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animatie->start(QAbstractAnimation::DeleteWhenStopped);
}

void AnimatieConversatii::dispare(QWidget *widget, double raspuns)
{
    // The picture needs a parent to stand in and something visible to show. Call this before the
    // widget is removed, while its geometry and looks are still there.
    QWidget *parinte = widget ? widget->parentWidget() : nullptr;
    if (!parinte || !widget->isVisible() || widget->size().isEmpty())
        return;
    // A picture of the widget stays where it stood and fades; the widget may go at once.
    auto *urma = new QLabel(parinte);
    urma->setPixmap(widget->grab());
    urma->setGeometry(widget->geometry());
    urma->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *efect = new QGraphicsOpacityEffect(urma);
    efect->setOpacity(1);
    urma->setGraphicsEffect(efect);
    urma->show();
    urma->raise();
    QVariantAnimation *animatie = animatieArcConversatie(urma, raspuns, 1.0, 0.0);
    QObject::connect(animatie, &QVariantAnimation::valueChanged, efect,
                     [efect](const QVariant &v) { efect->setOpacity(v.toDouble()); });
    QObject::connect(animatie, &QVariantAnimation::finished, urma, &QObject::deleteLater);
    animatie->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Chip ----

Chip::Chip(QString nume, QString retea, int latura, QWidget *parinte)
    : QWidget(parinte)
    , m_nume(std::move(nume))
    , m_retea(std::move(retea))
    , m_latura(latura)
{
    // The badge reaches 6 beyond the circle, so a chip of 44 occupies 50 by 50.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString Chip::initiala(const QString &nume)
{
    // Only the ends are trimmed: "@ ana " gives "A", and "@ " gives an empty string, for which
    // paintEvent draws the circle without a letter.
    qsizetype inceput = 0;
    qsizetype sfarsit = nume.size();
    const auto deTaiat = [](QChar c) { return c == QLatin1Char('@') || c == QLatin1Char(' '); };
    while (inceput < sfarsit && deTaiat(nume.at(inceput)))
        ++inceput;
    while (sfarsit > inceput && deTaiat(nume.at(sfarsit - 1)))
        --sfarsit;
    if (inceput == sfarsit)
        return QString();
    // One character as a reader sees it: a surrogate pair stays whole.
    const qsizetype lungime = nume.at(inceput).isHighSurrogate() && inceput + 1 < sfarsit ? 2 : 1;
    return nume.mid(inceput, lungime).toUpper();
}

bool Chip::areInsigna() const
{
    const std::optional<Retea> retea = reteaDin(m_retea);
    return retea && !pictogramaRetea(*retea, QSize(20, 20), culoare(*retea)).isNull();
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Half a pixel of inset keeps the one-wide outline inside the circle's square: for 44 it
    // covers 0 to 44 and is not cut at the edge.
    const QRectF cerc(0.5, 0.5, m_latura - 1, m_latura - 1);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
    p.setBrush(Tema::panou().rezolva(palette()));
    p.drawEllipse(cerc);
    const QString litera = initiala(m_nume);
    if (!litera.isEmpty()) {
        QFont f;
        f.setPixelSize(qRound(m_latura * 0.4));
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRectF(0, 0, m_latura, m_latura), Qt::AlignCenter, litera);
    }
    const std::optional<Retea> retea = reteaDin(m_retea);
    if (!retea)
        return;
    const QPixmap sigla = pictogramaRetea(*retea, QSize(20, 20), culoare(*retea), devicePixelRatioF());
    if (sigla.isNull())
        return;
    // The badge sits on the lower trailing corner, pushed 6 points out.
    const QRectF disc(m_latura + 6 - 26, m_latura + 6 - 26, 26, 26);
    // For a circle of 44 the disc spans 24 to 50, ending exactly at the widget's edge. The inset
    // of 3 below leaves the 20 the logo was asked for.
    p.setPen(Qt::NoPen);
    p.setBrush(Tema::caseta().rezolva(palette()));
    p.drawEllipse(disc);
    p.drawPixmap(disc.adjusted(3, 3, -3, -3), sigla, QRectF(sigla.rect()));
}

// ---- Bule ----

QString Bule::textBula(const MesajPrivat &mesaj)
{
    return mesaj.text.isEmpty() ? QStringLiteral("Fără text (fotografie, film sau atașament).") : mesaj.text;
}

Bule::Bule(QList<MesajPrivat> mesaje, QDateTime acum, QWidget *parinte)
    : QWidget(parinte)
    , m_mesaje(std::move(mesaje))
{
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(12);
    // Each message gets one row, in the order of the list, so the last entry of m_randuri is the
    // row of the last message; RandConversatie relies on that to fade in a new one.
    for (const MesajPrivat &m : m_mesaje) {
        auto *rand = new QWidget(this);
        rand->setObjectName(QStringLiteral("mesaj-") + m.id);
        auto *orizontal = new QHBoxLayout(rand);
        orizontal->setContentsMargins(0, 0, 0, 0);
        auto *bulaCuOra = new QVBoxLayout;
        bulaCuOra->setSpacing(5);
        const Qt::Alignment latura = m.alNostru ? Qt::AlignRight : Qt::AlignLeft;
        // The bubble keeps the height its wrapped text needs: it is laid out in a row of its own,
        // pushed to its side, rather than aligned (an aligned widget loses its height-for-width).
        auto *locBula = new QHBoxLayout;
        locBula->setContentsMargins(0, 0, 0, 0);
        if (m.alNostru)
            locBula->addStretch(1);
        // The factor 100 against the spacer's 1 gives the bubble nearly all the width, but its
        // Maximum policy stops it at its natural width and the spacer takes the rest.
        locBula->addWidget(new BulaMesaj(m, rand), 100);
        if (!m.alNostru)
            locBula->addStretch(1);
        bulaCuOra->addLayout(locBula);
        bulaCuOra->addWidget(Implicare::eticheta(ListeMesaje::timpRelativ(m.data, acum), 13, QFont::Normal,
                                                 Implicare::secundar(this), true, rand),
                             0, latura);
        // The 60 stays free on the side away from the speaker, so a long bubble in a row 400 wide
        // wraps within 340 and still shows whose it is.
        if (m.alNostru) {
            orizontal->addSpacing(60);
            orizontal->addLayout(bulaCuOra, 1);
        } else {
            orizontal->addLayout(bulaCuOra, 1);
            orizontal->addSpacing(60);
        }
        coloana->addWidget(rand);
        m_randuri.append(rand);
    }
}

// ---- RandConversatie ----

std::optional<QString> RandConversatie::textUltimul(const ConversatiePrivata &conversatie)
{
    // No messages and a message without text are kept apart: the first gives no line at all, while
    // the business's own message without text reads "Tu: atașament".
    if (conversatie.mesaje.isEmpty())
        return std::nullopt;
    const MesajPrivat &ultimul = conversatie.mesaje.constLast();
    const QString text = ultimul.text.isEmpty() ? QStringLiteral("atașament") : ultimul.text;
    return ultimul.alNostru ? QStringLiteral("Tu: ") + text : text;
}

RandConversatie::RandConversatie(ConversatiePrivata conversatie, bool deschisa, bool rezolvata, std::function<void()> comuta,
                                 QDateTime acum, QWidget *parinte)
    : CardImplicare(parinte)
    , m_conversatie(std::move(conversatie))
    , m_deschisa(deschisa)
    , m_rezolvata(rezolvata)
    , m_comuta(std::move(comuta))
    , m_acum(std::move(acum))
{
    setObjectName(QStringLiteral("rand-") + m_conversatie.cheie());
    m_coloana = new QVBoxLayout(this);
    m_coloana->setContentsMargins(22, 22, 22, 22);
    m_coloana->setSpacing(20);
    m_coloana->setAlignment(Qt::AlignTop);
    construiesteAntetul();
    construiesteBulele();
}

void RandConversatie::seteaza(const ConversatiePrivata &conversatie, bool deschisa, bool rezolvata, const QDateTime &acum)
{
    // The time is left out of the comparison: a call that changes nothing but acum draws nothing,
    // and the row keeps the time it last drew with.
    if (conversatie == m_conversatie && deschisa == m_deschisa && rezolvata == m_rezolvata)
        return;
    // These three are taken before the header and the fields are replaced, since they need the old
    // state. Going from closed to open fades in all bubbles; three messages becoming four while
    // open fades in only the last one.
    const bool focus = m_antet->hasFocus();
    const bool seDeschide = deschisa && !m_deschisa;
    const bool mesajNou = deschisa && m_deschisa && conversatie.mesaje.size() > m_conversatie.mesaje.size();
    m_conversatie = conversatie;
    m_deschisa = deschisa;
    m_rezolvata = rezolvata;
    m_acum = acum;
    delete m_antet;
    construiesteAntetul();
    if (focus)
        m_antet->setFocus();
    construiesteBulele();
    potrivesteInaltimeaConversatiei(this);
    if (seDeschide)
        AnimatieConversatii::apare(m_bule, AnimatieConversatii::deschidere);
    else if (mesajNou && m_bule)
        AnimatieConversatii::apare(m_bule->randuri().constLast(), AnimatieConversatii::trimitere);
}

void RandConversatie::construiesteAntetul()
{
    const ConversatiePrivata &c = m_conversatie;
    m_antet = new AntetPliabil(this);
    m_antet->setObjectName(QStringLiteral("antetConversatie"));
    m_antet->setAccessibleName(c.interlocutor);
    auto *rand = new QHBoxLayout(m_antet);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(16);
    rand->addWidget(new Chip(c.interlocutor, c.retea, 44, m_antet));
    auto *texte = new QVBoxLayout;
    texte->setSpacing(6);
    QLabel *nume = Implicare::eticheta(c.interlocutor, 15, QFont::Medium, QColor(), true, m_antet);
    nume->setObjectName(QStringLiteral("interlocutor"));
    texte->addWidget(nume);
    auto *info = new QHBoxLayout;
    info->setSpacing(14);
    // The old labels went with the deleted header; cleared here, the pointers stay null when there
    // is no last message or the conversation is not waiting.
    m_ultimul = nullptr;
    m_asteapta = nullptr;
    const QColor secundar = Implicare::secundar(this);
    if (const std::optional<QString> ultimul = textUltimul(c)) {
        m_ultimul = Implicare::eticheta(*ultimul, 13, QFont::Normal, secundar, true, m_antet);
        m_ultimul->setObjectName(QStringLiteral("ultimulMesaj"));
        // With an ignored width a long message gives way to the row instead of widening it, while
        // the time and the waiting mark keep their full width.
        m_ultimul->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        info->addWidget(m_ultimul, 1);
        QLabel *cand = Implicare::eticheta(ListeMesaje::timpRelativ(c.mesaje.constLast().data, m_acum), 13, QFont::Normal,
                                           secundar, true, m_antet);
        cand->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        info->addWidget(cand);
    }
    if (c.asteaptaRaspuns() && !m_rezolvata) {
        m_asteapta = Implicare::eticheta(QStringLiteral("așteaptă răspuns"), 13, QFont::Normal, portocaliuAccent(), true, m_antet);
        m_asteapta->setObjectName(QStringLiteral("asteaptaRaspuns"));
        m_asteapta->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        info->addWidget(m_asteapta);
    }
    if (!m_ultimul)
        info->addStretch(1);
    texte->addLayout(info);
    rand->addLayout(texte, 1);
    rand->addSpacing(12);
    rand->addWidget(new ChevronPliabil(m_deschisa, m_antet), 0, Qt::AlignVCenter);
    // The row does not open itself: it reports the click, and the new state arrives through
    // seteaza. An empty callback is skipped, since calling it would throw.
    connect(m_antet, &QAbstractButton::clicked, this, [this] {
        if (m_comuta)
            m_comuta();
    });
    m_coloana->insertWidget(0, m_antet);
}

void RandConversatie::construiesteBulele()
{
    // Cleared before the early return, so a closed row has a null m_bule and no pointer to deleted
    // bubbles.
    delete m_bule;
    m_bule = nullptr;
    if (!m_deschisa)
        return;
    // The margin of 66 below is the chip's 44, the 6 of its badge and the header's spacing of 16,
    // and has to follow if one of these changes.
    m_bule = new Bule(m_conversatie.mesaje, m_acum, this);
    // The bubbles start under the name: avatar, its room for the badge, the spacing.
    m_bule->setContentsMargins(66, 0, 0, 0);
    m_coloana->addWidget(m_bule);
}

// ---- CasetaConversatie ----

QString CasetaConversatie::numeCanal(const QString &retea)
{
    if (retea == QLatin1String("facebook"))
        return QStringLiteral("Messenger");
    if (retea == QLatin1String("instagram"))
        return QStringLiteral("Instagram");
    return retea;
}

std::optional<QUrl> CasetaConversatie::legatura(const ConversatiePrivata &conversatie)
{
    // A missing or malformed link falls through to the inbox for Instagram. One that parses is
    // final: if adresaWeb gives nothing for it, the result is none, for Instagram as well.
    if (conversatie.link && QUrl(*conversatie.link, QUrl::StrictMode).isValid())
        // A link that parses but is no web address opens nothing, and so offers nothing.
        return Implicare::adresaWeb(conversatie.link);
    if (conversatie.retea == QLatin1String("instagram"))
        return QUrl(QStringLiteral("https://www.instagram.com/direct/inbox/"));
    return std::nullopt;
}

QString CasetaConversatie::subtitlu(const ConversatiePrivata &conversatie)
{
    return numeCanal(conversatie.retea) + QStringLiteral(" · ") + conversatie.numeCont.value_or(QStringLiteral("contul firmei"));
}

QString CasetaConversatie::textNotificare(const ConversatiePrivata &conversatie)
{
    return QStringLiteral("Au trecut 24 de ore de la ultimul mesaj primit: Meta nu mai permite răspunsul din aplicație. "
                          "Răspunzi direct pe ")
        + numeCanal(conversatie.retea) + QStringLiteral(".");
}

QString CasetaConversatie::titluConfirmare(const ConversatiePrivata &conversatie)
{
    return QStringLiteral("Trimiți mesajul pe ") + numeCanal(conversatie.retea) + QStringLiteral("?");
}

QString CasetaConversatie::mesajConfirmare(const ConversatiePrivata &conversatie, const QString &text)
{
    return QStringLiteral("Mesajul pleacă privat către ") + conversatie.interlocutor + QStringLiteral(", din partea ")
        + conversatie.numeCont.value_or(QStringLiteral("contului firmei")) + QStringLiteral(":\n\n„") + text.trimmed()
        + QStringLiteral("”");
}

namespace {

CasetaRaspuns::Texte texteCasetaConversatie()
{
    CasetaRaspuns::Texte t;
    t.trimite = QStringLiteral("Trimite");
    t.numeTrimite = QStringLiteral("trimite");
    t.confirmaTrimiterea = QStringLiteral("Trimite mesajul");
    t.numeEditor = QStringLiteral("editorMesaj");
    t.accesibilEditor = QStringLiteral("Mesaj");
    t.numeEroare = QStringLiteral("eroareMesaj");
    t.sfatRezolvat = QStringLiteral("Conversația iese din lista de sus până la următorul mesaj primit.");
    t.spatiu = 20;
    return t;
}

} // namespace

// The conversation and the clock are set before the body runs, because construiesteSus and
// judecaFereastra read them. The editor is built in the body, where virtual calls from the base
// class reach this class's overrides.
CasetaConversatie::CasetaConversatie(ConversatiePrivata conversatie, std::function<void()> rezolva, Trimite trimite,
                                     Ceas ceas, QWidget *parinte)
    : CasetaRaspuns(texteCasetaConversatie(), std::move(rezolva), std::move(trimite), parinte)
    , m_conversatie(std::move(conversatie))
    , m_ceas(std::move(ceas))
{
    setObjectName(QStringLiteral("caseta-") + m_conversatie.cheie());
    construiesteSus();
    // The editor while the window is open; the notice, once it has closed.
    construiesteCompozitorul();
    m_notificare = Implicare::eticheta(QString(), 13, QFont::Normal, Implicare::secundar(this), false, this);
    m_notificare->setObjectName(QStringLiteral("notificareFereastra"));
    // Directly after the editor, so that whichever of the two is visible appears in the same
    // place.
    coloana()->insertWidget(coloana()->indexOf(compozitor()) + 1, m_notificare);
    // Room the grid row gives beyond the card's content stays below the buttons.
    coloana()->addStretch(1);

    m_inchidereFereastra.setSingleShot(true);
    connect(&m_inchidereFereastra, &QTimer::timeout, this, &CasetaConversatie::judecaFereastra);
    StilGrafit::aplica(this);
    judecaFereastra();
    potrivesteEditorul();
}

void CasetaConversatie::construiesteSus()
{
    // Deleting the top part deletes the old bubbles with it; m_bule is set again below.
    delete m_sus;
    const ConversatiePrivata &c = m_conversatie;
    m_sus = new QWidget(this);
    auto *coloana = new QVBoxLayout(m_sus);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(20);
    auto *antet = new QHBoxLayout;
    antet->setSpacing(16);
    antet->addWidget(new Chip(c.interlocutor, c.retea, 52, m_sus));
    auto *texte = new QVBoxLayout;
    texte->setSpacing(5);
    QLabel *nume = Implicare::eticheta(c.interlocutor, 15, QFont::DemiBold, QColor(), true, m_sus);
    nume->setObjectName(QStringLiteral("interlocutor"));
    texte->addWidget(nume);
    QLabel *sub = Implicare::eticheta(subtitlu(c), 13, QFont::Normal, Implicare::secundar(this), true, m_sus);
    sub->setObjectName(QStringLiteral("subtitlu"));
    texte->addWidget(sub);
    antet->addLayout(texte, 1);
    coloana->addLayout(antet);
    // Six messages start at index 2 and show the last four; three give -1, which the maximum
    // raises to 0, and all are shown. The bubbles share one reading of the clock.
    m_bule = new Bule(c.mesaje.mid(qMax<qsizetype>(0, c.mesaje.size() - 4)), m_ceas(), m_sus);
    coloana->addWidget(m_bule);
    // The local coloana hides the base method of that name, hence the qualified call. Index 0
    // keeps the rebuilt part above the editor.
    CasetaRaspuns::coloana()->insertWidget(0, m_sus);
}

void CasetaConversatie::seteaza(const ConversatiePrivata &conversatie)
{
    if (conversatie == m_conversatie)
        return;
    // Only the top is rebuilt, which leaves the editor and its text alone. The window is judged
    // again because a newer received message moves its end.
    m_conversatie = conversatie;
    construiesteSus();
    judecaFereastra();
    potrivesteInaltimeaConversatiei(this);
}

void CasetaConversatie::judecaFereastra()
{
    const QDateTime acum = m_ceas();
    m_poateRaspunde = ListeMesaje::poateRaspunde(m_conversatie, acum);
    compozitor()->setVisible(m_poateRaspunde);
    m_notificare->setVisible(!m_poateRaspunde);
    m_notificare->setText(textNotificare(m_conversatie));
    editor()->setPlaceholderText(QStringLiteral("Scrie mesajul pentru ") + m_conversatie.interlocutor + QStringLiteral("…"));
    // The old deadline is dropped first: the conversation may have changed, and a closed window
    // needs no timer.
    m_inchidereFereastra.stop();
    if (m_poateRaspunde) {
        // The card turns to the notice by itself when the window closes while it is shown.
        const qint64 ramase = (fereastraRaspunsSecunde - m_conversatie.ultimulPrimit->secsTo(acum)) * 1000;
        // A last message received 86370 s ago leaves 30 s, so 30000 ms. A remainder of 0 or less
        // waits a full second rather than firing at once, and the upper bound keeps the value
        // within the timer's int. ultimulPrimit is read without a test, so poateRaspunde must be
        // true only when it is set.
        m_inchidereFereastra.start(int(qBound(qint64(1000), ramase, qint64(std::numeric_limits<int>::max()))));
    }
    actualizeazaButoane();
}

void CasetaConversatie::aratareTrimitere(bool gol)
{
    QPushButton *buton = butonTrimitere();
    buton->setVisible(m_poateRaspunde);
    // The label is orange once there is something to send.
    buton->setProperty(StilGrafit::proprietateAccent, !gol);
    Implicare::coloreaza(buton, gol ? Implicare::secundar(this, 0.6) : portocaliuAccent());
}

void CasetaConversatie::resizeEvent(QResizeEvent *eveniment)
{
    // The base class goes first; then the height is fitted to the new width, at which the bubbles
    // wrap anew.
    CasetaRaspuns::resizeEvent(eveniment);
    potrivesteInaltimeaConversatiei(this);
}

void RandConversatie::resizeEvent(QResizeEvent *eveniment)
{
    CardImplicare::resizeEvent(eveniment);
    potrivesteInaltimeaConversatiei(this);
}

void CasetaConversatie::showEvent(QShowEvent *eveniment)
{
    CardImplicare::showEvent(eveniment);
    // The card may have stood hidden for a while, so the window is judged afresh at each showing.
    judecaFereastra();
}

#include "moc_conversatie.cpp"
