/*
 * Places three widgets so that the left view and the button share a horizontal middle line, with
 * an optional widget under the button. One static function works out the geometry from sizes
 * alone, and both the size hint and the real placement go through it, so they agree. Layout
 * requests, whether sent here or caught by the filter on the children, lead to a new placement.
 */
#include "style/mijlocbuton.h"

#include <QEvent>

// For a left view of 40x100, a button of 80x30, a lower widget of 60x50 and gaps 22 and 10, the
// middle is 50, the button lands at (62, 35), the lower widget at (62, 75), and the total is
// 142x125.
MijlocButon::Asezare MijlocButon::aseaza(QSize stanga, QSize buton, QSize sub, int spatiuOrizontal, int spatiuSub)
{
    Asezare a;
    // The shared middle line lies as low as the taller of the two needs.
    const double mijloc = std::max(stanga.height(), buton.height()) / 2.0;
    a.stanga = QRect(QPoint(0, qRound(mijloc - stanga.height() / 2.0)), stanga);
    const int x = stanga.width() + spatiuOrizontal;
    a.buton = QRect(QPoint(x, qRound(mijloc - buton.height() / 2.0)), buton);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the height.
    int jos = std::max(a.stanga.bottom(), a.buton.bottom()) + 1;
    int latime = buton.width();
    if (!sub.isEmpty()) {
        a.sub = QRect(QPoint(x, a.buton.bottom() + 1 + spatiuSub), sub);
        jos = std::max(jos, a.sub.bottom() + 1);
        latime = std::max(latime, sub.width());
    }
    a.total = QSize(x + latime, jos);
    return a;
}

MijlocButon::MijlocButon(QWidget *stanga, QWidget *buton, int spatiuOrizontal, int spatiuSub, QWidget *parinte)
    : QWidget(parinte)
    , m_buton(buton)
    , m_spatiuOrizontal(spatiuOrizontal)
    , m_spatiuSub(spatiuSub)
{
    setStanga(stanga);
    // The button is dereferenced here and must not be null; the left view may be.
    buton->setParent(this);
    urmareste(buton);
    reaseaza();
}

void MijlocButon::setStanga(QWidget *stanga)
{
    // Without this check, setting the same view again would schedule the view in use for deletion.
    if (m_stanga == stanga)
        return;
    // Later: the old view may be the one whose click led here.
    if (m_stanga) {
        m_stanga->hide();
        m_stanga->deleteLater();
    }
    m_stanga = stanga;
    if (stanga) {
        stanga->setParent(this);
        urmareste(stanga);
        // setParent() leaves a widget hidden, so it has to be shown again.
        stanga->show();
    }
    reaseaza();
}

void MijlocButon::setSub(QWidget *sub)
{
    if (m_sub == sub)
        return;
    if (m_sub) {
        m_sub->hide();
        m_sub->deleteLater();
    }
    m_sub = sub;
    if (sub) {
        sub->setParent(this);
        urmareste(sub);
        sub->show();
    }
    reaseaza();
}

void MijlocButon::urmareste(QWidget *w)
{
    w->installEventFilter(this);
}

MijlocButon::Asezare MijlocButon::asezareCurenta() const
{
    // isHidden() is true only for an explicit hide, so children are measured correctly before the
    // window first appears.
    auto marime = [](const QWidget *w) { return w && !w->isHidden() ? w->sizeHint().expandedTo(w->minimumSize()) : QSize(); };
    return aseaza(marime(m_stanga), marime(m_buton), marime(m_sub), m_spatiuOrizontal, m_spatiuSub);
}

QSize MijlocButon::sizeHint() const
{
    return asezareCurenta().total;
}

void MijlocButon::reaseaza()
{
    const Asezare a = asezareCurenta();
    if (m_stanga)
        m_stanga->setGeometry(a.stanga);
    if (m_buton)
        m_buton->setGeometry(a.buton);
    if (m_sub)
        m_sub->setGeometry(a.sub);
    updateGeometry();
}

void MijlocButon::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    reaseaza();
}

bool MijlocButon::event(QEvent *eveniment)
{
    if (eveniment->type() == QEvent::LayoutRequest)
        reaseaza();
    return QWidget::event(eveniment);
}

bool MijlocButon::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // A child whose text changed asks for another size.
    if (eveniment->type() == QEvent::LayoutRequest && obiect != this)
        reaseaza();
    return QWidget::eventFilter(obiect, eveniment);
}

#include "moc_mijlocbuton.cpp"
