/*
 * Draws the publish capsule and decides whether it can be pressed. A static function works out
 * from the draft the reason that blocks it, and one refresh turns that reason into the label, the
 * enabled state and the line under the button, so the three agree. The refresh runs at
 * construction and when the editor blocks or frees the button. Nothing here listens to the draft,
 * so a change in it shows after the refresh slot is called. The draft is held by reference and
 * must outlive the widget.
 */
#include "editor/views/butonpublica.h"

#include "editor/schitapostare.h"
#include "style/fonturi.h"
#include "style/inelfocus.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace {

const QColor &accentPublicare()
{
    static const QColor c(243, 161, 73);
    return c;
}

QFont fontCapsulaPublica(const QFont &baza)
{
    return fontDin(baza, 15, QFont::DemiBold, 0.8);
}

} // namespace

CapsulaPublica::CapsulaPublica(QWidget *parinte)
    : QAbstractButton(parinte)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(fontCapsulaPublica(font()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CapsulaPublica::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Room of the focus ring around the capsule.
    const double inel = std::ceil(InelFocus::intindere);
    // The text gets 22 on each side and 11 above and below, plus the ring's room on every edge.
    // With a text of 100 × 20 and a ring of 4 the result is 152 × 50.
    return QSize(int(std::ceil(fm.horizontalAdvance(text()) + 44 + 2 * inel)), int(std::ceil(fm.height() + 22 + 2 * inel)));
}

void CapsulaPublica::changeEvent(QEvent *eveniment)
{
    // The hint is measured with the current font, so the layout has to ask for it again when the
    // font changes.
    if (eveniment->type() == QEvent::EnabledChange || eveniment->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(eveniment);
}

void CapsulaPublica::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double inel = std::ceil(InelFocus::intindere);
    // Must be the same inset that sizeHint() reserves: a capsule drawn to the widget's edge would
    // leave the focus ring clipped.
    const QRectF c = QRectF(rect()).adjusted(inel, inel, -inel, -inel);
    QColor fond = accentPublicare();
    // Disabled wins over pressed: 0.3 when disabled, otherwise 0.85 while held down and 1.0 at
    // rest.
    fond.setAlphaF(isEnabled() ? (isDown() ? 0.85f : 1.0f) : 0.3f);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(c, c.height() / 2, c.height() / 2);
    p.setPen(QColor(26, 25, 23));
    p.drawText(c, Qt::AlignCenter, text());
    if (InelFocus::arata(this))
        InelFocus::deseneaza(p, c, c.height() / 2);
}

ButonPublica::ButonPublica(SchitaPostare &schita, std::function<void()> actiune, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_actiune(std::move(actiune))
    , m_buton(new CapsulaPublica)
    , m_motiv(new QLabel)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(m_buton, 0, Qt::AlignLeft);
    m_motiv->setWordWrap(true);
    m_motiv->setTextFormat(Qt::PlainText);
    QFont f = m_motiv->font();
    f.setPixelSize(13);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_motiv->setFont(f);
    QPalette paleta = m_motiv->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    m_motiv->setPalette(paleta);
    l->addWidget(m_motiv);
    connect(m_buton, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a button built without an action simply
        // ignores the click.
        if (m_actiune)
            m_actiune();
    });
    reimprospateaza();
}

void ButonPublica::setBlocatDeEditor(bool blocat)
{
    // This flag is combined with the draft's own reason, so lifting it does not enable a button
    // whose draft still cannot go ahead.
    m_blocatDeEditor = blocat;
    reimprospateaza();
}

QString ButonPublica::eticheta(const SchitaPostare &schita)
{
    switch (schita.mod()) {
    case ModPublicare::acum: return QStringLiteral("Publică acum");
    case ModPublicare::programat: return QStringLiteral("Programează");
    case ModPublicare::campanie: return QStringLiteral("Pune în campanie");
    }
    return {};
}

std::optional<QString> ButonPublica::motiv(const SchitaPostare &s)
{
    // The order decides which reason is shown, as the first match returns. Conflicts of mode come
    // before missing material: a campaign draft without photos is first told to choose the
    // campaign and the day.
    if (s.mod() == ModPublicare::campanie && s.dinCampanie())
        return QStringLiteral("Postarea e deja într-o campanie: folosește „Salvează în campanie”.");
    if (s.mod() == ModPublicare::campanie && !s.campanieAleasa())
        return QStringLiteral("Alege campania și ziua.");
    if (s.mod() == ModPublicare::programat && s.dinCampanie())
        return QStringLiteral("Postarea e dintr-o campanie: o programezi din Calendar, cu „Programează postarea”.");
    const QString faraMaterial = QStringLiteral("Alege sau trage fotografiile sau filmul.");
    if (s.tip() == TipMedia::video) {
        if (!s.video())
            return s.seIncarca() ? QStringLiteral("Filmul se citește…") : faraMaterial;
        // What remains are the chosen networks that take a film now, minus those marked as going
        // without it. If that leaves nothing, TikTok alone is still enough, because it is asked
        // about separately.
        QSet<Retea> v = s.alese();
        v.intersect(reteleFilmAcum());
        v.subtract(s.reteleFaraFilm());
        if (v.isEmpty() && !s.filmulPleacaPeTikTok())
            return QStringLiteral("Bifează Facebook, Instagram, LinkedIn, YouTube sau TikTok.");
        return std::nullopt;
    }
    if (s.listaFotografii().isEmpty())
        return faraMaterial;
    // Networks that receive a film in the feed are taken out, so they do not wait for the photos.
    // When they are the only ones chosen, unprepared photos do not block the post.
    QSet<Retea> p = s.alese();
    p.intersect(reteleFotografiiAcum());
    const QSet<Retea> cuFilm = reteleCuFilmFeed(s.alese(), s);
    p.subtract(cuFilm);
    // The list is not empty at this point, so fewer than two means exactly one photo and the
    // singular text.
    if (!p.isEmpty() && !s.fotografiileSuntGata())
        return s.listaFotografii().size() < 2 ? QStringLiteral("Fotografia se pregătește…")
                                              : QStringLiteral("Fotografiile se pregătesc…");
    if (p.isEmpty() && cuFilm.isEmpty())
        return QStringLiteral("Bifează Facebook, Instagram, LinkedIn sau Google.");
    return std::nullopt;
}

void ButonPublica::reimprospateaza()
{
    const std::optional<QString> m = motiv(m_schita);
    m_buton->setText(eticheta(m_schita));
    m_buton->updateGeometry();
    m_buton->setEnabled(!m && !m_blocatDeEditor);
    m_motiv->setVisible(m.has_value());
    m_motiv->setText(m.value_or(QString()));
}

#include "moc_butonpublica.cpp"
