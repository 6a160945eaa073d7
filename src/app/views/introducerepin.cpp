/*
 * Runs the PIN entry as a small state machine over m_etapa. Keys pass through laTasta, which fills
 * m_cifre; the fourth digit schedules trimite, which acts by stage and either emits succes, moves
 * to another stage or calls gresit. The dots and the line of text are redrawn by actualizeaza from
 * m_cifre, m_mesaj and m_etapa, so it must run after any of them changes.
 */
#include "app/views/introducerepin.h"

#include "app/codpin.h"
#include "app/gardapin.h"
#include "app/views/desenecran.h"
#include "app/views/randpuncte.h"
#include "platform/amanare.h"
#include "platform/eroare.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

IntroducerePin::IntroducerePin(QWidget *parinte)
    : QWidget(parinte)
    , m_puncte(new RandPuncte(this))
    , m_linie(new QLabel(this))
    , m_tremur(new QVariantAnimation(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    m_linie->setTextFormat(Qt::PlainText);
    m_linie->setFont(DesenEcran::fontMesaj());
    m_linie->setAlignment(Qt::AlignCenter);

    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(14);
    coloana->addWidget(m_puncte, 0, Qt::AlignHCenter);
    coloana->addWidget(m_linie, 0, Qt::AlignHCenter);

    // Five quick swings right and back, 60 ms each way.
    m_tremur->setDuration(5 * 60);
    m_tremur->setStartValue(0.0);
    m_tremur->setEndValue(1.0);
    connect(m_tremur, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Splits the run into five segments, even ones going out and odd ones coming back. At v =
        // 0.5, faza is 2.5: segment 2, halfway out, so half the amplitude.
        const qreal faza = v.toReal() * 5.0;
        const qreal inSegment = faza - std::floor(faza);
        const bool dus = static_cast<int>(std::floor(faza)) % 2 == 0;
        const qreal deplasare = RandPuncte::amplitudine * (dus ? inSegment : 1.0 - inSegment);
        // The last segment ends at full swing, not at rest. The delayed call in gresit brings the
        // dots back.
        m_puncte->setDeplasare(v.toReal() >= 1.0 ? RandPuncte::amplitudine : deplasare);
    });

    stabilesteEtapaDinSeif();
    actualizeaza();
}

// Keeps two cases apart: no stored PIN lets the user choose one, while an exception means the
// store could not be read and must not lead to that choice.
void IntroducerePin::stabilesteEtapaDinSeif()
{
    try {
        m_etapa = CodPin::citeste() ? Etapa::verifica : Etapa::alege;
        m_mesaj.clear();
    } catch (const std::exception &e) {
        m_etapa = Etapa::seifIndisponibil;
        m_mesaj = textEroare(e);
    }
}

QString IntroducerePin::indemn(Etapa etapa)
{
    switch (etapa) {
    case Etapa::verifica:
        return QStringLiteral("Introdu PIN-ul");
    case Etapa::alege:
        return QStringLiteral("Alege un PIN de 4 cifre");
    case Etapa::confirma:
        return QStringLiteral("Introdu din nou PIN-ul, pentru confirmare");
    case Etapa::seifIndisponibil:
        break;
    }
    return {};
}

QString IntroducerePin::textAfisat() const
{
    // A message hides the prompt for as long as it is set.
    return m_mesaj.isEmpty() ? indemn(m_etapa) : m_mesaj;
}

qreal IntroducerePin::tremur() const
{
    return m_puncte->deplasare();
}

void IntroducerePin::actualizeaza()
{
    m_puncte->setUmplute(static_cast<int>(m_cifre.size()));
    m_linie->setText(textAfisat());
    QPalette paleta = m_linie->palette();
    paleta.setColor(QPalette::WindowText, DesenEcran::alb(m_mesaj.isEmpty() ? 0.6 : 0.9));
    m_linie->setPalette(paleta);
}

void IntroducerePin::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    setFocus(Qt::OtherFocusReason);
}

void IntroducerePin::keyPressEvent(QKeyEvent *e)
{
    if (laTasta(e)) {
        e->accept();
        actualizeaza();
    } else {
        QWidget::keyPressEvent(e);
    }
}

bool IntroducerePin::laTasta(QKeyEvent *e)
{
    // A held key would otherwise fill several places by itself.
    if (e->isAutoRepeat())
        return false;
    // Handled before the store and lock checks, so erasing works in every stage. On an empty entry
    // the key is still taken.
    if (e->key() == Qt::Key_Backspace) {
        if (!m_cifre.isEmpty())
            m_cifre.chop(1);
        return true;
    }
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Accepts only ASCII digits; digits of other scripts are refused.
    if (c.unicode() < u'0' || c.unicode() > u'9')
        return false;

    // If the store opens on this retry, the same digit goes on and counts as the first of the
    // entry.
    if (m_etapa == Etapa::seifIndisponibil) {
        stabilesteEtapaDinSeif();
        if (m_etapa == Etapa::seifIndisponibil)
            return true;
    }
    // Asked anew at each digit, so the sentence follows the time left. The digit itself is
    // dropped.
    if (const auto ramase = GardaPin::instanta().secundeRamase()) {
        m_mesaj = GardaPin::textBlocat(*ramase);
        return true;
    }
    // Drops a fifth digit typed during the pause before trimite.
    if (m_cifre.size() >= 4)
        return true;
    m_cifre.append(c);
    // The pause leaves time for the fourth dot to be painted before trimite clears the entry or
    // reports success.
    if (m_cifre.size() == 4)
        Amanare::dupa(std::chrono::milliseconds(asteptareVerificareMs), this, [this] { trimite(); });
    return true;
}

void IntroducerePin::trimite()
{
    switch (m_etapa) {
    case Etapa::verifica:
        if (CodPin::verifica(m_cifre)) {
            GardaPin::instanta().succes();
            emit succes();
            return;
        }
        // The answer of esec() picks the sentence. Mismatches while choosing a new PIN are not
        // reported to GardaPin.
        if (GardaPin::instanta().esec())
            gresit(QStringLiteral("Prea multe încercări. Așteaptă 30 de secunde."));
        else
            gresit(QStringLiteral("PIN greșit"));
        return;
    case Etapa::alege:
        // The first entry is kept for comparison and the stage advances. The message is cleared so
        // that the confirmation prompt can show.
        m_ales = m_cifre;
        m_cifre.clear();
        m_mesaj.clear();
        m_etapa = Etapa::confirma;
        actualizeaza();
        return;
    case Etapa::confirma:
        if (m_cifre != m_ales) {
            // A mismatch drops both entries, since it is unknown which one was mistyped.
            m_ales.clear();
            m_etapa = Etapa::alege;
            gresit(QStringLiteral("PIN-urile nu se potrivesc. Alege din nou."));
            return;
        }
        try {
            CodPin::salveaza(m_cifre);
        } catch (const std::exception &e) {
            // The stage and m_ales stay as they are, so typing the same PIN again retries the
            // save.
            gresit(textEroare(e));
            return;
        }
        emit succes();
        return;
    case Etapa::seifIndisponibil:
        return;
    }
}

void IntroducerePin::gresit(const QString &text)
{
    m_mesaj = text;
    m_cifre.clear();
    actualizeaza();
    m_tremur->stop();
    m_tremur->start();
    // The swings take 300 ms and end displaced; at 320 ms the dots return to 0.
    Amanare::dupa(std::chrono::milliseconds(durataTremurMs), this, [this] {
        m_tremur->stop();
        m_puncte->setDeplasare(0);
    });
}

#include "moc_introducerepin.cpp"
