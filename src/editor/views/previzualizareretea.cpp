#include "editor/views/previzualizareretea.h"

#include "editor/views/ramaincadrare.h"
#include "editor/views/randretea.h"
#include "editor/views/zonatragere.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

constexpr double razaCard = 12;
// Room around the card for its shadow (radius 10, 4 points down).
constexpr int margineCard = 14;

QFont fontCard(int marime, QFont::Weight greutate)
{
    QFont f;
    f.setPixelSize(marime);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    return f;
}

QColor portocaliuCard(double opacitate)
{
    QColor c = portocaliuAccent();
    c.setAlphaF(float(opacitate));
    return c;
}

class SiglaCard : public QWidget
{
public:
    SiglaCard(Retea retea, QWidget *parinte)
        : QWidget(parinte)
        , m_retea(retea)
    {
        setFixedSize(26, 26);
    }
    void setRetea(Retea retea)
    {
        m_retea = retea;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        deseneazaSigla(p, m_retea, QRectF(rect()), true);
    }

private:
    Retea m_retea;
};

class PunctCard : public QWidget
{
public:
    explicit PunctCard(QWidget *parinte)
        : QWidget(parinte)
    {
        setFixedSize(7, 7);
        setToolTip(QStringLiteral("Textul diferă de cel general"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(portocaliuAccent());
        p.drawEllipse(QRectF(rect()));
    }
};

// The 1-point orange outline over the media, inside the rounded shape.
class ConturCard : public QWidget
{
public:
    explicit ConturCard(QWidget *parinte)
        : QWidget(parinte)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The outline lies over the media: over a playing film it is drawn again under each of its
    // pictures. It is stroked once per size and focus and then copied, and only the band along
    // the edges where it runs belongs to the view, so a new picture is not blended with its
    // empty middle: stroking it thirty times a second in every card cost more than the pictures.
    void paintEvent(QPaintEvent *) override
    {
        // Focused from the keyboard the outline is drawn fully opaque and twice as thick.
        const bool focus = parentWidget() && parentWidget()->hasFocus();
        const qreal dpr = devicePixelRatioF();
        if (m_desen.size() != size() * dpr || m_desen.devicePixelRatio() != dpr || m_focus != focus) {
            m_focus = focus;
            m_desen = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
            m_desen.setDevicePixelRatio(dpr);
            m_desen.fill(Qt::transparent);
            QPainter p(&m_desen);
            p.setRenderHint(QPainter::Antialiasing);
            const double grosime = focus ? 2 : 1;
            p.setPen(QPen(portocaliuCard(focus ? 1.0 : 0.85), grosime));
            const double d = grosime / 2;
            p.drawRoundedRect(QRectF(rect()).adjusted(d, d, -d, -d), razaCard - d, razaCard - d);
        }
        QPainter(this).drawImage(QPointF(0, 0), m_desen);
    }

    void resizeEvent(QResizeEvent *) override
    {
        const int colt = int(std::ceil(razaCard)) + 1;
        const QRect r = rect();
        setMask(QRegion(r) - QRegion(r.adjusted(3, colt, -3, -colt)) - QRegion(r.adjusted(colt, 3, -colt, -3)));
    }

private:
    QImage m_desen;
    bool m_focus = false;
};

} // namespace

PrevizualizareRetea::PrevizualizareRetea(SchitaPostare &schita, Date date, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_date(std::move(date))
    , m_sigla(new SiglaCard(m_date.retea, this))
    , m_nume(new QLabel(this))
    , m_punct(new PunctCard(this))
    , m_textProportie(new QLabel(this))
    , m_proportie(new QToolButton(this))
    , m_insigna(new QLabel(this))
    , m_media(new QWidget(this))
    , m_contur(nullptr)
    , m_editeaza(new QPushButton(QStringLiteral("Editează"), m_media))
    , m_stergere(nullptr)
{
    setObjectName(rawValue(m_date.retea));
    m_nume->setFont(fontCard(14, QFont::DemiBold));
    m_nume->setTextFormat(Qt::PlainText);
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    for (QLabel *l : {m_textProportie, m_insigna}) {
        l->setFont(fontCard(13, QFont::Normal));
        QPalette paleta = l->palette();
        paleta.setColor(QPalette::WindowText, secundar);
        l->setPalette(paleta);
    }
    m_proportie->setFont(fontCard(13, QFont::DemiBold));
    m_proportie->setPopupMode(QToolButton::InstantPopup);
    m_proportie->setAutoRaise(true);
    m_proportie->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The arrow is part of the label; the style's own indicator would sit on top of it.
    m_proportie->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 0px; }"
                                              " QToolButton::menu-indicator { image: none; width: 0px; }")
                                   .arg(portocaliuAccent().name()));
    m_proportie->setFocusPolicy(Qt::TabFocus);

    m_media->setObjectName(QStringLiteral("media"));
    m_media->setAttribute(Qt::WA_Hover);
    m_media->setFocusPolicy(Qt::StrongFocus);
    m_media->setToolTip(QStringLiteral("Săgețile mută imaginea, + și − o măresc, Enter deschide editarea."));
    m_media->installEventFilter(this);
    m_rama = new RamaIncadrare(m_schita, m_date.retea, false, m_media);
    m_rama->setRaza(razaCard);
    m_contur = new ConturCard(m_media);

    m_editeaza->setFont(fontCard(13, QFont::DemiBold));
    m_editeaza->setCursor(Qt::PointingHandCursor);
    m_editeaza->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: rgba(0,0,0,178); border: none;"
                                             " border-radius: 13px; padding: 6px 12px; }")
                                  .arg(hartie().name()));
    m_editeaza->setFixedHeight(26);
    connect(m_editeaza, &QPushButton::clicked, this, [this] {
        if (m_date.editeaza)
            m_date.editeaza();
    });
    auto *efect = new QGraphicsOpacityEffect(m_editeaza);
    efect->setOpacity(0);
    m_editeaza->setGraphicsEffect(efect);
    m_editeaza->hide();
    m_aparitie.setDuration(150);
    m_aparitie.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_aparitie, &QVariantAnimation::valueChanged, this, [this, efect](const QVariant &v) {
        efect->setOpacity(v.toDouble());
        m_editeaza->setVisible(v.toDouble() > 0.001 || m_peste);
    });

    m_stergere = new StergereLaMaus(m_media, false, [this] {
        if (m_date.sterge)
            m_date.sterge();
    });
    actualizeaza();
}

QString PrevizualizareRetea::numeAntet(Retea retea)
{
    return retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(retea);
}

void PrevizualizareRetea::setDate(Date date)
{
    m_date = std::move(date);
    actualizeaza();
}

void PrevizualizareRetea::setMarime(double latime, double inaltime)
{
    m_latime = latime;
    m_inaltime = inaltime;
    setFixedSize(int(std::ceil(latime)) + 2 * margineCard,
                 int(std::ceil(inaltime + inaltimeAntet + spatiuAntet)) + 2 * margineCard);
    actualizeaza();
}

std::optional<QString> PrevizualizareRetea::numeAfisat() const
{
    if (m_latime < 160)
        return std::nullopt;
    return numeAntet(m_date.retea);
}

QString PrevizualizareRetea::textProportie() const
{
    return eticheta(m_date.proportie.citeste ? m_date.proportie.citeste() : Proportie::r1x1);
}

std::optional<QString> PrevizualizareRetea::textInsigna() const
{
    if (!m_date.insigna)
        return std::nullopt;
    return QStringLiteral("· ") + *m_date.insigna;
}

bool PrevizualizareRetea::areMeniu() const
{
    return m_date.proportii.size() >= 2;
}

void PrevizualizareRetea::actualizeaza()
{
    setObjectName(rawValue(m_date.retea));
    static_cast<SiglaCard *>(m_sigla)->setRetea(m_date.retea);
    const auto numeA = numeAfisat();
    m_nume->setVisible(numeA.has_value());
    m_nume->setText(numeA.value_or(QString()));
    m_punct->setVisible(m_date.textDiferit);
    const QString proportie = textProportie();
    m_textProportie->setText(proportie);
    m_textProportie->setVisible(!areMeniu());
    m_proportie->setVisible(areMeniu());
    if (areMeniu()) {
        m_proportie->setText(proportie + QStringLiteral(" ▾"));
        m_proportie->setToolTip(QStringLiteral("Alege proporția pe ") + nume(m_date.retea));
        QMenu *meniu = m_proportie->menu();
        if (!meniu) {
            meniu = new QMenu(m_proportie);
            m_proportie->setMenu(meniu);
        }
        meniu->clear();
        qDeleteAll(meniu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
        // The ratio that stands is marked, one choice among them.
        auto *grup = new QActionGroup(meniu);
        const bool areAleasa = static_cast<bool>(m_date.proportie.citeste);
        const Proportie aleasa = areAleasa ? m_date.proportie.citeste() : Proportie{};
        for (Proportie p : std::as_const(m_date.proportii)) {
            QAction *a = meniu->addAction(eticheta(p));
            a->setCheckable(true);
            a->setChecked(areAleasa && aleasa == p);
            grup->addAction(a);
            connect(a, &QAction::triggered, this, [this, p] {
                if (m_date.proportie.scrie)
                    m_date.proportie.scrie(p);
            });
        }
    }
    const auto insigna = textInsigna();
    m_insigna->setVisible(insigna.has_value());
    m_insigna->setText(insigna.value_or(QString()));
    // With neither picture nor player the dark area stays empty.
    m_rama->setVisible(m_date.imagine.has_value() || !m_date.player.isNull());
    m_stergere->setActiva(m_date.imagine.has_value() && m_date.poateSterge);
    aseaza();
    update();
}

QRectF PrevizualizareRetea::zonaMedia() const
{
    return QRectF(margineCard, margineCard + inaltimeAntet + spatiuAntet, m_latime, m_inaltime);
}

void PrevizualizareRetea::aseaza()
{
    // The header strip: logo, name, dot, then at the far end the proportion and the badge. The
    // far end is placed first; a name that does not fit before it is shortened.
    const double y = margineCard;
    double dreapta = margineCard + m_latime;
    QWidget *proportie = areMeniu() ? static_cast<QWidget *>(m_proportie) : m_textProportie;
    const QString textP = areMeniu() ? m_proportie->text() : m_textProportie->text();
    // The menu button asks for its style's own room around the text as well.
    const int wp = std::max(int(std::ceil(QFontMetricsF(proportie->font()).horizontalAdvance(textP))) + 4,
                            areMeniu() ? m_proportie->sizeHint().width() : 0);
    const double x0 = margineCard + 26 + 8;
    const double loculPunctului = m_punct->isHidden() ? 0 : 7 + 8;
    // The proportion is always whole; the badge gives way to it, shortened with its whole text
    // as a tooltip.
    if (!m_insigna->isHidden()) {
        const QString insigna = textInsigna().value_or(QString());
        const double loc = margineCard + m_latime - wp - 6 - (x0 + loculPunctului);
        const QFontMetricsF fm(m_insigna->font());
        const QString scurta = fm.elidedText(insigna, Qt::ElideRight, std::max(0.0, loc));
        m_insigna->setText(scurta);
        m_insigna->setToolTip(scurta == insigna ? QString() : insigna);
        const int w = int(std::ceil(fm.horizontalAdvance(scurta))) + 2;
        dreapta = margineCard + m_latime - w;
        m_insigna->setGeometry(int(dreapta), int(y), w, 26);
        dreapta -= 6;
    }
    dreapta = std::max(dreapta - wp, x0 + loculPunctului);
    proportie->setGeometry(int(dreapta), int(y), wp, 26);

    m_sigla->move(margineCard, int(y));
    double x = x0;
    if (!m_nume->isHidden()) {
        const QFontMetricsF fm(m_nume->font());
        // At least 4 points between the name (and the dot) and the proportion.
        const double loc = std::max(0.0, dreapta - 4 - loculPunctului - x);
        const QString numeA = numeAfisat().value_or(QString());
        m_nume->setText(fm.elidedText(numeA, Qt::ElideRight, loc));
        m_nume->setToolTip(m_nume->text() == numeA ? QString() : numeA);
        const int w = int(std::ceil(fm.horizontalAdvance(m_nume->text())));
        m_nume->setGeometry(int(x), int(y), w, 26);
        x += w + 8;
    }
    if (!m_punct->isHidden())
        m_punct->move(int(x), int(y + 13 - 3.5));

    const QRect media = zonaMedia().toAlignedRect();
    m_media->setGeometry(media);
    m_rama->setGeometry(m_media->rect());
    m_contur->setGeometry(m_media->rect());
    m_contur->raise();
    // "Editează" sits in the top-right corner, left of the delete cross when there is one; a
    // column too narrow for both side by side has it in the bottom-right corner instead.
    m_editeaza->adjustSize();
    const int loculCrucii = m_stergere && m_stergere->activa() ? 20 + 8 : 0;
    const int xEditeaza = m_media->width() - 10 - loculCrucii - m_editeaza->width();
    if (xEditeaza >= 10 || !loculCrucii)
        m_editeaza->move(xEditeaza, 10);
    else
        m_editeaza->move(m_media->width() - 10 - m_editeaza->width(), m_media->height() - 10 - m_editeaza->height());
    m_editeaza->raise();
}

void PrevizualizareRetea::resizeEvent(QResizeEvent *)
{
    aseaza();
}

void PrevizualizareRetea::paintEvent(QPaintEvent *)
{
    if (m_latime <= 0 || m_inaltime <= 0)
        return;
    // The blurred shadow is made once per size: the frame inside repaints on every drag step.
    const qreal dpr = devicePixelRatioF();
    if (m_fundal.size() != size() * dpr) {
        m_fundal = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_fundal.setDevicePixelRatio(dpr);
        m_fundal.fill(Qt::transparent);
        QPainter f(&m_fundal);
        f.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(zonaMedia(), razaCard, razaCard);
        Umbra::deseneaza(f, forma, QColor(0, 0, 0, 102), 10, QPointF(0, 4));
        f.setCompositionMode(QPainter::CompositionMode_Source);
        f.fillPath(forma, QColor(0, 0, 0, 102));
    }
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_fundal);
}

bool PrevizualizareRetea::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_media) {
        switch (eveniment->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter:
        case QEvent::FocusIn:
            setPeste(true);
            m_contur->update();
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            setPeste(m_media->hasFocus());
            break;
        case QEvent::FocusOut:
            setPeste(m_media->underMouse());
            m_contur->update();
            break;
        case QEvent::KeyPress:
            return tasta(static_cast<QKeyEvent *>(eveniment));
        default:
            break;
        }
    }
    return QWidget::eventFilter(obiect, eveniment);
}

bool PrevizualizareRetea::tasta(QKeyEvent *eveniment)
{
    // The keyboard does what the pointer does on the media: moves the picture as a drag would,
    // enlarges it as the wheel would, opens the network's panel, removes the material where the
    // card offers it.
    constexpr double pas = 10;
    switch (eveniment->key()) {
    case Qt::Key_Left:
        m_rama->mutaCu({-pas, 0});
        return true;
    case Qt::Key_Right:
        m_rama->mutaCu({pas, 0});
        return true;
    case Qt::Key_Up:
        m_rama->mutaCu({0, -pas});
        return true;
    case Qt::Key_Down:
        m_rama->mutaCu({0, pas});
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_rama->maresteCu(1);
        return true;
    case Qt::Key_Minus:
        m_rama->maresteCu(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_date.editeaza)
            m_date.editeaza();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_stergere->activa() && m_date.sterge)
            m_date.sterge();
        return true;
    default:
        return false;
    }
}

void PrevizualizareRetea::setPeste(bool peste)
{
    if (m_peste == peste)
        return;
    m_peste = peste;
    m_rama->setRuleaza(peste);
    if (peste)
        m_editeaza->show();
    m_aparitie.stop();
    m_aparitie.setStartValue(static_cast<QGraphicsOpacityEffect *>(m_editeaza->graphicsEffect())->opacity());
    m_aparitie.setEndValue(peste ? 1.0 : 0.0);
    m_aparitie.start();
}

#include "moc_previzualizareretea.cpp"
