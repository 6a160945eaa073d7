#include "app/views/fereastrasetari.h"

#include "app/codpin.h"
#include "app/stareblocare.h"
#include "app/views/alegefolder.h"
#include "app/views/aspectprovizoriu.h"
#include "platform/setari.h"
#include "style/tasteinchidere.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString cheieFolderSetari = QStringLiteral("folderPrincipal");
const QString cheiePinSetari = QStringLiteral("cerePin");

QLabel *notaSetari(const QString &text, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(AspectProvizoriu::sistem(13, QFont::Normal, 0.8));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(p));
    l->setPalette(p);
    return l;
}

// One section of the grouped form: its heading above a box holding its rows.
QVBoxLayout *sectiuneSetari(const QString &titlu, QVBoxLayout *formular, QWidget *parinte)
{
    auto *antet = new QLabel(titlu, parinte);
    antet->setFont(AspectProvizoriu::sistem(13, QFont::DemiBold, 0.6));
    formular->addWidget(antet);
    auto *caseta = new QFrame(parinte);
    caseta->setObjectName(QStringLiteral("casetaSetari"));
    const QColor fundal = Tema::caseta().rezolva(parinte->palette());
    caseta->setStyleSheet(QStringLiteral("QFrame#casetaSetari { background: %1; border-radius: 9px; }").arg(fundal.name()));
    auto *continut = new QVBoxLayout(caseta);
    continut->setContentsMargins(14, 12, 14, 12);
    continut->setSpacing(10);
    formular->addWidget(caseta);
    formular->addSpacing(10);
    return continut;
}

} // namespace

FereastraSetari::FereastraSetari(QWidget *parinte)
    : QWidget(parinte, Qt::Window)
{
    setObjectName(QStringLiteral("fereastraSetari"));
    setWindowTitle(QStringLiteral("Setări"));
    AspectProvizoriu::aplicaTema(this);
    setFixedWidth(latime);
    TasteInchidere::leaga(this);

    auto *formular = new QVBoxLayout(this);
    formular->setContentsMargins(20, 20, 20, 14);
    formular->setSpacing(6);

    QVBoxLayout *folder = sectiuneSetari(QStringLiteral("Folderul principal"), formular, this);
    m_cale = notaSetari(QString(), this);
    m_cale->setObjectName(QStringLiteral("cale"));
    m_cale->setFont(QFont());
    // The user can select and copy the path.
    m_cale->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    folder->addWidget(m_cale);
    m_alege = new AlegeFolder(QStringLiteral("Schimbă folderul…"), this);
    folder->addWidget(m_alege, 0, Qt::AlignLeft);
    folder->addWidget(notaSetari(QStringLiteral("La schimbare, aplicația creează folderele firmelor în noul loc. Fișierele "
                                                "din folderul vechi rămân acolo."),
                                 this));

    QVBoxLayout *deschidere = sectiuneSetari(QStringLiteral("Deschidere"), formular, this);
    m_pin = new QCheckBox(QStringLiteral("Cere PIN la deschidere"), this);
    m_pin->setObjectName(QStringLiteral("cerePin"));
    m_pin->setFont(AspectProvizoriu::sistem(14, QFont::Normal, 0.8));
    // The label reads as running text, not in the buttons' graphite.
    m_pin->setStyleSheet(QStringLiteral("QCheckBox { color: %1; } QCheckBox:disabled { color: %2; }")
                             .arg(AspectProvizoriu::culoareHartie().name(), AspectProvizoriu::culoareTextStins().name()));
    deschidere->addWidget(m_pin);
    m_notaPin = notaSetari(QString(), this);
    m_notaPin->setObjectName(QStringLiteral("notaPin"));
    deschidere->addWidget(m_notaPin);

    citeste();
    aplicaBlocarea();
    connect(&Setari::instanta(), &Setari::schimbat, this, [this](const QString &cheie) {
        if (cheie == cheieFolderSetari || cheie == cheiePinSetari)
            citeste();
    });
    // Only the user's own change reaches here: a value read from the settings is set with the
    // signal blocked, so a switch-on seen from another window never deletes the PIN again.
    connect(m_pin, &QCheckBox::toggled, this, &FereastraSetari::laComutare);
    connect(&StareBlocare::instanta(), &StareBlocare::blocatChanged, this, &FereastraSetari::aplicaBlocarea);
}

QString FereastraSetari::notaPin(bool cerePin)
{
    return cerePin ? QStringLiteral("La pornire și la „Ieși din cont” (Ctrl+L) aplicația cere PIN-ul de 4 cifre. Dacă nu ai "
                                    "încă unul, îl alegi atunci.")
                   : QStringLiteral("Aplicația se deschide direct la ultima firmă, fără PIN. Dacă pornești PIN-ul, alegi "
                                    "unul nou.");
}

void FereastraSetari::citeste()
{
    const QString cale = Setari::instanta().text(cheieFolderSetari);
    m_cale->setText(cale.isEmpty() ? QStringLiteral("Neales") : cale);
    const bool cere = Setari::instanta().boolean(cheiePinSetari);
    {
        const QSignalBlocker blocat(m_pin);
        m_pin->setChecked(cere);
    }
    m_notaPin->setText(notaPin(cere));
    // The height follows the content: the note grows to every line it needs.
    layout()->activate();
    const int inaltime = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(latime) : sizeHint().height();
    setFixedHeight(qMax(inaltime, layout()->totalMinimumSize().height()));
}

void FereastraSetari::laComutare(bool cere)
{
    if (StareBlocare::instanta().blocat()) {
        // Refused: put the switch back to what is stored.
        citeste();
        return;
    }
    // Turning the PIN on always asks for a new one at the next opening; turning it off keeps it.
    if (cere)
        CodPin::sterge();
    Setari::instanta().seteaza(cheiePinSetari, cere);
    citeste();
}

void FereastraSetari::aplicaBlocarea()
{
    const bool liber = !StareBlocare::instanta().blocat();
    m_pin->setEnabled(liber);
    m_alege->setEnabled(liber);
}

#include "moc_fereastrasetari.cpp"
