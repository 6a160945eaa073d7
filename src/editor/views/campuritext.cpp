/*
 * Builds the multi-line text input and the captioned sections of the column. Typed text goes to
 * the bound value at each change, while a change made elsewhere comes in when the refresh slot is
 * called; both directions compare first, so they do not feed each other. The outer widget paints
 * the panel and the focus ring, and the inner editor is left transparent above them.
 */
#include "editor/views/campuritext.h"

#include "editor/schitapostare.h"
#include "style/camptext.h"
#include "style/fonturi.h"
#include "style/inelfocus.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace {

QFont fontCampuriText(const QFont &baza, int marime, QFont::Weight greutate)
{
    return fontDin(baza, marime, greutate, 0.35);
}

constexpr int spatiuEtichetaSectiune = 7;

} // namespace

EditorText::EditorText(Legatura<QString> valoare, QWidget *parinte)
    : QWidget(parinte)
    , m_valoare(std::move(valoare))
    , m_editor(new QPlainTextEdit(this))
{
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFont(fontCampuriText(m_editor->font(), 15, QFont::Normal));
    m_editor->setTabChangesFocus(true);
    QPalette paleta = m_editor->palette();
    // An opaque base would cover the rounded panel that paintEvent() draws behind the editor.
    paleta.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(paleta);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setPlainText(m_valoare.citeste());
    setFocusProxy(m_editor);
    auto *l = new QVBoxLayout(this);
    // The text starts 20 from the widget's edge: 8 for the shadow and 12 inside the panel.
    l->setContentsMargins(margineUmbra + 12, margineUmbra + 12, margineUmbra + 12, margineUmbra + 12);
    l->addWidget(m_editor);
    // The minimum applies to the visible panel, so the shadow's room is added: 200 + 16 = 216.
    setMinimumHeight(inaltimeMinima + 2 * margineUmbra);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        // A refresh also fires this signal through setPlainText(); the comparison stops it from
        // writing back the value it has just read.
        if (text != m_valoare.citeste())
            m_valoare.scrie(text);
    });
    // The ring belongs to this widget but the focus sits in the child, so the child's own repaint
    // would not draw or remove it.
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
}

void EditorText::setMasuri(int marimeFont, int spatiuInterior)
{
    m_editor->setFont(fontCampuriText(m_editor->font(), marimeFont, QFont::Normal));
    // Only the inner room changes; the shadow's 8 stays. An inner room of 18 gives margins of 26.
    const int m = margineUmbra + spatiuInterior;
    layout()->setContentsMargins(m, m, m, m);
}

void EditorText::reimprospateaza()
{
    const QString text = m_valoare.citeste();
    // setPlainText() resets the cursor and the undo history, so it must not run when the text is
    // already the same, as after a keystroke.
    if (m_editor->toPlainText() != text)
        m_editor->setPlainText(text);
}

void EditorText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panou = QRectF(rect()).adjusted(margineUmbra, margineUmbra, -margineUmbra, -margineUmbra);
    PanouCamp::deseneaza(p, panou, 18, palette());
    if (InelFocus::arata(m_editor))
        InelFocus::deseneaza(p, panou, 18);
}

QLabel *etichetaSectiune(const QString &text)
{
    auto *e = new QLabel(text);
    e->setTextFormat(Qt::PlainText);
    e->setFont(fontCampuriText(e->font(), 13, QFont::DemiBold));
    QPalette paleta = e->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    e->setPalette(paleta);
    return e;
}

// The returned widget has no parent and belongs to the caller until it is placed; the content
// becomes its child through the layout. The caption also serves as the object name.
QWidget *sectiuneCuEticheta(const QString &eticheta, QWidget *continut, int intindere)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // The input below keeps room for its shadow, which makes most of the 7 points.
    l->setSpacing(std::max(0, spatiuEtichetaSectiune - CampText::margineUmbra));
    auto *e = etichetaSectiune(eticheta);
    // The caption lines up with the visible edge of the input.
    e->setContentsMargins(CampText::margineUmbra, 0, 0, 0);
    l->addWidget(e);
    l->addWidget(continut, intindere);
    w->setObjectName(eticheta);
    return w;
}

#include "moc_campuritext.cpp"
