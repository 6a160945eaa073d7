/*
 * Provides a text field on a shadowed capsule and the panel painting behind it. The caller's value
 * is read at construction and in reimprospateaza, and user edits are written straight back through
 * the binding. The line edit holds the focus and the text, while the outer widget paints the
 * capsule and the focus ring around it.
 */
#include "style/camptext.h"

#include "style/inelfocus.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

// Draws from back to front: shadow, panel, rim. Antialiasing is left for the caller to turn on,
// and the pen and brush stay changed afterwards.
void PanouCamp::deseneaza(QPainter &pictor, const QRectF &forma, double raza, const QPalette &paleta)
{
    QPainterPath cale;
    cale.addRoundedRect(forma, raza, raza);
    Umbra::deseneaza(pictor, cale, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
    pictor.fillPath(cale, Tema::panou().rezolva(paleta));
    const QRectF rama = forma.adjusted(0.5, 0.5, -0.5, -0.5);
    pictor.setPen(QPen(QBrush(Tema::luciu(forma)), 1));
    pictor.setBrush(Qt::NoBrush);
    // The rim line is inset by half its width and its radius shrinks as much, keeping the curves
    // concentric; the radius stops at 0 for square corners.
    pictor.drawRoundedRect(rama, std::max(0.0, raza - 0.5), std::max(0.0, raza - 0.5));
}

CampText::CampText(Legatura<QString> valoare, QWidget *parinte)
    : QWidget(parinte)
    , m_valoare(std::move(valoare))
    , m_camp(new QLineEdit(this))
{
    m_camp->setFrame(false);
    QFont f = m_camp->font();
    f.setPixelSize(15);
    f.setWeight(QFont::Normal);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    m_camp->setFont(f);
    // The capsule behind shows through.
    QPalette paleta = m_camp->palette();
    paleta.setColor(QPalette::Base, Qt::transparent);
    m_camp->setPalette(paleta);
    m_camp->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_camp->setText(m_valoare.citeste());
    setFocusProxy(m_camp);

    auto *l = new QHBoxLayout(this);
    const int m = int(margineUmbra);
    // Shadow room plus inner spacing: 8 + 18 = 26 at the sides, 8 + 12 = 20 above and below.
    l->setContentsMargins(m + int(spatiuLateral), m + int(spatiuVertical), m + int(spatiuLateral),
                          m + int(spatiuVertical));
    l->addWidget(m_camp);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // textEdited fires for the user's edits but not for setText, so refreshing the field does not
    // write the value back to the caller.
    connect(m_camp, &QLineEdit::textEdited, this, [this](const QString &text) { m_valoare.scrie(text); });
    // The focus ring follows the field inside.
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
}

QRectF CampText::capsula() const
{
    return QRectF(rect()).adjusted(margineUmbra, margineUmbra, -margineUmbra, -margineUmbra);
}

void CampText::reimprospateaza()
{
    const QString text = m_valoare.citeste();
    // Rewriting the same text would move the cursor to the end while the user types.
    if (m_camp->text() != text)
        m_camp->setText(text);
}

void CampText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = capsula();
    PanouCamp::deseneaza(p, c, c.height() / 2, palette());
    if (InelFocus::arata(m_camp))
        InelFocus::deseneaza(p, c, c.height() / 2);
}

#include "moc_camptext.cpp"
