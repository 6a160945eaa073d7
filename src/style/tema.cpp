#include "style/tema.h"

#include "platform/fundal.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

// Resources of a static library are not linked in unless something names them.
static void initResurseStil()
{
    static const bool gata = [] {
        Q_INIT_RESOURCE(stil);
        return true;
    }();
    Q_UNUSED(gata);
}

namespace {
QColor dinRgb(QRgb valoare)
{
    return QColor::fromRgb(qRed(valoare), qGreen(valoare), qBlue(valoare));
}
} // namespace

QColor CuloareDinamica::rezolva(bool intunecat) const
{
    return dinRgb(intunecat ? inchis : deschis);
}

QColor CuloareDinamica::rezolva(const QPalette &paleta) const
{
    return rezolva(Tema::esteIntunecata(paleta));
}

bool Tema::esteIntunecata(const QPalette &paleta)
{
    return paleta.color(QPalette::Window).lightness() < paleta.color(QPalette::WindowText).lightness();
}

const CuloareDinamica &Tema::fundal()
{
    static const CuloareDinamica c{0xFAF8F1, 0x1A1917};
    return c;
}

const CuloareDinamica &Tema::fundalLateral()
{
    static const CuloareDinamica c{0xF3F0E6, 0x131211};
    return c;
}

const CuloareDinamica &Tema::caseta()
{
    static const CuloareDinamica c{0xF3F0E6, 0x262421};
    return c;
}

const CuloareDinamica &Tema::textSecundar()
{
    static const CuloareDinamica c{0x6F6A54, 0xBDB397};
    return c;
}

const CuloareDinamica &Tema::locGol()
{
    static const CuloareDinamica c{0xE4DFD0, 0x3D3A34};
    return c;
}

const CuloareDinamica &Tema::panou()
{
    static const CuloareDinamica c{0xFFFFFF, 0x242220};
    return c;
}

QLinearGradient Tema::luciu(const QRectF &dreptunghi)
{
    QLinearGradient g(QPointF(dreptunghi.center().x(), dreptunghi.top()),
                      QPointF(dreptunghi.center().x(), dreptunghi.bottom()));
    g.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.18f));
    g.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.03f));
    return g;
}

QPalette Tema::paletaIntunecata(const QPalette &baza)
{
    QPalette p = baza;
    const QColor fundalInchis = fundal().rezolva(true);
    const QColor casetaInchisa = caseta().rezolva(true);
    p.setColor(QPalette::Window, fundalInchis);
    p.setColor(QPalette::Base, casetaInchisa);
    p.setColor(QPalette::AlternateBase, panou().rezolva(true));
    p.setColor(QPalette::Button, grafit());
    // The 3D roles that Fusion draws rims, separators and scroll bars with, in the same graphite.
    p.setColor(QPalette::Light, locGol().rezolva(true));
    p.setColor(QPalette::Midlight, QColor(48, 46, 42));
    p.setColor(QPalette::Mid, QColor(30, 29, 27));
    p.setColor(QPalette::Dark, QColor(16, 15, 13));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::ToolTipBase, casetaInchisa);
    for (auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                     QPalette::BrightText})
        p.setColor(rol, hartie());
    p.setColor(QPalette::PlaceholderText, textSecundar().rezolva(true));
    p.setColor(QPalette::Highlight, portocaliuAccent());
    p.setColor(QPalette::HighlightedText, QColor(42, 24, 6));
    p.setColor(QPalette::Link, portocaliuAccent());
    p.setColor(QPalette::Disabled, QPalette::WindowText, textSecundar().rezolva(true));
    p.setColor(QPalette::Disabled, QPalette::Text, textSecundar().rezolva(true));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, textSecundar().rezolva(true));
    return p;
}

QColor culoareSRGB(double rosu, double verde, double albastru)
{
    return QColor::fromRgbF(float(rosu), float(verde), float(albastru), 1.0f);
}

const QColor &hartie()
{
    static const QColor c = culoareSRGB(237 / 255.0, 231 / 255.0, 220 / 255.0);
    return c;
}

const QColor &portocaliuAccent()
{
    static const QColor c = culoareSRGB(243 / 255.0, 161 / 255.0, 73 / 255.0);
    return c;
}

const QColor &verdeAccent()
{
    static const QColor c = culoareSRGB(95 / 255.0, 211 / 255.0, 141 / 255.0);
    return c;
}

const QColor &rosuAccent()
{
    static const QColor c = culoareSRGB(240 / 255.0, 106 / 255.0, 90 / 255.0);
    return c;
}

const QColor &cifreInsigna()
{
    static const QColor c = culoareSRGB(42 / 255.0, 24 / 255.0, 6 / 255.0);
    return c;
}

const QColor &grafit()
{
    static const QColor c = culoareSRGB(36 / 255.0, 34 / 255.0, 32 / 255.0);
    return c;
}

QColor culoare(Retea retea)
{
    switch (retea) {
    case Retea::facebook: return culoareSRGB(0.09, 0.47, 0.95);
    case Retea::instagram: return culoareSRGB(0.89, 0.25, 0.37);
    case Retea::tiktok: return culoareSRGB(0.15, 0.96, 0.93);
    case Retea::youtube: return culoareSRGB(1, 0, 0);
    case Retea::linkedin: return culoareSRGB(0.04, 0.40, 0.76);
    case Retea::googleBusiness: return culoareSRGB(0.26, 0.52, 0.96);
    case Retea::threads:
    case Retea::x: return culoareSRGB(0.85, 0.85, 0.85);
    case Retea::pinterest: return culoareSRGB(230 / 255.0, 0, 35 / 255.0);
    case Retea::bluesky: return culoareSRGB(0, 106 / 255.0, 1);
    case Retea::mastodon: return culoareSRGB(99 / 255.0, 100 / 255.0, 1);
    case Retea::telegram: return culoareSRGB(42 / 255.0, 171 / 255.0, 238 / 255.0);
    }
    return culoareSRGB(0.85, 0.85, 0.85);
}

QPixmap pictogramaRetea(Retea retea, const QSize &marime, const QColor &culoareGlifa, double scara)
{
    initResurseStil();
    QSvgRenderer svg(QStringLiteral(":/retele/%1.svg").arg(rawValue(retea)));
    if (!svg.isValid() || marime.isEmpty())
        return {};
    QPixmap pixmap(marime * scara);
    pixmap.setDevicePixelRatio(scara);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(marime)));
    // The glyphs are single-colour: keep their shape, take the tint.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(marime)), culoareGlifa);
    return pixmap;
}

namespace {

// The application's drawing, parsed once, the first time any size of it is needed.
QSvgRenderer &desenAplicatiei()
{
    initResurseStil();
    static QSvgRenderer svg(QStringLiteral(":/aplicatie/corvalina-dezido.svg"));
    return svg;
}

QPixmap deseneazaPictogramaAplicatiei(const QSize &pixeli)
{
    QPixmap pixmap(pixeli);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    desenAplicatiei().render(&p, QRectF(QPointF(0, 0), QSizeF(pixeli)));
    return pixmap;
}

// Draws each size only when a window system asks for it: setting the icon at start costs nothing,
// and a platform that shows no icons never draws one.
class MotorIconitaAplicatiei : public QIconEngine
{
public:
    void paint(QPainter *pictor, const QRect &dreptunghi, QIcon::Mode, QIcon::State) override
    {
        pictor->drawPixmap(dreptunghi, pixmap(dreptunghi.size(), QIcon::Normal, QIcon::On));
    }

    QPixmap pixmap(const QSize &marime, QIcon::Mode, QIcon::State) override
    {
        if (marime.isEmpty())
            return {};
        const quint64 cheie = (quint64(quint32(marime.width())) << 32) | quint32(marime.height());
        auto gasit = m_desenate.constFind(cheie);
        if (gasit == m_desenate.constEnd())
            gasit = m_desenate.insert(cheie, deseneazaPictogramaAplicatiei(marime));
        return *gasit;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> marimi;
        // The window system is handed every size listed here whenever a window is made, so the
        // list stops at 128: a larger one would cost a good part of the start-up and a dock that
        // wants more takes the scalable icon installed with the desktop entry.
        for (int latura : {16, 24, 32, 48, 64, 128})
            marimi.append(QSize(latura, latura));
        return marimi;
    }

    QIconEngine *clone() const override { return new MotorIconitaAplicatiei(*this); }

private:
    QHash<quint64, QPixmap> m_desenate;
};

} // namespace

void pregatestePictogramaAplicatiei()
{
    // The drawing is parsed once for the process, whichever thread asks first; it keeps no timer
    // and needs no event loop, so the window's thread may draw it whatever thread made it.
    Fundal::fire().start([] { desenAplicatiei(); });
}

QPixmap pictogramaAplicatiei(int latura, double scara)
{
    QPixmap pixmap = deseneazaPictogramaAplicatiei(QSize(latura, latura) * scara);
    pixmap.setDevicePixelRatio(scara);
    return pixmap;
}

QIcon iconitaAplicatiei()
{
    // Drawn here rather than left to an icon plugin, which a desktop may lack.
    return QIcon(new MotorIconitaAplicatiei);
}

void inregistreazaFontul()
{
    initResurseStil();
    inregistreazaFontul(QStringLiteral(":/stil/Afacad.ttf"));
    // The semibold face that titles use lives in a second file of the same family.
    inregistreazaFontul(QStringLiteral(":/stil/Afacad-SemiBold.ttf"));
}

void inregistreazaFontul(const QString &cale)
{
    if (!QFile::exists(cale))
        return;
    QFontDatabase::addApplicationFont(cale);
}

QFont fontAfacad(double marime, QFont::Weight greutate)
{
    QFont f(QStringLiteral("Afacad"));
    f.setPixelSize(std::max(1, int(std::lround(marime))));
    f.setWeight(greutate);
    return f;
}
