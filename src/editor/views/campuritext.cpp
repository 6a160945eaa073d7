#include "editor/views/campuritext.h"

#include "editor/schitapostare.h"
#include "style/camptext.h"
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
    QFont f = baza;
    f.setPixelSize(marime);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    return f;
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
    paleta.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(paleta);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setPlainText(m_valoare.citeste());
    setFocusProxy(m_editor);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(margineUmbra + 12, margineUmbra + 12, margineUmbra + 12, margineUmbra + 12);
    l->addWidget(m_editor);
    setMinimumHeight(inaltimeMinima + 2 * margineUmbra);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        if (text != m_valoare.citeste())
            m_valoare.scrie(text);
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
}

void EditorText::reimprospateaza()
{
    const QString text = m_valoare.citeste();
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

CasetaMaterial::CasetaMaterial(SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
{
    setObjectName(QStringLiteral("zonaMaterial"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    reimprospateaza();
}

int CasetaMaterial::inaltime(const SchitaPostare &schita)
{
    if (schita.tip() == TipMedia::video && schita.video())
        return schita.video()->latime < schita.video()->inaltime ? 520 : 300;
    if (schita.tip() == TipMedia::foto && schita.listaFotografii().size() >= 2)
        return 380;
    return 280;
}

void CasetaMaterial::reimprospateaza()
{
    setFixedHeight(inaltime(m_schita) + 2 * EditorText::margineUmbra);
    update();
}

void CasetaMaterial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const int m = EditorText::margineUmbra;
    const QRectF caseta = QRectF(rect()).adjusted(m, m, -m, -m);
    QPainterPath forma;
    forma.addRoundedRect(caseta, 14, 14);
    Umbra::deseneaza(p, forma, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
    p.fillPath(forma, Tema::panou().rezolva(palette()));
    QColor margine = portocaliuAccent();
    margine.setAlphaF(0.85f);
    p.setPen(QPen(margine, 1));
    p.drawRoundedRect(caseta.adjusted(0.5, 0.5, -0.5, -0.5), 13.5, 13.5);

    const QRectF loc = caseta.adjusted(10, 10, -10, -10);
    if (const std::optional<QImage> imagine = m_schita.imagineAratata(); imagine && !imagine->isNull()) {
        QSizeF marime = QSizeF(imagine->size()).scaled(loc.size(), Qt::KeepAspectRatio);
        const QRectF tinta(loc.center().x() - marime.width() / 2, loc.center().y() - marime.height() / 2, marime.width(),
                           marime.height());
        QPainterPath decupaj;
        decupaj.addRoundedRect(tinta, 10, 10);
        p.save();
        p.setClipPath(decupaj);
        p.drawImage(tinta, *imagine);
        p.restore();
        return;
    }
    const QFont indemn = fontCampuriText(font(), 15, QFont::Normal);
    p.setFont(indemn);
    p.setPen(Tema::textSecundar().rezolva(palette()));
    const QString text = QStringLiteral("Trage aici fotografiile sau filmul");
    const QFontMetricsF fm(indemn);
    double y = loc.center().y() - fm.height() / 2;
    if (m_schita.eroareMaterial())
        y -= fm.height() / 2;
    p.drawText(QRectF(loc.left(), y, loc.width(), fm.height()), Qt::AlignCenter, text);
    if (m_schita.eroareMaterial()) {
        p.setFont(fontCampuriText(font(), 13, QFont::Normal));
        p.setPen(portocaliuAccent());
        p.drawText(QRectF(loc.left() + 24, y + fm.height() + 6, loc.width() - 48, loc.bottom() - y - fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *m_schita.eroareMaterial());
    }
}
