/*
 * Lays out one account's statistics as a card, from top to bottom, in a single pass of the
 * constructor. Each block after the header is added only when its data passes a check, and the
 * member pointer of a block left out stays null, so callers must test the getters' results. The
 * shorter constructor works out the followers curve and hands over to the longer one.
 * `seteazaLatime` then settles the size, and can be called again for another width.
 */
#include "statistics/views/casetacont.h"

#include "model/retea.h"
#include "statistics/graficestatistici.h"
#include "statistics/views/graficezile.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

// The error mark: a filled red circle holding an exclamation mark.
QPixmap semnEroareCaseta(const QColor &rosu, double scara)
{
    const int latura = 14;
    // The pixmap holds real pixels while the drawing uses 14-point coordinates: at a scale of 2 it
    // is 28 by 28 pixels. The ratio has to be set before the painter is opened for the coordinates
    // to match.
    QPixmap semn(QSize(latura, latura) * scara);
    semn.setDevicePixelRatio(scara);
    // A new pixmap has undefined contents, so the area around the circle must be cleared.
    semn.fill(Qt::transparent);
    QPainter p(&semn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(rosu);
    p.drawEllipse(QRectF(0, 0, latura, latura));
    // The round cap also shapes the single point below the stroke into a dot.
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 3.6), QPointF(7, 8));
    p.drawPoint(QPointF(7, 10.6));
    return semn;
}

} // namespace

QString CasetaCont::titluPerioada(qint64 zile)
{
    if (zile == 7)
        return QStringLiteral("ÎN ULTIMELE 7 ZILE");
    return QStringLiteral("ÎN ULTIMELE %1 DE ZILE").arg(zile);
}

bool CasetaCont::arataSerie(const std::optional<QList<ValoareZi>> &serie)
{
    // The missing list is ruled out before its size is read. Values 0, 0, 3 pass; 0, 0 and a lone
    // 3 do not.
    if (!serie || serie->size() < 2)
        return false;
    return std::any_of(serie->begin(), serie->end(), [](const ValoareZi &v) { return v.valoare > 0; });
}

CasetaCont::CasetaCont(const StatisticiCont &cont, qint64 zile, const QList<ValoareZi> &urmaritori, QWidget *parinte)
    : CasetaCont(cont, zile, urmaritori, GraficeStatistici::curbaUnitara(urmaritori, QDateTime::currentDateTime()), parinte)
{
}

CasetaCont::CasetaCont(const StatisticiCont &cont, qint64 zile, const QList<ValoareZi> &urmaritori,
                       const QPainterPath &curbaUrmaritori, QWidget *parinte)
    : CardImplicare(parinte)
{
    setObjectName(QStringLiteral("caseta-") + cont.id);
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(22, 22, 22, 22);
    coloana->setSpacing(16);
    coloana->setAlignment(Qt::AlignTop);

    // Header.
    auto *antet = new QHBoxLayout;
    antet->setSpacing(12);
    const std::optional<Retea> retea = reteaDin(cont.retea);
    // A network name that is not recognised gives no logo, and the header falls back to the text
    // from the reading. A known network whose picture is null keeps its proper name but has no
    // logo.
    if (retea) {
        const QPixmap sigla = pictogramaRetea(*retea, QSize(24, 24), culoare(*retea), devicePixelRatioF());
        if (!sigla.isNull()) {
            m_pictograma = new QLabel(this);
            m_pictograma->setPixmap(sigla);
            m_pictograma->setFixedSize(24, 24);
            antet->addWidget(m_pictograma, 0, Qt::AlignVCenter);
        }
    }
    auto *nume = new QVBoxLayout;
    nume->setSpacing(3);
    // The `::` is needed because the local layout `nume` hides the function of the same name.
    m_retea = Implicare::eticheta((retea ? ::nume(*retea) : cont.retea).toUpper(), 13, QFont::DemiBold, secundar, true, this);
    QFont fontRetea = m_retea->font();
    fontRetea.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    m_retea->setFont(fontRetea);
    nume->addWidget(m_retea);
    auto *numeCont = Implicare::eticheta(cont.cont, 14, QFont::Medium, QColor(), true, this);
    numeCont->setObjectName(QStringLiteral("numeCont"));
    nume->addWidget(numeCont);
    antet->addLayout(nume, 1);
    coloana->addLayout(antet);

    // Followers.
    if (cont.urmaritori) {
        // Sharing a baseline keeps the small caption level with the foot of the large number.
        auto *rand = new QHBoxLayout;
        rand->setSpacing(10);
        m_urmaritori = new QLabel(formateazaNumar(*cont.urmaritori), this);
        m_urmaritori->setTextFormat(Qt::PlainText);
        QFont mare = m_urmaritori->font();
        mare.setPixelSize(38);
        mare.setWeight(QFont::DemiBold);
        mare.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        mare.setStyleHint(QFont::Monospace, QFont::PreferDefault);
        m_urmaritori->setFont(mare);
        rand->addWidget(m_urmaritori, 0, Qt::AlignBaseline);
        rand->addWidget(Implicare::eticheta(cont.etichetaUrmaritori, 14, QFont::Normal, secundar, true, this), 1,
                        Qt::AlignBaseline);
        coloana->addLayout(rand);
    }

    // Followers chart.
    if (urmaritori.size() >= 2) {
        // Growth is the last value less the first, so the list must run from oldest to newest:
        // 1200 to 1260 gives 60. The chart depends on this list alone and can appear even when the
        // account has no follower count.
        const qint64 crestere = GraficeStatistici::scadeSaturat(urmaritori.last().valoare, urmaritori.first().valoare);
        m_graficUrmaritori = new GraficUrmaritori(curbaUrmaritori, crestere, urmaritori.first().zi, this);
        coloana->addWidget(m_graficUrmaritori);
    }

    // Daily chart.
    if (arataSerie(cont.serie)) {
        // `arataSerie` has already returned false for a missing series, so it can be dereferenced
        // here.
        m_graficZile = new GraficZile(*cont.serie, cont.etichetaSerie.value_or(QStringLiteral("Pe zi")), this);
        coloana->addWidget(m_graficZile);
    }

    // Figures.
    if (!cont.cifre.isEmpty()) {
        auto *cifre = new QVBoxLayout;
        cifre->setSpacing(10);
        QColor titlu = secundar;
        titlu.setAlphaF(0.8);
        m_perioada = Implicare::eticheta(titluPerioada(zile), 13, QFont::DemiBold, titlu, true, this);
        QFont f = m_perioada->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
        m_perioada->setFont(f);
        cifre->addWidget(m_perioada);
        for (const CifraStatistica &c : cont.cifre) {
            auto *rand = new QHBoxLayout;
            rand->setContentsMargins(0, 2, 0, 2);
            rand->addWidget(Implicare::eticheta(c.eticheta, 14, QFont::Normal, secundar, true, this), 1, Qt::AlignBaseline);
            rand->addSpacing(12);
            auto *valoare = Implicare::eticheta(formateazaNumar(c.valoare), 15, QFont::DemiBold, QColor(), true, this);
            // All the values share this object name, so they can be looked up together.
            valoare->setObjectName(QStringLiteral("cifra"));
            valoare->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rand->addWidget(valoare, 0, Qt::AlignBaseline);
            cifre->addLayout(rand);
        }
        coloana->addLayout(cifre);
    }

    // Error.
    if (cont.eroare) {
        QColor rosu = rosuAccent();
        rosu.setAlphaF(0.9);
        auto *rand = new QHBoxLayout;
        rand->setSpacing(6);
        auto *semn = new QLabel(this);
        semn->setPixmap(semnEroareCaseta(rosu, devicePixelRatioF()));
        semn->setFixedSize(14, 14);
        // Top alignment keeps the mark beside the first line when the message takes several.
        rand->addWidget(semn, 0, Qt::AlignTop);
        m_eroare = Implicare::eticheta(*cont.eroare, 13, QFont::Normal, rosu, false, this);
        rand->addWidget(m_eroare, 1);
        coloana->addLayout(rand);
    }

    // Note.
    if (cont.nota) {
        // The note takes the statistics colour when the account needs reconnecting. It does not
        // depend on the error, so both can appear.
        m_nota = Implicare::eticheta(*cont.nota, 13, QFont::Normal, cont.reconectare ? culoareStatistici() : secundar,
                                     false, this);
        coloana->addWidget(m_nota);
    }
}

void CasetaCont::seteazaLatime(int latime)
{
    // The search goes through nested widgets too, not just the card's direct children.
    const QList<QLabel *> etichete = findChildren<QLabel *>();
    for (QLabel *eticheta : etichete) {
        // Minimum heights from an earlier call are dropped first; a text that needed three lines
        // in a narrow card would otherwise keep that height in a wide one.
        if (eticheta->wordWrap())
            eticheta->setMinimumHeight(0);
    }
    setFixedWidth(latime);
    // An earlier call ended by fixing the height, so both limits are opened before measuring
    // again.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(latime, std::max(height(), sizeHint().height()));
    // The wrapped texts learn their own width from a first pass; their height at that width
    // then holds the card open far enough to show them whole.
    layout()->activate();
    for (QLabel *eticheta : etichete) {
        if (eticheta->wordWrap())
            eticheta->setMinimumHeight(eticheta->heightForWidth(eticheta->width()));
    }
    // The new minimum heights make the layout's cached sizes stale, so they are dropped before the
    // height is asked for.
    layout()->invalidate();
    const int inaltime = heightForWidth(latime);
    // Takes the larger of the two heights, so the card is never shorter than the minimums just
    // given to the wrapped texts.
    setFixedHeight(std::max(inaltime, layout()->totalMinimumSize().height()));
}

#include "moc_casetacont.cpp"
